// The rule check's modeless result window (dialog 2000), created hidden with
// the main window and shown by a check.
#pragma once

#include <windows.h>

namespace zem {

// Button 2004 hides the window; it is never destroyed before the main window.
INT_PTR CALLBACK ModelessResultDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

}  // namespace zem
