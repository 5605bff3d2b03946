/*
 * Checks teams against the rules and shows each report in a result dialog. The current team goes
 * into one modeless window that is reused; chosen teams go from the list box through comboToTeam
 * to a modal dialog apiece. Both ways end in CheckTeamInto, which fills whichever dialog it is
 * given. The list and comboToTeam must keep the same order, since a list position is the only link
 * to the team.
 */
#include "ui/rule_check.h"

#include <string>
#include <vector>

#include "resources/resource.h"
#include "rulecheck/team_check.h"
#include "ui/shell.h"
#include "ui/window_state.h"

namespace zem {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the report's UTF-16 is the window's text");

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

template <class T>
T* DialogData(HWND dialog) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// "&OK" of the selection dialog: the chosen teams one after another, each
// report closed before the next opens.
void CheckChosenTeams(HWND dialog, const App& app) {
  // Hidden rather than ended, because the list is still read below and the dialog owns each
  // report.
  ShowWindow(dialog, SW_HIDE);
  HWND list = GetDlgItem(dialog, IDC_TEAM_LIST);
  const int chosen = static_cast<int>(SendMessageW(list, LB_GETSELCOUNT, 0, 0));
  // LB_GETSELCOUNT gives 0 for no selection and LB_ERR (-1) on failure; both leave the vector
  // empty, so no report opens.
  std::vector<int> positions(chosen > 0 ? static_cast<std::size_t>(chosen) : 0);
  if (chosen > 0) {
    SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(positions.data()));
  }
  for (int k : positions) {
    if (k < 0 || static_cast<std::size_t>(k) >= app.state.comboToTeam.size()) continue;
    ModalCheck check{&app, app.state.comboToTeam[static_cast<std::size_t>(k)]};
    app.seams.modalDialog(dialog, IDD_RESULT, ModalResultDialogProc, reinterpret_cast<LPARAM>(&check));
  }
}

}  // namespace

void CheckTeamInto(const App& app, HWND resultDialog, int team) {
  const TeamCheck check = CheckTeam(app.state.edition, app.state.players, app.state.teams, team);
  // The temporary string lives until the call returns, which is long enough because the control
  // keeps its own copy of the text.
  SetDlgItemTextW(resultDialog, IDC_RESULT_TEXT, Wide(std::u16string(check.Report()).c_str()));
  SetDlgItemTextW(resultDialog, IDC_RESULT_BUTTON, Wide(std::u16string(CheckCaption(check)).c_str()));
}

void ShowCurrentTeamCheck(App& app) {
  // Creates the result window if the posted start message has not done so yet; the lines below
  // need its handle.
  FinishStart(app);
  ShowWindow(app.window.resultDialog, SW_SHOW);
  CheckTeamInto(app, app.window.resultDialog, app.state.selectedTeam);
}

void RunTeamSelection(App& app) {
  app.seams.modalDialog(app.window.mainWindow, IDD_SELECT_TEAMS, SelectTeamsDialogProc, reinterpret_cast<LPARAM>(&app));
}

INT_PTR CALLBACK SelectTeamsDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      // Kept for WM_COMMAND, whose lParam is a control handle and not the App.
      SetWindowLongPtrW(dialog, DWLP_USER, lp);
      const App& app = *reinterpret_cast<const App*>(lp);
      HWND list = GetDlgItem(dialog, IDC_TEAM_LIST);
      // The teams of the combo after "ALL", in its order: list position k is comboToTeam[k].
      for (int32_t team : app.state.comboToTeam) {
        const TeamRecord& t = app.state.teams[static_cast<std::size_t>(team)];
        // Appends only while the list box has no LBS_SORT style; sorting would break the match of
        // positions and teams.
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(t.name)));
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DIALOG_OK:
          CheckChosenTeams(dialog, *DialogData<const App>(dialog));
          EndDialog(dialog, IDC_DIALOG_OK);
          return TRUE;
        case IDC_DIALOG_CANCEL: EndDialog(dialog, IDC_DIALOG_CANCEL); return TRUE;
        default: return TRUE;  // only the two buttons end it
      }
    default: return FALSE;
  }
}

INT_PTR CALLBACK ModalResultDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      const ModalCheck& check = *reinterpret_cast<const ModalCheck*>(lp);
      CheckTeamInto(*check.app, dialog, check.team);
      SetFocus(GetDlgItem(dialog, IDC_RESULT_BUTTON));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_RESULT_BUTTON) EndDialog(dialog, IDC_RESULT_BUTTON);
      return TRUE;  // button 2004 is the only way out
    default: return FALSE;
  }
}

}  // namespace zem
