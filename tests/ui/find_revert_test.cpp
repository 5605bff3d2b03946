// Finding a player (the find dialog, F3) and reverting the shown player or the
// chosen team in the real window, with sample files built in code.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "editfile/crypter_binding.h"
#include "editfile/decode_image.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "resources/resource.h"
#include "ui/behaviours.h"
#include "ui/ids.h"
#include "ui/shell.h"
#include "ui/unsaved_work.h"
#include "ui/view_binding.h"
#include "views/navigator.h"
#include "views/view_text.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

class FindAndRevert : public EditorWithFilesTest {
 protected:
  // The keys reach the editor's own shortcut table and squad trim.
  void SetUp() override {
    EditorWithFilesTest::SetUp();
    app.actions.shortcutKey = DefaultBehaviourActions().shortcutKey;
    app.actions.trimSquad = DefaultBehaviourActions().trimSquad;
  }

  // A PES21 sample whose listed players at `rows` of "ALL" get these names.
  fs::path WriteSample(const std::string& name, const std::vector<std::pair<int, std::u16string>>& renames = {}) {
    SampleOptions options;
    options.edition = 21;
    options.teams = 6;
    options.seed = 7;
    SampleDatabase db = MakeSampleRecords(options);
    std::vector<PlayerRecord> linked = db.players;
    LinkPlayersToTeams(linked, db.teams);
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < linked.size(); ++i) {
      if (linked[i].listed) listed.push_back(i);
    }
    for (const auto& [row, text] : renames) StoreText(text, db.players[listed.at(static_cast<std::size_t>(row))].name);
    return WriteEditFile(21, name, db);
  }

  HWND Dialog() const { return app.window.findDialog; }
  HWND FindEdit() const { return GetDlgItem(Dialog(), IDC_FIND_TEXT); }
  int ComboSelection() const { return static_cast<int>(SendMessageW(Combo(), CB_GETCURSEL, 0, 0)); }
  std::wstring Title() const { return TextOf(main); }
  const PlayerRecord& OnScreen() const { return app.state.players[static_cast<std::size_t>(OnScreenPlayer(app.state))]; }
  void Type(Page page, int id, const std::wstring& text) {
    HWND w = Control(page, id);
    ASSERT_NE(w, nullptr) << id;
    SetWindowTextW(w, text.c_str());
    Pump(main);
  }
  // Ctrl+Shift+F, typed into `target`.
  void FindKey(HWND target) {
    SetModifiers(true, true);
    PressKey(target, 'F');
    SetModifiers(false, false);
  }
  // Types into the find dialog and presses Enter there.
  void Search(const std::wstring& text) {
    ASSERT_NE(Dialog(), nullptr);
    SetWindowTextW(FindEdit(), text.c_str());
    PressKey(FindEdit(), VK_RETURN);
  }
  // The row of "ALL" that shows the first listed player with this id.
  int AllRowOfId(uint32_t id) const {
    int row = 0;
    for (const PlayerRecord& p : app.state.players) {
      if (!p.listed) continue;
      if (p.player_id == id) return row;
      ++row;
    }
    return -1;
  }
};

