/*
 * Takes one record back to its saved state and returns a ViewUpdate telling the caller which
 * controls, rows and combo entries to refresh. Edits on screen that belong to other records are
 * stored first, then the record is reverted, then the writes are made from the result. Storing
 * must come first, because those writes replace the texts that still hold the edits. A failed
 * revert still returns any combo entry noted up to then.
 */
#include "views/revert_steps.h"

#include <algorithm>

#include "editfile/saved_records.h"
#include "views/player_view.h"

namespace zem {
namespace {

void NoteComboEntry(const TeamPartResult& team, ViewUpdate& u) {
  if (team.comboPosition >= 0) u.renamedComboEntries.push_back(team.comboPosition);
}

// A combo position is one past the index in comboToTeam, so index 0 gives 1. A team without a
// valid entry gives -1, which callers skip.
int32_t ComboPositionOf(const EditorState& st, int32_t team) {
  if (team < 0 || static_cast<std::size_t>(team) >= st.teamToCombo.size()) return -1;
  const int32_t k = st.teamToCombo[static_cast<std::size_t>(team)];
  return k >= 0 && k < static_cast<int32_t>(st.comboToTeam.size()) ? k + 1 : -1;
}

}  // namespace

ViewUpdate RevertShownPlayer(EditorState& st, const ViewValues& values) {
  ViewUpdate u;
  const int32_t p = OnScreenPlayer(st);
  if (p < 0) return u;
  NoteComboEntry(StoreTeamPart(st, p, values), u);
  if (!RevertPlayer(st, p)) return u;
  // While a collect is pending the player on screen may have no row, as after reverting to an
  // empty squad, so currentRow cannot be taken as that player's.
  if (!st.collectPending) u.renamedRows.push_back(st.currentRow);
  u.writes = ShowPlayerView(st, p);
  return u;
}

ViewUpdate RevertChosenTeam(EditorState& st, const ViewValues& values) {
  ViewUpdate u;
  const int32_t team = st.selectedTeam;
  if (team < 0 || team >= TeamCount(st)) return u;
  const int32_t on_screen = OnScreenPlayer(st);
  if (on_screen >= 0) {
    const PlayerRecord& stored = st.players[static_cast<std::size_t>(on_screen)];
    StorePlayerCopy(st, on_screen, CollectPlayer(stored, values.player, st.edition));
    if (stored.team_index != team) NoteComboEntry(StoreTeamPart(st, on_screen, values), u);
  }
  if (!RevertTeam(st, team)) return u;
  if (const int32_t position = ComboPositionOf(st, team); position >= 0) u.renamedComboEntries.push_back(position);

  // The search below needs the new rowToPlayer, so the list is rebuilt first.
  ListTeamPlayers(st, team);
  u.listRebuilt = true;
  u.renamedRows.clear();  // the rows are new
  const auto it = std::find(st.rowToPlayer.begin(), st.rowToPlayer.end(), on_screen);
  if (it != st.rowToPlayer.end()) {
    st.currentRow = static_cast<int32_t>(it - st.rowToPlayer.begin());
    st.collectPending = false;
    u.writes = ShowPlayerView(st, on_screen);
    u.selectRow = st.currentRow;
  } else if (RowCount(st) > 0) {
    st.collectPending = false;
    u.writes = ShowPlayerView(st, st.rowToPlayer[0]);
    u.selectRow = 0;
  } else if (on_screen >= 0) {
    // An empty squad: the player stays on screen, its team's values shown
    // again, with a collect pending as after a change of team.
    st.collectPending = true;
    st.pendingPlayer = on_screen;
    u.writes = ShowPlayerView(st, on_screen);
  }
  return u;
}

}  // namespace zem
