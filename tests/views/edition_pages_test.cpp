// What the pages show per edition: the values the page adjustments have
// always used.
#include "views/edition_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/edition.h"

namespace zem {
namespace {

// Styles are compared by address, so both editions must refer to one array and a second list with
// the same text would fail. Labels need only have equal text.
TEST(EditionPages, Pes21ShowsWhatPes20Shows) {
  const EditionPages& a = *EditionPagesOf(20);
  const EditionPages& b = *EditionPagesOf(21);
  EXPECT_EQ(a.playing_styles.data(), b.playing_styles.data());
  for (int i = 0; i < kRenamedAbilityLabelCount; ++i) EXPECT_STREQ(RenamedAbilityLabel(a, i), RenamedAbilityLabel(b, i));
}

TEST(EditionPages, EachEditionHasItsLabelsStylesAndMotionRanges) {
  // Both label lists are in the order of kRenamedAbilityLabels, since they are compared by index.
  const std::vector<std::wstring> old_labels = {L"Attacking Prowess:", L"Swerve:", L"Defensive Prowess:",
                                                L"Explosive Power:", L"Body Control:", L"Goalkeeping:", L"Coverage:"};
  const std::vector<std::wstring> new_labels = {L"Offensive Awareness:", L"Curl:", L"Defensive Awareness:",
                                                L"Acceleration:", L"Balance:", L"GK Awareness:", L"GK Reach:"};
  // Up-down, lowest and highest shown value.
  const std::vector<std::vector<int>> old_motion = {{1501, 1, 3}, {1503, 1, 8}, {1505, 1, 3}, {1507, 1, 8}, {1509, 1, 6},
                                                    {1511, 1, 16}, {1513, 1, 4}, {1515, 0, 122}, {1517, 0, 122}};
  const std::vector<std::vector<int>> new_motion = {{1501, 1, 5}, {1503, 1, 10}, {1505, 1, 5}, {1507, 1, 10}, {1509, 1, 10},
                                                    {1511, 1, 20}, {1513, 1, 7}, {1515, 0, 162}, {1517, 0, 162}};
  struct Case {
    int edition;
    const wchar_t* body_label;
    std::span<const wchar_t* const> styles;
  };
  // Styles and labels change at different editions: 19 already has list B but keeps the old labels
  // and motion ranges, which end at 20.
  const Case cases[] = {
      {16, L"Body Balance:", PlayingStylesA()},      {17, L"Body Control:", PlayingStylesA()},
      {18, L"Strength on Ball:", PlayingStylesA()},  {19, L"Unwavering Balance:", PlayingStylesB()},
      {20, L"Balance:", PlayingStylesC()},           {21, L"Balance:", PlayingStylesC()},
  };
  // Pins the order that the label lists rely on: index 4, for example, is control 1344, whose text
  // is the case's body_label.
  EXPECT_EQ(std::vector<int>(kRenamedAbilityLabels, kRenamedAbilityLabels + kRenamedAbilityLabelCount),
            (std::vector<int>{1330, 1337, 1339, 1343, 1344, 1348, 1352}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    const EditionPages& p = *EditionPagesOf(c.edition);
    std::vector<std::wstring> labels = c.edition >= 20 ? new_labels : old_labels;
    // Entry 4 differs in each edition from 16 to 19, so it is replaced in this copy; the shared
    // list stays as it was for the next case.
    labels[4] = c.body_label;
    for (int i = 0; i < kRenamedAbilityLabelCount; ++i) EXPECT_EQ(RenamedAbilityLabel(p, i), labels[i]) << i;
    EXPECT_EQ(p.playing_styles.data(), c.styles.data());
    EXPECT_EQ(int(p.playing_styles.size()), PlayStyleCount(c.edition));
    std::vector<std::vector<int>> motion;
    for (const MotionRange& m : MotionRangesOf(c.edition)) motion.push_back({m.updown_id, m.low, m.high});
    // The whole vectors are compared, so a missing, extra or reordered range fails as well as a
    // wrong limit.
    EXPECT_EQ(motion, c.edition >= 20 ? new_motion : old_motion);
  }
  // 15 and 22 lie just outside the editions with pages; the result is null there, so a caller must
  // check it before dereferencing.
  EXPECT_EQ(EditionPagesOf(15), nullptr);
  EXPECT_EQ(EditionPagesOf(22), nullptr);
}

TEST(PlayingStyles, ListCMovesBuildUpBehindDefensiveFullback) {
  // Asserted first, as the indexes below reach 21 and would run past a shorter list.
  ASSERT_EQ(PlayingStylesA().size(), 18u);
  ASSERT_EQ(PlayingStylesB().size(), 22u);
  ASSERT_EQ(PlayingStylesC().size(), 22u);
  EXPECT_STREQ(PlayingStylesB()[15], L"Build Up");
  EXPECT_STREQ(PlayingStylesC()[18], L"Build Up");
  EXPECT_STREQ(PlayingStylesC()[17], L"Defensive Fullback");
  EXPECT_STREQ(PlayingStylesC()[15], L"Offensive Fullback");
  // Samples on both sides of the moved block, 15 to 18: 14 is the last entry before it and 19 the
  // first after.
  for (std::size_t i : {0u, 14u, 19u, 20u, 21u}) EXPECT_STREQ(PlayingStylesB()[i], PlayingStylesC()[i]) << i;
}

}  // namespace
}  // namespace zem
