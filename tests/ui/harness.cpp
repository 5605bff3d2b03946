/*
 * Drives the real editor window from tests, with scripted functions standing where the program
 * would ask the user something. StartScripted clears the shared script, installs the seams and
 * recording actions, then starts the editor; the fixtures build on it. From there the program's
 * calls land in the scripted functions, which take their answers from g_script and note there what
 * they were asked. Modal dialogs still run for real, with a dialog procedure in front of the
 * program's own and a timer or posted messages acting as the user. Helpers send a message and then
 * pump, so a test can read the result straight afterwards.
 */
#include "harness.h"

#include <commctrl.h>

#include <fstream>
#include <map>

#include "resources/resource.h"
#include "ui/ids.h"
#include "ui/controls.h"
#include "ui/shell.h"
#include "ui/view_binding.h"

namespace zem::test {
namespace {

// The seams are plain functions without a context argument, so their answers and records live in
// this one object. Tests reach it through TheScript.
Script g_script;

// The request is recorded before an answer is looked for, so a cancelled dialog leaves its record
// too. An answer is used up even when it cancels.
bool Answer(OPENFILENAMEW& request, std::vector<std::wstring>& answers, std::vector<DialogRequest>& requests) {
  requests.push_back({request.hwndOwner, request.lpstrTitle ? request.lpstrTitle : L"", request.Flags,
                      request.lpstrFile ? request.lpstrFile : L"",
                      request.lpstrInitialDir ? request.lpstrInitialDir : L""});
  if (answers.empty()) return false;
  const std::wstring path = answers.front();
  answers.erase(answers.begin());
  // The terminator needs a place as well: with nMaxFile 260 a path of 259 characters is accepted
  // and one of 260 cancels.
  if (path.empty() || path.size() >= request.nMaxFile) return false;
  // wstring::copy writes no terminator, so the next line must add it.
  path.copy(request.lpstrFile, path.size());
  request.lpstrFile[path.size()] = L'\0';
  return true;
}
bool ScriptedOpen(OPENFILENAMEW& request) {
  if (g_script.whileOpenDialog) {
    // Taken out of the script before it runs, so that it runs once, even if it opens another file
    // dialog, and may set a new callback for later. A moved-from std::function has no guaranteed
    // state, hence the explicit null.
    auto during = std::move(g_script.whileOpenDialog);
    g_script.whileOpenDialog = nullptr;
    during();
  }
  return Answer(request, g_script.openAnswers, g_script.openRequests);
}
bool ScriptedSave(OPENFILENAMEW& request) { return Answer(request, g_script.saveAnswers, g_script.saveRequests); }
int ScriptedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  g_script.messages.push_back({owner, text ? text : L"", caption ? caption : L"", type, EditorWindowExists()});
  if (g_script.messageAnswers.empty()) return IDOK;
  const int answer = g_script.messageAnswers.front();
  g_script.messageAnswers.erase(g_script.messageAnswers.begin());
  return answer;
}
// The modal dialog runs for real; a thread timer, which its message loop
// dispatches once the dialog is up and idle, runs the scripted action.
struct RunningDialog {
  DLGPROC procedure = nullptr;
  HWND dialog = nullptr;
  std::function<void(HWND)> action;
};
RunningDialog g_dialog;

INT_PTR CALLBACK NotingDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  // Noted before the program's procedure sees the message, so the handle is known to
  // RunDialogAction whatever that procedure does.
  if (message == WM_INITDIALOG) g_dialog.dialog = dialog;
  return g_dialog.procedure(dialog, message, wp, lp);
}

void CALLBACK RunDialogAction(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until killed. Killing it first keeps the action from starting a second time if
  // it runs a message loop of its own.
  KillTimer(nullptr, timer);
  HWND dialog = g_dialog.dialog;
  if (!dialog) return;
  g_dialog.action(dialog);
  // An ended dialog is hidden until its loop returns.
  if (IsWindow(dialog) && IsWindowVisible(dialog)) {
    // DialogBoxParamW also returns -1 when it fails, so the flag is what tells an unfinished
    // action from a dialog that could not be created.
    g_script.dialogLeftOpen = true;
    EndDialog(dialog, -1);
  }
}

