// Control behaviours: re-layout from the design rectangles, horizontal
// scrolling, the list's column, Tab through the style combo and the tab
// strip, the keys each behaviour passes on, and the page commands.
#include "ui/behaviours.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "harness.h"
#include "ui/ids.h"
#include "ui/layout.h"

namespace zem::test {
namespace {

BOOL CALLBACK Collect(HWND w, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
  return TRUE;
}

std::vector<HWND> Descendants(HWND main) {
  std::vector<HWND> all;
  EnumChildWindows(main, Collect, reinterpret_cast<LPARAM>(&all));
  return all;
}

int HalfUp(int v) { return (v + 1) / 2; }  // ceil(v * 0.5) for v >= 0

bool IsCombo(HWND w) { return ClassOf(w) == L"ComboBox"; }
// Controls that draw text keep the font they were given (a page dialog reports
// its template's font).
bool KeepsFont(HWND w) {
  const std::wstring c = ClassOf(w);
  return c != L"msctls_updown32" && c != L"msctls_trackbar32" && c != L"#32770" && GetDlgCtrlID(w) != kIdLogo;
}

class Behaviours : public EditorWindowTest {
 protected:
  // Every control with a behaviour, its window rectangle in its parent.
  std::map<HWND, RECT> Places() const {
    std::map<HWND, RECT> out;
    for (HWND w : Descendants(main)) {
      if (ControlDesignRect(w)) out[w] = RectInParent(w);
    }
    return out;
  }
  bool OnMainWindow(HWND w) const { return GetParent(w) == main; }
};

TEST_F(Behaviours, AtHalfTheDesignHeightEveryControlHasHalfItsDesignSize) {
  // Every page exists before the resize.
  PageWindow(Page::Appearance);
  PageWindow(Page::Team);
  HFONT before = app.window.uiFont;
  ResizeClient(700, 321);  // wide enough for no scroll bar
  ASSERT_EQ(Client().bottom, 321);
  ASSERT_EQ(app.window.scrollOffset, 0);
  int checked = 0;
  for (HWND w : Descendants(main)) {
    const std::optional<RECT> design = ControlDesignRect(w);
    if (!design) continue;
    SCOPED_TRACE(testing::Message() << ClassOf(w) << " " << GetDlgCtrlID(w));
    const RECT r = RectInParent(w);
    EXPECT_EQ(r.left, HalfUp(design->left));
    EXPECT_EQ(r.top, HalfUp(design->top));
    EXPECT_EQ(r.right - r.left, HalfUp(design->right - design->left));
    if (!IsCombo(w)) {  // a combo's closed box keeps its own height
      EXPECT_EQ(r.bottom - r.top, HalfUp(design->bottom - design->top));
    }
    if (KeepsFont(w)) {
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), app.window.uiFont);
    }
    ++checked;
  }
  EXPECT_EQ(checked, 44 - 1 + 3 + 168 + 121 + 26);  // every control but the scroll bar, and the pages
  LOGFONTW font{};
  ASSERT_TRUE(GetObjectW(app.window.uiFont, sizeof font, &font));
  EXPECT_EQ(font.lfHeight, 8);
  EXPECT_STREQ(font.lfFaceName, L"Segoe UI");
  // The old font is gone, and no control still holds it.
  EXPECT_NE(app.window.uiFont, before);
  EXPECT_EQ(GetObjectType(before), 0u);
}

