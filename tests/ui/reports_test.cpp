// The comparison (2005) and the roster export (40050) in the real window, with
// the real crypter library and sample files built in code.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "reports/roster_export.h"
#include "resources/resource.h"
#include "views/control_ids.h"
#include "views/view_text.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Opened in binary so that line ends and the leading byte order mark arrive exactly as written. A
// file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies unit by unit, which is enough because wchar_t is 16 bits on Windows; surrogate pairs come
// through intact.
std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

class Reports : public EditorWithFilesTest {
 protected:
  void SetUp() override {
    EditorWithFilesTest::SetUp();
    // The script presses this button in the result dialog, which otherwise stays up until its
    // button is used.
    TheScript().press = IDC_RESULT_BUTTON;
  }
  void TearDown() override {
    EditorWithFilesTest::TearDown();
    std::error_code ignored;
    // The roster tests change the working folder, which belongs to the whole process, so it is put
    // back for the tests that follow. The error_code overload keeps a failure from throwing.
    fs::current_path(start, ignored);
  }

  static SampleDatabase Sample(int edition) {
    SampleOptions options;
    options.edition = edition;
    options.teams = 4;
    return MakeSampleRecords(options);
  }
  fs::path Write(int edition, const std::string& name, const SampleDatabase& db) {
    return WriteEditFile(edition, name, db);
  }
  // The Load command run while another dialog is up: its answer comes first.
  void LoadMeanwhile(int edition, const fs::path& path) {
    // Put at the front, so that this Load does not take an answer waiting for another dialog.
    TheScript().openAnswers.insert(TheScript().openAnswers.begin(), path.wstring());
    // The Load commands have consecutive ids: edition 20 sends IDM_LOAD_16 + 4.
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_LOAD_16 + (edition - 16), 0), 0);
  }
  void Compare(const fs::path& b) {
    // The answer has to be queued first, because SendMessageW returns only after the command and
    // its dialogs have finished. An empty path stands for a cancelled dialog.
    TheScript().openAnswers.push_back(b.wstring());
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_COMPARE_EDITS, 0), 0);
    Pump(main);
  }
  void OutputRosters() {
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_OUTPUT_ROSTERS, 0), 0);
    Pump(main);
  }

  // Initialised when the fixture is constructed, before SetUp and the test body can change the
  // folder.
  fs::path start = fs::current_path();
};

TEST_F(Reports, AnotherEditionsFileEndsInTheFailureMessageAndLeavesTheOpenFile) {
  Load(21, Write(21, "a21", Sample(21)));
  ASSERT_TRUE(FileIsOpen(app.state));
  // A copy, taken before the comparison, to show afterwards that reading the second file left the
  // open records alone.
  const std::vector<PlayerRecord> players = app.state.players;
  const auto rows = SendMessageW(GetDlgItem(main, 1103), LVM_GETITEMCOUNT, 0, 0);

  Compare(Write(20, "b20", Sample(20)));

  ASSERT_EQ(TheScript().openRequests.size(), 2u);
  // Request 0 was the Load command's own dialog; the comparison's is the second.
  const DialogRequest& asked = TheScript().openRequests[1];
  EXPECT_EQ(asked.title, L"Select PES21 EDIT file for comparison");
  EXPECT_EQ(asked.owner, nullptr);
  // Only these three flags are required; masking the rest out leaves the command free to set
  // others.
  EXPECT_EQ(asked.flags & (OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY),
            DWORD{OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY});
  ASSERT_EQ(TheScript().messages.size(), 1u);
  const ShownMessage& m = TheScript().messages[0];
  EXPECT_EQ(m.text, L"File decryption failed with code 6.\nThe EDIT file is from a different PES version and cannot be "
                    L"used for comparison.");
  EXPECT_EQ(m.caption, L"Error!");
  EXPECT_EQ(m.type & MB_ICONMASK, UINT{MB_ICONWARNING});
  EXPECT_EQ(m.owner, main);
  ASSERT_EQ(TheScript().modalDialogs.size(), 1u);
  const ModalDialogRun& d = TheScript().modalDialogs[0];
  EXPECT_EQ(d.templateId, IDD_RESULT);
  EXPECT_FALSE(d.escapeReached) << "the dialog ends before it is shown";
  // The dialog ends with the button's id here as well, although it was not shown.
  EXPECT_EQ(d.result, IDC_RESULT_BUTTON);

  EXPECT_TRUE(FileIsOpen(app.state));
  EXPECT_EQ(app.state.edition, 21);
  ASSERT_EQ(app.state.players.size(), players.size());
  for (std::size_t i = 0; i < players.size(); ++i) EXPECT_TRUE(PlayersEqual(app.state.players[i], players[i])) << i;
  EXPECT_EQ(SendMessageW(GetDlgItem(main, 1103), LVM_GETITEMCOUNT, 0, 0), rows);
}

