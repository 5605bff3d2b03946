#include "editfile/editor_state.h"

#include <cstddef>
#include <cstring>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "editfile/saved_records.h"

namespace zem {

namespace {
// A record copied whole, perhaps marked changed since, is the same bytes: the
// common case, which spares encoding both records.
template <class Record>
bool SameBytes(const Record& now, const Record& then) {
  if (now.changed == then.changed) return std::memcmp(&now, &then, sizeof now) == 0;
  Record marked = then;
  marked.changed = now.changed;
  return std::memcmp(&now, &marked, sizeof now) == 0;
}
}  // namespace

void MarkSaved(EditorState& st, const std::filesystem::path& path) { MarkSaved(st, path, {}, {}); }

void MarkSaved(EditorState& st, const std::filesystem::path& path, std::vector<uint8_t> player_changed,
               std::vector<TeamRecord> teams) {
  st.path = path;
  // A copy of every player would be as large as the data; their flags are all
  // that the data does not hold.
  if (player_changed.size() == st.players.size()) {
    st.savedPlayerChanged = std::move(player_changed);
  } else {
    st.savedPlayerChanged.resize(st.players.size());
    for (std::size_t i = 0; i < st.players.size(); ++i) st.savedPlayerChanged[i] = st.players[i].changed;
  }
  if (teams.size() == st.teams.size()) {
    st.savedTeams = std::move(teams);
  } else {
    st.savedTeams = st.teams;
  }
  std::vector<PlayerRecord>().swap(st.savedPlayersDecoded);
}

bool RecordsUnsaved(const EditorState& st) {
  if (!FileIsOpen(st)) return false;
  if (st.players.size() != st.savedPlayerChanged.size() || st.teams.size() != st.savedTeams.size()) return true;
  // What the file holds for a changed player is decoded from the data: one
  // by one for a few, all at once (and kept) for many.
  std::size_t changed = 0;
  for (const PlayerRecord& p : st.players) changed += p.changed != 0;
  if (changed >= kDecodeAllSavedPlayersFrom && st.savedPlayersDecoded.empty()) {
    st.savedPlayersDecoded = SavedPlayersDecoded(st);
    if (st.savedPlayersDecoded.size() != st.players.size()) return true;
  }
  const bool all_decoded = st.savedPlayersDecoded.size() == st.players.size();
  for (std::size_t i = 0; i < st.players.size(); ++i) {
    const PlayerRecord& now = st.players[i];
    if (!now.changed) continue;
    std::optional<PlayerRecord> decoded;
    const PlayerRecord* then = nullptr;
    if (all_decoded) {
      then = &st.savedPlayersDecoded[i];
    } else {
      decoded = SavedPlayerOf(st, static_cast<int32_t>(i));
      if (!decoded) return true;
      then = &*decoded;
    }
    // The same bytes up to the bookkeeping at the record's end: the same record.
    if (std::memcmp(&now, then, offsetof(PlayerRecord, changed)) == 0) continue;
    if (!SameStoredPlayer(st.edition, now, WithBookkeepingOf(*then, now))) return true;
  }
  for (std::size_t i = 0; i < st.teams.size(); ++i) {
    const TeamRecord& now = st.teams[i];
    const TeamRecord& then = st.savedTeams[i];
    if (!now.changed || SameBytes(now, then)) continue;
    if (!SameStoredTeam(st.edition, now, then)) return true;
  }
  return false;
}

void ReleaseFile(EditorState& st) {
  st.session.Close();
  st.data = {};
  // Swapping with empty vectors gives the memory back, as freeing would.
  std::vector<PlayerRecord>().swap(st.players);
  std::vector<int32_t>().swap(st.rowToPlayer);
  std::vector<TeamRecord>().swap(st.teams);
  std::vector<int32_t>().swap(st.comboToTeam);
  std::vector<int32_t>().swap(st.teamToCombo);
  std::vector<uint8_t>().swap(st.savedPlayerChanged);
  std::vector<PlayerRecord>().swap(st.savedPlayersDecoded);
  std::vector<TeamRecord>().swap(st.savedTeams);
  st.path.clear();
  st.currentRow = 0;
  st.selectedTeam = -1;
  st.collectPending = false;
  ++st.releases;
}

}  // namespace zem
