#include "ui/shell.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "harness.h"
#include "resources/resource.h"
#include "ui/ids.h"
#include "ui/layout.h"
#include "ui/window_state.h"

namespace zem::test {
namespace {

// Without the crypter library (or with one of its exports missing) start-up
// shows the binder's message and ends with 1 before any window exists.
TEST(StartUp, CrypterFailureShowsItsMessageAndCreatesNoWindow) {
  const char* const kFailures[] = {"Failed to load libpesXcrypter.dll", "Failed to load decryptWithKeyNew"};
  for (const char* failure : kFailures) {
    SCOPED_TRACE(failure);
    ResetScript();
    TheScript().bindFailure = failure;
    App app;
    app.seams = ScriptedSeams();
    const StartResult result = StartEditor(app, GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TheScript().binds, 1);
    EXPECT_TRUE(TheScript().classRegisteredAtBind);
    EXPECT_FALSE(TheScript().editorWindowExistedAtBind);
    ASSERT_EQ(TheScript().messages.size(), 1u);
    const ShownMessage& shown = TheScript().messages[0];
    EXPECT_EQ(shown.owner, nullptr);
    EXPECT_EQ(shown.text, std::wstring(failure, failure + strlen(failure)));
    EXPECT_EQ(shown.caption, L"Error!");
    EXPECT_EQ(shown.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_FALSE(shown.editorWindowExisted);
    EXPECT_FALSE(EditorWindowExists());
    EXPECT_EQ(app.window.mainWindow, nullptr);
  }
}

// The start returns with the window shown and painted, the page included.
// What that paint does not show (the rule check's result window, the list's
// up-down tooltip) is made with the first messages, which come before any
// input.
TEST(StartUp, ThePaintedWindowFirstThenWhatItDoesNotShow) {
  App app;
  HWND main = StartScripted(app);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(IsWindowVisible(main));
  for (HWND w : {main, app.window.tabControl, app.window.statsPage}) {
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << "still to paint: " << GetDlgCtrlID(w);
  }
  EXPECT_EQ(app.window.resultDialog, nullptr);
  EXPECT_EQ(app.window.moveTooltip, nullptr);
  Pump(main);
  EXPECT_TRUE(IsWindow(app.window.resultDialog));
  EXPECT_FALSE(IsWindowVisible(app.window.resultDialog));
  EXPECT_TRUE(IsWindow(app.window.moveTooltip));
  SendMessageW(main, WM_CLOSE, 0, 0);
  Pump(nullptr);
  EXPECT_FALSE(EditorWindowExists());
}

// The real binder, from the working folder's lib\: the project's library
// binds; a folder without it, or with a library that lacks an export, stops
// start-up with the binder's exact message.
TEST(StartUp, TheRealBinderLoadsLibFromTheWorkingFolder) {
  namespace fs = std::filesystem;
  const fs::path tests = fs::current_path();
  ASSERT_TRUE(fs::exists(tests / "lib" / "libpesXcrypter.dll")) << "run from the tests folder";
  const fs::path lacking = tests / "crypter" / "libzem_crypter_no_decrypt_new.dll";
  ASSERT_TRUE(fs::exists(lacking));

  App bound;
  EXPECT_EQ(Win32Seams().bindCrypter(bound.crypter, bound.state), std::nullopt);
  EXPECT_EQ(bound.state.crypter, &bound.crypter);
  Win32Seams().releaseCrypter(bound.crypter, bound.state);
  EXPECT_EQ(bound.state.crypter, nullptr);

  const fs::path empty = fs::temp_directory_path() / ("zem-startup-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(empty / "lib");
  struct Case {
    const char* what;
    bool copy_lacking;
    const wchar_t* message;
  } const cases[] = {
      {"no library", false, L"Failed to load libpesXcrypter.dll"},
      {"a library without decryptWithKeyNew", true, L"Failed to load decryptWithKeyNew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.copy_lacking) fs::copy_file(lacking, empty / "lib" / "libpesXcrypter.dll");
    fs::current_path(empty);
    ResetScript();
    App app;
    app.seams = ScriptedSeams();
    app.seams.bindCrypter = Win32Seams().bindCrypter;
    app.seams.releaseCrypter = Win32Seams().releaseCrypter;
    const StartResult result = StartEditor(app, GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    fs::current_path(tests);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(TheScript().messages.size(), 1u);
    // The binder's message, then the full path where the library was looked for.
    const std::wstring where = (empty / "lib" / "libpesXcrypter.dll").make_preferred().wstring();
    EXPECT_EQ(TheScript().messages[0].text, std::wstring(c.message) + L"\nLooked for: " + where);
    EXPECT_EQ(TheScript().messages[0].caption, L"Error!");
    EXPECT_FALSE(EditorWindowExists());
  }
  std::error_code ec;
  fs::remove_all(empty, ec);
}

using MainWindow = EditorWindowTest;

TEST_F(MainWindow, StartsWithItsClassTitleSizeMenuIconsAndFocus) {
  EXPECT_EQ(TheScript().binds, 1);
  EXPECT_TRUE(TheScript().messages.empty());
  EXPECT_EQ(ClassOf(main), L"zem_app");
  EXPECT_EQ(TextOf(main), L"Orvel 5 V 1.3 Editor Edition");
  EXPECT_EQ(app.window.mainWindow, main);
  EXPECT_TRUE(IsWindowVisible(main));
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  RECT r{};
  GetWindowRect(main, &r);  // the test display is high enough: no screen fitting
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 1264);
  EXPECT_EQ(r.bottom - r.top, 700);

  // Menu 102 is the class menu.
  HMENU menu = GetMenu(main);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"zem_app", &wc));
  EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(IDR_MAIN_MENU));
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
  EXPECT_EQ(wc.hIcon, LoadIconW(nullptr, IDI_APPLICATION));

  // The window's own icons come from resources 1010 (48 x 48) and 1011 (16 x 16).
  auto iconWidth = [](HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bm{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return static_cast<int>(bm.bmWidth);
  };
  EXPECT_EQ(iconWidth(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_BIG, 0))), 48);
  EXPECT_EQ(iconWidth(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0))), 16);

  // The rule check's result window exists, hidden, owned by the main window.
  HWND result = app.window.resultDialog;
  ASSERT_TRUE(IsWindow(result));
  EXPECT_FALSE(IsWindowVisible(result));
  EXPECT_EQ(GetWindow(result, GW_OWNER), main);
  EXPECT_EQ(TextOf(result), L"QELM");
  ASSERT_NE(GetDlgItem(result, IDC_RESULT_TEXT), nullptr);
  SendMessageW(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_BUTTON, BN_CLICKED), 0);
  EXPECT_TRUE(IsWindow(result));  // "OK" hides it, never destroys it

  EXPECT_EQ(GetFocus(), GetDlgItem(main, kIdTeamCombo));

  // The font: "Segoe UI", scaled with the client height.
  LOGFONTW font{};
  ASSERT_TRUE(GetObjectW(app.window.uiFont, sizeof font, &font));
  EXPECT_STREQ(font.lfFaceName, L"Segoe UI");
  EXPECT_EQ(font.lfHeight, FontHeightFor(ScaleForClientHeight(Client().bottom)));
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfQuality, CLEARTYPE_QUALITY);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(main, 1108), WM_GETFONT, 0, 0)), app.window.uiFont);
}

