#include "ui/shell.h"
#include "ui/window_state.h"

#include <gtest/gtest.h>

#include <string>

namespace zem {
namespace {

std::wstring ClassOf(HWND w) {
  wchar_t buf[64] = {};
  GetClassNameW(w, buf, 64);
  return buf;
}

std::wstring TitleOf(HWND w) {
  wchar_t buf[128] = {};
  GetWindowTextW(w, buf, 128);
  return buf;
}

TEST(MainWindow, HasItsClassTitleAndOuterSize) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  ASSERT_TRUE(RegisterMainWindowClass(instance));
  App app;
  HWND w = CreateMainWindow(app, instance);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ClassOf(w), L"zem_app");
  EXPECT_EQ(TitleOf(w), L"Orvel 5 V 1.3 Editor Edition");
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 1264);
  EXPECT_EQ(r.bottom - r.top, 700);
  EXPECT_TRUE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
}  // namespace zem