TEST_F(Reports, TheReportDialogShowsTheReportUntilItsButton) {
  const SampleDatabase a = Sample(19);
  SampleDatabase b = a;
  // Team index 1 and player index 2: the report counts from one and calls this "Player 3".
  const uint32_t id = b.teams[1].player_ids[2];
  PlayerRecord* changed = nullptr;
  for (PlayerRecord& p : b.players) {
    if (!changed && p.player_id == id) changed = &p;
  }
  ASSERT_NE(changed, nullptr);
  const uint8_t before = changed->drib;
  // Certain to differ from the old value: 1 becomes 2, and anything else, say 5, becomes 1.
  changed->drib = static_cast<uint8_t>(before == 1 ? 2 : 1);
  Load(19, Write(19, "a19", a));
  Compare(Write(19, "b19", b));

  EXPECT_TRUE(TheScript().messages.empty());
  ASSERT_EQ(TheScript().modalDialogs.size(), 1u);
  const ModalDialogRun& d = TheScript().modalDialogs[0];
  EXPECT_EQ(d.owner, main);
  EXPECT_EQ(d.caption, L"QELM");
  // The open file's value stands left of the slash and the chosen file's value right of it.
  EXPECT_EQ(d.resultText, L"Changes for " + Wide(TerminatedText(a.teams[1].name)) + L":\r\n    Player 3 (PID " +
                              std::to_wstring(id) + L")\r\n\tdrib: " + std::to_wstring(before) + L" / " +
                              std::to_wstring(changed->drib) + L"\r\n\r\n");
  EXPECT_TRUE(d.escapeReached);
  EXPECT_TRUE(d.pressed);
  EXPECT_EQ(d.result, IDC_RESULT_BUTTON);

  // The open file compared with itself on disk. The script keeps its earlier entries, so this run
  // is the second dialog.
  Compare(folder / "a19");
  ASSERT_EQ(TheScript().modalDialogs.size(), 2u);
  EXPECT_EQ(TheScript().modalDialogs[1].resultText, L"No changes found!");
}

TEST_F(Reports, TheShownPlayersEditsAreCommittedBeforeTheComparison) {
  const fs::path path = Write(21, "a21", Sample(21));
  Load(21, path);
  // Copied by value, because the comparison stores the edited height in the record and the old one
  // is still needed for the expected text.
  const PlayerRecord shown = app.state.players[static_cast<std::size_t>(app.state.rowToPlayer[0])];
  // Picks a height other than the stored one, since setting the same number would give no
  // difference to report.
  const uint8_t height = static_cast<uint8_t>(shown.height == 199 ? 198 : 199);
  SetWindowTextW(Control(Page::Main, kIdHeightEdit), std::to_wstring(height).c_str());
  // The file on disk is the one that was loaded, so the height typed into the window is the
  // difference to be found.
  Compare(path);
  ASSERT_EQ(TheScript().modalDialogs.size(), 1u);
  // The slot counts from zero, so slot 0 is reported as "Player 1". The new height comes first,
  // because the open file is on the left.
  const std::wstring line = L"    Player " + std::to_wstring(shown.slot + 1) + L" (PID " +
                            std::to_wstring(shown.player_id) + L")\r\n\tHeight: " + std::to_wstring(height) + L" / " +
                            std::to_wstring(shown.height) + L"\r\n";
  EXPECT_NE(TheScript().modalDialogs[0].resultText.find(line), std::wstring::npos)
      << std::string(TheScript().modalDialogs[0].resultText.begin(), TheScript().modalDialogs[0].resultText.end());
}

