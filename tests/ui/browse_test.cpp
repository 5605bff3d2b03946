// Browsing, editing and saving in the real window, in-process, with the real
// crypter library and sample files built in code.
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/edition_layout.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "model/edition.h"
#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/shell.h"
#include "ui/unsaved_work.h"
#include "ui/view_binding.h"
#include "views/edition_pages.h"
#include "views/navigator.h"
#include "views/player_view.h"
#include "views/team_view.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Browsing : public EditorWithFilesTest {
 protected:

  // A sample EDIT file of the edition, written under the test's folder.
  static SampleDatabase Sample(int edition, int teams = 8, uint32_t seed = 1) {
    SampleOptions options;
    options.edition = edition;
    options.teams = teams;
    options.seed = seed;
    return MakeSampleRecords(options);
  }
  fs::path WriteSample(int edition, const std::string& name, int teams = 8, uint32_t seed = 1) {
    return WriteSample(edition, name, Sample(edition, teams, seed));
  }
  fs::path WriteSample(int edition, const std::string& name, const SampleDatabase& db) {
    return WriteEditFile(edition, name, db);
  }

  // The Load command of the edition, its dialog confirming `path`.
  void Save(const fs::path& path) {
    TheScript().saveAnswers.push_back(path.wstring());
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_SAVE, 0), 0);
    Pump(main);
  }

  std::wstring ComboText(int position) const {
    wchar_t buf[128] = {};
    SendMessageW(Combo(), CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // What the list does when the user clicks a row.
  // A team's combo position (its squad listed), or -1.
  int ComboPositionOf(int32_t team) const {
    for (int p = 1; p < TeamComboCount(app.state); ++p) {
      if (TeamOfComboPosition(app.state, p) == team) return p;
    }
    return -1;
  }
  static int SquadSize(const TeamRecord& t) {
    int n = 0;
    while (n < kSquadSlots && t.player_ids[n] != 0) ++n;
    return n;
  }
  // The up-down 1142 as a click on its arrows reports it.
  void PressMove(int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = GetDlgItem(main, kIdMoveUpDown);
    change.hdr.idFrom = kIdMoveUpDown;
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    SendMessageW(main, WM_NOTIFY, kIdMoveUpDown, reinterpret_cast<LPARAM>(&change));
    Pump(main);
  }
  static std::wstring Name(const PlayerRecord& p) {
    std::wstring out;
    for (char16_t c : p.name) {
      if (c == 0) break;
      out.push_back(static_cast<wchar_t>(c));
    }
    return out;
  }

};

// Opening lists exactly the listed players in array order with "ALL"
// chosen, shows the first of them, and the opening selection stores nothing.
TEST_F(Browsing, OpenSelectsAllAndShowsTheFirstListedPlayer) {
  const fs::path path = WriteSample(21, "a.bin");
  Load(21, path);
  ASSERT_TRUE(FileIsOpen(app.state));
  ASSERT_EQ(TheScript().openRequests.size(), 1u);
  EXPECT_EQ(TheScript().openRequests[0].title, L"Open PES21 EDIT file");
  EXPECT_EQ(TheScript().openRequests[0].owner, main);
  EXPECT_TRUE(TheScript().openRequests[0].flags & OFN_NOCHANGEDIR);
  EXPECT_TRUE(TheScript().openRequests[0].flags & OFN_FILEMUSTEXIST);

  int listed = 0, firstListed = -1;
  for (int i = 0; i < PlayerCount(app.state); ++i) {
    if (!app.state.players[i].listed) continue;
    if (firstListed < 0) firstListed = i;
    ++listed;
  }
  ASSERT_GT(listed, 1);
  EXPECT_EQ(Rows(), listed);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(ComboText(0), L"ALL");
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCOUNT, 0, 0), TeamComboCount(app.state));
  EXPECT_EQ(app.state.selectedTeam, -1);
  EXPECT_EQ(app.state.rowToPlayer[0], firstListed);
  EXPECT_EQ(RowTextShown(0), Name(app.state.players[firstListed]));
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(app.state.players[firstListed]));

  EditorState fresh;
  fresh.crypter = &app.crypter;
  ASSERT_EQ(OpenEditFile(fresh, path, 21), std::nullopt);
  for (int i = 0; i < PlayerCount(app.state); ++i) {
    EXPECT_TRUE(PlayersEqual(app.state.players[i], fresh.players[i])) << i;
  }
  // A commit right after the open finds nothing to store.
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_CHECK_SELECTED_TEAMS, 0), 0);
  for (int i = 0; i < PlayerCount(app.state); ++i) {
    EXPECT_TRUE(PlayersEqual(app.state.players[i], fresh.players[i])) << i;
  }
}

// An edited stat and a rename are stored when another row is clicked; the
// old row then reads the new name, the record is marked changed and edited.
TEST_F(Browsing, EditsAreStoredWhenAnotherRowIsClicked) {
  Load(20, WriteSample(20, "b.bin"));
  ASSERT_GT(Rows(), 2);
  const int32_t first = app.state.rowToPlayer[0];
  const uint32_t attack = GetField(app.state.players[first], PlayerField::atk);
  const uint32_t edited = attack == 77 ? 78 : 77;
  Type(Page::Stats, kIdFirstAbilityEdit, std::to_wstring(edited));
  Type(Page::Main, kIdPlayerNameEdit, L"Renamed Player");
  ClickRow(1);
  const PlayerRecord& stored = app.state.players[first];
  EXPECT_EQ(GetField(stored, PlayerField::atk), edited);
  EXPECT_TRUE(stored.changed);
  EXPECT_TRUE(stored.edited);
  EXPECT_EQ(Name(stored), L"Renamed Player");
  EXPECT_EQ(RowTextShown(0), L"Renamed Player");
  EXPECT_EQ(app.state.currentRow, 1);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(PlayerOfRow(1)));
  EXPECT_FALSE(PlayerOfRow(1).changed);
}

// An edit followed by a team change lands on the player shown before it.
TEST_F(Browsing, AnEditBeforeATeamChangeLandsOnThePreviousPlayer) {
  Load(19, WriteSample(19, "c.bin"));
  const int32_t first = app.state.rowToPlayer[0];
  Type(Page::Main, kIdHeightEdit, L"201");
  ChooseTeam(3);
  EXPECT_EQ(GetField(app.state.players[first], PlayerField::height), 201u);
  EXPECT_TRUE(app.state.players[first].changed);
  EXPECT_EQ(app.state.selectedTeam, app.state.comboToTeam[2]);
  EXPECT_FALSE(app.state.collectPending);
  ASSERT_GT(Rows(), 0);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(PlayerOfRow(0)));
  // Choosing the team already shown changes nothing.
  Type(Page::Main, kIdHeightEdit, L"150");
  ChooseTeam(3);
  EXPECT_NE(GetField(PlayerOfRow(0), PlayerField::height), 150u);
}

// A renamed team keeps the combo's selection and shows its new name there.
TEST_F(Browsing, ATeamRenameRenamesItsComboEntryAndKeepsTheSelection) {
  Load(21, WriteSample(21, "d.bin"));
  ChooseTeam(2);
  const int32_t team = app.state.selectedTeam;
  ASSERT_GE(team, 0);
  ASSERT_EQ(PlayerOfRow(0).team_index, team);
  Type(Page::Main, kIdTeamNameEdit, L"Renamed Town");
  ClickRow(1);
  EXPECT_EQ(ComboText(2), L"Renamed Town");
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(app.state.teams[team].name_edited);
  EXPECT_TRUE(app.state.teams[team].changed);
}