// A page created after the window was resized is created at that size: every
// control where the re-layout would have put it, with the catalogue's design
// rectangle, as if the page had existed before the resize.
TEST_F(Behaviours, APageCreatedAfterAResizeIsLaidOutForTheSizeItIsCreatedAt) {
  ResizeClient(700, 321);
  ASSERT_EQ(Client().bottom, 321);
  ASSERT_EQ(app.window.appearancePage, nullptr);
  ASSERT_EQ(app.window.teamPage, nullptr);
  int checked = 0;
  for (Page page : {Page::Appearance, Page::Team}) {
    HWND dialog = PageWindow(page);
    ASSERT_NE(dialog, nullptr);
    std::vector<HWND> controls = Descendants(dialog);
    controls.push_back(dialog);
    for (HWND w : controls) {
      const std::optional<RECT> design = ControlDesignRect(w);
      if (!design) continue;
      SCOPED_TRACE(testing::Message() << ClassOf(w) << " " << GetDlgCtrlID(w));
      const RECT r = RectInParent(w);
      EXPECT_EQ(r.left, HalfUp(design->left));
      EXPECT_EQ(r.top, HalfUp(design->top));
      EXPECT_EQ(r.right - r.left, HalfUp(design->right - design->left));
      if (!IsCombo(w)) {
        EXPECT_EQ(r.bottom - r.top, HalfUp(design->bottom - design->top));
      }
      if (KeepsFont(w)) {
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), app.window.uiFont);
      }
      ++checked;
    }
    // The design rectangles are the catalogue's, for every control placed
    // from it (an up-down with a buddy places itself).
    const std::vector<CatalogueEntry>& catalogue = zem::Catalogue(page);
    const std::vector<HWND> children = ChildrenOf(dialog);
    ASSERT_EQ(children.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      const CatalogueEntry& c = catalogue[i];
      if (c.kind == ControlKind::UpDown) continue;
      SCOPED_TRACE(c.id);
      const RECT expected{c.x, c.y, c.x + c.w, c.y + c.h};
      const RECT design = ControlDesignRect(children[i]).value_or(RECT{});
      EXPECT_TRUE(EqualRect(&design, &expected));
    }
  }
  EXPECT_EQ(checked, 2 + 121 + 26);
}

