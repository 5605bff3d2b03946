#include "ui/behaviours.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "ui/layout.h"
#include "ui/unsaved_work.h"
#include "ui/window_state.h"

namespace zem {
namespace {

// A behaviour subclasses its control the classic way: its data in the
// control's GWLP_USERDATA, the control's own procedure kept beside it. Every
// message of the control passes here, so this must be cheap: the common
// controls' subclass helpers look their data up as a window property for
// every message, which makes moving and painting several times slower.
// The property below only marks the control as having a behaviour.
constexpr wchar_t kBehaviourProperty[] = L"zem.behaviour";

struct BehaviourData {
  App* app;
  Behaviour behaviour;
  RECT design;  // ControlDesignRect
  WNDPROC own;  // the control's procedure
  int placedHeight;  // a combo: the height with its list that it was last given
  // A number's up-down. It lies over the number's right end (their design
  // rectangles overlap), and the number, above it, paints over that part
  // whenever it repaints (a new value): the up-down is repainted after it.
  HWND spin = nullptr;
};

LRESULT CALLBACK BehaviourProc(HWND w, UINT m, WPARAM wp, LPARAM lp);

BehaviourData* DataOf(HWND w) { return reinterpret_cast<BehaviourData*>(GetWindowLongPtrW(w, GWLP_USERDATA)); }

LRESULT Own(const BehaviourData& d, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(d.own, w, m, wp, lp);
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

bool IsCombo(Behaviour b) { return b == Behaviour::Combo || b == Behaviour::TeamCombo || b == Behaviour::StyleCombo; }

RECT WindowRectInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Where the control is now. A combo's window is only as high as its closed
// box; its height with the list is the one it was last given.
RECT PlacedRect(const BehaviourData& d, HWND control) {
  RECT r = WindowRectInParent(control);
  if (IsCombo(d.behaviour)) r.bottom = r.top + d.placedHeight;
  return r;
}

// Moving a window and giving it a font are what make a re-layout slow; a
// control that is already in place with the font is left alone.
void Relayout(BehaviourData& d, HWND w, float s) {
  RECT r = ScaleDesignRect(d.design, s);
  if (GetParent(w) == d.app->window.mainWindow) OffsetRect(&r, -d.app->window.scrollOffset, 0);
  const RECT now = PlacedRect(d, w);
  if (!EqualRect(&now, &r)) {
    SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
    d.placedHeight = r.bottom - r.top;
  }
  HFONT font = d.app->window.uiFont;
  if (reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)) != font) {
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

void FitColumn(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(client.right - client.left, 0));
}

LRESULT OnKeyDown(BehaviourData& d, HWND w, WPARAM wp, LPARAM lp) {
  App& app = *d.app;
  const UINT key = static_cast<UINT>(wp);
  const KeyRoute route = RouteKeyDown(d.behaviour, key, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT));
  if (route.shortcut) app.actions.shortcutKey(app, key);
  switch (route.extra) {
    case KeyExtra::FocusTabStrip: SetFocus(app.window.tabControl); break;
    case KeyExtra::FocusPage: {
      const int tab = static_cast<int>(SendMessageW(app.window.tabControl, TCM_GETCURSEL, 0, 0));
      if (HWND first = FirstControlOfTab(app, tab)) SetFocus(first);
      break;
    }
    case KeyExtra::TrimSquad: app.actions.trimSquad(app); break;
    case KeyExtra::None: break;
  }
  return route.ownHandling ? Own(d, w, WM_KEYDOWN, wp, lp) : 0;
}

// The appearance and team pages: their buttons, swatches and colour edits.
bool OnPageCommand(BehaviourData& d, WPARAM wp) {
  App& app = *d.app;
  const int id = LOWORD(wp);
  const int code = HIWORD(wp);
  if (d.behaviour == Behaviour::AppearancePage && id == kIdRandomizeButton && code == BN_CLICKED) {
    app.actions.randomizeMotion(app);
    return true;
  }
  if (d.behaviour != Behaviour::TeamPage) return false;
  if ((id == kIdColour1Swatch || id == kIdColour2Swatch) && code == BN_CLICKED) {
    app.actions.pickTeamColor(app, id);
    return true;
  }
  if (id >= kIdFirstColourEdit && id <= kIdLastColourEdit && (id - kIdFirstColourEdit) % 2 == 0 && code == EN_CHANGE) {
    app.actions.teamColorEdited(app, id);
    return true;
  }
  return false;
}

HBRUSH OnPageButtonColour(BehaviourData& d, WPARAM wp, LPARAM lp) {
  if (d.behaviour != Behaviour::TeamPage) return nullptr;
  const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
  if (id != kIdColour1Swatch && id != kIdColour2Swatch) return nullptr;
  return d.app->actions.swatchBrush(*d.app, id, reinterpret_cast<HDC>(wp));
}

LRESULT OnFinalMessage(BehaviourData* d, HWND w, WPARAM wp, LPARAM lp) {
  // Another subclass may sit above ours (an up-down's on its buddy); it
  // undoes itself.
  if (GetWindowLongPtrW(w, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(BehaviourProc)) {
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->own));
  }
  SetWindowLongPtrW(w, GWLP_USERDATA, 0);
  RemovePropW(w, kBehaviourProperty);
  const LRESULT result = CallWindowProcW(d->own, w, WM_NCDESTROY, wp, lp);
  delete d;
  return result;
}