// Opening a file as another edition fails with the code in the message;
// list and combo are emptied and every command that needs a file is inert.
// With "ALL" chosen, renaming the shown player's team renames that team's
// entry and leaves "ALL" chosen.
TEST_F(Browsing, ARenameUnderAllRenamesTheTeamsEntryAndKeepsAllChosen) {
  Load(21, WriteSample(21, "all.bin"));
  ASSERT_EQ(SendMessageW(Combo(), CB_GETCURSEL, 0, 0), 0);
  const int32_t team = PlayerOfRow(0).team_index;
  ASSERT_GE(team, 0);
  const int position = ComboPositionOf(team);
  ASSERT_GT(position, 0);
  Type(Page::Main, kIdTeamNameEdit, L"Renamed Rovers");
  ClickRow(1);
  EXPECT_EQ(ComboText(position), L"Renamed Rovers");
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCURSEL, 0, 0), 0);
}

TEST_F(Browsing, AFailedOpenShowsItsCodeAndEmptiesListAndCombo) {
  Load(21, WriteSample(21, "good.bin"));
  ASSERT_GT(Rows(), 0);
  TheScript().messages.clear();
  Load(17, WriteSample(21, "e.bin"));
  EXPECT_FALSE(FileIsOpen(app.state));
  ASSERT_EQ(TheScript().messages.size(), 1u);
  const ShownMessage& shown = TheScript().messages[0];
  EXPECT_EQ(shown.caption, L"Error!");
  EXPECT_EQ(shown.owner, main);
  EXPECT_TRUE(shown.type & MB_ICONWARNING);
  const std::wstring prefix = L"File loading failed with code ";
  ASSERT_EQ(shown.text.rfind(prefix, 0), 0u) << shown.text;
  const int code = std::stoi(shown.text.substr(prefix.size()));
  EXPECT_GT(code, 0);
  // The code and the advice, then the load error's own text as a sentence.
  std::string reason = DescribeLoadError(static_cast<LoadErrorKind>(code));
  ASSERT_FALSE(reason.empty());
  reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  EXPECT_EQ(shown.text, prefix + std::to_wstring(code) +
                            L".\nThe EDIT file may be from a different PES version or may be malformed.\n" +
                            std::wstring(reason.begin(), reason.end()) + L".");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(app.state.edition, 17);
  // The PES21 pages were put back into their base state before the file was
  // read; a file that never decrypted gets no edition's adjustments.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(app.window.statsPage, 1641)));
  EXPECT_EQ(TextOf(GetDlgItem(app.window.statsPage, 1330)), L"Attacking Prowess:");

  // Inert: save, Page Down, the captain button, the team commands that need a file.
  SetModifiers(true, false);
  ShortcutKey(app, 'S');
  SetModifiers(false, false);
  ShortcutKey(app, VK_NEXT);
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(1146, BN_CLICKED), 0);
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_COMPARE_EDITS, 0), 0);
  Pump(main);
  EXPECT_TRUE(TheScript().saveRequests.empty());
  EXPECT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(Rows(), 0);
}

// Cancelling the open dialog changes nothing, not even the edition.
TEST_F(Browsing, ACancelledOpenChangesNothing) {
  Load(18, WriteSample(18, "f.bin"));
  const int rows = Rows();
  TheScript().openAnswers.push_back(L"");
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_LOAD_16, 0), 0);
  EXPECT_EQ(app.state.edition, 18);
  EXPECT_TRUE(FileIsOpen(app.state));
  EXPECT_EQ(Rows(), rows);
}

// Two saves onto the opened file: one backup, holding the file as it was.
TEST_F(Browsing, TwoSavesOntoTheOpenedFileMakeOneBackupOfTheOriginal) {
  const fs::path path = WriteSample(21, "g.bin");
  const std::vector<uint8_t> original = ReadBytes(path);
  Load(21, path);
  Type(Page::Main, kIdHeightEdit, L"199");
  Save(path);
  ASSERT_EQ(TheScript().saveRequests.size(), 1u);
  EXPECT_EQ(TheScript().saveRequests[0].title, L"Save PES21 EDIT file");
  EXPECT_TRUE(TheScript().saveRequests[0].flags & OFN_NOCHANGEDIR);
  EXPECT_TRUE(TheScript().saveRequests[0].flags & OFN_OVERWRITEPROMPT);
  const fs::path backup = fs::path(path.wstring() + L".BACKUP");
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(ReadBytes(backup), original);
  const std::vector<uint8_t> firstSave = ReadBytes(path);
  EXPECT_NE(firstSave, original);
  Type(Page::Main, kIdHeightEdit, L"198");
  Save(path);
  EXPECT_EQ(ReadBytes(backup), original);
  EXPECT_NE(ReadBytes(path), firstSave);
  EXPECT_TRUE(TheScript().messages.empty());
}

// A save that cannot write says so and leaves the old file as it was.
TEST_F(Browsing, AFailedSaveIsShownAndLeavesTheFile) {
  const fs::path path = WriteSample(20, "h.bin");
  Load(20, path);
  Type(Page::Main, kIdHeightEdit, L"190");
  Save(folder / "no such folder" / "out.bin");
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].caption, L"Error!");
  EXPECT_TRUE(TheScript().messages[0].type & MB_ICONWARNING);
  EXPECT_NE(TheScript().messages[0].text.find(L"Saving failed with code"), std::wstring::npos);
  EXPECT_FALSE(fs::exists(folder / "no such folder" / "out.bin"));
}

// A backup that cannot be made is shown; the save itself goes on.
TEST_F(Browsing, AFailedBackupIsShownAndTheSaveGoesOn) {
  const fs::path path = WriteSample(21, "backup.bin");
  const std::vector<uint8_t> original = ReadBytes(path);
  fs::create_directories(fs::path(path.wstring() + L".BACKUP") / "in the way");
  Load(21, path);
  Type(Page::Main, kIdHeightEdit, L"197");
  Save(path);
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].caption, L"Error!");
  EXPECT_TRUE(TheScript().messages[0].type & MB_ICONWARNING);
  EXPECT_NE(TheScript().messages[0].text.find(L"backup"), std::wstring::npos) << TheScript().messages[0].text;
  EXPECT_NE(ReadBytes(path), original);
}

// The swatches are painted with the colour of their edits while a file is open.
TEST_F(Browsing, SwatchesPaintTheColourOfTheirEdits) {
  HDC dc = GetDC(main);
  EXPECT_EQ(SwatchBrush(app, kIdColour1Swatch, dc), nullptr);  // no file
  Load(20, WriteSample(20, "swatch.bin"));
  Type(Page::Team, 1707, L"63");
  Type(Page::Team, 1709, L"10");
  Type(Page::Team, 1711, L"99");  // above 63: clamped to 255
  LOGBRUSH brush{};
  ASSERT_NE(GetObjectW(SwatchBrush(app, kIdColour2Swatch, dc), sizeof brush, &brush), 0);
  EXPECT_EQ(brush.lbColor, RGB(255, 40, 255));
  ReleaseDC(main, dc);
}

// Each colour edit repaints the swatch of its own colour and not the other:
// red, green and blue of colour 1, then of colour 2.
TEST_F(Browsing, AColourEditRepaintsTheSwatchOfItsOwnColour) {
  ShowSelectedPage(app, false);
  SendMessageW(GetDlgItem(main, kIdTabControl), TCM_SETCURSEL, 2, 0);
  ShowSelectedPage(app, true);
  Pump(main);
  HWND one = Control(Page::Team, kIdColour1Swatch);
  HWND two = Control(Page::Team, kIdColour2Swatch);
  ASSERT_TRUE(IsWindowVisible(one) && IsWindowVisible(two));
  for (int edit = kIdFirstColourEdit; edit <= kIdLastColourEdit; edit += 2) {
    const bool first = edit < kIdFirstColourEdit + 6;
    ValidateRect(one, nullptr);
    ValidateRect(two, nullptr);
    TeamColorEdited(app, edit);
    EXPECT_EQ(GetUpdateRect(one, nullptr, FALSE) != 0, first) << edit;
    EXPECT_EQ(GetUpdateRect(two, nullptr, FALSE) != 0, !first) << edit;
  }
}

