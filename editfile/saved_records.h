// A player's or a team's record as the open file holds it: decoded again from
// the decrypted data the editor keeps, which is what the file had at the open
// or the last successful save (a save writes exactly those bytes, and a failed
// one leaves them as they were).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "editfile/editor_state.h"
#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

// The player's entry (and in PES16 its appearance entry) decoded into a new
// record, with the player's bookkeeping (changed, listed, team link) as the
// record has it now. None without a file, for an index outside the file or
// data that does not hold the entry.
std::optional<PlayerRecord> SavedPlayerOf(const EditorState& st, int32_t player);

// From this many changed players on, RecordsUnsaved decodes the whole player
// table at once (on several threads) and keeps it, rather than each of them
// alone.
inline constexpr std::size_t kDecodeAllSavedPlayersFrom = 2048;

// Every player's record decoded from the data at once (on several threads
// for many), with the bookkeeping of a new record (NewPlayer). Empty without
// a file or when the data does not hold the table.
std::vector<PlayerRecord> SavedPlayersDecoded(const EditorState& st);

// `saved` with the bookkeeping (changed, listed, team link) of `now`.
PlayerRecord WithBookkeepingOf(PlayerRecord saved, const PlayerRecord& now);

// The team's record decoded from the team, squad and tactics tables as an
// open decodes them (its squad and captain from the first entries naming its
// id), with `changed` and `listed` as the record has them now.
std::optional<TeamRecord> SavedTeamOf(const EditorState& st, int32_t team);

// Puts the record back to SavedPlayerOf / SavedTeamOf, `changed` as it was at
// the open or the last save. Returns whether it could.
bool RevertPlayer(EditorState& st, int32_t player);
bool RevertTeam(EditorState& st, int32_t team);

}  // namespace zem
