// The bulk editing tools in the real window: the preset buttons, "Set Stats
// to:", the modeless set, bump, copy and swap dialogs, the flag tools, the FPC
// toggle and the database fix, driven as a user drives them.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "resources/resource.h"
#include "tools/flag_tools.h"
#include "tools/stat_tools.h"
#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "views/navigator.h"
#include "views/team_view.h"
#include "views/view_text.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// The ability edits are addressed by a zero-based index with a step of two ids, so index 12 sits
// 24 above the first edit and index 3 sits 6 above it.
constexpr int kIdSpeed = kIdFirstAbilityEdit + 2 * 12, kIdJump = kIdFirstAbilityEdit + 2 * 16, kIdLowPass = kIdFirstAbilityEdit + 2 * 3;

// Converts code unit by code unit. On Windows char16_t and wchar_t are both 16 bits wide, so
// surrogate pairs come through unchanged.
std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// The helpers fall into two groups: those that read or drive the controls, and those that reach
// into app.state. Tests compare the two to tell a change that is only on screen from one that is
// stored in a record.
class BulkTools : public EditorWithFilesTest {
 protected:

  fs::path WriteSample(int edition, const std::string& name) {
    SampleOptions options;
    options.edition = edition;
    return WriteEditFile(edition, name, MakeSampleRecords(options));
  }
  using EditorWithFilesTest::Load;
  // Names the file after the edition, so 21 gives pes21.bin, and passes it to the inherited
  // overload. Without the using-declaration above, this one would hide that overload and the
  // two-argument calls would not compile.
  void Load(int edition) { Load(edition, WriteSample(edition, "pes" + std::to_string(edition) + ".bin")); }