// Every up-down with a buddy has the same design rectangle beside its
// buddy's, on pages created with the window and on those created later at
// another size.
TEST_F(Behaviours, UpDownsSitBesideTheirBuddiesWhateverSizeTheirPageWasCreatedAt) {
  ResizeClient(700, 321);
  PageWindow(Page::Appearance);
  PageWindow(Page::Team);
  std::optional<RECT> first;  // offsets from the buddy: left - right, top - top, width, bottom - bottom
  int checked = 0;
  for (HWND w : Descendants(main)) {
    if (ClassOf(w) != L"msctls_updown32") continue;
    HWND buddy = reinterpret_cast<HWND>(SendMessageW(w, UDM_GETBUDDY, 0, 0));
    if (!buddy) continue;
    SCOPED_TRACE(GetDlgCtrlID(w));
    const std::optional<RECT> d = ControlDesignRect(w);
    const std::optional<RECT> b = ControlDesignRect(buddy);
    ASSERT_TRUE(d && b);
    const RECT offsets{d->left - b->right, d->top - b->top, d->right - d->left, d->bottom - b->bottom};
    if (!first) first = offsets;
    EXPECT_TRUE(EqualRect(&offsets, &*first));
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

// A combo's design height includes its list: scaled, the dropped list keeps
// its scaled length (or shows every entry, as version 6 combos do), never
// collapsing to the closed box.
TEST_F(Behaviours, ACombosListScalesWithIt) {
  HWND combo = GetDlgItem(main, 1139);  // 13 entries, 120 high with its list
  auto droppedListHeight = [&] {
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    RECT list{};
    GetWindowRect(info.hwndList, &list);
    RECT box{};
    GetWindowRect(combo, &box);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return static_cast<int>((list.bottom - list.top) + (box.bottom - box.top));
  };
  ResizeClient(1300, 642);
  const int full = droppedListHeight();
  EXPECT_GE(full, 100);
  ResizeClient(1300, 321);
  const int half = droppedListHeight();
  EXPECT_GE(half, full * 4 / 10);
  EXPECT_LE(half, full * 65 / 100);
}

TEST_F(Behaviours, ScrollingShiftsTheMainWindowsControlsButNotThePages) {
  ResizeClient(800, 600);
  HWND bar = app.window.scrollBar;
  ASSERT_TRUE(IsWindowVisible(bar));
  const float s = ScaleForClientHeight(600);
  HWND name = GetDlgItem(main, 1131);
  HWND pageEdit = GetDlgItem(app.window.statsPage, 1250);
  HWND page = app.window.statsPage;
  const RECT nameDesign = *ControlDesignRect(name);
  const RECT pageEditDesign = *ControlDesignRect(pageEdit);
  const RECT pageDesign = *ControlDesignRect(page);

  SendMessageW(main, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(bar));
  Pump(main);
  const int offset = app.window.scrollOffset;
  const int last = static_cast<int>(s * static_cast<float>(kDesignContentWidth)) - 800 + 1;
  EXPECT_EQ(offset, last);  // one page right reaches the end
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), offset);
  auto expectPlaces = [&](int shift) {
    EXPECT_EQ(RectInParent(name).left, ScaleDesignRect(nameDesign, s).left - shift);
    EXPECT_EQ(RectInParent(pageEdit).left, ScaleDesignRect(pageEditDesign, s).left);
    EXPECT_EQ(RectInParent(page).left, ScaleDesignRect(pageDesign, s).left);
    const RECT barPlace = RectInParent(bar);
    EXPECT_EQ(barPlace.left, 0);
    EXPECT_EQ(barPlace.right, Client().right);
  };
  expectPlaces(offset);
  // Scrolled to the end, the rightmost control (the tab strip) is in view.
  EXPECT_LE(RectInParent(app.window.tabControl).right, Client().right);

  // A re-layout recomputes every place from the design and the offset.
  ResizeClient(820, 600);
  EXPECT_EQ(app.window.scrollOffset, GetScrollPos(bar, SB_CTL));
  expectPlaces(app.window.scrollOffset);
  EXPECT_GT(app.window.scrollOffset, 0);

  SendMessageW(main, WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(app.window.scrollOffset, 0);
  expectPlaces(0);
}

TEST_F(Behaviours, MaximizingAfterAScrollAppliesTheBarsPosition) {
  ResizeClient(800, 600);
  SendMessageW(main, WM_HSCROLL, SB_RIGHT, reinterpret_cast<LPARAM>(app.window.scrollBar));
  ASSERT_GT(app.window.scrollOffset, 0);
  ShowWindow(main, SW_MAXIMIZE);
  Pump(main);
  EXPECT_EQ(app.window.scrollOffset, GetScrollPos(app.window.scrollBar, SB_CTL));
  HWND name = GetDlgItem(main, 1131);
  const float s = ScaleForClientHeight(Client().bottom);
  EXPECT_EQ(RectInParent(name).left, ScaleDesignRect(*ControlDesignRect(name), s).left - app.window.scrollOffset);
}

TEST_F(Behaviours, MinimizingAndRestoringKeepsEveryPlaceAndTheFont) {
  ResizeClient(900, 500);
  const std::map<HWND, RECT> before = Places();
  HFONT font = app.window.uiFont;
  ShowWindow(main, SW_MINIMIZE);
  Pump(main);
  EXPECT_EQ(app.window.uiFont, font);
  ShowWindow(main, SW_RESTORE);
  Pump(main);
  const std::map<HWND, RECT> after = Places();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [w, r] : before) EXPECT_TRUE(EqualRect(&r, &after.at(w))) << GetDlgCtrlID(w);
  EXPECT_NE(GetObjectType(app.window.uiFont), 0u);
}

TEST_F(Behaviours, TheListsColumnAlwaysFillsItsClientWidth) {
  HWND list = GetDlgItem(main, kIdPlayerList);
  auto expectFitted = [&] {
    Pump(main);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), client.right);
  };
  for (int height : {642, 400, 900}) {
    ResizeClient(height * 2, height);
    expectFitted();
  }
  // Enough rows for a vertical scroll bar narrow the client area.
  RECT before{};
  GetClientRect(list, &before);
  // The list holds no items of its own: it is told how many rows it has.
  SendMessageW(list, LVM_SETITEMCOUNT, 200, 0);
  RECT after{};
  GetClientRect(list, &after);
  EXPECT_LT(after.right, before.right);
  expectFitted();
}