// With a scripted action waiting: the real dialog, and the action once it is up.
INT_PTR RunWithAction(HWND owner, int templateId, DLGPROC procedure, LPARAM param) {
  // The action leaves the queue before the dialog runs, so a dialog opened meanwhile takes the
  // next one.
  g_dialog = {procedure, nullptr, g_script.dialogActions.front()};
  g_script.dialogActions.erase(g_script.dialogActions.begin());
  // Must be set before DialogBoxParamW, which does not return until the dialog ends. Having no
  // window, the timer is dispatched to its callback by whichever loop the thread is running, here
  // the dialog's.
  SetTimer(nullptr, 0, 0, RunDialogAction);
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, NotingDialogProc, param);
  g_dialog = {};
  return result;
}

// The proposed colour is recorded before the answer overwrites it. Unlike the path lists,
// colourAnswer is not used up: it answers later requests too until a test changes it.
bool ScriptedColour(CHOOSECOLORW& request) {
  g_script.colourRequests.push_back(request.rgbResult);
  if (!g_script.colourAnswer) return false;
  request.rgbResult = *g_script.colourAnswer;
  return true;
}
bool ScriptedSound(const wchar_t* path) {
  g_script.sounds.push_back(path ? path : L"");
  return true;
}
// Loads nothing: it notes how far the start had come and returns the scripted failure, where
// nullopt means success. EditorWithFilesTest binds the real library afterwards.
std::optional<std::string> ScriptedBind(CrypterLibrary&, EditorState&) {
  ++g_script.binds;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  g_script.classRegisteredAtBind = GetClassInfoExW(GetModuleHandleW(nullptr), L"zem_app", &wc) != FALSE;
  g_script.editorWindowExistedAtBind = EditorWindowExists();
  return g_script.bindFailure;
}
void ScriptedRelease(CrypterLibrary&, EditorState&) { ++g_script.releases; }

// The real dialog, run modally; its procedure sees every message first.
DLGPROC g_dialogProcedure = nullptr;
INT_PTR CALLBACK WatchedDialog(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_COMMAND && !g_script.modalDialogs.empty()) {
    // Noted before the message is passed on, since the program's procedure may end the dialog on
    // it.
    if (LOWORD(wp) == IDCANCEL) g_script.modalDialogs.back().escapeReached = true;
    if (LOWORD(wp) == g_script.press) g_script.modalDialogs.back().pressed = true;
  }
  const INT_PTR handled = g_dialogProcedure(dialog, message, wp, lp);
  // Read after the program's procedure has handled WM_INITDIALOG, so the caption and text are the
  // ones it filled in.
  if (message == WM_INITDIALOG) {
    ModalDialogRun& run = g_script.modalDialogs.back();
    run.caption = TextOf(dialog);
    wchar_t text[1 << 16] = {};
    GetDlgItemTextW(dialog, IDC_RESULT_TEXT, text, static_cast<int>(std::size(text)));
    run.resultText = text;
    // Posted rather than sent, so both wait until initialisation is over and arrive in this order.
    // If the Esc ends the dialog, the click never arrives and `pressed` stays false.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(g_script.press, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, g_script.press)));
  }
  return handled;
}

// Modal dialogs: the real DialogBoxParamW with the program's procedure behind
// one that records the dialog and, once the dialog is on screen, acts as the
// user. A modal loop shows its dialog when it first finds no message waiting,
// so the user is woken by a timer, which comes only then.
constexpr UINT_PTR kActAsUser = 0x5A;
// Holds an index and not a pointer, because a nested dialog appends to g_script.dialogs and may
// move its elements.
struct ActedDialog {
  DLGPROC proc;
  int templateId;
  std::size_t record;  // index into g_script.dialogs
};
// A window handle is unknown until the dialog's first message, so the entry waits here and
// ScriptedDialogProc then moves it to g_acted.
std::vector<ActedDialog> g_starting;  // dialogs asked for, not yet seen by their first message
std::map<HWND, ActedDialog> g_acted;
int g_reportsOpen = 0;