LRESULT CALLBACK BehaviourProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  BehaviourData* data = DataOf(w);
  if (!data) return DefWindowProcW(w, m, wp, lp);
  BehaviourData& d = *data;
  switch (m) {
    case kRelayoutMessage:
      if (lp) Relayout(d, w, *reinterpret_cast<const float*>(lp));
      return 0;
    case WM_KEYDOWN:
      if (d.behaviour == Behaviour::List && !KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT)) {
        UnselectBeforeListMove(*d.app, ListKeyTarget(*d.app, static_cast<UINT>(wp)));
      }
      return OnKeyDown(d, w, wp, lp);
    case WM_LBUTTONDOWN:
      if (d.behaviour == Behaviour::List && !(wp & (MK_CONTROL | MK_SHIFT))) {
        LVHITTESTINFO hit{};
        hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        const auto row = static_cast<int32_t>(SendMessageW(w, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (hit.flags & LVHT_ONITEM) UnselectBeforeListMove(*d.app, row);
      }
      break;
    case WM_GETDLGCODE:
      if (ClaimsTab(d.behaviour, reinterpret_cast<const MSG*>(lp), KeyDown(VK_SHIFT))) return DLGC_WANTALLKEYS;
      break;
    case WM_CHAR:
      if (d.behaviour == Behaviour::StyleCombo && wp == L'\t') return 0;
      break;
    case WM_SIZE:
      if (d.behaviour == Behaviour::List) PostMessageW(w, kFitColumnMessage, 0, 0);
      break;
    case kFitColumnMessage:
      if (d.behaviour != Behaviour::List) break;
      FitColumn(w);
      return 0;
    case WM_COMMAND:
      // What a page's control holds is asked again before anything reads it.
      NoteControlChanged(d.app->window, reinterpret_cast<HWND>(lp), false);
      ScheduleTitleRefresh(*d.app);
      if (OnPageCommand(d, wp)) return 0;
      break;
    case WM_HSCROLL:
      // A trackbar the user moved (keyboard or mouse) keeps that fact.
      NoteControlChanged(d.app->window, reinterpret_cast<HWND>(lp), true);
      ScheduleTitleRefresh(*d.app);
      break;
    case WM_CTLCOLORBTN:
      if (HBRUSH brush = OnPageButtonColour(d, wp, lp)) return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_PAINT:
    case WM_NCPAINT:
      if (d.spin) {
        const LRESULT result = Own(d, w, m, wp, lp);
        RedrawWindow(d.spin, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        return result;
      }
      break;
    case WM_NCDESTROY: return OnFinalMessage(&d, w, wp, lp);
    default: break;
  }
  return Own(d, w, m, wp, lp);
}

BOOL CALLBACK SendRelayout(HWND w, LPARAM scale) {
  SendMessageW(w, kRelayoutMessage, 0, scale);
  return TRUE;
}

BOOL CALLBACK InvalidateOne(HWND w, LPARAM) {
  InvalidateRect(w, nullptr, TRUE);
  return TRUE;
}

}  // namespace

