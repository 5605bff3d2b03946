// What a switch of player paints: the shown page must look exactly as it does
// when everything is redrawn from nothing, the numbers' up-down arrows
// included, and every control keeps answering by its id.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/sample_file.h"
#include "harness.h"
#include "ui/ids.h"
#include "views/control_value.h"
#include "views/player_view.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// The pixels of a window's client area as the window system holds them now.
std::vector<uint32_t> Pixels(HWND w) {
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
  BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> out(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(w, dc);
  return out;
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

class SwitchPaint : public EditorWithFilesTest {
 protected:
  void OpenSample() {
    SampleOptions options;
    options.edition = 21;
    options.teams = 4;
    options.seed = 7;
    const SampleDatabase db = MakeSampleRecords(options);
    const CrypterResult<std::vector<uint8_t>> file = EncryptImage(app.crypter, 21, BuildDecryptedImage(21, db));
    ASSERT_TRUE(file.ok());
    const fs::path path = folder / "paint.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.value.data()),
                                                static_cast<std::streamsize>(file.value.size()));
    Load(21, path);
  }
  HWND List() const { return GetDlgItem(main, kIdPlayerList); }
  void ShowTab(int tab) {
    // As a click on the tab: TCN_SELCHANGING, then TCN_SELCHANGE.
    SendMessageW(app.window.tabControl, TCM_SETCURFOCUS, tab, 0);
    SetFocus(List());
    Settle();
  }
  // A click on a row, as the list sees it.
  void ClickRow(int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
    SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(List(), WM_LBUTTONUP, 0, at);
    Pump(main);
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
  } pages[] = {{0, app.window.statsPage}, {1, app.window.appearancePage}, {2, app.window.teamPage}};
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

}  // namespace
}  // namespace zem::test