// LB_GETTEXTLEN leaves out the terminator: for 5 characters the buffer holds 6 and is cut back to
// 5. An invalid position gives LB_ERR, which is negative and ends as an empty string.
std::wstring ItemText(HWND list, int k) {
  const auto n = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(k), 0);
  std::wstring text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

// Sizes its buffer from the window, for report texts longer than the 255 characters TextOf can
// return.
std::wstring LongTextOf(HWND w) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  GetWindowTextW(w, text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  return text;
}

void Press(HWND dialog, int button) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void ActAsUser(HWND dialog, const ActedDialog& running) {
  // Do not use this reference after Press: confirming the team selection can open a report, which
  // appends to g_script.dialogs and may move the record.
  ShownDialog& shown = g_script.dialogs[running.record];
  if (running.templateId == IDD_SELECT_TEAMS) {
    HWND list = GetDlgItem(dialog, IDC_TEAM_LIST);
    // LB_SETSEL works on multiple-selection lists and adds to what is already selected.
    for (int k : g_script.teamsToSelect) SendMessageW(list, LB_SETSEL, TRUE, k);
    Press(dialog, g_script.cancelSelection ? IDC_DIALOG_CANCEL : IDC_DIALOG_OK);
  } else if (running.templateId == IDD_RESULT) {
    shown.focusOnButton = GetFocus() == GetDlgItem(dialog, IDC_RESULT_BUTTON);
    Press(dialog, IDC_RESULT_BUTTON);
  }
}

INT_PTR CALLBACK ScriptedDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  // The first message need not be WM_INITDIALOG (WM_SETFONT can precede it), so the dialog is tied
  // to its entry on whichever message comes first.
  auto it = g_acted.find(dialog);
  if (it == g_acted.end()) {
    if (g_starting.empty()) return FALSE;
    it = g_acted.emplace(dialog, g_starting.back()).first;
    g_starting.pop_back();
  }
  // A copy, because the map entry is erased at WM_NCDESTROY and the values are still needed after
  // the calls below.
  const ActedDialog running = it->second;
  if (message == WM_TIMER && wp == kActAsUser) {
    // Not on screen yet: the timer is left running and tries again at its next tick.
    if (!IsWindowVisible(dialog)) return TRUE;
    // Killed before acting, because pressing the button may open a report whose loop would
    // dispatch this timer again and act twice.
    KillTimer(dialog, kActAsUser);
    ActAsUser(dialog, running);
    return TRUE;
  }
  const INT_PTR handled = running.proc(dialog, message, wp, lp);
  if (message == WM_INITDIALOG) {
    ShownDialog& shown = g_script.dialogs[running.record];
    shown.dialog = dialog;
    shown.ownerVisible = IsWindowVisible(GetWindow(dialog, GW_OWNER)) != FALSE;
    if (running.templateId == IDD_RESULT) {
      // A report opened while another is still open records 2; the count drops again at
      // WM_DESTROY.
      shown.reportsOpen = ++g_reportsOpen;
      shown.text = LongTextOf(GetDlgItem(dialog, IDC_RESULT_TEXT));
      shown.caption = TextOf(GetDlgItem(dialog, IDC_RESULT_BUTTON));
    }
    if (running.templateId == IDD_SELECT_TEAMS) {
      HWND list = GetDlgItem(dialog, IDC_TEAM_LIST);
      const auto n = SendMessageW(list, LB_GETCOUNT, 0, 0);
      for (int k = 0; k < n; ++k) shown.items.push_back(ItemText(list, k));
    }
    SetTimer(dialog, kActAsUser, 1, nullptr);
  }
  if (message == WM_DESTROY && running.templateId == IDD_RESULT) --g_reportsOpen;
  // WM_NCDESTROY is a window's last message. Windows may reuse the handle, and a stale entry would
  // give a later dialog the wrong record.
  if (message == WM_NCDESTROY) g_acted.erase(dialog);
  return handled;
}

