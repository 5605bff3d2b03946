// What the window knows of the values its view controls hold.
//
// The player and team views have a few hundred controls. Asking each of them
// for its value on every switch of player, and finding each by its id first,
// is what made switching slow: a lookup by id can cost a round trip to the
// window system. So the window resolves the controls once, remembers the value
// it last wrote into or read from each one, and asks a control again only when
// it may hold something else: after the control told its parent that it
// changed (the user typed, picked, clicked or moved it), or after something
// that bypasses the mirror (the page adjustments of an open) forgot them all.
// Writing a control of a page that is not shown is put off until the page is
// shown: an edit's text costs far more to set than to remember, and only one
// page of three is on screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "views/control_value.h"

namespace zem {

struct ViewSlot {
  HWND control = nullptr;
  ViewPage page = ViewPage::Main;
  int id = 0;
  ValueKind kind = ValueKind::Text;
  // The control's value while `stale` is false. A trackbar's `moved` flag
  // lives only here: it is kept when the position is read again.
  ControlValue known;
  bool stale = true;
  // `known` is what the control is to hold once its page is shown: a write
  // put off (never together with `stale`).
  bool pending = false;
};

struct ViewMirror {
  std::vector<ViewSlot> slots;
  std::vector<int32_t> playerRows;  // the slot of each row of PlayerViewControls(), or -1
  std::vector<int32_t> teamRows;    // the slot of each row of TeamViewControls(), or -1
  std::unordered_map<HWND, int32_t> byHandle;
  std::unordered_map<uint32_t, int32_t> byId;  // page << 16 | id
  std::unordered_map<uint32_t, HWND> handles;  // every control created or found so far, by page and id
  // The control being written now: the change notification it sends is the
  // editor's own, so it does not make the slot stale.
  HWND writing = nullptr;
};

}  // namespace zem
