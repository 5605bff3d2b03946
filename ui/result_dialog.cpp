#include "ui/result_dialog.h"

#include "resources/resource.h"

namespace zem {

INT_PTR CALLBACK ModelessResultDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    // Created hidden at start-up: no focus now (focusing a control of a
    // hidden dialog would activate the dialog, and the main window again
    // after it). It takes the focus into its report when it is first shown
    // and activated.
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_RESULT_BUTTON) ShowWindow(dialog, SW_HIDE);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace zem
