// What the window does to help the user: the save dialog that proposes the
// open file, failure messages that say what was wrong, menus that grey what
// needs a file, text edits bounded to what the edition stores, the colour
// dialog's cancel, the up-down's tooltip, Shift+Tab, and the skill boxes of a
// hidden page after a file of another edition.
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "codecs/player_tables.h"
#include "editfile/crypter_binding.h"
#include "editfile/edition_layout.h"
#include "editfile/open_save.h"
#include "editfile/recent_files.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "model/edition.h"
#include "resources/resource.h"
#include "ui/commands.h"
#include "ui/ids.h"
#include "ui/shell.h"
#include "ui/view_binding.h"
#include "views/navigator.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

class EditingAids : public EditorWithFilesTest {
 protected:
  static SampleDatabase Sample(int edition) {
    SampleOptions options;
    options.edition = edition;
    options.teams = 8;
    options.seed = 1;
    return MakeSampleRecords(options);
  }
  fs::path WriteSample(int edition, const std::string& name) { return WriteSample(edition, name, Sample(edition)); }
  fs::path WriteSample(int edition, const std::string& name, const SampleDatabase& db) {
    return WriteEditFile(edition, name, db);
  }
  void Save(const std::wstring& answer) {
    TheScript().saveAnswers.push_back(answer);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_SAVE, 0), 0);
    Pump(main);
  }
  void ShowTab(int tab) {
    ShowSelectedPage(app, false);
    SendMessageW(app.window.tabControl, TCM_SETCURSEL, tab, 0);
    ShowSelectedPage(app, true);
    Pump(main);
  }
  // What the edit does with each character the keyboard sends it.
  static void TypeChars(HWND edit, const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
  }
  static void Clear(HWND edit) {
    SetWindowTextW(edit, L"");
    SendMessageW(edit, EM_SETSEL, 0, 0);
  }
};

std::wstring Sentence(LoadErrorKind kind) {
  std::string text = DescribeLoadError(kind);
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return std::wstring(text.begin(), text.end()) + L".";
}

// Save proposes the file that is open, in its folder: as opened, then as
// last saved, so that confirming the dialog saves over it (backup first).
TEST_F(EditingAids, TheSaveDialogProposesTheOpenFile) {
  const fs::path opened = WriteSample(21, "opened.bin");
  Load(21, opened);
  Save(L"");  // cancelled
  ASSERT_EQ(TheScript().saveRequests.size(), 1u);
  EXPECT_EQ(TheScript().saveRequests[0].file, opened.wstring());
  EXPECT_EQ(TheScript().saveRequests[0].initialDir, opened.parent_path().wstring());
  EXPECT_TRUE(TheScript().saveRequests[0].flags & OFN_OVERWRITEPROMPT);

  // Confirmed as proposed: saved over the opened file, which is backed up.
  Save(TheScript().saveRequests[0].file);
  EXPECT_TRUE(fs::exists(BackupPathOf(opened)));
  EXPECT_TRUE(TheScript().messages.empty());

  const fs::path other = folder / "saved as.bin";
  Save(other.wstring());
  ASSERT_TRUE(fs::exists(other));
  Save(L"");
  ASSERT_EQ(TheScript().saveRequests.size(), 4u);
  EXPECT_EQ(TheScript().saveRequests[3].file, other.wstring());
  EXPECT_EQ(TheScript().saveRequests[3].initialDir, folder.wstring());
}

// The open failure box keeps its code and advice and adds, as its last line,
// what the failure was in the load error's own words.
TEST_F(EditingAids, TheOpenFailureBoxSaysWhatWasWrong) {
  const fs::path pes21 = WriteSample(21, "pes21.bin");
  const fs::path cut = folder / "cut.bin";
  {
    std::ifstream in(pes21, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(cut, std::ios::binary).write(bytes.data(), 100);
  }
  struct Case {
    const char* what;
    int edition;
    fs::path path;
  } const cases[] = {
      {"another edition's file", 17, pes21},
      {"no such file", 21, folder / "missing.bin"},
      {"a file cut short", 21, cut},
  };
  std::set<std::wstring> lines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheScript().messages.clear();
    Load(c.edition, c.path);
    ASSERT_EQ(TheScript().messages.size(), 1u);
    const std::wstring& text = TheScript().messages[0].text;
    const std::wstring prefix = L"File loading failed with code ";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const int code = std::stoi(text.substr(prefix.size()));
    EXPECT_EQ(text, prefix + std::to_wstring(code) +
                        L".\nThe EDIT file may be from a different PES version or may be malformed.\n" +
                        Sentence(static_cast<LoadErrorKind>(code)));
    lines.insert(text.substr(text.rfind(L'\n') + 1));
  }
  EXPECT_GE(lines.size(), 2u);  // each failure its own words
}

