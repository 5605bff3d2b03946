// The window side of finding a player (the modeless find dialog, F3) and of
// reverting the shown player or the chosen team to what the file holds.
#pragma once

#include <windows.h>

namespace zem {

struct App;

// Command 40033 (Ctrl+Shift+F): opens the find dialog, or brings the open one
// forward with its text selected. Needs players.
void OpenFindDialog(App& app);
// Command 40034 (F3): the next match of the last text searched for; without
// one it opens the find dialog.
void FindNextCommand(App& app);

// Command 40035: the shown player back to what the file holds. Nothing
// without a player on screen.
void RevertPlayerCommand(App& app);
// Command 40046 (through the team commands' check of a chosen team).
void RevertTeamCommand(App& app, HWND owner);

// Gives the find dialog its keyboard (Tab, Enter, Esc; F3 finds the next
// match of its text); returns whether the message was its.
bool RouteFindDialogMessage(App& app, MSG& msg);

}  // namespace zem
