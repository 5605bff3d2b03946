#include "ui/controls.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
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
// created at its design rectangle and moved once. (An up-down created beside
// its buddy can still come out a pixel narrower than it was made; the
// re-layout below puts it back.) `hidden`: made without WS_VISIBLE, for the
// caller to show.
HWND CreateControl(App& app, HWND parent, const CatalogueEntry& c, HWND previous, bool hidden = false) {
  WindowState& window = app.window;
  const float s = LayoutScale(window);
  const RECT design = DesignRectOf(c);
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
  HWND w = CreateWindowExW(cls.exStyle, cls.className, c.text, WS_CHILD | (hidden ? 0 : WS_VISIBLE) | style, at.left, at.top,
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

bool IsLabel(ControlKind kind) { return kind == ControlKind::Label || kind == ControlKind::WrapLabel; }

bool IsNumber(ControlKind kind) { return kind == ControlKind::NumberEdit || kind == ControlKind::PlainNumberEdit; }

// Whether a control of `controls` at `r` has only group boxes (which do not
// paint their inside) over it or under it, but for `except`, and no other
// control shares its id.
bool AloneBut(const std::vector<CatalogueEntry>& controls, const CatalogueEntry& control, const RECT& r,
              const CatalogueEntry* except) {
  for (const CatalogueEntry& c : controls) {
    if (&c == &control || &c == except) continue;
    if (c.id == control.id) return false;
    const RECT o = DesignRectOf(c);
    RECT both{};
    if (c.kind != ControlKind::GroupBox && IntersectRect(&both, &r, &o)) return false;
  }
  return true;
}

// Whether a label can be drawn by its parent at first (ControlDrawnFirst): no
// control of its parent overlaps it but a group box, and no other control
// shares its id.
bool MayBeDrawnFirst(const std::vector<CatalogueEntry>& controls, const CatalogueEntry& label) {
  if (!IsLabel(label.kind)) return false;
  return AloneBut(controls, label, DesignRectOf(label), nullptr);
}

// The up-down already made that the up-down `spin` of the number to come
// `buddy` looks as, so that its page can draw it at first (ControlDrawnFirst):
// one beside a number of the same height (the same size, styles and place
// beside it), on the same page. It must lie over nothing but its number and
// group boxes, so that drawing it in the page's paint puts it in its place in
// Z order. Null: it is made at once.
HWND SpinModelOf(const WindowState& w, const std::vector<CatalogueEntry>& controls, const CatalogueEntry& spin,
                 const CatalogueEntry& buddy, const std::vector<std::pair<HWND, HWND>>& made) {
  if (w.upDownBesideBuddy.right <= 0) return nullptr;
  const RECT buddyDesign = DesignRectOf(buddy);
  if (!AloneBut(controls, spin, UpDownBeside(buddyDesign, w.upDownBesideBuddy), &buddy)) return nullptr;
  for (const auto& [model, modelBuddy] : made) {
    const std::optional<RECT> other = ControlDesignRect(modelBuddy);
    if (other && other->bottom - other->top == buddyDesign.bottom - buddyDesign.top) return model;
  }
  return nullptr;
}

// What a number or a check box of a page that its page draws at first
// (ControlDrawnFirst) looks as: a control of the same kind and size made
// before it that the page draws (a box's text cut off at its edge or not as
// that one's), and for a number, the up-down that its own up-down (`next`)
// looks as. It must lie over nothing but its up-down and group boxes.
// Nothing: it is made at once.
struct DrawnAs {
  HWND model = nullptr;
  HWND spinModel = nullptr;
};
DrawnAs DrawnAsOf(const WindowState& w, const std::vector<CatalogueEntry>& controls, const CatalogueEntry& c,
                  const CatalogueEntry* next, const std::vector<std::pair<const CatalogueEntry*, HWND>>& drawnMade,
                  const std::vector<std::pair<HWND, HWND>>& spins) {
  const bool number = IsNumber(c.kind);
  if (!number && c.kind != ControlKind::CheckBox) return {};
  const CatalogueEntry* spin = number && next && next->kind == ControlKind::UpDown ? next : nullptr;
  if (!AloneBut(controls, c, DesignRectOf(c), spin)) return {};
  DrawnAs as;
  for (const auto& [entry, made] : drawnMade) {
    if (entry->kind == c.kind && entry->w == c.w && entry->h == c.h && (number || BoxDrawableAs(made, c.text))) {
      as.model = made;
      break;
    }
  }
  if (as.model && spin) {
    as.spinModel = SpinModelOf(w, controls, *spin, c, spins);
    if (!as.spinModel) return {};
  }
  return as;
}

// `drawnFirst` (the window as it starts, and the page it shows): the labels,
// numbers, boxes and up-downs that may be are left to the parent to draw
// (MakeControlsDrawnFirst makes them).
void CreateControls(App& app, HWND parent, Page page, bool drawnFirst) {
  const std::vector<CatalogueEntry>& controls = Catalogue(page);
  HWND previous = nullptr;
  const CatalogueEntry* previousEntry = nullptr;  // the entry `previous` was made for, if just before
  bool previousDrawnFirst = false;
  // The window a control drawn first will follow in Z order: the last one
  // there is so far (the main window has its scroll bar already).
  HWND last = nullptr;
  if (drawnFirst) {
    if (HWND first = GetWindow(parent, GW_CHILD)) last = GetWindow(first, GW_HWNDLAST);
  }
  const bool onPage = parent != app.window.mainWindow;
  // The page draws its numbers and check boxes (not the main window's), once
  // they all exist. A window created later goes below those before it.
  std::vector<HWND> created;
  std::vector<HWND> numbers;
  std::vector<std::pair<const CatalogueEntry*, HWND>> drawnMade;  // those numbers and boxes, with their entries
  // The up-downs made beside numbers that the page draws, with their numbers.
  std::vector<std::pair<HWND, HWND>> spins;
  // The up-down the one of the number to come just before looks as.
  HWND spinToCome = nullptr;
  // Some combos get their entries only once the whole page exists.
  std::vector<std::pair<HWND, const CatalogueEntry*>> filledAfter;
  created.reserve(controls.size());
  for (const CatalogueEntry& c : controls) {
    if (spinToCome) {
      app.window.drawnFirst.push_back({parent, page, &c, last, previousDrawnFirst, spinToCome});
      spinToCome = nullptr;
      continue;
    }
    if (drawnFirst && MayBeDrawnFirst(controls, c)) {
      app.window.drawnFirst.push_back({parent, page, &c, last, previousDrawnFirst});
      previousDrawnFirst = true;
      previousEntry = nullptr;
      continue;
    }
    const CatalogueEntry* next = &c + 1 == controls.data() + controls.size() ? nullptr : &c + 1;
    if (const DrawnAs as = drawnFirst && onPage ? DrawnAsOf(app.window, controls, c, next, drawnMade, spins) : DrawnAs{};
        as.model) {
      app.window.drawnFirst.push_back({parent, page, &c, last, previousDrawnFirst, as.model});
      spinToCome = as.spinModel;
      previousDrawnFirst = true;
      previousEntry = nullptr;
      continue;
    }
    previousDrawnFirst = false;
    const bool besideDrawnNumber = previousEntry && !numbers.empty() && numbers.back() == previous &&
                                   previousEntry->kind != ControlKind::CheckBox;
    HWND buddy = besideDrawnNumber ? previous : nullptr;
    previous = CreateControl(app, parent, c, previous);
    previousEntry = previous ? &c : nullptr;
    if (!previous) continue;
    last = previous;
    created.push_back(previous);
    if (c.kind == ControlKind::UpDown && buddy) spins.emplace_back(previous, buddy);
    NoteCreatedControl(app.window, page, c.id, previous);
    if ((IsNumber(c.kind) || c.kind == ControlKind::CheckBox) && onPage) {
      numbers.push_back(previous);
      drawnMade.emplace_back(&c, previous);
    }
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
  for (const ControlDrawnFirst& l : w.drawnFirst) any = any || (l.parent == parent && IsLabel(l.entry->kind));
  if (!any) return;
  const int saved = SaveDC(dc);
  SelectObject(dc, w.uiFont);
  // Each label asks its parent for its colours as it paints; they are the
  // same for every label of the parent.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  const float s = LayoutScale(w);
  for (const ControlDrawnFirst& l : w.drawnFirst) {
    if (l.parent != parent || !IsLabel(l.entry->kind)) continue;
    const CatalogueEntry& c = *l.entry;
    RECT r = ScaleDesignRect(DesignRectOf(c), s);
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

namespace {

// A control shown without a redraw, where its parent had drawn it as it
// draws itself: it paints itself only where its parent still had to paint
// (`dueBefore`, the parent's coordinates).
void PaintWhereDue(HWND control, HRGN dueBefore) {
  HWND parent = GetParent(control);
  const RECT r = WindowRectInParent(control);
  HRGN due = CreateRectRgnIndirect(&r);
  if (CombineRgn(due, due, dueBefore, RGN_AND) != NULLREGION) {
    POINT origin{0, 0};
    MapWindowPoints(control, parent, &origin, 1);
    OffsetRgn(due, -origin.x, -origin.y);  // its client coordinates, as RedrawWindow takes them
    RedrawWindow(control, nullptr, due, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
  DeleteObject(due);
}

}  // namespace

void MakeControlsDrawnFirst(App& app) {
  WindowState& w = app.window;
  if (w.drawnFirst.empty()) return;
  const std::vector<ControlDrawnFirst> controls = std::move(w.drawnFirst);
  w.drawnFirst.clear();
  HWND last = nullptr;
  HWND made = nullptr;  // the control made just before
  // The numbers and boxes made, for their page to draw, and the pages that got any.
  std::vector<std::pair<HWND, std::vector<HWND>>> drawnByPage;
  std::vector<ViewPage> pages;
  // Where the parent of the controls being made still has to paint: made
  // without a redraw, they leave it as it is, so it is asked again only for
  // another parent or after a control that paints itself whole.
  HRGN dueBefore = CreateRectRgn(0, 0, 0, 0);
  HWND dueOf = nullptr;
  for (const ControlDrawnFirst& l : controls) {
    const HWND after = l.afterPrevious ? last : l.after;
    last = after;
    if (l.parent != dueOf) {
      GetUpdateRgn(l.parent, dueBefore, FALSE);
      dueOf = l.parent;
    }
    // Made hidden and placed for the size and scroll the window has now (an
    // up-down beside its number, as it would have been at first), then shown
    // where it would have been created in Z order, over the pixels its
    // parent drew of it.
    const bool beside = l.entry->kind == ControlKind::UpDown;
    HWND control = CreateControl(app, l.parent, *l.entry, beside ? made : nullptr, true);
    made = control;
    if (control) {
      NoteCreatedControl(w, l.page, l.entry->id, control);
      RelayoutControl(control, LayoutScale(w));
      SetWindowPos(control, after ? after : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW);
      if (l.drawnOtherwise) {
        const RECT r = WindowRectInParent(control);
        RedrawWindow(l.parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        dueOf = nullptr;
      } else {
        PaintWhereDue(control, dueBefore);
      }
      if (l.model && !beside) {
        auto page = std::find_if(drawnByPage.begin(), drawnByPage.end(), [&](const auto& p) { return p.first == l.parent; });
        if (page == drawnByPage.end()) page = drawnByPage.insert(drawnByPage.end(), {l.parent, {}});
        page->second.push_back(control);
      }
      if (std::find(pages.begin(), pages.end(), l.page) == pages.end()) pages.push_back(l.page);
      last = control;
    }
  }
  DeleteObject(dueBefore);
  // The page draws them from now on as it drew them so far, without drawing
  // them again.
  for (const auto& [page, made] : drawnByPage) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    DrawNumbersOnPage(page, children, made, false);
  }
  for (ViewPage page : pages) BindPageControls(w, page);
}

bool ControlToCome(const WindowState& w, Page page, int id) {
  for (const ControlDrawnFirst& l : w.drawnFirst) {
    if (l.page == page && l.entry->id == id) return true;
  }
  return false;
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
