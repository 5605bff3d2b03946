// What the edition facts say an edition holds is what its field tables hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "codecs/player_tables.h"
#include "codecs/team_codec.h"
#include "model/edition.h"

namespace zem {
namespace {

// An edition may keep appearance fields in a second table, so a field counts as held if either
// table has it. The appearance layout may be null, which holds treats as an empty table.
bool PlayerTablesHold(int edition, PlayerField f) {
  auto holds = [f](const PlayerEntryLayout* l) {
    return l && std::any_of(l->fields.begin(), l->fields.end(), [f](const PackedField& p) { return p.field == f; });
  };
  return holds(&PlayerLayoutOf(edition)) || holds(AppearanceLayoutOf(edition));
}

// The layout pointer is dereferenced unchecked, so the edition must be one that has a team table.
bool TeamTableHolds(int edition, TeamField f) {
  const auto fields = TeamLayout(edition)->fields;
  return std::any_of(fields.begin(), fields.end(), [f](const TeamPackedField& p) { return p.field == f; });
}

TEST(EditionFacts, AgreeWithTheFieldTablesOfEachEdition) {
  using P = PlayerField;
  using T = TeamField;
  struct Case {
    const char* what;
    bool (*holds)(int);
    // Chooses which of the two fields below applies. The other is left as {}, which is enumerator
    // value zero and not a "none" marker, so it must not be looked up.
    bool player;
    P player_field;
    T team_field;
  };
  // A fact that speaks for several fields has a row for each one listed, so a table holding only
  // some of them fails.
  const Case cases[] = {
      {"physical contact", HoldsPhysicalContact, true, P::phys_cont, {}},
      {"tight possession", HoldsTightPossessionAndAggression, true, P::tight_possession, {}},
      {"aggression", HoldsTightPossessionAndAggression, true, P::aggression, {}},
      {"star rating", HoldsStarRating, true, P::star_rating, {}},
      {"hand", HoldsHandAttitudeAndDribbling, true, P::hand, {}},
      {"playing attitude", HoldsHandAttitudeAndDribbling, true, P::playing_attitude, {}},
      {"dribbling motion", HoldsHandAttitudeAndDribbling, true, P::drib_motion, {}},
      {"colour 1 red", HoldsTeamColours, false, {}, T::color1_r},
      {"colour 2 blue", HoldsTeamColours, false, {}, T::color2_b},
      {"manager", HoldsManagerAndStadium, false, {}, T::manager_id},
      {"stadium", HoldsManagerAndStadium, false, {}, T::stadium_id},
  };
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE(e);
    for (const Case& c : cases) {
      const bool held = c.player ? PlayerTablesHold(e, c.player_field) : TeamTableHolds(e, c.team_field);
      // Compared as equals, so a fact that claims too much fails just like one that claims too
      // little.
      EXPECT_EQ(c.holds(e), held) << c.what;
    }
    EXPECT_EQ(SavesListedOnly(e), PlayerLayoutOf(e).writes_listed_only);
  }
}

TEST(EditionFacts, SquadSlotsFollowTheSquadTable) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) EXPECT_EQ(SquadSlotsInFile(e), e <= 18 ? 32 : 40) << e;
  // Editions just outside the range give 0 slots, not the count of the nearest edition.
  EXPECT_EQ(SquadSlotsInFile(15), 0);
  EXPECT_EQ(SquadSlotsInFile(22), 0);
}

}  // namespace
}  // namespace zem
