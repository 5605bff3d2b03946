// Functions of system libraries that only some commands need (the file and
// colour dialogs, sounds, the command line's file, dropped files), looked up
// at their first call instead of imported. Every imported library is loaded,
// with all it imports in turn, before the program's first line runs: these
// (comdlg32, shell32, winmm and what they bring) added a third to the
// libraries loaded ahead of the window.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

namespace zem {

// The function `name` of the system library `dll`, loaded from the system
// folder (never from another folder a search would try first); null if either
// is missing. The library stays loaded for the rest of the run.
FARPROC SystemFunction(const wchar_t* dll, const char* name);

// The functions, each looked up once; a missing one answers as a failed call.
BOOL LazyGetOpenFileNameW(OPENFILENAMEW* request);
BOOL LazyGetSaveFileNameW(OPENFILENAMEW* request);
BOOL LazyChooseColorW(CHOOSECOLORW* request);
BOOL LazyPlaySoundW(const wchar_t* sound, HMODULE module, DWORD flags);
LPWSTR* LazyCommandLineToArgvW(const wchar_t* commandLine, int* count);
UINT LazyDragQueryFileW(HDROP drop, UINT index, wchar_t* file, UINT size);
void LazyDragFinish(HDROP drop);

}  // namespace zem
