/*
 * Searches and reverts pass the window's current values to functions that work on app.state, then
 * hand the result to MirrorUpdate. The dialog's OK button, F3 inside the dialog and the main
 * window's find-next command all end in FindNext. The dialog is modeless: its handle stays in
 * app.window.findDialog until WM_DESTROY clears it, and its keys work only if the message loop
 * offers messages to RouteFindDialogMessage first. The last text searched for is kept in
 * app.window.lastFindText, so it outlives the dialog.
 */
#include "ui/find_revert.h"

#include <optional>
#include <string>

#include "resources/resource.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"
#include "views/navigator.h"
#include "views/player_search.h"
#include "views/revert_steps.h"

namespace zem {
namespace {

constexpr wchar_t kFindCaption[] = L"Find Player";

bool FindDialogOpen(const App& app) { return app.window.findDialog && IsWindow(app.window.findDialog); }

std::u16string FindText(HWND dialog) { return WindowText(GetDlgItem(dialog, IDC_FIND_TEXT)); }

void SelectFindText(HWND dialog) {
  HWND edit = GetDlgItem(dialog, IDC_FIND_TEXT);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
}

// The message boxes of a search belong to the dialog while it is open.
HWND MessageOwner(const App& app) { return FindDialogOpen(app) ? app.window.findDialog : app.window.mainWindow; }

// Selects the next player that `text` matches after the one on screen, in
// the order of "ALL" (choosing "ALL" when the player is not in the list).
void FindNext(App& app, const std::u16string& text) {
  if (!PlayersLoaded(app)) return;
  const std::optional<PlayerQuery> query = MakePlayerQuery(text);
  if (!query) {
    app.seams.messageBox(MessageOwner(app), L"Type part of a player's name or a player ID to find.", kFindCaption,
                         MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Stored before the search runs, so a text without a match is still the one the next opening of
  // the dialog shows. A text that gives no query leaves the previous one in place.
  app.window.lastFindText = text;
  const std::optional<int32_t> player = FindNextPlayer(app.state, *query);
  if (!player) {
    const std::wstring message = L"No player found for \"" + std::wstring(text.begin(), text.end()) + L"\".";
    app.seams.messageBox(MessageOwner(app), message.c_str(), kFindCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Read before GoToPlayer, which may switch the list to all teams. Only that switch moves the
  // combo box, and CB_SETCURSEL sends no selection-change notification, so the choice is not
  // handled a second time.
  const bool was_all = app.state.selectedTeam < 0;
  MirrorUpdate(app, GoToPlayer(app.state, *player, ReadWindowValues(app)));
  if (!was_all && app.state.selectedTeam < 0) SendMessageW(app.window.teamCombo, CB_SETCURSEL, 0, 0);
}

App* AppOfDialog(HWND dialog) { return reinterpret_cast<App*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  App* app = message == WM_INITDIALOG ? reinterpret_cast<App*>(lp) : AppOfDialog(dialog);
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG has stored the pointer; they get the
  // default handling.
  if (!app) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lp);
      const std::u16string& last = app->window.lastFindText;
      SetDlgItemTextW(dialog, IDC_FIND_TEXT, std::wstring(last.begin(), last.end()).c_str());
      SelectFindText(dialog);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DIALOG_OK: FindNext(*app, FindText(dialog)); return TRUE;
        case IDC_DIALOG_CANCEL:
        case IDCANCEL: DestroyWindow(dialog); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY:
      // A handle that already names another dialog is left alone.
      if (app->window.findDialog == dialog) app->window.findDialog = nullptr;
      return TRUE;
    default: return FALSE;
  }
}

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void OpenFindDialog(App& app) {
  if (!PlayersLoaded(app)) return;
  // A reference, so the assignment below stores the new handle in the window state; a failed
  // creation stores null, which FindDialogOpen reads as closed.
  HWND& dialog = app.window.findDialog;
  if (!FindDialogOpen(app)) {
    dialog = CreateDialogParamW(app.window.instance, MAKEINTRESOURCEW(IDD_FIND_PLAYER), app.window.mainWindow,
                                FindDialogProc, reinterpret_cast<LPARAM>(&app));
    if (!dialog) return;
    ShowWindow(dialog, SW_SHOW);
  }
  SetActiveWindow(dialog);
  SelectFindText(dialog);
}

void FindNextCommand(App& app) {
  if (!PlayersLoaded(app)) return;
  if (!MakePlayerQuery(app.window.lastFindText)) {
    OpenFindDialog(app);
    return;
  }
  FindNext(app, app.window.lastFindText);
}

void RevertPlayerCommand(App& app) {
  if (!FileIsOpen(app.state)) return;
  MirrorUpdate(app, RevertShownPlayer(app.state, ReadWindowValues(app)));
}

void RevertTeamCommand(App& app, HWND) {
  if (!FileIsOpen(app.state)) return;
  MirrorUpdate(app, RevertChosenTeam(app.state, ReadWindowValues(app)));
}

// After a true result the loop must not translate or dispatch the message again, because
// IsDialogMessageW has already done so. F3 here searches for the text as it stands in the box,
// while FindNextCommand repeats the last one searched for.
bool RouteFindDialogMessage(App& app, MSG& msg) {
  if (!FindDialogOpen(app)) return false;
  HWND dialog = app.window.findDialog;
  if (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F3 && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT)) {
    FindNext(app, FindText(dialog));
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == 'F' && KeyHeld(VK_CONTROL) && KeyHeld(VK_SHIFT)) {
    SelectFindText(dialog);
    return true;
  }
  return IsDialogMessageW(dialog, &msg) != FALSE;
}

}  // namespace zem
