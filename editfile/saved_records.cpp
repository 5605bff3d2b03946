/*
 * Decodes records again from the decrypted bytes in st.data and can put them back over the edited
 * ones. RevertPlayer and RevertTeam call SavedPlayerOf and SavedTeamOf, which decode into new
 * records and carry over the live bookkeeping; they then restore `changed` from what the state
 * remembers and store the record. A single player is decoded alone, a team only together with all
 * the others.
 */
#include "editfile/saved_records.h"

#include <vector>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"

namespace zem {

std::optional<PlayerRecord> SavedPlayerOf(const EditorState& st, int32_t player) {
  const EditionLayout* layout = LayoutOf(st.edition);
  if (!FileIsOpen(st) || !layout || player < 0 || player >= PlayerCount(st)) return std::nullopt;
  const auto at = static_cast<uint64_t>(player);
  const uint64_t entry = layout->players.offset + at * PlayerEntrySize(st.edition);
  // A zero offset means no appearance table and must stay zero; adding the player's distance would
  // make it look like one.
  const uint64_t appearance =
      layout->appearance.offset == 0 ? 0 : layout->appearance.offset + at * AppearanceEntrySize(st.edition);
  // The decoder is given 32-bit offsets: a larger sum is refused, as the cast would wrap it to
  // another place in the data.
  if (entry > UINT32_MAX || appearance > UINT32_MAX) return std::nullopt;
  PlayerRecord r = NewPlayer();
  if (!DecodePlayerTable(st.edition, st.data, static_cast<uint32_t>(entry), static_cast<uint32_t>(appearance),
                         std::span<PlayerRecord>(&r, 1))) {
    return std::nullopt;
  }
  return WithBookkeepingOf(r, st.players[static_cast<std::size_t>(player)]);
}

// A bookkeeping field added to PlayerRecord belongs here too, or a revert would lose its present
// value.
PlayerRecord WithBookkeepingOf(PlayerRecord saved, const PlayerRecord& now) {
  saved.changed = now.changed;
  saved.listed = now.listed;
  saved.team_index = now.team_index;
  saved.slot = now.slot;
  return saved;
}

std::vector<PlayerRecord> SavedPlayersDecoded(const EditorState& st) {
  const EditionLayout* layout = LayoutOf(st.edition);
  if (!FileIsOpen(st) || !layout) return {};
  std::vector<PlayerRecord> all(st.players.size(), NewPlayer());
  if (!DecodePlayerTable(st.edition, st.data, layout->players.offset, layout->appearance.offset, all)) return {};
  return all;
}

std::optional<TeamRecord> SavedTeamOf(const EditorState& st, int32_t team) {
  const EditionLayout* layout = LayoutOf(st.edition);
  if (!FileIsOpen(st) || !layout || team < 0 || team >= TeamCount(st)) return std::nullopt;
  const std::optional<FileCounts> counts = ReadCounts(*layout, st.data);
  // The decoded teams are matched to the live ones by index, so the counts must agree.
  if (!counts || counts->teams != st.teams.size()) return std::nullopt;
  // A squad or tactics entry goes to the first team with its id: the teams
  // are decoded together, as the open decodes them.
  std::vector<TeamRecord> teams(st.teams.size(), NewTeam());
  // The team table comes first: squad and tactics entries are matched by the ids it fills in.
  if (!DecodeTeamTable(st.edition, st.data, layout->teams.offset, teams) ||
      !DecodeSquadTable(st.edition, st.data, layout->squads.offset, counts->teams, teams) ||
      !DecodeTacticsTable(st.edition, st.data, layout->tactics.offset, counts->teams, teams)) {
    return std::nullopt;
  }
  TeamRecord r = teams[static_cast<std::size_t>(team)];
  const TeamRecord& now = st.teams[static_cast<std::size_t>(team)];
  r.changed = now.changed;
  r.listed = now.listed;
  return r;
}

bool RevertPlayer(EditorState& st, int32_t player) {
  std::optional<PlayerRecord> saved = SavedPlayerOf(st, player);
  if (!saved) return false;
  const auto i = static_cast<std::size_t>(player);
  // Without a remembered flag the record keeps the present one, which SavedPlayerOf carried over.
  if (i < st.savedPlayerChanged.size()) saved->changed = st.savedPlayerChanged[i];
  st.players[i] = *saved;
  return true;
}

bool RevertTeam(EditorState& st, int32_t team) {
  std::optional<TeamRecord> saved = SavedTeamOf(st, team);
  if (!saved) return false;
  const auto i = static_cast<std::size_t>(team);
  if (i < st.savedTeams.size()) saved->changed = st.savedTeams[i].changed;
  st.teams[i] = *saved;
  return true;
}

}  // namespace zem
