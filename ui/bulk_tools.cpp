/*
 * Carries out the bulk edits in one of two ways. Some tools compute a list of control writes from
 * the texts on screen and hand it to WriteAll; others change the player records directly and then
 * refill the controls through ShowPlayerView and MirrorUpdate. The four modeless dialogs share one
 * procedure template and one opener template, and the ToolDialog argument selects their handle
 * slot, start values and OK action. The App pointer reaches a dialog as its creation parameter and
 * is kept in DWLP_USER. A handle slot is filled on opening and cleared on WM_DESTROY, and
 * RouteToolDialogMessage relies on these slots.
 */
#include "ui/bulk_tools.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tools/copy_stats.h"
#include "tools/flag_tools.h"
#include "tools/stat_tools.h"
#include "tools/view_fields.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"
#include "views/navigator.h"
#include "views/view_text.h"

namespace zem {
namespace {

constexpr std::size_t kIdCharactersShown = 6;  // of the "Player ID:" edit, into the id edits
constexpr std::size_t kIdCharactersRead = 17;  // of an id edit


// Reads at most 63 characters, since the buffer's last place holds the terminator; longer text is
// cut. An empty control and a failed read both give an empty string. The cast relies on wchar_t
// being 16 bits wide, as it is on Windows.
std::u16string DialogText(HWND dialog, int id) {
  wchar_t buffer[64] = {};
  const int n = GetDlgItemTextW(dialog, id, buffer, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(n > 0 ? n : 0));
}

// A string_view need not end in a null character, which SetDlgItemTextW requires, so the text is
// copied first.
void SetDialogText(HWND dialog, int id, std::u16string_view text) {
  const std::wstring wide(text.begin(), text.end());
  SetDlgItemTextW(dialog, id, wide.c_str());
}

std::u16string MainText(App& app, ViewPage page, int id) {
  return ReadControl(app.window, page, id, ValueKind::Text).text;
}

// Which tool dialog a window is, and where its handle is kept.
enum class ToolDialog { SetStats, BumpStats, CopyStats, SwapStats };

// Returns a reference, so that opening a dialog and destroying it write to the same slot. Swap
// leaves the switch for the final return, which gives every path a result.
HWND& HandleOf(App& app, ToolDialog d) {
  switch (d) {
    case ToolDialog::SetStats: return app.window.setStatsDialog;
    case ToolDialog::BumpStats: return app.window.bumpStatsDialog;
    case ToolDialog::CopyStats: return app.window.copyStatsDialog;
    case ToolDialog::SwapStats: break;
  }
  return app.window.swapStatsDialog;
}

struct DialogStart {
  App* app;
  ToolDialog which;
};

// Null until WM_INITDIALOG has stored the pointer. Windows sends a dialog some messages before
// that one (WM_SETFONT, for example), and the procedure must leave those unhandled.
App* AppOfDialog(HWND dialog) { return reinterpret_cast<App*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// The window's own small icon: the window owns it and outlives its dialogs.
void GiveSmallIcon(const App& app, HWND dialog) {
  SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app.window.smallIcon));
}

// --- The set and bump dialogs ------------------------------------------------

void InitSetStats(App& app, HWND dialog) {
  SendDlgItemMessageW(dialog, IDC_STAT_SPIN, UDM_SETRANGE32, kLowestStat, kHighestStat);
  // The first stat edit of the main window supplies the proposed value, cut to two characters.
  SetDialogText(dialog, IDC_STAT_VALUE, FirstCharacters(MainText(app, ViewPage::Stats, StatEditIds()[0]), 2));
}

// The text goes on as typed: an up-down's range limits its arrows, not what the user types into
// the edit.
void SetStatsOk(App& app, HWND dialog) { WriteAll(app, SetAllStatsWrites(DialogText(dialog, IDC_STAT_VALUE))); }

constexpr int kSmallestChange = -10, kLargestChange = 10;  // the up-down's range

void InitBumpStats(App& app, HWND dialog) {
  // The lower bound is negative and is widened with its sign to fit WPARAM; the control reads it
  // back as the signed number -10.
  SendDlgItemMessageW(dialog, IDC_STAT_SPIN, UDM_SETRANGE32, static_cast<WPARAM>(kSmallestChange), kLargestChange);
  // Proposes the change applied last, which BumpStatsOk keeps in the editor state, so the same
  // step can be repeated by reopening the dialog.
  SetDialogText(dialog, IDC_STAT_VALUE, FormatNumber(app.state.lastStatChange));
}

// The stats are read from the main window's edits, not from the records, so typing that is not yet
// stored is counted too. The texts are gathered in the order of StatEditIds.
void BumpStatsOk(App& app, HWND dialog) {
  const int32_t change = ParseStatChange(DialogText(dialog, IDC_STAT_VALUE));
  std::vector<std::u16string> texts;
  for (int id : StatEditIds()) texts.push_back(MainText(app, ViewPage::Stats, id));
  WriteAll(app, BumpStatsWrites(texts, change));
  app.state.lastStatChange = change;
}

// --- The copy and swap dialogs -------------------------------------------------

int FirstIdEdit(ToolDialog d) { return d == ToolDialog::SwapStats ? IDC_SWAP_FIRST : IDC_COPY_SOURCE; }
int SecondIdEdit(ToolDialog d) { return d == ToolDialog::SwapStats ? IDC_SWAP_SECOND : IDC_COPY_DESTINATION; }

// Both edits start with the shown player's id, so the user has to replace just one of them. If no
// control is bound to the id field, both start empty.
void InitPlayerPair(App& app, HWND dialog, ToolDialog d) {
  const PlayerControl* id_edit = ControlOfField(PlayerField::player_id);
  const std::u16string shown = id_edit ? MainText(app, id_edit->page, id_edit->id) : std::u16string();
  SetDialogText(dialog, FirstIdEdit(d), FirstCharacters(shown, kIdCharactersShown));
  SetDialogText(dialog, SecondIdEdit(d), FirstCharacters(shown, kIdCharactersShown));
}

// The cut to 17 characters keeps the number within int64_t, which holds any number of up to 18
// decimal digits.
int64_t IdOf(HWND dialog, int edit) { return ParseNumber(FirstCharacters(DialogText(dialog, edit), kIdCharactersRead)); }

// "&Copy" and "&Swap": the on-screen edits are stored first (player and
// team, as every command that reads the records does), then the records
// change and the shown player is shown again. The dialogs outlive the file
// they were opened for: without a file, or with nobody on screen, nothing
// happens.
void CopyOrSwap(App& app, HWND dialog, ToolDialog d) {
  EditorState& st = app.state;
  if (!PlayersLoaded(app) || OnScreenPlayer(st) < 0) return;
  // Without this, a copy from the shown player would use values older than those on screen, and
  // the refresh below would overwrite what was typed.
  CommitView(app);
  const int64_t first = IdOf(dialog, FirstIdEdit(d));
  const int64_t second = IdOf(dialog, SecondIdEdit(d));
  const bool changed = d == ToolDialog::SwapStats ? SwapPlayerStats(st.players, first, second)
                                                 : CopyPlayerStats(st.players, first, second);
  // When the tool reports no change, the controls are left alone.
  if (!changed) return;
  ViewUpdate u;
  // The shown player may be one of the two whose record has just changed, so its controls are
  // filled again from the record.
  u.writes = ShowPlayerView(st, OnScreenPlayer(st));
  MirrorUpdate(app, u);
}

// --- One procedure for the four dialogs --------------------------------------

// The bump dialog hands the focus to the player list: also as the control the
// main window gives it back to when it is activated again, which may happen
// only after this returns.
void CloseToolDialog(App& app, HWND dialog, ToolDialog d) {
  const bool to_list = d == ToolDialog::BumpStats && app.window.playerList;
  if (to_list) app.window.savedFocus = app.window.playerList;
  // A modeless dialog is ended by DestroyWindow, not EndDialog. WM_DESTROY is handled inside this
  // call and clears the handle slot.
  DestroyWindow(dialog);
  if (to_list) SetFocus(app.window.playerList);
}

// Instantiated once per dialog, so each window has its own procedure and the kind needs no storage
// at run time. The if constexpr branches of the other kinds are discarded.
template <ToolDialog kWhich>
INT_PTR CALLBACK ToolDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  App* app = message == WM_INITDIALOG ? reinterpret_cast<App*>(lp) : AppOfDialog(dialog);
  if (!app) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lp);
      GiveSmallIcon(*app, dialog);
      if constexpr (kWhich == ToolDialog::SetStats) InitSetStats(*app, dialog);
      if constexpr (kWhich == ToolDialog::BumpStats) InitBumpStats(*app, dialog);
      if constexpr (kWhich == ToolDialog::CopyStats || kWhich == ToolDialog::SwapStats) InitPlayerPair(*app, dialog, kWhich);
      // TRUE lets the dialog manager put the focus on the first control.
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DIALOG_OK:
          if constexpr (kWhich == ToolDialog::SetStats) SetStatsOk(*app, dialog);
          if constexpr (kWhich == ToolDialog::BumpStats) BumpStatsOk(*app, dialog);
          if constexpr (kWhich == ToolDialog::CopyStats || kWhich == ToolDialog::SwapStats) {
            CopyOrSwap(*app, dialog, kWhich);
            return TRUE;  // these stay open for further copies
          }
          CloseToolDialog(*app, dialog, kWhich);
          return TRUE;
        // IDCANCEL is what the dialog manager sends for Esc; the other id is the template's own.
        // Both close without applying anything.
        case IDC_DIALOG_CANCEL:
        case IDCANCEL:
          CloseToolDialog(*app, dialog, kWhich);
          return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE:
      CloseToolDialog(*app, dialog, kWhich);
      return TRUE;
    case WM_DESTROY:
      // A slot left filled could later match an unrelated window, because Windows reuses handles,
      // and the dialog would then refuse to open. The comparison keeps a dialog from clearing a
      // slot that holds another window.
      if (HandleOf(*app, kWhich) == dialog) HandleOf(*app, kWhich) = nullptr;
      return TRUE;
    default: return FALSE;
  }
}