// A file that decrypted but whose tables do not fit is refused with its code,
// and the pages still take its edition's adjustments, whichever check failed.
TEST_F(Browsing, AFileWhoseTablesDoNotFitStillAdjustsThePagesToItsEdition) {
  const int edition = 20;
  const EditionLayout& l = *LayoutOf(edition);
  const int teams = 8;
  struct Case {
    const char* what;
    uint32_t at;
    uint32_t count;
    LoadErrorKind kind;
  };
  const Case cases[] = {
      {"players beyond the room", l.player_count_offset, l.player_room + 1, LoadErrorKind::CountBeyondRoom},
      {"teams into the squad table", l.team_count_offset, (l.squads.offset - l.teams.offset) / l.teams.entry_size + 1,
       LoadErrorKind::TableBeyondNext},
      {"tactics beyond the data", l.team_count_offset, teams + 1, LoadErrorKind::TableBeyondData},
  };
  const fs::path older = WriteSample(16, "older.bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(16, older);  // the pages as PES16 has them
    ASSERT_FALSE(IsWindowEnabled(GetDlgItem(app.window.statsPage, kIdLastSkill)));
    std::vector<uint8_t> image = BuildDecryptedImage(edition, Sample(edition, teams));
    image[c.at] = static_cast<uint8_t>(c.count);
    image[c.at + 1] = static_cast<uint8_t>(c.count >> 8);
    const CrypterResult<std::vector<uint8_t>> file = EncryptImage(app.crypter, edition, image);
    ASSERT_TRUE(file.ok());
    const fs::path path = folder / "tables.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.value.data()),
                                                static_cast<std::streamsize>(file.value.size()));
    TheScript().messages.clear();
    Load(edition, path);
    EXPECT_FALSE(FileIsOpen(app.state));
    ASSERT_EQ(TheScript().messages.size(), 1u);
    EXPECT_EQ(TheScript().messages[0].text.rfind(
                  L"File loading failed with code " + std::to_wstring(static_cast<int>(c.kind)) + L".", 0),
              0u)
        << TheScript().messages[0].text;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(app.window.statsPage, kIdLastSkill)));
    EXPECT_EQ(TextOf(GetDlgItem(app.window.statsPage, kIdAttackingLabel)), RenamedAbilityLabel(*EditionPagesOf(edition), 0));
  }
}

// A change of a row that was selected already and stays so (its focus) is not
// a row becoming selected: the shown player stays.
TEST_F(Browsing, ARowThatStaysSelectedSwitchesNothing) {
  Load(21, WriteSample(21, "stays.bin"));
  ASSERT_GT(Rows(), 3);
  ASSERT_EQ(app.state.currentRow, 0);
  const auto notify = [&](int row, UINT before, UINT after) {
    NMLISTVIEW change{};
    change.hdr.hwndFrom = List();
    change.hdr.idFrom = kIdPlayerList;
    change.hdr.code = LVN_ITEMCHANGED;
    change.iItem = row;
    change.uChanged = LVIF_STATE;
    change.uOldState = before;
    change.uNewState = after;
    SendMessageW(main, WM_NOTIFY, kIdPlayerList, reinterpret_cast<LPARAM>(&change));
    Pump(main);
  };
  notify(2, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(app.state.currentRow, 0);
  notify(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(app.state.currentRow, 0);
  notify(2, 0, LVIS_SELECTED | LVIS_FOCUSED);  // becoming selected: shown
  EXPECT_EQ(app.state.currentRow, 2);
}

// The two failures of a save say which step failed, with its code: the backup
// (the save went on) and the save itself (the file is as it was).
TEST_F(Browsing, ASavesFailureMessagesNameTheStepAndItsCode) {
  const fs::path path = WriteSample(21, "steps.bin");
  fs::create_directories(fs::path(path.wstring() + L".BACKUP") / "in the way");
  Load(21, path);
  Type(Page::Main, kIdHeightEdit, L"196");
  Save(path);
  ASSERT_EQ(TheScript().messages.size(), 1u);
  const std::wstring backup = TheScript().messages[0].text;
  EXPECT_EQ(backup.rfind(L"The backup copy could not be made (code " +
                             std::to_wstring(static_cast<int>(LoadErrorKind::BackupFailed)) + L":",
                         0),
            0u)
      << backup;
  EXPECT_NE(backup.find(L"The file is saved without a backup."), std::wstring::npos) << backup;

  TheScript().messages.clear();
  Save(folder / "no such folder" / "out.bin");
  ASSERT_EQ(TheScript().messages.size(), 1u);
  const std::wstring save = TheScript().messages[0].text;
  EXPECT_EQ(save.rfind(L"Saving failed with code " + std::to_wstring(static_cast<int>(LoadErrorKind::WriteFailed)) +
                           L":",
                       0),
            0u)
      << save;
  EXPECT_NE(save.find(L"The file on disk is as it was"), std::wstring::npos) << save;
}

// Each edition: one field changed on each page, saved through the dialog and
// re-opened with the core: exactly those fields differ.
TEST_F(Browsing, OneFieldPerPageSurvivesASaveAndNothingElseChanges) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    const fs::path in = WriteSample(edition, "in" + std::to_string(edition) + ".bin", 8, 7);
    const fs::path out = folder / ("out" + std::to_string(edition) + ".bin");
    Load(edition, in);
    ASSERT_TRUE(FileIsOpen(app.state));
    const int32_t player = app.state.rowToPlayer[0];
    const int32_t team = app.state.players[player].team_index;
    ASSERT_GE(team, 0);
    const PlayerField physique = FindPlayerViewControl(ViewPage::Appearance, kIdFirstPhysiqueEdit)->field;

    EditorState before;
    before.crypter = &app.crypter;
    ASSERT_EQ(OpenEditFile(before, in, edition), std::nullopt);
    PlayerRecord expected = before.players[player];
    const uint32_t height = GetField(expected, PlayerField::height) == 180 ? 181 : 180;
    const uint32_t attack = GetField(expected, PlayerField::atk) == 66 ? 67 : 66;
    SetField(expected, PlayerField::height, height);
    SetField(expected, PlayerField::atk, attack);
    SetField(expected, physique, 7 + 3);  // shown 3
    TeamRecord expectedTeam = before.teams[team];
    const uint8_t red = static_cast<uint8_t>(expectedTeam.color1_r == 12 ? 13 : 12);
    // A PES16 team entry holds no colours: the edit is collected but not written.
    if (edition != 16) expectedTeam.color1_r = red;

    Type(Page::Main, kIdHeightEdit, std::to_wstring(height));
    Type(Page::Stats, kIdFirstAbilityEdit, std::to_wstring(attack));
    Type(Page::Appearance, kIdFirstPhysiqueEdit, L"3");
    Type(Page::Team, kIdFirstColourEdit, std::to_wstring(red));
    Save(out);
    ASSERT_TRUE(fs::exists(out));

    EditorState after;
    after.crypter = &app.crypter;
    ASSERT_EQ(OpenEditFile(after, out, edition), std::nullopt);
    ASSERT_EQ(after.players.size(), before.players.size());
    ASSERT_EQ(after.teams.size(), before.teams.size());
    for (std::size_t i = 0; i < after.players.size(); ++i) {
      EXPECT_TRUE(PlayersEqual(after.players[i], static_cast<int32_t>(i) == player ? expected : before.players[i])) << i;
    }
    for (std::size_t i = 0; i < after.teams.size(); ++i) {
      EXPECT_TRUE(TeamsEqual(after.teams[i], static_cast<int32_t>(i) == team ? expectedTeam : before.teams[i])) << i;
    }
  }
  EXPECT_TRUE(TheScript().messages.empty());
}

