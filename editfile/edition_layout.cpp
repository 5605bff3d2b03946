#include "editfile/edition_layout.h"

namespace zem {
namespace {

constexpr const wchar_t* kStylesA[] = {
    L"None",         L"Goal Poacher",       L"Dummy Runner",       L"Fox in the Box",       L"Prolific Winger",
    L"Classic No. 10", L"Hole Player",      L"Box to Box",         L"Anchor Man",           L"The Destroyer",
    L"Extra Frontman", L"Offensive Fullback", L"Defensive Fullback", L"Target Man",         L"Creative Playmaker",
    L"Build Up",     L"Offensive Goalkeeper", L"Defensive Goalkeeper",
};

constexpr const wchar_t* kStylesB[] = {
    L"None",           L"Goal Poacher",       L"Dummy Runner",        L"Fox in the Box",
    L"Target Man",     L"Creative Playmaker", L"Prolific Winger",     L"Roaming Flank",
    L"Crossing Specialist", L"Classic No. 10", L"Hole Player",        L"Box to Box",
    L"The Destroyer",  L"Orchestrator",       L"Anchor Man",          L"Build Up",
    L"Offensive Fullback", L"Fullback Finisher", L"Defensive Fullback", L"Extra Frontman",
    L"Offensive Goalkeeper", L"Defensive Goalkeeper",
};

// As list B with "Build Up" moved behind "Defensive Fullback".
constexpr const wchar_t* kStylesC[] = {
    L"None",           L"Goal Poacher",       L"Dummy Runner",        L"Fox in the Box",
    L"Target Man",     L"Creative Playmaker", L"Prolific Winger",     L"Roaming Flank",
    L"Crossing Specialist", L"Classic No. 10", L"Hole Player",        L"Box to Box",
    L"The Destroyer",  L"Orchestrator",       L"Anchor Man",          L"Offensive Fullback",
    L"Fullback Finisher", L"Defensive Fullback", L"Build Up",         L"Extra Frontman",
    L"Offensive Goalkeeper", L"Defensive Goalkeeper",
};

constexpr MotionRange kMotionOld[] = {
    {1501, 1, 3}, {1505, 1, 3}, {1503, 1, 8}, {1507, 1, 8}, {1509, 1, 6},
    {1511, 1, 16}, {1513, 1, 4}, {1515, 0, 122}, {1517, 0, 122},
};
constexpr MotionRange kMotionNew[] = {
    {1501, 1, 5}, {1505, 1, 5}, {1503, 1, 10}, {1507, 1, 10}, {1509, 1, 10},
    {1511, 1, 20}, {1513, 1, 7}, {1515, 0, 162}, {1517, 0, 162},
};

constexpr const wchar_t* kLabelsOld[] = {L"Attacking Prowess:", L"Swerve:", L"Defensive Prowess:",
                                         L"Explosive Power:", L"Goalkeeping:", L"Coverage:"};
constexpr const wchar_t* kLabelsNew[] = {L"Offensive Awareness:", L"Curl:", L"Defensive Awareness:",
                                         L"Acceleration:", L"GK Awareness:", L"GK Reach:"};

constexpr int kNoNewSkills = 1628;

constexpr PageAdjustments kPages16 = {true, false, false, kNoNewSkills, L"Body Balance:", kLabelsOld, kMotionOld, kStylesA};
constexpr PageAdjustments kPages17 = {true, true, false, kNoNewSkills, L"Body Control:", kLabelsOld, kMotionOld, kStylesA};
constexpr PageAdjustments kPages18 = {false, true, false, kNoNewSkills, L"Strength on Ball:", kLabelsOld, kMotionOld, kStylesA};
constexpr PageAdjustments kPages19 = {false, true, false, 1639, L"Unwavering Balance:", kLabelsOld, kMotionOld, kStylesB};
constexpr PageAdjustments kPages20 = {false, true, true, 1641, L"Balance:", kLabelsNew, kMotionNew, kStylesC};

// A layout row: the edition's crypter family and key come from its facts.
constexpr EditionLayout Layout(int edition, uint32_t player_count_offset, uint32_t team_count_offset, TableSpec players,
                               TableSpec appearance, TableSpec teams, TableSpec squads, TableSpec tactics,
                               uint32_t player_room, const PageAdjustments& pages) {
  const EditionFacts& f = *EditionFactsOf(edition);
  return {edition, f.family, f.key_symbol, player_count_offset, team_count_offset, players, appearance,
          teams, squads, tactics, player_room, pages};
}

constexpr EditionLayout kLayouts[] = {
    Layout(16, 52, 56, {76, 112}, {2800076, 72}, {4600076, 456}, {5229676, 164}, {5371924, 520}, 25000, kPages16),
    Layout(17, 92, 96, {120, 188}, {}, {3948120, 480}, {4676240, 164}, {4785728, 628}, 21000, kPages17),
    Layout(18, 96, 100, {124, 188}, {}, {3948124, 480}, {4652884, 164}, {4754292, 628}, 21000, kPages18),
    Layout(19, 96, 100, {124, 188}, {}, {6016124, 416}, {6779844, 244}, {6941836, 628}, 32000, kPages19),
    Layout(20, 96, 100, {124, 312}, {}, {9360124, 588}, {10307144, 284}, {10524800, 628}, 30000, kPages20),
    Layout(21, 96, 100, {124, 312}, {}, {9360124, 588}, {10307144, 284}, {10524800, 628}, 30000, kPages20),
};

}  // namespace

const EditionLayout* LayoutOf(int edition) {
  for (const EditionLayout& l : kLayouts) {
    if (l.edition == edition) return &l;
  }
  return nullptr;
}

std::span<const wchar_t* const> PlayingStylesA() { return kStylesA; }
std::span<const wchar_t* const> PlayingStylesB() { return kStylesB; }
std::span<const wchar_t* const> PlayingStylesC() { return kStylesC; }

}  // namespace zem
