/*
 * Each wrapper keeps its function pointer in a local static, filled through Lookup and
 * SystemFunction at the first call. A failed lookup is kept too and not tried again; the wrapper
 * then returns FALSE, 0 or null, or does nothing.
 */
#include "ui/system_functions.h"

#include <string>

namespace zem {
namespace {

// A typed function of a system library, looked up at the first call.
template <typename Function>
Function Lookup(const wchar_t* dll, const char* name) {
  // Nothing checks Function against the real export: a wrong signature or a missing WINAPI would
  // compile and break the call.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemFunction(dll, name)));
}

}  // namespace

FARPROC SystemFunction(const wchar_t* dll, const char* name) {
  wchar_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  // 0 means failure; a value of MAX_PATH or more means that the folder did not fit and the buffer
  // holds no usable path.
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, n) + L"\\" + dll;
  HMODULE library = GetModuleHandleW(path.c_str());
  // Loaded only if the process does not have it yet. It is not freed, because the wrappers keep
  // pointers into it.
  if (!library) library = LoadLibraryW(path.c_str());
  return library ? GetProcAddress(library, name) : nullptr;
}

BOOL LazyGetOpenFileNameW(OPENFILENAMEW* request) {
  static const auto f = Lookup<BOOL(WINAPI*)(OPENFILENAMEW*)>(L"comdlg32.dll", "GetOpenFileNameW");
  // FALSE is also what a cancelled dialog gives, so callers need no separate case.
  return f ? f(request) : FALSE;
}

BOOL LazyGetSaveFileNameW(OPENFILENAMEW* request) {
  static const auto f = Lookup<BOOL(WINAPI*)(OPENFILENAMEW*)>(L"comdlg32.dll", "GetSaveFileNameW");
  return f ? f(request) : FALSE;
}

BOOL LazyChooseColorW(CHOOSECOLORW* request) {
  static const auto f = Lookup<BOOL(WINAPI*)(CHOOSECOLORW*)>(L"comdlg32.dll", "ChooseColorW");
  return f ? f(request) : FALSE;
}

BOOL LazyPlaySoundW(const wchar_t* sound, HMODULE module, DWORD flags) {
  static const auto f = Lookup<BOOL(WINAPI*)(const wchar_t*, HMODULE, DWORD)>(L"winmm.dll", "PlaySoundW");
  return f ? f(sound, module, flags) : FALSE;
}

LPWSTR* LazyCommandLineToArgvW(const wchar_t* commandLine, int* count) {
  static const auto f = Lookup<LPWSTR*(WINAPI*)(const wchar_t*, int*)>(L"shell32.dll", "CommandLineToArgvW");
  return f ? f(commandLine, count) : nullptr;
}

UINT LazyDragQueryFileW(HDROP drop, UINT index, wchar_t* file, UINT size) {
  static const auto f = Lookup<UINT(WINAPI*)(HDROP, UINT, wchar_t*, UINT)>(L"shell32.dll", "DragQueryFileW");
  return f ? f(drop, index, file, size) : 0;
}

void LazyDragFinish(HDROP drop) {
  static const auto f = Lookup<void(WINAPI*)(HDROP)>(L"shell32.dll", "DragFinish");
  if (f) f(drop);
}

}  // namespace zem
