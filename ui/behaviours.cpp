#include "ui/behaviours.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <unordered_map>
#include <utility>

#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "ui/layout.h"
#include "ui/unsaved_work.h"
#include "ui/window_state.h"

namespace zem {
namespace {

// A behaviour subclasses its control the classic way: the control's own
// procedure replaced, and kept in the behaviour's data. Every message of the
// control passes here, so this must be cheap: the common controls' subclass
// helpers look their data up as a window property for every message, which
// makes moving and painting several times slower. The data of each control
// is kept here, in the process: a window property or the window's user data
// would cost a round trip to the window system for each control as it is
// created (and a property, each time its design rectangle is asked for).
struct BehaviourData;
std::unordered_map<HWND, BehaviourData*>& ControlsWithBehaviour() {
  static std::unordered_map<HWND, BehaviourData*> controls;
  return controls;
}

struct BehaviourData {
  App* app;
  Behaviour behaviour;
  RECT design;  // ControlDesignRect
  WNDPROC own;  // the control's procedure
  int placedHeight;  // a combo: the height with its list that it was last given
  bool refusedHighSurrogate = false;  // an edit refused the first half of a pair: the second goes too
};

LRESULT CALLBACK BehaviourProc(HWND w, UINT m, WPARAM wp, LPARAM lp);

BehaviourData* DataOf(HWND w) {
  const auto& controls = ControlsWithBehaviour();
  const auto found = controls.find(w);
  return found == controls.end() ? nullptr : found->second;
}

LRESULT Own(const BehaviourData& d, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(d.own, w, m, wp, lp);
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

bool IsCombo(Behaviour b) { return b == Behaviour::Combo || b == Behaviour::TeamCombo || b == Behaviour::StyleCombo; }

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

// The control that Tab from the tab strip focuses on the page shown now.
bool IsFirstOfShownPage(const App& app, HWND w) {
  const int tab = static_cast<int>(SendMessageW(app.window.tabControl, TCM_GETCURSEL, 0, 0));
  return w && w == FirstControlOfTab(app, tab);
}

bool IsBackTab(const MSG* m) {
  return m && m->message == WM_KEYDOWN && m->wParam == VK_TAB && KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL);
}

LRESULT OnKeyDown(BehaviourData& d, HWND w, WPARAM wp, LPARAM lp) {
  App& app = *d.app;
  const UINT key = static_cast<UINT>(wp);
  // Shift+Tab from where Tab from the strip lands goes back to the strip (the
  // dialog navigation would pass over it to the control before the strip).
  if (key == VK_TAB && KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL) && IsFirstOfShownPage(app, w)) {
    SetFocus(app.window.tabControl);
    return 0;
  }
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
    case KeyExtra::FocusStyleCombo: SetFocus(GetDlgItem(app.window.mainWindow, kIdStyleCombo)); break;
    case KeyExtra::FocusBeforeStyleCombo: {
      HWND style = GetDlgItem(app.window.mainWindow, kIdStyleCombo);
      if (HWND before = GetNextDlgTabItem(app.window.mainWindow, style, TRUE)) SetFocus(before);
      break;
    }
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
  ControlsWithBehaviour().erase(w);
  const LRESULT result = CallWindowProcW(d->own, w, WM_NCDESTROY, wp, lp);
  delete d;
  return result;
}

// The edit's text without its selection, which typing or pasting replaces.
std::u16string TextBesideSelection(HWND edit) {
  const int length = GetWindowTextLengthW(edit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start > end) std::swap(start, end);
  if (end > text.size()) end = static_cast<DWORD>(text.size());
  if (start < end) text.erase(start, end - start);
  return std::u16string(text.begin(), text.end());
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A character typed into a bounded edit that it cannot take (beyond its room,
// or one the file cannot hold) is refused. Control characters (Backspace,
// Ctrl+letters) pass; the halves of a pair go together.
bool RefusesTypedChar(BehaviourData& d, HWND w, WPARAM wp) {
  const TextLimit* limit = TextLimitOfControl(d.app->window, w);
  if (!limit) return false;
  const auto c = static_cast<wchar_t>(wp);
  if (c < 0x20 || c == 0x7F) return false;
  if (IsLowSurrogate(c)) {
    const bool refused = d.refusedHighSurrogate;
    d.refusedHighSurrogate = false;
    return refused;
  }
  // A first half stands for a character beyond U+FFFF: two units, four bytes.
  const std::u16string typed = IsHighSurrogate(c) ? std::u16string{u'\xD800', u'\xDC00'}
                                                  : std::u16string(1, static_cast<char16_t>(c));
  const bool refused = FitTypedText(*limit, TextBesideSelection(w), typed).empty();
  d.refusedHighSurrogate = refused && IsHighSurrogate(c);
  if (refused) MessageBeep(MB_OK);
  return refused;
}

// Pastes into a bounded edit what it takes of the clipboard's first line.
// False (the edit's own paste) for a control without a bound.
bool PasteWithinLimit(BehaviourData& d, HWND w) {
  const TextLimit* limit = TextLimitOfControl(d.app->window, w);
  if (!limit) return false;
  std::u16string pasted;
  if (OpenClipboard(w)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
        pasted = text;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  pasted = pasted.substr(0, pasted.find_first_of(u"\r\n"));
  const std::u16string taken = FitTypedText(*limit, TextBesideSelection(w), pasted);
  if (taken.size() < pasted.size()) MessageBeep(MB_OK);
  const std::wstring wide(taken.begin(), taken.end());
  SendMessageW(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
  return true;
}

// Whether the control's window is all client area (no frame, edge or scroll
// bar): then it has nothing to paint outside its client area.
bool AllClientArea(HWND w) {
  RECT window{};
  RECT client{};
  GetWindowRect(w, &window);
  GetClientRect(w, &client);
  return window.right - window.left == client.right && window.bottom - window.top == client.bottom;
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
      if (ClaimsTab(d.behaviour, reinterpret_cast<const MSG*>(lp))) return DLGC_WANTALLKEYS;
      if (IsBackTab(reinterpret_cast<const MSG*>(lp)) && IsFirstOfShownPage(*d.app, w)) return DLGC_WANTALLKEYS;
      break;
    case WM_CHAR:
      if (d.behaviour == Behaviour::StyleCombo && wp == L'\t') return 0;
      if (RefusesTypedChar(d, w, wp)) return 0;
      break;
    case WM_PASTE:
      if (PasteWithinLimit(d, w)) return 0;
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
    case WM_NCPAINT:
      // The default handling takes a window DC to draw a frame that such a
      // control does not have; that costs as much as painting a label.
      if (AllClientArea(w)) return 0;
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

RECT WindowRectInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void AttachBehaviour(App& app, HWND control, Behaviour behaviour, const RECT& design, int placedHeight) {
  auto* d = new BehaviourData{&app, behaviour, design, nullptr, placedHeight};
  ControlsWithBehaviour()[control] = d;
  d->own = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BehaviourProc)));
}

void RelayoutControl(HWND control, float s) { SendMessageW(control, kRelayoutMessage, 0, reinterpret_cast<LPARAM>(&s)); }

std::optional<RECT> ControlDesignRect(HWND control) {
  const BehaviourData* d = DataOf(control);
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
  const bool backTab = key == VK_TAB && shift && !ctrl;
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
      if (backTab) return extraOnly(KeyExtra::FocusBeforeStyleCombo);
      return kPassOn;
    case Behaviour::Tab:
      if (tab) return extraOnly(KeyExtra::FocusPage);
      if (backTab) return extraOnly(KeyExtra::FocusStyleCombo);
      return kPassOn;
    case Behaviour::Default:
    case Behaviour::AppearancePage:
    case Behaviour::TeamPage:
      break;
  }
  return kPassOn;
}

bool ClaimsTab(Behaviour behaviour, const MSG* queried) {
  if (!queried) return false;
  const bool tabDown = queried->message == WM_KEYDOWN && queried->wParam == VK_TAB;
  const bool tabChar = queried->message == WM_CHAR && queried->wParam == L'\t';
  if (behaviour == Behaviour::StyleCombo) return tabDown || tabChar;
  if (behaviour == Behaviour::Tab) return tabDown;
  return false;
}

}  // namespace zem
