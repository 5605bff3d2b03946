#include "ui/view_binding.h"

#include <commctrl.h>

#include <string>

#include "ui/behaviours.h"
#include "ui/control_catalogue.h"
#include "ui/controls.h"
#include "ui/ids.h"
#include "ui/unsaved_work.h"
#include "ui/window_state.h"
#include "views/player_view.h"
#include "views/team_view.h"

namespace zem {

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

namespace {


std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

HWND ListOf(const App& app) { return app.window.playerList; }
HWND ComboOf(const App& app) { return app.window.teamCombo; }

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

void SetRowState(HWND list, int32_t row, UINT mask, UINT state) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ClearListSelection(App& app, HWND list) {
  SetRowState(list, -1, LVIS_SELECTED | LVIS_FOCUSED, 0);
  app.window.listSelected = -1;
  app.window.listFocused = -1;
}

void RebuildList(App& app) {
  HWND list = ListOf(app);
  ClearListSelection(app, list);
  SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(RowCount(app.state)), 0);
  InvalidateRect(list, nullptr, TRUE);
}

void SelectRow(const App& app, int32_t row) {
  HWND list = ListOf(app);
  const int32_t before = app.window.listSelected;
  if (before >= 0 && before != row) SetRowState(list, before, LVIS_SELECTED, 0);
  SetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// Whether the writes are those of a shown player (its id is among them).
bool ShowsAPlayer(const ViewUpdate& update) {
  for (const ControlWrite& w : update.writes) {
    if (w.page == ViewPage::Main && w.id == kIdPlayerIdEdit) return true;
  }
  return false;
}

uint32_t SlotKey(ViewPage page, int id) {
  return static_cast<uint32_t>(page) << 16 | (static_cast<uint32_t>(id) & 0xFFFFu);
}

// Asks the control for its value as `kind`. A missing control, or one of
// another kind, reads as the kind's "says nothing" value (no selection, an
// unmoved trackbar), so the stored value is kept.
ControlValue ReadFresh(HWND w, ValueKind kind, bool moved) {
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
      return ControlValue::Position(static_cast<int32_t>(SendMessageW(w, TBM_GETPOS, 0, 0)), moved);
  }
  return ControlValue::NoSelection();
}

// What a control of a page not created yet will hold once it is: the
// catalogue's initial text, the first entry of a combo, unchecked, at 0. (The
// page adjustments that a late page gets change none of these.)
ControlValue CreationValue(ViewPage page, int id, ValueKind kind) {
  for (const CatalogueEntry& c : Catalogue(page)) {
    if (c.id != id) continue;
    switch (kind) {
      case ValueKind::Text: {
        std::u16string text;
        for (const wchar_t* p = c.text; p && *p; ++p) text.push_back(static_cast<char16_t>(*p));
        return ControlValue::Text(std::move(text));
      }
      case ValueKind::Selection:
        return ControlValue::Selection(c.items.empty() ? -1 : 0, static_cast<int64_t>(c.items.size()));
      case ValueKind::Check: return ControlValue::Check(false);
      case ValueKind::Position: return ControlValue::Position(0, false);
    }
  }
  return ReadFresh(nullptr, kind, false);
}

// A stale slot of a page that does not exist yet holds what its control will
// be created with: reading it does not create the page. Once the page exists
// its controls are asked again (BindPageControls).
const ControlValue& SlotValue(WindowState& window, ViewSlot& s) {
  if (s.stale && !s.control && (!PageWindowOf(window, s.page) || ControlToCome(window, s.page, s.id))) {
    const bool moved = s.known.moved;
    s.known = CreationValue(s.page, s.id, s.kind);
    if (s.kind == ValueKind::Position) s.known.moved = moved;
    s.stale = false;
    return s.known;
  }
  if (s.stale) {
    s.known = ReadFresh(s.control, s.kind, s.known.moved);
    s.stale = false;
  }
  return s.known;
}

ViewSlot* SlotOf(ViewMirror& m, ViewPage page, int id) {
  const auto found = m.byId.find(SlotKey(page, id));
  return found == m.byId.end() ? nullptr : &m.slots[static_cast<std::size_t>(found->second)];
}

// Writes `v` into a control that holds `now`, when they differ. Returns
// whether it wrote.
bool Put(HWND w, const ControlValue& now, const ControlValue& v) {
  switch (v.kind) {
    case ValueKind::Text:
      if (now.kind == ValueKind::Text && now.text == v.text) return false;
      SetControlText(w, Wide(v.text).c_str());
      return true;
    case ValueKind::Selection:
      if (now.kind == ValueKind::Selection && now.hasSelection == v.hasSelection &&
          (!v.hasSelection || now.index == v.index)) {
        return false;
      }
      SendMessageW(w, CB_SETCURSEL, v.hasSelection ? static_cast<WPARAM>(v.index) : static_cast<WPARAM>(-1), 0);
      return true;
    case ValueKind::Check:
      if (now.kind == ValueKind::Check && now.checked == v.checked) return false;
      SendMessageW(w, BM_SETCHECK, v.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      return true;
    case ValueKind::Position:
      if (now.kind == ValueKind::Position && now.index == v.index) return false;
      SendMessageW(w, TBM_SETPOS, TRUE, v.index);
      return true;
  }
  return false;
}

// Writes `v` into the slot's control, which holds `now`, and keeps in the
// slot what the control took. Reads that the write's own notifications cause
// ask the control, which by then holds the new value; afterwards the slot
// holds what the control really took (a combo refuses an entry it lacks, a
// trackbar keeps to its range; an edit takes any text).
void PutIntoSlot(ViewMirror& m, ViewSlot& s, const ControlValue& now, const ControlValue& v) {
  s.stale = true;
  HWND outer = m.writing;
  m.writing = s.control;
  const bool wrote = Put(s.control, now, v);
  m.writing = outer;
  if (wrote && v.kind == ValueKind::Text) {
    // An edit holds exactly the text it is given: no edit of the views
    // changes case, and a text limit binds only typing. Asking it back
    // would cost as much as the write.
    s.known = v;
  } else if (wrote) {
    s.known = ReadFresh(s.control, s.kind, v.moved);
  } else {
    s.known = now;
    s.known.moved = v.moved;
  }
  s.stale = false;
}

// Whether the page is on screen (the main window's part always is).
bool PageShown(const WindowState& window, ViewPage page) {
  if (page == ViewPage::Main) return true;
  HWND w = PageWindowOf(window, page);
  return w && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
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

namespace {

// The control with this id on its page if the page exists; a page is not
// created for it.
HWND FindControl(WindowState& window, ViewPage page, int id) {
  // The pages keep their controls for the window's life, so a control once
  // found is remembered.
  ViewMirror& m = window.mirror;
  const uint32_t key = SlotKey(page, id);
  if (const auto found = m.handles.find(key); found != m.handles.end()) return found->second;
  HWND parent = PageWindowOf(window, page);
  HWND w = parent ? GetDlgItem(parent, id) : nullptr;
  if (w) m.handles.emplace(key, w);
  return w;
}

// Whether the catalogue creates a control with this id on the page.
bool CatalogueHas(ViewPage page, int id) {
  for (const CatalogueEntry& c : Catalogue(page)) {
    if (c.id == id) return true;
  }
  return false;
}

// A control drawn first but not made yet is made (with the others) when it
// is needed.
bool MakeIfToCome(WindowState& window, ViewPage page, int id) {
  if (!window.owner || !ControlToCome(window, page, id)) return false;
  MakeControlsDrawnFirst(*window.owner);
  return true;
}

}  // namespace

HWND EnsurePageWindow(WindowState& window, ViewPage page) {
  HWND w = PageWindowOf(window, page);
  if (!w && window.owner) w = EnsurePage(*window.owner, page);
  return w;
}

HWND ViewControl(WindowState& window, ViewPage page, int id) {
  if (HWND w = FindControl(window, page, id)) return w;
  if (MakeIfToCome(window, page, id)) return FindControl(window, page, id);
  if (PageWindowOf(window, page)) return nullptr;
  EnsurePageWindow(window, page);
  return FindControl(window, page, id);
}

void BindViewControls(WindowState& window) {
  ViewMirror& m = window.mirror;
  // The controls created so far stay found: the window keeps them for its life.
  std::unordered_map<uint32_t, HWND> handles = std::move(m.handles);
  m = ViewMirror{};
  m.handles = std::move(handles);
  const auto slotOf = [&](ViewPage page, int id, ValueKind kind) -> int32_t {
    const uint32_t key = SlotKey(page, id);
    if (auto found = m.byId.find(key); found != m.byId.end()) return found->second;
    // A control of a page not created yet, or one its page draws until it is
    // made, gets its slot now and its handle once it is made (BindPageControls).
    HWND w = FindControl(window, page, id);
    if (!w && ((PageWindowOf(window, page) && !ControlToCome(window, page, id)) || !CatalogueHas(page, id))) {
      return -1;
    }
    ViewSlot slot;
    slot.control = w;
    slot.page = page;
    slot.id = id;
    slot.kind = kind;  // stale: asked at the first read
    const auto index = static_cast<int32_t>(m.slots.size());
    m.slots.push_back(std::move(slot));
    m.byId.emplace(key, index);
    if (w) m.byHandle.emplace(w, index);
    return index;
  };
  for (const PlayerControl& c : PlayerViewControls()) m.playerRows.push_back(slotOf(c.page, c.id, ValueKindOf(c.conversion)));
  for (const TeamControl& c : TeamViewControls()) m.teamRows.push_back(slotOf(c.page, c.id, ValueKindOf(c.conversion)));
}

void NoteCreatedControl(WindowState& window, ViewPage page, int id, HWND control) {
  if (control) window.mirror.handles.emplace(SlotKey(page, id), control);
}

void BindPageControls(WindowState& window, ViewPage page) {
  ViewMirror& m = window.mirror;
  for (std::size_t i = 0; i < m.slots.size(); ++i) {
    ViewSlot& s = m.slots[i];
    if (s.page != page || s.control) continue;
    s.control = FindControl(window, page, s.id);
    if (s.control) m.byHandle.emplace(s.control, static_cast<int32_t>(i));
    // What the slot took for the value before the control existed is asked
    // of the control; a write that waits for the page is kept.
    if (!s.pending) s.stale = true;
  }
}

void ForgetViewValues(WindowState& window) {
  for (ViewSlot& s : window.mirror.slots) {
    if (!s.pending) s.stale = true;
  }
}

void NoteControlChanged(WindowState& window, HWND control, bool moved) {
  ViewMirror& m = window.mirror;
  if (!control || control == m.writing) return;
  const auto found = m.byHandle.find(control);
  if (found == m.byHandle.end()) return;
  ViewSlot& s = m.slots[static_cast<std::size_t>(found->second)];
  // A change after a put-off write wins over it.
  s.pending = false;
  s.stale = true;
  if (moved && s.kind == ValueKind::Position) s.known.moved = true;
}

void ShowPageValues(WindowState& window, ViewPage page) {
  EnsurePageWindow(window, page);
  for (ViewSlot& s : window.mirror.slots) {
    if (s.page != page || !s.pending) continue;
    const ControlValue wanted = s.known;
    s.pending = false;
    s.stale = true;
    PutIntoSlot(window.mirror, s, ReadFresh(s.control, s.kind, wanted.moved), wanted);
  }
}

ControlValue ReadControl(WindowState& window, ViewPage page, int id, ValueKind kind) {
  if (ViewSlot* s = SlotOf(window.mirror, page, id); s && s->kind == kind) return SlotValue(window, *s);
  return ReadFresh(ViewControl(window, page, id), kind, false);
}

void WriteControl(WindowState& window, const ControlWrite& write) {
  ViewMirror& m = window.mirror;
  ViewSlot* s = SlotOf(m, write.page, write.id);
  if (!s || s->kind != write.value.kind) {
    if (HWND w = s && s->control ? s->control : ViewControl(window, write.page, write.id)) Put(w, ReadFresh(w, write.value.kind, false), write.value);
    if (s) {
      s->pending = false;
      s->stale = true;
    }
    return;
  }
  if (!s->control) MakeIfToCome(window, s->page, s->id);
  const ControlValue& v = write.value;
  if (!s->stale && s->known == v) return;
  if (!PageShown(window, s->page)) {
    s->known = v;
    s->stale = false;
    s->pending = true;
    return;
  }
  const ControlValue now = s->pending ? ReadFresh(s->control, s->kind, s->known.moved) : SlotValue(window, *s);
  s->pending = false;
  PutIntoSlot(m, *s, now, v);
}

ViewValues ReadWindowValues(App& app) {
  WindowState& window = app.window;
  ViewMirror& m = window.mirror;
  if (m.slots.empty()) {
    return ReadViewValues([&window](ViewPage page, int id, ValueKind kind) { return ReadControl(window, page, id, kind); });
  }
  const auto values = [&m, &window](const std::vector<int32_t>& rows, auto table) {
    std::vector<ControlValue> out;
    out.reserve(rows.size());
    std::size_t row = 0;
    for (const auto& c : table) {
      const int32_t slot = row < rows.size() ? rows[row] : -1;
      ++row;
      out.push_back(slot >= 0 ? SlotValue(window, m.slots[static_cast<std::size_t>(slot)]) : ReadFresh(nullptr, ValueKindOf(c.conversion), false));
    }
    return out;
  };
  ViewValues v;
  v.player = values(m.playerRows, PlayerViewControls());
  v.team = values(m.teamRows, TeamViewControls());
  return v;
}

void MirrorUpdate(App& app, const ViewUpdate& update) {
  if (update.comboRebuilt) RebuildCombo(app);
  for (int32_t position : update.renamedComboEntries) RenameComboEntry(app, position);
  if (update.listRebuilt) RebuildList(app);
  for (int32_t row : update.renamedRows) SendMessageW(ListOf(app), LVM_REDRAWITEMS, row, row);
  for (const ControlWrite& write : update.writes) WriteControl(app.window, write);
  if (ShowsAPlayer(update)) ApplyEditionVisibility(app.window, app.state.edition);
  if (update.selectRow) SelectRow(app, *update.selectRow);
  ScheduleTitleRefresh(app);
}

void ApplyEditionVisibility(WindowState& window, int edition) {
  // An appearance page created later applies it then.
  window.visibilityEdition = edition;
  if (!window.appearancePage) return;
  for (const EditionControlGroup& g : EditionDependentAppearanceGroups()) {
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

void WriteAll(App& app, const std::vector<ControlWrite>& writes) {
  for (const ControlWrite& w : writes) WriteControl(app.window, w);
}

void CommitView(App& app) { MirrorUpdate(app, CommitCurrentView(app.state, ReadWindowValues(app))); }

bool PlayersLoaded(const App& app) { return !app.state.players.empty(); }

void ApplyTextLimits(WindowState& window, int edition) {
  // Only the pages that exist take their bounds now; a page created later
  // takes them at its creation, so an open creates no page.
  window.textLimitEdition = edition;
  window.textLimits.clear();
  const auto bound = [&window](ViewPage page, int id, const TextLimit& limit) {
    if (limit.units == 0) return;
    HWND w = FindControl(window, page, id);
    if (!w) return;
    SendMessageW(w, EM_SETLIMITTEXT, limit.units, 0);
    window.textLimits[w] = limit;
  };
  for (const PlayerControl& c : PlayerViewControls()) bound(c.page, c.id, TextLimitOf(c, edition));
  for (const TeamControl& c : TeamViewControls()) bound(c.page, c.id, TextLimitOf(c, edition));
}

const TextLimit* TextLimitOfControl(const WindowState& window, HWND control) {
  const auto found = window.textLimits.find(control);
  return found == window.textLimits.end() ? nullptr : &found->second;
}

void NoteListChange(WindowState& window, const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return;
  const auto track = [&change](int32_t& row, UINT bit) {
    if (change.uNewState & bit) {
      if (change.iItem >= 0) row = change.iItem;
    } else if ((change.uOldState & bit) && (change.iItem < 0 || change.iItem == row)) {
      row = -1;
    }
  };
  track(window.listSelected, LVIS_SELECTED);
  track(window.listFocused, LVIS_FOCUSED);
}

void UnselectBeforeListMove(App& app, int32_t target) {
  const int32_t from = app.window.listSelected;
  if (from < 0 || from != app.window.listFocused || target < 0 || target == from || target >= RowCount(app.state)) {
    return;
  }
  SetRowState(ListOf(app), from, LVIS_SELECTED, 0);
}

int32_t ListKeyTarget(const App& app, UINT key) {
  const int32_t focused = app.window.listFocused;
  const int32_t rows = RowCount(app.state);
  switch (key) {
    case VK_UP: return focused > 0 ? focused - 1 : -1;
    case VK_DOWN: return focused >= 0 && focused + 1 < rows ? focused + 1 : -1;
    case VK_HOME: return rows > 0 ? 0 : -1;
    case VK_END: return rows > 0 ? rows - 1 : -1;
    default: return -1;
  }
}

void EmptyNavigator(App& app) {
  HWND list = ListOf(app);
  ClearListSelection(app, list);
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
