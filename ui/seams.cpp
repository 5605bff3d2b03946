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
  return LazyPlaySoundW(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

INT_PTR RunDialog(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, proc, param);
}

}  // namespace

UiSeams Win32Seams() {
  return {OpenFileDialog, SaveFileDialog, ShowMessageBox, ChooseColour, PlaySoundFile, BindCrypterAtStartup,
          ReleaseCrypterAtClose, RunModalDialog};
}

}  // namespace zem