TEST_F(MainWindow, CloseReleasesTheLibraryAndEndsTheLoop) {
  HWND result = app.window.resultDialog;
  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(TheScript().releases, 1);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(result));
  EXPECT_EQ(app.window.uiFont, nullptr);
  MSG msg{};
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 0u);
    }
  }
  EXPECT_TRUE(quit);
}

TEST_F(MainWindow, ExitCommandClosesTheWindow) {
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
  Pump(main);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(TheScript().releases, 1);
}

// The scroll bar is shown exactly while the client is narrower than the
// scaled content (1248 x 642 at the design height).
TEST_F(MainWindow, ScrollBarFollowsTheAspectAndSpansTheBottom) {
  HWND bar = GetDlgItem(main, kIdScrollBar);
  ASSERT_EQ(bar, app.window.scrollBar);
  EXPECT_EQ(ClassOf(bar), L"ScrollBar");
  struct Case {
    int width, height;
    bool shown;
  };
  const Case kCases[] = {{1248, 642, false}, {1247, 642, true}, {1150, 642, true}, {800, 600, true}, {1300, 500, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    ResizeClient(c.width, c.height);
    ASSERT_EQ(Client().right, c.width);
    ASSERT_EQ(Client().bottom, c.height);
    EXPECT_EQ(IsWindowVisible(bar) != FALSE, c.shown);
    const RECT r = RectInParent(bar);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, c.height - 18);
    EXPECT_EQ(r.right, c.width);
    EXPECT_EQ(r.bottom, c.height);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(bar, SB_CTL, &si);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, static_cast<int>(ScaleForClientHeight(c.height) * 1248.0f));
    // The bar holds the page to its range.
    EXPECT_EQ(si.nPage, static_cast<UINT>(std::min(c.width, si.nMax + 1)));
  }
}

