// Browsing, editing and saving in the real window, in-process, with the real
// crypter library and sample files built in code.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/ids.h"
#include "views/navigator.h"
#include "views/player_view.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

constexpr int kIdPlayerName = 1131;
constexpr int kIdHeight = 1132;
constexpr int kIdAttack = 1250;       // stats page, "Offensive Awareness"-like first stat edit
constexpr int kIdFirstPhysique = 1407;  // appearance page, shown 7 below the stored value
constexpr int kIdTeamName = 1128;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Browsing : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    ASSERT_EQ(Win32Seams().bindCrypter(app), std::nullopt) << "run from the tests folder";
    folder = fs::temp_directory_path() / ("zem-browse-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // A sample EDIT file of the edition, written under the test's folder.
  fs::path WriteSample(int edition, const std::string& name, int teams = 8, uint32_t seed = 1) {
    SampleOptions options;
    options.edition = edition;
    options.teams = teams;
    options.seed = seed;
    const std::vector<uint8_t> image = BuildDecryptedImage(edition, MakeSampleRecords(options));
    EXPECT_FALSE(image.empty());
    const CrypterResult<std::vector<uint8_t>> file = EncryptImage(app.crypter, edition, image);
    EXPECT_TRUE(file.ok());
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.value.data()),
                                                static_cast<std::streamsize>(file.value.size()));
    return path;
  }

  // The Load command of the edition, its dialog confirming `path`.
  void Load(int edition, const fs::path& path) {
    TheScript().openAnswers.push_back(path.wstring());
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_LOAD_16 + (edition - 16), 0), 0);
    Pump(main);
  }
  void Save(const fs::path& path) {
    TheScript().saveAnswers.push_back(path.wstring());
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_SAVE, 0), 0);
    Pump(main);
  }

  HWND List() const { return GetDlgItem(main, kIdPlayerList); }
  HWND Combo() const { return GetDlgItem(main, kIdTeamCombo); }
  int Rows() const { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
  int SelectedRow() const { return static_cast<int>(SendMessageW(List(), LVM_GETNEXTITEM, -1, LVNI_SELECTED)); }
  std::wstring RowTextShown(int row) const {
    wchar_t buf[128] = {};
    LVITEMW item{};
    item.pszText = buf;
    item.cchTextMax = 128;
    SendMessageW(List(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buf;
  }
  std::wstring ComboText(int position) const {
    wchar_t buf[128] = {};
    SendMessageW(Combo(), CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // What the list does when the user clicks a row.
  void ClickRow(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(List(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    Pump(main);
  }
  // What the combo does when the user picks an entry.
  void ChooseTeam(int position) {
    SendMessageW(Combo(), CB_SETCURSEL, position, 0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(kIdTeamCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Combo()));
    Pump(main);
  }
  void Type(Page page, int id, const std::wstring& text) {
    HWND w = Control(page, id);
    ASSERT_NE(w, nullptr) << id;
    SetWindowTextW(w, text.c_str());
  }
  std::wstring Shown(Page page, int id) { return TextOf(Control(page, id)); }
  const PlayerRecord& PlayerOfRow(int row) const {
    return app.state.players[static_cast<std::size_t>(app.state.rowToPlayer[static_cast<std::size_t>(row)])];
  }
  static std::wstring Name(const PlayerRecord& p) {
    std::wstring out;
    for (char16_t c : p.name) {
      if (c == 0) break;
      out.push_back(static_cast<wchar_t>(c));
    }
    return out;
  }

  fs::path folder;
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
  EXPECT_EQ(Shown(Page::Main, kIdPlayerName), Name(app.state.players[firstListed]));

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
  Type(Page::Stats, kIdAttack, std::to_wstring(edited));
  Type(Page::Main, kIdPlayerName, L"Renamed Player");
  ClickRow(1);
  const PlayerRecord& stored = app.state.players[first];
  EXPECT_EQ(GetField(stored, PlayerField::atk), edited);
  EXPECT_TRUE(stored.changed);
  EXPECT_TRUE(stored.edited);
  EXPECT_EQ(Name(stored), L"Renamed Player");
  EXPECT_EQ(RowTextShown(0), L"Renamed Player");
  EXPECT_EQ(app.state.currentRow, 1);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerName), Name(PlayerOfRow(1)));
  EXPECT_FALSE(PlayerOfRow(1).changed);
}

// An edit followed by a team change lands on the player shown before it.
TEST_F(Browsing, AnEditBeforeATeamChangeLandsOnThePreviousPlayer) {
  Load(19, WriteSample(19, "c.bin"));
  const int32_t first = app.state.rowToPlayer[0];
  Type(Page::Main, kIdHeight, L"201");
  ChooseTeam(3);
  EXPECT_EQ(GetField(app.state.players[first], PlayerField::height), 201u);
  EXPECT_TRUE(app.state.players[first].changed);
  EXPECT_EQ(app.state.selectedTeam, app.state.comboToTeam[2]);
  EXPECT_FALSE(app.state.collectPending);
  ASSERT_GT(Rows(), 0);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerName), Name(PlayerOfRow(0)));
  // Choosing the team already shown changes nothing.
  Type(Page::Main, kIdHeight, L"150");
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
  Type(Page::Main, kIdTeamName, L"Renamed Town");
  ClickRow(1);
  EXPECT_EQ(ComboText(2), L"Renamed Town");
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(app.state.teams[team].name_edited);
  EXPECT_TRUE(app.state.teams[team].changed);
}

// Opening a file as another edition fails with the code in the message;
// list and combo are emptied and every command that needs a file is inert.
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
  EXPECT_EQ(shown.text, prefix + std::to_wstring(code) +
                            L".\nThe EDIT file may be from a different PES version or may be malformed.");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(SendMessageW(Combo(), CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(app.state.edition, 17);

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
  Type(Page::Main, kIdHeight, L"199");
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
  Type(Page::Main, kIdHeight, L"198");
  Save(path);
  EXPECT_EQ(ReadBytes(backup), original);
  EXPECT_NE(ReadBytes(path), firstSave);
  EXPECT_TRUE(TheScript().messages.empty());
}

// A save that cannot write says so and leaves the old file as it was.
TEST_F(Browsing, AFailedSaveIsShownAndLeavesTheFile) {
  const fs::path path = WriteSample(20, "h.bin");
  Load(20, path);
  Type(Page::Main, kIdHeight, L"190");
  Save(folder / "no such folder" / "out.bin");
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].caption, L"Error!");
  EXPECT_TRUE(TheScript().messages[0].type & MB_ICONWARNING);
  EXPECT_NE(TheScript().messages[0].text.find(L"Saving failed with code"), std::wstring::npos);
  EXPECT_FALSE(fs::exists(folder / "no such folder" / "out.bin"));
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
    const PlayerField physique = FindPlayerViewControl(ViewPage::Appearance, kIdFirstPhysique)->field;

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

    Type(Page::Main, kIdHeight, std::to_wstring(height));
    Type(Page::Stats, kIdAttack, std::to_wstring(attack));
    Type(Page::Appearance, kIdFirstPhysique, L"3");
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

}  // namespace
}  // namespace zem::test