  // BM_CLICK makes the button notify its parent as a mouse click would. The send returns after the
  // handler has run, and the pump then deals with whatever it posted.
  void Click(Page page, int id) {
    SendMessageW(Control(page, id), BM_CLICK, 0, 0);
    Pump(main);
  }
  // Has the page's values shown before it reads the combo. The cast goes through int, so Page and
  // ViewPage must number their pages alike. The result is the zero-based entry, or CB_ERR (-1)
  // when nothing is selected.
  int Selection(Page page, int id) {
    ShowPageValues(app.window, static_cast<ViewPage>(static_cast<int>(page)));
    return static_cast<int>(SendMessageW(Control(page, id), CB_GETCURSEL, 0, 0));
  }
  bool Checked(Page page, int id) {
    ShowPageValues(app.window, static_cast<ViewPage>(static_cast<int>(page)));
    return SendMessageW(Control(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // Presses a button of a tool dialog as a click does.
  void Press(HWND dialog, int id) {
    // The message goes straight to the dialog procedure, so the button needs no focus. The handler
    // may destroy the dialog, so callers afterwards test the handle with IsWindow or fetch a new
    // one from app.window.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    Pump(main);
  }
  // The control with the focus once the main window is active again. Under
  // Wine without a window manager, closing a modeless dialog may leave no
  // window active until one is activated; the main window's activation then
  // gives the focus back as Windows does after a dialog.
  HWND FocusAfterDialog() {
    if (GetActiveWindow() != main) {
      SetActiveWindow(main);
      Pump(main);
    }
    return GetFocus();
  }
  static std::wstring DialogText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }
  static void SetDialogText(HWND dialog, int id, const std::wstring& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

  using EditorWithFilesTest::Shown;
  // This is an index into app.state.players, not a row of the player list.
  int32_t Shown() const { return OnScreenPlayer(app.state); }
  // The index must not be negative, because -1 would turn into a huge size_t. The reference points
  // into the player vector and must not be used after another load.
  PlayerRecord& Record(int32_t p) { return app.state.players[static_cast<std::size_t>(p)]; }
  // The row is translated at each call, so the same row can give another player once the list
  // shows a different team.
  PlayerRecord& RowRecord(int row) { return Record(app.state.rowToPlayer[static_cast<std::size_t>(row)]); }
  // Compares text rather than numbers, and reports the control id of each edit that differs
  // instead of stopping at the first.
  void AllStatsShow(const std::wstring& text) {
    for (int id : StatEditIds()) EXPECT_EQ(Shown(Page::Stats, id), text) << id;
  }

};

// --- Presets and "Set Stats to:" ---------------------------------------------

TEST_F(BulkTools, PresetButtonsWriteTheTierAndASwitchStoresIt) {
  const struct {
    int button;
    const wchar_t *attack, *form;
  } cases[] = {{kIdGoldPresetButton, L"99", L"8"}, {kIdSilverPresetButton, L"98", L"8"}, {kIdRegularPresetButton, L"94", L"4"}};
  Load(21);
  for (const auto& c : cases) {
    // A copy, not a reference: a reference would follow the record and the comparison below would
    // prove nothing.
    const PlayerRecord before = RowRecord(0);
    Click(Page::Main, c.button);
    EXPECT_EQ(Shown(Page::Stats, StatEditIds()[0]), c.attack);
    EXPECT_EQ(Shown(Page::Stats, kIdFormEdit), c.form);
    EXPECT_EQ(Shown(Page::Main, kIdHeightEdit), L"181");
    EXPECT_TRUE(PlayersEqual(RowRecord(0), before)) << "the controls only";
  }
  // The last preset (Regular) is stored by the switch; Gold is checked apart.
  Click(Page::Main, kIdGoldPresetButton);
  // Showing another player is what collects the controls into the record of the player being left,
  // so the Gold values can be read from row 0 only after this click.
  ClickRow(1);
  const PlayerRecord& gold = RowRecord(0);
  EXPECT_EQ(gold.atk, 99);
  EXPECT_EQ(gold.def, 95);
  EXPECT_EQ(gold.aggression, 99);
  // Form is shown one higher than it is stored: the preset puts 8 on screen and the record holds
  // 7.
  EXPECT_EQ(gold.form, 7);
  EXPECT_EQ(gold.height, 181);
  EXPECT_EQ(gold.injury_resist, 0);
  EXPECT_EQ(gold.weak_foot_use, 3);
  EXPECT_EQ(gold.weak_foot_acc, 3);
  EXPECT_EQ(gold.changed, 1);
}

TEST_F(BulkTools, SetStatsToCopiesTheEditsTextIntoEveryStatWithOrWithoutAFile) {
  // No file is loaded yet, so this first half works on the bare controls. The 7 is copied as it
  // stands, although the bump dialog would raise it to 40.
  Type(Page::Main, kIdSetStatsEdit, L"7");
  Click(Page::Main, kIdSetStatsButton);
  AllStatsShow(L"7");
  Load(19);
  Type(Page::Main, kIdSetStatsEdit, L"63");
  Click(Page::Main, kIdSetStatsButton);
  AllStatsShow(L"63");
}

// --- The set and bump dialogs ---------------------------------------------------

TEST_F(BulkTools, SetDialogStartsWithTheFirstStatAndWritesItsValueOnOk) {
  Load(21);
  // Gives the first stat a known text, so that the dialog's starting value can be traced to this
  // edit.
  Type(Page::Stats, StatEditIds()[0], L"88");
  Command(IDM_SET_ALL_STATS);
  HWND dialog = app.window.setStatsDialog;
  ASSERT_TRUE(dialog && IsWindowVisible(dialog));
  EXPECT_EQ(DialogText(dialog, IDC_STAT_VALUE), L"88");
  Command(IDM_SET_ALL_STATS);
  EXPECT_EQ(app.window.setStatsDialog, dialog) << "a second command does nothing";
  SetDialogText(dialog, IDC_STAT_VALUE, L"55");
  // OK has three effects, checked in turn: the window is destroyed, its handle in app.window is
  // cleared, and the value reaches every stat edit.
  Press(dialog, IDC_DIALOG_OK);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(app.window.setStatsDialog, nullptr);
  AllStatsShow(L"55");
  // Cancel writes nothing.
  Command(IDM_SET_ALL_STATS);
  // The handle has to be fetched again, since the earlier window was destroyed by OK.
  dialog = app.window.setStatsDialog;
  SetDialogText(dialog, IDC_STAT_VALUE, L"66");
  Press(dialog, IDC_DIALOG_CANCEL);
  EXPECT_EQ(app.window.setStatsDialog, nullptr);
  AllStatsShow(L"55");
}

TEST_F(BulkTools, BumpDialogAddsTheChangeToEachWholeStatAndHoldsTheRange) {
  Load(21);
  // Results are held to 40..99. 97 + 5 = 102 becomes 99, and 99 - 10 gives 89. 45 goes to 50 and
  // then 40. An empty edit counts as 0, so 5 is raised to 40, and 40 - 10 = 30 is raised to 40
  // again.
  const struct {
    int id;
    const wchar_t *before, *after_plus5, *after_minus10;
  } stats[] = {
      {kIdSpeed, L"97", L"99", L"89"},
      {kIdJump, L"45", L"50", L"40"},
      {kIdLowPass, L"120", L"99", L"89"},  // the whole text: 120 + 5, not 12 + 5
      {StatEditIds()[0], L"", L"40", L"40"},
  };
  for (const auto& s : stats) Type(Page::Stats, s.id, s.before);
  Command(IDM_BUMP_ALL_STATS);
  HWND dialog = app.window.bumpStatsDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DialogText(dialog, IDC_STAT_VALUE), L"0");
  SetDialogText(dialog, IDC_STAT_VALUE, L"5");
  Press(dialog, IDC_DIALOG_OK);
  EXPECT_EQ(app.window.bumpStatsDialog, nullptr);
  EXPECT_EQ(FocusAfterDialog(), GetDlgItem(main, kIdPlayerList));
  for (const auto& s : stats) EXPECT_EQ(Shown(Page::Stats, s.id), s.after_plus5) << s.id;
  // The second bump starts from what the first left on screen. Speed therefore goes from 99 to 89,
  // not from the typed 97 to 87.
  Command(IDM_BUMP_ALL_STATS);
  dialog = app.window.bumpStatsDialog;
  SetDialogText(dialog, IDC_STAT_VALUE, L"-10");
  Press(dialog, IDC_DIALOG_OK);
  for (const auto& s : stats) EXPECT_EQ(Shown(Page::Stats, s.id), s.after_minus10) << s.id;
}

TEST_F(BulkTools, BumpDialogRemembersTheChangeAfterOkNotAfterCancel) {
  // No file is loaded here: the bump dialog opens and works on the controls without one.
  Command(IDM_BUMP_ALL_STATS);
  HWND dialog = app.window.bumpStatsDialog;
  SetDialogText(dialog, IDC_STAT_VALUE, L"3");
  Press(dialog, IDC_DIALOG_OK);
  Command(IDM_BUMP_ALL_STATS);
  dialog = app.window.bumpStatsDialog;
  EXPECT_EQ(DialogText(dialog, IDC_STAT_VALUE), L"3");
  SetDialogText(dialog, IDC_STAT_VALUE, L"7");
  Press(dialog, IDC_DIALOG_CANCEL);
  EXPECT_EQ(FocusAfterDialog(), GetDlgItem(main, kIdPlayerList));
  Command(IDM_BUMP_ALL_STATS);
  dialog = app.window.bumpStatsDialog;
  // The cancelled 7 is gone and the change last confirmed with OK is offered again.
  EXPECT_EQ(DialogText(dialog, IDC_STAT_VALUE), L"3");
  SendMessageW(dialog, WM_CLOSE, 0, 0);  // the close box
  Pump(main);
  EXPECT_EQ(app.window.bumpStatsDialog, nullptr);
  EXPECT_EQ(app.state.lastStatChange, 3);
}

// Each tool dialog shows the window's small icon and leaves it to the window:
// closing a dialog destroys no icon that the window or the next dialog shows.
TEST_F(BulkTools, ToolDialogsShowTheWindowsSmallIconAndLeaveItToTheWindow) {
  Load(21);
  // Each command is paired with a pointer to the WindowState member that holds its dialog, so one
  // loop can read the handle after opening and again after closing.
  const struct {
    int command;
    HWND WindowState::*handle;
  } dialogs[] = {{IDM_SET_ALL_STATS, &WindowState::setStatsDialog},
                 {IDM_BUMP_ALL_STATS, &WindowState::bumpStatsDialog},
                 {IDM_COPY_STATS, &WindowState::copyStatsDialog},
                 {IDM_SWAP_STATS, &WindowState::swapStatsDialog}};
  const HICON icon = app.window.smallIcon;
  // A null icon would make the equality checks below pass without showing anything.
  ASSERT_NE(icon, nullptr);
  // The second round opens each dialog after all four have been closed once, which would reveal an
  // icon lost in the first round.
  for (int round = 0; round < 2; ++round) {
    for (const auto& d : dialogs) {
      SCOPED_TRACE(testing::Message() << d.command << " round " << round);
      Command(d.command);
      HWND dialog = app.window.*d.handle;
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0)), icon);
      SendMessageW(dialog, WM_CLOSE, 0, 0);
      Pump(main);
      ASSERT_EQ(app.window.*d.handle, nullptr);
      ICONINFO info{};
      // Comparing handles is not enough, since a destroyed icon's handle keeps its value.
      // GetIconInfo fails on such a handle. On success it creates bitmaps that the caller must
      // delete, and the colour bitmap is null for a monochrome icon.
      ASSERT_TRUE(GetIconInfo(icon, &info)) << "the window's icon was destroyed";
      if (info.hbmColor) DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_SMALL, 0)), icon);
    }
  }
}

