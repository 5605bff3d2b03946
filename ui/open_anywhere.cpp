/*
 * Brings a path from the command line, a drop or the recent files menu to OpenFileAnyEdition,
 * which settles the question of unsaved work before anything is opened. The recent files live in
 * app.recentFiles. Adding or removing an entry saves the list first and then rebuilds its part of
 * the File menu, so list, settings file and menu stay in step.
 */
#include "ui/open_anywhere.h"

#include <string>
#include <system_error>

#include "editfile/recent_files.h"
#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/shell.h"
#include "ui/system_functions.h"
#include "ui/unsaved_work.h"
#include "ui/window_state.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  return ec ? path : full.make_preferred();
}

HMENU FileMenu(const App& app) {
  HMENU bar = app.window.mainWindow ? GetMenu(app.window.mainWindow) : nullptr;
  return bar ? GetSubMenu(bar, 0) : nullptr;
}

// "&" in a menu text marks the mnemonic; a path's own is doubled.
std::wstring MenuText(std::size_t index, const fs::path& path) {
  // Index 0 and the path C:\R&D\a give "&1 C:\R&&D\a", which the menu shows as "1 C:\R&D\a" with
  // the 1 as its mnemonic.
  std::wstring text = L"&" + std::to_wstring(index + 1) + L" ";
  for (const wchar_t c : path.wstring()) {
    text += c;
    if (c == L'&') text += L'&';
  }
  return text;
}

void KeepRecentFiles(const App& app) {
  if (!app.recentFilesPath.empty()) SaveRecentFiles(app.recentFilesPath, app.recentFiles);
}

}  // namespace

std::optional<fs::path> FileOfCommandLine(const wchar_t* commandLine) {
  if (commandLine == nullptr || *commandLine == L'\0') return std::nullopt;
  int count = 0;
  LPWSTR* args = LazyCommandLineToArgvW(commandLine, &count);
  if (args == nullptr) return std::nullopt;
  std::optional<fs::path> file;
  if (count >= 2 && args[1][0] != L'\0') file = Absolute(fs::path(args[1]));
  // One call frees the whole argument array; the path above already holds its own copy of the
  // text.
  LocalFree(args);
  return file;
}

void OpenFromCommandLine(App& app, const wchar_t* commandLine) {
  if (const std::optional<fs::path> file = FileOfCommandLine(commandLine)) OpenFileAnyEdition(app, *file);
}

void OpenDroppedFile(App& app, HDROP drop) {
  std::wstring first;
  if (LazyDragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    const UINT length = LazyDragQueryFileW(drop, 0, nullptr, 0);
    // The length leaves out the terminating null, so a name of 12 characters needs a buffer of 13.
    // The second resize cuts the string back to the characters actually copied.
    first.resize(length + 1);
    first.resize(LazyDragQueryFileW(drop, 0, first.data(), length + 1));
  }
  // Released on every path and before the open, which may stop to ask the user; the name has been
  // copied by then.
  LazyDragFinish(drop);
  if (!first.empty()) OpenFileAnyEdition(app, Absolute(fs::path(first)));
}

void OpenFileAnyEdition(App& app, const fs::path& path) {
  if (!MayDiscardOpenFile(app)) return;
  // Set only once the open may go ahead, so a cancelled one leaves the flag as it was.
  app.state.backupPending = true;
  OpenAnyEditionInWindow(app, path);
}

void LoadRecentFileList(App& app) {
  app.recentFiles = app.recentFilesPath.empty() ? RecentFiles{} : LoadRecentFiles(app.recentFilesPath);
}

void NoteRecentFile(App& app, const fs::path& path) {
  AddRecentFile(app.recentFiles, Absolute(path));
  KeepRecentFiles(app);
  ShowRecentFilesInMenu(app);
}

void ShowRecentFilesInMenu(App& app) {
  HMENU file = FileMenu(app);
  if (!file) return;
  // Everything below "E&xit" is the list's: it is built anew.
  int exit = -1;
  for (int k = 0, n = GetMenuItemCount(file); k < n; ++k) {
    if (GetMenuItemID(file, k) == IDM_EXIT) exit = k;
  }
  if (exit < 0) return;
  while (GetMenuItemCount(file) > exit + 1) DeleteMenu(file, exit + 1, MF_BYPOSITION);
  if (!app.recentFiles.empty()) AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  // The command ids must be consecutive from IDM_RECENT_FILE_1, since the entry's index is added
  // to it.
  for (std::size_t k = 0; k < app.recentFiles.size() && k < kRecentFileCount; ++k) {
    AppendMenuW(file, MF_STRING, IDM_RECENT_FILE_1 + k, MenuText(k, app.recentFiles[k]).c_str());
  }
  // Only the File menu's own items change, never the bar: nothing to redraw.
}

void OpenRecentFileCommand(App& app, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= app.recentFiles.size()) return;
  // A copy, not a reference: removing the entry changes the list while the path is still needed
  // for the message.
  const fs::path path = app.recentFiles[static_cast<std::size_t>(index)];
  std::error_code ec;
  // Only a definite answer that the file is missing drops the entry. If the check itself fails,
  // the entry stays and the open is tried.
  if (!fs::exists(path, ec) && !ec) {
    RemoveRecentFile(app.recentFiles, path);
    KeepRecentFiles(app);
    ShowRecentFilesInMenu(app);
    const std::wstring text =
        L"The file " + path.wstring() + L" no longer exists.\nIt has been removed from the recent files.";
    app.seams.messageBox(app.window.mainWindow, text.c_str(), kMainWindowTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  OpenFileAnyEdition(app, path);
}

}  // namespace zem
