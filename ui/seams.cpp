/*
 * Supplies the real Win32 behaviour behind the UiSeams record, as thin wrappers around the system
 * calls, and prepares the request that the open and save dialogs take.
 */
#include "ui/seams.h"

#include <mmsystem.h>

#include "ui/crypter_startup.h"
#include "ui/system_functions.h"

namespace zem {
namespace {

bool OpenFileDialog(OPENFILENAMEW& request) { return LazyGetOpenFileNameW(&request) != FALSE; }
bool SaveFileDialog(OPENFILENAMEW& request) { return LazyGetSaveFileNameW(&request) != FALSE; }
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}
INT_PTR RunModalDialog(HWND owner, int templateId, DLGPROC procedure, LPARAM param) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, procedure, param);
}
bool ChooseColour(CHOOSECOLORW& request) { return LazyChooseColorW(&request) != FALSE; }
bool PlaySoundFile(const wchar_t* path) {
  // SND_NODEFAULT keeps a missing file silent instead of playing the system's default sound.
  return LazyPlaySoundW(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

}  // namespace

OPENFILENAMEW FileDialogRequest(HWND owner, wchar_t* path, const wchar_t* title, DWORD flags) {
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFile = path;
  request.nMaxFile = MAX_PATH;
  request.lpstrTitle = title;
  request.Flags = flags | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  return request;
}

UiSeams Win32Seams() {
  // The order must match the members of UiSeams: the two file dialogs share one type, so swapping
  // them would still compile.
  return {OpenFileDialog, SaveFileDialog, ShowMessageBox, ChooseColour, PlaySoundFile, BindCrypterAtStartup,
          ReleaseCrypterAtClose, RunModalDialog};
}

}  // namespace zem
