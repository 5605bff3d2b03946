#include "ui/seams.h"

#include <mmsystem.h>

#include "ui/crypter_startup.h"

namespace zem {
namespace {

bool OpenFileDialog(OPENFILENAMEW& request) { return GetOpenFileNameW(&request) != FALSE; }
bool SaveFileDialog(OPENFILENAMEW& request) { return GetSaveFileNameW(&request) != FALSE; }
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}
INT_PTR ModalDialog(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure, LPARAM param) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, procedure, param);
}
bool ChooseColour(CHOOSECOLORW& request) { return ChooseColorW(&request) != FALSE; }
bool PlaySoundFile(const wchar_t* path) {
  return PlaySoundW(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

}  // namespace

UiSeams Win32Seams() {
  return {OpenFileDialog, SaveFileDialog, ShowMessageBox, ModalDialog, ChooseColour, PlaySoundFile, BindCrypterAtStartup,
          ReleaseCrypterAtClose};
}

}  // namespace zem
