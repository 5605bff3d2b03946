#include "ui/result_dialog.h"

#include "resources/resource.h"

namespace zem {

INT_PTR CALLBACK ModelessResultDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_RESULT_BUTTON) ShowWindow(dialog, SW_HIDE);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace zem
