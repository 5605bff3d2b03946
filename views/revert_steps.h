// "Revert player to saved" and "Revert team to saved" as navigator steps: the
// record goes back to what the file held at the open or the last save
// (editfile/saved_records.h) and the view is rewritten from it. Edits still
// only on screen are collected first, except those of the record reverted,
// which are dropped.
#pragma once

#include "editfile/editor_state.h"
#include "views/navigator.h"

namespace zem {

// The player on screen: its team part on screen is stored first (it belongs
// to another record), then the player is reverted and shown again. Nothing
// when nobody is on screen.
ViewUpdate RevertShownPlayer(EditorState& st, const ViewValues& values);

// The chosen team: the player on screen is stored first, and its team part
// too when that is another team's; then the team is reverted, its combo entry
// renamed, its list rebuilt from the reverted squad and the player on screen
// shown again (selected in the list when the squad still holds it, else the
// first row). Nothing while "ALL" is chosen.
ViewUpdate RevertChosenTeam(EditorState& st, const ViewValues& values);

}  // namespace zem
