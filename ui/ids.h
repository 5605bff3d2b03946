// Control ids (views/control_ids.h, shared with the views) and the private
// messages of the main window.
#pragma once

#include <windows.h>

#include "views/control_ids.h"

namespace zem {

// Private messages. The list posts FitColumnMessage to itself after a size
// change; the main window sends RelayoutMessage to every descendant with a
// pointer to the float scale in lParam. RefreshTitleMessage, posted to the
// main window, brings its title up to date with the unsaved state.
// FinishStartMessage, posted to the main window once it is first painted,
// makes the windows that paint did without.
inline constexpr UINT kFitColumnMessage = 5000;
inline constexpr UINT kRelayoutMessage = 5001;
inline constexpr UINT kRefreshTitleMessage = 5002;
inline constexpr UINT kFinishStartMessage = 5003;

}  // namespace zem