// "Findley" names three players of "ALL" (rows 3, 9 and 40); the dialog finds
// each in turn after the one on screen, whatever the case, and wraps; F3 goes
// on with the last text after the dialog is closed.
TEST_F(FindAndRevert, FindsByNamePartInListOrderAndWraps) {
  Load(21, WriteSample("find.bin", {{3, u"Émile Findley"}, {9, u"ZOË FINDLEY"}, {40, u"Ana Findleyson"}}));
  ASSERT_TRUE(FileIsOpen(app.state));
  FindKey(List());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Dialog()));
  EXPECT_EQ(GetFocus(), FindEdit());
  for (int expected : {3, 9, 40, 3}) {
    Search(L"findley");
    EXPECT_EQ(SelectedRow(), expected);
    EXPECT_EQ(app.state.currentRow, expected);
  }
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), L"Émile Findley");
  EXPECT_EQ(GetFocus(), FindEdit());  // the dialog keeps the keyboard for the next Enter
  PressKey(FindEdit(), VK_F3);  // F3 in the dialog: its text again
  EXPECT_EQ(SelectedRow(), 9);
  EXPECT_TRUE(TheScript().messages.empty());

  // The accent counts as typed.
  Search(L"zoë");
  EXPECT_EQ(SelectedRow(), 9);
  Search(L"zoe");
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].text, L"No player found for \"zoe\".");
  EXPECT_EQ(TheScript().messages[0].owner, Dialog());
  EXPECT_EQ(SelectedRow(), 9);  // nothing moved

  // Esc closes the dialog; F3 in the list searches the last text again.
  PressKey(FindEdit(), VK_ESCAPE);
  EXPECT_EQ(Dialog(), nullptr);
  TheScript().messages.clear();
  PressKey(List(), VK_F3);
  ASSERT_EQ(TheScript().messages.size(), 1u);
  EXPECT_EQ(TheScript().messages[0].text, L"No player found for \"zoe\".");
  EXPECT_EQ(TheScript().messages[0].owner, main);

  // F3 with a text that matches, in the list and in a page's edit.
  FindKey(List());
  EXPECT_EQ(TextOf(FindEdit()), L"zoe");  // the last text, ready to be typed over
  Search(L"FINDLEY");
  EXPECT_EQ(SelectedRow(), 40);
  SendMessageW(Dialog(), WM_CLOSE, 0, 0);
  Pump(main);
  EXPECT_EQ(Dialog(), nullptr);
  PressKey(List(), VK_F3);
  EXPECT_EQ(SelectedRow(), 3);
  PressKey(Control(Page::Stats, kIdFirstAbilityEdit), VK_F3);
  EXPECT_EQ(SelectedRow(), 9);
  EXPECT_EQ(Dialog(), nullptr);
}

// A player id finds its player; in another team's list "ALL" is chosen first
// and an edit still only on screen is stored on the way.
TEST_F(FindAndRevert, FindsByIdAndChoosesAllForAPlayerOfAnotherTeam) {
  Load(21, WriteSample("id.bin"));
  ChooseTeam(1);
  const int32_t team = app.state.selectedTeam;
  ASSERT_GE(team, 0);
  const int32_t renamed = OnScreenPlayer(app.state);
  Type(Page::Main, kIdPlayerNameEdit, L"Renamed Before Find");
  // A listed player of another team.
  const PlayerRecord* target = nullptr;
  for (const PlayerRecord& p : app.state.players) {
    if (p.listed && p.team_index != team && FirstRowOfPlayerId(app.state, p.player_id) < 0) {
      target = &p;
      break;
    }
  }
  ASSERT_NE(target, nullptr);
  const uint32_t id = target->player_id;
  FindKey(Combo());
  ASSERT_NE(Dialog(), nullptr);
  Search(L" " + std::to_wstring(id) + L" ");
  EXPECT_EQ(app.state.selectedTeam, -1);
  EXPECT_EQ(ComboSelection(), 0);
  EXPECT_EQ(SelectedRow(), AllRowOfId(id));
  EXPECT_EQ(OnScreen().player_id, id);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerIdEdit), std::to_wstring(id));
  EXPECT_EQ(Wide(TerminatedText(app.state.players[static_cast<std::size_t>(renamed)].name)), L"Renamed Before Find");
  EXPECT_TRUE(TheScript().messages.empty());
}

// Empty or blank text asks for one and finds nothing; F3 without a last text
// opens the dialog; nothing happens without a file.
TEST_F(FindAndRevert, ABlankTextFindsNothing) {
  PressKey(List(), VK_F3);
  FindKey(List());
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(TheScript().messages.empty());

  Load(21, WriteSample("blank.bin"));
  ClickRow(2);
  PressKey(List(), VK_F3);
  ASSERT_NE(Dialog(), nullptr);
  for (const wchar_t* text : {L"", L"   "}) {
    TheScript().messages.clear();
    Search(text);
    ASSERT_EQ(TheScript().messages.size(), 1u);
    EXPECT_EQ(TheScript().messages[0].text, L"Type part of a player's name or a player ID to find.");
    EXPECT_EQ(SelectedRow(), 2);
  }
  EXPECT_TRUE(app.window.lastFindText.empty());
}