// A team whose squad names no existing player lists nothing; the collect
// left pending then is dropped by opening another file, whose records stay
// as the file holds them.
TEST_F(Browsing, APendingCollectAfterAnEmptySquadIsDroppedByTheNextOpen) {
  SampleDatabase db = Sample(21);
  for (int s = 0; s < 5; ++s) db.teams[2].player_ids[s] = 0x7FFFFF00u + static_cast<uint32_t>(s);
  for (int s = 5; s < kSquadSlots; ++s) db.teams[2].player_ids[s] = 0;
  Load(21, WriteSample(21, "empty.bin", db));
  const int position = ComboPositionOf(2);
  ASSERT_GT(position, 0);
  const int32_t shown = app.state.rowToPlayer[0];
  Type(Page::Main, kIdHeightEdit, L"203");
  ChooseTeam(position);
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(app.state.collectPending);
  EXPECT_EQ(GetField(app.state.players[shown], PlayerField::height), 203u);
  // Edits typed now would reach the pending player only; another file drops them.
  Type(Page::Main, kIdHeightEdit, L"204");
  Type(Page::Main, kIdPlayerNameEdit, L"Stray Edit");
  const fs::path other = WriteSample(21, "other.bin", 8, 9);
  Load(21, other);
  EXPECT_FALSE(app.state.collectPending);
  EditorState fresh;
  fresh.crypter = &app.crypter;
  ASSERT_EQ(OpenEditFile(fresh, other, 21), std::nullopt);
  ClickRow(1);  // collects the first player of the new file from what it shows
  for (int i = 0; i < PlayerCount(app.state); ++i) {
    EXPECT_TRUE(PlayersEqual(app.state.players[i], fresh.players[i])) << i;
  }
}

// The up-down trades the data of neighbour rows of one team; nothing at the ends.
TEST_F(Browsing, MovePlayerTradesDataWithTheNeighbourRowAndStopsAtTheEnds) {
  Load(20, WriteSample(20, "move.bin"));
  ChooseTeam(1);
  ASSERT_GT(Rows(), 2);
  const int32_t a = app.state.rowToPlayer[0];
  const int32_t b = app.state.rowToPlayer[1];
  const PlayerRecord beforeA = app.state.players[a];
  const PlayerRecord beforeB = app.state.players[b];

  PressMove(-1);  // up on row 0
  EXPECT_TRUE(PlayersEqual(app.state.players[a], beforeA));
  EXPECT_FALSE(app.state.players[a].changed);

  PressMove(1);  // down: rows 0 and 1 trade their data
  const PlayerRecord& nowA = app.state.players[a];
  const PlayerRecord& nowB = app.state.players[b];
  EXPECT_EQ(Name(nowA), Name(beforeB));
  EXPECT_EQ(Name(nowB), Name(beforeA));
  EXPECT_EQ(nowA.player_id, beforeA.player_id);
  EXPECT_EQ(nowB.player_id, beforeB.player_id);
  EXPECT_EQ(nowA.model_id, beforeA.model_id);
  EXPECT_EQ(nowB.model_id, beforeB.model_id);
  EXPECT_EQ(GetField(nowA, PlayerField::atk), GetField(beforeB, PlayerField::atk));
  EXPECT_TRUE(nowA.changed);
  EXPECT_TRUE(nowB.changed);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(app.state.currentRow, 0);
  EXPECT_EQ(RowTextShown(0), Name(beforeB));
  EXPECT_EQ(RowTextShown(1), Name(beforeA));
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(beforeB));

  const int last = Rows() - 1;
  ClickRow(last);
  const PlayerRecord lastBefore = PlayerOfRow(last);
  PressMove(1);  // down on the last row
  EXPECT_TRUE(PlayersEqual(PlayerOfRow(last), lastBefore));
  EXPECT_EQ(SelectedRow(), last);
}

// Uncommitted team edits survive a move: the team part is collected first.
TEST_F(Browsing, MovePlayerKeepsAnUncommittedTeamEdit) {
  Load(21, WriteSample(21, "moveteam.bin"));
  ChooseTeam(1);
  const int32_t team = app.state.selectedTeam;
  Type(Page::Team, 1722, L"4242");  // manager id
  PressMove(1);
  EXPECT_EQ(app.state.teams[team].manager_id, 4242u);
  EXPECT_EQ(Shown(Page::Team, 1722), L"4242");
}

// Ctrl+Shift+T on a 30-player squad: slots 24 on are emptied, the team is
// changed and the list holds the 23 that remain.
TEST_F(Browsing, TrimSquadCutsASquadOfThirtyToTwentyThree) {
  SampleDatabase db = Sample(21);
  Load(21, WriteSample(21, "trim.bin", db));
  int32_t team = -1;
  for (int32_t t = 0; t < TeamCount(app.state); ++t) {
    if (app.state.teams[t].listed && SquadSize(app.state.teams[t]) > 23) team = t;
  }
  ASSERT_GE(team, 0) << "the sample has a squad above 23";
  TrimSquadCommand(app);  // "ALL" chosen: nothing
  EXPECT_FALSE(app.state.teams[team].changed);
  ChooseTeam(ComboPositionOf(team));
  const int before = SquadSize(app.state.teams[team]);
  EXPECT_EQ(Rows(), before);
  TrimSquadCommand(app);
  EXPECT_EQ(SquadSize(app.state.teams[team]), 23);
  for (int s = 23; s < kSquadSlots; ++s) EXPECT_EQ(app.state.teams[team].player_ids[s], 0u) << s;
  EXPECT_TRUE(app.state.teams[team].changed);
  EXPECT_EQ(Rows(), 23);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCURSEL, 0, 0), ComboPositionOf(team));
}

// Page Up and Page Down step through the rows and stop at both ends; with
// no file they do nothing.
TEST_F(Browsing, PageKeysStepThroughTheRowsAndStopAtTheEnds) {
  ShortcutKey(app, VK_NEXT);  // no file
  EXPECT_EQ(Rows(), 0);
  Load(18, WriteSample(18, "page.bin"));
  ChooseTeam(1);
  ShortcutKey(app, VK_PRIOR);
  EXPECT_EQ(app.state.currentRow, 0);
  EXPECT_EQ(SelectedRow(), 0);
  ShortcutKey(app, VK_NEXT);
  EXPECT_EQ(app.state.currentRow, 1);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(PlayerOfRow(1)));
  const int last = Rows() - 1;
  ClickRow(last);
  ShortcutKey(app, VK_NEXT);
  EXPECT_EQ(app.state.currentRow, last);
  EXPECT_EQ(SelectedRow(), last);
}

