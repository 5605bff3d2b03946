#include "ui/commands.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "ui/ids.h"
#include "ui/window_state.h"

namespace zem {

BehaviourActions DefaultBehaviourActions() {
  return {ShortcutKey, TrimSquad, RandomizeMotionCommand, PickTeamColor, TeamColorEdited, SwatchBrush};
}

void OnCommand(App& app, int id, int /*code*/) {
  switch (id) {
    case IDM_EXIT: PostMessageW(app.window.mainWindow, WM_CLOSE, 0, 0); return;
    default: return;  // the file, player, team and database commands come with their features
  }
}

void OnNotify(App& app, const NMHDR& header) {
  if (static_cast<int>(header.idFrom) != kIdTabControl) return;
  switch (header.code) {
    case TCN_SELCHANGING: ShowSelectedPage(app, false); return;
    case TCN_SELCHANGE: ShowSelectedPage(app, true); return;
    default: return;
  }
}

void OnMainKeyDown(App&, UINT) {}

void ShortcutKey(App&, UINT) {}
void TrimSquad(App&) {}
void RandomizeMotionCommand(App&) {}
void PickTeamColor(App&, int) {}
void TeamColorEdited(App&, int) {}
HBRUSH SwatchBrush(App&, int, HDC) { return nullptr; }

HWND PageOfTab(const App& app, int tab) {
  switch (tab) {
    case 0: return app.window.statsPage;
    case 1: return app.window.appearancePage;
    case 2: return app.window.teamPage;
    default: return nullptr;
  }
}

HWND FirstControlOfTab(const App& app, int tab) {
  constexpr int kFirst[] = {kIdFirstPositionTrackbar, kIdEditedFaceCheck, kIdFirstColourEdit};
  HWND page = PageOfTab(app, tab);
  return page ? GetDlgItem(page, kFirst[tab]) : nullptr;
}

void ShowSelectedPage(App& app, bool show) {
  const int tab = static_cast<int>(SendMessageW(app.window.tabControl, TCM_GETCURSEL, 0, 0));
  if (HWND page = PageOfTab(app, tab)) ShowWindow(page, show ? SW_SHOW : SW_HIDE);
}

}  // namespace zem
