#include "editfile/editor_state.h"

namespace zem {

void ReleaseFile(EditorState& st) {
  st.session.Close();
  st.data = {};
  // Swapping with empty vectors gives the memory back, as freeing would.
  std::vector<PlayerRecord>().swap(st.players);
  std::vector<int32_t>().swap(st.rowToPlayer);
  std::vector<TeamRecord>().swap(st.teams);
  std::vector<int32_t>().swap(st.comboToTeam);
  std::vector<int32_t>().swap(st.teamToCombo);
  st.currentRow = 0;
  st.selectedTeam = -1;
  st.collectPending = false;
  ++st.releases;
}

}  // namespace zem