// " Is Captain" makes the shown player the captain of its team.
TEST_F(Browsing, IsCaptainMovesTheCaptaincyToTheShownPlayer) {
  Load(19, WriteSample(19, "captain.bin"));
  ChooseTeam(1);
  const int32_t team = app.state.selectedTeam;
  int row = 0;
  while (row < Rows() && PlayerOfRow(row).slot == app.state.teams[team].captain) ++row;
  ClickRow(row);
  EXPECT_NE(SendMessageW(Control(Page::Main, 1146), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(1146, BN_CLICKED), 0);
  EXPECT_EQ(app.state.teams[team].captain, PlayerOfRow(row).slot);
  EXPECT_TRUE(app.state.teams[team].changed);
  EXPECT_EQ(SendMessageW(Control(Page::Main, 1146), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// The colour dialog opens on the swatch's colour; confirming writes the
// chosen colour into the edits, cancelling keeps them.
TEST_F(Browsing, TheColourDialogReadsAndWritesTheColourEdits) {
  Load(21, WriteSample(21, "colour.bin"));
  Type(Page::Team, 1701, L"63");
  Type(Page::Team, 1703, L"0");
  Type(Page::Team, 1705, L"0");
  PickTeamColor(app, kIdColour1Swatch);  // cancelled
  ASSERT_EQ(TheScript().colourRequests.size(), 1u);
  EXPECT_EQ(TheScript().colourRequests[0], RGB(255, 0, 0));
  EXPECT_EQ(Shown(Page::Team, 1701), L"63");
  EXPECT_EQ(Shown(Page::Team, 1703), L"0");
  TheScript().colourAnswer = RGB(255, 255, 255);
  PickTeamColor(app, kIdColour1Swatch);
  for (int id : {1701, 1703, 1705}) EXPECT_EQ(Shown(Page::Team, id), L"63") << id;
}

// The shortcut table: each key with Ctrl reaches its command.
TEST_F(Browsing, ShortcutKeysReachTheirCommands) {
  struct Case {
    UINT key;
    bool shift;
    const wchar_t* openTitle;  // the open dialog it shows, if any
  };
  const Case cases[] = {
      {'6', false, L"Open PES16 EDIT file"}, {'7', false, L"Open PES17 EDIT file"},
      {'8', false, L"Open PES18 EDIT file"}, {'9', false, L"Open PES19 EDIT file"},
      {'0', false, L"Open PES20 EDIT file"}, {'1', false, L"Open PES21 EDIT file"},
      {'O', false, L"Open PES21 EDIT file"}, {'1', true, L"Open PES21 EDIT file"},
  };
  for (const Case& c : cases) {
    TheScript().openRequests.clear();
    SetModifiers(true, c.shift);
    ShortcutKey(app, c.key);
    ASSERT_EQ(TheScript().openRequests.size(), 1u) << c.key;
    EXPECT_EQ(TheScript().openRequests[0].title, c.openTitle) << c.key;
  }
  // Without Ctrl nothing opens.
  TheScript().openRequests.clear();
  SetModifiers(false, false);
  ShortcutKey(app, '1');
  EXPECT_TRUE(TheScript().openRequests.empty());
  // Ctrl+S with no file does nothing; with one it saves, Ctrl+Shift+S too.
  SetModifiers(true, false);
  ShortcutKey(app, 'S');
  EXPECT_TRUE(TheScript().saveRequests.empty());
  SetModifiers(false, false);
  Load(17, WriteSample(17, "keys.bin"));
  for (bool shift : {false, true}) {
    SetModifiers(true, shift);
    ShortcutKey(app, 'S');
  }
  ASSERT_EQ(TheScript().saveRequests.size(), 2u);
  EXPECT_EQ(TheScript().saveRequests[1].title, L"Save PES17 EDIT file");
  // Ctrl+Shift+B plays the sound; Ctrl+B does not.
  SetModifiers(true, false);
  ShortcutKey(app, 'B');
  EXPECT_TRUE(TheScript().sounds.empty());
  SetModifiers(true, true);
  ShortcutKey(app, 'B');
  ASSERT_EQ(TheScript().sounds.size(), 1u);
  EXPECT_EQ(TheScript().sounds[0], L"lib\\sound.wav");
  // The keys of later tools are reached and change nothing.
  const PlayerRecord shown = PlayerOfRow(0);
  for (UINT key : {'F', 'I'}) {
    SetModifiers(true, false);
    ShortcutKey(app, key);
  }
  EXPECT_TRUE(PlayersEqual(PlayerOfRow(0), shown));
  EXPECT_TRUE(TheScript().messages.empty());
}

// The team commands say why they need a chosen team.
TEST_F(Browsing, TeamCommandsWithAllChosenExplain) {
  const struct {
    int id;
    const wchar_t* text;
  } cases[] = {
      {IDM_SAVE_SQUAD, L"Please select a team to be saved."},
      {IDM_LOAD_SQUAD, L"Please select a team to overwrite."},
      {IDM_CHECK_CURRENT_TEAM, L"Please select a team to check."},
  };
  Load(21, WriteSample(21, "teamcmd.bin"));
  for (const auto& c : cases) {
    TheScript().messages.clear();
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    ASSERT_EQ(TheScript().messages.size(), 1u) << c.id;
    EXPECT_EQ(TheScript().messages[0].text, c.text);
    EXPECT_EQ(TheScript().messages[0].caption, L"");
    EXPECT_EQ(TheScript().messages[0].owner, main);
    EXPECT_TRUE(TheScript().messages[0].type & MB_ICONWARNING);
  }
  ChooseTeam(1);
  TheScript().messages.clear();
  for (const auto& c : cases) SendMessageW(main, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
  EXPECT_TRUE(TheScript().messages.empty());
}

// A trackbar left alone keeps a stored grade it cannot show; one the user
// moved is collected.
TEST_F(Browsing, ATrackbarKeepsAGradeItCannotShowUnlessMoved) {
  SampleDatabase db = Sample(21);
  Load(21, WriteSample(21, "grade.bin", db));
  const PlayerControl* grade = FindPlayerViewControl(ViewPage::Stats, kIdFirstPositionTrackbar);
  ASSERT_NE(grade, nullptr);
  const int32_t first = app.state.rowToPlayer[0];
  // A grade beyond the trackbar's range, stored as if the file held it.
  SetField(app.state.players[first], grade->field, 3);
  ClickRow(1);
  ClickRow(0);  // shown again: the trackbar shows what it can
  ClickRow(1);
  EXPECT_EQ(GetField(app.state.players[first], grade->field), 3u);
  ClickRow(0);
  HWND bar = Control(Page::Stats, kIdFirstPositionTrackbar);
  SendMessageW(bar, TBM_SETPOS, TRUE, 1);
  SendMessageW(app.window.statsPage, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(bar));
  ClickRow(1);
  EXPECT_EQ(GetField(app.state.players[first], grade->field), 1u);
}

// Showing and leaving a player never changes it, even where the controls
// cannot show the stored value: an eye colour or a registered position
// beyond the combo's entries, a stadium id of four digits, a manager id
// above 2^31.
TEST_F(Browsing, AVisitKeepsValuesTheControlsCannotShow) {
  SampleDatabase db = Sample(21);
  for (PlayerRecord& p : db.players) {
    SetField(p, PlayerField::eye_color, 12);
    SetField(p, PlayerField::reg_pos, 14);
  }
  for (TeamRecord& t : db.teams) {
    t.stadium_id = 1000;
    t.manager_id = 0xFFFFFFF0u;
  }
  const fs::path path = WriteSample(21, "visit.bin", db);
  Load(21, path);
  EditorState fresh;
  fresh.crypter = &app.crypter;
  ASSERT_EQ(OpenEditFile(fresh, path, 21), std::nullopt);
  const int32_t first = app.state.rowToPlayer[0];
  const int32_t team = app.state.players[first].team_index;
  ASSERT_GE(team, 0);
  EXPECT_EQ(Shown(Page::Team, 1722), L"4294967280");
  EXPECT_EQ(Shown(Page::Team, 1723), L"1000");
  for (int row : {1, 0, 1}) ClickRow(row);
  const PlayerRecord& p = app.state.players[first];
  EXPECT_EQ(GetField(p, PlayerField::eye_color), 12u);
  EXPECT_EQ(GetField(p, PlayerField::reg_pos), 14u);
  EXPECT_TRUE(PlayersEqual(p, fresh.players[first]));
  EXPECT_EQ(p.changed, fresh.players[first].changed);
  const TeamRecord& t = app.state.teams[team];
  EXPECT_EQ(t.stadium_id, 1000u);
  EXPECT_EQ(t.manager_id, 0xFFFFFFF0u);
  EXPECT_FALSE(t.stadium_edited);
  EXPECT_FALSE(t.changed);
}

// Ctrl+Shift+H shows the edition-dependent appearance controls from the
// stats page, and toggles them from the appearance page.
TEST_F(Browsing, CtrlShiftHShowsAndHidesTheEditionDependentControls) {
  HWND dribbling = Control(Page::Appearance, 1519);
  auto visible = [](HWND w) { return (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; };
  ASSERT_TRUE(visible(dribbling));
  SetModifiers(true, true);
  ShortcutKey(app, 'H');  // stats page: show
  EXPECT_TRUE(visible(dribbling));
  TabCtrl_SetCurFocus(app.window.tabControl, 1);
  Pump(main);
  ShortcutKey(app, 'H');  // appearance page, shown: hide
  for (int id : {3000, 3001, 3002, 3003, 3004, 3005, 1591, 1519, 1520, 1521, 1522}) {
    EXPECT_FALSE(visible(Control(Page::Appearance, id))) << id;
  }
  ShortcutKey(app, 'H');  // hidden: show
  EXPECT_TRUE(visible(dribbling));
  TabCtrl_SetCurFocus(app.window.tabControl, 2);
  Pump(main);
  ShortcutKey(app, 'H');  // team page: nothing
  EXPECT_TRUE(visible(dribbling));
  SetModifiers(false, false);

  // A PES19 file has the star rating only; showing a player undoes Ctrl+Shift+H.
  Load(19, WriteSample(19, "hidden.bin"));
  auto expectEdition19 = [&] {
    for (int id : {3000, 3001, 3002}) EXPECT_TRUE(visible(Control(Page::Appearance, id))) << id;
    for (int id : {3003, 3004, 3005, 1591, 1519, 1520, 1521, 1522}) {
      EXPECT_FALSE(visible(Control(Page::Appearance, id))) << id;
    }
  };
  expectEdition19();
  TabCtrl_SetCurFocus(app.window.tabControl, 1);
  Pump(main);
  SetModifiers(true, true);
  ShortcutKey(app, 'H');
  EXPECT_TRUE(visible(dribbling));
  SetModifiers(false, false);
  ClickRow(1);
  expectEdition19();
}

// Randomize and the created-player preset write the appearance page only.
TEST_F(Browsing, RandomizeWritesMotionValuesInRange) {
  Load(21, WriteSample(21, "motion.bin"));
  const PlayerRecord shown = PlayerOfRow(0);
  RandomizeMotionCommand(app);
  const int hunching = std::stoi(Shown(Page::Appearance, 1500));
  EXPECT_GE(hunching, 1);
  EXPECT_LE(hunching, 5);
  EXPECT_GE(std::stoi(Shown(Page::Appearance, 1514)), 1);  // a celebration
  EXPECT_TRUE(PlayersEqual(PlayerOfRow(0), shown));  // nothing stored yet
  SetModifiers(true, true);
  OnMainKeyDown(app, 'P');
  EXPECT_EQ(Shown(Page::Appearance, 1407), L"7");
  EXPECT_EQ(SendMessageW(Control(Page::Main, 1137), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// --- What the user does reaches the records -----------------------------------
//
// The window remembers what its view controls hold and asks a control again
// only after the control reported a change. So each kind of real input must be
// reported: typing, a combo moved by the keyboard, a check clicked, a trackbar
// moved by a key, an up-down stepped by an arrow key on its edit.

class UserInput : public Browsing {
 protected:
  void TypeChars(Page page, int id, const std::wstring& text) {
    HWND w = Control(page, id);
    ASSERT_NE(w, nullptr) << id;
    SetFocus(w);
    SendMessageW(w, EM_SETSEL, 0, -1);
    for (wchar_t c : text) SendMessageW(w, WM_CHAR, c, 1);
    Pump(main);
  }
  // A click on a tab of the tab control, as the mouse makes it.
  void ClickTab(int tab) {
    HWND tabs = GetDlgItem(main, kIdTabControl);
    RECT r{};
    SendMessageW(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs, WM_LBUTTONUP, 0, at);
    Pump(main);
  }
  int SelectedCount() const { return static_cast<int>(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0)); }
};

TEST_F(UserInput, EveryKindOfInputIsCollected) {
  struct Case {
    const char* what;
    Page page;
    int id;       // the control whose row names the field
    int inputId;  // the control the input goes to (the edit of an up-down)
    enum { Typed, ComboKey, CheckClick, TrackbarKey, UpDownKey } how;
  };
  const Case cases[] = {
      {"typed stat", Page::Stats, kIdFirstAbilityEdit, kIdFirstAbilityEdit, Case::Typed},
      {"typed height", Page::Main, kIdHeightEdit, kIdHeightEdit, Case::Typed},
      {"strong foot by key", Page::Main, 1138, 1138, Case::ComboKey},
      {"skill clicked", Page::Stats, 1601, 1601, Case::CheckClick},
      {"grade by key", Page::Stats, kIdFirstPositionTrackbar, kIdFirstPositionTrackbar, Case::TrackbarKey},
      {"stat by up-down key", Page::Stats, 1252, 1252, Case::UpDownKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(21, WriteSample(21, std::string("input-") + std::to_string(c.id) + ".bin"));
    const PlayerControl* row = FindPlayerViewControl(static_cast<ViewPage>(static_cast<int>(c.page)), c.id);
    ASSERT_NE(row, nullptr);
    const int32_t first = app.state.rowToPlayer[0];
    const uint32_t before = GetField(app.state.players[first], row->field);
    HWND w = Control(c.page, c.inputId);
    ASSERT_NE(w, nullptr);
    uint32_t expected = 0;
    switch (c.how) {
      case Case::Typed:
        expected = before == 71 ? 72 : 71;
        TypeChars(c.page, c.inputId, std::to_wstring(expected));
        break;
      case Case::ComboKey:
        SetFocus(w);
        PressKey(w, before == 0 ? VK_DOWN : VK_UP);
        expected = static_cast<uint32_t>(SendMessageW(w, CB_GETCURSEL, 0, 0));
        break;
      case Case::CheckClick:
        SendMessageW(w, BM_CLICK, 0, 0);
        Pump(main);
        expected = SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        break;
      case Case::TrackbarKey:
        SetFocus(w);
        PressKey(w, before == 0 ? VK_RIGHT : VK_LEFT);
        expected = static_cast<uint32_t>(SendMessageW(w, TBM_GETPOS, 0, 0));
        break;
      case Case::UpDownKey:
        SetFocus(w);
        PressKey(w, before >= 99 ? VK_DOWN : VK_UP);
        expected = static_cast<uint32_t>(std::stoul(TextOf(w)));
        break;
    }
    ASSERT_NE(expected, before) << "the input changed nothing";
    ClickRow(1);
    EXPECT_EQ(GetField(app.state.players[first], row->field), expected);
    EXPECT_TRUE(app.state.players[first].changed);
  }
}

// A page that is not on screen gets the shown player's values when its tab is
// chosen; what is typed there is collected like anything else.
TEST_F(UserInput, APageGetsThePlayerWhenItsTabIsChosen) {
  Load(21, WriteSample(21, "tabs.bin"));
  ClickRow(1);
  ClickRow(2);
  ClickTab(1);
  ASSERT_TRUE(IsWindowVisible(PageWindow(Page::Appearance)));
  const PlayerControl* physique = FindPlayerViewControl(ViewPage::Appearance, kIdFirstPhysiqueEdit);
  ASSERT_NE(physique, nullptr);
  const auto shownPhysique = [&](int row) {
    return std::to_wstring(static_cast<int>(GetField(PlayerOfRow(row), physique->field)) - 7);
  };
  EXPECT_EQ(TextOf(Control(Page::Appearance, kIdFirstPhysiqueEdit)), shownPhysique(2));
  // Rows switched while the page is on screen write it at once.
  ClickRow(3);
  EXPECT_EQ(TextOf(Control(Page::Appearance, kIdFirstPhysiqueEdit)), shownPhysique(3));
  const std::wstring typed = shownPhysique(3) == L"5" ? L"6" : L"5";
  TypeChars(Page::Appearance, kIdFirstPhysiqueEdit, typed);
  ClickTab(0);
  ClickRow(4);
  EXPECT_EQ(std::to_wstring(static_cast<int>(GetField(PlayerOfRow(3), physique->field)) - 7), typed);
  ClickTab(2);
  ClickTab(1);
  EXPECT_EQ(TextOf(Control(Page::Appearance, kIdFirstPhysiqueEdit)), shownPhysique(4));
  // The team page as well.
  ClickTab(2);
  const TeamRecord& team = app.state.teams[static_cast<std::size_t>(PlayerOfRow(4).team_index)];
  EXPECT_EQ(TextOf(Control(Page::Team, 1723)), std::to_wstring(team.stadium_id));
}

// The appearance and team pages are created when their tab is first chosen:
// one created after a file was opened and players were switched has what a
// page that existed all along would have: the edition's page adjustments and
// visible controls, and the shown player's values.
class LatePage : public UserInput, public testing::WithParamInterface<int> {
 protected:
  // What the controls of the page hold, read from the controls themselves.
  void ExpectControlsHold(const std::vector<ControlWrite>& writes, ViewPage page) {
    ForgetViewValues(app.window);
    int checked = 0;
    for (const ControlWrite& w : writes) {
      if (w.page != page) continue;
      SCOPED_TRACE(w.id);
      ControlValue now = ReadControl(app.window, w.page, w.id, w.value.kind);
      now.moved = w.value.moved;
      EXPECT_EQ(now, w.value);
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
};

TEST_P(LatePage, APageCreatedWhenItsTabIsFirstChosenHasTheEditionAndTheShownPlayer) {
  const int edition = GetParam();
  Load(edition, WriteSample(edition, "late.bin"));
  // A player of a squad, shown after another one.
  int row = 2;
  while (row < Rows() && !TeamLinkOf(app.state, app.state.rowToPlayer[static_cast<std::size_t>(row)])) ++row;
  ASSERT_LT(row, Rows());
  ClickRow(1);
  ClickRow(row);
  // Nothing has needed the two pages yet.
  ASSERT_EQ(app.window.appearancePage, nullptr);
  ASSERT_EQ(app.window.teamPage, nullptr);

  ClickTab(1);
  ASSERT_NE(app.window.appearancePage, nullptr);
  ASSERT_TRUE(IsWindowVisible(app.window.appearancePage));
  const PlayerRecord& shown = PlayerOfRow(row);
  ExpectControlsHold(ShowPlayerWrites(shown, edition), ViewPage::Appearance);
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.page != ViewPage::Appearance || c.items == 0) continue;
    EXPECT_EQ(SendMessageW(Control(Page::Appearance, c.id), CB_GETCOUNT, 0, 0), ItemCountOf(c, edition)) << c.id;
  }
  EXPECT_EQ(SendMessageW(Control(Page::Appearance, kIdSkinColourCombo), CB_GETCOUNT, 0, 0), SkinColourCount(edition));
  for (const MotionRange& m : MotionRangesOf(edition)) {
    int low = 0, high = 0;
    SendMessageW(Control(Page::Appearance, m.updown_id), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    // Reversed ("up lowers"): the larger number is the minimum.
    EXPECT_EQ(low, m.high) << m.updown_id;
    EXPECT_EQ(high, m.low) << m.updown_id;
  }
  for (const EditionControlGroup& g : EditionDependentAppearanceGroups()) {
    const PlayerControl* row = FindPlayerViewControl(ViewPage::Appearance, g.value);
    ASSERT_NE(row, nullptr);
    for (int id : g.members) {
      if (id) {
        EXPECT_EQ(IsWindowVisible(Control(Page::Appearance, id)) != FALSE, row->shown.Has(edition)) << id;
      }
    }
  }

  ClickTab(2);
  ASSERT_NE(app.window.teamPage, nullptr);
  const std::optional<SquadPlace> place = TeamLinkOf(app.state, app.state.rowToPlayer[static_cast<std::size_t>(row)]);
  ASSERT_TRUE(place.has_value());
  ExpectControlsHold(ShowTeamWrites(app.state.teams[static_cast<std::size_t>(place->team)], place->slot,
                                    shown.player_id, edition),
                     ViewPage::Team);
}

INSTANTIATE_TEST_SUITE_P(EveryEdition, LatePage, testing::Range(kFirstEdition, kLastEdition + 1));

// Clicks and arrow keys leave exactly one row selected, the one shown.
TEST_F(UserInput, ClicksAndArrowKeysLeaveOneRowSelected) {
  Load(21, WriteSample(21, "rows.bin"));
  const int last = Rows() - 1;
  ASSERT_GT(last, 4);
  const auto expectRow = [&](int row) {
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(SelectedRow(), row);
    EXPECT_EQ(app.state.currentRow, row);
    EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), Name(PlayerOfRow(row)));
  };
  SetFocus(List());
  MouseOnRow(3);
  expectRow(3);
  MouseOnRow(1);
  expectRow(1);
  MouseOnRow(1);
  expectRow(1);
  PressKey(List(), VK_DOWN);
  expectRow(2);
  PressKey(List(), VK_UP);
  PressKey(List(), VK_UP);
  expectRow(0);
  PressKey(List(), VK_UP);  // already at the top
  expectRow(0);
  PressKey(List(), VK_END);
  expectRow(last);
  PressKey(List(), VK_DOWN);  // already at the end
  expectRow(last);
  PressKey(List(), VK_HOME);
  expectRow(0);
  // A step of the editor's own (Page Down) after the list's.
  ShortcutKey(app, VK_NEXT);
  expectRow(1);
  MouseOnRow(4);
  expectRow(4);
}

// The window keeps what it wrote into an edit without asking it back: every
// edit of the views must hold exactly the text it is given, whatever its
// length, case or characters.
TEST_F(UserInput, EveryViewEditHoldsExactlyTheTextItIsGiven) {
  const std::wstring text = L"abc DEF xyz \u00E9\u00DF\u0131 -12 " + std::wstring(90, L'q');
  int edits = 0;
  const auto check = [&](ViewPage page, int id, Conversion conversion) {
    if (ValueKindOf(conversion) != ValueKind::Text) return;
    HWND w = ViewControl(app.window, page, id);
    ASSERT_NE(w, nullptr) << id;
    SetWindowTextW(w, text.c_str());
    EXPECT_EQ(TextOf(w), text) << id;
    ++edits;
  };
  for (const PlayerControl& c : PlayerViewControls()) check(c.page, c.id, c.conversion);
  for (const TeamControl& c : TeamViewControls()) check(c.page, c.id, c.conversion);
  EXPECT_GT(edits, 40);
}

// --- Keys and focus -------------------------------------------------------------
//
// The shortcut table must reach its commands wherever the focus is inside the
// window, and the focus must come back to the window's controls after a dialog.

class KeysAndFocus : public Browsing {
 protected:
  void SetUp() override {
    Browsing::SetUp();
    app.actions.shortcutKey = ShortcutKey;  // the real shortcut table
  }
  // What a modal dialog does to its owner: it is disabled, another window is
  // active meanwhile, then it is enabled and activated again.
  void ActAsADialog() {
    EnableWindow(main, FALSE);
    HWND dialog = CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(dialog);
    SetFocus(dialog);
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
    if (GetActiveWindow() != main) SetActiveWindow(main);
  }
  void PressCtrl(UINT key) {
    SetModifiers(true, false);
    PressKey(GetFocus(), key);
    SetModifiers(false, false);
  }
};

// The open dialog leaves the focus where it was, so Ctrl+S saves at once.
TEST_F(KeysAndFocus, CtrlSRightAfterAnOpenBringsTheSaveDialog) {
  SetActiveWindow(main);
  SetFocus(List());
  TheScript().whileOpenDialog = [this] { ActAsADialog(); };
  Load(21, WriteSample(21, "keys.bin"));
  ASSERT_TRUE(FileIsOpen(app.state));
  EXPECT_EQ(GetFocus(), List());
  PressCtrl('S');
  ASSERT_EQ(TheScript().saveRequests.size(), 1u);
  EXPECT_EQ(TheScript().saveRequests[0].title, L"Save PES21 EDIT file");
}

// After a dialog the control that had the focus has it again; one that has
// gone away (hidden) gives way to the player list.
TEST_F(KeysAndFocus, ActivationGivesTheFocusBackToItsControl) {
  Load(20, WriteSample(20, "focus.bin"));
  HWND height = Control(Page::Main, kIdHeightEdit);
  HWND combo = Combo();
  SetActiveWindow(main);
  for (HWND had : {height, combo, List()}) {
    SetFocus(had);
    ActAsADialog();
    EXPECT_EQ(GetFocus(), had) << ClassOf(had);
  }
  SetFocus(height);
  EnableWindow(main, FALSE);
  ShowWindow(height, SW_HIDE);
  EnableWindow(main, TRUE);
  ActAsADialog();
  EXPECT_EQ(GetFocus(), List());
  ShowWindow(height, SW_SHOW);
}

// On the main window itself the keys mean what they mean in a control; the
// team combo's own Ctrl+Shift+T stays the combo's.
TEST_F(KeysAndFocus, TheShortcutsWorkWithTheFocusOnTheMainWindow) {
  Load(21, WriteSample(21, "mainkeys.bin", 8, 3));
  SetFocus(main);
  ASSERT_EQ(GetFocus(), main);
  PressCtrl('S');
  EXPECT_EQ(TheScript().saveRequests.size(), 1u);
  PressKey(main, VK_NEXT);
  EXPECT_EQ(app.state.currentRow, 1);
  SetModifiers(true, true);
  PressKey(main, 'T');
  SetModifiers(false, false);
  EXPECT_EQ(TheScript().trims, 0);
}

// --- Unsaved work -------------------------------------------------------------------

class UnsavedWork : public Browsing {
 protected:
  std::wstring Title() const { return TextOf(main); }
  std::wstring TitleOf(const std::wstring& name, bool unsaved) const {
    return name + (unsaved ? L"*" : L"") + L" - " + kMainWindowTitle;
  }
  // The prompts shown so far (other messages left out).
  std::vector<ShownMessage> Prompts() const {
    std::vector<ShownMessage> out;
    for (const ShownMessage& m : TheScript().messages) {
      if (m.text.rfind(L"Save changes to ", 0) == 0) out.push_back(m);
    }
    return out;
  }
  void Edit() {
    Type(Page::Main, kIdHeightEdit, L"177");
    Pump(main);
  }
};

// Right after an open nothing is unsaved, in every edition; the title names the file.
TEST_F(UnsavedWork, AnOpenedFileHasNothingUnsaved) {
  EXPECT_EQ(Title(), kMainWindowTitle);
  for (int edition = kFirstEdition; edition <= kLastEdition; ++edition) {
    SCOPED_TRACE(edition);
    const std::string name = "fresh" + std::to_string(edition) + ".bin";
    Load(edition, WriteSample(edition, name));
    ASSERT_TRUE(FileIsOpen(app.state));
    EXPECT_FALSE(RecordsUnsaved(app.state));
    EXPECT_FALSE(HasUnsavedChanges(app));
    EXPECT_EQ(Title(), TitleOf(fs::path(name).wstring(), false));
  }
  EXPECT_TRUE(Prompts().empty());
}

// The "*" follows the changes: an edit still only on screen, a save, a tool
// that changes records the page does not show, an edit taken back.
TEST_F(UnsavedWork, TheTitleShowsAStarWhileSomethingIsUnsaved) {
  const fs::path path = WriteSample(21, "star.bin");
  Load(21, path);
  const std::wstring name = L"star.bin";
  EXPECT_EQ(Title(), TitleOf(name, false));
  const std::wstring height = TextOf(Control(Page::Main, kIdHeightEdit));
  Edit();
  EXPECT_EQ(Title(), TitleOf(name, true));  // only on screen so far
  Type(Page::Main, kIdHeightEdit, height);
  Pump(main);
  EXPECT_EQ(Title(), TitleOf(name, false));  // taken back
  Edit();
  Save(path);
  EXPECT_EQ(Title(), TitleOf(name, false));
  EXPECT_FALSE(HasUnsavedChanges(app));

  // The flag tool changes the teammates' records, not the page.
  ChooseTeam(1);
  bool someoneUnedited = false;  // a teammate of the player on screen
  for (int row = 1; row < Rows(); ++row) someoneUnedited |= !PlayerOfRow(row).edited;
  ASSERT_TRUE(someoneUnedited);
  EXPECT_EQ(Title(), TitleOf(name, false));
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_SET_EDITED_FLAG, 0), 0);
  Pump(main);
  EXPECT_TRUE(RecordsUnsaved(app.state));
  EXPECT_EQ(Title(), TitleOf(name, true));
  const fs::path other = folder / "saved as.bin";
  Save(other);
  EXPECT_EQ(Title(), TitleOf(L"saved as.bin", false));  // the file now open is the one saved
}

// Close, Exit and another open ask first; Yes saves, No goes on, Cancel stops.
TEST_F(UnsavedWork, ClosingExitingAndOpeningAskToSave) {
  enum class Way { Close, Exit, Open };
  struct Case {
    Way way;
    int answer;
  };
  const Case cases[] = {{Way::Close, IDYES}, {Way::Close, IDNO}, {Way::Close, IDCANCEL},
                        {Way::Exit, IDYES},  {Way::Exit, IDNO},  {Way::Exit, IDCANCEL},
                        {Way::Open, IDYES},  {Way::Open, IDNO},  {Way::Open, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.way) * 10 + c.answer);
    if (!IsWindow(main)) {
      EditorWindowTest::SetUp();
      ASSERT_EQ(Win32Seams().bindCrypter(app.crypter, app.state), std::nullopt);
    }
    ResetScript();
    const fs::path path = WriteSample(20, "ask.bin");
    const fs::path next = WriteSample(21, "next.bin");
    const std::vector<uint8_t> before = ReadBytes(path);
    Load(20, path);
    Edit();
    const std::size_t opens = TheScript().openRequests.size();
    TheScript().messageAnswers = {c.answer};
    TheScript().saveAnswers = {path.wstring()};
    switch (c.way) {
      case Way::Close: SendMessageW(main, WM_CLOSE, 0, 0); break;
      case Way::Exit:
        SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
        Pump(main);
        break;
      case Way::Open: Load(21, next); break;
    }
    const std::vector<ShownMessage> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, L"Save changes to ask.bin?");
    EXPECT_EQ(prompts[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING));
    EXPECT_EQ(TheScript().saveRequests.size(), c.answer == IDYES ? 1u : 0u);
    EXPECT_EQ(ReadBytes(path) != before, c.answer == IDYES);
    const bool goesOn = c.answer != IDCANCEL;
    if (c.way == Way::Open) {
      EXPECT_EQ(TheScript().openRequests.size() - opens, goesOn ? 1u : 0u);
      EXPECT_EQ(app.state.edition, goesOn ? 21 : 20);
      EXPECT_TRUE(IsWindow(main));
    } else {
      EXPECT_EQ(IsWindow(main) != FALSE, !goesOn);
    }
    if (IsWindow(main) && FileIsOpen(app.state) && app.state.edition == 20) {
      EXPECT_TRUE(HasUnsavedChanges(app));  // Cancel: the edit is still there
      EXPECT_EQ(TextOf(Control(Page::Main, kIdHeightEdit)), L"177");
    }
    if (IsWindow(main)) {
      TheScript().messageAnswers = {IDNO};
      SendMessageW(main, WM_CLOSE, 0, 0);
      Pump(nullptr);
    }
  }
  main = nullptr;
}

// A save that fails or is cancelled after Yes keeps the window and the edit.
TEST_F(UnsavedWork, AFailedOrCancelledSaveAfterYesKeepsTheWindow) {
  const fs::path path = WriteSample(21, "keep.bin");
  Load(21, path);
  Edit();
  for (const std::wstring& answer : {(folder / "no such folder" / "out.bin").wstring(), std::wstring()}) {
    SCOPED_TRACE(answer);
    TheScript().messages.clear();
    TheScript().messageAnswers = {IDYES};
    TheScript().saveAnswers = {answer};
    SendMessageW(main, WM_CLOSE, 0, 0);
    Pump(main);
    ASSERT_TRUE(IsWindow(main));
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_TRUE(FileIsOpen(app.state));
    EXPECT_TRUE(HasUnsavedChanges(app));
    EXPECT_EQ(Title(), TitleOf(L"keep.bin", true));
  }
  // Nothing unsaved: no question.
  Save(path);
  TheScript().messages.clear();
  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_TRUE(Prompts().empty());
}

}  // namespace
}  // namespace zem::test
