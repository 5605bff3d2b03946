// What a switch of player paints: the shown page must look exactly as it does
// when everything is redrawn from nothing, the numbers' up-down arrows
// included, and every control keeps answering by its id. And the window as it
// starts, before most of its labels and of the stats page's numbers, boxes
// and up-downs are windows, looks as it does once they are.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "ui/behaviours.h"
#include "ui/commands.h"
#include "ui/control_catalogue.h"
#include "ui/ids.h"
#include "ui/layout.h"
#include "ui/shell.h"
#include "ui/unsaved_work.h"
#include "ui/view_binding.h"
#include "views/control_value.h"
#include "views/player_view.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// The pixels of a window's client area as `draw` puts them into a memory DC
// of the window's kind, top row first.
template <class Draw>
std::vector<uint32_t> PixelsDrawnBy(HWND w, Draw draw) {
  RECT r{};
  GetClientRect(w, &r);
  const int width = r.right, height = r.bottom;
  HDC dc = GetDC(w);
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  draw(memory, dc, width, height);
  GdiFlush();
  std::vector<uint32_t> out(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(w, dc);
  return out;
}

// The pixels of a window's client area as the window system holds them now.
std::vector<uint32_t> Pixels(HWND w) {
  return PixelsDrawnBy(w, [](HDC memory, HDC dc, int width, int height) {
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  });
}

// The first pixel (x, y) where two pictures of `w` differ and the controls
// there, or "none".
std::string FirstDifference(HWND w, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  RECT r{};
  GetClientRect(w, &r);
  if (a.size() != b.size()) return "sizes differ";
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      const long x = static_cast<long>(i) % r.right, y = static_cast<long>(i) / r.right;
      std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ") in controls";
      for (HWND child : ChildrenOf(w)) {
        const RECT c = RectInParent(child);
        if (IsWindowVisible(child) && x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
          where += " " + std::to_string(GetDlgCtrlID(child));
        }
      }
      return where;
    }
  }
  return "none";
}

// The pixels of a control's client area as the control itself draws them,
// into a bitmap of its own.
std::vector<uint32_t> OwnLook(HWND w) {
  return PixelsDrawnBy(w, [w](HDC memory, HDC, int, int) {
    SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  });
}

// The part of a picture of `parent` (Pixels) that its child `w` covers.
std::vector<uint32_t> PartOf(HWND parent, const std::vector<uint32_t>& picture, HWND w) {
  RECT p{};
  GetClientRect(parent, &p);
  const RECT r = RectInParent(w);
  std::vector<uint32_t> out;
  for (long y = r.top; y < r.bottom; ++y) {
    for (long x = r.left; x < r.right; ++x) out.push_back(picture[static_cast<std::size_t>(y * p.right + x)]);
  }
  return out;
}

