// The page adjustments of each edition, and that adjusting for one edition
// after another leaves nothing of the first.
#include "ui/page_adjustments.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace zem::test {
namespace {

// What the adjustments decide, as read back from the controls.
struct PageState {
  // Position matters: Expected changes labels[4], which is control 1344, so the ids listed in Read
  // and the texts in the expected lists have to stay in this one order.
  std::vector<std::wstring> labels;  // 1330, 1337, 1339, 1343, 1344, 1348, 1352
  // Thirteen entries, index i standing for control 1629 + i.
  std::vector<bool> skillsEnabled;   // 1629 .. 1641
  bool anySkillChecked;
  bool physicalContact, tightPossession, aggression;  // label, edit and up-down all enabled
  std::vector<std::wstring> skinColours;
  // Nine pairs of (low, high) as the up-downs report them. The ids go in steps of two.
  std::vector<std::pair<int, int>> motionRanges;  // 1501, 1503, .. 1517
  std::vector<std::wstring> playingStyles;
  // The defaulted comparison covers the whole struct. Read and Expected both start from a zeroed
  // PageState, so a member added here but filled in neither of them would compare equal and test
  // nothing.
  bool operator==(const PageState&) const = default;
};

// Returns the texts in list order, so comparing two results checks the order of a combo box as
// well as its contents.
std::vector<std::wstring> Entries(HWND combo) {
  std::vector<std::wstring> out;
  const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    // CB_GETLBTEXT takes no buffer size. An entry must therefore fit in 63 characters and its
    // terminator; a longer one would write past the array.
    wchar_t buf[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

class PageAdjustments : public EditorWindowTest {
 protected:
  // What an open does to the pages (OpenInWindow): the base state before the
  // file is read, the edition's changes once it is decoded.
  void AdjustAsAnOpenDoes(int edition) {
    // The order is needed: the base state applied second would undo what the edition had just
    // changed.
    ApplyBasePageState(app.window);
    ApplyEditionAdjustments(app.window, edition);
  }

  // The up-down's id is the edit's plus one, so edit 1280 goes with 1281. One disabled or absent
  // control makes the whole row read as disabled; a half-enabled row is told apart only by
  // AnAbilityRowsLabelEditAndUpDownGoTogether.
  bool RowEnabled(int label, int edit) const {
    HWND stats = app.window.statsPage;
    return IsWindowEnabled(GetDlgItem(stats, label)) && IsWindowEnabled(GetDlgItem(stats, edit)) &&
           IsWindowEnabled(GetDlgItem(stats, edit + 1));
  }

  // Gathers the state from three windows: the stats page, the Appearance page and the main window,
  // which holds the playing style combo box 1140.
  PageState Read() const {
    PageState s{};
    HWND stats = app.window.statsPage;
    for (int id : {1330, 1337, 1339, 1343, 1344, 1348, 1352}) s.labels.push_back(TextOf(GetDlgItem(stats, id)));
    s.anySkillChecked = false;
    for (int id = 1629; id <= 1641; ++id) {
      s.skillsEnabled.push_back(IsWindowEnabled(GetDlgItem(stats, id)) != FALSE);
      // A single tick among the thirteen boxes is enough to set the flag, and it stays set for the
      // rest of the loop.
      s.anySkillChecked |= SendMessageW(GetDlgItem(stats, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    s.physicalContact = RowEnabled(1345, 1280);
    s.tightPossession = RowEnabled(1353, 1296);
    s.aggression = RowEnabled(1354, 1298);
    s.skinColours = Entries(GetDlgItem(PageWindow(Page::Appearance), 1435));
    for (int id = 1501; id <= 1517; id += 2) {
      int low = 0, high = 0;
      // The control writes both limits through the pointers. An absent one leaves 0 and 0, a pair
      // that neither expected list contains, so the comparison fails.
      SendMessageW(GetDlgItem(PageWindow(Page::Appearance), id), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                   reinterpret_cast<LPARAM>(&high));
      s.motionRanges.emplace_back(low, high);
    }
    s.playingStyles = Entries(GetDlgItem(main, 1140));
    return s;
  }
};

// In the order of the ids in Read: "Body Control:" at index 4 belongs to control 1344.
const std::vector<std::wstring> kOldLabels = {L"Attacking Prowess:", L"Swerve:", L"Defensive Prowess:",
                                              L"Explosive Power:", L"Body Control:", L"Goalkeeping:", L"Coverage:"};
const std::vector<std::wstring> kSkins = {L"White/Def", L"Light", L"Fair", L"Medium", L"Olive", L"Brown", L"Black"};
// Reversed ("up lowers"): the larger number is the minimum.
const std::vector<std::pair<int, int>> kOldMotion = {{3, 1}, {8, 1}, {3, 1}, {8, 1}, {6, 1},
                                                     {16, 1}, {4, 1}, {122, 0}, {122, 0}};
// For the same nine controls as kOldMotion, with wider ranges: the first goes from 3..1 to 5..1,
// the last two from 122..0 to 162..0.
const std::vector<std::pair<int, int>> kNewMotion = {{5, 1}, {10, 1}, {5, 1}, {10, 1}, {10, 1},
                                                     {20, 1}, {7, 1}, {162, 0}, {162, 0}};
const std::vector<std::wstring> kListA = {
    L"None",           L"Goal Poacher",       L"Dummy Runner",       L"Fox in the Box",       L"Prolific Winger",
    L"Classic No. 10", L"Hole Player",        L"Box to Box",         L"Anchor Man",           L"The Destroyer",
    L"Extra Frontman", L"Offensive Fullback", L"Defensive Fullback", L"Target Man",           L"Creative Playmaker",
    L"Build Up",       L"Offensive Goalkeeper", L"Defensive Goalkeeper"};
// The 18 entries of kListA in another order, plus Roaming Flank, Crossing Specialist, Orchestrator
// and Fullback Finisher, which makes 22.
const std::vector<std::wstring> kListB = {
    L"None",           L"Goal Poacher",        L"Dummy Runner",        L"Fox in the Box",     L"Target Man",
    L"Creative Playmaker", L"Prolific Winger", L"Roaming Flank",       L"Crossing Specialist", L"Classic No. 10",
    L"Hole Player",    L"Box to Box",          L"The Destroyer",       L"Orchestrator",       L"Anchor Man",
    L"Build Up",       L"Offensive Fullback",  L"Fullback Finisher",   L"Defensive Fullback", L"Extra Frontman",
    L"Offensive Goalkeeper", L"Defensive Goalkeeper"};
// The same 22 entries as kListB; only Build Up moves, from index 15 to 18, and the three fullback
// entries before it each shift up by one.
const std::vector<std::wstring> kListC = {
    L"None",           L"Goal Poacher",        L"Dummy Runner",        L"Fox in the Box",     L"Target Man",
    L"Creative Playmaker", L"Prolific Winger", L"Roaming Flank",       L"Crossing Specialist", L"Classic No. 10",
    L"Hole Player",    L"Box to Box",          L"The Destroyer",       L"Orchestrator",       L"Anchor Man",
    L"Offensive Fullback", L"Fullback Finisher", L"Defensive Fullback", L"Build Up",          L"Extra Frontman",
    L"Offensive Goalkeeper", L"Defensive Goalkeeper"};

// Starts from what most editions share and lets the switch state only the differences. Edition 17,
// for example, differs from that start by the extra "Custom" colour alone.
PageState Expected(int edition) {
  PageState s{};
  s.labels = kOldLabels;
  s.skillsEnabled.assign(13, false);
  s.anySkillChecked = false;
  s.physicalContact = true;
  s.tightPossession = s.aggression = false;
  s.skinColours = kSkins;
  s.motionRanges = kOldMotion;
  s.playingStyles = kListA;
  switch (edition) {
    case 16:
      s.skinColours.push_back(L"Custom");
      s.physicalContact = false;
      s.labels[4] = L"Body Balance:";
      break;
    case 17: s.skinColours.push_back(L"Custom"); break;
    case 18: s.labels[4] = L"Strength on Ball:"; break;
    case 19:
      s.labels[4] = L"Unwavering Balance:";
      s.playingStyles = kListB;
      // Runs i from 0 to 10, which covers controls 1629 to 1639; the last two skills, 1640 and
      // 1641, stay disabled for this edition.
      for (int i = 0; i <= 1639 - 1629; ++i) s.skillsEnabled[i] = true;
      break;
    case 20:
    case 21:
      s.tightPossession = s.aggression = true;
      s.labels = {L"Offensive Awareness:", L"Curl:", L"Defensive Awareness:", L"Acceleration:", L"Balance:",
                  L"GK Awareness:", L"GK Reach:"};
      s.motionRanges = kNewMotion;
      s.playingStyles = kListC;
      s.skillsEnabled.assign(13, true);
      break;
  }
  return s;
}

TEST_F(PageAdjustments, EachEditionGetsItsLabelsSkillsColoursRangesAndStyles) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    AdjustAsAnOpenDoes(edition);
    EXPECT_EQ(Read(), Expected(edition));
    // The selection is not part of PageState, so it is checked here: refilling the list has to
    // leave its first entry, "None", selected.
    EXPECT_EQ(SendMessageW(GetDlgItem(main, 1140), CB_GETCURSEL, 0, 0), 0);
  }
}

// Base state first: whatever the previous file's edition did is undone.
TEST_F(PageAdjustments, AnyEditionAfterAnyOtherLooksAsIfFirst) {
  // All 36 ordered pairs are tried, including an edition followed by itself.
  for (int before = 16; before <= 21; ++before) {
    for (int after = 16; after <= 21; ++after) {
      SCOPED_TRACE(testing::Message() << before << " then " << after);
      AdjustAsAnOpenDoes(before);
      // A user's ticks on the newer skills do not survive the next open.
      for (int id = 1629; id <= 1641; ++id) SendMessageW(GetDlgItem(app.window.statsPage, id), BM_SETCHECK, BST_CHECKED, 0);
      AdjustAsAnOpenDoes(after);
      // Expected has no skill ticked for any edition, so the ticks must be gone even where the
      // boxes stay enabled, as with 20 then 21.
      EXPECT_EQ(Read(), Expected(after));
    }
  }
}

// A row is enabled or disabled whole: its label, its edit and the up-down.
TEST_F(PageAdjustments, AnAbilityRowsLabelEditAndUpDownGoTogether) {
  struct Row {
    int label, edit;
  };
  // The same label and edit pairs that Read passes to RowEnabled; a row added there belongs here
  // too.
  const Row rows[] = {{1345, 1280}, {1353, 1296}, {1354, 1298}};
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    AdjustAsAnOpenDoes(edition);
    HWND stats = app.window.statsPage;
    for (const Row& r : rows) {
      // The edit is the reference that the label and the up-down are compared with. Comparing with
      // FALSE turns the BOOL into a plain bool, so that two different nonzero values would still
      // count as equal.
      const bool edit = IsWindowEnabled(GetDlgItem(stats, r.edit)) != FALSE;
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(stats, r.label)) != FALSE, edit) << r.label;
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(stats, r.edit + 1)) != FALSE, edit) << r.edit + 1;
    }
  }
}

}  // namespace
}  // namespace zem::test