// A control the keyboard focus can rest on: no page, label or group box.
bool CanHaveTheFocus(HWND w) {
  const std::wstring c = ClassOf(w);
  if (c == L"#32770" || c == L"Static") return false;
  return c != L"Button" || (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
}

// Ctrl+Shift+F opens the dialog with the focus on any control of the main
// window and of each page while it is shown, or on the main window itself,
// and from the dialog selects its text again; Ctrl+F is still the flag tool.
TEST_F(FindAndRevert, CtrlShiftFOpensTheDialogWhereverTheFocusIs) {
  Load(21, WriteSample("keys.bin"));
  int tried = 0;
  const Page pages[] = {Page::Stats, Page::Appearance, Page::Team};
  for (int tab = 0; tab < 3; ++tab) {
    TabCtrl_SetCurFocus(app.window.tabControl, tab);
    Pump(main);
    std::vector<HWND> targets = {main};
    for (HWND parent : {main, PageWindow(pages[tab])}) {
      for (HWND w : ChildrenOf(parent)) {
        if (ControlDesignRect(w) && CanHaveTheFocus(w) && IsWindowVisible(w) && IsWindowEnabled(w)) {
          targets.push_back(w);
        }
      }
    }
    for (HWND w : targets) {
      SCOPED_TRACE(testing::Message() << "tab " << tab << ": " << ClassOf(w) << " " << GetDlgCtrlID(w));
      SetFocus(w);
      FindKey(w);
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(GetFocus(), FindEdit());
      DestroyWindow(Dialog());
      Pump(main);
      ++tried;
    }
  }
  EXPECT_GT(tried, 200);
  FindKey(List());
  ASSERT_NE(Dialog(), nullptr);
  SetWindowTextW(FindEdit(), L"abc");
  SendMessageW(FindEdit(), EM_SETSEL, 3, 3);
  FindKey(GetDlgItem(Dialog(), IDC_DIALOG_OK));
  DWORD from = 0, to = 0;
  SendMessageW(FindEdit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 3u);
  EXPECT_EQ(GetFocus(), FindEdit());
  DestroyWindow(Dialog());
  Pump(main);

  SetModifiers(true, false);
  PressKey(List(), 'F');
  SetModifiers(false, false);
  EXPECT_EQ(Dialog(), nullptr);
}

// The shown player goes back to the file's record: a stored edit and one
// still on screen are dropped, its team's edit on screen is kept, and with
// nothing else changed the title loses its "*".
TEST_F(FindAndRevert, RevertPlayerDropsItsEditsAndTheStar) {
  const fs::path path = WriteSample("revert.bin");
  Load(21, path);
  ClickRow(2);
  const PlayerRecord opened = OnScreen();
  const std::wstring name = Wide(TerminatedText(opened.name));
  const std::wstring height = Shown(Page::Main, kIdHeightEdit);
  Type(Page::Main, kIdPlayerNameEdit, L"Stored Rename");
  ClickRow(3);
  ClickRow(2);
  ASSERT_TRUE(OnScreen().changed);
  Type(Page::Main, kIdHeightEdit, height == L"170" ? L"171" : L"170");  // only on screen
  EXPECT_EQ(Title(), L"revert.bin* - " + std::wstring(kMainWindowTitle));

  Command(IDM_REVERT_PLAYER);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), name);
  EXPECT_EQ(Shown(Page::Main, kIdHeightEdit), height);
  EXPECT_EQ(RowTextShown(2), name);
  EXPECT_TRUE(SameStoredPlayer(21, OnScreen(), opened));
  EXPECT_FALSE(HasUnsavedChanges(app));
  EXPECT_EQ(Title(), L"revert.bin - " + std::wstring(kMainWindowTitle));

  // A team edit on screen belongs to another record: it stays.
  const std::wstring team_name = Shown(Page::Main, kIdTeamNameEdit);
  Type(Page::Main, kIdTeamNameEdit, L"Kept Team");
  Type(Page::Main, kIdPlayerNameEdit, L"Dropped");
  Command(IDM_REVERT_PLAYER);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), name);
  EXPECT_EQ(Shown(Page::Main, kIdTeamNameEdit), L"Kept Team");
  EXPECT_EQ(Wide(TerminatedText(app.state.teams[static_cast<std::size_t>(OnScreen().team_index)].name)), L"Kept Team");
  EXPECT_NE(team_name, L"Kept Team");

  // After a save the saved record is what a revert gives back.
  TheScript().saveAnswers.push_back(path.wstring());
  Type(Page::Main, kIdPlayerNameEdit, L"Saved Name");
  Command(IDM_SAVE);
  Type(Page::Main, kIdPlayerNameEdit, L"Later Edit");
  Command(IDM_REVERT_PLAYER);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), L"Saved Name");
  EXPECT_EQ(Title(), L"revert.bin - " + std::wstring(kMainWindowTitle));
}

