#include "ui/behaviours.h"

#include <commctrl.h>
#include <usp10.h>
#include <uxtheme.h>
#include <vsstyle.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/commands.h"
#include "ui/controls.h"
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

// An up-down's look at rest, as it draws itself: the same for every up-down
// of a page with the same size, style (enabling included) and place beside
// its buddy (whose frame it continues).
struct SpinLook {
  SIZE size{};
  RECT buddy{};  // the buddy's window rectangle relative to the up-down's
  LONG style = 0;
  LONG exStyle = 0;
  HBITMAP look = nullptr;
};

// How the boxes of a page of one size, style, font, state and text cut off or
// not draw themselves (see DrawBoxLook).
struct BoxLayout {
  SIZE size{};
  LONG style = 0;
  LONG exStyle = 0;
  int state = 0;  // of the visual style's check box part
  HFONT font = nullptr;
  HTHEME theme = nullptr;
  bool overflows = false;  // its text is cut off at the box's edge
  bool drawsAsTheBox = false;  // drawn from its parts, the first box's look is its own
  RECT glyph{};
  LONG gap = 0;  // between the glyph and the text, as the first box of its kind has it
  std::vector<uint32_t> under;  // the background where the glyph goes, as the first box had it
  std::vector<uint32_t> drawn;  // and the glyph drawn over it
};

