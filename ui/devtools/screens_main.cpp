// zem_screens: starts the editor's main window in-process, the way the editor
// does, and
//   - times start-up up to a shown, painted window (the first start and ten
//     more, each from nothing to painted), written to startup.txt;
//   - photographs the window with each tab selected at the design size, at a
//     smaller size and at a narrow size scrolled to the right, as BMP files.
// Usage: zem_screens <output folder>. scripts/screenshot runs it under Wine
// and turns the pictures into PNG.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/ids.h"
#include "ui/shell.h"
#include "ui/window_state.h"

namespace {

using zem::App;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(f.QuadPart);
}

void Pump(HWND main) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    zem::RouteMessage(main, msg);
  }
}

// Lets the window system draw everything before a photograph.
void Settle(HWND main) {
  for (int i = 0; i < 5; ++i) {
    Pump(main);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    GdiFlush();
    Sleep(150);
  }
}

bool SaveWindowPicture(HWND window, const std::wstring& path) {
  RECT r{};
  GetWindowRect(window, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  SelectObject(memory, old);
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  const DWORD size = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4d42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + size;
  bool ok = false;
  if (FILE* f = _wfopen(path.c_str(), L"wb")) {
    ok = fwrite(&file, sizeof file, 1, f) == 1 && fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 &&
         fwrite(bits, 1, size, f) == size;
    fclose(f);
  }
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

struct Shot {
  const wchar_t* name;
  int width, height;  // outer size of the main window
  bool scrollRight;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::wstring folder = __argc > 1 ? __wargv[1] : L".";

  // Start-up times: from nothing to a shown, painted window.
  std::vector<double> times;
  for (int run = 0; run < 11; ++run) {
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    auto* app = new App;
    const zem::StartResult started = zem::StartEditor(*app, instance, SW_SHOWNORMAL);
    if (!started.window) return 1;
    Pump(started.window);
    QueryPerformanceCounter(&t1);
    times.push_back(Milliseconds(t0, t1));
    if (run == 10) {
      // Keep the last one for the photographs.
      const std::vector<double> warm(times.begin() + 1, times.end());
      std::vector<double> sorted = warm;
      std::sort(sorted.begin(), sorted.end());
      if (FILE* f = _wfopen((folder + L"\\startup.txt").c_str(), L"w")) {
        fprintf(f, "first start to a painted window: %.1f ms\n", times[0]);
        fprintf(f, "ten more starts: median %.1f ms, slowest %.1f ms\n", sorted[sorted.size() / 2], sorted.back());
        fclose(f);
      }
      HWND main = started.window;
      const Shot shots[] = {{L"design", 1264, 700, false},
                            {L"small", 800, 460, false},
                            {L"narrow", 900, 620, true}};
      const wchar_t* const tabs[] = {L"stats", L"appearance", L"team"};
      for (const Shot& shot : shots) {
        SetWindowPos(main, nullptr, 20, 20, shot.width, shot.height, SWP_NOZORDER);
        if (shot.scrollRight) SendMessageW(main, WM_HSCROLL, SB_RIGHT, reinterpret_cast<LPARAM>(app->window.scrollBar));
        for (int tab = 0; tab < 3; ++tab) {
          // As a click on the tab: TCN_SELCHANGING, then TCN_SELCHANGE.
          SendMessageW(app->window.tabControl, TCM_SETCURFOCUS, tab, 0);
          SetFocus(GetDlgItem(main, zem::kIdTeamCombo));
          Settle(main);
          SaveWindowPicture(main, folder + L"\\" + shot.name + L"-" + tabs[tab] + L".bmp");
        }
      }
    }
    SendMessageW(started.window, WM_CLOSE, 0, 0);
    Pump(started.window);
    delete app;
  }
  return 0;
}
