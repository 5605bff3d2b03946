#include "ui/behaviours.h"

#include <commctrl.h>

#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/layout.h"
#include "ui/window_state.h"

namespace zem {
namespace {

constexpr UINT_PTR kSubclassId = 0x7a656d;  // one subclass per control

struct BehaviourData {
  App* app;
  Behaviour behaviour;
  RECT design;  // ControlDesignRect
};

LRESULT CALLBACK BehaviourProc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);

bool KeyDown(int key) { return GetKeyState(key) < 0; }

RECT RectInParent(HWND control, Behaviour behaviour) {
  RECT r{};
  const bool combo = behaviour == Behaviour::Combo || behaviour == Behaviour::TeamCombo ||
                     behaviour == Behaviour::StyleCombo;
  if (!combo || !SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r))) {
    GetWindowRect(control, &r);
  }
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Relayout(const BehaviourData& d, HWND w, float s) {
  RECT r = ScaleDesignRect(d.design, s);
  if (GetParent(w) == d.app->window.mainWindow) OffsetRect(&r, -d.app->window.scrollOffset, 0);
  SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
  SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(d.app->window.uiFont), FALSE);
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
  return route.ownHandling ? DefSubclassProc(w, WM_KEYDOWN, wp, lp) : 0;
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

LRESULT CALLBACK BehaviourProc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  BehaviourData& d = *reinterpret_cast<BehaviourData*>(ref);
  switch (m) {
    case kRelayoutMessage:
      if (lp) Relayout(d, w, *reinterpret_cast<const float*>(lp));
      return 0;
    case WM_KEYDOWN: return OnKeyDown(d, w, wp, lp);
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
      if (OnPageCommand(d, wp)) return 0;
      break;
    case WM_CTLCOLORBTN:
      if (HBRUSH brush = OnPageButtonColour(d, wp, lp)) return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(w, BehaviourProc, kSubclassId);
      delete &d;
      break;
    default: break;
  }
  return DefSubclassProc(w, m, wp, lp);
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

void AttachBehaviour(App& app, HWND control, Behaviour behaviour) {
  auto* d = new BehaviourData{&app, behaviour, RectInParent(control, behaviour)};
  if (!SetWindowSubclass(control, BehaviourProc, kSubclassId, reinterpret_cast<DWORD_PTR>(d))) delete d;
}

std::optional<RECT> ControlDesignRect(HWND control) {
  DWORD_PTR ref = 0;
  if (!GetWindowSubclass(control, BehaviourProc, kSubclassId, &ref) || !ref) return std::nullopt;
  return reinterpret_cast<const BehaviourData*>(ref)->design;
}

void RelayoutAll(App& app, float s) {
  HWND main = app.window.mainWindow;
  EnumChildWindows(main, SendRelayout, reinterpret_cast<LPARAM>(&s));
  EnumChildWindows(main, InvalidateOne, 0);
  InvalidateRect(main, nullptr, TRUE);
}

KeyRoute RouteKeyDown(Behaviour behaviour, UINT key, bool ctrl, bool shift) {
  const bool page = key == VK_PRIOR || key == VK_NEXT;
  const bool tab = key == VK_TAB && !shift;
  constexpr KeyRoute kPassOn{true, true, KeyExtra::None};
  switch (behaviour) {
    case Behaviour::List:
      // The list moves its own selection by a page.
      if (page) return {false, true, KeyExtra::None};
      return kPassOn;
    case Behaviour::TeamCombo:
      if (ctrl && shift && key == 'T') return {false, false, KeyExtra::TrimSquad};
      return kPassOn;
    case Behaviour::Combo:
      if (page) return {true, false, KeyExtra::None};
      return kPassOn;
    case Behaviour::StyleCombo:
      if (page) return {true, false, KeyExtra::None};
      if (tab) return {false, false, KeyExtra::FocusTabStrip};
      return kPassOn;
    case Behaviour::Tab:
      if (tab) return {false, false, KeyExtra::FocusPage};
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
