// The application shell: window class, main window, message loop.
#pragma once

#include <windows.h>

namespace zem {

inline constexpr wchar_t kMainWindowClass[] = L"zem_app";
inline constexpr wchar_t kMainWindowTitle[] = L"Orvel 5 V 1.3 Editor Edition";
// Outer size and position of the main window at start.
inline constexpr int kMainWindowX = 20;
inline constexpr int kMainWindowY = 20;
inline constexpr int kMainWindowWidth = 1264;
inline constexpr int kMainWindowHeight = 700;

bool RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

// The whole program: registers the class, creates and shows the main window
// and runs the message loop. Returns the process exit code.
int RunEditor(HINSTANCE instance, int show);

}  // namespace zem
