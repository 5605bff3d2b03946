#include "ui/controls.h"

#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <optional>
#include <utility>
#include <vector>

#include "resources/resource.h"
#include "ui/behaviours.h"
#include "ui/control_catalogue.h"
#include "ui/ids.h"
#include "ui/layout.h"
#include "ui/page_adjustments.h"
#include "ui/view_binding.h"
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

// The scale the controls are laid out for: that of the last re-layout pass,
// which the window sets before it creates its first control.
float LayoutScale(const WindowState& w) { return w.layoutScale > 0.0f ? w.layoutScale : 1.0f; }

// The design rectangle of an up-down beside a buddy with design rectangle
// `buddy`, at the distances `o` (WindowState::upDownBesideBuddy).
RECT UpDownBeside(const RECT& buddy, const RECT& o) {
  return RECT{buddy.right + o.left, buddy.top + o.top, buddy.right + o.left + o.right, buddy.bottom + o.bottom};
}

// An up-down with a buddy places itself beside the buddy as the buddy is now,
// at the present scale (narrowing the buddy). Its design rectangle is where it
// would have put itself beside the buddy at the design size: the same
// distance from the buddy's right, top and bottom edges, and its own width.
// What that distance is is learnt here, from the first such up-down.
RECT LearnUpDownPlace(WindowState& window, HWND updown, HWND buddy, float s) {
  const RECT placed = WindowRectInParent(updown);
  const std::optional<RECT> buddyDesign = buddy ? ControlDesignRect(buddy) : std::nullopt;
  if (!buddyDesign) return placed;
  const RECT buddyNow = ScaleDesignRect(*buddyDesign, s);
  window.upDownBesideBuddy = RECT{placed.left - buddyNow.right, placed.top - buddyNow.top, placed.right - placed.left,
                                  placed.bottom - buddyNow.bottom};
  return UpDownBeside(*buddyDesign, window.upDownBesideBuddy);
}

// Creates the control where the present scale puts it, so that no re-layout
// has to move it afterwards. Up-downs choose their own place: the first one
// with a buddy places itself and is moved once (LearnUpDownPlace); the
// others are created where that one says, without the placing styles, and
// are given their buddy and those styles afterwards, which moves neither.
// The lone up-down may narrow itself to the system's arrow width: it is
// created at its design rectangle and moved once.
HWND CreateControl(App& app, HWND parent, const CatalogueEntry& c, HWND previous) {
  WindowState& window = app.window;
  const float s = LayoutScale(window);
  const RECT design{c.x, c.y, c.x + c.w, c.y + c.h};
  RECT at = ScaleDesignRect(design, s);
  RECT recorded = design;
  const WindowClassStyle cls = ClassAndStyleOf(c.kind);
  DWORD style = cls.style;
  constexpr DWORD kPlacing = UDS_AUTOBUDDY | UDS_ALIGNRIGHT;
  const std::optional<RECT> buddyDesign = previous ? ControlDesignRect(previous) : std::nullopt;
  const bool placedHere = c.kind == ControlKind::UpDown && window.upDownBesideBuddy.right > 0 && buddyDesign;
  if (placedHere) {
    recorded = UpDownBeside(*buddyDesign, window.upDownBesideBuddy);
    at = ScaleDesignRect(recorded, s);
    style &= ~kPlacing;
  }
  if (c.kind == ControlKind::LoneUpDown) at = design;
  HWND w = CreateWindowExW(cls.exStyle, cls.className, c.text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                           at.right - at.left, at.bottom - at.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), window.instance, nullptr);
  if (!w) return nullptr;
  if (placedHere) {
    SendMessageW(w, UDM_SETBUDDY, reinterpret_cast<WPARAM>(previous), 0);
    SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) | static_cast<LONG>(kPlacing));
  }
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
    case ControlKind::TabControl: {
      SetUpTabs(w);
      app.window.tabControl = w;
      // The pages fill the display area of the tab control at its design size.
      RECT area{0, 0, c.w, c.h};
      SendMessageW(w, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
      app.window.pageDesignArea = area;
      break;
    }
    case ControlKind::Picture:
      SendMessageW(w, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(app.window.logo));
      break;
    default: break;
  }
  if (c.kind == ControlKind::UpDown && !placedHere) recorded = LearnUpDownPlace(window, w, previous, s);
  if (c.kind == ControlKind::LoneUpDown) recorded = WindowRectInParent(w);
  AttachBehaviour(app, w, BehaviourOf(c), recorded, c.kind == ControlKind::Combo ? at.bottom - at.top : 0);
  if (c.kind == ControlKind::UpDown || c.kind == ControlKind::LoneUpDown) {
    // As a re-layout would: an up-down that did not keep the place it was
    // created at goes there, and a buddy it narrowed gets its own width back.
    RelayoutControl(w, s);
    if (c.kind == ControlKind::UpDown && !placedHere && previous) RelayoutControl(previous, s);
  }
  // Its buddy is the control created just before it (set above, or the one
  // an automatic buddy takes).
  if (c.kind == ControlKind::UpDown) {
    NoteSpinOfNumber(w, previous ? previous : reinterpret_cast<HWND>(SendMessageW(w, UDM_GETBUDDY, 0, 0)));
  }
  return w;
}

