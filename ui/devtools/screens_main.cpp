// zem_screens: starts the editor's main window in-process, the way the editor
// does, and
//   - times start-up up to a shown, painted window (the first start and ten
//     more, each from nothing to painted), written to startup.txt;
//   - opens a full-size PES21 sample file in the window and times the open up
//     to the first player shown, switching players and saving the file, also
//     written to startup.txt;
//   - photographs the window, that file open and a player shown, with each
//     tab selected at the design size, at a smaller size and at a narrow size
//     scrolled to the right, and each tab right after a switch of player by a
//     click (painted only as the switch paints it), as BMP files.
// Usage: zem_screens <output folder>. scripts/screenshot runs it under Wine
// and turns the pictures into PNG.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/shell.h"
#include "ui/view_binding.h"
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

// The save dialog of the timed save: confirms this path.
std::wstring g_savePath;
bool ConfirmSavePath(OPENFILENAMEW& request) {
  g_savePath.copy(request.lpstrFile, g_savePath.size());
  request.lpstrFile[g_savePath.size()] = L'\0';
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Builds a PES21 sample as large as the layout holds, opens it in the window
// and times open, player switches and save.
void TimeFullFile(App& app, HWND main, const std::wstring& folder, FILE* report) {
  zem::SampleOptions options;
  options.edition = 21;
  options.players = 1 << 20;  // cut to the layout's room
  options.teams = 1 << 12;
  const zem::SampleDatabase db = zem::MakeSampleRecords(options);
  const std::vector<uint8_t> image = zem::BuildDecryptedImage(21, db);
  const zem::CrypterResult<std::vector<uint8_t>> file = zem::EncryptImage(app.crypter, 21, image);
  if (!file.ok()) {
    fprintf(report, "full-size sample could not be built\n");
    return;
  }
  const std::wstring path = folder + L"\\full21.bin";
  if (FILE* f = _wfopen(path.c_str(), L"wb")) {
    fwrite(file.value.data(), 1, file.value.size(), f);
    fclose(f);
  }
  LARGE_INTEGER t0, t1;
  QueryPerformanceCounter(&t0);
  zem::OpenInWindow(app, path, 21);
  UpdateWindow(main);
  QueryPerformanceCounter(&t1);
  fprintf(report, "open of a full PES21 sample (%zu players, %zu teams) to the first player shown: %.1f ms\n",
          db.players.size(), db.teams.size(), Milliseconds(t0, t1));

  // Switching as a user does it, on each page: a click on a row of the list
  // (rows 1..20 are on screen), then the Down key; each until the window is
  // painted. The split of a switch follows: reading the controls, the step,
  // the mirroring into the controls, painting (the list left out).
  HWND list = GetDlgItem(main, zem::kIdPlayerList);
  const char* const pages[] = {"stats", "appearance", "team"};
  int nextRow = 51;
  for (int tab = 0; tab < 3; ++tab) {
    SendMessageW(app.window.tabControl, TCM_SETCURFOCUS, tab, 0);
    UpdateWindow(main);
    std::vector<double> switches;
    std::vector<double> clickParts[3], keyParts[3];
    for (int k = 0; k < 50; ++k) {
      const int row = 1 + k % 20;
      RECT r{};
      r.left = LVIR_BOUNDS;
      SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
      const LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
      LARGE_INTEGER down, up;
      QueryPerformanceCounter(&t0);
      SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
      QueryPerformanceCounter(&down);
      SendMessageW(list, WM_LBUTTONUP, 0, at);
      QueryPerformanceCounter(&up);
      UpdateWindow(main);
      QueryPerformanceCounter(&t1);
      switches.push_back(Milliseconds(t0, t1));
      clickParts[0].push_back(Milliseconds(t0, down));
      clickParts[1].push_back(Milliseconds(down, up));
      clickParts[2].push_back(Milliseconds(up, t1));
    }
    fprintf(report, "%s page: switching players by a click on a row (50 clicks): median %.2f ms, slowest %.2f ms\n",
            pages[tab], Median(switches), *std::max_element(switches.begin(), switches.end()));
    std::vector<double> keys;
    for (int k = 0; k < 30; ++k) {
      LARGE_INTEGER down, up;
      QueryPerformanceCounter(&t0);
      SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
      QueryPerformanceCounter(&down);
      SendMessageW(list, WM_KEYUP, VK_DOWN, 0xC0000001);
      QueryPerformanceCounter(&up);
      UpdateWindow(main);
      QueryPerformanceCounter(&t1);
      keys.push_back(Milliseconds(t0, t1));
      keyParts[0].push_back(Milliseconds(t0, down));
      keyParts[1].push_back(Milliseconds(down, up));
      keyParts[2].push_back(Milliseconds(up, t1));
    }
    fprintf(report, "%s page: switching players by the Down key (30 presses): median %.2f ms, slowest %.2f ms\n",
            pages[tab], Median(keys), *std::max_element(keys.begin(), keys.end()));
    // Where the time of a switch goes: the list's handling of the button or
    // key (the switch's reading, step and mirroring happen in it), then the
    // painting. The Down key walks past the shown rows, so each press also
    // scrolls the list by a row.
    fprintf(report, "%s page: medians of the parts of a switch: click: button down %.2f ms, up %.2f ms, painting %.2f ms; "
                    "Down key: key down %.2f ms, up %.2f ms, painting %.2f ms\n",
            pages[tab], Median(clickParts[0]), Median(clickParts[1]), Median(clickParts[2]), Median(keyParts[0]),
            Median(keyParts[1]), Median(keyParts[2]));

    double read = 0, step = 0, mirror = 0, paint = 0;
    for (int k = 0; k < 50; ++k, ++nextRow) {
      LARGE_INTEGER a, b, c, d, e;
      QueryPerformanceCounter(&a);
      const zem::ViewValues values = zem::ReadWindowValues(app);
      QueryPerformanceCounter(&b);
      const zem::ViewUpdate update = zem::SwitchPlayer(app.state, nextRow, values);
      QueryPerformanceCounter(&c);
      zem::MirrorUpdate(app, update);
      QueryPerformanceCounter(&d);
      UpdateWindow(main);
      QueryPerformanceCounter(&e);
      read += Milliseconds(a, b) / 50;
      step += Milliseconds(b, c) / 50;
      mirror += Milliseconds(c, d) / 50;
      paint += Milliseconds(d, e) / 50;
    }
    fprintf(report, "%s page: a switch, mean of 50: reading %.2f ms, step %.2f ms, mirroring %.2f ms, painting %.2f ms\n",
            pages[tab], read, step, mirror, paint);
  }
  SendMessageW(app.window.tabControl, TCM_SETCURFOCUS, 0, 0);
  UpdateWindow(main);

  g_savePath = folder + L"\\full21-saved.bin";
  app.seams.saveFileDialog = ConfirmSavePath;
  std::vector<double> saves;
  for (int run = 0; run < 3; ++run) {
    QueryPerformanceCounter(&t0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_SAVE, 0), 0);
    QueryPerformanceCounter(&t1);
    saves.push_back(Milliseconds(t0, t1));
  }
  fprintf(report, "save of the full file: first %.1f ms, median of 3 %.1f ms\n", saves[0], Median(saves));
  // Back to the first row for the photographs.
  LVITEMW first{};
  first.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  first.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
}

