// "&Save squad" and "&Load squad" in the real window, in-process, with the real
// crypter library, sample files built in code and dialog 2200 run for real.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "resources/resource.h"
#include "squadfile/squad_file.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "views/navigator.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// Compared whole with the message shown for refused files, line break included, so a new wording
// in the editor has to be repeated here.
constexpr wchar_t kVersionError[] =
    L"Invalid SQD file!\r\nPlease save a SQD for this team using a 20a-compatible version of zemEditor.";

// Binary mode keeps line ends and 0x1A bytes as they are. A file that cannot be opened gives an
// empty vector, the same as an empty file, so a test that cares about the difference asks
// fs::exists as well.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening the stream cuts an older file to nothing first, so an empty vector leaves a file of zero
// bytes. The stream is a temporary: it is closed by the end of the statement, and the editor can
// open the file on the next line.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stops at the first zero, or takes the whole field if there is none. wchar_t has 16 bits on
// Windows, so the cast keeps each UTF-16 unit.
std::wstring Name(const PlayerRecord& p) {
  std::wstring out;
  for (char16_t c : p.name) {
    if (c == 0) break;
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

// Drives the two squad commands through the window. The path a file dialog will return, and what
// is done in dialog 2200, are queued in TheScript() before the command is sent, because the
// dialogs open and close while Command runs. Afterwards the tests read the messages and requests
// recorded there and the records in app.state.
class SquadFiles : public EditorWithFilesTest {
 protected:

  // The seed sets source and target apart: ExportedSquad passes 5, the tests' targets use 1 or 9,
  // so an import has something to change.
  fs::path WriteSample(int edition, const std::string& name, uint32_t seed = 1) {
    SampleOptions options;
    options.edition = edition;
    options.teams = 4;
    options.seed = seed;
    return WriteEditFile(edition, name, MakeSampleRecords(options));
  }
  // Hides the base class's Load, so the call inside must be qualified or it would call itself. A
  // failed ASSERT_TRUE leaves this helper only, and the test itself runs on.
  void Load(int edition, const fs::path& path) {
    EditorWithFilesTest::Load(edition, path);
    ASSERT_TRUE(FileIsOpen(app.state));
  }
  void SaveSquad(const fs::path& path) {
    TheScript().saveAnswers.push_back(path.wstring());
    Command(IDM_SAVE_SQUAD);
  }
  // "&Load squad" of `path`; `dialog` is what the user does in dialog 2200.
  void LoadSquad(const fs::path& path, std::function<void(HWND)> dialog) {
    TheScript().openAnswers.push_back(path.wstring());
    // An empty function queues nothing. An action whose dialog never opens stays queued and would
    // serve the next dialog, so a test that expects no dialog clears dialogActions itself.
    if (dialog) TheScript().dialogActions.push_back(std::move(dialog));
    Command(IDM_LOAD_SQUAD);
    EXPECT_FALSE(TheScript().dialogLeftOpen);
  }
  static std::function<void(HWND)> Ok() {
    return [](HWND d) { ClickButton(d, IDC_DIALOG_OK); };
  }

  // Needs a chosen team, as selectedTeam is used directly as the index. The reference points into
  // app.state.teams, so take it anew after another file is loaded.
  const TeamRecord& Team() const { return app.state.teams[static_cast<std::size_t>(app.state.selectedTeam)]; }

  // A squad file of team position 1 of a sample of the edition, saved in the window.
  fs::path ExportedSquad(int edition, const std::string& name) {
    // This opens a file in the same window the test uses, so a test calls ExportedSquad first and
    // loads its target afterwards.
    Load(edition, WriteSample(edition, "from" + std::to_string(edition) + ".bin", 5));
    ChooseTeam(1);
    SaveSquad(folder / name);
    // EXPECT, not ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns a path.
    EXPECT_TRUE(fs::exists(folder / name));
    return folder / name;
  }

};

TEST_F(SquadFiles, WithAllChosenTheTeamCommandsExplainAndAskForNoFile) {
  const struct {
    int id;
    const wchar_t* text;
  } cases[] = {
      {IDM_SAVE_SQUAD, L"Please select a team to be saved."},
      {IDM_LOAD_SQUAD, L"Please select a team to overwrite."},
  };
  Load(21, WriteSample(21, "all.bin"));
  // Requests recorded while the sample was loaded must not count in the check at the end.
  TheScript().openRequests.clear();
  for (const auto& c : cases) {
    TheScript().messages.clear();
    // Both answers stand ready so that a command which did ask for a file would get one, and would
    // show up in the request lists or as x.sqd on disk.
    TheScript().saveAnswers = {(folder / "x.sqd").wstring()};
    TheScript().openAnswers = {(folder / "x.sqd").wstring()};
    Command(c.id);
    ASSERT_EQ(TheScript().messages.size(), 1u) << c.id;
    EXPECT_EQ(TheScript().messages[0].text, c.text);
    EXPECT_EQ(TheScript().messages[0].caption, L"");
    EXPECT_EQ(TheScript().messages[0].owner, main);
    // The mask leaves the icon bits alone, so the choice of buttons does not matter here.
    EXPECT_EQ(TheScript().messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  }
  EXPECT_TRUE(TheScript().saveRequests.empty());
  EXPECT_TRUE(TheScript().openRequests.empty());
  EXPECT_FALSE(fs::exists(folder / "x.sqd"));
}

// The save dialog proposes the abbreviation as the controls hold it: the
// on-screen edits are stored before the export.
TEST_F(SquadFiles, SaveSquadProposesTheAbbreviationOrExportSqd) {
  // A slash, a colon, a control character and the device names CON and NUL cannot be used in a
  // file name and give way to "export". An empty abbreviation is not replaced: "" plus ".sqd" is
  // proposed as ".sqd".
  const struct {
    const wchar_t* typed;
    const wchar_t* proposed;
  } cases[] = {
      {L"ABC", L"ABC.sqd"}, {L"A/B", L"export.sqd"}, {L"A\x01", L"export.sqd"}, {L"CON", L"export.sqd"},
      {L"NUL", L"export.sqd"}, {L"", L".sqd"},      {L"A:", L"export.sqd"},
  };
  Load(20, WriteSample(20, "names.bin"));
  ChooseTeam(1);
  for (const auto& c : cases) {
    // Cleared for each case, so that the count of one below means this command's own dialog.
    TheScript().saveRequests.clear();
    Type(Page::Main, kIdTeamAbbrEdit, c.typed);
    Command(IDM_SAVE_SQUAD);  // cancelled
    ASSERT_EQ(TheScript().saveRequests.size(), 1u);
    const DialogRequest& r = TheScript().saveRequests[0];
    EXPECT_EQ(r.file, c.proposed) << "typed " << testing::PrintToString(std::wstring(c.typed));
    EXPECT_EQ(r.title, L"Save squad settings");
    EXPECT_EQ(r.owner, main);
    // Each of these flags is a single bit, so a result other than zero means it is set.
    for (DWORD flag : {OFN_EXPLORER, OFN_PATHMUSTEXIST, OFN_HIDEREADONLY, OFN_OVERWRITEPROMPT}) {
      EXPECT_TRUE(r.flags & flag) << flag;
    }
  }
  EXPECT_TRUE(TheScript().messages.empty());
}

TEST_F(SquadFiles, SaveSquadWritesTheCoreBytesAfterStoringTheEdits) {
  Load(18, WriteSample(18, "save.bin"));
  ChooseTeam(2);
  ClickRow(1);
  Type(Page::Main, kIdPlayerNameEdit, L"Edited Onscreen");
  const fs::path out = folder / "team.sqd";
  WriteBytes(out, std::vector<uint8_t>(10, 0xEE));  // an older file, overwritten
  SaveSquad(out);
  // Nothing but the save command ran since the typing, so the name in the record shows that the
  // command stored it.
  EXPECT_EQ(Name(PlayerOfRow(1)), L"Edited Onscreen");
  // The expected bytes are computed after the save, from records that already hold the edit. Taken
  // before, they would have the old name.
  EXPECT_EQ(ReadBytes(out), ExportSquad(18, app.state.players, Team()));
  EXPECT_EQ(ReadBytes(out).size(), SquadFileSize(SquadMembers(app.state.players, Team()).size()));
  EXPECT_TRUE(TheScript().messages.empty()) << "a successful export shows nothing";
  std::size_t entries = 0;
  // The sample has the extension .bin and is not counted, which leaves team.sqd.
  for (const auto& e : fs::directory_iterator(folder)) entries += e.path().extension() == ".sqd" ? 1 : 0;
  EXPECT_EQ(entries, 1u) << "no temporary file is left";
}

TEST_F(SquadFiles, AFailedExportIsShownAndLeavesAnOlderFile) {
  Load(21, WriteSample(21, "fail.bin"));
  ChooseTeam(1);
  // A folder where the file should go, holding an older file.
  const fs::path in_place = folder / "team.sqd";
  // A folder bearing the target's name cannot be replaced by a file, and the file inside shows
  // whether the attempt emptied it.
  fs::create_directories(in_place);
  const std::vector<uint8_t> old_bytes(100, 0x42);
  WriteBytes(in_place / "older.sqd", old_bytes);
  // A read-only older file.
  const fs::path read_only = folder / "kept.sqd";
  WriteBytes(read_only, old_bytes);
  ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  const struct {
    const char* what;
    fs::path path;
  } cases[] = {
      {"a folder that does not exist", folder / "none" / "a.sqd"},
      {"a folder in its place", in_place},
      {"a read-only older file", read_only},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TheScript().messages.clear();
    SaveSquad(c.path);
    ASSERT_EQ(TheScript().messages.size(), 1u);
    const ShownMessage& m = TheScript().messages[0];
    EXPECT_EQ(m.caption, L"Error!");
    EXPECT_EQ(m.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(m.owner, main);
    EXPECT_NE(m.text.find(c.path.wstring()), std::wstring::npos) << "the file is named";
  }
  EXPECT_EQ(ReadBytes(read_only), old_bytes);
  // Windows does not delete a file with the read-only attribute, so it is taken off once the bytes
  // are compared and the folder can be cleared.
  SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(fs::is_directory(in_place));
  EXPECT_EQ(ReadBytes(in_place / "older.sqd"), old_bytes);
  EXPECT_FALSE(fs::exists(folder / "none"));
  for (const auto& e : fs::directory_iterator(folder)) {
    // For a .tmp file the expected value becomes ".none", which cannot match, so the check fails.
    // Any other extension is compared with itself and passes.
    EXPECT_EQ(e.path().extension(), e.path().extension() == ".tmp" ? ".none" : e.path().extension())
        << "a temporary file is left: " << e.path().filename();
  }
}

TEST_F(SquadFiles, LoadSquadRefusesWhatIsNoSquadFileAndChangesNothing) {
  const fs::path good = ExportedSquad(17, "good.sqd");
  std::vector<uint8_t> bytes = ReadBytes(good);
  std::vector<uint8_t> tag = bytes;
  // One byte turns the tag into 20b and the rest stays as exported, so the tag alone is the reason
  // to refuse.
  tag[2] = 'b';
  // Whole copies are appended until the size passes kMostSquadFileBytes. The start keeps its
  // proper tag, so the length is what gets it refused.
  std::vector<uint8_t> longer = bytes;
  while (longer.size() <= kMostSquadFileBytes) longer.insert(longer.end(), bytes.begin(), bytes.end());
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"too short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 84)},
      {"longer than a full squad", longer},
      {"tag 20b", tag},
      {"a length between blocks", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
      {"empty", {}},
  };
  Load(21, WriteSample(21, "target.bin"));
  ChooseTeam(1);
  ClickRow(2);
  // Copied after the team and row are chosen, so that nothing but the refused loads lies between
  // these copies and the comparison at the end.
  const std::vector<PlayerRecord> players = app.state.players;
  const std::vector<TeamRecord> teams = app.state.teams;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TheScript().messages.clear();
    WriteBytes(folder / "bad.sqd", c.bytes);
    // Ok() is queued although no dialog is expected: if one did open, it would be confirmed and
    // the import would show in the records.
    LoadSquad(folder / "bad.sqd", Ok());
    ASSERT_EQ(TheScript().messages.size(), 1u);
    const ShownMessage& m = TheScript().messages[0];
    EXPECT_EQ(m.text, kVersionError);
    EXPECT_EQ(m.caption, L"Version Error!");
    EXPECT_EQ(m.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(m.owner, main);
    EXPECT_TRUE(TheScript().dialogTemplates.empty()) << "dialog 2200 is not shown";
    // The unused Ok() is still queued and would pile up with the next case's.
    TheScript().dialogActions.clear();
  }
  TheScript().messages.clear();
  LoadSquad(folder / "no-such.sqd", Ok());
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].caption, L"Version Error!");
  for (std::size_t i = 0; i < players.size(); ++i) {
    // The changed flag is compared separately, so a record merely marked as changed fails too.
    EXPECT_TRUE(PlayersEqual(app.state.players[i], players[i]) && app.state.players[i].changed == players[i].changed)
        << i;
  }
  for (std::size_t i = 0; i < teams.size(); ++i) {
    EXPECT_TRUE(TeamsEqual(app.state.teams[i], teams[i]) && app.state.teams[i].changed == teams[i].changed) << i;
  }
  EXPECT_EQ(app.state.currentRow, 2) << "the pages stay as they were";
}

// Dialog 2200 shows the options of the run, "&OK" stores its ticks for the
// next import, "&Cancel" changes neither the options nor any record.
TEST_F(SquadFiles, Dialog2200RemembersItsChoiceAndCancelChangesNothing) {
  const fs::path sqd = ExportedSquad(21, "opts.sqd");
  Load(21, WriteSample(21, "target.bin"));
  ChooseTeam(1);
  ASSERT_TRUE(app.state.importGameplay && app.state.importAesthetic) << "both set at start-up";

  std::vector<std::pair<bool, bool>> shown;
  std::wstring caption;
  // Must run before the clicks in a dialog action, as it records the ticks the dialog opened with,
  // gameplay first and aesthetic second.
  const auto note = [&](HWND d) {
    caption = TextOf(d);
    shown.push_back({IsDlgButtonChecked(d, IDC_IMPORT_GAMEPLAY) == BST_CHECKED,
                     IsDlgButtonChecked(d, IDC_IMPORT_AESTHETIC) == BST_CHECKED});
  };
  // Untick the aesthetic settings and confirm.
  const std::vector<PlayerRecord> before = app.state.players;
  LoadSquad(sqd, [&](HWND d) {
    note(d);
    ClickButton(d, IDC_IMPORT_AESTHETIC);
    ClickButton(d, IDC_DIALOG_OK);
  });
  EXPECT_EQ(caption, L"Select squad data to import");
  ASSERT_EQ(TheScript().dialogTemplates, std::vector<int>{IDD_IMPORT_SQUAD});
  EXPECT_EQ(TheScript().dialogOwners[0], main);
  EXPECT_TRUE(app.state.importGameplay);
  EXPECT_FALSE(app.state.importAesthetic);
  SquadFile file;
  ASSERT_EQ(ReadSquadFile(sqd, file), std::nullopt);
  const std::vector<int32_t> members = SquadMembers(app.state.players, Team());
  ASSERT_FALSE(members.empty());
  for (std::size_t k = 0; k < members.size(); ++k) {
    const int32_t p = members[k];
    // Block k goes to member k. With 20 blocks and 22 members, for example, members 0 to 19 are
    // marked and 20 and 21 are left alone.
    EXPECT_EQ(app.state.players[p].changed, k < file.BlockCount() ? 1 : 0) << "member " << k;
    EXPECT_EQ(Name(app.state.players[p]), Name(before[p])) << "names are aesthetic";
  }
  EXPECT_EQ(Team().changed, 0) << "no shirt numbers without the aesthetic settings";

  // The next dialog shows that choice; ticking both and cancelling keeps it.
  const std::vector<PlayerRecord> players = app.state.players;
  const std::vector<TeamRecord> teams = app.state.teams;
  // The two clicks turn the ticks from (true, false) into (false, true). Had Cancel stored them,
  // the third dialog would open with that pair.
  LoadSquad(sqd, [&](HWND d) {
    note(d);
    ClickButton(d, IDC_IMPORT_AESTHETIC);
    ClickButton(d, IDC_IMPORT_GAMEPLAY);
    ClickButton(d, IDC_DIALOG_CANCEL);
  });
  // This dialog is opened just to read its ticks, after the cancelled one.
  LoadSquad(sqd, [&](HWND d) {
    note(d);
    ClickButton(d, IDC_DIALOG_CANCEL);
  });
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], std::make_pair(true, true));
  EXPECT_EQ(shown[1], std::make_pair(true, false));
  EXPECT_EQ(shown[2], std::make_pair(true, false));
  EXPECT_TRUE(app.state.importGameplay);
  EXPECT_FALSE(app.state.importAesthetic);
  for (std::size_t i = 0; i < players.size(); ++i) {
    EXPECT_TRUE(PlayersEqual(app.state.players[i], players[i]) && app.state.players[i].changed == players[i].changed)
        << i;
  }
  for (std::size_t i = 0; i < teams.size(); ++i) EXPECT_TRUE(TeamsEqual(app.state.teams[i], teams[i])) << i;

  // Both off: every member is marked changed and nothing else moves.
  LoadSquad(sqd, [&](HWND d) {
    // The dialog opens with gameplay ticked and aesthetic not, so one click leaves both off.
    ClickButton(d, IDC_IMPORT_GAMEPLAY);
    ClickButton(d, IDC_DIALOG_OK);
  });
  EXPECT_FALSE(app.state.importGameplay);
  for (std::size_t i = 0; i < players.size(); ++i) EXPECT_TRUE(PlayersEqual(app.state.players[i], players[i])) << i;
}

