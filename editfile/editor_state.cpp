#include "editfile/editor_state.h"

#include <cstring>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "crypter/huge_pages.h"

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

void MarkSaved(EditorState& st, const std::filesystem::path& path) {
  st.path = path;
  if (st.savedPlayers.capacity() < st.players.size()) {
    std::vector<PlayerRecord>().swap(st.savedPlayers);
    pesx::ReserveBig(st.savedPlayers, st.players.size());
  }
  st.savedPlayers.assign(st.players.begin(), st.players.end());
  st.savedTeams = st.teams;
}

bool RecordsUnsaved(const EditorState& st) {
  if (!FileIsOpen(st)) return false;
  if (st.players.size() != st.savedPlayers.size() || st.teams.size() != st.savedTeams.size()) return true;
  for (std::size_t i = 0; i < st.players.size(); ++i) {
    const PlayerRecord& now = st.players[i];
    const PlayerRecord& then = st.savedPlayers[i];
    if (!now.changed || SameBytes(now, then)) continue;
    if (!SameStoredPlayer(st.edition, now, then)) return true;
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
  std::vector<PlayerRecord>().swap(st.savedPlayers);
  std::vector<TeamRecord>().swap(st.savedTeams);
  st.path.clear();
  st.currentRow = 0;
  st.selectedTeam = -1;
  st.collectPending = false;
  ++st.releases;
}

}  // namespace zem
