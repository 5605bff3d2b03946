// The resources compiled into the program: menu 102, the dialog templates,
// icons, the logo bitmap and the manifest.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "resources/resource.h"

namespace zem::test {
namespace {

// Checks the resources linked into the running module by loading them through the Win32 API and
// comparing what Windows returns with literal expectations. The menu is flattened by a recursive
// walk into path and id pairs, so nesting, order and text are compared in one list. The dialog
// tests create the real windows under a throwaway owner with a do-nothing procedure, then read
// captions, child ids or positions. Icons, bitmap and manifest are fetched directly from the
// module. The tests share no state, and each creates what it inspects.
struct MenuEntry {
  std::wstring path;  // popup texts and the item's text, joined by " > "
  UINT id;            // 0 for a separator or a popup
};

// Appends depth first: a popup's own entry comes before its children, so "&Database > &QELM"
// precedes "&Database > &QELM > &Current Team". If GetMenuItemCount fails it returns -1, the loop
// does not run and nothing is appended.
void Walk(HMENU menu, const std::wstring& prefix, std::vector<MenuEntry>& out) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    // On input cch is the buffer's capacity in characters; the call overwrites it with the text
    // length. The structure is therefore built afresh for every item.
    info.cch = 128;
    // TRUE makes i a position. Separators and popups have no useful command id to look them up by.
    GetMenuItemInfoW(menu, i, TRUE, &info);
    const std::wstring path = prefix.empty() ? std::wstring(text) : prefix + L" > " + text;
    // A separator has no text, so "-" stands in for it and its place in the order is still
    // checked, as in "&File > -".
    if (info.fType & MFT_SEPARATOR) {
      out.push_back({prefix + L" > -", 0});
    } else if (info.hSubMenu) {
      out.push_back({path, 0});
      Walk(info.hSubMenu, path, out);
    } else {
      out.push_back({path, info.wID});
    }
  }
}

TEST(Resources, MenuHasEveryItemIdAndText) {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
  ASSERT_NE(menu, nullptr);
  std::vector<MenuEntry> entries;
  Walk(menu, L"", entries);
  // The entries own copies of the texts, so the menu can go before the comparison. It is attached
  // to no window, so nothing else would free it; its submenus go with it.
  DestroyMenu(menu);
  const std::vector<MenuEntry> kExpected = {
      {L"&File", 0},
      {L"&File > &Load 16 Edit file (encrypted)\tCtrl+6", 40004},
      {L"&File > &Load 17 Edit file (encrypted)\tCtrl+7", 40005},
      {L"&File > &Load 18 Edit file (encrypted)\tCtrl+8", 40006},
      {L"&File > &Load 19 Edit file (encrypted)\tCtrl+9", 40007},
      {L"&File > &Load 20 Edit file (encrypted)\tCtrl+0", 40008},
      {L"&File > &Load 21 Edit file (encrypted)\tCtrl+1", 40009},
      {L"&File > &Save Edit file (encrypted)\tCtrl+S", 40003},
      {L"&File > -", 0},
      {L"&File > E&xit", 40001},
      {L"&Player", 0},
      {L"&Player > &Set all ability stats", 40028},
      {L"&Player > &Bump all ability stats", 40030},
      {L"&Player > &Toggle FPC settings\tCtrl+I", 40029},
      {L"&Player > &Copy player stats", 40031},
      {L"&Player > &Swap player stats", 40032},
      {L"&Player > &Find player...\tCtrl+Shift+F", 40033},
      {L"&Player > &Revert player to saved", 40035},
      {L"&Team", 0},
      {L"&Team > &Clear visual settings flags\tCtrl+F", 40040},
      {L"&Team > Set &edited/created flag", 40041},
      {L"&Team > Set &FPC invisibility", 40042},
      {L"&Team > &Remove FPC invisibility", 40043},
      {L"&Team > &Save squad", 40044},
      {L"&Team > &Load squad", 40045},
      {L"&Team > Re&vert team to saved", 40046},
      {L"&Database", 0},
      {L"&Database > &QELM", 0},
      {L"&Database > &QELM > &Current Team", 2002},
      {L"&Database > &QELM > &Select Teams", 2003},
      {L"&Database > &QELM > Compare &EDITs", 2005},
      {L"&Database > &Output rosters to TSV", 40050},
      {L"&Database > &Fix database", 40051},
  };
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(entries.size(), kExpected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].path, kExpected[i].path) << i;
    EXPECT_EQ(entries[i].id, kExpected[i].id) << i;
  }
}

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for other messages
// leaves them to its default handling.
INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(Resources, DialogTemplatesExistWithTheirCaptionsAndControls) {
  struct Template {
    int id;
    const wchar_t* caption;
    // Child ids in the order ChildrenOf yields them. Repeats count: 1001 stands twice in the copy
    // and swap templates.
    std::vector<int> controls;
  };
  const Template kTemplates[] = {
      {IDD_STATS_PAGE, L"", {}},
      {IDD_APPEARANCE_PAGE, L"", {}},
      {IDD_TEAM_PAGE, L"", {}},
      {IDD_RESULT, L"QELM", {2001, 2004}},
      {IDD_SELECT_TEAMS, L"Select teams for QELM:", {30001, 30002, 2101}},
      {IDD_BUMP_STATS, L"Change Player Ability Stats", {1001, 30003, 30004, 30001, 30002}},
      {IDD_SET_STATS, L"Set Player Ability Stats", {1001, 30003, 30004, 30001, 30002}},
      {IDD_COPY_STATS, L"Copy Player Stats", {30001, 30002, 1001, 2114, 1001, 2115}},
      {IDD_SWAP_STATS, L"Swap Player Stats", {30001, 30002, 1001, 2118, 1001, 2119}},
      {IDD_IMPORT_SQUAD, L"Select squad data to import", {30001, 30002, 2201, 2202}},
      {IDD_FIND_PLAYER, L"Find Player", {1001, 2121, 30001, 30002}},
  };
  // Created without WS_VISIBLE, so it never shows. It serves as owner or parent, whichever a
  // template's style calls for.
  HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.id);
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(t.id), owner, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog), t.caption);
    std::vector<int> ids;
    for (HWND c : ChildrenOf(dialog)) ids.push_back(GetDlgCtrlID(c));
    // Compares whole vectors, so an extra, missing or reordered control fails as well as a wrong
    // id.
    EXPECT_EQ(ids, t.controls);
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}