// Tab from the playing-style combo leads to the tab strip, Tab from the
// strip into the visible page; Shift+Tab still leads backwards.
TEST_F(Behaviours, TabGoesFromTheStyleComboToTheTabStripAndIntoThePage) {
  HWND style = GetDlgItem(main, kIdStyleCombo);
  HWND tabs = app.window.tabControl;
  const struct {
    int tab;
    HWND first;
  } kPages[] = {{0, GetDlgItem(app.window.statsPage, 1201)},
                {1, GetDlgItem(PageWindow(Page::Appearance), 1401)},
                {2, GetDlgItem(PageWindow(Page::Team), 1701)}};
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.tab);
    SendMessageW(tabs, TCM_SETCURFOCUS, page.tab, 0);
    SetFocus(style);
    PressKey(style, VK_TAB);
    EXPECT_EQ(GetFocus(), tabs);
    PressKey(tabs, VK_TAB);
    EXPECT_EQ(GetFocus(), page.first);
  }
  EXPECT_TRUE(TheScript().shortcutKeys.empty());  // Tab is no shortcut

  // Ordinary navigation elsewhere: 1139 -> 1140, and back with Shift+Tab.
  HWND position = GetDlgItem(main, 1139);
  SetFocus(position);
  PressKey(position, VK_TAB);
  EXPECT_EQ(GetFocus(), style);
  SetModifiers(false, true);
  PressKey(style, VK_TAB);
  EXPECT_EQ(GetFocus(), position);
}

TEST_F(Behaviours, OnlyTheStyleComboAndTheTabStripClaimTab) {
  MSG tabDown{};
  tabDown.message = WM_KEYDOWN;
  tabDown.wParam = VK_TAB;
  MSG tabChar{};
  tabChar.message = WM_CHAR;
  tabChar.wParam = L'\t';
  MSG letter{};
  letter.message = WM_KEYDOWN;
  letter.wParam = 'A';
  HWND style = GetDlgItem(main, kIdStyleCombo);
  HWND tabs = app.window.tabControl;
  HWND combo = GetDlgItem(main, 1139);
  auto code = [](HWND w, const MSG* m) {
    return SendMessageW(w, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
  };
  EXPECT_EQ(code(style, &tabDown), DLGC_WANTALLKEYS);
  EXPECT_EQ(code(style, &tabChar), DLGC_WANTALLKEYS);
  EXPECT_EQ(code(tabs, &tabDown), DLGC_WANTALLKEYS);
  EXPECT_NE(code(tabs, &tabChar), DLGC_WANTALLKEYS);
  EXPECT_NE(code(combo, &tabDown), DLGC_WANTALLKEYS);
  EXPECT_NE(code(style, &letter), DLGC_WANTALLKEYS);
  // The query may name no message at all.
  EXPECT_NE(code(style, nullptr), DLGC_WANTALLKEYS);
  EXPECT_NE(code(tabs, nullptr), DLGC_WANTALLKEYS);
  // The style combo swallows Tab characters.
  EXPECT_EQ(SendMessageW(style, WM_CHAR, L'\t', 0), 0);
}

struct KeyCase {
  const char* what;
  Page page;
  int id;
  UINT key;
  bool ctrl, shift;
  bool shortcut;      // the shortcut handler got the key
  int trims;
  bool selectionMoves;  // the control's own handling happened (combos and the list)
};

TEST_F(Behaviours, EachBehaviourPassesItsKeysOn) {
  // Rows in the list and teams in the combo, so that their own handling shows.
  HWND list = GetDlgItem(main, kIdPlayerList);
  for (int i = 0; i < 40; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<wchar_t*>(L"Player");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  HWND teams = GetDlgItem(main, kIdTeamCombo);
  for (const wchar_t* t : {L"Team A", L"Team B", L"Team C"}) SendMessageW(teams, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));

  const KeyCase kCases[] = {
      {"list: Page Down is the list's own", Page::Main, kIdPlayerList, VK_NEXT, false, false, false, 0, true},
      {"list: other keys", Page::Main, kIdPlayerList, VK_DOWN, false, false, true, 0, true},
      {"team combo: Page Down", Page::Main, kIdTeamCombo, VK_NEXT, false, false, true, 0, true},
      {"team combo: Ctrl+Shift+T trims", Page::Main, kIdTeamCombo, 'T', true, true, false, 1, false},
      {"team combo: Ctrl+T", Page::Main, kIdTeamCombo, 'T', true, false, true, 0, false},
      {"combo: Page Down is consumed", Page::Main, 1139, VK_NEXT, false, false, true, 0, false},
      {"combo: Page Up is consumed", Page::Appearance, 1436, VK_PRIOR, false, false, true, 0, false},
      {"combo: arrow", Page::Main, 1139, VK_DOWN, false, false, true, 0, true},
      {"combo: Ctrl+Shift+T is no trim", Page::Main, 1138, 'T', true, true, true, 0, false},
      {"style combo: Page Down is consumed", Page::Main, kIdStyleCombo, VK_NEXT, false, false, true, 0, false},
      {"style combo: arrow", Page::Main, kIdStyleCombo, VK_DOWN, false, false, true, 0, true},
      {"tab strip: Page Down", Page::Main, kIdTabControl, VK_NEXT, false, false, true, 0, false},
      {"edit: a letter", Page::Main, 1131, 'S', true, false, true, 0, false},
      {"stats trackbar: Page Down", Page::Stats, 1201, VK_NEXT, false, false, true, 0, false},
      {"appearance edit", Page::Appearance, 1407, VK_PRIOR, false, false, true, 0, false},
      {"team edit", Page::Team, 1722, VK_NEXT, false, false, true, 0, false},
      {"button", Page::Main, 1105, 'B', true, true, true, 0, false},
  };
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.what);
    HWND w = Control(c.page, c.id);
    ASSERT_NE(w, nullptr);
    TheScript().shortcutKeys.clear();
    TheScript().trims = 0;
    const bool isList = c.id == kIdPlayerList;
    auto selection = [&] {
      return isList ? SendMessageW(w, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)
                    : SendMessageW(w, CB_GETCURSEL, 0, 0);
    };
    SetFocus(w);
    if (isList) {
      LVITEMW item{};
      item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
      item.state = LVIS_FOCUSED | LVIS_SELECTED;
      SendMessageW(w, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    } else if (ClassOf(w) == L"ComboBox") {
      SendMessageW(w, CB_SETCURSEL, 0, 0);
    }
    const LRESULT before = selection();
    SetModifiers(c.ctrl, c.shift);
    PressKey(w, c.key);
    SetModifiers(false, false);
    EXPECT_EQ(TheScript().shortcutKeys, c.shortcut ? std::vector<UINT>{c.key} : std::vector<UINT>{});
    EXPECT_EQ(TheScript().trims, c.trims);
    if (isList || ClassOf(w) == L"ComboBox") {
      EXPECT_EQ(selection() != before, c.selectionMoves);
    }
  }
  // Tab switching by arrow keys is the tab strip's own handling, after the shortcut handler.
  HWND tabs = app.window.tabControl;
  SetFocus(tabs);
  TheScript().shortcutKeys.clear();
  PressKey(tabs, VK_RIGHT);
  EXPECT_EQ(TheScript().shortcutKeys, std::vector<UINT>{VK_RIGHT});
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(PageWindow(Page::Appearance)));
  EXPECT_FALSE(IsWindowVisible(app.window.statsPage));
}

