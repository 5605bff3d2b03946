// The application shell: start-up, the main window's procedure (creation,
// re-layout, scrolling, tab labels, close and destroy) and the message loop.
#pragma once

#include <windows.h>

namespace zem {

struct App;

inline constexpr wchar_t kMainWindowClass[] = L"zem_app";
inline constexpr wchar_t kMainWindowTitle[] = L"Orvel 5 V 1.3 Editor Edition";
// Outer size and position of the main window at start.
inline constexpr int kMainWindowX = 20;
inline constexpr int kMainWindowY = 20;
inline constexpr int kMainWindowWidth = 1264;
inline constexpr int kMainWindowHeight = 700;

bool RegisterMainWindowClass(HINSTANCE instance);
// Creates the main window with every control; `app` is attached to it and
// must outlive it.
HWND CreateMainWindow(App& app, HINSTANCE instance);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

// The editor attached to a main window (null for any other window).
App* AppOf(HWND mainWindow);

struct StartResult {
  HWND window;   // the shown main window; null if start-up ended
  int exitCode;  // what the program returns when the window is null
};
// Start-up up to a shown, painted main window: registers the class, binds the
// crypter (on failure its message is shown and nothing else is created),
// reads the recent files (app.recentFilesPath), creates the window, seeds the
// random numbers, shows the window; the rest (FinishStart) follows with its
// first messages.
StartResult StartEditor(App& app, HINSTANCE instance, int show);
// The windows the first paint did without, made once the window is painted
// (the start posts FinishStartMessage for it): the labels and up-downs their
// parents drew in their places, the rule check's result window, hidden, and
// the tooltip of the list's up-down. Whatever needs one of them before that
// (an open, a rule check) calls it first; it makes only what is not there yet.
void FinishStart(App& app);

// One message through the dialog-style navigation of the main window, else
// translated and dispatched.
void RouteMessage(HWND mainWindow, MSG& msg);
// Runs until the quit message; returns its value.
int RunMessageLoop(HWND mainWindow);

// The whole program.
int RunEditor(HINSTANCE instance, int show);

}  // namespace zem