// Whether a label can be drawn by its parent at first (LabelDrawnFirst): no
// control of its parent overlaps it but a group box (which does not paint
// its inside), and no other control shares its id.
bool MayBeDrawnFirst(const std::vector<CatalogueEntry>& controls, const CatalogueEntry& label) {
  if (label.kind != ControlKind::Label && label.kind != ControlKind::WrapLabel) return false;
  const RECT r{label.x, label.y, label.x + label.w, label.y + label.h};
  for (const CatalogueEntry& c : controls) {
    if (&c == &label) continue;
    if (c.id == label.id) return false;
    const RECT o{c.x, c.y, c.x + c.w, c.y + c.h};
    RECT both{};
    if (c.kind != ControlKind::GroupBox && IntersectRect(&both, &r, &o)) return false;
  }
  return true;
}

// `labelsDrawnFirst` (the window as it starts, and the page it shows): the
// labels that may be are left to the parent to draw (MakeLabelsDrawnFirst
// makes them).
void CreateControls(App& app, HWND parent, Page page, bool labelsDrawnFirst) {
  const std::vector<CatalogueEntry>& controls = Catalogue(page);
  HWND previous = nullptr;
  bool previousDrawnFirst = false;
  // The window a label drawn first will follow in Z order: the last one
  // there is so far (the main window has its scroll bar already).
  HWND last = nullptr;
  if (labelsDrawnFirst) {
    if (HWND first = GetWindow(parent, GW_CHILD)) last = GetWindow(first, GW_HWNDLAST);
  }
  // The page draws its numbers and check boxes (not the main window's), once
  // they all exist. A window created later goes below those before it.
  std::vector<HWND> created;
  std::vector<HWND> numbers;
  // Some combos get their entries only once the whole page exists.
  std::vector<std::pair<HWND, const CatalogueEntry*>> filledAfter;
  created.reserve(controls.size());
  for (const CatalogueEntry& c : controls) {
    if (labelsDrawnFirst && MayBeDrawnFirst(controls, c)) {
      app.window.labelsDrawnFirst.push_back({parent, page, &c, last, previousDrawnFirst});
      previousDrawnFirst = true;
      continue;
    }
    previousDrawnFirst = false;
    previous = CreateControl(app, parent, c, previous);
    if (!previous) continue;
    last = previous;
    created.push_back(previous);
    NoteCreatedControl(app.window, page, c.id, previous);
    const bool drawn = c.kind == ControlKind::NumberEdit || c.kind == ControlKind::PlainNumberEdit ||
                       c.kind == ControlKind::CheckBox;
    if (drawn && parent != app.window.mainWindow) numbers.push_back(previous);
    if (c.itemsAfterPage) filledAfter.emplace_back(previous, &c);
  }
  DrawNumbersOnPage(parent, created, numbers);
  for (const auto& [combo, c] : filledAfter) FillCombo(combo, c->items);
}