// --- Copy and swap ------------------------------------------------------------

TEST_F(BulkTools, CopyOntoTheShownPlayerStoresTheScreenFirstAndRefreshesThePages) {
  Command(IDM_COPY_STATS);
  EXPECT_EQ(app.window.copyStatsDialog, nullptr) << "needs a file";
  Load(21);
  const int32_t shown = Shown();
  // Copied before the tool runs, so that the later checks compare against the source as it was
  // loaded.
  const PlayerRecord source = RowRecord(1);
  // If both players had the same attack, the copy could not be told from doing nothing.
  ASSERT_NE(source.atk, Record(shown).atk);
  Command(IDM_COPY_STATS);
  HWND dialog = app.window.copyStatsDialog;
  ASSERT_NE(dialog, nullptr);
  const std::wstring id = Wide(FormatNumber(Record(shown).player_id));
  EXPECT_EQ(DialogText(dialog, IDC_COPY_SOURCE), id);
  EXPECT_EQ(DialogText(dialog, IDC_COPY_DESTINATION), id);
  Command(IDM_COPY_STATS);
  EXPECT_EQ(app.window.copyStatsDialog, dialog);
  // On-screen edits of the player (an aesthetic setting, which the copy
  // leaves) and of his team are stored before the copy rewrites the pages.
  Type(Page::Main, kIdPlayerNameEdit, L"Renamed");
  Type(Page::Main, kIdTeamNameEdit, L"Team Renamed");
  // Only the source changes. The destination keeps the shown player's id from the dialog's start,
  // so the copy lands on the player whose pages are on screen.
  SetDialogText(dialog, IDC_COPY_SOURCE, Wide(FormatNumber(source.player_id)));
  Press(dialog, IDC_DIALOG_OK);
  ASSERT_TRUE(IsWindow(dialog)) << "the dialog stays open";
  const PlayerRecord& copied = Record(shown);
  EXPECT_EQ(copied.atk, source.atk);
  EXPECT_EQ(copied.height, source.height);
  EXPECT_EQ(copied.changed, 1);
  EXPECT_EQ(std::u16string_view(copied.name), u"Renamed");
  // Checks the control as well as the record: if the pages kept the old values, the next collect
  // would write them back over the copy.
  EXPECT_EQ(Shown(Page::Stats, StatEditIds()[0]), Wide(FormatNumber(source.atk)));
  EXPECT_EQ(Shown(Page::Main, kIdPlayerNameEdit), L"Renamed");
  // An index of -1 means no team, and the cast in the next line would turn it into an out-of-range
  // subscript.
  ASSERT_GE(copied.team_index, 0);
  EXPECT_EQ(std::u16string_view(app.state.teams[static_cast<std::size_t>(copied.team_index)].name), u"Team Renamed");
  Press(dialog, IDC_DIALOG_CANCEL);
  EXPECT_EQ(app.window.copyStatsDialog, nullptr);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(BulkTools, CopyAfterTheFileWasClosedDoesNothing) {
  Load(21);
  // The ids are taken by value because the records disappear when the second load fails.
  const uint32_t first = RowRecord(0).player_id, second = RowRecord(1).player_id;
  Command(IDM_COPY_STATS);
  HWND dialog = app.window.copyStatsDialog;
  ASSERT_NE(dialog, nullptr);
  SetDialogText(dialog, IDC_COPY_SOURCE, Wide(FormatNumber(first)));
  SetDialogText(dialog, IDC_COPY_DESTINATION, Wide(FormatNumber(second)));
  // A failed open ends the file; the modeless dialog stays.
  const fs::path broken = folder / "broken.bin";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it.
  std::ofstream(broken, std::ios::binary) << "not an edit file";
  Load(21, broken);
  ASSERT_TRUE(app.state.players.empty());
  ASSERT_TRUE(IsWindow(dialog));
  // Both fields hold ids that were valid in the closed file, so the tool has to cope with finding
  // neither in an empty player list.
  Press(dialog, IDC_DIALOG_OK);
  EXPECT_TRUE(app.state.players.empty());
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(BulkTools, SwapExchangesTheGameplaySettingsOfTheTwoPlayers) {
  Load(20);
  // Copies are needed here, as the swap overwrites both records and the checks compare them
  // crosswise.
  const PlayerRecord a = RowRecord(0), b = RowRecord(1);
  ASSERT_NE(a.atk, b.atk);
  Command(IDM_SWAP_STATS);
  HWND dialog = app.window.swapStatsDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DialogText(dialog, IDC_SWAP_FIRST), Wide(FormatNumber(a.player_id)));
  EXPECT_EQ(DialogText(dialog, IDC_SWAP_SECOND), Wide(FormatNumber(a.player_id)));
  Command(IDM_SWAP_STATS);
  EXPECT_EQ(app.window.swapStatsDialog, dialog);
  // The same id twice: only the changed flag.
  Press(dialog, IDC_DIALOG_OK);
  EXPECT_TRUE(PlayersEqual(RowRecord(0), a));
  EXPECT_EQ(RowRecord(0).changed, 1);
  EXPECT_EQ(RowRecord(1).changed, 0);
  // An id that names no player changes nothing.
  SetDialogText(dialog, IDC_SWAP_SECOND, L"4000000000");
  // 4000000000 fits in an unsigned 32-bit id, whose maximum is 4294967295, but not in a signed
  // one. It tests an unknown id rather than unreadable text.
  Press(dialog, IDC_DIALOG_OK);
  EXPECT_EQ(RowRecord(1).changed, 0);
  SetDialogText(dialog, IDC_SWAP_SECOND, Wide(FormatNumber(b.player_id)));
  Press(dialog, IDC_DIALOG_OK);
  EXPECT_EQ(RowRecord(0).atk, b.atk);
  EXPECT_EQ(RowRecord(1).atk, a.atk);
  EXPECT_EQ(RowRecord(0).weight, b.weight);
  // The name belongs to the player and stays, while gameplay settings such as attack and weight
  // change places.
  EXPECT_EQ(std::u16string_view(RowRecord(0).name), std::u16string_view(a.name));
  EXPECT_EQ(RowRecord(1).changed, 1);
  EXPECT_EQ(Shown(Page::Stats, StatEditIds()[0]), Wide(FormatNumber(b.atk)));
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  Pump(main);
  EXPECT_EQ(app.window.swapStatsDialog, nullptr);
}

// --- Flag tools ----------------------------------------------------------------

TEST_F(BulkTools, FpcInvisibilityInPes18TicksGlovesAndRemovalClearsThem) {
  Load(18);
  ChooseTeam(1);
  const int32_t shown = Shown();
  ASSERT_GE(Record(shown).team_index, 0);
  // After the team is chosen the rows list its players, so row 1 is a teammate of the shown
  // player. The command reaches him through his record, not through the controls.
  const int32_t mate = app.state.rowToPlayer[1];
  Command(IDM_SET_FPC_INVISIBLE);
  EXPECT_TRUE(Checked(Page::Appearance, kIdGlovesCheck));
  EXPECT_EQ(Selection(Page::Appearance, kIdSocksCombo), 2);
  EXPECT_EQ(Record(mate).gloves, 1);
  EXPECT_EQ(Record(mate).socks, 2);
  EXPECT_EQ(Record(mate).changed, 1);
  // The shown player gets his change in the controls only. Writing the record too would be
  // pointless, as the next collect overwrites it from the screen.
  EXPECT_EQ(Record(shown).changed, 0) << "the shown player's record waits for the collect";
  Command(IDM_REMOVE_FPC_INVISIBLE);
  EXPECT_FALSE(Checked(Page::Appearance, kIdGlovesCheck));
  EXPECT_EQ(Record(mate).gloves, 0);
  EXPECT_EQ(Record(mate).socks, 0);
}

TEST_F(BulkTools, ToggleTwiceRestoresTheShownPlayersKit) {
  Load(17);
  // A visible kit on screen: seasonal sleeves, standard socks, tucked, the
  // invisibility boots id.
  for (int id : {kIdSleevesCombo, kIdSocksCombo, kIdShirttailCombo}) {
    WriteControl(app.window, {ViewPage::Appearance, id, ControlValue::Selection(0, 3)});
  }
  Type(Page::Appearance, kIdBootsIdEdit, L"38");
  WriteControl(app.window, {ViewPage::Main, kIdRegisteredPositionCombo, ControlValue::Selection(9, 13)});  // LWF
  const PlayerRecord before = RowRecord(0);
  // The first toggle comes from the menu command and the second from the shortcut key, so both
  // routes are covered. Socks at 2 mark the invisible state.
  Command(IDM_TOGGLE_FPC);
  EXPECT_EQ(Selection(Page::Appearance, kIdSocksCombo), 2);
  EXPECT_EQ(Selection(Page::Appearance, kIdSleevesCombo), 1);
  SetModifiers(true, false);
  ShortcutKey(app, 'I');
  SetModifiers(false, false);
  Pump(main);
  // The second toggle leaves a visible kit that differs from the starting one: sleeves and
  // shirttail go from 0 to 1 and the boots id from 38 to 0, while socks return to 0.
  EXPECT_EQ(Selection(Page::Appearance, kIdSleevesCombo), 1);
  EXPECT_EQ(Selection(Page::Appearance, kIdSocksCombo), 0);
  EXPECT_EQ(Selection(Page::Appearance, kIdShirttailCombo), 1);
  EXPECT_EQ(Shown(Page::Appearance, kIdBootsIdEdit), L"0");
  EXPECT_TRUE(PlayersEqual(RowRecord(0), before)) << "the controls only";
}

TEST_F(BulkTools, ClearAndSetFlagsReachTheTeammates) {
  Load(21);
  ChooseTeam(1);
  const int32_t mate = app.state.rowToPlayer[1];
  // Sets up the teammate so that both commands have something to change: two flags to clear, and
  // an edited flag that starts at 0.
  Record(mate).edited_face = Record(mate).edited_strip = 1;
  Record(mate).edited = 0;
  SetModifiers(true, false);
  ShortcutKey(app, 'F');
  SetModifiers(false, false);
  Pump(main);
  for (int id = 1401; id <= 1404; ++id) EXPECT_FALSE(Checked(Page::Appearance, id)) << id;
  EXPECT_EQ(Record(mate).edited_face + Record(mate).edited_strip, 0);
  EXPECT_EQ(Record(mate).changed, 1);
  Command(IDM_SET_EDITED_FLAG);
  EXPECT_TRUE(Checked(Page::Main, kIdEditedPlayerCheck));
  EXPECT_EQ(Record(mate).edited, 1);
}

TEST_F(BulkTools, SetEditedOnAPlayerWithoutATeamTicksOnlyHisBox) {
  Load(21);
  // Row 0's player leaves every squad; showing him again drops his team link.
  const uint32_t id = RowRecord(0).player_id;
  // The loops go by reference so that the zero is written into the squads themselves. Zero marks
  // an empty slot.
  for (TeamRecord& t : app.state.teams) {
    for (uint32_t& slot : t.player_ids) {
      if (slot == id) slot = 0;
    }
  }
  // Leaving row 0 and coming back makes the editor look up his team again. Until then his record
  // would keep the old team_index.
  ClickRow(1);
  ClickRow(0);
  ASSERT_EQ(RowRecord(0).team_index, -1);
  Type(Page::Main, kIdEditedPlayerCheck, L"");
  // BM_SETCHECK changes the box without sending the parent a BN_CLICKED notification.
  SendMessageW(Control(Page::Main, kIdEditedPlayerCheck), BM_SETCHECK, BST_UNCHECKED, 0);
  ForgetViewValues(app.window);
  // Keeps every record, so the loop below can show that the command stored nothing for any player,
  // the shown one included. Only his box on screen is ticked.
  const std::vector<PlayerRecord> before = app.state.players;
  Command(IDM_SET_EDITED_FLAG);
  EXPECT_TRUE(Checked(Page::Main, kIdEditedPlayerCheck));
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(app.state.players[i].edited, before[i].edited) << i;
    EXPECT_EQ(app.state.players[i].changed, before[i].changed) << i;
  }
}