// The team selection and the reports it opens: the scripted user of the rule
// check selects teamsToSelect and presses "&OK" (or "&Cancel"), then closes
// each report with button 2004.
INT_PTR RunAsRuleCheckUser(HWND owner, int templateId, DLGPROC proc, LPARAM param) {
  g_script.dialogs.push_back({templateId, nullptr, owner, false, 0, {}, {}, {}, false, 0});
  const std::size_t record = g_script.dialogs.size() - 1;
  // The record and this entry must exist before DialogBoxParamW, which delivers the first messages
  // while it creates the dialog.
  g_starting.push_back({proc, templateId, record});
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, ScriptedDialogProc, param);
  // Indexed afresh, since reports opened meanwhile may have moved the records.
  g_script.dialogs[record].result = result;
  return result;
}

// Every modal dialog runs for real. A scripted action, when one waits, does
// what the user does in it; the rule check's team selection and its reports
// meet the rule check's user (above); otherwise the dialog is watched and the button
// `press` clicked once it is up (after an Esc, which must not end it).
INT_PTR ScriptedModalDialog(HWND owner, int templateId, DLGPROC procedure, LPARAM param) {
  g_script.dialogTemplates.push_back(templateId);
  g_script.dialogOwners.push_back(owner);
  // Scripted actions come first, even for the team selection. A dialog owned by one in g_acted
  // counts as a report of the rule check.
  if (!g_script.dialogActions.empty()) return RunWithAction(owner, templateId, procedure, param);
  if (templateId == IDD_SELECT_TEAMS || g_acted.count(owner) != 0) {
    return RunAsRuleCheckUser(owner, templateId, procedure, param);
  }
  g_script.modalDialogs.push_back({owner, templateId, L"", L"", false, false, 0});
  g_dialogProcedure = procedure;
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                                         WatchedDialog, param);
  ModalDialogRun& run = g_script.modalDialogs.back();
  run.result = result;
  return result;
}

void RecordShortcut(App&, UINT key) { g_script.shortcutKeys.push_back(key); }
void RecordTrim(App&) { ++g_script.trims; }
void RecordRandomize(App&) { ++g_script.randomizes; }
void RecordPick(App&, int id) { g_script.colourPicks.push_back(id); }
void RecordColourEdit(App&, int id) { g_script.colourEdits.push_back(id); }
HBRUSH NoBrush(App&, int, HDC) { return nullptr; }