// No modal box may wait for a click here: messages go to the report.
FILE* g_report = nullptr;
int ReportMessage(HWND, const wchar_t* text, const wchar_t* caption, UINT) {
  fwprintf(g_report ? g_report : stderr, L"message box \"%ls\": %ls\n", caption ? caption : L"", text ? text : L"");
  return IDOK;
}

// The editor finds lib\ under its working folder: the folder of this program.
void WorkInProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  for (DWORD i = n; i > 0; --i) {
    if (path[i - 1] == L'\\') {
      path[i - 1] = L'\0';
      SetCurrentDirectoryW(path);
      return;
    }
  }
}

struct Shot {
  const wchar_t* name;
  int width, height;  // outer size of the main window
  bool scrollRight;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const std::wstring folder = __argc > 1 ? __wargv[1] : L".";
  WorkInProgramFolder();

  // Start-up times: from nothing to a shown, painted window.
  std::vector<double> times;
  for (int run = 0; run < 11; ++run) {
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    auto* app = new App;
    app->seams.messageBox = ReportMessage;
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
      HWND main = started.window;
      if (FILE* f = _wfopen((folder + L"\\startup.txt").c_str(), L"w")) {
        fprintf(f, "first start to a painted window: %.1f ms\n", times[0]);
        fprintf(f, "ten more starts: median %.1f ms, slowest %.1f ms\n", sorted[sorted.size() / 2], sorted.back());
        g_report = f;
        TimeFullFile(*app, main, folder, f);
        g_report = nullptr;
        fclose(f);
      }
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
      // Each tab right after a player switch by a click, painted only as a
      // switch paints it (no redraw of everything first): what a user sees.
      SetWindowPos(main, nullptr, 20, 20, shots[0].width, shots[0].height, SWP_NOZORDER);
      SendMessageW(main, WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(app->window.scrollBar));
      HWND list = GetDlgItem(main, zem::kIdPlayerList);
      for (int tab = 0; tab < 3; ++tab) {
        SendMessageW(app->window.tabControl, TCM_SETCURFOCUS, tab, 0);
        SetFocus(list);
        Settle(main);
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, 2 + tab, reinterpret_cast<LPARAM>(&r));
        const LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        for (int i = 0; i < 3; ++i) {
          Pump(main);
          UpdateWindow(main);
          GdiFlush();
          Sleep(150);
        }
        SaveWindowPicture(main, folder + L"\\switched-" + tabs[tab] + L".bmp");
      }
    }
    SendMessageW(started.window, WM_CLOSE, 0, 0);
    Pump(started.window);
    delete app;
  }
  return 0;
}
