/*
 * Turns menu commands, control notifications and shortcut keys into work on the open file and the
 * window. Most shortcuts are sent back as WM_COMMAND, so that they take the same path through
 * OnCommand as the menu. Navigator events read the controls, run one step on the editor state and
 * mirror the resulting update into the window. Opening brings the pages to their base state, reads
 * the file, and then either fits the window to the edition and starts browsing or empties it. Code
 * that reads the records calls CommitView first, because typed values stay in the controls until
 * then.
 */
#include "ui/commands.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>

#include "editfile/load_error.h"
#include "editfile/open_any_edition.h"
#include "editfile/open_save.h"
#include "resources/resource.h"
#include "tools/flag_tools.h"
#include "tools/stat_tools.h"
#include "ui/bulk_tools.h"
#include "ui/controls.h"
#include "ui/find_revert.h"
#include "ui/ids.h"
#include "ui/open_anywhere.h"
#include "ui/page_adjustments.h"
#include "ui/report_commands.h"
#include "ui/squad_commands.h"
#include "ui/unsaved_work.h"
#include "ui/rule_check.h"
#include "ui/shell.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"
#include "views/player_view.h"
#include "views/team_view.h"

namespace zem {
namespace {

constexpr wchar_t kErrorCaption[] = L"Error!";

bool TeamSelected(const App& app) { return app.state.selectedTeam >= 0; }
// GetKeyState sets the top bit of its 16-bit result while a key is down, which makes the value
// negative. It reports the state as of the message being handled, not the present moment.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

void Warn(App& app, const wchar_t* text, const wchar_t* caption) {
  app.seams.messageBox(app.window.mainWindow, text, caption, MB_OK | MB_ICONWARNING);
}

// Widens byte by byte; null gives an empty string. Without the unsigned char step a byte above 127
// would be sign-extended where char is signed: 0xE9 would become 0xFFE9 instead of 0x00E9.
std::wstring WideOf(const char* text) {
  std::wstring out;
  for (const char* c = text; c && *c; ++c) out.push_back(static_cast<unsigned char>(*c));
  return out;
}

// Passed as the number source to RandomizeMotion and CreatedPlayerPreset. Results run from 0 to
// RAND_MAX, which is 32767 in the Microsoft library.
uint32_t CRandom() { return static_cast<uint32_t>(std::rand()); }

// Runs one navigator step on the values the controls hold now and mirrors
// what it changed.
template <class Step>
void RunStep(App& app, Step step) {
  // The values are taken before the step, because mirroring its update may overwrite the controls.
  const ViewValues values = ReadWindowValues(app);
  MirrorUpdate(app, step(app.state, values));
}

// --- Opening and saving ---------------------------------------------------

// The code and the general advice, then what was wrong in the error's own words.
void ShowLoadFailure(App& app, const LoadError& error) {
  std::wstring reason = WideOf(DescribeLoadError(error.kind));
  // The reason stands as a sentence of its own in the message, so it gets a capital; the format
  // adds the full stop.
  if (!reason.empty()) reason[0] = static_cast<wchar_t>(std::towupper(reason[0]));
  wchar_t text[512];
  std::swprintf(text, 512,
                L"File loading failed with code %d.\nThe EDIT file may be from a different PES version or may be "
                L"malformed.\n%ls.",
                error.code(), reason.c_str());
  Warn(app, text, kErrorCaption);
}

void LoadCommand(App& app, int edition) {
  // Asked before the file dialog, so a refusal ends the command with the open file untouched.
  if (!MayDiscardOpenFile(app)) return;
  wchar_t path[MAX_PATH] = {};
  wchar_t title[64];
  std::swprintf(title, 64, L"Open PES%d EDIT file", edition);
  OPENFILENAMEW request = FileDialogRequest(app.window.mainWindow, path, title, OFN_FILEMUSTEXIST);
  if (!app.seams.openFileDialog(request)) return;
  // Set only once a file has been chosen: a cancelled dialog leaves the open file's own setting as
  // it was.
  app.state.backupPending = true;
  OpenInWindow(app, std::filesystem::path(path), edition);
}

// The step of a save that failed: the backup copy, or the save itself.
enum class SaveStep { Backup, Save };

// The two messages differ in what they promise. A failed backup does not stop the save, so one
// save can produce both warnings, the backup's first.
void ShowSaveFailure(App& app, const LoadError& error, SaveStep step) {
  wchar_t text[512];
  if (step == SaveStep::Backup) {
    std::swprintf(text, 512, L"The backup copy could not be made (code %d: %ls).\nThe file is saved without a backup.",
                  error.code(), WideOf(DescribeLoadError(error.kind)).c_str());
  } else {
    std::swprintf(text, 512, L"Saving failed with code %d: %ls.\nThe file on disk is as it was; nothing was saved.",
                  error.code(), WideOf(DescribeLoadError(error.kind)).c_str());
  }
  Warn(app, text, kErrorCaption);
}

}  // namespace

// True only if the file was written; a failed backup does not change that. No open file, a
// cancelled dialog and a failed save all give false, so a caller can tell whether the changes are
// still unsaved.
bool SaveOpenFile(App& app) {
  if (!FileIsOpen(app.state)) return false;
  // The dialog proposes the file that is open (as opened or last saved), in
  // its folder, so that confirming it saves over that file.
  wchar_t path[MAX_PATH] = {};
  const std::wstring open = app.state.path.wstring();
  // MAX_PATH is 260 and includes the terminator, so a path of up to 259 characters fits. The copy
  // adds no terminator; the zeroed buffer supplies it. A longer path leaves the name and the
  // folder unset.
  if (open.size() < MAX_PATH) open.copy(path, open.size());
  const std::wstring folder = open.size() < MAX_PATH ? app.state.path.parent_path().wstring() : std::wstring();
  wchar_t title[64];
  std::swprintf(title, 64, L"Save PES%d EDIT file", app.state.edition);
  OPENFILENAMEW request = FileDialogRequest(app.window.mainWindow, path, title, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
  // The request keeps only a pointer, so the folder string must live until the dialog has
  // returned.
  if (!folder.empty()) request.lpstrInitialDir = folder.c_str();
  if (!app.seams.saveFileDialog(request)) return false;
  // Comes after the dialog, so cancelling stores nothing, and before the save, so the values still
  // in the controls reach the file.
  CommitView(app);
  const SaveOutcome outcome = SaveWithBackup(app.state, std::filesystem::path(path));
  if (outcome.backup) ShowSaveFailure(app, *outcome.backup, SaveStep::Backup);
  if (outcome.save) ShowSaveFailure(app, *outcome.save, SaveStep::Save);
  RefreshTitle(app);
  return !outcome.save;
}

namespace {

// --- Navigator events -------------------------------------------------------

void TeamComboChanged(App& app) {
  if (!FileIsOpen(app.state)) return;
  // This is the row in the combo box, not a team id. CB_GETCURSEL gives -1 when no row is
  // selected, and that value is passed on as it is.
  const int position = static_cast<int>(SendMessageW(app.window.teamCombo, CB_GETCURSEL, 0, 0));
  RunStep(app, [position](EditorState& st, const ViewValues& v) { return ChangeTeam(st, position, v); });
}

// Only a row becoming selected is passed on: the notification of the row
// being left would switch back to it once the step has made another row current.
void ListItemChanged(App& app, const NMLISTVIEW& change) {
  // Gets every change, including those the tests below drop.
  NoteListChange(app.window, change);
  if (!(change.uChanged & LVIF_STATE)) return;
  // The selected bit must go from clear to set. A row that was selected already and only gains the
  // focus has the bit in both states and is ignored.
  if (!(change.uNewState & LVIS_SELECTED) || (change.uOldState & LVIS_SELECTED)) return;
  const int row = change.iItem;
  // The row a step has just made current (its own selection coming back), or
  // one outside the list, asks for nothing: spare reading every control.
  const EditorState& now = app.state;
  // With collectPending set, even the current row goes through to SwitchPlayer. Without it, a
  // notification for row 4 while row 4 is current ends here, and so does row 20 in a list of 20,
  // whose last row is 19.
  if (!now.collectPending && (row == now.currentRow || row < 0 || row >= RowCount(now))) return;
  RunStep(app, [row](EditorState& st, const ViewValues& v) { return SwitchPlayer(st, row, v); });
}

void MoveButtonPressed(App& app, const NMUPDOWN& change) {
  if (change.iDelta == 0) return;
  // Only the sign counts: a delta of -3 moves the player by -1, just as a delta of -1 does.
  const int direction = change.iDelta < 0 ? -1 : 1;
  RunStep(app, [direction](EditorState& st, const ViewValues& v) { return MovePlayer(st, direction, v); });
}

void CaptainCommand(App& app) {
  if (!FileIsOpen(app.state)) return;
  // MakeCaptain takes no control values, so this skips RunStep and the reading of every control.
  MirrorUpdate(app, MakeCaptain(app.state));
}

void NeighbourRowCommand(App& app, int step) {
  if (!PlayersLoaded(app)) return;
  RunStep(app, [step](EditorState& st, const ViewValues& v) { return SelectNeighbourRow(st, step, v); });
}

// --- Commands on the chosen team -------------------------------------------

void TeamCommand(App& app, const wchar_t* noTeamMessage, void (*action)(App&, HWND)) {
  // Export, import and revert share this check. Each action gets the main window as its second
  // argument, and without a chosen team it is not called at all.
  if (!TeamSelected(app)) {
    Warn(app, noTeamMessage, nullptr);
    return;
  }
  action(app, app.window.mainWindow);
}

// The rule check and the comparison read the records: the view is committed first.
void CheckCurrentTeam(App& app) {
  if (!TeamSelected(app)) {
    Warn(app, L"Please select a team to check.", nullptr);
    return;
  }
  CommitView(app);
  ShowCurrentTeamCheck(app);
}

// Needs an open file but no chosen team, unlike the check of the current team.
void CheckSelectedTeams(App& app) {
  if (!FileIsOpen(app.state)) return;
  CommitView(app);
  RunTeamSelection(app);
}

// Tests the window's own style bit. IsWindowVisible would also require every parent to be visible,
// and so would report a shown control on a hidden page as hidden.
bool HasVisibleStyle(HWND w) { return w && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; }

void ToggleEditionControls(App& app) {
  bool show;
  // From the stats page the command can only show the controls. On the appearance page it toggles
  // them, and the dribbling motion edit alone decides the direction for all groups. With neither
  // page visible nothing happens.
  if (HasVisibleStyle(app.window.statsPage)) {
    show = true;
  } else if (HasVisibleStyle(app.window.appearancePage)) {
    show = !HasVisibleStyle(ViewControl(app.window, ViewPage::Appearance, kIdDribblingMotionEdit));
  } else {
    return;
  }
  // Ctrl+Shift+H: the appearance controls that only some editions have.
  for (const EditionControlGroup& g : EditionDependentAppearanceGroups()) {
    for (int id : g.members) {
      // An id of 0 is an unused place in a group and is skipped, as is a control that does not
      // exist.
      HWND w = id ? ViewControl(app.window, ViewPage::Appearance, id) : nullptr;
      if (w) ShowWindow(w, show ? SW_SHOW : SW_HIDE);
    }
  }
}

void CreatedPlayerPresetCommand(App& app) { WriteAll(app, CreatedPlayerPreset(app.state.edition, CRandom)); }

// Sent, not posted, so the command has finished when this returns. The notification code is 0, as
// it is for a menu choice.
void SendCommand(App& app, int id) {
  SendMessageW(app.window.mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The Ctrl+digit rows of the shortcut table.
int LoadCommandOfDigit(UINT key) {
  // The key is the last digit of the edition: '6' loads 16, '9' loads 19, '0' loads 20 and '1'
  // loads 21. A result of 0 means the key is no load shortcut, and the caller goes on to the
  // letters.
  switch (key) {
    case '6': return IDM_LOAD_16;
    case '7': return IDM_LOAD_17;
    case '8': return IDM_LOAD_18;
    case '9': return IDM_LOAD_19;
    case '0': return IDM_LOAD_20;
    case '1': return IDM_LOAD_21;
    default: return 0;
  }
}

int SwatchIndex(int swatchId) { return swatchId == kIdColour2Swatch ? 1 : 0; }

// The colour comes from the texts in the edits at this moment, so the swatch follows typing before
// anything is stored. A swatch without edits gives black.
Rgb SwatchColourNow(App& app, int swatchId) {
  const std::optional<std::array<int, 3>> edits = SwatchEdits(swatchId);
  if (!edits) return {0, 0, 0};
  const auto text = [&](int id) { return ReadControl(app.window, ViewPage::Team, id, ValueKind::Text).text; };
  return SwatchColour(text((*edits)[0]), text((*edits)[1]), text((*edits)[2]));
}

void RepaintSwatch(App& app, int swatchId) {
  // Only marks the swatch for repainting. The colour itself is worked out when SwatchBrush is
  // asked for a brush.
  if (HWND swatch = ViewControl(app.window, ViewPage::Team, swatchId)) InvalidateRect(swatch, nullptr, TRUE);
}

}  // namespace

// The members are filled by position, so this order must match their order in BehaviourActions.
BehaviourActions DefaultBehaviourActions() {
  return {ShortcutKey, TrimSquadCommand, RandomizeMotionCommand, PickTeamColor, TeamColorEdited, SwatchBrush};
}

namespace {

// The window after an open of `path` as `edition` (the pages in their base
// state before it): a file that decrypted gets its edition's adjustments even
// if its tables then failed; an opened file is browsed and becomes the most
// recent file.
void ShowOpenOutcome(App& app, const std::filesystem::path& path, int edition, const std::optional<LoadError>& error) {
  if (error) {
    const LoadErrorKind k = error->kind;
    if (k == LoadErrorKind::CountBeyondRoom || k == LoadErrorKind::TableBeyondNext ||
        k == LoadErrorKind::TableBeyondData) {
      ApplyEditionAdjustments(app.window, edition);
    }
    ShowLoadFailure(app, *error);
    // The release comes before the title and menu are refreshed, because RefreshMenuState goes by
    // FileIsOpen and must find no file.
    ReleaseFile(app.state);
    EmptyNavigator(app);
    RefreshTitle(app);
    RefreshMenuState(app);
    return;
  }
  // The controls take on the edition's layout and text limits before the first values are mirrored
  // into them. Only a successful open gets as far as the recent file list.
  ApplyEditionAdjustments(app.window, edition);
  ApplyTextLimits(app.window, edition);
  MirrorUpdate(app, BeginBrowsing(app.state));
  RefreshTitle(app);
  RefreshMenuState(app);
  NoteRecentFile(app, path);
}

}  // namespace

// The menu's commands that read or change the open file; the Load commands
// and Exit work without one.
constexpr int kCommandsNeedingFile[] = {
    IDM_SAVE,
    IDM_SET_ALL_STATS,      IDM_BUMP_ALL_STATS,    IDM_TOGGLE_FPC,          IDM_COPY_STATS,           IDM_SWAP_STATS,
    IDM_CLEAR_VISUAL_FLAGS, IDM_SET_EDITED_FLAG,   IDM_SET_FPC_INVISIBLE,   IDM_REMOVE_FPC_INVISIBLE, IDM_SAVE_SQUAD,
    IDM_LOAD_SQUAD,         IDM_CHECK_CURRENT_TEAM, IDM_CHECK_SELECTED_TEAMS, IDM_COMPARE_EDITS,      IDM_OUTPUT_ROSTERS,
    IDM_FIX_DATABASE,       IDM_FIND_PLAYER,       IDM_FIND_NEXT,           IDM_REVERT_PLAYER,        IDM_REVERT_TEAM,
};

// A command missing from the table is never greyed by RefreshMenuItems, so a new command that
// works on the file has to be added there.
bool CommandNeedsOpenFile(int id) {
  for (int c : kCommandsNeedingFile) {
    if (c == id) return true;
  }
  return false;
}

namespace {

void RefreshMenuItems(HMENU menu, bool fileOpen) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // An entry that opens a submenu has no command id of its own (GetMenuItemID gives -1), so it
    // is entered instead of being looked up.
    if (HMENU sub = GetSubMenu(menu, i)) {
      RefreshMenuItems(sub, fileOpen);
      continue;
    }
    const int id = static_cast<int>(GetMenuItemID(menu, i));
    if (!CommandNeedsOpenFile(id)) continue;
    // Addressed by position, because i is the index in this very menu and not a command id.
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (fileOpen ? MF_ENABLED : MF_GRAYED));
  }
}

}  // namespace

// To be called after anything that opens or releases a file; the greying does not follow the state
// by itself. A window without a menu is left alone.
void RefreshMenuState(App& app) {
  if (HMENU bar = GetMenu(app.window.mainWindow)) RefreshMenuItems(bar, FileIsOpen(app.state));
}

namespace {

// The pages go to their base state before a file is read. An open before the
// window's first messages (a file named on the command line) makes the
// window whole first, so that the base state and the file's edition reach
// every control.
void ReadyPagesForOpen(App& app) {
  FinishStart(app);
  ApplyBasePageState(app.window);
}

}  // namespace

// Does not ask about unsaved work: LoadCommand does that before calling, and any other caller has
// to settle it first too.
void OpenInWindow(App& app, const std::filesystem::path& path, int edition) {
  ReadyPagesForOpen(app);
  const std::optional<LoadError> error = OpenEditFile(app.state, path, edition);
  ShowOpenOutcome(app, path, edition, error);
}

void OpenAnyEditionInWindow(App& app, const std::filesystem::path& path) {
  ReadyPagesForOpen(app);
  const EditionFound found = OpenEditFileAnyEdition(app.state, path);
  // The edition that was found, not one the user chose, decides the adjustments and text limits
  // here.
  ShowOpenOutcome(app, path, found.edition, found.error);
}

void OnCommand(App& app, int id, int code) {
  // Recent files use a run of consecutive ids, so they are tested as a range before the switch.
  // The first id gives entry 0 and the third gives 2; ids below the run give a negative entry and
  // fall through.
  if (const int entry = id - IDM_RECENT_FILE_1; entry >= 0 && entry < static_cast<int>(kRecentFileCount)) {
    OpenRecentFileCommand(app, entry);
    return;
  }
  switch (id) {
    case IDM_LOAD_16: LoadCommand(app, 16); return;
    case IDM_LOAD_17: LoadCommand(app, 17); return;
    case IDM_LOAD_18: LoadCommand(app, 18); return;
    case IDM_LOAD_19: LoadCommand(app, 19); return;
    case IDM_LOAD_20: LoadCommand(app, 20); return;
    case IDM_LOAD_21:
    case IDM_OPEN_LATEST: LoadCommand(app, 21); return;
    case IDM_SAVE: SaveOpenFile(app); return;
    // Posted, so the window closes after this command has returned, by the same WM_CLOSE that its
    // close box leads to.
    case IDM_EXIT: PostMessageW(app.window.mainWindow, WM_CLOSE, 0, 0); return;
    case IDM_SET_ALL_STATS: OpenSetStatsDialog(app); return;
    case IDM_BUMP_ALL_STATS: OpenBumpStatsDialog(app); return;
    case IDM_COPY_STATS: OpenCopyStatsDialog(app); return;
    case IDM_SWAP_STATS: OpenSwapStatsDialog(app); return;
    case IDM_FIND_PLAYER: OpenFindDialog(app); return;
    case IDM_FIND_NEXT: FindNextCommand(app); return;
    case IDM_REVERT_PLAYER: RevertPlayerCommand(app); return;
    case IDM_TOGGLE_FPC: ToggleFpcCommand(app); return;
    case IDM_CLEAR_VISUAL_FLAGS: FlagToolCommand(app, FlagTool::ClearVisualFlags); return;
    case IDM_SET_EDITED_FLAG: FlagToolCommand(app, FlagTool::SetEdited); return;
    case IDM_SET_FPC_INVISIBLE: FlagToolCommand(app, FlagTool::SetFpcInvisibility); return;
    case IDM_REMOVE_FPC_INVISIBLE: FlagToolCommand(app, FlagTool::RemoveFpcInvisibility); return;
    case IDM_FIX_DATABASE: FixDatabaseCommand(app); return;
    case IDM_OUTPUT_ROSTERS: OutputRostersCommand(app); return;
    case IDM_SAVE_SQUAD: TeamCommand(app, L"Please select a team to be saved.", ExportSquad); return;
    case IDM_LOAD_SQUAD: TeamCommand(app, L"Please select a team to overwrite.", ImportSquad); return;
    case IDM_REVERT_TEAM: TeamCommand(app, L"Please select a team to revert.", RevertTeamCommand); return;
    case IDM_CHECK_CURRENT_TEAM: CheckCurrentTeam(app); return;
    case IDM_CHECK_SELECTED_TEAMS: CheckSelectedTeams(app); return;
    case IDM_COMPARE_EDITS: CompareEditsCommand(app); return;
    // Controls report through WM_COMMAND as well, with the reason in the code. A combo box also
    // reports dropping down or gaining the focus, so only a changed selection may start a team
    // change.
    case kIdTeamCombo:
      if (code == CBN_SELCHANGE) TeamComboChanged(app);
      return;
    case kIdCaptainButton:
      if (code == BN_CLICKED) CaptainCommand(app);
      return;
    case kIdGoldPresetButton:
    case kIdSilverPresetButton:
    case kIdRegularPresetButton:
      if (code == BN_CLICKED) {
        TierPresetButton(app, id == kIdGoldPresetButton     ? Tier::Gold
                              : id == kIdSilverPresetButton ? Tier::Silver
                                                            : Tier::Regular);
      }
      return;
    case kIdSetStatsButton:
      if (code == BN_CLICKED) SetStatsButton(app);
      return;
    default: return;
  }
}

void OnNotify(App& app, NMHDR& header) {
  switch (static_cast<int>(header.idFrom)) {
    case kIdTabControl:
      // TCN_SELCHANGING arrives while the old tab is still the current one, and TCN_SELCHANGE once
      // the new one is. The same function can therefore hide the page being left and show the page
      // being entered.
      if (header.code == TCN_SELCHANGING) ShowSelectedPage(app, false);
      if (header.code == TCN_SELCHANGE) ShowSelectedPage(app, true);
      return;
    case kIdPlayerList:
      // The header is the first member of a larger structure, and the notification code tells
      // which one. Each cast is valid only behind its own test.
      if (header.code == LVN_GETDISPINFOW) FillRowText(app, reinterpret_cast<NMLVDISPINFOW&>(header));
      if (header.code == LVN_ITEMCHANGED) ListItemChanged(app, reinterpret_cast<const NMLISTVIEW&>(header));
      return;
    case kIdMoveUpDown:
      if (header.code == UDN_DELTAPOS) MoveButtonPressed(app, reinterpret_cast<const NMUPDOWN&>(header));
      return;
    default: return;
  }
}

// The focus can rest on the main window itself (after a click on its
// background); its keys are the shortcut table's as in any control.
void OnMainKeyDown(App& app, UINT virtualKey) { ShortcutKey(app, virtualKey); }

void ShortcutKey(App& app, UINT key) {
  const bool ctrl = KeyHeld(VK_CONTROL);
  const bool shift = KeyHeld(VK_SHIFT);
  // Page Up and Page Down come before the Ctrl test, so they change the row whatever modifiers are
  // held. F3 works only without Ctrl and Shift, and everything further down needs Ctrl.
  if (key == VK_PRIOR || key == VK_NEXT) {
    NeighbourRowCommand(app, key == VK_PRIOR ? -1 : 1);
    return;
  }
  if (key == VK_F3 && !ctrl && !shift) {
    SendCommand(app, IDM_FIND_NEXT);
    return;
  }
  if (!ctrl) return;
  if (const int load = LoadCommandOfDigit(key)) {
    SendCommand(app, load);
    return;
  }
  // Letter keys have the code of their capital letter whether or not Shift is held, so Shift has
  // to be tested separately where it matters.
  switch (key) {
    case 'O': SendCommand(app, IDM_OPEN_LATEST); return;
    case 'S': SendCommand(app, IDM_SAVE); return;
    case 'B':
      if (shift) {
        app.seams.playSound(L"lib\\sound.wav");
      } else {
        SendCommand(app, IDM_BUMP_ALL_STATS);
      }
      return;
    case 'F': SendCommand(app, shift ? IDM_FIND_PLAYER : IDM_CLEAR_VISUAL_FLAGS); return;
    case 'I': SendCommand(app, IDM_TOGGLE_FPC); return;
    case 'P':
      if (shift) CreatedPlayerPresetCommand(app);
      return;
    case 'H':
      if (shift) ToggleEditionControls(app);
      return;
    default: return;
  }
}

void TrimSquadCommand(App& app) {
  if (!FileIsOpen(app.state) || !TeamSelected(app)) return;
  RunStep(app, [](EditorState& st, const ViewValues& v) { return TrimSquad(st, v); });
}

// Changes only the controls; the record follows when the view is committed.
void RandomizeMotionCommand(App& app) { WriteAll(app, RandomizeMotion(app.state.edition, CRandom)); }

void PickTeamColor(App& app, int swatchId) {
  if (!FileIsOpen(app.state)) return;
  const Rgb initial = SwatchColourNow(app, swatchId);
  // ChooseColorW requires an array of exactly 16 custom colours. This one is built anew for each
  // call, so custom colours the user mixes are gone once the dialog closes.
  std::array<Rgb, 16> custom = ColourDialogCustomColours();
  COLORREF customRefs[16];
  for (int i = 0; i < 16; ++i) customRefs[i] = RGB(custom[i].r, custom[i].g, custom[i].b);
  CHOOSECOLORW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = app.window.mainWindow;
  request.rgbResult = RGB(initial.r, initial.g, initial.b);
  request.lpCustColors = customRefs;
  // Without CC_RGBINIT the dialog would ignore rgbResult and not start on the team's present
  // colour.
  request.Flags = CC_FULLOPEN | CC_RGBINIT;
  // A cancelled dialog leaves the edits as they are: writing the initial
  // colour back would turn a component the swatch cannot show (above 63) into 63.
  if (!app.seams.chooseColor(request)) return;
  const Rgb chosen{GetRValue(request.rgbResult), GetGValue(request.rgbResult), GetBValue(request.rgbResult)};
  // The edits must be written before the repaint, because the swatch takes its colour from their
  // texts.
  WriteAll(app, ColourEditWrites(swatchId, chosen));
  RepaintSwatch(app, swatchId);
}

void TeamColorEdited(App& app, int editId) {
  // Ids up to kIdFirstColourEdit + 4 belong to the first swatch; + 5 and above belong to the
  // second.
  RepaintSwatch(app, editId <= kIdFirstColourEdit + 4 ? kIdColour1Swatch : kIdColour2Swatch);
}

HBRUSH SwatchBrush(App& app, int swatchId, HDC) {
  if (!FileIsOpen(app.state)) return nullptr;
  const Rgb colour = SwatchColourNow(app, swatchId);
  // The window state owns one brush per swatch. The brush has to outlive this call, because it is
  // used for painting after the return, so it is deleted only when the next one is made. Without a
  // file no brush is supplied.
  HBRUSH& brush = app.window.swatchBrushes[SwatchIndex(swatchId)];
  if (brush) DeleteObject(brush);
  brush = CreateSolidBrush(RGB(colour.r, colour.g, colour.b));
  return brush;
}

// Null also for a page that has not been created yet, and for the -1 a tab control gives when no
// tab is selected.
HWND PageOfTab(const App& app, int tab) {
  switch (tab) {
    case 0: return app.window.statsPage;
    case 1: return app.window.appearancePage;
    case 2: return app.window.teamPage;
    default: return nullptr;
  }
}

HWND FirstControlOfTab(const App& app, int tab) {
  // The order must match the tabs of PageOfTab. A tab outside 0 to 2 has no page, so the test
  // below also keeps the index within this array.
  constexpr int kFirst[] = {kIdFirstPositionTrackbar, kIdEditedFaceCheck, kIdFirstColourEdit};
  HWND page = PageOfTab(app, tab);
  return page ? GetDlgItem(page, kFirst[tab]) : nullptr;
}

namespace {
// Every tab other than 1 and 2 counts as the stats page, so callers must check for a missing page
// themselves.
ViewPage ViewPageOfTab(int tab) { return tab == 1 ? ViewPage::Appearance : tab == 2 ? ViewPage::Team : ViewPage::Stats; }
}  // namespace

void ShowSelectedPage(App& app, bool show) {
  const int tab = static_cast<int>(SendMessageW(app.window.tabControl, TCM_GETCURSEL, 0, 0));
  // The appearance and team pages are created when their tab is first shown.
  if (show && (tab == 1 || tab == 2)) EnsurePage(app, ViewPageOfTab(tab));
  // Looked up after EnsurePage, because the handle of a page created just now was null before it.
  HWND page = PageOfTab(app, tab);
  if (!page) return;
  // The values go in while the page is still hidden, so it appears with its current contents.
  if (show) ShowPageValues(app.window, ViewPageOfTab(tab));
  ShowWindow(page, show ? SW_SHOW : SW_HIDE);
}

}  // namespace zem