TEST_F(BulkTools, FixDatabaseRepairsEveryRecordAndShowsTheShownPlayerAgain) {
  Load(17);
  const int32_t shown = Shown();
  // The fix sets the model id to the player id only for players that are not copies, so the flag
  // is cleared to bring this record under that rule.
  Record(shown).is_copy = 0;
  Record(shown).model_id = 0;
  Record(shown).edited_hair = 1;
  // An unstored edit on screen. The fix must show the player again, or 4242 would stay in the
  // control and be collected over the repaired id later.
  Type(Page::Appearance, kIdModelIdEdit, L"4242");
  Command(IDM_FIX_DATABASE);
  EXPECT_EQ(Record(shown).model_id, Record(shown).player_id);
  EXPECT_EQ(Record(shown).changed, 1);
  EXPECT_EQ(Shown(Page::Appearance, kIdModelIdEdit), Wide(FormatNumber(Record(shown).player_id)));
  EXPECT_FALSE(Checked(Page::Appearance, 1402));
  for (const PlayerRecord& p : app.state.players) {
    // One sum covers the four flags: it is 0 only when none of them is set.
    EXPECT_EQ(p.edited_face + p.edited_hair + p.edited_physique + p.edited_strip, 0);
    if (!p.is_copy) {
      EXPECT_EQ(p.model_id, p.player_id);
    }
  }
}

TEST_F(BulkTools, FlagCommandsWithoutAFileDoNothing) {
  for (int id : {IDM_CLEAR_VISUAL_FLAGS, IDM_SET_EDITED_FLAG, IDM_SET_FPC_INVISIBLE, IDM_REMOVE_FPC_INVISIBLE,
                 IDM_FIX_DATABASE}) {
    Command(id);
  }
  EXPECT_FALSE(Checked(Page::Main, kIdEditedPlayerCheck));
  Command(IDM_SWAP_STATS);
  EXPECT_EQ(app.window.swapStatsDialog, nullptr);
  // The commands are silent without a file: nothing is ticked, no dialog opens and no message
  // appears.
  EXPECT_TRUE(TheScript().messages.empty());
}

}  // namespace
}  // namespace zem::test
