#include "ui/view_binding.h"

#include <commctrl.h>

#include <string>

#include "ui/ids.h"
#include "ui/window_state.h"
#include "views/player_view.h"

namespace zem {
namespace {

// A trackbar's "moved" flag lives on the control itself.
constexpr wchar_t kMovedProperty[] = L"zem.moved";

std::u16string WindowText(HWND w) {
  // One message for the texts that fit the buffer, which is nearly all.
  wchar_t buffer[256];
  int got = GetWindowTextW(w, buffer, 256);
  if (got < 255) return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(got > 0 ? got : 0));
  const int length = GetWindowTextLengthW(w);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  got = GetWindowTextW(w, text.data(), length + 1);
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), static_cast<std::size_t>(got > 0 ? got : 0));
}

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

HWND ListOf(const App& app) { return GetDlgItem(app.window.mainWindow, kIdPlayerList); }
HWND ComboOf(const App& app) { return GetDlgItem(app.window.mainWindow, kIdTeamCombo); }

void RebuildCombo(const App& app) {
  HWND combo = ComboOf(app);
  SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const int32_t count = TeamComboCount(app.state);
  for (int32_t p = 0; p < count; ++p) {
    const std::wstring text = Wide(TeamComboText(app.state, p));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(combo, nullptr, TRUE);
}

void RenameComboEntry(const App& app, int32_t position) {
  HWND combo = ComboOf(app);
  const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  const std::wstring text = Wide(TeamComboText(app.state, position));
  SendMessageW(combo, CB_DELETESTRING, position, 0);
  SendMessageW(combo, CB_INSERTSTRING, position, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(combo, CB_SETCURSEL, selected, 0);
}

void ClearListSelection(HWND list) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

void RebuildList(const App& app) {
  HWND list = ListOf(app);
  ClearListSelection(list);
  SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(RowCount(app.state)), 0);
  InvalidateRect(list, nullptr, TRUE);
}

void SelectRow(const App& app, int32_t row) {
  HWND list = ListOf(app);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

bool IsTrackbar(HWND w) {
  wchar_t cls[32] = {};
  GetClassNameW(w, cls, 32);
  return lstrcmpiW(cls, TRACKBAR_CLASSW) == 0;
}

// Whether the writes are those of a shown player (its id is among them).
bool ShowsAPlayer(const ViewUpdate& update) {
  constexpr int kIdPlayerId = 1129;
  for (const ControlWrite& w : update.writes) {
    if (w.page == ViewPage::Main && w.id == kIdPlayerId) return true;
  }
  return false;
}

}  // namespace

HWND PageWindowOf(const WindowState& window, ViewPage page) {
  switch (page) {
    case ViewPage::Stats: return window.statsPage;
    case ViewPage::Appearance: return window.appearancePage;
    case ViewPage::Team: return window.teamPage;
    case ViewPage::Main: break;
  }
  return window.mainWindow;
}

HWND ViewControl(const WindowState& window, ViewPage page, int id) {
  HWND parent = PageWindowOf(window, page);
  return parent ? GetDlgItem(parent, id) : nullptr;
}

ControlValue ReadControl(const WindowState& window, ViewPage page, int id, ValueKind kind) {
  HWND w = ViewControl(window, page, id);
  switch (kind) {
    case ValueKind::Text: return ControlValue::Text(w ? WindowText(w) : std::u16string());
    case ValueKind::Selection: {
      if (!w) return ControlValue::NoSelection();
      const LRESULT index = SendMessageW(w, CB_GETCURSEL, 0, 0);
      const LRESULT items = SendMessageW(w, CB_GETCOUNT, 0, 0);
      return ControlValue::Selection(index, items < 0 ? 0 : items);
    }
    case ValueKind::Check: return ControlValue::Check(w && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED);
    case ValueKind::Position:
      if (!w) return ControlValue::Position(0, false);
      return ControlValue::Position(static_cast<int32_t>(SendMessageW(w, TBM_GETPOS, 0, 0)),
                                    GetPropW(w, kMovedProperty) != nullptr);
  }
  return ControlValue::NoSelection();
}

void WriteControl(const WindowState& window, const ControlWrite& write) {
  HWND w = ViewControl(window, write.page, write.id);
  if (!w) return;
  // A control that already holds the value is left alone: asking is cheaper
  // than a write, its notifications and its repaint.
  const ControlValue& v = write.value;
  switch (v.kind) {
    case ValueKind::Text:
      if (WindowText(w) != v.text) SetWindowTextW(w, Wide(v.text).c_str());
      return;
    case ValueKind::Selection: {
      const WPARAM entry = v.hasSelection ? static_cast<WPARAM>(v.index) : static_cast<WPARAM>(-1);
      if (static_cast<WPARAM>(SendMessageW(w, CB_GETCURSEL, 0, 0)) != entry) SendMessageW(w, CB_SETCURSEL, entry, 0);
      return;
    }
    case ValueKind::Check: {
      const WPARAM state = v.checked ? BST_CHECKED : BST_UNCHECKED;
      if (static_cast<WPARAM>(SendMessageW(w, BM_GETCHECK, 0, 0)) != state) SendMessageW(w, BM_SETCHECK, state, 0);
      return;
    }
    case ValueKind::Position:
      if (SendMessageW(w, TBM_GETPOS, 0, 0) != v.index) SendMessageW(w, TBM_SETPOS, TRUE, v.index);
      if (v.moved) {
        SetPropW(w, kMovedProperty, reinterpret_cast<HANDLE>(1));
      } else {
        RemovePropW(w, kMovedProperty);
      }
      return;
  }
}

void MarkTrackbarMoved(HWND trackbar) {
  if (trackbar && IsTrackbar(trackbar)) SetPropW(trackbar, kMovedProperty, reinterpret_cast<HANDLE>(1));
}

ViewValues ReadWindowValues(const App& app) {
  const WindowState& window = app.window;
  return ReadViewValues([&window](ViewPage page, int id, ValueKind kind) { return ReadControl(window, page, id, kind); });
}

void MirrorUpdate(App& app, const ViewUpdate& update) {
  if (update.comboRebuilt) RebuildCombo(app);
  for (int32_t position : update.renamedComboEntries) RenameComboEntry(app, position);
  if (update.listRebuilt) RebuildList(app);
  for (int32_t row : update.renamedRows) SendMessageW(ListOf(app), LVM_REDRAWITEMS, row, row);
  for (const ControlWrite& write : update.writes) WriteControl(app.window, write);
  if (ShowsAPlayer(update)) ApplyEditionVisibility(app.window, app.state.edition);
  if (update.selectRow) SelectRow(app, *update.selectRow);
}

void ApplyEditionVisibility(const WindowState& window, int edition) {
  struct Group {
    int value;  // the control whose row says in which editions it is shown
    int members[3];
  };
  static constexpr Group kGroups[] = {
      {3001, {3000, 3001, 3002}}, {3004, {3003, 3004, 3005}}, {1519, {1591, 1519, 1520}}, {1522, {1521, 1522, 0}}};
  for (const Group& g : kGroups) {
    const PlayerControl* row = FindPlayerViewControl(ViewPage::Appearance, g.value);
    const bool show = !row || row->shown.Has(edition);
    for (int id : g.members) {
      HWND w = id ? ViewControl(window, ViewPage::Appearance, id) : nullptr;
      if (!w) continue;
      const bool visible = (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
      if (visible != show) ShowWindow(w, show ? SW_SHOWNA : SW_HIDE);
    }
  }
}

void EmptyNavigator(App& app) {
  HWND list = ListOf(app);
  ClearListSelection(list);
  SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
  InvalidateRect(list, nullptr, TRUE);
  SendMessageW(ComboOf(app), CB_RESETCONTENT, 0, 0);
}

void FillRowText(const App& app, NMLVDISPINFOW& info) {
  if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return;
  const std::u16string_view text = RowText(app.state, info.item.iItem);
  const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
  const std::size_t n = text.size() < room ? text.size() : room;
  for (std::size_t i = 0; i < n; ++i) info.item.pszText[i] = static_cast<wchar_t>(text[i]);
  info.item.pszText[n] = L'\0';
}

}  // namespace zem
