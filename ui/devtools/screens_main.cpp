// zem_screens: starts the editor's main window in-process, the way the editor
// does, and
//   - times start-up up to a shown, painted window (the first start and ten
//     more, each from nothing to painted, and on to the end of the messages
//     waiting then), written to startup.txt;
//   - with --phases after the folder, instead splits the first start into
//     its phases (the time before wWinMain, each window created, each paint,
//     the libraries loaded on the way), written to phases.txt, and ends;
//     with --starts, only times the starts (startup.txt) and ends;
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
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <tlhelp32.h>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/open_anywhere.h"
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
  // What the last redraw painted reaches the screen when the window system
  // next handles this thread's messages; a picture taken before that may
  // show a paint half done.
  Pump(main);
  Sleep(50);
  Pump(main);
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

// The phases of one start: a CBT hook stamps each window as it is created,
// the send hooks stamp the start and end of each paint, erase and non-client
// paint, and of the main window's show. Between two creations the time goes
// to the first: its set-up messages (font, range, items) follow it.
struct Stamp {
  LARGE_INTEGER at;
  std::wstring what;  // "create CLASS id N (parent CLASS)", "show", ...
};
std::vector<Stamp> g_stamps;
struct PaintCost {
  double total = 0;
  int count = 0;
};
std::map<std::wstring, PaintCost> g_paints;  // "WM_PAINT CLASS" -> time spent
std::vector<std::pair<HWND, LARGE_INTEGER>> g_paintStarts;  // nested sends

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

LRESULT CALLBACK CbtStamp(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND) {
    const auto* created = reinterpret_cast<const CBT_CREATEWNDW*>(lp)->lpcs;
    std::wstring what = L"create ";
    if (IS_INTRESOURCE(created->lpszClass)) {
      what += L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(created->lpszClass));
    } else {
      what += created->lpszClass;
    }
    if (created->style & WS_CHILD) {
      what += L" id " + std::to_wstring(reinterpret_cast<INT_PTR>(created->hMenu));
      what += L" in " + ClassOf(created->hwndParent);
    }
    Stamp s{};
    QueryPerformanceCounter(&s.at);
    s.what = what;
    g_stamps.push_back(s);
  }
  (void)wp;
  return CallNextHookEx(nullptr, code, wp, lp);
}

const wchar_t* Timed(UINT message) {
  switch (message) {
    case WM_PAINT: return L"WM_PAINT";
    case WM_ERASEBKGND: return L"WM_ERASEBKGND";
    case WM_NCPAINT: return L"WM_NCPAINT";
    case WM_CTLCOLORSTATIC: return L"WM_CTLCOLORSTATIC";
    case WM_CTLCOLORBTN: return L"WM_CTLCOLORBTN";
    case WM_CTLCOLOREDIT: return L"WM_CTLCOLOREDIT";
    case WM_CTLCOLORDLG: return L"WM_CTLCOLORDLG";
    case WM_SHOWWINDOW: return L"WM_SHOWWINDOW";
    case WM_SETFONT: return L"WM_SETFONT";
    case WM_SIZE: return L"WM_SIZE";
    case WM_WINDOWPOSCHANGED: return L"WM_WINDOWPOSCHANGED";
    default: return nullptr;
  }
}

// ZEM_PHASES_TRACE=CLASS: every message sent to a window of that class
// during the start, in order, among the creation stamps.
std::wstring g_traceClass;

