/*
 * Both commands take the team from app.state.selectedTeam, do nothing when it is out of range, and
 * reach their dialogs and message boxes through app.seams. An export stores the on-screen edits,
 * builds the file's bytes in memory and hands them to WriteFileReplacing. An import reads the file
 * first, lets ImportOptionsDialogProc set two flags in the EditorState, and only then changes the
 * records and sends ShowImportedSquad's update through MirrorUpdate.
 */
#include "ui/squad_commands.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "editfile/file_io.h"
#include "resources/resource.h"
#include "squadfile/squad_file.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"
#include "views/navigator.h"

namespace zem {
namespace {

constexpr wchar_t kErrorCaption[] = L"Error!";

// Widens each char by itself, which is right only for 7-bit text; text that may hold other bytes
// goes through WideOfAnsi.
std::wstring WideOfAscii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// 8-bit text as the thread's ANSI code page reads it.
std::wstring WideOfAnsi(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here. The
  // first call below only counts the characters; as the length is passed, no terminator is
  // counted.
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// `path` is both the proposed name and the result, so it must outlive the request. One set of
// flags serves both dialogs: the overwrite prompt matters only when saving.
OPENFILENAMEW SquadFileRequest(HWND owner, wchar_t* path, const wchar_t* title) {
  return FileDialogRequest(owner, path, title, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
}

void ShowExportFailure(App& app, const std::filesystem::path& path, FileIoError e, const std::string& reason) {
  std::wstring text = L"The squad settings could not be saved to " + path.wstring() + L": " + WideOfAscii(Describe(e));
  if (!reason.empty()) text += L" (" + WideOfAnsi(reason) + L")";
  text += L".\nA file that was there before is as it was.";
  app.seams.messageBox(app.window.mainWindow, text.c_str(), kErrorCaption, MB_OK | MB_ICONWARNING);
}

void ShowVersionError(App& app) {
  const std::wstring text = WideOfAscii(SquadVersionErrorText());
  const std::wstring caption = WideOfAscii(kSquadVersionErrorCaption);
  app.seams.messageBox(app.window.mainWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// Each flag adds its group. With both boxes clear the import still runs, with kNoSettings.
SettingsGroups ChosenGroups(const EditorState& st) {
  return static_cast<SettingsGroups>((st.importGameplay ? kGameplaySettings : kNoSettings) |
                                     (st.importAesthetic ? kAestheticSettings : kNoSettings));
}

// With 20 teams, 0 to 19 pass, while -1 and 20 are refused; the callers cast the index to an
// unsigned type only after this check.
bool ValidTeam(const EditorState& st, int32_t t) { return t >= 0 && t < TeamCount(st); }

}  // namespace

void ExportSquad(App& app, HWND owner) {
  const int32_t team = app.state.selectedTeam;
  if (!ValidTeam(app.state, team)) return;
  // Must come before the record is read for the export, or the file would lack the edits still on
  // the pages. They stay stored even if the save dialog is cancelled.
  CommitView(app);
  const TeamRecord& t = app.state.teams[static_cast<std::size_t>(team)];
  wchar_t path[MAX_PATH] = {};
  const std::wstring name = WideOfAnsi(DefaultSquadFileName(t));
  // copy() adds no terminator: the zeroed buffer and the limit supply it. A name of 300 characters
  // is cut to 259, and the last element stays null.
  name.copy(path, MAX_PATH - 1);
  OPENFILENAMEW request = SquadFileRequest(owner, path, L"Save squad settings");
  if (!app.seams.saveFileDialog(request)) return;
  const std::filesystem::path target(path);
  const std::vector<uint8_t> bytes = ExportSquad(app.state.edition, app.state.players, t);
  std::string reason;
  if (const FileIoError e = WriteFileReplacing(target, bytes, &reason); e != FileIoError::None) {
    ShowExportFailure(app, target, e, reason);
  }
}

void ImportSquad(App& app, HWND owner) {
  const int32_t team = app.state.selectedTeam;
  if (!ValidTeam(app.state, team)) return;
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW request = SquadFileRequest(owner, path, L"Load squad settings");
  if (!app.seams.openFileDialog(request)) return;
  SquadFile file;
  // A result that converts to true is a failure; no record has been touched by then.
  if (ReadSquadFile(std::filesystem::path(path), file)) {
    ShowVersionError(app);
    return;
  }
  // The dialog works on the state through this pointer, which stays valid because the call is
  // modal. A result other than IDC_DIALOG_OK, including a dialog that could not be opened, ends
  // the import.
  const INT_PTR chosen = app.seams.modalDialog(app.window.mainWindow, IDD_IMPORT_SQUAD, ImportOptionsDialogProc, reinterpret_cast<LPARAM>(&app.state));
  if (chosen != IDC_DIALOG_OK) return;
  ImportSquad(file, app.state.edition, app.state.players, app.state.teams[static_cast<std::size_t>(team)],
              ChosenGroups(app.state));
  MirrorUpdate(app, ShowImportedSquad(app.state));
}

INT_PTR CALLBACK ImportOptionsDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      // WM_COMMAND does not carry the state's pointer, so it is kept with the dialog for the OK
      // button.
      SetWindowLongPtrW(dialog, DWLP_USER, lp);
      const auto* st = reinterpret_cast<const EditorState*>(lp);
      CheckDlgButton(dialog, IDC_IMPORT_GAMEPLAY, st->importGameplay ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_IMPORT_AESTHETIC, st->importAesthetic ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      // The dialog ends only through its two buttons.
      switch (LOWORD(wp)) {
        case IDC_DIALOG_OK: {
          auto* st = reinterpret_cast<EditorState*>(GetWindowLongPtrW(dialog, DWLP_USER));
          // The flags change only here, so a cancel keeps the earlier choice, and the next import
          // starts from the stored one.
          st->importGameplay = IsDlgButtonChecked(dialog, IDC_IMPORT_GAMEPLAY) == BST_CHECKED;
          st->importAesthetic = IsDlgButtonChecked(dialog, IDC_IMPORT_AESTHETIC) == BST_CHECKED;
          EndDialog(dialog, IDC_DIALOG_OK);
          return TRUE;
        }
        case IDC_DIALOG_CANCEL: EndDialog(dialog, IDC_DIALOG_CANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

ViewUpdate ShowImportedSquad(EditorState& st) {
  ViewUpdate u;
  for (int32_t row = 0; row < RowCount(st); ++row) u.renamedRows.push_back(row);
  // Without rows there is no rowToPlayer[0] to read, so the update carries no writes and no
  // selection. With three rows, rows 0, 1 and 2 are redrawn and row 0 is shown.
  if (RowCount(st) == 0) return u;
  // The stored records replace whatever the pages held.
  st.currentRow = 0;
  st.collectPending = false;
  u.writes = ShowPlayerView(st, st.rowToPlayer[0]);
  u.selectRow = 0;
  return u;
}

}  // namespace zem
