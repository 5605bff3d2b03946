// The arithmetic of scaling, scrolling and screen fitting, apart from any
// window so that it can be checked on its own.
#pragma once

#include <windows.h>

#include <optional>

namespace zem {

// Every control sits at fixed coordinates for a client area 642 pixels high
// and is scaled as a whole by client height / 642.
inline constexpr int kDesignClientHeight = 642;
// The width the content needs at the design height: the tab control reaches
// x 1229 (the ability edits of the stats page end at 1203), and the window's
// design client area is 1248 wide. A client narrower than this, scaled, gets
// the scroll bar, and the bar reaches the content's right edge.
inline constexpr int kDesignContentWidth = 1248;
inline constexpr int kScrollBarHeight = 18;
inline constexpr int kFontDesignHeight = 15;
// Screen fitting: a screen lower than the window gets a window of its height,
// as wide as the design proportion allows.
inline constexpr int kFitHeight = 700;
inline constexpr int kFitWidth = 1120;

// The scale for a client area `clientHeight` pixels high.
float ScaleForClientHeight(int clientHeight);

// A design rectangle (left, top, right, bottom) scaled by s: each of x, y,
// width and height is multiplied in single precision and rounded up. The
// result is left, top, right, bottom again.
RECT ScaleDesignRect(const RECT& design, float s);

// The design rectangle of an up-down beside a buddy with design rectangle
// `buddy`, at the distances `o`: left - buddy's right, top - buddy's top, its
// width, bottom - buddy's bottom (WindowState::upDownBesideBuddy).
RECT UpDownBeside(const RECT& buddy, const RECT& o);

// Height of the interface font at scale s.
int FontHeightFor(float s);

// Whether the horizontal scroll bar is shown for a client area W x H: while
// the scaled content is wider than the client. Compared as products, so that
// a client area of height 0 is handled.
bool ScrollBarWanted(int clientWidth, int clientHeight);

// Where the main window goes on a screen of the given size; nothing when the
// screen is high enough for the window as it is.
std::optional<RECT> FitToScreen(int screenWidth, int screenHeight);

// The scroll bar as read back before a horizontal scroll request.
struct ScrollState {
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  int position = 0;
  int trackPosition = 0;
};

// An arrow click moves the content by a twentieth of the page (at least one
// pixel); a click beside the thumb by the page.
inline constexpr int kScrollLinesPerPage = 20;
int ScrollLineStep(int page);

// The position a horizontal scroll request (SB_LINELEFT .. SB_ENDSCROLL)
// leads to. Stays within minimum .. maximum - page + 1, and never below the
// minimum even when the page is wider than the range.
int NextScrollPosition(const ScrollState& bar, int request);

}  // namespace zem
