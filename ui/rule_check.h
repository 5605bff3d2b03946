// The rule check in the window: "&Current Team" (2002) into the modeless
// result window, "&Select Teams" (2003) through the team selection dialog
// (2100) into one modal report (2000) per chosen team.
#pragma once

#include <windows.h>

namespace zem {

struct App;

// Command 2002 once the view is committed: shows the result window and
// checks the team chosen in the combo (selectedTeam >= 0) into it.
void ShowCurrentTeamCheck(App& app);
// Command 2003 once the view is committed: runs dialog 2100.
void RunTeamSelection(App& app);

// Checks `team` and puts the report into edit 2001 of a dialog made from
// template 2000 and the caption that follows from it onto button 2004.
void CheckTeamInto(const App& app, HWND resultDialog, int team);

// Dialog 2100. lParam: the App. Lists the teams of the combo; "&OK" hides it
// and shows one modal report per selected team, in list order.
INT_PTR CALLBACK SelectTeamsDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

// Dialog 2000 run modally for one team. lParam: a ModalCheck.
struct ModalCheck {
  const App* app;
  int team;
};
INT_PTR CALLBACK ModalResultDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

}  // namespace zem
