/*
 * Whether work is unsaved is worked out afresh at each call, from the records and the values on
 * the pages; no flag holds it. The title and the question before closing both rest on that answer.
 */
#include "ui/unsaved_work.h"

#include <windows.h>

#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/shell.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"
#include "views/navigator.h"

namespace zem {

bool HasUnsavedChanges(App& app) {
  if (!FileIsOpen(app.state)) return false;
  // Asked first because it settles the answer without reading the window's controls.
  if (RecordsUnsaved(app.state)) return true;
  return ViewDiffersFromRecords(app.state, ReadWindowValues(app));
}

namespace {
std::wstring FileNameOf(const App& app) { return app.state.path.filename().wstring(); }
}  // namespace

std::wstring MainWindowTitleNow(App& app) {
  if (!FileIsOpen(app.state)) return kMainWindowTitle;
  return FileNameOf(app) + (HasUnsavedChanges(app) ? L"*" : L"") + L" - " + kMainWindowTitle;
}

void RefreshTitle(App& app) {
  HWND main = app.window.mainWindow;
  if (!main) return;
  const std::wstring title = MainWindowTitleNow(app);
  wchar_t now[512] = {};
  GetWindowTextW(main, now, 512);
  if (title != now) SetWindowTextW(main, title.c_str());
}

void ScheduleTitleRefresh(App& app) {
  WindowState& w = app.window;
  if (!w.mainWindow || w.titleRefreshPosted) return;
  // While the flag is set, further calls post nothing, so ten changes in a row cost one message. A
  // failed post leaves it false, and the next call tries again.
  w.titleRefreshPosted = PostMessageW(w.mainWindow, kRefreshTitleMessage, 0, 0) != FALSE;
}

bool MayDiscardOpenFile(App& app) {
  if (!HasUnsavedChanges(app)) return true;
  const std::wstring text = L"Save changes to " + FileNameOf(app) + L"?";
  const int answer = app.seams.messageBox(app.window.mainWindow, text.c_str(), kMainWindowTitle,
                                          MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDCANCEL) return false;
  if (answer != IDYES) return true;
  // A failed save returns false, which keeps the caller from closing the file.
  return SaveOpenFile(app);
}

}  // namespace zem