// The popup dialogs open in the middle of the screen's work area, not at the
// top-left corner of their owner, where the caption could be off the screen.
TEST(Resources, PopupDialogsOpenCentred) {
  // Spans -20 to -10 on both axes, so a dialog placed at its owner's corner would start above the
  // work area and fail the checks below.
  HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, -20, -20, 10, 10, nullptr, nullptr, nullptr, nullptr);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  for (int id : {IDD_RESULT, IDD_SELECT_TEAMS, IDD_BUMP_STATS, IDD_SET_STATS, IDD_COPY_STATS, IDD_SWAP_STATS,
                 IDD_IMPORT_SQUAD, IDD_FIND_PLAYER}) {
    SCOPED_TRACE(id);
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), owner, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    RECT r{};
    GetWindowRect(dialog, &r);
    EXPECT_GE(r.top, work.top);
    // The tolerance absorbs integer halving: a 301 wide dialog at 809 in a 1920 wide area gives
    // (809 + 1110) / 2 = 959 against 960.
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (work.left + work.right) / 2), 2);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (work.top + work.bottom) / 2), 2);
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}

TEST(Resources, IconsAndTheLogoBitmap) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  for (auto [id, size] : {std::pair{IDI_APP, 48}, {IDI_APP, 16}, {IDI_APP_SMALL, 16}}) {
    HICON icon = static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << id << " at " << size;
    // Loaded without LR_SHARED, so the handle belongs to the caller.
    if (icon) DestroyIcon(icon);
  }
  // 180 x 180, 24 bits per pixel, as stored.
  auto logo = static_cast<HBITMAP>(LoadImageW(self, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(logo, nullptr);
  DIBSECTION dib{};
  // The returned size tells the two kinds of bitmap apart: only a DIB section fills the whole
  // DIBSECTION, an ordinary bitmap just the smaller BITMAP. LR_CREATEDIBSECTION above keeps the
  // stored colour depth instead of converting to the display's.
  ASSERT_EQ(GetObjectW(logo, sizeof dib, &dib), static_cast<int>(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 180);
  EXPECT_EQ(dib.dsBm.bmHeight, 180);
  EXPECT_EQ(dib.dsBmih.biBitCount, 24);
  DeleteObject(logo);
}

TEST(Resources, ManifestAsksForCommonControlsSixAndNamesTheSupportedSystems) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr);
  const char* data = static_cast<const char*>(LockResource(LoadResource(self, found)));
  // Resource data carries no terminating zero, so the length has to come from SizeofResource. The
  // locked pointer refers to the module's own memory and needs no release.
  const std::string manifest(data, SizeofResource(self, found));
  // A plain substring search: attribute order, spacing and letter case in the manifest must match
  // exactly.
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  for (const char* os : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                         "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
    EXPECT_NE(manifest.find(os), std::string::npos) << os;
  }
}

}  // namespace
}  // namespace zem::test