// After an import the list shows the new names, the first row is selected and
// shown from the stored record, and what was typed on screen is gone.
TEST_F(SquadFiles, LoadSquadFromAnotherEditionRefreshesListAndPages) {
  const fs::path sqd = ExportedSquad(18, "pes18.sqd");
  const std::vector<uint8_t> bytes = ReadBytes(sqd);
  Load(21, WriteSample(21, "pes21.bin", 9));
  ChooseTeam(1);
  ClickRow(3);
  // The player's index is kept now, because the import refreshes the list and the row is left for
  // the first one.
  const int32_t typed_on = app.state.rowToPlayer[3];
  Type(Page::Main, kIdPlayerNameEdit, L"Typed But Not Stored");
  LoadSquad(sqd, Ok());
  EXPECT_TRUE(TheScript().messages.empty());

  SquadFile file;
  ASSERT_EQ(ParseSquadFile(bytes, file), std::nullopt);
  ASSERT_GT(Rows(), 3);
  for (int row = 0; row < Rows(); ++row) {
    EXPECT_EQ(RowTextShown(row), Name(PlayerOfRow(row))) << row;
    // Rows past the last block have no imported name to compare with, only their own record.
    if (static_cast<std::size_t>(row) < file.BlockCount()) {
      // The block is parsed into a fresh player, so the expected name comes from the file and not
      // from the record under test.
      PlayerRecord block = NewPlayer();
      ParsePlayerBlock(file.Block(static_cast<std::size_t>(row)), block);
      EXPECT_EQ(Name(PlayerOfRow(row)), Name(block)) << row;
    }
  }
  EXPECT_NE(Name(app.state.players[typed_on]), L"Typed But Not Stored");
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(app.state.currentRow, 0);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(PlayerOfRow(0)));
  const TeamRecord& t = Team();
  EXPECT_EQ(t.changed, 1);
  // Shirt numbers are indexed by the player's slot in the team, not by the row in the list.
  EXPECT_EQ(Shown(Page::Main, kIdShirtNumberEdit), std::to_wstring(t.shirt_numbers[PlayerOfRow(0).slot]));
  EXPECT_EQ(t.shirt_numbers[0], file.ShirtNumbers()[0]);
  // Switching rows now stores nothing that was not imported.
  const std::vector<PlayerRecord> after = app.state.players;
  // Leaving a row stores what its controls hold. If the import had left old values on the pages,
  // going to row 3 and back would write them over the imported records.
  ClickRow(3);
  ClickRow(0);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(PlayersEqual(app.state.players[i], after[i])) << i;
}

}  // namespace
}  // namespace zem::test