struct BehaviourData {
  App* app;
  Behaviour behaviour;
  RECT design;  // ControlDesignRect
  WNDPROC own;  // the control's procedure
  int placedHeight;  // a combo: the height with its list that it was last given
  bool refusedHighSurrogate = false;  // an edit refused the first half of a pair: the second goes too
  // A number's up-down. It lies over the number's right end (their design
  // rectangles overlap), and the number, above it, paints over that part
  // whenever it repaints (a new value): the up-down is repainted after it.
  HWND spin = nullptr;
  // A number of a page that its page draws while it has no focus (see
  // DrawNumbersOnPage): `drawnByPage` while it does not paint itself.
  bool standIn = false;
  bool drawnByPage = false;
  // Covered in part by a control above it other than a label or a group
  // box, it paints itself. A label that reaches into it (too long for its
  // room), or a group box around a box, paints before it in Z order; a label
  // or a group box: what the page draws is drawn again over it after it
  // paints (see PaintLabel).
  bool overlapped = false;
  std::vector<HWND> numbersOver;
  // A text given while the page draws it, not yet set into the edit (see
  // PutOffText); `flushing` while it is set.
  bool textPutOff = false;
  bool flushing = false;
  std::wstring text;
  // A check box of a page that its page draws, as a number is drawn (see
  // DrawNumbersOnPage): its look unchecked and checked as it draws itself,
  // kept for the page to copy; null until first needed.
  bool box = false;
  HBITMAP looks[2] = {};
  SIZE lookSize{};  // the client size they were drawn at
  // A page: the numbers and boxes it draws, and the looks of their up-downs.
  std::vector<HWND> numbers;
  std::vector<SpinLook> spinLooks;
  std::vector<BoxLayout> boxLayouts;
  // The looks of its boxes to come (unchecked, as they are made), by id, for
  // the boxes once they are made.
  struct LookToCome {
    int id;
    SIZE size;
    HFONT font;
    HBITMAP look;
  };
  std::vector<LookToCome> looksToCome;
  int boxLooksFromParts = 0;  // how many box looks it drew from their parts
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

// --- Numbers drawn by their page ---------------------------------------------
//
// Painting and setting text cost per window: a switch of player that rewrote
// thirty numbers spent most of its time in thirty edits taking their texts and
// painting themselves (and their up-downs after them). So a page's numbers
// that do not have the focus leave their painting to the page, which draws
// them all in its one paint, as the edit draws itself; and a text they are
// given waits in the behaviour, which answers for the edit, until the edit
// itself needs it. The edits stay real, visible windows in their places:
// their ids, texts (as WM_GETTEXT tells them), notifications, Tab order and
// clicks are unchanged. One that takes the focus (Tab, a click) holds its
// text and paints itself until it loses the focus.

bool Shown(HWND w) { return w && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; }

// Where a number's up-down is, in its page, if it is shown.
std::optional<RECT> SpinPlace(const BehaviourData& d) {
  if (Shown(d.spin)) return WindowRectInParent(d.spin);
  return std::nullopt;
}

// The part of its page that a number drawn by the page covers: its window
// rectangle, less its shown up-down, which paints itself over the number.
// A control's client area in its parent's coordinates.
RECT ClientInParent(HWND w) {
  POINT origin{0, 0};
  MapWindowPoints(w, GetParent(w), &origin, 1);
  RECT inside{};
  GetClientRect(w, &inside);
  OffsetRect(&inside, origin.x, origin.y);
  return inside;
}

// `textOnly`: only what is inside its border changed.
void InvalidateNumberArea(const BehaviourData& d, HWND w, bool textOnly = false) {
  HWND page = GetParent(w);
  const RECT r = textOnly ? ClientInParent(w) : WindowRectInParent(w);
  HRGN area = CreateRectRgnIndirect(&r);
  if (const std::optional<RECT> s = SpinPlace(d)) {
    HRGN spin = CreateRectRgnIndirect(&*s);
    CombineRgn(area, area, spin, RGN_DIFF);
    DeleteObject(spin);
  }
  // Only the page: its other children there (the group box around the
  // numbers) are not drawn again.
  RedrawWindow(page, nullptr, area, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  DeleteObject(area);
}

void BecomeDrawnByPage(BehaviourData& d, HWND w, bool repaint = true) {
  if (d.drawnByPage) return;
  d.drawnByPage = true;
  if (repaint && !d.overlapped) InvalidateNumberArea(d, w);
}

void BecomeOwnWindow(BehaviourData& d, HWND w) {
  if (!d.drawnByPage) return;
  d.drawnByPage = false;
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Messages after which a number drawn by the page looks different.
bool ChangesLook(UINT m) {
  switch (m) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_ENABLE:
    case WM_SETFONT:
    case EM_SETREADONLY:
    case EM_SETMARGINS:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case WM_STYLECHANGED:
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE: return true;
    default: return false;
  }
}

bool DrawnByPage(const BehaviourData& d) { return d.drawnByPage && !d.overlapped; }

// A text given to a number its page draws waits in the behaviour (PutOffText);
// a box drawn by its page takes its text at once, as a box does.
bool PutsOffText(const BehaviourData& d) { return d.standIn && !d.box && DrawnByPage(d); }

// What the page asks of a number it draws goes straight to the edit's own
// procedure: a message sent to the number passes first through the subclass
// that its up-down puts on its buddy, which looks its data up as a window
// property, a round trip to the window system each time (three of them per
// number drawn). That subclass handles only the arrow keys and the wheel.
LRESULT AskNumber(const BehaviourData& d, HWND n, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return Own(d, n, m, wp, lp); }

// The number's text: the one put off, or the edit's.
std::wstring TextOf(const BehaviourData& d, HWND n) {
  if (d.textPutOff) return d.text;
  std::wstring text(static_cast<std::size_t>(AskNumber(d, n, WM_GETTEXTLENGTH)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      AskNumber(d, n, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// What the page draws of a number: its window and client rectangles and the
// formatting rectangle of its text (the page's coordinates), its up-down's
// place, which the up-down paints, and what the edit draws with.
struct NumberLook {
  HWND asks = nullptr;  // the edit that the visual style and the brush are asked for
  RECT window{};
  RECT inside{};
  RECT format{};
  std::optional<RECT> spin;
  bool enabled = true;
  bool readOnly = false;
  HFONT font = nullptr;
  std::wstring text;
};

// A number as it is now, but for its text.
NumberLook LookOfNumber(HWND n, const BehaviourData& d) {
  NumberLook l;
  l.asks = n;
  l.window = WindowRectInParent(n);
  l.inside = ClientInParent(n);
  AskNumber(d, n, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&l.format));
  OffsetRect(&l.format, l.inside.left, l.inside.top);
  l.spin = SpinPlace(d);
  l.enabled = IsWindowEnabled(n) != FALSE;
  l.readOnly = (GetWindowLongW(n, GWL_STYLE) & ES_READONLY) != 0;
  l.font = reinterpret_cast<HFONT>(AskNumber(d, n, WM_GETFONT));
  return l;
}

// A number's border, as the edit draws it without the focus: the visual
// style's edit frame, or the sunken client edge without one.
void DrawNumberBorder(const NumberLook& n, HDC dc) {
  RECT r = n.window;
  if (HTHEME theme = GetWindowTheme(n.asks)) {
    const int state = !n.enabled ? ETS_DISABLED : n.readOnly ? ETS_READONLY : ETS_NORMAL;
    DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &r, nullptr);
  } else {
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  }
}

// One number into the page's DC, as the edit paints itself without the focus:
// the border, the client area in the brush its parent gives, the text at the
// edit's formatting rectangle, grey when disabled.
void DrawNumberLook(HWND page, const NumberLook& n, HDC dc) {
  const RECT& r = n.window;
  const RECT& inside = n.inside;
  const int saved = SaveDC(dc);
  if (n.spin) ExcludeClipRect(dc, n.spin->left, n.spin->top, n.spin->right, n.spin->bottom);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  // The border only where the paint reaches it (a new text reaches only inside).
  const RECT ring[] = {{r.left, r.top, r.right, inside.top},
                       {r.left, inside.bottom, r.right, r.bottom},
                       {r.left, inside.top, inside.left, inside.bottom},
                       {inside.right, inside.top, r.right, inside.bottom}};
  for (const RECT& part : ring) {
    if (!IsRectEmpty(&part) && RectVisible(dc, &part)) {
      DrawNumberBorder(n, dc);
      break;
    }
  }
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  const UINT ask = n.enabled && !n.readOnly ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
  const auto asks = reinterpret_cast<LPARAM>(n.asks);
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(page, ask, reinterpret_cast<WPARAM>(dc), asks));
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(page, ask, reinterpret_cast<WPARAM>(dc), asks));
  FillRect(dc, &inside, brush);
  IntersectClipRect(dc, n.format.left, n.format.top, n.format.right, n.format.bottom);
  if (!n.enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  if (n.font) SelectObject(dc, n.font);
  // Laid out and drawn as the edit does it, through the script processor, so
  // that each glyph lands on the same pixel.
  const int length = static_cast<int>(n.text.size());
  SCRIPT_STRING_ANALYSIS laid = nullptr;
  if (length > 0 && SUCCEEDED(ScriptStringAnalyse(dc, n.text.c_str(), length, length * 3 / 2 + 16, -1,
                                                  SSA_LINK | SSA_FALLBACK | SSA_GLYPHS, -1, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, &laid))) {
    ScriptStringOut(laid, n.format.left, n.format.top, 0, nullptr, 0, 0, FALSE);
    ScriptStringFree(&laid);
  }
  RestoreDC(dc, saved);
}

void DrawNumber(HWND page, HWND n, const BehaviourData& d, HDC dc) {
  NumberLook l = LookOfNumber(n, d);
  l.text = TextOf(d, n);
  DrawNumberLook(page, l, dc);
}

// --- Check boxes drawn by their page ------------------------------------------
//
// A box paints itself the same way every time it is in the same state, and
// painting (laying its text out twice, drawing the box) costs far more than
// copying the result. So the page draws a box that does not have the focus
// from the look the box itself drew last time it was in that state, into a
// bitmap: the pixels are the box's own. A look is drawn again after anything
// that changes more than the check (text, font, enabling, style, size,
// colours) or at another size.

// Whether the box's state is one whose look is kept: unchecked or checked,
// not pushed, focused, hot or indeterminate.
std::optional<int> KeptLookOf(LRESULT state) {
  if (state == BST_UNCHECKED) return 0;
  if (state == BST_CHECKED) return 1;
  return std::nullopt;
}

void ForgetLooks(BehaviourData& d) {
  for (HBITMAP& look : d.looks) {
    if (look) DeleteObject(look);
    look = nullptr;
  }
}

// --- Looks of boxes drawn from their parts ------------------------------------
//
// Drawing the visual style's glyph is half of what a box's look costs, and the
// boxes of a page in the same state share it. So when the first box of a
// size, style, font and state, with its text cut off at its edge or not,
// draws its look, the page draws that look from the box's parts as well
// (DrawBoxParts). If the two are the same pixel for pixel, the page draws the
// looks of the other such boxes from their parts; if not (another visual
// style's layout), every box draws its own, as before. Only a plain box
// qualifies: a check box with its text to the right of the glyph, on one
// line, from its left edge, without a mnemonic.

// Between a box's glyph and its text, as a check box commonly leaves it. The
// first box of each kind tells how far it is (it depends on the font); this
// is the room a text is measured against, to tell whether it is cut off.
constexpr LONG kBoxTextGap = 5;

// The first column from `from` on of a look of `size` where something is
// drawn over the background (as column `from` has it); -1 if none.
LONG FirstInk(const uint32_t* bits, SIZE size, LONG from) {
  for (LONG x = from; x < size.cx; ++x) {
    for (LONG y = 0; y < size.cy; ++y) {
      if (bits[y * size.cx + x] != bits[y * size.cx + from]) return x;
    }
  }
  return -1;
}

// A bitmap for a look of `size`, 32 bits a pixel, top row first.
HBITMAP NewLookBitmap(HDC like, SIZE size, uint32_t** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size.cx;
  bi.bmiHeader.biHeight = -size.cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* at = nullptr;
  HBITMAP look = CreateDIBSection(like, &bi, DIB_RGB_COLORS, &at, nullptr, 0);
  *bits = static_cast<uint32_t*>(at);
  return look;
}

// The pixels of `r` in a look of width `width`, row by row.
std::vector<uint32_t> PixelsIn(const uint32_t* bits, LONG width, const RECT& r) {
  std::vector<uint32_t> out;
  for (LONG y = r.top; y < r.bottom; ++y) out.insert(out.end(), bits + y * width + r.left, bits + y * width + r.right);
  return out;
}

void PutPixels(uint32_t* bits, LONG width, const RECT& r, const std::vector<uint32_t>& pixels) {
  const LONG w = r.right - r.left;
  for (LONG y = r.top; y < r.bottom; ++y) {
    std::copy_n(pixels.begin() + (y - r.top) * w, w, bits + y * width + r.left);
  }
}

// The box drawing itself, in its client coordinates, into `memory`.
void BoxDrawsItself(const BehaviourData& d, HWND box, HDC memory) {
  Own(d, box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
}

std::wstring BoxTextOf(HWND box) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A box's text, if the page can draw it as the box does: no mnemonic (an
// ampersand before a character, which is drawn underlined or not as the
// keyboard cues are shown; "&&" is an ampersand). `overflows`: it is wider
// than the room beside the glyph (cut off at the box's edge).
struct BoxText {
  std::wstring text;
  bool overflows;
};
std::optional<BoxText> PlainBoxText(std::wstring text, HDC memory, HFONT font, LONG room) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (i + 1 == text.size() || text[i + 1] != L'&') return std::nullopt;
    ++i;
  }
  const HGDIOBJ old = SelectObject(memory, font);
  RECT extent{0, 0, 0, 0};
  DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(memory, old);
  return BoxText{std::move(text), extent.right > room};
}

// `text` as the page can draw it in a box of `size` beside the visual
// style's glyph in `state` (whose size goes to `glyph`); nothing where the
// glyph does not fit or the text has a mnemonic.
std::optional<BoxText> TextBesideGlyph(HTHEME theme, HDC memory, int state, HFONT font, SIZE size, std::wstring text,
                                       SIZE* glyph = nullptr) {
  SIZE g{};
  GetThemePartSize(theme, memory, BP_CHECKBOX, state, nullptr, TS_DRAW, &g);
  if (glyph) *glyph = g;
  if (g.cx <= 0 || g.cy <= 0 || g.cy > size.cy || g.cx >= size.cx) return std::nullopt;
  return PlainBoxText(std::move(text), memory, font, size.cx - g.cx - kBoxTextGap);
}

// What the parent of a box at `at` (its client area, in the parent's
// coordinates) paints under it, into `memory` at the box's client
// coordinates: as a visual style asks a parent for the background of a
// control that shows it.
void ParentBackgroundAt(HWND parent, const RECT& at, HDC memory) {
  const int saved = SaveDC(memory);
  IntersectClipRect(memory, 0, 0, at.right - at.left, at.bottom - at.top);
  SetViewportOrgEx(memory, -at.left, -at.top, nullptr);
  SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  RestoreDC(memory, saved);
}

// Where a box's parts go and whom they are asked of: its parent, the box
// whose brush the parent gives, its client area in the parent's coordinates.
struct BoxPlace {
  HWND parent;
  HWND asks;
  RECT at;
};

// A box's look from its parts, into `memory` (`bits`, of the layout's size):
// its parent's background where the box is, as the box asks for it, and the
// brush its parent gives it over that; the glyph, copied from the first such
// box where the background under it is the same; the text beside the glyph
// as the visual style draws it. `first`: the glyph is drawn and kept.
void DrawBoxParts(BoxLayout& l, const BoxPlace& place, const std::wstring& text, HDC memory, uint32_t* bits,
                  bool first) {
  ParentBackgroundAt(place.parent, place.at, memory);
  // Over it, the brush its parent gives it (which may leave it showing).
  const auto ask = reinterpret_cast<WPARAM>(memory);
  const auto asks = reinterpret_cast<LPARAM>(place.asks);
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(place.parent, WM_CTLCOLORSTATIC, ask, asks));
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(place.parent, WM_CTLCOLORSTATIC, ask, asks));
  const RECT all{0, 0, l.size.cx, l.size.cy};
  FillRect(memory, &all, brush);
  GdiFlush();
  if (!first && PixelsIn(bits, l.size.cx, l.glyph) == l.under) {
    PutPixels(bits, l.size.cx, l.glyph, l.drawn);
  } else {
    if (first) l.under = PixelsIn(bits, l.size.cx, l.glyph);
    DrawThemeBackground(l.theme, memory, BP_CHECKBOX, l.state, &l.glyph, nullptr);
    GdiFlush();
    if (first) l.drawn = PixelsIn(bits, l.size.cx, l.glyph);
  }
  const HGDIOBJ old = SelectObject(memory, l.font);
  RECT room{l.glyph.right + l.gap, 0, l.size.cx, l.size.cy};
  DrawThemeText(l.theme, memory, BP_CHECKBOX, l.state, text.c_str(), static_cast<int>(text.size()),
                DT_SINGLELINE | DT_VCENTER | DT_LEFT, 0, &room);
  SelectObject(memory, old);
  GdiFlush();
}

