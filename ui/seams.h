// Everything modal or outside the window, reached through one record of
// function pointers: the Win32 default for the program, scripted answers in
// the tests, so that a test drives the real window procedure in-process and
// never blocks on a dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>

namespace zem {

struct CrypterLibrary;
struct EditorState;

struct UiSeams {
  // The open and save file dialogs; true when the user confirmed a path.
  bool (*openFileDialog)(OPENFILENAMEW& request);
  bool (*saveFileDialog)(OPENFILENAMEW& request);
  // A message box; returns the button pressed (IDOK, ...).
  int (*messageBox)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
  // The colour dialog; true when the user chose a colour.
  bool (*chooseColor)(CHOOSECOLORW& request);
  // Starts playing a sound file asynchronously; false if it could not start.
  bool (*playSound)(const wchar_t* path);
  // Binds the crypter library before any window exists and hands it to the
  // editor's state: nothing on success, else the message to show ("Failed to
  // load libpesXcrypter.dll", ...).
  std::optional<std::string> (*bindCrypter)(CrypterLibrary& lib, EditorState& state);
  // Ends the open file and unloads what bindCrypter loaded; called when the
  // main window closes.
  void (*releaseCrypter)(CrypterLibrary& lib, EditorState& state);
  // A modal dialog from a template of the program's resources, run to its
  // end; returns the value it ended with (EndDialog's result, -1 when it could
  // not be shown).
  INT_PTR (*modalDialog)(HWND owner, int templateId, DLGPROC procedure, LPARAM param);
};

// A request for openFileDialog or saveFileDialog: `path` (MAX_PATH
// characters) receives the choice; `flags` are added to the explorer style
// without the read-only box. The working folder holds lib\ and the data
// files: a dialog never moves it.
OPENFILENAMEW FileDialogRequest(HWND owner, wchar_t* path, const wchar_t* title, DWORD flags);

// The seams of the real program: common dialogs, DialogBoxParamW, MessageBoxW,
// PlaySoundW and the crypter binding of crypter_startup.cpp.
UiSeams Win32Seams();

}  // namespace zem
