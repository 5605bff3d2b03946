#include "ui/shell.h"

#include <commctrl.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "resources/resource.h"
#include "ui/behaviours.h"
#include "ui/bulk_tools.h"
#include "ui/commands.h"
#include "ui/controls.h"
#include "ui/find_revert.h"
#include "ui/ids.h"
#include "ui/layout.h"
#include "ui/open_anywhere.h"
#include "ui/result_dialog.h"
#include "ui/unsaved_work.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"

namespace zem {
namespace {

void ShowStartupError(App& app, const std::wstring& text) {
  app.seams.messageBox(nullptr, text.c_str(), L"Error!", MB_OK | MB_ICONWARNING);
}

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

HFONT CreateUiFont(int height) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH, L"Segoe UI");
}

// The scroll bar lies along the bottom of the client area, whatever the scroll position.
void PlaceScrollBar(const App& app) {
  RECT client{};
  GetClientRect(app.window.mainWindow, &client);
  SetWindowPos(app.window.scrollBar, nullptr, 0, client.bottom - kScrollBarHeight, client.right, kScrollBarHeight,
               SWP_NOACTIVATE | SWP_NOZORDER);
}

void FitWindowToScreen(const App& app) {
  const std::optional<RECT> r = FitToScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (!r) return;
  SetWindowPos(app.window.mainWindow, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnSize(App& app, UINT type, int width, int height);

// The list's up-down moves the shown player up or down within the squad; its
// tooltip says so.
void AddMoveTooltip(App& app) {
  WindowState& w = app.window;
  HWND updown = GetDlgItem(w.mainWindow, kIdMoveUpDown);
  if (!updown) return;
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, w.mainWindow, nullptr,
                             w.instance, nullptr);
  if (!tip) return;
  static wchar_t text[] = L"Move the player up or down within the squad";
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = w.mainWindow;
  tool.uId = reinterpret_cast<UINT_PTR>(updown);
  tool.hinst = w.instance;
  tool.lpszText = text;
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  w.moveTooltip = tip;
}

void OnCreate(App& app, HWND window) {
  WindowState& w = app.window;
  w.mainWindow = window;
  w.owner = &app;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES |
                                           ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  w.bigIcon = static_cast<HICON>(LoadImageW(w.instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 48, 48, 0));
  w.smallIcon = static_cast<HICON>(LoadImageW(w.instance, MAKEINTRESOURCEW(IDI_APP_SMALL), IMAGE_ICON, 16, 16, 0));
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(w.bigIcon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(w.smallIcon));
  // The window takes its size on the screen first, so that every control can
  // be created where the client size puts it: the size messages that follow
  // (this one, and the one that showing the window sends) then find
  // everything in place and move nothing.
  FitWindowToScreen(app);
  RECT client{};
  GetClientRect(window, &client);
  const float s = ScaleForClientHeight(client.bottom);
  w.uiFontHeight = FontHeightFor(s);
  w.uiFont = CreateUiFont(w.uiFontHeight);
  w.layoutScale = s;
  w.layoutOffset = 0;
  w.layoutFont = w.uiFont;
  w.scrollBar = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | SBS_HORZ, 0, 624, 1102, kScrollBarHeight, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdScrollBar)), w.instance, nullptr);
  CreateMainWindowControls(app);
  CreateStatsPage(app);
  BindViewControls(w);
  OnSize(app, SIZE_RESTORED, client.right, client.bottom);
  RefreshMenuState(app);
  SetFocus(GetDlgItem(window, kIdTeamCombo));
  // The File menu lists the recent files. (A file dropped on the window
  // opens: the window is created with WS_EX_ACCEPTFILES, what DragAcceptFiles
  // would set.)
  ShowRecentFilesInMenu(app);
}

}  // namespace

void FinishStart(App& app) {
  WindowState& w = app.window;
  if (!w.mainWindow) return;
  MakeControlsDrawnFirst(app);
  if (!w.resultDialog) {
    w.resultDialog =
        CreateDialogParamW(w.instance, MAKEINTRESOURCEW(IDD_RESULT), w.mainWindow, ModelessResultDialogProc, 0);
  }
  if (!w.moveTooltip) AddMoveTooltip(app);
}