void AttachBehaviour(App& app, HWND control, Behaviour behaviour, int droppedHeight) {
  RECT design = WindowRectInParent(control);
  if (IsCombo(behaviour)) design.bottom = design.top + droppedHeight;
  auto* d = new BehaviourData{&app, behaviour, design, nullptr, droppedHeight};
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
  SetPropW(control, kBehaviourProperty, d);
  d->own = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BehaviourProc)));
}

void NoteSpinOfNumber(HWND spin) {
  HWND number = reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0));
  if (!number || !GetPropW(number, kBehaviourProperty)) return;
  if (BehaviourData* d = DataOf(number)) d->spin = spin;
}

std::optional<RECT> ControlDesignRect(HWND control) {
  const auto* d = static_cast<const BehaviourData*>(GetPropW(control, kBehaviourProperty));
  if (!d) return std::nullopt;
  return d->design;
}

void RelayoutAll(App& app, float s) {
  WindowState& w = app.window;
  if (s == w.layoutScale && w.scrollOffset == w.layoutOffset && w.uiFont == w.layoutFont) return;
  EnumChildWindows(w.mainWindow, SendRelayout, reinterpret_cast<LPARAM>(&s));
  EnumChildWindows(w.mainWindow, InvalidateOne, 0);
  InvalidateRect(w.mainWindow, nullptr, TRUE);
  w.layoutScale = s;
  w.layoutOffset = w.scrollOffset;
  w.layoutFont = w.uiFont;
}

KeyRoute RouteKeyDown(Behaviour behaviour, UINT key, bool ctrl, bool shift) {
  const bool page = key == VK_PRIOR || key == VK_NEXT;
  const bool tab = key == VK_TAB && !shift;
  constexpr KeyRoute kPassOn{.shortcut = true, .ownHandling = true};
  constexpr KeyRoute kControlOnly{.shortcut = false, .ownHandling = true};
  constexpr KeyRoute kShortcutOnly{.shortcut = true, .ownHandling = false};
  auto extraOnly = [](KeyExtra extra) { return KeyRoute{.shortcut = false, .ownHandling = false, .extra = extra}; };
  switch (behaviour) {
    case Behaviour::List:
      // The list moves its own selection by a page.
      if (page) return kControlOnly;
      return kPassOn;
    case Behaviour::TeamCombo:
      if (ctrl && shift && key == 'T') return extraOnly(KeyExtra::TrimSquad);
      return kPassOn;
    case Behaviour::Combo:
      if (page) return kShortcutOnly;
      return kPassOn;
    case Behaviour::StyleCombo:
      if (page) return kShortcutOnly;
      if (tab) return extraOnly(KeyExtra::FocusTabStrip);
      return kPassOn;
    case Behaviour::Tab:
      if (tab) return extraOnly(KeyExtra::FocusPage);
      return kPassOn;
    case Behaviour::Default:
    case Behaviour::AppearancePage:
    case Behaviour::TeamPage:
      break;
  }
  return kPassOn;
}

bool ClaimsTab(Behaviour behaviour, const MSG* queried, bool shift) {
  if (!queried || shift) return false;
  const bool tabDown = queried->message == WM_KEYDOWN && queried->wParam == VK_TAB;
  const bool tabChar = queried->message == WM_CHAR && queried->wParam == L'\t';
  if (behaviour == Behaviour::StyleCombo) return tabDown || tabChar;
  if (behaviour == Behaviour::Tab) return tabDown;
  return false;
}

}  // namespace zem
