// The rule check in the real window: "&Current Team" into the hidden result
// window, "&Select Teams" through the team selection into one modal report
// per chosen team, with sample files built in code.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "resources/resource.h"
#include "rulecheck/team_check.h"
#include "ui/ids.h"
#include "views/navigator.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

class RuleCheckWindow : public EditorWithFilesTest {
 protected:

  static SampleDatabase Sample(int edition) {
    SampleOptions options;
    options.edition = edition;
    options.teams = 6;
    options.seed = 7;
    return MakeSampleRecords(options);
  }
  // Writes the records as an EDIT file of the edition and opens it through the Load command.
  void Open(int edition, const SampleDatabase& db) {
    const CrypterResult<std::vector<uint8_t>> file = EncryptImage(app.crypter, edition, BuildDecryptedImage(edition, db));
    ASSERT_TRUE(file.ok());
    const fs::path path = folder / "sample.edit";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.value.data()), static_cast<std::streamsize>(file.value.size()));
    TheScript().openAnswers.push_back(path.wstring());
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_LOAD_16 + (edition - 16), 0), 0);
    Pump(main);
    ASSERT_TRUE(FileIsOpen(app.state));
  }
  std::wstring ResultText() const { return TextOfLong(GetDlgItem(app.window.resultDialog, IDC_RESULT_TEXT)); }
  std::wstring ResultCaption() const { return TextOf(GetDlgItem(app.window.resultDialog, IDC_RESULT_BUTTON)); }
  static std::wstring TextOfLong(HWND w) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    GetWindowTextW(w, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
  }
  // The report the core writes for the team from the records as they are now.
  std::wstring ReportOf(int team) const {
    return Wide(CheckTeam(app.state.edition, app.state.players, app.state.teams, team).Report());
  }
  std::wstring CaptionOf(int team) const {
    return Wide(CheckCaption(CheckTeam(app.state.edition, app.state.players, app.state.teams, team)));
  }

};

TEST_F(RuleCheckWindow, CurrentTeamWithAllChosenOnlySaysSo) {
  Command(IDM_CHECK_CURRENT_TEAM);  // no file: no team either
  ASSERT_EQ(TheScript().messages.size(), 1u);
  Open(21, Sample(21));
  TheScript().messages.clear();
  Command(IDM_CHECK_CURRENT_TEAM);
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].text, L"Please select a team to check.");
  EXPECT_EQ(TheScript().messages[0].caption, L"");  // the system's default caption
  EXPECT_EQ(TheScript().messages[0].owner, main);
  EXPECT_EQ(TheScript().messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
  EXPECT_FALSE(IsWindowVisible(app.window.resultDialog));
  EXPECT_EQ(ResultText(), L"");
}

// The result window is made with the start's first messages; a check asked
// for before those (a command that comes first) makes it itself.
TEST_F(RuleCheckWindow, ACheckBeforeTheResultWindowIsMadeMakesIt) {
  Open(20, Sample(20));
  ChooseTeam(2);
  DestroyWindow(app.window.resultDialog);
  app.window.resultDialog = nullptr;
  Command(IDM_CHECK_CURRENT_TEAM);
  HWND result = app.window.resultDialog;
  ASSERT_TRUE(IsWindow(result));
  EXPECT_TRUE(IsWindowVisible(result));
  EXPECT_EQ(GetWindow(result, GW_OWNER), main);
  EXPECT_EQ(ResultText(), ReportOf(app.state.selectedTeam));
  EXPECT_EQ(ResultCaption(), CaptionOf(app.state.selectedTeam));
}

