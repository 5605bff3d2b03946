#include "ui/controls.h"

#include <windows.h>
#include <commctrl.h>

#include "resources/resource.h"
#include "ui/behaviours.h"
#include "ui/control_catalogue.h"
#include "ui/ids.h"
#include "ui/window_state.h"

namespace zem {
namespace {

void FillCombo(HWND combo, std::span<const wchar_t* const> items) {
  for (const wchar_t* item : items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void SetUpList(HWND list) {
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT client{};
  GetClientRect(list, &client);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = client.right - client.left;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

void SetUpTabs(HWND tabs) {
  const wchar_t* const kTabs[] = {L"Stats", L"Appearance", L"Team"};
  for (int i = 0; i < 3; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(kTabs[i]);
    SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
}

HWND CreateControl(App& app, HWND parent, const CatalogueEntry& c) {
  const WindowClassStyle cls = ClassAndStyleOf(c.kind);
  HWND w = CreateWindowExW(cls.exStyle, cls.className, c.text, WS_CHILD | WS_VISIBLE | cls.style, c.x, c.y, c.w, c.h,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), app.window.instance, nullptr);
  if (!w) return nullptr;
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(app.window.uiFont), FALSE);
  if (c.limit > 0) SendMessageW(w, EM_SETLIMITTEXT, c.limit, 0);
  if (c.hasRange && c.kind == ControlKind::UpDown) {
    SendMessageW(w, UDM_SETRANGE, 0, MAKELPARAM(static_cast<short>(c.maximum), static_cast<short>(c.minimum)));
  }
  if (c.hasRange && c.kind == ControlKind::Trackbar) {
    SendMessageW(w, TBM_SETRANGE, TRUE, MAKELPARAM(c.minimum, c.maximum));
  }
  if (!c.items.empty() && !c.itemsAfterPage) FillCombo(w, c.items);
  switch (c.kind) {
    case ControlKind::ListView:
      SetUpList(w);
      if (c.id == kIdPlayerList && parent == app.window.mainWindow) app.window.playerList = w;
      break;
    case ControlKind::Combo:
      if (c.id == kIdTeamCombo && parent == app.window.mainWindow) app.window.teamCombo = w;
      break;
    case ControlKind::TabControl:
      SetUpTabs(w);
      app.window.tabControl = w;
      break;
    case ControlKind::Picture:
      SendMessageW(w, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(app.window.logo));
      break;
    default: break;
  }
  AttachBehaviour(app, w, BehaviourOf(c), c.kind == ControlKind::Combo ? c.h : 0);
  if (c.kind == ControlKind::UpDown) NoteSpinOfNumber(w);
  const bool number = c.kind == ControlKind::NumberEdit || c.kind == ControlKind::PlainNumberEdit;
  if (number && parent != app.window.mainWindow) DrawNumberOnPage(w);
  return w;
}

void CreateControls(App& app, HWND parent, Page page) {
  const std::vector<CatalogueEntry>& controls = Catalogue(page);
  for (const CatalogueEntry& c : controls) CreateControl(app, parent, c);
  // Some combos get their entries only once the whole page exists. Ids repeat
  // on a page only among labels and group boxes, so a combo's id finds it.
  for (const CatalogueEntry& c : controls) {
    if (c.itemsAfterPage) FillCombo(GetDlgItem(parent, c.id), c.items);
  }
}

HWND CreatePage(App& app, Page page, Behaviour behaviour, bool visible) {
  HWND tabs = app.window.tabControl;
  HWND dialog = CreateDialogParamW(app.window.instance, MAKEINTRESOURCEW(PageTemplate(page)), tabs, nullptr, 0);
  if (!dialog) return nullptr;
  RECT area{};
  GetClientRect(tabs, &area);
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOACTIVATE | SWP_NOZORDER);
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(app.window.uiFont), FALSE);
  AttachBehaviour(app, dialog, behaviour);
  CreateControls(app, dialog, page);
  if (!visible) ShowWindow(dialog, SW_HIDE);
  return dialog;
}

}  // namespace

void CreateMainWindowControls(App& app) {
  app.window.logo = static_cast<HBITMAP>(
      LoadImageW(app.window.instance, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 180, 180, LR_LOADTRANSPARENT));
  CreateControls(app, app.window.mainWindow, Page::Main);
}

void CreateStatsPage(App& app) { app.window.statsPage = CreatePage(app, Page::Stats, Behaviour::Default, true); }

void CreateAppearancePage(App& app) {
  app.window.appearancePage = CreatePage(app, Page::Appearance, Behaviour::AppearancePage, false);
}

void CreateTeamPage(App& app) { app.window.teamPage = CreatePage(app, Page::Team, Behaviour::TeamPage, false); }

}  // namespace zem