TEST(Layout, ScrollBarRuleHandlesEveryHeight) {
  struct Case {
    int w, h;
    bool wanted;
  };
  const Case kCases[] = {{1248, 642, false}, {1247, 642, true}, {1104, 642, true}, {624, 321, false},
                         {623, 321, true},   {0, 0, false},      {500, 0, false},   {0, 1, true}};
  for (const Case& c : kCases) EXPECT_EQ(ScrollBarWanted(c.w, c.h), c.wanted) << c.w << " x " << c.h;
}

TEST(Layout, ScreenFittingOnlyForLowScreens) {
  struct Case {
    int screenW, screenH;
    std::optional<RECT> expected;
  };
  const Case kCases[] = {
      {1920, 1080, std::nullopt},
      {1280, 700, std::nullopt},
      {1024, 600, RECT{0, 0, 960, 600}},
      {800, 600, RECT{0, 0, 800, 600}},
      {1366, 699, RECT{0, 0, 1118, 699}},  // 699 * 1120 / 700 = 1118.4, multiplied first
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.screenW << " x " << c.screenH);
    const std::optional<RECT> r = FitToScreen(c.screenW, c.screenH);
    ASSERT_EQ(r.has_value(), c.expected.has_value());
    if (r) {
      EXPECT_TRUE(EqualRect(&*r, &*c.expected));
    }
  }
}

TEST(Layout, ScrollRequestsStayWithinTheBar) {
  const ScrollState bar{0, 1104, 800, 100, 250};  // last position 1104 - 800 + 1 = 305
  struct Case {
    int request;
    int position;
  };
  // An arrow moves by a twentieth of the page, 800 / 20 = 40.
  const Case kCases[] = {{SB_LINELEFT, 60},  {SB_LINERIGHT, 140}, {SB_PAGELEFT, 0},  {SB_PAGERIGHT, 305},
                         {SB_THUMBTRACK, 250}, {SB_LEFT, 0},      {SB_RIGHT, 305},   {SB_THUMBPOSITION, 100},
                         {SB_ENDSCROLL, 100}};
  for (const Case& c : kCases) EXPECT_EQ(NextScrollPosition(bar, c.request), c.position) << "request " << c.request;
  // A page wider than the range: every request stays at the minimum.
  const ScrollState wide{0, 1104, 1300, 0, 0};
  for (int request : {SB_LINERIGHT, SB_PAGERIGHT, SB_RIGHT}) EXPECT_EQ(NextScrollPosition(wide, request), 0);
  const ScrollState atStart{0, 1104, 800, 0, 0};
  EXPECT_EQ(NextScrollPosition(atStart, SB_LINELEFT), 0);
  // Near the end an arrow stops at the last position; a page narrower than
  // twenty pixels still moves by one.
  const ScrollState nearEnd{0, 1104, 800, 290, 0};
  EXPECT_EQ(NextScrollPosition(nearEnd, SB_LINERIGHT), 305);
  const ScrollState tiny{0, 1104, 10, 5, 0};
  EXPECT_EQ(NextScrollPosition(tiny, SB_LINERIGHT), 6);
  EXPECT_EQ(NextScrollPosition(tiny, SB_LINELEFT), 4);
}

TEST(Layout, DesignRectanglesScaleUpInSinglePrecision) {
  struct Case {
    RECT design;
    float s;
    RECT scaled;
  };
  const Case kCases[] = {
      {{20, 50, 270, 502}, 1.0f, {20, 50, 270, 502}},
      {{20, 50, 270, 502}, 0.5f, {10, 25, 135, 251}},
      {{21, 43, 115, 62}, 0.5f, {11, 22, 58, 32}},  // 10.5 -> 11, 94 * 0.5 = 47, 19 * 0.5 = 9.5 -> 10
      {{0, 0, 0, 0}, 2.0f, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    const RECT r = ScaleDesignRect(c.design, c.s);
    EXPECT_TRUE(EqualRect(&r, &c.scaled)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_EQ(FontHeightFor(1.0f), 15);
  EXPECT_EQ(FontHeightFor(0.5f), 8);
}

}  // namespace
}  // namespace zem::test