TEST_F(Reports, NothingIsComparedWithoutAFileOrAChoice) {
  Compare(folder / "anything");
  EXPECT_TRUE(TheScript().openRequests.empty()) << "no file open: no dialog";
  // The refused command left its answer in the queue, where a later dialog could take it.
  TheScript().openAnswers.clear();
  Load(21, Write(21, "a21", Sample(21)));
  Compare(fs::path());  // cancelled
  // One request from Load and one from the cancelled comparison.
  EXPECT_EQ(TheScript().openRequests.size(), 2u);
  EXPECT_TRUE(TheScript().modalDialogs.empty());
  EXPECT_TRUE(TheScript().messages.empty());
}

// The file dialog has no owner: what the user did in the window meanwhile
// decides whether the comparison goes on.
TEST_F(Reports, NothingIsComparedWhenTheWindowChangedWhileTheDialogWasUp) {
  const fs::path a = Write(21, "a21", Sample(21));
  const fs::path other = Write(20, "b20", Sample(20));
  const struct {
    const char* what;
    std::function<void()> meanwhile;
  } cases[] = {
      {"the same file opened again", [&] { LoadMeanwhile(21, a); }},
      {"another edition's file opened", [&] { LoadMeanwhile(20, other); }},
      {"the window closed", [&] { SendMessageW(main, WM_CLOSE, 0, 0); }},  // last: no window after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty script, so the checks below see only its own dialogs and
    // messages; the button then has to be named again.
    ResetScript();
    TheScript().press = IDC_RESULT_BUTTON;
    Load(21, a);
    ASSERT_TRUE(FileIsOpen(app.state));
    // Set only after Load, whose own open dialog would otherwise run it too early.
    TheScript().whileOpenDialog = c.meanwhile;
    // Comparing a file with itself would normally bring up "No changes found!", so the absence of
    // any dialog shows that the comparison was given up.
    Compare(a);
    EXPECT_TRUE(TheScript().modalDialogs.empty());
    EXPECT_TRUE(TheScript().messages.empty());
  }
}

TEST_F(Reports, RostersAreWrittenIntoTheWorkingFolderFromTheRecords) {
  // The export writes to the working folder, so the test moves into its own folder first.
  fs::current_path(folder);
  OutputRosters();
  EXPECT_FALSE(fs::exists(folder / kRosterFileName)) << "no file open: nothing written";

  Load(17, Write(17, "a17", Sample(17)));
  OutputRosters();
  const std::string first = ReadText(folder / kRosterFileName);
  EXPECT_EQ(first, ExportRosters(17, app.state.players, app.state.teams));
  // The text starts with the UTF-8 byte order mark.
  EXPECT_EQ(first.substr(0, 3), "\xEF\xBB\xBF");

  // Edits still only on screen are not written; a stored change is, over the old file.
  SetWindowTextW(Control(Page::Main, kIdHeightEdit), L"123");
  // Written straight into the records, past the window, so the next export must show it although
  // the height typed above is not stored.
  app.state.teams[0].shirt_numbers[0] = 77;
  OutputRosters();
  const std::string second = ReadText(folder / kRosterFileName);
  EXPECT_EQ(second, ExportRosters(17, app.state.players, app.state.teams));
  EXPECT_NE(second, first);
  // The tabs on both sides make this match a whole field, not the digits 123 inside a longer
  // number.
  EXPECT_EQ(second.find("\t123\t"), std::string::npos);
  EXPECT_TRUE(TheScript().messages.empty());
}

TEST_F(Reports, ARosterFileThatCannotBeWrittenIsReported) {
  fs::current_path(folder);
  // A folder that bears the roster file's name makes opening it for writing fail; the subfolder
  // keeps it from being empty.
  fs::create_directories(folder / kRosterFileName / "in the way");
  Load(21, Write(21, "a21", Sample(21)));
  OutputRosters();
  ASSERT_EQ(TheScript().messages.size(), 1u);
  const ShownMessage& m = TheScript().messages[0];
  EXPECT_EQ(m.caption, L"Error!");
  EXPECT_EQ(m.type & MB_ICONMASK, UINT{MB_ICONWARNING});
  EXPECT_EQ(m.owner, main);
  EXPECT_NE(m.text.find(L"EDIT.tsv"), std::wstring::npos) << std::string(m.text.begin(), m.text.end());
}

}  // namespace
}  // namespace zem::test