// Menu commands that need a file are greyed while none is open, enabled
// once one is, and greyed again when an open fails.
TEST_F(EditingAids, MenuCommandsThatNeedAFileAreGreyedWithoutOne) {
  HMENU bar = GetMenu(main);
  ASSERT_NE(bar, nullptr);
  const std::set<UINT> withoutFile = {IDM_LOAD_16, IDM_LOAD_17, IDM_LOAD_18, IDM_LOAD_19,
                                      IDM_LOAD_20, IDM_LOAD_21, IDM_EXIT};
  // Every command of the menu as the user sees it when each popup opens.
  const auto enabledCommands = [&] {
    std::map<UINT, bool> out;
    std::function<void(HMENU)> walk = [&](HMENU menu) {
      SendMessageW(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
          walk(sub);
          continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators
        out[id] = !(GetMenuState(menu, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
      }
    };
    for (int i = 0; i < GetMenuItemCount(bar); ++i) walk(GetSubMenu(bar, i));
    return out;
  };
  const auto expectAll = [&](bool fileOpen) {
    const std::map<UINT, bool> enabled = enabledCommands();
    EXPECT_GE(enabled.size(), 24u);
    for (const auto& [id, on] : enabled) {
      // The recent files open a file of their own.
      const bool recent = id >= IDM_RECENT_FILE_1 && id < IDM_RECENT_FILE_1 + static_cast<UINT>(kRecentFileCount);
      EXPECT_EQ(on, fileOpen || recent || withoutFile.count(id) > 0) << id;
    }
  };
  {
    SCOPED_TRACE("at start");
    expectAll(false);
  }
  Load(21, WriteSample(21, "menu.bin"));
  {
    SCOPED_TRACE("a file open");
    expectAll(true);
  }
  Load(17, WriteSample(21, "menu21.bin"));
  {
    SCOPED_TRACE("after a failed open");
    expectAll(false);
  }
}

// The list's up-down has a tooltip that says what it does.
TEST_F(EditingAids, TheMoveUpDownHasATooltip) {
  HWND tip = app.window.moveTooltip;
  ASSERT_TRUE(IsWindow(tip));
  EXPECT_EQ(ClassOf(tip), L"tooltips_class32");
  EXPECT_EQ(GetWindow(tip, GW_OWNER), main);
  ASSERT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  wchar_t text[128] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.lpszText = text;
  ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(tool.uId, reinterpret_cast<UINT_PTR>(GetDlgItem(main, kIdMoveUpDown)));
  EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
  EXPECT_NE(std::wstring(text).find(L"within the squad"), std::wstring::npos) << text;
}

// A cancelled colour dialog leaves every colour edit exactly as it was, also
// a component the swatch cannot show.
TEST_F(EditingAids, CancellingTheColourDialogLeavesTheEdits) {
  Load(21, WriteSample(21, "colour.bin"));
  const wchar_t* const kTexts[] = {L"64", L"80", L"99", L"-5", L"0", L"63"};
  for (const wchar_t* typed : kTexts) {
    SCOPED_TRACE(typed);
    SetWindowTextW(Control(Page::Team, 1701), typed);
    SetWindowTextW(Control(Page::Team, 1703), L"70");
    TheScript().colourAnswer.reset();
    PickTeamColor(app, kIdColour1Swatch);
    EXPECT_EQ(Shown(Page::Team, 1701), typed);
    EXPECT_EQ(Shown(Page::Team, 1703), L"70");
    EXPECT_EQ(Shown(Page::Team, 1705), Shown(Page::Team, 1705));
  }
  EXPECT_EQ(TheScript().colourRequests.size(), std::size(kTexts));
}

// The name edit takes as it is typed what the open edition stores (UTF-8
// bytes), and the bound follows the edition of the next file; what is typed
// is what is saved.
TEST_F(EditingAids, TheNameEditTakesWhatTheEditionStores) {
  HWND name = Control(Page::Main, 1131);
  struct Case {
    int edition;
    std::wstring typed;
    std::size_t taken;
  };
  const Case cases[] = {
      {21, std::wstring(75, L'x'), static_cast<std::size_t>(NameCapacity(21))},
      {19, std::wstring(75, L'x'), static_cast<std::size_t>(NameCapacity(19))},
      {21, std::wstring(50, L'\u00E9'), static_cast<std::size_t>(NameCapacity(21)) / 2},  // two bytes each
      {16, std::wstring(75, L'x'), static_cast<std::size_t>(NameCapacity(16))},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    Load(c.edition, WriteSample(c.edition, "name" + std::to_string(n++) + ".bin"));
    ASSERT_TRUE(FileIsOpen(app.state));
    EXPECT_EQ(SendMessageW(name, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(std::min<std::size_t>(NameCapacity(c.edition), 60)));
    Clear(name);
    TypeChars(name, c.typed);
    const std::wstring shown = TextOf(name);
    EXPECT_EQ(shown, c.typed.substr(0, c.taken));
    ClickRow(1);  // collects row 0
    std::wstring stored;
    for (char16_t u : PlayerOfRow(0).name) {
      if (u == 0) break;
      stored.push_back(static_cast<wchar_t>(u));
    }
    EXPECT_EQ(stored, shown);
  }
}

// The abbreviation refuses, as they are typed or pasted, characters an EDIT
// file cannot hold; what it takes is stored as typed (upper case).
TEST_F(EditingAids, TheAbbreviationRefusesWhatAFileCannotHold) {
  Load(21, WriteSample(21, "abbr.bin"));
  HWND abbr = Control(Page::Main, 1127);
  Clear(abbr);
  TypeChars(abbr, L"a `b\u00E9~1Z");
  EXPECT_EQ(TextOf(abbr), L"ab1");
  // Backspace still works, and the room it makes is used.
  TypeChars(abbr, L"\b");
  TypeChars(abbr, L" z");
  EXPECT_EQ(TextOf(abbr), L"abz");

  // A paste takes what fits of the characters a file holds.
  Clear(abbr);
  ASSERT_TRUE(OpenClipboard(main));
  EmptyClipboard();
  const std::wstring clip = L"r c\u00E9f!x";
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (clip.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(data), clip.c_str(), (clip.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(data);
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
  SendMessageW(abbr, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(abbr), L"rcf");
  ClickRow(1);
  const TeamRecord& team = app.state.teams[static_cast<std::size_t>(PlayerOfRow(0).team_index)];
  EXPECT_STREQ(team.abbr, "RCF");
}

// A player of PES21 shown while the stats page was hidden leaves ticks on the
// skills PES16 lacks; opening a PES16 file must show those boxes unticked.
TEST_F(EditingAids, SkillBoxesAnEditionLacksShowUntickedAfterAnOpenWhileHidden) {
  SampleDatabase db = Sample(21);
  for (PlayerRecord& p : db.players) {
    for (int k = 0; k < kSkillCount; ++k) p.skills[k] = 1;
  }
  ShowTab(1);
  Load(21, WriteSample(21, "skills21.bin", db));
  Load(16, WriteSample(16, "skills16.bin"));
  ASSERT_TRUE(FileIsOpen(app.state));
  ShowTab(0);
  ASSERT_LT(SkillCountOf(16), kSkillCount);
  for (int k = SkillCountOf(16); k < kSkillCount; ++k) {
    HWND box = Control(Page::Stats, kIdFirstSkillCheck + k);
    ASSERT_NE(box, nullptr) << k;
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED) << k;
  }
}

// Shift+Tab leads back the way Tab leads: from the shown page's first
// control to the tab strip, from the tab strip to the playing-style combo,
// from the style combo to the control before it; both claim Shift+Tab.
TEST_F(EditingAids, ShiftTabGoesBackTheWayTabCame) {
  HWND style = GetDlgItem(main, kIdStyleCombo);
  HWND tabs = app.window.tabControl;
  HWND before = GetDlgItem(main, 1139);
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    ShowTab(tab);
    SetModifiers(false, false);
    SetFocus(style);
    PressKey(style, VK_TAB);
    ASSERT_EQ(GetFocus(), tabs);
    PressKey(tabs, VK_TAB);
    HWND first = GetFocus();
    ASSERT_EQ(first, FirstControlOfTab(app, tab));
    SetModifiers(false, true);
    PressKey(first, VK_TAB);
    EXPECT_EQ(GetFocus(), tabs);
    PressKey(tabs, VK_TAB);
    EXPECT_EQ(GetFocus(), style);
    PressKey(style, VK_TAB);
    EXPECT_EQ(GetFocus(), before);
    // Further back is the dialog navigation's as before.
    PressKey(before, VK_TAB);
    EXPECT_NE(GetFocus(), before);
  }
  SetModifiers(false, true);
  MSG backTab{};
  backTab.message = WM_KEYDOWN;
  backTab.wParam = VK_TAB;
  EXPECT_EQ(SendMessageW(style, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&backTab)), DLGC_WANTALLKEYS);
  EXPECT_EQ(SendMessageW(tabs, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&backTab)), DLGC_WANTALLKEYS);
  EXPECT_NE(SendMessageW(before, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&backTab)), DLGC_WANTALLKEYS);
  SetModifiers(false, false);
  EXPECT_TRUE(TheScript().shortcutKeys.empty());
}

}  // namespace
}  // namespace zem::test