template <ToolDialog kWhich>
void OpenToolDialog(App& app, int templateId) {
  // A reference to the slot, so the new handle is stored where the message routing looks for it. A
  // second command while the dialog is open does nothing. If creation fails the slot holds null
  // and the next command tries again.
  HWND& handle = HandleOf(app, kWhich);
  if (handle && IsWindow(handle)) return;
  handle = CreateDialogParamW(app.window.instance, MAKEINTRESOURCEW(templateId), app.window.mainWindow,
                              ToolDialogProc<kWhich>, reinterpret_cast<LPARAM>(&app));
  if (handle) ShowWindow(handle, SW_SHOW);
}

}  // namespace

void TierPresetButton(App& app, Tier tier) { WriteAll(app, TierPresetWrites(tier)); }

// Does the same as the set dialog's OK, with the text taken from the edit on the main page.
void SetStatsButton(App& app) {
  WriteAll(app, SetAllStatsWrites(ReadControl(app.window, ViewPage::Main, kIdSetStatsEdit, ValueKind::Text).text));
}

void OpenSetStatsDialog(App& app) { OpenToolDialog<ToolDialog::SetStats>(app, IDD_SET_STATS); }
void OpenBumpStatsDialog(App& app) { OpenToolDialog<ToolDialog::BumpStats>(app, IDD_BUMP_STATS); }