namespace {

// Moves the content so that position p of the scroll bar is at the left edge.
void ScrollContentTo(App& app, int p) {
  const int old = app.window.scrollOffset;
  app.window.scrollOffset = p;
  if (old == p) return;
  ScrollWindow(app.window.mainWindow, old - p, 0, nullptr, nullptr);
  PlaceScrollBar(app);
}

void OnSize(App& app, UINT type, int width, int height) {
  // Sizing while the window is being created, before its controls exist:
  // they are created for the size the window has then.
  if (!app.window.tabControl) return;
  const float s = ScaleForClientHeight(height);
  PlaceScrollBar(app);
  // Minimized: nothing is laid out, and the controls keep the font they have.
  if (type != SIZE_RESTORED && type != SIZE_MAXIMIZED) return;
  // A font of a new height replaces the old one, which is deleted only once
  // every control has the new one: a control must never hold a deleted font.
  HFONT old = nullptr;
  if (const int fontHeight = FontHeightFor(s); fontHeight != app.window.uiFontHeight) {
    old = app.window.uiFont;
    app.window.uiFont = CreateUiFont(fontHeight);
    app.window.uiFontHeight = fontHeight;
  }

  HWND bar = app.window.scrollBar;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMax = static_cast<int>(s * static_cast<float>(kDesignContentWidth));
  si.nPage = static_cast<UINT>(width);
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  si.fMask = SIF_RANGE | SIF_POS;
  GetScrollInfo(bar, SB_CTL, &si);
  const int p = si.nPos;
  if ((p != si.nMin && p == si.nMax - width + 1) || type == SIZE_MAXIMIZED) ScrollContentTo(app, p);
  ShowWindow(bar, ScrollBarWanted(width, height) ? SW_SHOW : SW_HIDE);

  RelayoutAll(app, s);
 
  if (old) DeleteObject(old);
}

void OnHScroll(App& app, int request, HWND sender) {
  HWND bar = app.window.scrollBar;
  if (sender != bar) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(bar, SB_CTL, &si);
  const ScrollState state{si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos, si.nTrackPos};
  const int p = NextScrollPosition(state, request);
  si.fMask = SIF_POS;
  si.nPos = p;
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  ScrollContentTo(app, p);
}

// The tab labels: the selected one centred, the others on the bottom of their tab.
void OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID != static_cast<UINT>(kIdTabControl)) return;
  wchar_t text[30] = {};
  TCITEMW tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = text;
  tab.cchTextMax = 30;
  SendMessageW(item.hwndItem, TCM_GETITEMW, item.itemID, reinterpret_cast<LPARAM>(&tab));
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, face);
  SetBkColor(item.hDC, GetSysColor(COLOR_BTNFACE));
  const UINT vertical = (item.itemState & ODS_SELECTED) ? DT_VCENTER : DT_BOTTOM;
  DrawTextW(item.hDC, text, -1, &r, DT_CENTER | DT_SINGLELINE | vertical);
  DeleteObject(face);
}

// Windows moves the focus away from the window's controls while another
// window (a dialog, another program) is active, and the default activation
// puts it on the main window itself. The control that had it gets it back;
// failing that the player list, where the keys have their meaning.
void OnActivate(App& app, WPARAM wp) {
  WindowState& w = app.window;
  if (LOWORD(wp) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(w.mainWindow, focus)) w.savedFocus = focus;
    return;
  }
  HWND target = w.savedFocus;
  if (!target || !IsWindow(target) || !IsChild(w.mainWindow, target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    target = w.playerList;
  }
  if (target) SetFocus(target);
}

void OnClose(App& app) {
  if (!MayDiscardOpenFile(app)) return;
  // The open file's descriptor belongs to the library: release it first.
  ReleaseFile(app.state);
  app.seams.releaseCrypter(app.crypter, app.state);
  DestroyWindow(app.window.mainWindow);
}

void OnDestroy(App& app) {
  if (app.window.resultDialog) DestroyWindow(app.window.resultDialog);
  app.window.resultDialog = nullptr;
  PostQuitMessage(0);
}

// Last message of the main window: every control is gone, so the font, icons
// and logo they used can go too.
void OnFinalDestroy(App& app, HWND window) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  WindowState& w = app.window;
  for (HGDIOBJ* object : {reinterpret_cast<HGDIOBJ*>(&w.uiFont), reinterpret_cast<HGDIOBJ*>(&w.logo),
                          reinterpret_cast<HGDIOBJ*>(&w.swatchBrushes[0]),
                          reinterpret_cast<HGDIOBJ*>(&w.swatchBrushes[1])}) {
    if (*object) DeleteObject(*object);
    *object = nullptr;
  }
  for (HICON* icon : {&w.bigIcon, &w.smallIcon}) {
    if (*icon) DestroyIcon(*icon);
    *icon = nullptr;
  }
  const HINSTANCE instance = w.instance;
  w = WindowState{};
  w.instance = instance;
}

}  // namespace

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
  wc.lpszClassName = kMainWindowClass;
  // Registering twice in one process (the UI tests do) is not a failure.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateMainWindow(App& app, HINSTANCE instance) {
  app.window.instance = instance;
  return CreateWindowExW(WS_EX_ACCEPTFILES, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW, kMainWindowX, kMainWindowY,
                         kMainWindowWidth, kMainWindowHeight, nullptr, nullptr, instance, &app);
}