bool IsCheckBox(HWND w) {
  return ClassOf(w) == L"Button" && (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

void RedrawEverything(HWND main) {
  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

// The editor as it starts, before the start's first messages are handled.
class StartPaint : public testing::Test {
 protected:
  void SetUp() override {
    main = StartScripted(app);
    page = app.window.statsPage;
  }
  void TearDown() override {
    if (!main) return;
    SendMessageW(main, WM_CLOSE, 0, 0);
    Pump(nullptr);
  }
  App app;
  HWND main = nullptr;
  HWND page = nullptr;
};

// The start paints the window before most of its labels, and most of the
// stats page's numbers, check boxes and up-downs, are windows: their parents
// draw them in their places.
// The first messages make them over those pixels, without painting them
// again. Both what the start painted and what the window shows once they are
// made are what a redraw of everything shows, on the main window and on the
// page.
TEST_F(StartPaint, TheControlsDrawnFirstLookAsTheControlsThemselves) {
  ASSERT_NE(main, nullptr);
  int onMain = 0, onPage = 0, spins = 0, numbers = 0, boxes = 0;
  for (const ControlDrawnFirst& l : app.window.drawnFirst) {
    onMain += l.parent == main;
    onPage += l.parent == page;
    spins += l.entry->kind == ControlKind::UpDown;
    numbers += l.entry->kind == ControlKind::NumberEdit;
    boxes += l.entry->kind == ControlKind::CheckBox;
    EXPECT_EQ(GetDlgItem(l.parent, l.entry->id), nullptr) << l.entry->id;
  }
  EXPECT_GT(onMain, 0);
  EXPECT_GT(onPage, 0);
  EXPECT_GT(spins, 0);
  EXPECT_GT(numbers, 0);
  EXPECT_GT(boxes, 0);
  const std::vector<uint32_t> mainFirst = Pixels(main), pageFirst = Pixels(page);
  Pump(main);
  EXPECT_TRUE(app.window.drawnFirst.empty());
  const std::vector<uint32_t> mainMade = Pixels(main), pageMade = Pixels(page);
  RedrawEverything(main);
  const std::vector<uint32_t> mainWhole = Pixels(main), pageWhole = Pixels(page);
  EXPECT_EQ(FirstDifference(main, mainFirst, mainWhole), "none");
  EXPECT_EQ(FirstDifference(page, pageFirst, pageWhole), "none");
  EXPECT_EQ(FirstDifference(main, mainMade, mainWhole), "none");
  EXPECT_EQ(FirstDifference(page, pageMade, pageWhole), "none");
}

// A control drawn first that something asks for or writes into before the
// first messages is made then, with the others; reads until then see what it
// is made with.
TEST_F(StartPaint, AControlDrawnFirstIsMadeWhenItIsNeeded) {
  ASSERT_NE(main, nullptr);
  const int box = kIdFirstSkillCheck + 1, number = kIdFirstAbilityEdit;
  ASSERT_EQ(GetDlgItem(page, box), nullptr);
  ASSERT_EQ(GetDlgItem(page, number), nullptr);
  EXPECT_EQ(ReadControl(app.window, Page::Stats, number, ValueKind::Text), ControlValue::Text(u"40"));
  EXPECT_FALSE(app.window.drawnFirst.empty());  // a read makes nothing
  WriteControl(app.window, {Page::Stats, box, ControlValue::Check(true)});
  EXPECT_TRUE(app.window.drawnFirst.empty());
  ASSERT_NE(GetDlgItem(page, box), nullptr);
  EXPECT_EQ(SendMessageW(GetDlgItem(page, box), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(ViewControl(app.window, Page::Stats, number), GetDlgItem(page, number));
  EXPECT_EQ(TextOf(GetDlgItem(page, number)), L"40");
  Pump(main);
  const std::vector<uint32_t> shown = Pixels(page);
  RedrawEverything(main);
  EXPECT_EQ(FirstDifference(page, shown, Pixels(page)), "none");
}

// Where the page cannot draw a control as it will look (here the box it
// looks as was disabled before the page painted), the control paints itself
// once it is made.
TEST_F(StartPaint, AControlThePageCouldNotDrawPaintsItselfOnceMade) {
  ASSERT_NE(main, nullptr);
  HWND model = GetDlgItem(page, kIdFirstSkillCheck);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(GetDlgItem(page, kIdFirstSkillCheck + 1), nullptr);
  EnableWindow(model, FALSE);
  RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(main);
  ASSERT_NE(GetDlgItem(page, kIdFirstSkillCheck + 1), nullptr);
  const std::vector<uint32_t> made = Pixels(page);
  RedrawEverything(main);
  EXPECT_EQ(FirstDifference(page, made, Pixels(page)), "none");
}

// The stats page draws the looks of its boxes at start from their parts,
// all but the first of each size with its text cut off or not (they are all
// unchecked): the same pixels as each box draws itself, as
// EveryPagesBoxesLookAsTheyDrawThemselves shows.
TEST_F(StartPaint, ThePageDrawsItsBoxesFromTheFirstOfEachSize) {
  ASSERT_NE(main, nullptr);
  Pump(main);
  int boxes = 0;
  std::vector<std::pair<LONG, LONG>> sizes;
  for (HWND box : ChildrenOf(page)) {
    if (!IsCheckBox(box)) continue;
    ++boxes;
    RECT r{};
    GetClientRect(box, &r);
    if (std::find(sizes.begin(), sizes.end(), std::pair{r.right, r.bottom}) == sizes.end()) {
      sizes.emplace_back(r.right, r.bottom);
    }
  }
  EXPECT_GT(boxes, 40);
  EXPECT_GE(BoxLooksDrawnFromParts(page), boxes - 2 * static_cast<int>(sizes.size()));
}

// A page whose background is not the same everywhere (a visual style's
// texture, say, which the boxes leave showing): every box's look is still its
// own. The glyph of the first box is not copied over another background.
WNDPROC g_pageProc = nullptr;
LRESULT CALLBACK StripedBackground(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  if (m != WM_ERASEBKGND) return CallWindowProcW(g_pageProc, w, m, wp, lp);
  HDC dc = reinterpret_cast<HDC>(wp);
  RECT r{};
  GetClientRect(w, &r);
  for (LONG y = 0; y < r.bottom; y += 3) {
    RECT band{0, y, r.right, y + 3};
    HBRUSH brush = CreateSolidBrush(RGB(255 - y % 64, 240, 200 + y % 50));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  return 1;
}

TEST_F(StartPaint, BoxesOverAnUnevenBackgroundLookAsTheyDrawThemselves) {
  ASSERT_NE(main, nullptr);
  Pump(main);
  g_pageProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StripedBackground)));
  // The looks kept so far were drawn over the plain background.
  SendMessageW(page, WM_SYSCOLORCHANGE, 0, 0);
  for (HWND c : ChildrenOf(page)) SendMessageW(c, WM_SYSCOLORCHANGE, 0, 0);
  const int fromPartsBefore = BoxLooksDrawnFromParts(page);
  RedrawEverything(main);
  EXPECT_GT(BoxLooksDrawnFromParts(page), fromPartsBefore);
  const std::vector<uint32_t> now = Pixels(page);
  int compared = 0;
  for (HWND box : ChildrenOf(page)) {
    if (!IsCheckBox(box)) continue;
    EXPECT_TRUE(PartOf(page, now, box) == OwnLook(box)) << "box " << GetDlgCtrlID(box);
    ++compared;
  }
  EXPECT_GT(compared, 40);
  SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
}

// Where the parents still have to paint when the first messages come (the
// window was covered, say), the controls made there paint themselves.
TEST_F(StartPaint, TheControlsMadeWhereTheParentIsDuePaintThemselves) {
  ASSERT_NE(main, nullptr);
  ASSERT_FALSE(app.window.drawnFirst.empty());
  InvalidateRect(main, nullptr, TRUE);
  InvalidateRect(page, nullptr, TRUE);
  Pump(main);
  UpdateWindow(main);
  const std::vector<uint32_t> mainMade = Pixels(main), pageMade = Pixels(page);
  RedrawEverything(main);
  EXPECT_EQ(FirstDifference(main, mainMade, Pixels(main)), "none");
  EXPECT_EQ(FirstDifference(page, pageMade, Pixels(page)), "none");
}

// So they do where only the page still has to paint: each parent's own due
// part counts for its controls.
TEST_F(StartPaint, TheControlsMadeWhereOnlyThePageIsDuePaintThemselves) {
  ASSERT_NE(main, nullptr);
  ASSERT_FALSE(app.window.drawnFirst.empty());
  ValidateRect(main, nullptr);
  InvalidateRect(page, nullptr, TRUE);
  Pump(main);
  UpdateWindow(main);
  const std::vector<uint32_t> pageMade = Pixels(page);
  RedrawEverything(main);
  EXPECT_EQ(FirstDifference(page, pageMade, Pixels(page)), "none");
}

class SwitchPaint : public EditorWithFilesTest {
 protected:
  void OpenSample() {
    SampleOptions options;
    options.edition = 21;
    options.teams = 4;
    options.seed = 7;
    const SampleDatabase db = MakeSampleRecords(options);
    Load(21, WriteEditFile(21, "paint.bin", db));
  }
  void ShowTab(int tab) {
    // As a click on the tab: TCN_SELCHANGING, then TCN_SELCHANGE.
    SendMessageW(app.window.tabControl, TCM_SETCURFOCUS, tab, 0);
    SetFocus(List());
    Settle();
  }
  // A click on a row, as the list sees it.
  void ClickRow(int row) {
    MouseOnRow(row);
    UpdateWindow(main);
  }
  void Settle() {
    Pump(main);
    UpdateWindow(main);
  }
  void RedrawWhole() {
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  }
};

// A click and the Down key, on each page: what the switch painted is what a
// redraw of the whole window paints (before the mend, the arrows of every
// number that changed stayed hidden under the number until the tab changed).
TEST_F(SwitchPaint, ASwitchPaintsThePageAsARedrawOfEverythingDoes) {
  OpenSample();
  const struct {
    int tab;
    HWND page;
  } pages[] = {{0, PageWindow(Page::Stats)}, {1, PageWindow(Page::Appearance)}, {2, PageWindow(Page::Team)}};
  int row = 1;
  for (const auto& p : pages) {
    ShowTab(p.tab);
    for (bool byKey : {false, true}) {
      SCOPED_TRACE(testing::Message() << "tab " << p.tab << (byKey ? " key" : " click"));
      ++row;
      if (byKey) {
        PressKey(List(), VK_DOWN);
        Settle();
      } else {
        ClickRow(row);
      }
      const std::vector<uint32_t> switched = Pixels(p.page);
      RedrawWhole();
      const std::vector<uint32_t> whole = Pixels(p.page);
      EXPECT_EQ(FirstDifference(p.page, switched, whole), "none");
    }
  }
}

// Page Down with the focus in a number: the number shows the next player's
// value itself, and its up-down stays painted over it.
TEST_F(SwitchPaint, AFocusedNumberKeepsItsUpDownThroughASwitch) {
  OpenSample();
  ShowTab(0);
  HWND page = app.window.statsPage;
  HWND number = GetDlgItem(page, kIdFirstAbilityEdit);
  SetFocus(number);
  Settle();
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::wstring before = TextOf(number);
    ShortcutKey(app, VK_NEXT);  // what Page Down in the number does
    Settle();
    ASSERT_EQ(GetFocus(), number);
    HideCaret(number);  // the blinking caret is no part of the comparison
    const std::vector<uint32_t> switched = Pixels(page);
    RedrawWhole();
    EXPECT_EQ(FirstDifference(page, switched, Pixels(page)), "none") << "value " << TextOf(number).size();
    ShowCaret(number);
    if (TextOf(number) != before) return;  // a value changed under the focus: seen
  }
  ADD_FAILURE() << "no switch changed the focused number";
}

// The numbers of the pages are drawn by their page while they do not have the
// focus, and a text they are given waits until the edit needs it: by its id,
// each still reads back, tells its page of the change and holds the text once
// it is focused, typed into or Tabbed to.
TEST_F(SwitchPaint, ANumberDrawnByItsPageAnswersAsTheEditWould) {
  HWND stats = app.window.statsPage;
  HWND first = GetDlgItem(stats, kIdFirstAbilityEdit);
  HWND second = GetDlgItem(stats, kIdFirstAbilityEdit + 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  struct Case {
    const char* name;
    const wchar_t* text;
  };
  const Case cases[] = {{"empty", L""}, {"one digit", L"7"}, {"longer than the limit", L"12345"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextW(second, c.text);
    wchar_t back[16] = {L'x'};
    EXPECT_EQ(GetWindowTextW(second, back, 16), static_cast<int>(wcslen(c.text)));
    EXPECT_STREQ(back, c.text);
    EXPECT_EQ(GetWindowTextLengthW(second), static_cast<int>(wcslen(c.text)));
    EXPECT_EQ(TextOf(GetDlgItem(stats, kIdFirstAbilityEdit + 2)), c.text);
  }
  // A buffer too small gets the start of the text.
  SetWindowTextW(second, L"12345");
  wchar_t small[3] = {};
  EXPECT_EQ(GetWindowTextW(second, small, 3), 2);
  EXPECT_STREQ(small, L"12");

  // Tab into it: it holds the text, all of it selected.
  SetWindowTextW(second, L"7");
  SetFocus(first);
  PressKey(first, VK_TAB);
  ASSERT_EQ(GetFocus(), second);
  DWORD from = 1, to = 0;
  SendMessageW(second, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 1u);
  EXPECT_EQ(SendMessageW(second, EM_LINELENGTH, 0, 0), 1);

  // Typing after the text given while the page drew it.
  SetFocus(first);
  SetWindowTextW(second, L"4");
  SetFocus(second);
  SendMessageW(second, EM_SETSEL, 1, 1);
  SendMessageW(second, WM_CHAR, L'2', 1);
  EXPECT_EQ(TextOf(second), L"42");
}

// Once painted, a number the page draws has nothing left to paint: the paint
// it is sent settles its border too, so the window system does not send it
// again with the next messages (each such paint is a round trip, thirty of
// them after every paint of a page).
TEST_F(SwitchPaint, ANumberDrawnByItsPageIsPaintedOnce) {
  HWND stats = app.window.statsPage;
  std::vector<HWND> numbers;
  for (HWND child : ChildrenOf(stats)) {
    if (ClassOf(child) == L"Edit" && (GetWindowLongW(child, GWL_STYLE) & ES_NUMBER) && GetFocus() != child) {
      numbers.push_back(child);
    }
  }
  ASSERT_GT(numbers.size(), 10u);
  const struct {
    const char* name;
    UINT redraw;
  } cases[] = {{"the page", RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN},
               {"the page and frames", RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RedrawWindow(stats, nullptr, nullptr, c.redraw);
    for (HWND n : numbers) {
      MSG m{};
      EXPECT_FALSE(PeekMessageW(&m, n, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "number " << GetDlgCtrlID(n);
    }
    Pump(main);
  }
}

// A text set while the page draws a number is announced to the page as the
// edit announces it: a team colour's edit updates its swatch.
TEST_F(SwitchPaint, ATextPutOffStillTellsThePage) {
  HWND colour = GetDlgItem(PageWindow(Page::Team), kIdFirstColourEdit);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(GetFocus(), colour);
  TheScript().colourEdits.clear();
  SetWindowTextW(colour, L"12");
  ASSERT_EQ(TheScript().colourEdits.size(), 1u);
  EXPECT_EQ(TheScript().colourEdits[0], kIdFirstColourEdit);
  // Setting the text into the edit once it is focused says nothing more.
  SetFocus(colour);
  EXPECT_EQ(TheScript().colourEdits.size(), 1u);
  EXPECT_EQ(TextOf(colour), L"12");
}

// The check boxes of the pages are drawn by their page while they do not have
// the focus. By its id each box still tells the shown player's value after a
// switch; a click or Space toggles it and the file has an unsaved change that
// the next switch keeps; and at every size what the page shows, the box
// focused or left again, is what a redraw of everything shows.
TEST_F(SwitchPaint, ABoxDrawnByItsPageAnswersAndTogglesAsTheButtonWould) {
  OpenSample();
  ShowTab(0);
  HWND page = app.window.statsPage;
  std::vector<int> boxes;
  for (int k = 0; k < 7; ++k) boxes.push_back(kIdFirstComStyleCheck + k);
  for (int id = kIdFirstSkillCheck; id <= kIdLastSkill; ++id) boxes.push_back(id);
  // Each box, as the page shows it now, looks as it draws itself; and the
  // page as a redraw of everything shows it.
  const auto looksAsRedrawn = [&] {
    Settle();
    const std::vector<uint32_t> now = Pixels(page);
    for (int id : boxes) {
      HWND box = GetDlgItem(page, id);
      if (GetFocus() != box) {
        EXPECT_TRUE(PartOf(page, now, box) == OwnLook(box)) << "box " << id;
      }
    }
    RedrawWhole();
    const std::vector<uint32_t> whole = Pixels(page);
    for (int id : boxes) {
      HWND box = GetDlgItem(page, id);
      if (GetFocus() != box) {
        EXPECT_TRUE(PartOf(page, whole, box) == OwnLook(box)) << "box " << id << " redrawn";
      }
    }
    return FirstDifference(page, now, whole);
  };
  RECT now{};
  GetClientRect(main, &now);
  // The design height and smaller ones; at nine tenths the skills' last box
  // reaches where its group box paints near its frame.
  const int heights[] = {kDesignClientHeight, kDesignClientHeight * 9 / 10, kDesignClientHeight * 3 / 4};
  int row = 1;
  for (int height : heights) {
    SCOPED_TRACE(testing::Message() << "client height " << height);
    ResizeClient(now.right, height);
    RedrawWhole();
    for (int k = 0; k < 3; ++k) {
      ClickRow(++row);
      SCOPED_TRACE(testing::Message() << "row " << row);
      const PlayerRecord& shown = app.state.players[app.state.rowToPlayer[row]];
      int checked = 0;
      for (int id : boxes) {
        const PlayerControl* c = FindPlayerViewControl(ViewPage::Stats, id);
        ASSERT_NE(c, nullptr) << id;
        const bool on = SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
        EXPECT_EQ(on, GetField(shown, c->field) != 0) << id;
        checked += on;
      }
      EXPECT_GT(checked, 0);
      EXPECT_EQ(looksAsRedrawn(), "none");
    }
  }

  // A box given another size, its font unchanged: its text is centred anew.
  {
    HWND box = GetDlgItem(page, kIdLastSkill);
    const RECT was = RectInParent(box);
    const int w = was.right - was.left, h = was.bottom - was.top;
    const UINT only = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(box, nullptr, 0, 0, w, h + 8, only);
    EXPECT_EQ(looksAsRedrawn(), "none") << "taller";
    SetWindowPos(box, nullptr, 0, 0, w, h, only);
    EXPECT_EQ(looksAsRedrawn(), "none") << "as it was";
  }

  struct Case {
    const char* how;
    bool byKey;
  };
  const Case cases[] = {{"click", false}, {"Space", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ClickRow(++row);
    const int32_t player = app.state.rowToPlayer[row];
    ASSERT_FALSE(app.state.players[player].changed);
    if (&c == &cases[0]) {
      ASSERT_FALSE(HasUnsavedChanges(app));  // nothing changed yet
    }
    HWND box = GetDlgItem(page, kIdFirstSkillCheck + 3);
    const LRESULT before = SendMessageW(box, BM_GETCHECK, 0, 0);
    if (c.byKey) {
      SetFocus(box);
      PressKey(box, VK_SPACE);
      MSG up{};
      up.hwnd = box;
      up.message = WM_KEYUP;
      up.wParam = VK_SPACE;
      up.lParam = static_cast<LPARAM>(0xC0000001);
      RouteMessage(main, up);
    } else {
      SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
      SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    Pump(main);
    const LRESULT after = SendMessageW(box, BM_GETCHECK, 0, 0);
    EXPECT_NE(after, before);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_TRUE(HasUnsavedChanges(app));
    EXPECT_EQ(looksAsRedrawn(), "none") << "focused";
    SetFocus(List());
    EXPECT_EQ(looksAsRedrawn(), "none") << "left";
    ClickRow(row + 1);
    const PlayerControl* field = FindPlayerViewControl(ViewPage::Stats, kIdFirstSkillCheck + 3);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GetField(app.state.players[player], field->field) != 0, after == BST_CHECKED);
    EXPECT_TRUE(app.state.players[player].changed);
    ClickRow(row);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), after);
    EXPECT_EQ(looksAsRedrawn(), "none") << "back";
    ++row;
  }
}

// On every page, after a switch and after a redraw of everything, each check
// box shown looks as it draws itself.
TEST_F(SwitchPaint, EveryPagesBoxesLookAsTheyDrawThemselves) {
  OpenSample();
  const struct {
    int tab;
    Page page;
  } pages[] = {{0, Page::Stats}, {1, Page::Appearance}, {2, Page::Team}};
  int compared = 0;
  int row = 1;
  for (const auto& p : pages) {
    ShowTab(p.tab);
    HWND page = PageWindow(p.page);
    for (bool redrawn : {false, true}) {
      ClickRow(++row);
      if (redrawn) RedrawWhole();
      const std::vector<uint32_t> now = Pixels(page);
      for (HWND box : ChildrenOf(page)) {
        if (!IsCheckBox(box) || !IsWindowVisible(box)) continue;
        EXPECT_TRUE(PartOf(page, now, box) == OwnLook(box))
            << "tab " << p.tab << " box " << GetDlgCtrlID(box) << (redrawn ? " redrawn" : " switched");
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 2 * 48);
}

// In another font (here a larger Tahoma) the text of a box stands at another
// distance from its glyph; the first box of each kind finds it, and the
// others are still drawn from their parts, as each draws itself.
TEST_F(SwitchPaint, BoxesInAnotherFontAreStillDrawnFromTheirParts) {
  OpenSample();
  ShowTab(0);
  HWND page = PageWindow(Page::Stats);
  LOGFONTW like{};
  GetObjectW(app.window.uiFont, sizeof like, &like);
  wcscpy_s(like.lfFaceName, L"Tahoma");
  like.lfHeight = -16;
  HFONT font = CreateFontIndirectW(&like);
  std::vector<HWND> boxes;
  for (HWND box : ChildrenOf(page)) {
    if (IsCheckBox(box)) boxes.push_back(box);
  }
  ASSERT_GT(boxes.size(), 40u);
  const int before = BoxLooksDrawnFromParts(page);
  for (HWND box : boxes) SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ClickRow(2);
  Settle();
  const std::vector<uint32_t> now = Pixels(page);
  for (HWND box : boxes) EXPECT_TRUE(PartOf(page, now, box) == OwnLook(box)) << "box " << GetDlgCtrlID(box);
  // All but the first of each size, with its text cut off or not, and checked or not.
  EXPECT_GE(BoxLooksDrawnFromParts(page) - before, static_cast<int>(boxes.size()) - 8);
  for (HWND box : boxes) SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(app.window.uiFont), FALSE);
  DeleteObject(font);
}

// A number that had the focus and lost it is drawn by the page again, as a
// redraw of everything draws it.
TEST_F(SwitchPaint, ANumberLeftAfterTypingLooksAsRedrawn) {
  OpenSample();
  ShowTab(0);
  HWND page = app.window.statsPage;
  HWND number = GetDlgItem(page, kIdFirstAbilityEdit + 4);
  SetFocus(number);
  SendMessageW(number, EM_SETSEL, 0, -1);
  SendMessageW(number, WM_CHAR, L'9', 1);
  Settle();
  SetFocus(List());
  Settle();
  const std::vector<uint32_t> left = Pixels(page);
  RedrawWhole();
  EXPECT_EQ(FirstDifference(page, left, Pixels(page)), "none");
  EXPECT_EQ(TextOf(number), L"9");
}
// The mouse reaches every number's arrows, on the main window and on each
// page, though the number lies over their place; beside them it reaches the
// number.
TEST_F(SwitchPaint, ThePointerReachesEveryUpDownOverItsNumber) {
  OpenSample();
  const struct {
    int tab;
    HWND parent;
  } parents[] = {{0, main}, {0, PageWindow(Page::Stats)}, {1, PageWindow(Page::Appearance)}, {2, PageWindow(Page::Team)}};
  int checked = 0;
  for (const auto& p : parents) {
    ShowTab(p.tab);
    for (HWND spin : ChildrenOf(p.parent)) {
      if (ClassOf(spin) != UPDOWN_CLASSW || !IsWindowVisible(spin)) continue;
      HWND number = reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0));
      if (!number) continue;
      SCOPED_TRACE(testing::Message() << "up-down " << GetDlgCtrlID(spin) << " of " << GetDlgCtrlID(number));
      RECT arrows{}, box{};
      GetWindowRect(spin, &arrows);
      GetWindowRect(number, &box);
      const int x = (arrows.left + arrows.right) / 2, h = arrows.bottom - arrows.top;
      EXPECT_EQ(WindowFromPoint({x, arrows.top + h / 4}), spin);
      EXPECT_EQ(WindowFromPoint({x, arrows.bottom - 1 - h / 4}), spin);
      EXPECT_EQ(WindowFromPoint({box.left + 3, (box.top + box.bottom) / 2}), number);
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

// The numbers' up-downs of each page, shown.
std::vector<HWND> ShownUpDowns(HWND page) {
  std::vector<HWND> spins;
  for (HWND spin : ChildrenOf(page)) {
    if (ClassOf(spin) == UPDOWN_CLASSW && IsWindowVisible(spin) && SendMessageW(spin, UDM_GETBUDDY, 0, 0)) {
      spins.push_back(spin);
    }
  }
  return spins;
}

// What a page draws of its up-downs at rest, edge and all, is what each draws
// of itself: after a redraw of everything, each up-down then painting itself
// alone changes no pixel of the page (enabled, and disabled).
TEST_F(SwitchPaint, EveryPagesUpDownsLookAsTheyDrawThemselves) {
  OpenSample();
  SetCursorPos(0, 0);
  int compared = 0;
  for (const auto& [tab, page] : {std::pair{0, Page::Stats}, std::pair{1, Page::Appearance}}) {
    ShowTab(tab);
    HWND w = PageWindow(page);
    const std::vector<HWND> spins = ShownUpDowns(w);
    ASSERT_GT(spins.size(), 4u) << "tab " << tab;
    for (bool enabled : {true, false}) {
      EnableWindow(spins[1], enabled);
      RedrawWhole();
      const std::vector<uint32_t> drawnByPage = Pixels(w);
      for (HWND spin : spins) RedrawWindow(spin, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
      const std::vector<uint32_t> ownPaint = Pixels(w);
      for (HWND spin : spins) {
        EXPECT_TRUE(PartOf(w, drawnByPage, spin) == PartOf(w, ownPaint, spin))
            << "tab " << tab << " up-down " << GetDlgCtrlID(spin) << (enabled ? "" : " disabled");
        ++compared;
      }
    }
    EnableWindow(spins[1], TRUE);
  }
  EXPECT_GT(compared, 2 * 29);
}

// An up-down under the pointer may be shown hot, so it paints itself when its
// page is redrawn; the others the page draws, and they have nothing left to
// paint.
TEST_F(SwitchPaint, OnlyTheUpDownUnderThePointerPaintsItself) {
  HWND stats = app.window.statsPage;
  const std::vector<HWND> spins = ShownUpDowns(stats);
  ASSERT_GT(spins.size(), 10u);
  HWND hovered = spins[3];
  RECT r{};
  GetWindowRect(hovered, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  POINT at{};
  GetCursorPos(&at);
  ASSERT_TRUE(PtInRect(&r, at));
  RedrawWindow(stats, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  RedrawWindow(stats, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
  // Only the page has painted yet: what it left for each up-down to paint.
  for (HWND spin : spins) {
    RECT due{};
    EXPECT_EQ(GetUpdateRect(spin, &due, FALSE) != FALSE, spin == hovered) << "up-down " << GetDlgCtrlID(spin);
  }
  SetCursorPos(0, 0);
  Pump(main);
}

}  // namespace
}  // namespace zem::test
