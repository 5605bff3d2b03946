/*
 * Turns the open file's records into two reports, a comparison with a second EDIT file and a
 * roster export. The comparison passes from the command to a file dialog and then, as a request on
 * the command's stack, to a modal dialog that does the comparing while it is being initialised.
 * The export needs no dialog and speaks up only when writing fails. Both read app.state, so edits
 * still in the controls count only once they are committed.
 */
#include "ui/report_commands.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "editfile/file_io.h"
#include "reports/edit_comparison.h"
#include "reports/roster_export.h"
#include "resources/resource.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"

namespace zem {
namespace {

constexpr wchar_t kErrorCaption[] = L"Error!";

struct ComparisonRequest {
  App* app;
  std::filesystem::path b;
};

void ShowComparisonFailure(App& app, const LoadError& error) {
  wchar_t text[256];
  std::swprintf(text, 256,
                L"File decryption failed with code %d.\nThe EDIT file is from a different PES version and cannot be "
                L"used for comparison.",
                error.code());
  app.seams.messageBox(app.window.mainWindow, text, kErrorCaption, MB_OK | MB_ICONWARNING);
}

// What the window showed when the file dialog opened.
struct OpenFileSeen {
  HWND window;
  uint32_t releases;
  int edition;

  explicit OpenFileSeen(const App& app)
      : window(app.window.mainWindow), releases(app.state.releases), edition(app.state.edition) {}
  // The dialog has no owner: while it was up the user may have opened another
  // file or closed the window.
  bool StillShown(const App& app) const {
    // Windows may reuse a destroyed window's handle, so IsWindow alone does not prove that this is
    // still the main window.
    return IsWindow(window) && app.window.mainWindow == window && FileIsOpen(app.state) &&
           app.state.releases == releases && app.state.edition == edition;
  }
};

std::wstring WideOf(const char* text) {
  std::wstring out;
  // The cast keeps bytes above 0x7F positive where char is signed: 0xE9 becomes 0x00E9, not
  // 0xFFE9.
  for (const char* c = text; *c; ++c) out.push_back(static_cast<unsigned char>(*c));
  return out;
}

}  // namespace

INT_PTR CALLBACK ComparisonDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto& request = *reinterpret_cast<const ComparisonRequest*>(lp);
      App& app = *request.app;
      // Starts as a failure, so that a bad_alloc, which skips the assignment, leaves an error to
      // report.
      std::variant<Comparison, LoadError> result = LoadError{LoadErrorKind::OutOfMemory, ""};
      try {
        result = CompareEditFiles(app.state, request.b);
      } catch (const std::bad_alloc&) {
        // reported below with the out-of-memory code
      }
      if (const LoadError* e = std::get_if<LoadError>(&result)) {
        ShowComparisonFailure(app, *e);
        // Ended during initialisation, the dialog is never shown; the user sees only the message
        // box.
        EndDialog(dialog, IDC_RESULT_BUTTON);
        return TRUE;
      }
      const std::u16string& report = std::get<Comparison>(result).report;
      SetDlgItemTextW(dialog, IDC_RESULT_TEXT, reinterpret_cast<const wchar_t*>(report.c_str()));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_RESULT_BUTTON) EndDialog(dialog, IDC_RESULT_BUTTON);
      return TRUE;  // Esc (IDCANCEL) does not end it
    default: return FALSE;
  }
}

void CompareEditsCommand(App& app) {
  if (!FileIsOpen(app.state)) return;
  MirrorUpdate(app, CommitCurrentView(app.state, ReadWindowValues(app)));

  // Empty on entry, because the file dialog takes what the buffer holds as the initial file name.
  wchar_t path[MAX_PATH] = {};
  wchar_t title[64];
  std::swprintf(title, 64, L"Select PES%d EDIT file for comparison", app.state.edition);
  OPENFILENAMEW request = FileDialogRequest(nullptr, path, title, OFN_FILEMUSTEXIST);
  const OpenFileSeen seen(app);
  if (!app.seams.openFileDialog(request)) return;
  if (!seen.StillShown(app)) return;

  ComparisonRequest comparison{&app, std::filesystem::path(path)};
  // The request may live on this stack because the call returns only after the dialog has ended.
  app.seams.modalDialog(app.window.mainWindow, IDD_RESULT, ComparisonDialogProc,
                        reinterpret_cast<LPARAM>(&comparison));
}

void OutputRostersCommand(App& app) {
  if (app.state.players.empty()) return;
  const std::string bytes = ExportRosters(app.state.edition, app.state.players, app.state.teams);
  const std::filesystem::path file{std::string(kRosterFileName)};
  const FileIoError e =
      WriteFileReplacing(file, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (e == FileIoError::None) return;
  // The error_code overload reports a file system error without throwing; if it fails, the message
  // names the relative path.
  std::error_code ec;
  const std::filesystem::path shown = std::filesystem::absolute(file, ec);
  const std::wstring text = L"The rosters could not be written to " + (ec ? file : shown).wstring() + L":\n" +
                            WideOf(Describe(e)) + L".";
  app.seams.messageBox(app.window.mainWindow, text.c_str(), kErrorCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace zem