void OpenCopyStatsDialog(App& app) {
  if (!PlayersLoaded(app)) return;
  OpenToolDialog<ToolDialog::CopyStats>(app, IDD_COPY_STATS);
}

void OpenSwapStatsDialog(App& app) {
  if (!PlayersLoaded(app)) return;
  OpenToolDialog<ToolDialog::SwapStats>(app, IDD_SWAP_STATS);
}

// The shown player is changed through its controls, from the values they hold now, while the
// teammates are changed in the editor state. The on-screen player's index tells the second step
// whom the first one dealt with.
void FlagToolCommand(App& app, FlagTool tool) {
  if (!PlayersLoaded(app)) return;
  const ViewValues values = ReadWindowValues(app);
  WriteAll(app, ShownPlayerFlagWrites(tool, app.state.edition, values.player));
  ApplyFlagToolToTeammates(app.state, OnScreenPlayer(app.state), tool);
}

void ToggleFpcCommand(App& app) {
  const ViewValues values = ReadWindowValues(app);
  WriteAll(app, ToggleFpcWrites(app.state.edition, values.player));
}

void FixDatabaseCommand(App& app) {
  if (!PlayersLoaded(app)) return;
  FixDatabase(app.state.players);
  const int32_t shown = OnScreenPlayer(app.state);
  // With nobody on screen the records have still been repaired; there are just no controls to
  // refill.
  if (shown < 0) return;
  ViewUpdate u;
  u.writes = ShowPlayerView(app.state, shown);
  MirrorUpdate(app, u);
}

// To be asked by the message loop before it translates and dispatches. On true the message has
// already been processed and must not be dispatched again. The search stops at the first dialog
// that takes it.
bool RouteToolDialogMessage(App& app, MSG& msg) {
  for (HWND dialog : {app.window.setStatsDialog, app.window.bumpStatsDialog, app.window.copyStatsDialog,
                      app.window.swapStatsDialog}) {
    if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) return true;
  }
  return false;
}

}  // namespace zem