TEST_F(RuleCheckWindow, CurrentTeamShowsItsReportInTheResultWindowAndOkHidesIt) {
  Open(20, Sample(20));
  ChooseTeam(2);
  const int team = app.state.selectedTeam;
  ASSERT_GE(team, 0);
  Command(IDM_CHECK_CURRENT_TEAM);
  EXPECT_TRUE(TheScript().messages.empty());
  EXPECT_TRUE(IsWindowVisible(app.window.resultDialog));
  EXPECT_EQ(ResultText(), ReportOf(team));
  EXPECT_EQ(ResultText().rfind(L"Team: ", 0), 0u);
  EXPECT_EQ(ResultCaption(), CaptionOf(team));
  EXPECT_EQ(ResultCaption(), L"PRESS ALL THE BUTTONS");  // the sample's random players break rules
  // It is the active window, the keys in its report.
  EXPECT_EQ(GetActiveWindow(), app.window.resultDialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(app.window.resultDialog, IDC_RESULT_TEXT));
  RECT before{};
  GetWindowRect(app.window.resultDialog, &before);

  // "&OK" hides the window; it stays for the next check, which replaces the report in place.
  HWND result = app.window.resultDialog;
  SendMessageW(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_BUTTON, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindowVisible(result));
  EXPECT_TRUE(IsWindow(result));
  ChooseTeam(1);
  Command(IDM_CHECK_CURRENT_TEAM);
  EXPECT_EQ(app.window.resultDialog, result);
  EXPECT_TRUE(IsWindowVisible(result));
  EXPECT_EQ(ResultText(), ReportOf(app.state.selectedTeam));
  RECT after{};
  GetWindowRect(result, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  // The result window has no close box.
  EXPECT_FALSE(GetWindowLongW(result, GWL_STYLE) & WS_SYSMENU);
}

TEST_F(RuleCheckWindow, TheCheckReadsTheEditsOnScreen) {
  Open(21, Sample(21));
  ChooseTeam(1);
  const int32_t shown = app.state.rowToPlayer[static_cast<std::size_t>(app.state.currentRow)];
  ASSERT_EQ(app.state.players[static_cast<std::size_t>(shown)].edited, 0);
  SetWindowTextW(Control(Page::Main, kIdPlayerNameEdit), L"Renamed On Screen");
  Command(IDM_CHECK_CURRENT_TEAM);
  EXPECT_NE(ResultText().find(L"\u2022 Checking Renamed On Screen\r\n"), std::wstring::npos) << ResultText();
  EXPECT_EQ(app.state.players[static_cast<std::size_t>(shown)].edited, 1);
}

TEST_F(RuleCheckWindow, SelectTeamsOpensOneReportPerChosenTeamInListOrder) {
  SampleDatabase db = Sample(19);
  db.teams[1].player_ids[0] = 0;  // a squad whose first slot is empty: the team is not listed
  Open(19, db);
  ASSERT_EQ(app.state.teams[1].listed, 0);
  ChooseTeam(1);
  SetWindowTextW(Control(Page::Main, kIdPlayerNameEdit), L"Renamed Before Selecting");
  TheScript().teamsToSelect = {3, 0, 2};
  Command(IDM_CHECK_SELECTED_TEAMS);

  const std::vector<ShownDialog>& dialogs = TheScript().dialogs;
  ASSERT_EQ(dialogs.size(), 4u);
  const ShownDialog& selection = dialogs[0];
  EXPECT_EQ(selection.templateId, IDD_SELECT_TEAMS);
  EXPECT_EQ(selection.owner, main);
  EXPECT_EQ(selection.result, IDC_DIALOG_OK);
  // The teams of the combo, in its order; the unlisted one is not among them.
  ASSERT_EQ(selection.items.size(), app.state.comboToTeam.size());
  ASSERT_EQ(selection.items.size(), app.state.teams.size() - 1);
  for (std::size_t k = 0; k < selection.items.size(); ++k) {
    EXPECT_EQ(selection.items[k], Wide(app.state.teams[static_cast<std::size_t>(app.state.comboToTeam[k])].name));
  }
  // The reports in list order, each alone, owned by the hidden selection dialog.
  const int positions[] = {0, 2, 3};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const ShownDialog& report = dialogs[static_cast<std::size_t>(r + 1)];
    const int team = app.state.comboToTeam[static_cast<std::size_t>(positions[r])];
    EXPECT_EQ(report.templateId, IDD_RESULT);
    EXPECT_EQ(report.owner, selection.dialog);
    EXPECT_FALSE(report.ownerVisible);
    EXPECT_EQ(report.reportsOpen, 1);
    EXPECT_EQ(report.text, ReportOf(team));
    EXPECT_EQ(report.caption, CaptionOf(team));
    EXPECT_TRUE(report.focusOnButton);
    EXPECT_EQ(report.result, IDC_RESULT_BUTTON);
  }
  // The view was committed first: the first report holds the new name.
  EXPECT_NE(dialogs[1].text.find(L"\u2022 Checking Renamed Before Selecting\r\n"), std::wstring::npos);
  EXPECT_FALSE(IsWindow(selection.dialog));
}

TEST_F(RuleCheckWindow, SelectTeamsCancelledOrEmptyOpensNoReport) {
  Command(IDM_CHECK_SELECTED_TEAMS);  // no file: nothing at all
  EXPECT_TRUE(TheScript().dialogs.empty());
  Open(17, Sample(17));
  TheScript().cancelSelection = true;
  TheScript().teamsToSelect = {0, 1};
  Command(IDM_CHECK_SELECTED_TEAMS);
  ASSERT_EQ(TheScript().dialogs.size(), 1u);
  EXPECT_EQ(TheScript().dialogs[0].result, IDC_DIALOG_CANCEL);
  TheScript().cancelSelection = false;
  TheScript().teamsToSelect = {};
  Command(IDM_CHECK_SELECTED_TEAMS);
  ASSERT_EQ(TheScript().dialogs.size(), 2u);
  EXPECT_EQ(TheScript().dialogs[1].result, IDC_DIALOG_OK);
}

}  // namespace
}  // namespace zem::test
