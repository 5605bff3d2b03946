// The edition facts as every part of the program has always read them: the
// one table must give back exactly these values.
#include "model/edition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem {
namespace {

TEST(EditionFacts, EveryQuestionGivesTheValuesTheProgramHasAlwaysUsed) {
  // The rows below fill this struct by position, so the member order must match the columns. Most
  // members are bool, and two swapped columns would still compile and only show up as wrong
  // expectations. The checks in the loop follow the same order.
  struct Case {
    int edition;
    bool old_api;
    int skills, styles;
    bool custom_skin, phys_cont, tight_aggr, star, hand_attitude_drib, team_colours, manager_stadium;
    // 231 up to edition 18, then 0xFFFF, the whole range of a uint16_t.
    uint16_t most_shirt;
    bool listed_only;
  };
  const Case cases[] = {
      {16, true, 28, 18, true, false, false, false, false, false, false, 231, true},
      {17, true, 28, 18, true, true, false, false, false, true, false, 231, false},
      {18, false, 28, 18, false, true, false, false, false, true, false, 231, false},
      {19, false, 39, 22, false, true, false, true, false, true, true, 0xFFFF, false},
      {20, false, 41, 22, false, true, true, true, true, true, true, 0xFFFF, false},
      {21, false, 41, 22, false, true, true, true, true, true, true, 0xFFFF, false},
  };
  // An edition added to the program without a row here stops the test before the loop, instead of
  // going unchecked.
  ASSERT_EQ(std::size(cases), std::size_t{kEditionCount});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    // ASSERT rather than EXPECT, because the next line dereferences the result of EditionFactsOf.
    ASSERT_TRUE(IsEdition(c.edition));
    EXPECT_EQ(EditionFactsOf(c.edition)->edition, c.edition);
    EXPECT_EQ(UsesOldCrypterApi(c.edition), c.old_api);
    // The std::string on the right makes this compare the text, not two pointers.
    EXPECT_EQ(KeySymbolOf(c.edition), "MasterKeyPes" + std::to_string(c.edition));
    EXPECT_EQ(SkillCountOf(c.edition), c.skills);
    EXPECT_EQ(PlayStyleCount(c.edition), c.styles);
    EXPECT_EQ(KeepsCustomSkinColour(c.edition), c.custom_skin);
    EXPECT_EQ(HoldsPhysicalContact(c.edition), c.phys_cont);
    EXPECT_EQ(HoldsTightPossessionAndAggression(c.edition), c.tight_aggr);
    EXPECT_EQ(HoldsStarRating(c.edition), c.star);
    EXPECT_EQ(HoldsHandAttitudeAndDribbling(c.edition), c.hand_attitude_drib);
    EXPECT_EQ(HoldsTeamColours(c.edition), c.team_colours);
    EXPECT_EQ(HoldsManagerAndStadium(c.edition), c.manager_stadium);
    EXPECT_EQ(MostTypedShirtNumber(c.edition), c.most_shirt);
    EXPECT_EQ(SavesListedOnly(c.edition), c.listed_only);
  }
}

TEST(EditionFacts, NumbersOutsideSixteenToTwentyOneAreNoEdition) {
  // 15 and 22 are the nearest numbers outside the range; -16 would slip through a lookup that
  // dropped the sign.
  for (int e : {0, 15, 22, -16}) {
    SCOPED_TRACE(e);
    EXPECT_FALSE(IsEdition(e));
    EXPECT_EQ(EditionFactsOf(e), nullptr);
    EXPECT_EQ(KeySymbolOf(e), nullptr);
    EXPECT_EQ(SkillCountOf(e), 0);
    EXPECT_EQ(PlayStyleCount(e), 0);
    EXPECT_FALSE(KeepsCustomSkinColour(e));
    EXPECT_FALSE(UsesOldCrypterApi(e));
  }
}

TEST(EditionFacts, MotionCountsAndStoredRangesOfEachEra) {
  // Counts before PES20 and from PES20, in the order of the motion edits.
  const std::vector<int> before = {3, 8, 3, 8, 6, 16, 4, 122, 122};
  const std::vector<int> from20 = {5, 10, 5, 10, 10, 20, 7, 162, 162};
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE(e);
    // Edition 19 still takes the lower counts; the step comes at 20.
    const std::vector<int>& want = e >= 20 ? from20 : before;
    // The loop indexes both lists with the same k, so a difference in length has to stop the test
    // first.
    ASSERT_EQ(std::size(kMotionChoices), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      const MotionChoice& m = kMotionChoices[k];
      // At edition 20, k = 0 expects a count of 5 and a highest stored value of 4, while k = 7
      // expects 162 for both.
      EXPECT_EQ(MotionCountOf(m, e), want[k]) << k;
      // The celebrations (the last two) store their number, 0 .. N; the others k - 1, 0 .. N - 1.
      EXPECT_EQ(MostStoredMotion(m, e), k >= 7 ? want[k] : want[k] - 1) << k;
    }
  }
}

}  // namespace
}  // namespace zem
