/*
 * Turns design coordinates into window pixels and scroll requests into positions. The results
 * depend only on the arguments and the layout constants.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zem {

float ScaleForClientHeight(int clientHeight) {
  return static_cast<float>(clientHeight) / static_cast<float>(kDesignClientHeight);
}

namespace {
int ScaleUp(int v, float s) { return static_cast<int>(std::ceil(static_cast<float>(v) * s)); }
}  // namespace

RECT ScaleDesignRect(const RECT& design, float s) {
  // Width and height are rounded up by themselves and then added to the corner, so a control's
  // size does not depend on where it sits. With left 1, right 4 and s 0.5, x is 1 and w is 2,
  // giving a right edge of 3 rather than 2.
  const int x = ScaleUp(design.left, s);
  const int y = ScaleUp(design.top, s);
  const int w = ScaleUp(design.right - design.left, s);
  const int h = ScaleUp(design.bottom - design.top, s);
  return RECT{x, y, x + w, y + h};
}

RECT UpDownBeside(const RECT& buddy, const RECT& o) {
  return RECT{buddy.right + o.left, buddy.top + o.top, buddy.right + o.left + o.right, buddy.bottom + o.bottom};
}

int FontHeightFor(float s) { return ScaleUp(kFontDesignHeight, s); }

bool ScrollBarWanted(int clientWidth, int clientHeight) {
  return static_cast<int64_t>(clientWidth) * kDesignClientHeight <
         static_cast<int64_t>(kDesignContentWidth) * clientHeight;
}

std::optional<RECT> FitToScreen(int screenWidth, int screenHeight) {
  if (screenHeight >= kFitHeight) return std::nullopt;
  // Multiplying before dividing keeps the integer result exact: a height of 600 gives 600 * 1120 /
  // 700 = 960.
  const int width = std::min(screenHeight * kFitWidth / kFitHeight, screenWidth);
  return RECT{0, 0, width, screenHeight};
}

int ScrollLineStep(int page) { return std::max(1, page / kScrollLinesPerPage); }

int NextScrollPosition(const ScrollState& bar, int request) {
  // With a range of 0 to 999 and a page of 200 the last position is 800. The max keeps the bounds
  // in order, which std::clamp requires.
  const int last = std::max(bar.minimum, bar.maximum - bar.page + 1);
  int p = bar.position;
  switch (request) {
    case SB_LINELEFT: p = bar.position - ScrollLineStep(bar.page); break;
    case SB_LINERIGHT: p = bar.position + ScrollLineStep(bar.page); break;
    case SB_PAGELEFT: p = bar.position - bar.page; break;
    case SB_PAGERIGHT: p = bar.position + bar.page; break;
    case SB_THUMBTRACK: p = bar.trackPosition; break;
    case SB_LEFT: p = bar.minimum; break;
    case SB_RIGHT: p = last; break;
    default: break;  // SB_THUMBPOSITION, SB_ENDSCROLL: the position stays
  }
  return std::clamp(p, bar.minimum, last);
}

}  // namespace zem
