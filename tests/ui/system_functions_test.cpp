// The system functions the editor looks up at their first call instead of
// importing them: each is found and is the real one (a wrong name or library
// would leave its command silently doing nothing).
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <thread>

#include "ui/system_functions.h"

namespace zem::test {
namespace {

DWORD DialogError() {
  const auto error = reinterpret_cast<DWORD(WINAPI*)()>(
      reinterpret_cast<void*>(SystemFunction(L"comdlg32.dll", "CommDlgExtendedError")));
  return error ? error() : 0xFFFFFFFFu;
}

// A request the dialog refuses before it opens: the refusal's code shows that
// the library's own function ran. Each in a thread of its own, as the code is
// kept per thread until the next call of the library sets it.
TEST(SystemFunctions, TheDialogsAreTheLibrarysOwn) {
  const struct {
    const char* name;
    BOOL (*call)();
    DWORD refusal;
  } cases[] = {
      {"open",
       [] {
         OPENFILENAMEW request{};  // no size
         return LazyGetOpenFileNameW(&request);
       },
       CDERR_STRUCTSIZE},
      {"save",
       [] {
         OPENFILENAMEW request{};
         return LazyGetSaveFileNameW(&request);
       },
       CDERR_STRUCTSIZE},
      {"colour",
       [] {
         CHOOSECOLORW request{};
         request.lStructSize = sizeof request;
         request.hInstance = reinterpret_cast<HWND>(GetModuleHandleW(nullptr));
         request.Flags = CC_ENABLETEMPLATE;
         request.lpTemplateName = L"NoSuchTemplate";
         return LazyChooseColorW(&request);
       },
       CDERR_FINDRESFAILURE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread([&] {
      result = c.call();
      error = DialogError();
    }).join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, c.refusal);
  }
}

TEST(SystemFunctions, SoundsAndTheCommandLineAreTheLibrarysOwn) {
  // No sound given: the one playing stops, which succeeds.
  EXPECT_TRUE(LazyPlaySoundW(nullptr, nullptr, 0));
  int count = 0;
  LPWSTR* args = LazyCommandLineToArgvW(L"zemEditor.exe \"C:\\a b\\x.edit\" more", &count);
  ASSERT_NE(args, nullptr);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(args[1], L"C:\\a b\\x.edit");
  LocalFree(args);
}

TEST(SystemFunctions, OnlyTheSystemFoldersLibraryIsTaken) {
  EXPECT_EQ(SystemFunction(L"no-such-library.dll", "GetOpenFileNameW"), nullptr);
  EXPECT_EQ(SystemFunction(L"comdlg32.dll", "NoSuchFunction"), nullptr);
  EXPECT_NE(SystemFunction(L"shell32.dll", "DragQueryFileW"), nullptr);
  EXPECT_NE(SystemFunction(L"shell32.dll", "DragFinish"), nullptr);
}

}  // namespace
}  // namespace zem::test
