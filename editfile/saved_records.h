// A player's or a team's record as the open file holds it: decoded again from
// the decrypted data the editor keeps, which is what the file had at the open
// or the last successful save (a save writes exactly those bytes, and a failed
// one leaves them as they were).
#pragma once

#include <cstdint>
#include <optional>

#include "editfile/editor_state.h"
#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

// The player's entry (and in PES16 its appearance entry) decoded into a new
// record, with the player's bookkeeping (changed, listed, team link) as the
// record has it now. None without a file, for an index outside the file or
// data that does not hold the entry.
std::optional<PlayerRecord> SavedPlayerOf(const EditorState& st, int32_t player);

// The team's record decoded from the team, squad and tactics tables as an
// open decodes them (its squad and captain from the first entries naming its
// id), with `changed` and `listed` as the record has them now.
std::optional<TeamRecord> SavedTeamOf(const EditorState& st, int32_t team);

// Puts the record back to SavedPlayerOf / SavedTeamOf, `changed` as it was at
// the open or the last save. Returns whether it could.
bool RevertPlayer(EditorState& st, int32_t player);
bool RevertTeam(EditorState& st, int32_t team);

}  // namespace zem
