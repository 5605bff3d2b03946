// The window part of the editor's state and the one object the program keeps
// for its whole run.
#pragma once

#include <windows.h>

#include <cstdint>

#include "editfile/crypter_binding.h"
#include "editfile/editor_state.h"
#include "editfile/recent_files.h"
#include "ui/seams.h"
#include "ui/view_mirror.h"

namespace zem {

struct App;

// Handles and values that belong to the window, not to the open file. The
// window system owns the windows; this only names them.
struct WindowState {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  HWND scrollBar = nullptr;  // 1002, the horizontal scroll bar
  HWND tabControl = nullptr;  // 1102
  HWND playerList = nullptr;  // 1103
  HWND teamCombo = nullptr;  // 1104
  // The list's selected and focused rows as its notifications told them
  // (-1 for none).
  int32_t listSelected = -1;
  int32_t listFocused = -1;
  HWND statsPage = nullptr;  // dialog 1200, tab 0
  HWND appearancePage = nullptr;  // dialog 1400, tab 1
  HWND teamPage = nullptr;  // dialog 1700, tab 2
  HWND resultDialog = nullptr;  // modeless dialog 2000, created hidden
  // The control that had the keyboard focus when the window was last
  // deactivated; it gets the focus back when the window is activated again.
  HWND savedFocus = nullptr;
  bool titleRefreshPosted = false;  // a RefreshTitleMessage is on its way
  // Modeless tool dialogs 30000, 2111, 2113 and 2117; a command opens one
  // only while its handle names no existing window.
  HWND setStatsDialog = nullptr;
  HWND bumpStatsDialog = nullptr;
  HWND copyStatsDialog = nullptr;
  HWND swapStatsDialog = nullptr;
  HFONT uiFont = nullptr;  // the font of every control, owned; replaced when a re-layout changes its height
  int uiFontHeight = 0;
  HICON bigIcon = nullptr;  // owned: icon 1010 at 48 x 48
  HICON smallIcon = nullptr;  // owned: icon 1011 at 16 x 16
  HBITMAP logo = nullptr;  // owned: bitmap 1012 shown by picture 1141
  HBRUSH swatchBrushes[2] = {};  // owned: the last brush painted for swatch 1720 and 1721
  int32_t scrollOffset = 0;  // horizontal scroll position of the main window's content, in pixels
  // What the last re-layout pass placed the controls for; a pass for the same
  // scale, offset and font has nothing to move (a change of width only).
  float layoutScale = 0.0f;
  int32_t layoutOffset = -1;
  HFONT layoutFont = nullptr;
  // The view controls and what they hold (a cache that reading the controls fills).
  ViewMirror mirror;
};

// What the control behaviours and the pages hand on. The defaults are the
// editor's own verbs (commands.h); a test puts recorders in their place.
struct BehaviourActions {
  void (*shortcutKey)(App& app, UINT virtualKey);  // every key-down a behaviour passes on
  void (*trimSquad)(App& app);  // Ctrl+Shift+T in the team combo
  void (*randomizeMotion)(App& app);  // button 1518 on the appearance page
  void (*pickTeamColor)(App& app, int swatchId);  // a click on swatch 1720 or 1721
  void (*teamColorEdited)(App& app, int editId);  // a change of colour edit 1701 .. 1711
  // The brush that paints a swatch; null leaves the default drawing.
  HBRUSH (*swatchBrush)(App& app, int swatchId, HDC dc);
};

BehaviourActions DefaultBehaviourActions();

// The editor: one instance for the program's life, attached to the main
// window (GWLP_USERDATA) and to every control behaviour, and passed to the
// functions that need it. The open file's state (EditorState: edition,
// records, navigation) joins it here.
struct App {
  EditorState state;       // the open file and its navigation
  CrypterLibrary crypter;  // bound at start-up for the whole run
  WindowState window;
  UiSeams seams = Win32Seams();
  BehaviourActions actions = DefaultBehaviourActions();
  // The files opened last, as the File menu lists them, and the settings file
  // that keeps them between runs (none: they are kept for this run only).
  RecentFiles recentFiles;
  std::filesystem::path recentFilesPath;
};

}  // namespace zem