HWND CreatePage(App& app, Page page, Behaviour behaviour, bool visible) {
  WindowState& w = app.window;
  HWND dialog = CreateDialogParamW(w.instance, MAKEINTRESOURCEW(PageTemplate(page)), w.tabControl, nullptr, 0);
  if (!dialog) return nullptr;
  if (!visible) ShowWindow(dialog, SW_HIDE);
  const RECT at = ScaleDesignRect(w.pageDesignArea, LayoutScale(w));
  SetWindowPos(dialog, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_NOACTIVATE | SWP_NOZORDER);
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(w.uiFont), FALSE);
  AttachBehaviour(app, dialog, behaviour, w.pageDesignArea);
  CreateControls(app, dialog, page, visible);
  return dialog;
}

}  // namespace

void CreateMainWindowControls(App& app) {
  app.window.logo = static_cast<HBITMAP>(
      LoadImageW(app.window.instance, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 180, 180, LR_LOADTRANSPARENT));
  CreateControls(app, app.window.mainWindow, Page::Main, true);
}

void CreateStatsPage(App& app) { app.window.statsPage = CreatePage(app, Page::Stats, Behaviour::Default, true); }

void DrawLabelsDrawnFirst(const WindowState& w, HWND parent, HDC dc) {
  bool any = false;
  for (const LabelDrawnFirst& l : w.labelsDrawnFirst) any = any || l.parent == parent;
  if (!any) return;
  const int saved = SaveDC(dc);
  SelectObject(dc, w.uiFont);
  // Each label asks its parent for its colours as it paints; they are the
  // same for every label of the parent.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  const float s = LayoutScale(w);
  for (const LabelDrawnFirst& l : w.labelsDrawnFirst) {
    if (l.parent != parent) continue;
    const CatalogueEntry& c = *l.entry;
    RECT r = ScaleDesignRect(RECT{c.x, c.y, c.x + c.w, c.y + c.h}, s);
    if (parent == w.mainWindow) OffsetRect(&r, -w.scrollOffset, 0);
    if (!RectVisible(dc, &r)) continue;
    const wchar_t* text = c.text ? c.text : L"";
    if (c.kind == ControlKind::Label) {
      // A one-line label: its text from the top left corner, the rest of its
      // rectangle in the text's background colour.
      ExtTextOutW(dc, r.left, r.top, ETO_CLIPPED | ETO_OPAQUE, &r, text, static_cast<UINT>(wcslen(text)), nullptr);
    } else {
      const int inner = SaveDC(dc);
      IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
      FillRect(dc, &r, brush);
      DrawTextW(dc, text, -1, &r, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
      RestoreDC(dc, inner);
    }
  }
  RestoreDC(dc, saved);
}

void MakeLabelsDrawnFirst(App& app) {
  WindowState& w = app.window;
  const std::vector<LabelDrawnFirst> labels = std::move(w.labelsDrawnFirst);
  w.labelsDrawnFirst.clear();
  HWND last = nullptr;
  for (const LabelDrawnFirst& l : labels) {
    const HWND after = l.afterPrevious ? last : l.after;
    last = after;
    HWND label = CreateControl(app, l.parent, *l.entry, nullptr);
    if (!label) continue;
    // Created last, it is last in Z order: it goes where it would have been.
    SetWindowPos(label, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    NoteCreatedControl(w, l.page, l.entry->id, label);
    // Placed for the size and scroll the window has now.
    RelayoutControl(label, LayoutScale(w));
    last = label;
  }
}

HWND EnsurePage(App& app, Page page) {
  WindowState& w = app.window;
  HWND* slot = page == Page::Appearance ? &w.appearancePage : page == Page::Team ? &w.teamPage : nullptr;
  if (!slot) return PageWindowOf(w, page);
  if (*slot || !w.tabControl) return *slot;
  *slot = CreatePage(app, page, page == Page::Appearance ? Behaviour::AppearancePage : Behaviour::TeamPage, false);
  if (!*slot) return nullptr;
  // The page joins the window as it is now: the open file's page
  // adjustments, the view mirror (the values written for the shown player
  // wait in it until the page is shown) and the edition's appearance
  // controls.
  AdjustNewPage(w, page);
  BindPageControls(w, page);
  if (page == Page::Appearance && w.visibilityEdition != 0) ApplyEditionVisibility(w, w.visibilityEdition);
  if (w.textLimitEdition != 0) ApplyTextLimits(w, w.textLimitEdition);
  return *slot;
}

}  // namespace zem