App* AppOf(HWND mainWindow) { return reinterpret_cast<App*>(GetWindowLongPtrW(mainWindow, GWLP_USERDATA)); }

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<const CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  App* app = AppOf(window);
  if (!app) return DefWindowProcW(window, message, wp, lp);
  switch (message) {
    case WM_CREATE: OnCreate(*app, window); return 0;
    case WM_SIZE: OnSize(*app, static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); return 0;
    case WM_HSCROLL:
      NoteControlChanged(app->window, reinterpret_cast<HWND>(lp), true);
      OnHScroll(*app, LOWORD(wp), reinterpret_cast<HWND>(lp));
      ScheduleTitleRefresh(*app);
      return 0;
    case WM_DRAWITEM: OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return 0;
    case WM_INITMENUPOPUP: RefreshMenuState(*app); return 0;
    case WM_KEYDOWN:
      OnMainKeyDown(*app, static_cast<UINT>(wp));
      ScheduleTitleRefresh(*app);
      return 0;
    case kRefreshTitleMessage:
      app->window.titleRefreshPosted = false;
      RefreshTitle(*app);
      return 0;
    case kFinishStartMessage: FinishStart(*app); return 0;
    case WM_PAINT:
      if (app->window.drawnFirst.empty()) return DefWindowProcW(window, message, wp, lp);
      {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        DrawLabelsDrawnFirst(app->window, window, dc);
        EndPaint(window, &ps);
      }
      return 0;
    case WM_ACTIVATE:
      // Minimised: the default handling (no focus while iconic).
      if (HIWORD(wp) != 0) return DefWindowProcW(window, message, wp, lp);
      OnActivate(*app, wp);
      return 0;
    case WM_COMMAND:
      NoteControlChanged(app->window, reinterpret_cast<HWND>(lp), false);
      OnCommand(*app, LOWORD(wp), HIWORD(wp));
      ScheduleTitleRefresh(*app);
      return 0;
    case WM_NOTIFY:
      OnNotify(*app, *reinterpret_cast<NMHDR*>(lp));
      ScheduleTitleRefresh(*app);
      return 0;
    case WM_DROPFILES:
      OpenDroppedFile(*app, reinterpret_cast<HDROP>(wp));
      ScheduleTitleRefresh(*app);
      return 0;
    case WM_CLOSE: OnClose(*app); return 0;
    case WM_DESTROY: OnDestroy(*app); return 0;
    case WM_NCDESTROY: OnFinalDestroy(*app, window); return DefWindowProcW(window, message, wp, lp);
    default: return DefWindowProcW(window, message, wp, lp);
  }
}

StartResult StartEditor(App& app, HINSTANCE instance, int show) {
  app.window.instance = instance;
  if (!RegisterMainWindowClass(instance)) {
    ShowStartupError(app, L"Window Registration Failed!");
    return {nullptr, 0};
  }
  if (std::optional<std::string> failure = app.seams.bindCrypter(app.crypter, app.state)) {
    ShowStartupError(app, Widen(*failure));
    return {nullptr, 1};
  }
  LoadRecentFileList(app);
  HWND main = CreateMainWindow(app, instance);
 
  if (!main) {
    app.seams.releaseCrypter(app.crypter, app.state);
    ShowStartupError(app, L"Window Creation Failed!");
    return {nullptr, 0};
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  ShowWindow(main, show);
  UpdateWindow(main);
  // The window is painted: the windows it did without come with the first
  // messages (before any input, which the window system hands out after
  // posted messages).
  PostMessageW(main, kFinishStartMessage, 0, 0);
  return {main, 0};
}

void RouteMessage(HWND mainWindow, MSG& msg) {
  if (App* app = AppOf(mainWindow); app && (RouteToolDialogMessage(*app, msg) || RouteFindDialogMessage(*app, msg))) {
    return;
  }
  if (IsDialogMessageW(mainWindow, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int RunMessageLoop(HWND mainWindow) {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) RouteMessage(mainWindow, msg);
  return static_cast<int>(msg.wParam);
}

int RunEditor(HINSTANCE instance, int show) {
  App app;  // the one editor of the run, attached to the main window
  // The recent files are kept in the working folder the editor was started in.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (!ec) app.recentFilesPath = folder / kRecentFilesName;
  const StartResult started = StartEditor(app, instance, show);
  if (!started.window) return started.exitCode;
  OpenFromCommandLine(app, GetCommandLineW());
  return RunMessageLoop(started.window);
}

}  // namespace zem