BOOL CALLBACK FindEditor(HWND w, LPARAM found) {
  if (ClassOf(w) == L"zem_app") {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

Script& TheScript() { return g_script; }
// Assigns in place, so a reference from TheScript stays valid. Not for use while a dialog is open:
// g_acted holds indexes into the list this empties.
void ResetScript() { g_script = Script{}; }

UiSeams ScriptedSeams() {
  // The order must match the members of UiSeams. The open and save functions share a signature, so
  // swapping them would still compile.
  return {ScriptedOpen,  ScriptedSave, ScriptedMessageBox, ScriptedColour, ScriptedSound, ScriptedBind, ScriptedRelease,
          ScriptedModalDialog};
}

BehaviourActions RecordingActions() {
  // Positional as well: trim and randomize, and likewise pick and colour edit, have equal
  // signatures and could be swapped unnoticed.
  return {RecordShortcut, RecordTrim, RecordRandomize, RecordPick, RecordColourEdit, NoBrush};
}

bool EditorWindowExists() {
  bool found = false;
  // Looks at this thread's top-level windows, hidden ones included, so an editor running in
  // another process does not count.
  EnumThreadWindows(GetCurrentThreadId(), FindEditor, reinterpret_cast<LPARAM>(&found));
  return found;
}

void Pump(HWND mainWindow) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Closing the editor may post a quit message; left in the queue, it would end the message loop
    // of a later dialog or test.
    if (msg.message == WM_QUIT) continue;
    // Checked for each message, because handling one may destroy the window.
    if (mainWindow && IsWindow(mainWindow)) {
      RouteMessage(mainWindow, msg);
    } else {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// The button itself reacts and notifies its parent, as with a real click, whereas Press sends the
// dialog the notification directly.
void ClickButton(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Text beyond 255 characters is cut; LongTextOf has no such limit.
std::wstring TextOf(HWND w) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 256);
  return buf;
}

std::wstring ClassOf(HWND w) {
  wchar_t buf[64] = {};
  GetClassNameW(w, buf, 64);
  return buf;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> out;
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
  return out;
}

RECT RectInParent(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  // Maps from screen to the parent's client coordinates; the 2 makes it treat the RECT as two
  // points.
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

HWND StartScripted(App& app) {
  // Clears earlier answers too, so a test that scripts the start itself must do so after this call
  // and start the editor on its own.
  ResetScript();
  app.seams = ScriptedSeams();
  app.actions = RecordingActions();
  return StartEditor(app, GetModuleHandleW(nullptr), SW_SHOWNORMAL).window;
}

void EditorWindowTest::SetUp() {
  main = StartScripted(app);
  ASSERT_NE(main, nullptr);
  Pump(main);
}

void EditorWindowTest::TearDown() {
  // The key state belongs to the thread and outlives the window, so a held Ctrl would leak into
  // the next test.
  SetModifiers(false, false);
  if (main && IsWindow(main)) SendMessageW(main, WM_CLOSE, 0, 0);
  Pump(nullptr);
}

void EditorWithFilesTest::SetUp() {
  EditorWindowTest::SetUp();
  // Calls the real binding directly, because the scripted one used during the start loaded
  // nothing. The other seams stay scripted.
  ASSERT_EQ(Win32Seams().bindCrypter(app.crypter, app.state), std::nullopt) << "run from the tests folder";
  const char* suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  folder = std::filesystem::temp_directory_path() /
           ("zem-" + std::string(suite) + "-" + std::to_string(GetCurrentProcessId()));
  // Tests of one suite in the same process share this folder name, so leftovers are removed first.
  // The process id keeps parallel runs apart.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
}

void EditorWithFilesTest::TearDown() {
  EditorWindowTest::TearDown();
  std::error_code ignored;
  // With the error code, a file that cannot be deleted neither throws nor fails the test.
  std::filesystem::remove_all(folder, ignored);
}

void EditorWithFilesTest::Load(int edition, const std::filesystem::path& path) {
  // Appended at the end, so answers still waiting would be used before this path.
  TheScript().openAnswers.push_back(path.wstring());
  // Relies on consecutive command ids: edition 16 gives IDM_LOAD_16, edition 17 the id after it.
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_LOAD_16 + (edition - 16), 0), 0);
  Pump(main);
}

bool WriteEditFileAt(const CrypterLibrary& crypter, int edition, const std::filesystem::path& path,
                     const SampleDatabase& db) {
  const std::vector<uint8_t> image = BuildDecryptedImage(edition, db);
  EXPECT_FALSE(image.empty());
  const CrypterResult<std::vector<uint8_t>> file = EncryptImage(crypter, edition, image);
  EXPECT_TRUE(file.ok());
  // The temporary stream closes at the end of this statement, so the file can be loaded as soon as
  // the function returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.value.data()), static_cast<std::streamsize>(file.value.size()));
  return !image.empty() && file.ok();
}

std::filesystem::path EditorWithFilesTest::WriteEditFile(int edition, const std::string& name,
                                                         const SampleDatabase& db) {
  const std::filesystem::path path = folder / name;
  WriteEditFileAt(app.crypter, edition, path, db);
  return path;
}

void EditorWithFilesTest::ClickRow(int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(GetDlgItem(main, kIdPlayerList), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  Pump(main);
}

void EditorWithFilesTest::ChooseTeam(int position) {
  HWND combo = GetDlgItem(main, kIdTeamCombo);
  SendMessageW(combo, CB_SETCURSEL, position, 0);
  // CB_SETCURSEL does not notify the parent, so the message a user's choice would cause is sent by
  // hand.
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(kIdTeamCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  Pump(main);
}

HWND EditorWindowTest::PageWindow(Page page) const {
  // A page the editor has not needed yet is created, as a read of one of its
  // controls by id creates it in the editor.
  return EnsurePage(const_cast<App&>(app), page);
}

HWND EditorWindowTest::Control(Page page, int id, const wchar_t* text) const {
  for (HWND w : ChildrenOf(PageWindow(page))) {
    if (GetDlgCtrlID(w) == id && (!text || TextOf(w) == text)) return w;
  }
  return nullptr;
}

void EditorWindowTest::Command(int id) {
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  Pump(main);
}

void EditorWindowTest::Type(Page page, int id, const std::wstring& text) {
  HWND w = Control(page, id);
  ASSERT_NE(w, nullptr) << id;
  SetWindowTextW(w, text.c_str());
}

std::wstring EditorWindowTest::Shown(Page page, int id) {
  // Page and ViewPage are matched by number, so both enums must keep the same order.
  ShowPageValues(app.window, static_cast<ViewPage>(static_cast<int>(page)));
  return TextOf(Control(page, id));
}

HWND EditorWindowTest::List() const { return GetDlgItem(main, kIdPlayerList); }
HWND EditorWindowTest::Combo() const { return GetDlgItem(main, kIdTeamCombo); }
int EditorWindowTest::Rows() const { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
int EditorWindowTest::SelectedRow() const {
  // Starting at -1 makes the search include row 0; with several rows selected, the first is
  // returned.
  return static_cast<int>(SendMessageW(List(), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

std::wstring EditorWindowTest::RowTextShown(int row) const {
  wchar_t buf[128] = {};
  LVITEMW item{};
  item.pszText = buf;
  item.cchTextMax = 128;
  SendMessageW(List(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return buf;
}

const PlayerRecord& EditorWindowTest::PlayerOfRow(int row) const {
  // Goes from row to player index to record: if rowToPlayer[2] is 7, row 2 shows players[7]. The
  // row is not checked and must exist.
  return app.state.players[static_cast<std::size_t>(app.state.rowToPlayer[static_cast<std::size_t>(row)])];
}

void EditorWindowTest::MouseOnRow(int row) {
  RECT r{};
  // LVM_GETITEMRECT reads the wanted part of the item from `left` before it overwrites the
  // rectangle.
  r.left = LVIR_BOUNDS;
  SendMessageW(List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
  SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(List(), WM_LBUTTONUP, 0, at);
  Pump(main);
}

RECT EditorWindowTest::Client() const {
  RECT r{};
  GetClientRect(main, &r);
  return r;
}

void EditorWindowTest::ResizeClient(int width, int height) {
  // The menu bar may wrap when the window narrows: correct twice.
  for (int i = 0; i < 3; ++i) {
    RECT outer{};
    GetWindowRect(main, &outer);
    const RECT client = Client();
    // Adds the missing client width to the outer width: outer 816, client 800 and a wanted 640
    // give 656. If three passes do not reach the size, it returns silently.
    const int w = (outer.right - outer.left) + width - client.right;
    const int h = (outer.bottom - outer.top) + height - client.bottom;
    SetWindowPos(main, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(main);
    const RECT now = Client();
    if (now.right == width && now.bottom == height) return;
  }
}

void EditorWindowTest::PressKey(HWND target, UINT virtualKey) {
  MSG msg{};
  msg.hwnd = target;
  msg.message = WM_KEYDOWN;
  msg.wParam = virtualKey;
  msg.lParam = 1;
  // Handed straight to the routing instead of being posted; the Pump then delivers what this
  // posts, such as the character. No key-up follows.
  RouteMessage(main, msg);
  Pump(main);
}

void EditorWindowTest::SetModifiers(bool ctrl, bool shift) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit 0x80 marks a key as down for GetKeyState. The table is read first so that the
  // other keys keep their state.
  keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
  keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
}

}  // namespace zem::test