BoxPlace PlaceOfBox(HWND box) { return BoxPlace{GetParent(box), box, ClientInParent(box)}; }

// The layout of the page's boxes that `key` is of: the same size, styles,
// state, font and visual style, its text cut off or not.
BoxLayout* LayoutLike(BehaviourData& page, const BoxLayout& key) {
  for (BoxLayout& l : page.boxLayouts) {
    if (l.size.cx == key.size.cx && l.size.cy == key.size.cy && l.style == key.style && l.exStyle == key.exStyle &&
        l.state == key.state && l.font == key.font && l.theme == key.theme && l.overflows == key.overflows) {
      return &l;
    }
  }
  return nullptr;
}

LONG BoxLayoutStyles(LONG style) {
  return style & (BS_LEFTTEXT | BS_PUSHLIKE | BS_MULTILINE | BS_CENTER | BS_VCENTER | BS_FLAT);
}

// The look of `box` in a new bitmap made for `like`: in the kept state
// `kept` (KeptLookOf) from its parts where that draws as the box does, else
// by the box itself.
HBITMAP DrawBoxLook(BehaviourData* page, const BehaviourData& d, HWND box, HDC like, SIZE size,
                    std::optional<int> kept) {
  const bool checked = kept == 1;
  if (!kept) page = nullptr;
  HDC memory = CreateCompatibleDC(like);
  uint32_t* bits = nullptr;
  HBITMAP look = NewLookBitmap(like, size, &bits);
  const HGDIOBJ old = SelectObject(memory, look);
  HTHEME theme = GetWindowTheme(box);
  const LONG style = GetWindowLongW(box, GWL_STYLE);
  BoxLayout key;
  key.size = size;
  key.style = style;
  key.exStyle = GetWindowLongW(box, GWL_EXSTYLE);
  key.state = IsWindowEnabled(box) ? (checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL)
                                   : (checked ? CBS_CHECKEDDISABLED : CBS_UNCHECKEDDISABLED);
  key.font = reinterpret_cast<HFONT>(Own(d, box, WM_GETFONT, 0, 0));
  key.theme = theme;
  // The text decides the layout too: one cut off is drawn from its parts
  // only where the first box cut off draws so.
  std::optional<BoxText> text;
  SIZE glyph{};
  if (page && theme && key.font && BoxLayoutStyles(style) == 0) {
    text = TextBesideGlyph(theme, memory, key.state, key.font, size, BoxTextOf(box), &glyph);
  }
  BoxLayout* layout = nullptr;
  if (text) {
    key.overflows = text->overflows;
    layout = LayoutLike(*page, key);
    // Where the glyph goes up and down the first box tells (see below).
    key.glyph = RECT{0, 0, glyph.cx, glyph.cy};
  }
  if (layout && layout->drawsAsTheBox) {
    DrawBoxParts(*layout, PlaceOfBox(box), text->text, memory, bits, false);
    ++page->boxLooksFromParts;
  } else {
    BoxDrawsItself(d, box, memory);
    if (!layout && text) {
      // The first box of its kind: drawn from its parts too, with the glyph
      // at each height it could be at (centred first), to see whether one is
      // its own look.
      GdiFlush();
      const std::vector<uint32_t> own(bits, bits + size.cx * size.cy);
      uint32_t* partBits = nullptr;
      HBITMAP parts = NewLookBitmap(like, size, &partBits);
      SelectObject(memory, parts);
      const LONG high = key.glyph.bottom - key.glyph.top;
      const LONG centred = (size.cy - high) / 2;
      for (LONG k = -1; k <= size.cy - high && !key.drawsAsTheBox; ++k) {
        const LONG top = k < 0 ? centred : k;
        if (k == centred) continue;
        key.glyph.top = top;
        key.glyph.bottom = top + high;
        key.gap = kBoxTextGap;
        DrawBoxParts(key, PlaceOfBox(box), text->text, memory, partBits, true);
        key.drawsAsTheBox = std::equal(own.begin(), own.end(), partBits);
        // The text may start a little elsewhere: where the box's own starts
        // tells by how much.
        const LONG ownText = FirstInk(own.data(), size, key.glyph.right);
        const LONG partsText = FirstInk(partBits, size, key.glyph.right);
        if (!key.drawsAsTheBox && ownText >= 0 && partsText >= 0 && ownText != partsText) {
          key.gap += ownText - partsText;
          DrawBoxParts(key, PlaceOfBox(box), text->text, memory, partBits, true);
          key.drawsAsTheBox = std::equal(own.begin(), own.end(), partBits);
        }
      }
      SelectObject(memory, look);
      DeleteObject(parts);
      page->boxLayouts.push_back(std::move(key));
    }
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  return look;
}

// The look the box keeps for state `kept` (KeptLookOf) at `size`, its client
// size: drawn first if it has none at that size.
HBITMAP KeptLook(BehaviourData* page, BehaviourData& d, HWND box, HDC dc, SIZE size, int kept) {
  if (size.cx != d.lookSize.cx || size.cy != d.lookSize.cy) {
    ForgetLooks(d);
    d.lookSize = size;
  }
  if (!d.looks[kept]) d.looks[kept] = DrawBoxLook(page, d, box, dc, size, kept);
  return d.looks[kept];
}

// One box into the page's DC at its place. A state whose look is not kept
// (pushed, indeterminate) is drawn afresh.
void DrawBox(HWND box, BehaviourData& d, HDC dc) {
  BehaviourData* page = DataOf(GetParent(box));
  const RECT r = ClientInParent(box);
  const SIZE size{r.right - r.left, r.bottom - r.top};
  if (size.cx <= 0 || size.cy <= 0) return;
  const std::optional<int> kept = KeptLookOf(Own(d, box, BM_GETSTATE, 0, 0));
  HBITMAP fresh = kept ? nullptr : DrawBoxLook(page, d, box, dc, size, kept);
  HBITMAP look = kept ? KeptLook(page, d, box, dc, size, *kept) : fresh;
  HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, look);
  BitBlt(dc, r.left, r.top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  if (fresh) DeleteObject(fresh);
}

// Messages after which a box drawn by the page looks different other than by
// its check: its kept looks are drawn again.
bool ChangesBoxLook(UINT m) {
  switch (m) {
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFONT:
    case BM_SETSTYLE:
    case BM_SETIMAGE:
    case WM_STYLECHANGED:
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_UPDATEUISTATE: return true;
    default: return false;
  }
}

// Messages after which a box drawn by the page may look different.
bool ChangesBoxState(UINT m) { return m == BM_SETCHECK || m == BM_SETSTATE || m == BM_CLICK || ChangesBoxLook(m); }

// --- Up-downs drawn by their page -----------------------------------------------
//
// A page's up-downs at rest look alike, and each painting itself costs as
// much as a number did. So where the page paints a number's up-down that is
// neither pressed nor under the pointer, it copies the look the first such
// up-down drew of itself and settles what it drew of that up-down; anything
// else (the pointer over it, a press, a later change of its own) it paints
// itself, as before.

// The looks a page keeps of its up-downs, and how its boxes draw themselves.
void ForgetPageLooks(BehaviourData& page) {
  for (SpinLook& l : page.spinLooks) {
    if (l.look) DeleteObject(l.look);
  }
  page.spinLooks.clear();
  page.boxLayouts.clear();
  for (const BehaviourData::LookToCome& l : page.looksToCome) DeleteObject(l.look);
  page.looksToCome.clear();
}

// Whether the up-down at `at` shows its look at rest: not held by a press,
// and the pointer (at `pointer`, both in the page's coordinates) not over it.
bool SpinAtRest(HWND spin, const RECT& at, POINT pointer) {
  return GetCapture() != spin && !PtInRect(&at, pointer);
}

// Whether the page can draw the up-down's frame: none, or a client edge.
bool SpinFrameDrawable(HWND spin) {
  constexpr LONG kFrames = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;
  constexpr LONG kEdges = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_STATICEDGE;
  return !(GetWindowLongW(spin, GWL_STYLE) & kFrames) && !(GetWindowLongW(spin, GWL_EXSTYLE) & kEdges);
}

// Draws the up-down of the number at `b` at `at` (both the page's
// coordinates) into the page's DC from its kept look, drawn first if there
// is none by `spin` (that up-down, or one of the same size and styles): over
// the page's background, which the up-down leaves where it is transparent.
void DrawSpin(BehaviourData& page, HWND spin, const RECT& b, const RECT& at, HDC dc) {
  const BehaviourData* sd = DataOf(spin);
  if (!sd) return;
  SpinLook key;
  key.size = SIZE{at.right - at.left, at.bottom - at.top};
  if (key.size.cx <= 0 || key.size.cy <= 0) return;
  key.buddy = RECT{b.left - at.left, b.top - at.top, b.right - at.left, b.bottom - at.top};
  key.style = GetWindowLongW(spin, GWL_STYLE);
  key.exStyle = GetWindowLongW(spin, GWL_EXSTYLE);
  SpinLook* found = nullptr;
  for (SpinLook& l : page.spinLooks) {
    if (l.size.cx == key.size.cx && l.size.cy == key.size.cy && EqualRect(&l.buddy, &key.buddy) &&
        l.style == key.style && l.exStyle == key.exStyle) {
      found = &l;
      break;
    }
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!found) {
    // Its client area within its window, as `spin` has it.
    const RECT own = WindowRectInParent(spin);
    RECT inside = ClientInParent(spin);
    OffsetRect(&inside, at.left - own.left, at.top - own.top);
    uint32_t* bits = nullptr;
    key.look = NewLookBitmap(dc, key.size, &bits);
    const HGDIOBJ old = SelectObject(memory, key.look);
    HWND pageWindow = GetParent(spin);
    SetViewportOrgEx(memory, -at.left, -at.top, nullptr);
    SendMessageW(pageWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    SetViewportOrgEx(memory, 0, 0, nullptr);
    // Its client edge, as the window system frames it, then what it paints inside.
    RECT frame{0, 0, key.size.cx, key.size.cy};
    if (key.exStyle & WS_EX_CLIENTEDGE) DrawEdge(memory, &frame, EDGE_SUNKEN, BF_RECT);
    SetViewportOrgEx(memory, inside.left - at.left, inside.top - at.top, nullptr);
    IntersectClipRect(memory, 0, 0, inside.right - inside.left, inside.bottom - inside.top);
    Own(*sd, spin, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    SelectClipRgn(memory, nullptr);
    SetViewportOrgEx(memory, 0, 0, nullptr);
    SelectObject(memory, old);
    page.spinLooks.push_back(key);
    found = &page.spinLooks.back();
  }
  const HGDIOBJ old = SelectObject(memory, found->look);
  BitBlt(dc, at.left, at.top, key.size.cx, key.size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// --- Controls drawn before they are made ---------------------------------------
//
// At start, a page's numbers and check boxes that look as one made before
// them (the same kind, size and styles; a box's text cut off at its edge or
// not as the other's), and the up-downs of those numbers, are drawn by the
// page in their places until they are made with the first messages after the
// paint (ControlDrawnFirst): each as the one it looks as draws, with its own
// text, as it is made (enabled, unchecked). One that cannot be drawn so (the
// one it looks as changed meanwhile, another visual style) is marked: once
// made, it paints itself.

bool SameSize(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// `r`, a part of a window at `from`, at the same place in a window at `to`.
RECT Moved(RECT r, const RECT& from, const RECT& to) {
  OffsetRect(&r, to.left - from.left, to.top - from.top);
  return r;
}

// The styles a control of this kind is made with.
LONG StyleMadeWith(ControlKind kind) { return static_cast<LONG>(WS_CHILD | WS_VISIBLE | ClassAndStyleOf(kind).style); }

// A number to come of `e` at `at`, its up-down at `spin`, as `model` draws.
bool DrawNumberToCome(HWND page, HWND model, const CatalogueEntry& e, const RECT& at, std::optional<RECT> spin,
                      HDC dc) {
  const BehaviourData* md = DataOf(model);
  if (!md || !md->standIn) return false;
  const LONG style = StyleMadeWith(e.kind);
  NumberLook l = LookOfNumber(model, *md);
  if (!SameSize(l.window, at)) return false;
  l.inside = Moved(l.inside, l.window, at);
  l.format = Moved(l.format, l.window, at);
  l.window = at;
  l.spin = spin;
  l.enabled = !(style & WS_DISABLED);
  l.readOnly = (style & ES_READONLY) != 0;
  l.text = e.text ? e.text : L"";
  DrawNumberLook(page, l, dc);
  return true;
}

// A box to come of `e` at `at`, as `model` draws, from its parts; only where
// the first box of its kind, drawn so, looked as it draws itself. If no box
// of the kind has drawn yet, the model (enabled and unchecked, as a box is
// made) draws its look first, which tells. The look is kept for the box.
bool DrawBoxToCome(BehaviourData& page, HWND w, HWND model, const CatalogueEntry& e, const RECT& at, HDC dc) {
  BehaviourData* md = DataOf(model);
  if (!md || !md->box) return false;
  const RECT modelAt = WindowRectInParent(model);
  // Its styles are the model's: the same kind, and made enabled.
  const LONG style = GetWindowLongW(model, GWL_STYLE);
  if (!SameSize(modelAt, at) || (style & WS_DISABLED) || (StyleMadeWith(e.kind) & WS_DISABLED)) return false;
  const RECT inside = Moved(ClientInParent(model), modelAt, at);
  const SIZE size{inside.right - inside.left, inside.bottom - inside.top};
  HTHEME theme = GetWindowTheme(model);
  const auto font = reinterpret_cast<HFONT>(Own(*md, model, WM_GETFONT, 0, 0));
  if (size.cx <= 0 || size.cy <= 0 || !theme || !font) return false;
  HDC memory = CreateCompatibleDC(dc);
  const auto kept = std::find_if(page.looksToCome.begin(), page.looksToCome.end(), [&](const auto& l) {
    return l.id == e.id && l.size.cx == size.cx && l.size.cy == size.cy && l.font == font;
  });
  HBITMAP look = kept == page.looksToCome.end() ? nullptr : kept->look;
  if (!look) {
    const std::optional<BoxText> text =
        TextBesideGlyph(theme, memory, CBS_UNCHECKEDNORMAL, font, size, e.text ? e.text : L"");
    BoxLayout key;
    key.size = size;
    key.style = style;
    key.exStyle = GetWindowLongW(model, GWL_EXSTYLE);
    key.state = CBS_UNCHECKEDNORMAL;
    key.font = font;
    key.theme = theme;
    key.overflows = text && text->overflows;
    BoxLayout* layout = text ? LayoutLike(page, key) : nullptr;
    if (text && !layout && Own(*md, model, BM_GETSTATE, 0, 0) == BST_UNCHECKED) {
      KeptLook(&page, *md, model, dc, size, 0);
      layout = LayoutLike(page, key);
    }
    if (layout && layout->drawsAsTheBox) {
      uint32_t* bits = nullptr;
      look = NewLookBitmap(dc, size, &bits);
      const HGDIOBJ old = SelectObject(memory, look);
      DrawBoxParts(*layout, BoxPlace{w, model, inside}, text->text, memory, bits, false);
      SelectObject(memory, old);
      ++page.boxLooksFromParts;
      page.looksToCome.push_back({e.id, size, font, look});
    }
  }
  if (look) {
    const HGDIOBJ old = SelectObject(memory, look);
    BitBlt(dc, inside.left, inside.top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
  return look != nullptr;
}

// Whether the controls to come of `parent` include a box that `r` (its
// coordinates) overlaps.
bool BoxesToComeUnder(const WindowState& win, HWND parent, const RECT& r) {
  for (const ControlDrawnFirst& c : win.drawnFirst) {
    RECT both{};
    const RECT at = ScaleDesignRect(DesignRectOf(*c.entry), LayoutScale(win));
    if (c.parent == parent && c.model && c.entry->kind == ControlKind::CheckBox && IntersectRect(&both, &at, &r)) {
      return true;
    }
  }
  return false;
}

// The controls to come of page `w` that the paint reaches; with `only`, just
// the boxes it overlaps (what a group box painted over).
void DrawControlsToCome(BehaviourData& page, HWND w, HDC dc, const RECT* only = nullptr) {
  WindowState& win = page.app->window;
  const float s = LayoutScale(win);
  RECT number{}, numberAt{};  // the number to come just before: its design rectangle and its place
  std::vector<ControlDrawnFirst>& toCome = win.drawnFirst;
  for (std::size_t i = 0; i < toCome.size(); ++i) {
    ControlDrawnFirst& c = toCome[i];
    if (c.parent != w || !c.model) continue;
    const CatalogueEntry& e = *c.entry;
    const RECT at = ScaleDesignRect(DesignRectOf(e), s);
    RECT both{};
    if (only && (e.kind != ControlKind::CheckBox || !IntersectRect(&both, &at, only))) continue;
    switch (e.kind) {
      case ControlKind::NumberEdit:
      case ControlKind::PlainNumberEdit: {
        number = DesignRectOf(e);
        numberAt = at;
        // Its up-down comes just after it.
        std::optional<RECT> spin;
        if (i + 1 < toCome.size() && toCome[i + 1].entry->kind == ControlKind::UpDown && toCome[i + 1].model) {
          spin = ScaleDesignRect(UpDownBeside(number, win.upDownBesideBuddy), s);
        }
        if (RectVisible(dc, &at) && !DrawNumberToCome(w, c.model, e, at, spin, dc)) c.drawnOtherwise = true;
        break;
      }
      case ControlKind::UpDown: {
        // Beside the number to come before it.
        const RECT spinAt = ScaleDesignRect(UpDownBeside(number, win.upDownBesideBuddy), s);
        if (!RectVisible(dc, &spinAt)) break;
        if (SpinFrameDrawable(c.model)) {
          DrawSpin(page, c.model, numberAt, spinAt, dc);
        } else {
          c.drawnOtherwise = true;
        }
        break;
      }
      case ControlKind::CheckBox:
        if (RectVisible(dc, &at) && !DrawBoxToCome(page, w, c.model, e, at, dc)) c.drawnOtherwise = true;
        break;
      default: break;
    }
  }
}

// A number or a box that the page draws, into the page's DC.
void DrawOnPage(HWND page, HWND c, BehaviourData& d, HDC dc) {
  if (d.box) {
    DrawBox(c, d, dc);
  } else {
    DrawNumber(page, c, d, dc);
  }
}

// The page's paint: its background, then each number and box it draws that
// the paint reaches, a number under its up-down, and that up-down if it is at
// rest. A box or an up-down it drew has nothing left to paint itself.
void PaintPage(BehaviourData& page, HWND w) {
  // What this paint reaches, to settle in the up-downs it draws.
  HRGN reach = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(w, reach, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  // Labels not made yet first: every control is above them.
  DrawLabelsDrawnFirst(page.app->window, w, dc);
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(w, &pointer);
  for (HWND n : page.numbers) {
    BehaviourData* d = DataOf(n);
    if (!d || !DrawnByPage(*d) || !Shown(n)) continue;
    const RECT r = WindowRectInParent(n);
    if (RectVisible(dc, &r)) {
      DrawOnPage(w, n, *d, dc);
      if (d->box) ValidateRect(n, nullptr);
    }
    if (d->box || !Shown(d->spin)) continue;
    const RECT s = WindowRectInParent(d->spin);
    if (!RectVisible(dc, &s) || !SpinAtRest(d->spin, s, pointer) || !SpinFrameDrawable(d->spin)) continue;
    DrawSpin(page, d->spin, r, s, dc);
    // What it drew, frame and all, is settled (in the up-down's client coordinates).
    const RECT inside = ClientInParent(d->spin);
    HRGN drawn = CreateRectRgnIndirect(&s);
    CombineRgn(drawn, drawn, reach, RGN_AND);
    OffsetRgn(drawn, -inside.left, -inside.top);
    RedrawWindow(d->spin, nullptr, drawn, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE);
    DeleteObject(drawn);
  }
  DrawControlsToCome(page, w, dc);
  DeleteObject(reach);
  EndPaint(w, &ps);
}

// A label that numbers drawn by the page reach into, or a group box around
// boxes drawn by the page: it paints itself, then they are drawn again over
// it, as their own windows, below it in Z order, would paint after it.
LRESULT PaintLabel(BehaviourData& label, HWND w, WPARAM wp, LPARAM lp) {
  const LRESULT result = Own(label, w, WM_PAINT, wp, lp);
  HWND page = GetParent(w);
  const RECT l = WindowRectInParent(w);
  HDC dc = GetDC(w);
  SetViewportOrgEx(dc, -l.left, -l.top, nullptr);  // the page's coordinates
  for (HWND n : label.numbersOver) {
    BehaviourData* d = DataOf(n);
    if (d && DrawnByPage(*d) && Shown(n)) DrawOnPage(page, n, *d, dc);
  }
  if (BehaviourData* p = DataOf(page); p && !label.app->window.drawnFirst.empty()) DrawControlsToCome(*p, page, dc, &l);
  ReleaseDC(w, dc);
  return result;
}

// Messages that an edit answers the same whatever its text, or that the
// behaviour answers for it: a text put off may wait through them. Any other
// message reaches the edit with its text set first.
bool KeepsTextPutOff(UINT m) {
  switch (m) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETTEXT:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case WM_SIZE:
    case WM_NCCALCSIZE:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
    case WM_GETFONT:
    case WM_SETFONT:
    case WM_GETDLGCODE:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
    case WM_QUERYUISTATE:
    case WM_UPDATEUISTATE:
    case WM_CHANGEUISTATE:
    case EM_GETRECT:
    case kRelayoutMessage: return true;
    default: return false;
  }
}

// Sets a text put off into the edit. Its change notifications were sent when
// the text was given, so the parent does not hear them again.
void FlushText(BehaviourData& d, HWND w) {
  if (!d.textPutOff) return;
  d.textPutOff = false;
  const std::wstring text = std::move(d.text);
  d.text.clear();
  d.flushing = true;
  Own(d, w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  d.flushing = false;
}

// WM_SETTEXT while the page draws the number: the text is kept, the page
// draws it, and the parent is told as the edit tells it of a set text.
LRESULT PutOffText(BehaviourData& d, HWND w, const wchar_t* text) {
  d.text = text ? text : L"";
  d.textPutOff = true;
  InvalidateNumberArea(d, w, true);
  HWND parent = GetParent(w);
  const int id = GetDlgCtrlID(w);
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), reinterpret_cast<LPARAM>(w));
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(w));
  return TRUE;
}

// WM_GETTEXT and WM_GETTEXTLENGTH of a text put off.
LRESULT AnswerText(const BehaviourData& d, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_GETTEXTLENGTH) return static_cast<LRESULT>(d.text.size());
  auto* out = reinterpret_cast<wchar_t*>(lp);
  if (!out || wp == 0) return 0;
  const std::size_t n = d.text.size() < wp - 1 ? d.text.size() : wp - 1;
  d.text.copy(out, n);
  out[n] = L'\0';
  return static_cast<LRESULT>(n);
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
  ForgetLooks(*d);
  ForgetPageLooks(*d);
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
  if (d.standIn) {
    if (d.textPutOff && !KeepsTextPutOff(m)) FlushText(d, w);
    if (m == WM_SETTEXT && PutsOffText(d)) return PutOffText(d, w, reinterpret_cast<const wchar_t*>(lp));
    if (d.textPutOff && (m == WM_GETTEXT || m == WM_GETTEXTLENGTH)) return AnswerText(d, m, wp, lp);
    switch (m) {
      case WM_SETFOCUS: BecomeOwnWindow(d, w); break;
      case WM_KILLFOCUS: {
        const LRESULT result = Own(d, w, m, wp, lp);
        BecomeDrawnByPage(d, w);
        return result;
      }
      case WM_WINDOWPOSCHANGING:
      case WM_WINDOWPOSCHANGED: {
        // Where it was and where it is now are drawn again.
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        const UINT still = SWP_NOMOVE | SWP_NOSIZE;
        const bool moves = (pos->flags & still) != still || (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
        if (DrawnByPage(d) && moves && m == WM_WINDOWPOSCHANGING) InvalidateNumberArea(d, w);
        const LRESULT result = Own(d, w, m, wp, lp);
        if (DrawnByPage(d) && moves && m == WM_WINDOWPOSCHANGED) InvalidateNumberArea(d, w);
        return result;
      }
      // The page draws it: it paints nothing itself. What a box has to
      // paint (it invalidated itself) the page draws. Its border is settled
      // too (ValidateRect would leave it due, and the window system would
      // send the paint again at the next message).
      case WM_PAINT:
        if (!DrawnByPage(d)) break;
        if (d.box) {
          RECT update{};
          if (GetUpdateRect(w, &update, FALSE)) {
            MapWindowPoints(w, GetParent(w), reinterpret_cast<POINT*>(&update), 2);
            RedrawWindow(GetParent(w), &update, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
          }
        }
        RedrawWindow(w, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE);
        return 0;
      case WM_NCPAINT:
        if (!DrawnByPage(d)) break;
        return 0;
      case WM_ERASEBKGND:
        if (!DrawnByPage(d)) break;
        return 1;
      // A box under the pointer paints itself while the visual style
      // shows it hot.
      case WM_MOUSEMOVE:
        if (d.box && DrawnByPage(d) && GetWindowTheme(w)) {
          BecomeOwnWindow(d, w);
          TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, w, 0};
          TrackMouseEvent(&leave);
        }
        break;
      case WM_MOUSELEAVE:
        if (d.box && !d.drawnByPage && GetFocus() != w) {
          const LRESULT result = Own(d, w, m, wp, lp);
          BecomeDrawnByPage(d, w);
          return result;
        }
        break;
      default:
        if (d.box) {
          if (ChangesBoxLook(m)) ForgetLooks(d);
          if (!DrawnByPage(d) || !ChangesBoxState(m)) break;
          // What the box invalidated in itself the page draws (unless it
          // took the focus meanwhile: then it paints itself).
          const LRESULT result = Own(d, w, m, wp, lp);
          if (DrawnByPage(d)) {
            ValidateRect(w, nullptr);
            InvalidateNumberArea(d, w);
          }
          return result;
        }
        if (DrawnByPage(d) && ChangesLook(m)) {
          const LRESULT result = Own(d, w, m, wp, lp);
          InvalidateNumberArea(d, w);
          return result;
        }
        break;
    }
  }
  if (m == WM_PAINT && (!d.numbersOver.empty() || (!d.app->window.drawnFirst.empty() &&
                                                   BoxesToComeUnder(d.app->window, GetParent(w), WindowRectInParent(w))))) {
    return PaintLabel(d, w, wp, lp);
  }
  if (!d.numbers.empty()) {
    switch (m) {
      case WM_PAINT: PaintPage(d, w); return 0;
      case WM_THEMECHANGED:
      case WM_SYSCOLORCHANGE:
      case WM_SETTINGCHANGE: ForgetPageLooks(d); break;
      default: break;
    }
  }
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
      if (const BehaviourData* from = lp ? DataOf(reinterpret_cast<HWND>(lp)) : nullptr; from && from->flushing) {
        return 0;
      }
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
      if (d.spin && !DrawnByPage(d)) {
        const LRESULT result = Own(d, w, m, wp, lp);
        RedrawWindow(d.spin, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        return result;
      }
      // The default handling takes a window DC to draw a frame that a
      // control without one does not have; that costs as much as painting a label.
      if (m == WM_NCPAINT && AllClientArea(w)) return 0;
      break;
    case WM_NCHITTEST:
      // The number lies over its up-down's place and above it: a pointer on
      // the arrows goes through to them, or they could never be clicked.
      if (d.spin && IsWindowVisible(d.spin)) {
        RECT arrows{};
        GetWindowRect(d.spin, &arrows);
        if (PtInRect(&arrows, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return HTTRANSPARENT;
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

RECT WindowRectInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void AttachBehaviour(App& app, HWND control, Behaviour behaviour, const RECT& design, int placedHeight) {
  auto* d = new BehaviourData{};
  d->app = &app;
  d->behaviour = behaviour;
  d->design = design;
  d->placedHeight = placedHeight;
  ControlsWithBehaviour()[control] = d;
  d->own = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BehaviourProc)));
}

void RelayoutControl(HWND control, float s) { SendMessageW(control, kRelayoutMessage, 0, reinterpret_cast<LPARAM>(&s)); }

void DrawNumbersOnPage(HWND page, const std::vector<HWND>& pageChildren, const std::vector<HWND>& numbers,
                       bool repaint) {
  BehaviourData* p = page ? DataOf(page) : nullptr;
  if (!p || numbers.empty()) return;
  // The page's children in Z order, each asked for its place and kind once.
  struct Child {
    HWND w;
    RECT r;
    bool frameOnly;  // a group box only frames what lies in it
    BehaviourData* label;  // a label or a group box, with a behaviour
    bool box;              // a check box
  };
  std::vector<Child> children;
  std::unordered_map<HWND, std::size_t> index;
  // Asked once: each question is a round trip to the window system. A page
  // not shown yet is painted whole when it is: nothing to mark for painting.
  HWND focus = GetFocus();
  const bool shown = IsWindowVisible(page) != FALSE;
  for (HWND c : pageChildren) {
    wchar_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    const LONG style = GetWindowLongW(c, GWL_STYLE);
    const bool button = lstrcmpiW(cls, L"Button") == 0;
    const LONG type = style & BS_TYPEMASK;
    index.emplace(c, children.size());
    const bool groupBox = button && type == BS_GROUPBOX;
    children.push_back({c, WindowRectInParent(c), groupBox,
                        lstrcmpiW(cls, L"Static") == 0 || groupBox ? DataOf(c) : nullptr,
                        button && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)});
  }
  for (HWND number : numbers) {
    BehaviourData* d = DataOf(number);
    const auto at = index.find(number);
    if (!d || d->standIn || at == index.end()) continue;
    d->standIn = true;
    d->box = children[at->second].box;
    // A box drawn before it was made keeps that look: its own, unchecked.
    const int id = d->box ? GetDlgCtrlID(number) : 0;
    const auto kept = std::find_if(p->looksToCome.begin(), p->looksToCome.end(), [&](const auto& l) { return l.id == id; });
    if (kept != p->looksToCome.end()) {
      const RECT inside = ClientInParent(number);
      if (kept->size.cx == inside.right - inside.left && kept->size.cy == inside.bottom - inside.top &&
          kept->font == reinterpret_cast<HFONT>(Own(*d, number, WM_GETFONT, 0, 0)) && !d->looks[0] &&
          Own(*d, number, BM_GETSTATE, 0, 0) == BST_UNCHECKED) {
        ForgetLooks(*d);
        d->lookSize = kept->size;
        d->looks[0] = kept->look;
      } else {
        DeleteObject(kept->look);
      }
      p->looksToCome.erase(kept);
    }
    // The controls created before it lie above it.
    const RECT& r = children[at->second].r;
    for (std::size_t j = 0; j < at->second; ++j) {
      const Child& above = children[j];
      RECT both{};
      if (!IntersectRect(&both, &r, &above.r)) continue;
      // A group box paints a little beyond its frame's lines, over a box
      // that comes near them: the boxes in it are drawn again after it.
      if (above.frameOnly) {
        if (d->box && above.label) above.label->numbersOver.push_back(number);
        continue;
      }
      if (above.label) {
        above.label->numbersOver.push_back(number);
      } else {
        d->overlapped = true;
      }
    }
    p->numbers.push_back(number);
    if (number != focus) BecomeDrawnByPage(*d, number, shown && repaint);
  }
}

void SetControlText(HWND control, const wchar_t* text) {
  if (BehaviourData* d = DataOf(control); d && PutsOffText(*d)) {
    PutOffText(*d, control, text);
    return;
  }
  SetWindowTextW(control, text);
}

void NoteSpinOfNumber(HWND spin, HWND number) {
  if (BehaviourData* d = number ? DataOf(number) : nullptr) {
    d->spin = spin;
  }
}

bool BoxDrawableAs(HWND model, const wchar_t* text) {
  const BehaviourData* md = DataOf(model);
  HTHEME theme = GetWindowTheme(model);
  if (!md || !theme || BoxLayoutStyles(GetWindowLongW(model, GWL_STYLE)) != 0) return false;
  const auto font = reinterpret_cast<HFONT>(Own(*md, model, WM_GETFONT, 0, 0));
  if (!font) return false;
  RECT client{};
  GetClientRect(model, &client);
  const SIZE size{client.right, client.bottom};
  HDC memory = CreateCompatibleDC(nullptr);
  const std::optional<BoxText> own = TextBesideGlyph(theme, memory, CBS_UNCHECKEDNORMAL, font, size, BoxTextOf(model));
  const std::optional<BoxText> other =
      own ? TextBesideGlyph(theme, memory, CBS_UNCHECKEDNORMAL, font, size, text ? text : L"") : std::nullopt;
  DeleteDC(memory);
  return other && other->overflows == own->overflows;
}

int BoxLooksDrawnFromParts(HWND page) {
  const BehaviourData* d = DataOf(page);
  return d ? d->boxLooksFromParts : 0;
}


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