// The chosen team goes back to the file's record: its trimmed squad, its
// captain and its name edited on screen; the list is the squad again and the
// player on screen keeps its own edit.
TEST_F(FindAndRevert, RevertTeamPutsBackSquadCaptainAndName) {
  Load(21, WriteSample("team.bin"));
  int position = -1;
  for (int p = 1; p < TeamComboCount(app.state) && position < 0; ++p) {
    const TeamRecord& t = app.state.teams[static_cast<std::size_t>(*TeamOfComboPosition(app.state, p))];
    int squad = 0;
    while (squad < kSquadSlots && t.player_ids[squad] != 0) ++squad;
    if (squad > 24) position = p;
  }
  ASSERT_GT(position, 0) << "a sample team with more than 24 players";
  ChooseTeam(position);
  const int32_t team = app.state.selectedTeam;
  const TeamRecord opened = app.state.teams[static_cast<std::size_t>(team)];
  const int rows = RowCount(app.state);
  const std::wstring team_name = Wide(TerminatedText(opened.name));

  SetModifiers(true, true);
  PressKey(Combo(), 'T');  // trims the squad to 23
  SetModifiers(false, false);
  ASSERT_EQ(RowCount(app.state), 23);
  ClickRow(4);
  Command(kIdCaptainButton);
  const uint32_t shown_id = OnScreen().player_id;
  Type(Page::Main, kIdTeamNameEdit, L"Edited Team");  // only on screen
  Type(Page::Main, kIdPlayerNameEdit, L"Player Kept");
  ASSERT_FALSE(SameStoredTeam(21, app.state.teams[static_cast<std::size_t>(team)], opened));

  Command(IDM_REVERT_TEAM);
  const TeamRecord& now = app.state.teams[static_cast<std::size_t>(team)];
  EXPECT_TRUE(SameStoredTeam(21, now, opened));
  EXPECT_TRUE(TeamsEqual(now, opened));
  EXPECT_EQ(now.captain, opened.captain);
  EXPECT_EQ(RowCount(app.state), rows);
  EXPECT_EQ(static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)), rows);
  EXPECT_EQ(Shown(Page::Main, kIdTeamNameEdit), team_name);
  wchar_t combo_text[128] = {};
  SendMessageW(Combo(), CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(combo_text));
  EXPECT_EQ(combo_text, team_name);
  EXPECT_EQ(ComboSelection(), position);
  // The player on screen stays there with its own edit stored.
  EXPECT_EQ(OnScreen().player_id, shown_id);
  EXPECT_EQ(SelectedRow(), app.state.currentRow);
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), L"Player Kept");
  EXPECT_EQ(Wide(TerminatedText(OnScreen().name)), L"Player Kept");
  EXPECT_EQ(Title(), L"team.bin* - " + std::wstring(kMainWindowTitle));
  Command(IDM_REVERT_PLAYER);
  EXPECT_EQ(Title(), L"team.bin - " + std::wstring(kMainWindowTitle));
}

// Without a chosen team the command says so, as the other team commands do;
// the player command without a file does nothing.
TEST_F(FindAndRevert, RevertWithoutATeamOrAFile) {
  Command(IDM_REVERT_PLAYER);
  EXPECT_TRUE(TheScript().messages.empty());
  for (bool open : {false, true}) {
    if (open) Load(21, WriteSample("none.bin"));
    TheScript().messages.clear();
    Command(IDM_REVERT_TEAM);
    ASSERT_EQ(TheScript().messages.size(), 1u) << open;
    EXPECT_EQ(TheScript().messages[0].text, L"Please select a team to revert.");
    EXPECT_EQ(TheScript().messages[0].caption, L"");
    EXPECT_EQ(TheScript().messages[0].owner, main);
  }
}

}  // namespace
}  // namespace zem::test