LRESULT CALLBACK SendStampBefore(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && !g_traceClass.empty() && ClassOf(m->hwnd) == g_traceClass) {
    Stamp s{};
    QueryPerformanceCounter(&s.at);
    wchar_t text[80];
    swprintf(text, 80, L"  message 0x%04x (%u, %ld) to %p", m->message, static_cast<unsigned>(m->wParam),
             static_cast<long>(m->lParam), static_cast<void*>(m->hwnd));
    s.what = text;
    g_stamps.push_back(s);
  }
  if (code == HC_ACTION && Timed(m->message)) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    g_paintStarts.push_back({m->hwnd, now});
    // The main window's own steps go into the order of steps.
    if (!(GetWindowLongW(m->hwnd, GWL_STYLE) & WS_CHILD) && m->message != WM_CTLCOLORBTN &&
        m->message != WM_CTLCOLORSTATIC && m->message != WM_CTLCOLOREDIT) {
      g_stamps.push_back({now, std::wstring(Timed(m->message)) + L" to " + ClassOf(m->hwnd)});
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK SendStampAfter(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
  if (code == HC_ACTION && Timed(m->message) && !g_paintStarts.empty()) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Outer sends include the inner ones (a page's paint sends its children
    // WM_CTLCOLOR...): both are counted, each under its own name.
    for (size_t i = g_paintStarts.size(); i > 0; --i) {
      if (g_paintStarts[i - 1].first != m->hwnd) continue;
      PaintCost& cost = g_paints[std::wstring(Timed(m->message)) + L" " + ClassOf(m->hwnd)];
      cost.total += Milliseconds(g_paintStarts[i - 1].second, now);
      ++cost.count;
      g_paintStarts.erase(g_paintStarts.begin() + static_cast<std::ptrdiff_t>(i - 1));
      break;
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

std::vector<std::wstring> LoadedModules() {
  std::vector<std::wstring> out;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  if (snap == INVALID_HANDLE_VALUE) return out;
  MODULEENTRY32W m{};
  m.dwSize = sizeof m;
  for (BOOL more = Module32FirstW(snap, &m); more; more = Module32NextW(snap, &m)) out.push_back(m.szModule);
  CloseHandle(snap);
  std::sort(out.begin(), out.end());
  return out;
}

// Milliseconds from the process's creation to now.
double SinceProcessCreation() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

// One start taken step by step as StartEditor takes it, each step timed,
// its phases written to phases.txt. A CBT hook stamps each window as it is
// created (ZEM_PHASES_PAINT=1: instead, the send hooks time each message the
// first paint sends; either hook slows what it watches, so the other steps are
// timed without it).
int WritePhases(HINSTANCE instance, const std::wstring& folder, double beforeMain,
                const std::vector<std::wstring>& modulesAtMain) {
  FILE* f = _wfopen((folder + L"\\phases.txt").c_str(), L"w");
  if (!f) return 1;
  const bool paints = getenv("ZEM_PHASES_PAINT") != nullptr;
  // ZEM_PHASES_WARM=1: one whole start and close first, so that what only
  // the first start pays is left out.
  if (getenv("ZEM_PHASES_WARM")) {
    auto* warm = new App;
    warm->seams.messageBox = ReportMessage;
    const zem::StartResult started = zem::StartEditor(*warm, instance, SW_SHOWNORMAL);
    if (started.window) {
      Pump(started.window);
      SendMessageW(started.window, WM_CLOSE, 0, 0);
      Pump(started.window);
    }
    delete warm;
  }
  fprintf(f, "process creation to wWinMain: %.1f ms\n", beforeMain);
  LARGE_INTEGER t[8];
  QueryPerformanceCounter(&t[0]);
  auto* app = new App;
  app->seams.messageBox = ReportMessage;
  app->window.instance = instance;
  zem::RegisterMainWindowClass(instance);
  QueryPerformanceCounter(&t[1]);
  app->seams.bindCrypter(app->crypter, app->state);
  QueryPerformanceCounter(&t[2]);
  zem::LoadRecentFileList(*app);
  QueryPerformanceCounter(&t[3]);
  HHOOK cbt = paints ? nullptr : SetWindowsHookExW(WH_CBT, CbtStamp, nullptr, GetCurrentThreadId());
  if (const char* trace = getenv("ZEM_PHASES_TRACE")) g_traceClass.assign(trace, trace + strlen(trace));
  HHOOK traced =
      g_traceClass.empty() ? nullptr : SetWindowsHookExW(WH_CALLWNDPROC, SendStampBefore, nullptr, GetCurrentThreadId());
  HWND main = zem::CreateMainWindow(*app, instance);
  if (cbt) UnhookWindowsHookEx(cbt);
  QueryPerformanceCounter(&t[4]);
  if (!main) return 1;
  ShowWindow(main, SW_SHOWNORMAL);
  QueryPerformanceCounter(&t[5]);
  HHOOK before = paints ? SetWindowsHookExW(WH_CALLWNDPROC, SendStampBefore, nullptr, GetCurrentThreadId()) : nullptr;
  HHOOK after = paints ? SetWindowsHookExW(WH_CALLWNDPROCRET, SendStampAfter, nullptr, GetCurrentThreadId()) : nullptr;
  UpdateWindow(main);
  if (before) UnhookWindowsHookEx(before);
  if (after) UnhookWindowsHookEx(after);
  QueryPerformanceCounter(&t[6]);
  PostMessageW(main, zem::kFinishStartMessage, 0, 0);  // as the start does
  // The first pump, message by message.
  std::wstring pumped;
  {
    MSG msg;
    LARGE_INTEGER a = t[6], b;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) zem::RouteMessage(main, msg);
      QueryPerformanceCounter(&b);
      wchar_t text[96];
      swprintf(text, 96, L"  %7.2f ms  0x%04x to %ls\n", Milliseconds(a, b), msg.message,
               msg.hwnd ? ClassOf(msg.hwnd).c_str() : L"the thread");
      pumped += text;
      a = b;
    }
  }
  QueryPerformanceCounter(&t[7]);
  if (traced) UnhookWindowsHookEx(traced);
  const char* const names[] = {"class registration", "crypter binding", "recent files read",
                               paints ? "main window created" : "main window created (with the CBT hook)",
                               "shown", paints ? "first paint (with the send hooks)" : "first paint",
                               "first pump"};
  fprintf(f, "start to a painted window: %.1f ms (%.1f ms to its first messages handled)\n", Milliseconds(t[0], t[6]),
          Milliseconds(t[0], t[7]));
  for (int i = 0; i < 7; ++i) fprintf(f, "  %7.2f ms  %s\n", Milliseconds(t[i], t[i + 1]), names[i]);
  fwprintf(f, L"the first pump, each message from the end of the one before (the time to take it included):\n%ls",
           pumped.c_str());
  const LARGE_INTEGER t0 = t[3];
  const LARGE_INTEGER shown = traced ? t[7] : t[4];
  // Creation: from the start to the main window, then each window to the
  // next; the last one runs to the end of StartEditor (show and first paint).
  std::map<std::wstring, PaintCost> byClass;
  const bool all = getenv("ZEM_PHASES_ALL") != nullptr;
  LARGE_INTEGER previous = t0;
  std::wstring previousWhat = L"CreateMainWindow to its WM_NCCREATE";
  auto account = [&](const LARGE_INTEGER& to) {
    const double ms = Milliseconds(previous, to);
    std::wstring key = previousWhat.substr(0, previousWhat.find(L" id "));
    if (previousWhat.rfind(L"create ", 0) == 0 && previousWhat.find(L" in ") != std::wstring::npos &&
        key.find(L" in ") == std::wstring::npos) {
      key += L" in " + previousWhat.substr(previousWhat.find(L" in ") + 4);
    }
    byClass[key].total += ms;
    ++byClass[key].count;
    if (ms > 2.0 || all) fwprintf(f, L"  %7.2f ms  %ls\n", ms, previousWhat.c_str());
  };
  fprintf(f, all ? "steps, in order:\n" : "steps over 2 ms, in order:\n");
  for (const Stamp& s : g_stamps) {
    account(s.at);
    previous = s.at;
    previousWhat = s.what;
  }
  account(shown);
  fprintf(f, "time from each kind of window's creation to the next creation (the last: to the window's return):\n");
  for (const auto& [what, cost] : byClass) {
    fwprintf(f, L"  %7.2f ms  %3d x  %ls\n", cost.total, cost.count, what.c_str());
  }
  fprintf(f, "messages sent by the first paint, by kind and class (nested ones inside their outer ones too):\n");
  for (const auto& [what, cost] : g_paints) {
    fwprintf(f, L"  %7.2f ms  %3d x  %ls\n", cost.total, cost.count, what.c_str());
  }
  const std::vector<std::wstring> modulesAfter = LoadedModules();
  fprintf(f, "libraries loaded before wWinMain:");
  for (const std::wstring& m : modulesAtMain) fwprintf(f, L" %ls", m.c_str());
  fprintf(f, "\nlibraries loaded during the start:");
  for (const std::wstring& m : modulesAfter) {
    if (std::find(modulesAtMain.begin(), modulesAtMain.end(), m) == modulesAtMain.end()) fwprintf(f, L" %ls", m.c_str());
  }
  fprintf(f, "\n");
  fclose(f);
  SendMessageW(main, WM_CLOSE, 0, 0);
  Pump(main);
  delete app;
  return 0;
}

struct Shot {
  const wchar_t* name;
  int width, height;  // outer size of the main window
  bool scrollRight;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const double beforeMain = SinceProcessCreation();
  const std::vector<std::wstring> modulesAtMain = LoadedModules();
  const std::wstring folder = __argc > 1 ? __wargv[1] : L".";
  WorkInProgramFolder();
  if (__argc > 2 && std::wstring(__wargv[2]) == L"--phases") {
    return WritePhases(instance, folder, beforeMain, modulesAtMain);
  }
  const bool startsOnly = __argc > 2 && std::wstring(__wargv[2]) == L"--starts";

  // Start-up times: from nothing to a shown, painted window (the editor's
  // start returns then), and on to the end of the messages waiting then
  // (what the start left for its first messages included).
  std::vector<double> times, settled;
  for (int run = 0; run < 11; ++run) {
    LARGE_INTEGER t0, t1, t2;
    QueryPerformanceCounter(&t0);
    auto* app = new App;
    app->seams.messageBox = ReportMessage;
    const zem::StartResult started = zem::StartEditor(*app, instance, SW_SHOWNORMAL);
    if (!started.window) return 1;
    QueryPerformanceCounter(&t1);
    Pump(started.window);
    QueryPerformanceCounter(&t2);
    times.push_back(Milliseconds(t0, t1));
    settled.push_back(Milliseconds(t0, t2));
    if (run == 10) {
      // Keep the last one for the photographs.
      const auto medianOfTen = [](const std::vector<double>& all) {
        std::vector<double> sorted(all.begin() + 1, all.end());
        std::sort(sorted.begin(), sorted.end());
        return std::pair{sorted[sorted.size() / 2], sorted.back()};
      };
      const auto [median, slowest] = medianOfTen(times);
      const auto [settledMedian, settledSlowest] = medianOfTen(settled);
      HWND main = started.window;
      if (FILE* f = _wfopen((folder + L"\\startup.txt").c_str(), L"w")) {
        fprintf(f, "first start to a painted window: %.1f ms (%.1f ms to its first messages handled)\n", times[0],
                settled[0]);
        fprintf(f, "process creation to wWinMain: %.1f ms, to the first painted window: %.1f ms\n", beforeMain,
                beforeMain + times[0]);
        fprintf(f, "ten more starts: median %.1f ms, slowest %.1f ms (to their first messages handled: median %.1f ms, "
                   "slowest %.1f ms)\n",
                median, slowest, settledMedian, settledSlowest);
        if (!startsOnly) {
          g_report = f;
          TimeFullFile(*app, main, folder, f);
          g_report = nullptr;
        }
        fclose(f);
      }
      if (startsOnly) {
        SendMessageW(main, WM_CLOSE, 0, 0);
        Pump(main);
        delete app;
        return 0;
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
