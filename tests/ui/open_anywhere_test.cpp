// Opening without the Load dialogs, in the real window: a file on the command
// line, a file dropped on the window, the recent files of the File menu.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/open_any_edition.h"
#include "editfile/recent_files.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "model/edition.h"
#include "resources/resource.h"
#include "ui/ids.h"
#include "ui/open_anywhere.h"
#include "ui/shell.h"
#include "ui/unsaved_work.h"
#include "views/edition_pages.h"
#include "views/player_view.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

constexpr int kIdFirstMotionSpin = kIdFirstMotionEdit + 1;

// A drop of these files, as the shell hands it to the window.
HDROP MakeDrop(const std::vector<std::wstring>& files) {
  std::size_t chars = 1;
  for (const std::wstring& f : files) chars += f.size() + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  wchar_t* at = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& f : files) {
    f.copy(at, f.size());
    at += f.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

std::wstring Quoted(const fs::path& p) { return L"\"" + p.wstring() + L"\""; }

// What the window shows of the open file and its edition.
struct ShownFile {
  int edition;
  bool open;
  std::wstring title;
  int rows;
  int playingStyles;
  int motionHigh;
  bool operator==(const ShownFile&) const = default;
};

// The ways a file reaches the window without a Load dialog.
enum class Way { CommandLine, Drop, Recent };
const char* NameOf(Way w) { return w == Way::CommandLine ? "command line" : w == Way::Drop ? "drop" : "recent"; }

class OpenAnywhere : public EditorWithFilesTest {
 protected:
  void SetUp() override {
    EditorWithFilesTest::SetUp();
    app.recentFilesPath = folder / kRecentFilesName;
  }

  fs::path WriteSample(int edition, const std::string& name) {
    SampleOptions options;
    options.edition = edition;
    options.teams = 3;
    return WriteEditFile(edition, name, MakeSampleRecords(options));
  }
  fs::path WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  void CommandLine(const fs::path& path) {
    OpenFromCommandLine(app, (L"zemEditor.exe " + Quoted(path)).c_str());
    Pump(main);
  }
  void Drop(const std::vector<std::wstring>& files) {
    SendMessageW(main, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
    Pump(main);
  }
  void ChooseRecent(int index) {
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_RECENT_FILE_1 + index, 0), 0);
    Pump(main);
  }
  // Opens `path` the way `way` does; Recent puts it on the list by a drop first
  // and opens another file, then chooses it from the list.
  void OpenBy(Way way, const fs::path& path) {
    switch (way) {
      case Way::CommandLine: CommandLine(path); break;
      case Way::Drop: Drop({path.wstring()}); break;
      case Way::Recent:
        app.recentFiles = {path};
        ChooseRecent(0);
        break;
    }
  }

  ShownFile Now() const {
    int low = 0, high = 0;
    SendMessageW(GetDlgItem(app.window.appearancePage, kIdFirstMotionSpin), UDM_GETRANGE32,
                 reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return {app.state.edition,
            FileIsOpen(app.state),
            TextOf(main),
            static_cast<int>(SendMessageW(GetDlgItem(main, kIdPlayerList), LVM_GETITEMCOUNT, 0, 0)),
            static_cast<int>(SendMessageW(GetDlgItem(main, kIdStyleCombo), CB_GETCOUNT, 0, 0)),
            low};
  }

  // The File menu's entries below "E&xit": their texts and ids.
  std::vector<std::pair<std::wstring, UINT>> BelowExit() const {
    HMENU file = GetSubMenu(GetMenu(main), 0);
    std::vector<std::pair<std::wstring, UINT>> out;
    bool below = false;
    for (int k = 0; k < GetMenuItemCount(file); ++k) {
      const UINT id = GetMenuItemID(file, k);
      wchar_t text[1024] = {};
      GetMenuStringW(file, k, text, 1024, MF_BYPOSITION);
      if (below) out.emplace_back(text, id);
      if (id == IDM_EXIT) below = true;
    }
    return out;
  }
  std::vector<std::pair<std::wstring, UINT>> MenuOf(const std::vector<fs::path>& paths) const {
    std::vector<std::pair<std::wstring, UINT>> out;
    if (!paths.empty()) out.emplace_back(L"", 0);  // the separator
    for (std::size_t k = 0; k < paths.size(); ++k) {
      out.emplace_back(L"&" + std::to_wstring(k + 1) + L" " + paths[k].wstring(), IDM_RECENT_FILE_1 + k);
    }
    return out;
  }
  std::vector<std::wstring> MessageTexts() const {
    std::vector<std::wstring> out;
    for (const ShownMessage& m : TheScript().messages) out.push_back(m.text);
    return out;
  }
};

TEST_F(OpenAnywhere, TheWindowAcceptsDroppedFiles) {
  EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_TRUE(BelowExit().empty());  // no recent files, no separator
}

TEST(CommandLine, TheFirstArgumentIsTheFileMadeAbsolute) {
  const fs::path here = fs::current_path();
  struct Case {
    const wchar_t* line;
    std::optional<fs::path> file;
  } const cases[] = {
      {L"zemEditor.exe", std::nullopt},
      {L"", std::nullopt},
      {L"zemEditor.exe \"\"", std::nullopt},
      {L"zemEditor.exe C:\\edits\\a.edit", fs::path(L"C:\\edits\\a.edit")},
      {L"\"C:\\Program Files\\z\\zemEditor.exe\" \"C:\\my edits\\b.edit\" extra",
       fs::path(L"C:\\my edits\\b.edit")},
      {L"zemEditor.exe sample-PES18.edit", here / L"sample-PES18.edit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << fs::path(c.line).string());
    EXPECT_EQ(FileOfCommandLine(c.line), c.file);
  }
}

// A sample of each edition, on the command line, dropped or chosen from the
// recent files, opens as its edition: the window is what the edition's own
// Load command makes of it.
TEST_F(OpenAnywhere, EveryEditionIsFoundOnTheCommandLineByDropAndFromTheList) {
  for (const Way way : {Way::CommandLine, Way::Drop, Way::Recent}) {
    for (const EditionFacts& facts : kEditions) {
      const int e = facts.edition;
      SCOPED_TRACE(testing::Message() << NameOf(way) << " PES" << e);
      const fs::path path = WriteSample(e, "sample-PES" + std::to_string(e) + ".edit");
      Load(e, path);
      const ShownFile loaded = Now();
      ASSERT_TRUE(loaded.open);
      Load(e == kLastEdition ? kFirstEdition : kLastEdition, WriteSample(e == kLastEdition ? kFirstEdition : kLastEdition, "other.edit"));
      ASSERT_NE(app.state.edition, e);
      TheScript().messages.clear();
      app.state.backupPending = false;  // as after a save with its backup
      OpenBy(way, path);
      EXPECT_EQ(Now(), loaded);
      EXPECT_TRUE(TheScript().messages.empty());
      EXPECT_TRUE(app.state.backupPending);
    }
  }
}

// A file that no edition opens is refused with the box and code of the Load
// commands; nothing stays open.
TEST_F(OpenAnywhere, AFileNoEditionOpensShowsTheLoadFailure) {
  const fs::path zeros = WriteBytes("zeros.edit", std::vector<uint8_t>(4096, 0));
  const fs::path missing = folder / "missing.edit";
  for (const fs::path& bad : {zeros, missing}) {
    for (const Way way : {Way::CommandLine, Way::Drop, Way::Recent}) {
      SCOPED_TRACE(testing::Message() << NameOf(way) << " " << bad.filename().string());
      if (way == Way::Recent && bad == missing) continue;  // a vanished entry: its own test
      Load(21, bad);
      ASSERT_EQ(TheScript().messages.size(), 1u);
      const ShownMessage byLoad = TheScript().messages[0];
      Load(19, WriteSample(19, "open.edit"));
      TheScript().messages.clear();
      OpenBy(way, bad);
      ASSERT_EQ(TheScript().messages.size(), 1u);
      EXPECT_EQ(TheScript().messages[0].text, byLoad.text);
      EXPECT_EQ(TheScript().messages[0].caption, byLoad.caption);
      EXPECT_EQ(TheScript().messages[0].type, byLoad.type);
      EXPECT_EQ(TheScript().messages[0].owner, main);
      EXPECT_FALSE(FileIsOpen(app.state));
      EXPECT_EQ(TextOf(main), kMainWindowTitle);
      TheScript().messages.clear();
    }
  }
}

// Only the first file of a drop is opened.
TEST_F(OpenAnywhere, ADropOfSeveralFilesOpensTheFirst) {
  const fs::path first = WriteSample(17, "first.edit");
  const fs::path second = WriteSample(20, "second.edit");
  Drop({first.wstring(), second.wstring()});
  EXPECT_EQ(app.state.edition, 17);
  EXPECT_EQ(app.state.path, first);
  EXPECT_EQ(app.recentFiles, RecentFiles{first});
}

// The list: the last four files opened, however they were opened, most
// recent first, each once; kept in the settings file.
TEST_F(OpenAnywhere, TheRecentListKeepsTheLastFourOpenedMostRecentFirst) {
  std::vector<fs::path> files;
  const char* const names[] = {"f0.edit", "f1.edit", "f2.edit", "f3.edit", "f4.edit", "f5.edit"};
  for (int k = 0; k < 6; ++k) files.push_back(WriteSample(kFirstEdition + k, names[k]));
  Load(16, files[0]);
  Drop({files[1].wstring()});
  CommandLine(files[2]);
  EXPECT_EQ(BelowExit(), MenuOf({files[2], files[1], files[0]}));
  Load(19, files[3]);
  Drop({files[4].wstring()});
  EXPECT_EQ(BelowExit(), MenuOf({files[4], files[3], files[2], files[1]}));
  // An open that fails adds nothing.
  Drop({(folder / "nothing here.edit").wstring()});
  EXPECT_EQ(BelowExit(), MenuOf({files[4], files[3], files[2], files[1]}));
  // A listed file opened again moves to the front, whatever the case of its path.
  const fs::path shouted(folder.wstring() + L"\\F2.EDIT");
  Drop({shouted.wstring()});
  EXPECT_EQ(app.state.edition, 18);
  EXPECT_EQ(BelowExit(), MenuOf({shouted, files[4], files[3], files[1]}));
  // Reopening from the list: entry 3 is files[3], a PES19 file.
  ChooseRecent(2);
  EXPECT_EQ(app.state.edition, 19);
  EXPECT_EQ(app.state.path, files[3]);
  EXPECT_EQ(BelowExit(), MenuOf({files[3], shouted, files[4], files[1]}));
  EXPECT_EQ(LoadRecentFiles(app.recentFilesPath), app.recentFiles);
  EXPECT_TRUE(TheScript().messages.size() == 1u);  // the failed drop's
  // An id beyond the list does nothing.
  ChooseRecent(static_cast<int>(kRecentFileCount));
  EXPECT_EQ(app.state.path, files[3]);
}

// A path with "&" shows it, not a mnemonic.
TEST_F(OpenAnywhere, AnAmpersandInAPathIsShownAsItIs) {
  const fs::path path = WriteSample(21, "R&D.edit");
  Drop({path.wstring()});
  const auto below = BelowExit();
  ASSERT_EQ(below.size(), 2u);
  std::wstring expected = L"&1 " + path.wstring();
  expected.replace(expected.find(L"R&D"), 3, L"R&&D");
  EXPECT_EQ(below[1].first, expected);
}

// Choosing a file that is gone takes it off the list, says so with its path,
// and leaves the open file open.
TEST_F(OpenAnywhere, AVanishedRecentFileIsRemovedWithAMessage) {
  const fs::path gone = WriteSample(18, "gone.edit");
  const fs::path kept = WriteSample(20, "kept.edit");
  Drop({gone.wstring()});
  Drop({kept.wstring()});
  fs::remove(gone);
  TheScript().messages.clear();
  ChooseRecent(1);
  ASSERT_EQ(TheScript().messages.size(), 1u);
  const ShownMessage& m = TheScript().messages[0];
  EXPECT_NE(m.text.find(gone.wstring()), std::wstring::npos) << fs::path(m.text).string();
  EXPECT_NE(m.text.find(L"no longer exists"), std::wstring::npos);
  EXPECT_EQ(m.owner, main);
  EXPECT_EQ(BelowExit(), MenuOf({kept}));
  EXPECT_EQ(LoadRecentFiles(app.recentFilesPath), RecentFiles{kept});
  EXPECT_TRUE(FileIsOpen(app.state));
  EXPECT_EQ(app.state.path, kept);
}

// A drop, a recent file and a command line go through the question every
// open asks: Cancel keeps the edited file, No opens the other.
TEST_F(OpenAnywhere, UnsavedWorkIsAskedAboutFirst) {
  const fs::path edited = WriteSample(20, "edited.edit");
  const fs::path next = WriteSample(17, "next.edit");
  for (const Way way : {Way::Drop, Way::Recent, Way::CommandLine}) {
    for (const int answer : {IDCANCEL, IDNO}) {
      SCOPED_TRACE(testing::Message() << NameOf(way) << " " << answer);
      Load(20, edited);
      SetWindowTextW(Control(Page::Main, kIdHeightEdit), L"177");
      Pump(main);
      ASSERT_TRUE(HasUnsavedChanges(app));
      TheScript().messages.clear();
      TheScript().messageAnswers = {answer};
      OpenBy(way, next);
      ASSERT_EQ(TheScript().messages.size(), 1u);
      EXPECT_EQ(TheScript().messages[0].text, L"Save changes to edited.edit?");
      EXPECT_EQ(app.state.edition, answer == IDNO ? 17 : 20);
      EXPECT_EQ(app.state.path, answer == IDNO ? next : edited);
      if (answer == IDCANCEL) {
        EXPECT_TRUE(HasUnsavedChanges(app));
      }
    }
  }
}

// A file named on the command line opens before the window's first messages,
// which make the labels and up-downs the first paint drew: the file's edition
// renames ability labels all the same, and the up-downs of the rows it
// disables are disabled with their numbers.
TEST(CommandLineAtStartUp, TheFilesEditionRenamesTheLabelsDrawnFirst) {
  const fs::path dir = fs::temp_directory_path() / ("zem-command-line-" + std::to_string(GetCurrentProcessId()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // An edition and a label it names otherwise than the pages as created.
  int edition = 0, renamed = -1;
  for (int e = 16; e <= 21 && renamed < 0; ++e) {
    for (int i = 0; i < kRenamedAbilityLabelCount && renamed < 0; ++i) {
      if (std::wstring(RenamedAbilityLabel(*EditionPagesOf(e), i)) !=
          RenamedAbilityLabel(*EditionPagesOf(kCreationEdition), i)) {
        edition = e;
        renamed = i;
      }
    }
  }
  ASSERT_GE(renamed, 0);
  ResetScript();
  App app;
  app.seams = ScriptedSeams();
  const StartResult started = StartEditor(app, GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  ASSERT_NE(started.window, nullptr);
  ASSERT_EQ(Win32Seams().bindCrypter(app.crypter, app.state), std::nullopt);
  SampleOptions options;
  options.edition = edition;
  const fs::path sample = dir / "named.edit";
  ASSERT_TRUE(WriteEditFileAt(app.crypter, edition, sample, MakeSampleRecords(options)));
  OpenFromCommandLine(app, (L"zemEditor.exe " + Quoted(sample)).c_str());
  Pump(started.window);
  EXPECT_EQ(app.state.edition, edition);
  wchar_t text[64] = {};
  GetDlgItemTextW(app.window.statsPage, kRenamedAbilityLabels[renamed], text, 64);
  EXPECT_STREQ(text, RenamedAbilityLabel(*EditionPagesOf(edition), renamed));
  int disabled = 0;
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.page != ViewPage::Stats || c.conversion == Conversion::Check) continue;
    HWND number = GetDlgItem(app.window.statsPage, c.id);
    HWND spin = GetDlgItem(app.window.statsPage, c.id + 1);
    ASSERT_NE(spin, nullptr) << c.id + 1;
    EXPECT_EQ(IsWindowEnabled(spin) != FALSE, IsWindowEnabled(number) != FALSE) << c.id + 1;
    disabled += !IsWindowEnabled(number);
  }
  EXPECT_GT(disabled, 0);
  SendMessageW(started.window, WM_CLOSE, 0, 0);
  Pump(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Start-up reads the list from the settings file; a damaged one gives an
// empty list and no message, and a settings file that cannot be written
// disturbs nothing.
TEST(RecentFilesAtStartUp, TheSettingsFileIsReadTolerantly) {
  const fs::path dir = fs::temp_directory_path() / ("zem-recent-start-" + std::to_string(GetCurrentProcessId()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path settings = dir / kRecentFilesName;
  struct Case {
    const char* what;
    std::string content;  // none written when empty and `missing`
    bool missing;
    RecentFiles list;
  } const cases[] = {
      {"missing", "", true, {}},
      {"two paths", "C:\\a.edit\r\nC:\\b b\\c.edit\r\n", false, {L"C:\\a.edit", L"C:\\b b\\c.edit"}},
      {"damaged", std::string("\xFF\xFE\x00\x01garbage\x80", 12), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(settings);
    if (!c.missing) std::ofstream(settings, std::ios::binary) << c.content;
    ResetScript();
    App app;
    app.seams = ScriptedSeams();
    app.recentFilesPath = settings;
    const StartResult started = StartEditor(app, GetModuleHandleW(nullptr), SW_SHOWNORMAL);
    ASSERT_NE(started.window, nullptr);
    Pump(started.window);
    EXPECT_TRUE(TheScript().messages.empty());
    EXPECT_EQ(app.recentFiles, c.list);
    HMENU file = GetSubMenu(GetMenu(started.window), 0);
    const int n = GetMenuItemCount(file);
    EXPECT_EQ(GetMenuItemID(file, n - 1 - static_cast<int>(c.list.size())), c.list.empty() ? IDM_EXIT : 0u);
    for (std::size_t k = 0; k < c.list.size(); ++k) {
      EXPECT_EQ(GetMenuItemID(file, n - static_cast<int>(c.list.size()) + static_cast<int>(k)),
                static_cast<UINT>(IDM_RECENT_FILE_1 + k));
    }
    SendMessageW(started.window, WM_CLOSE, 0, 0);
    Pump(nullptr);
  }

  // The settings path lies in a folder that is not there: opens work as ever.
  ResetScript();
  App app;
  app.seams = ScriptedSeams();
  app.recentFilesPath = dir / "no such folder" / kRecentFilesName;
  const StartResult started = StartEditor(app, GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  ASSERT_NE(started.window, nullptr);
  ASSERT_EQ(Win32Seams().bindCrypter(app.crypter, app.state), std::nullopt);
  SampleOptions options;
  options.edition = 18;
  const fs::path sample = dir / "s18.edit";
  ASSERT_TRUE(WriteEditFileAt(app.crypter, 18, sample, MakeSampleRecords(options)));
  OpenFromCommandLine(app, (L"zemEditor.exe " + Quoted(sample)).c_str());
  Pump(started.window);
  EXPECT_TRUE(TheScript().messages.empty());
  EXPECT_EQ(app.state.edition, 18);
  EXPECT_EQ(app.recentFiles, RecentFiles{sample});
  EXPECT_FALSE(fs::exists(app.recentFilesPath));
  SendMessageW(started.window, WM_CLOSE, 0, 0);
  Pump(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace zem::test