TEST_F(Behaviours, ThePagesHandTheirCommandsOn) {
  SendMessageW(GetDlgItem(PageWindow(Page::Appearance), 1518), BM_CLICK, 0, 0);
  EXPECT_EQ(TheScript().randomizes, 1);
  SendMessageW(GetDlgItem(PageWindow(Page::Team), 1721), BM_CLICK, 0, 0);
  SendMessageW(GetDlgItem(PageWindow(Page::Team), 1720), BM_CLICK, 0, 0);
  EXPECT_EQ(TheScript().colourPicks, (std::vector<int>{1721, 1720}));
  SetWindowTextW(GetDlgItem(PageWindow(Page::Team), 1703), L"12");
  SetWindowTextW(GetDlgItem(PageWindow(Page::Team), 1711), L"63");
  SetWindowTextW(GetDlgItem(PageWindow(Page::Team), 1722), L"5");  // not a colour
  EXPECT_EQ(TheScript().colourEdits, (std::vector<int>{1703, 1711}));
  // Buttons elsewhere are not page commands.
  SendMessageW(GetDlgItem(main, 1105), BM_CLICK, 0, 0);
  SendMessageW(GetDlgItem(app.window.statsPage, 1214), BM_CLICK, 0, 0);
  EXPECT_EQ(TheScript().randomizes, 1);
  EXPECT_EQ(TheScript().colourPicks.size(), 2u);
}

}  // namespace
}  // namespace zem::test
