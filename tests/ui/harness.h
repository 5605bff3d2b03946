// The UI test harness: the real main window, created in-process with scripted
// seams (nothing modal ever opens) and recording behaviour actions, and
// helpers that find controls by id on their own page.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editfile/sample_file.h"
#include "ui/control_catalogue.h"
#include "ui/window_state.h"

namespace zem::test {

struct ShownMessage {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
  bool editorWindowExisted;  // a "zem_app" window existed when the box was shown
};

// A file dialog as the program asked for it.
struct DialogRequest {
  HWND owner;
  std::wstring title;
  DWORD flags;
  std::wstring file;  // the file name the dialog proposes
  std::wstring initialDir;  // the folder it opens in (lpstrInitialDir), empty without one
};

// A modal dialog as the program ran it. The scripted seam runs the real
// dialog: once it is initialised, it is sent Esc and then a click on `press`.
struct ModalDialogRun {
  HWND owner;
  int templateId;
  std::wstring caption;
  std::wstring resultText;  // control 2001 after initialisation
  bool escapeReached;       // the Esc reached the dialog (not when it ended while initialising)
  bool pressed;             // the click on `press` reached the dialog
  INT_PTR result;
};

// A modal dialog that the program ran, as the scripted user saw it.
struct ShownDialog {
  int templateId;
  HWND dialog;
  HWND owner;
  bool ownerVisible;  // when the dialog opened
  int reportsOpen;    // result dialogs (2000) run modally and open when it opened, itself included
  std::vector<std::wstring> items;  // dialog 2100: the team list's entries
  std::wstring text;     // dialog 2000: edit 2001
  std::wstring caption;  // dialog 2000: button 2004
  bool focusOnButton = false;  // dialog 2000: the keyboard focus on button 2004
  INT_PTR result = 0;    // what it ended with
};

// What the scripted seams answer and what they and the recording actions saw.
struct Script {
  // The paths the open and save dialogs confirm, first one first; an empty
  // list (or an empty path) cancels.
  std::vector<std::wstring> openAnswers;
  std::vector<std::wstring> saveAnswers;
  std::vector<DialogRequest> openRequests;
  std::vector<DialogRequest> saveRequests;
  // Runs while the open dialog is up, before it answers (what a user might do
  // in the window meanwhile).
  std::function<void()> whileOpenDialog;
  int press = IDOK;  // the button the scripted modal dialog clicks
  std::vector<ModalDialogRun> modalDialogs;
  // What each modal dialog does once it is up, first one first: the action
  // gets the real dialog, running its own procedure, and ends it with a click.
  // With no action left the dialog is watched and `press` is clicked (above).
  std::vector<std::function<void(HWND dialog)>> dialogActions;
  std::vector<int> dialogTemplates;  // every modal dialog asked for
  std::vector<HWND> dialogOwners;
  bool dialogLeftOpen = false;  // an action did not end its dialog (it was ended with -1)
  // The colour the colour dialog confirms; none cancels.
  std::optional<COLORREF> colourAnswer;
  std::vector<COLORREF> colourRequests;  // the initial colour of each request
  std::vector<std::wstring> sounds;
  std::optional<std::string> bindFailure;  // what bindCrypter returns
  int binds = 0;
  int releases = 0;
  bool classRegisteredAtBind = false;
  bool editorWindowExistedAtBind = false;
  std::vector<ShownMessage> messages;
  // What the message boxes answer, first one first; with none left, IDOK.
  std::vector<int> messageAnswers;
  std::vector<UINT> shortcutKeys;
  int trims = 0;
  int randomizes = 0;
  std::vector<int> colourPicks;
  std::vector<int> colourEdits;
  // Modal dialogs run for real; once one is open the scripted user acts: in
  // the team selection (2100) selects these list positions and presses "&OK"
  // (or "&Cancel"), in a report (2000) presses button 2004.
  std::vector<int> teamsToSelect;
  bool cancelSelection = false;
  std::vector<ShownDialog> dialogs;
};

// The one script of the test program; reset by ResetScript.
Script& TheScript();
void ResetScript();
UiSeams ScriptedSeams();
BehaviourActions RecordingActions();

bool EditorWindowExists();
// A click on a dialog's button or check box.
void ClickButton(HWND dialog, int id);
// Runs every pending message through the editor's own routing; a quit
// message is dropped.
void Pump(HWND mainWindow);

std::wstring TextOf(HWND w);
std::wstring ClassOf(HWND w);
// The children of a window in creation (and Tab) order.
std::vector<HWND> ChildrenOf(HWND parent);
RECT RectInParent(HWND w);

// Starts the editor as the fixtures do (scripted seams, recorded actions),
// leaving the messages the start posts unhandled; the main window or null.
HWND StartScripted(App& app);

// `db` as an EDIT file of the edition, encrypted with `crypter`, at `path`;
// false (and a test failure) when it could not be built.
bool WriteEditFileAt(const CrypterLibrary& crypter, int edition, const std::filesystem::path& path,
                     const SampleDatabase& db);

// A fixture with a shown editor window.
class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window of a page; one the editor has not created yet is created first.
  HWND PageWindow(Page page) const;
  // The control with this id on the page; with `text`, the one among those
  // with this id that shows it (ids repeat on a page).
  HWND Control(Page page, int id, const wchar_t* text = nullptr) const;
  // Resizes the main window so that its client area is width x height.
  void ResizeClient(int width, int height);
  RECT Client() const;
  // Sends a key-down (and, as a keyboard would, its character) through the
  // editor's message routing, the way the message loop handles it.
  void PressKey(HWND target, UINT virtualKey);
  // Sets or clears the Ctrl and Shift states that the program reads.
  void SetModifiers(bool ctrl, bool shift);

  // A menu command, as the menu sends it.
  void Command(int id);
  // Sets the text of the control with this id on the page (no message to the window).
  void Type(Page page, int id, const std::wstring& text);
  // What the control shows once its page is on screen (a page that is not
  // gets its values when it is shown).
  std::wstring Shown(Page page, int id);
  // The player list and the team combo of the main page.
  HWND List() const;
  HWND Combo() const;
  int Rows() const;
  int SelectedRow() const;  // -1 for none
  std::wstring RowTextShown(int row) const;
  // The player record that a row of the list shows.
  const PlayerRecord& PlayerOfRow(int row) const;
  // A click on a row of the list, as the mouse makes it.
  void MouseOnRow(int row);

  App app;
  HWND main = nullptr;
};

// The editor window with the project's crypter library bound and a folder of
// its own for the files a test writes, removed afterwards.
class EditorWithFilesTest : public EditorWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Load command of the edition, its open dialog answering `path`.
  void Load(int edition, const std::filesystem::path& path);
  // `db` as an encrypted EDIT file of the edition, named `name` in the folder.
  std::filesystem::path WriteEditFile(int edition, const std::string& name, const SampleDatabase& db);
  // What the player list does when the user clicks a row: selects and focuses it.
  void ClickRow(int row);
  // What the team combo does when the user picks the entry at `position`.
  void ChooseTeam(int position);

  std::filesystem::path folder;
};

}  // namespace zem::test
