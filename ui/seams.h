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

struct App;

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
  // Binds the crypter library before any window exists: nothing on success,
  // else the message to show ("Failed to load libpesXcrypter.dll", ...).
  std::optional<std::string> (*bindCrypter)(App& app);
  // Unloads what bindCrypter loaded; called when the main window closes.
  void (*releaseCrypter)(App& app);
  // Runs dialog template `templateId` modally with `proc`; returns the value
  // the dialog ended with.
  INT_PTR (*dialogBox)(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
};

// The seams of the real program: common dialogs, MessageBoxW, PlaySoundW, the
// crypter binding of crypter_startup.cpp and DialogBoxParamW.
UiSeams Win32Seams();

}  // namespace zem
