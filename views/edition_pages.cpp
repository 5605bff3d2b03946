/*
 * Holds constant tables of label texts and playing styles and picks the row for an edition by its
 * distance from kFirstEdition. List C is derived from list B at compile time, and static
 * assertions tie the tables to the label order and style counts defined elsewhere. Motion ranges
 * are instead built on request from kMotionChoices.
 */
#include "views/edition_pages.h"

#include <array>
#include <iterator>

#include "model/edition.h"
#include "views/control_ids.h"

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

// List B with "Build Up" (entry 15) moved behind "Defensive Fullback" (entry 18).
constexpr auto kStylesC = [] {
  // Skipping entry 15 moves entries 16 to 18 down to 15 to 17, and "Build Up" then lands at 18.
  // Entries from 19 on keep their index, and as one entry is skipped and one added, the array is
  // filled exactly.
  constexpr std::size_t kBuildUp = 15, kDefensiveFullback = 18;
  std::array<const wchar_t*, std::size(kStylesB)> c{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < std::size(kStylesB); ++i) {
    if (i != kBuildUp) c[n++] = kStylesB[i];
    if (i == kDefensiveFullback) c[n++] = kStylesB[kBuildUp];
  }
  return c;
}();

// The renamed ability labels but the body-control one, before and from PES20.
constexpr const wchar_t* kLabelsOld[] = {L"Attacking Prowess:", L"Swerve:", L"Defensive Prowess:",
                                         L"Explosive Power:", L"Goalkeeping:", L"Coverage:"};
constexpr const wchar_t* kLabelsNew[] = {L"Offensive Awareness:", L"Curl:", L"Defensive Awareness:",
                                         L"Acceleration:", L"GK Awareness:", L"GK Reach:"};

// Rows are in edition order, starting at kFirstEdition; EditionPagesOf indexes them without a
// search.
constexpr EditionPages kPages[kEditionCount] = {
    {kLabelsOld, L"Body Balance:", kStylesA},       {kLabelsOld, L"Body Control:", kStylesA},
    {kLabelsOld, L"Strength on Ball:", kStylesA},   {kLabelsOld, L"Unwavering Balance:", kStylesB},
    {kLabelsNew, L"Balance:", kStylesC},            {kLabelsNew, L"Balance:", kStylesC},
};

constexpr int kBodyControlLabel = 4;  // its place in kRenamedAbilityLabels
// Reordering the label ids without changing the index stops the build here instead of mislabelling
// a control.
static_assert(kRenamedAbilityLabels[kBodyControlLabel] == kIdBodyControlLabel);

// A style's list index is tied to its stored code, so the list lengths must agree with
// PlayStyleCount.
static_assert(std::size(kStylesA) == PlayStyleCount(16) && std::size(kStylesB) == PlayStyleCount(19) &&
              std::size(kStylesC) == PlayStyleCount(20));

}  // namespace

const EditionPages* EditionPagesOf(int edition) { return IsEdition(edition) ? &kPages[edition - kFirstEdition] : nullptr; }

const wchar_t* RenamedAbilityLabel(const EditionPages& pages, int i) {
  if (i == kBodyControlLabel) return pages.body_control_label;
  // The table has no body-control entry, so labels behind it sit one lower: i = 5 reads entry 4,
  // "Goalkeeping:" or "GK Awareness:". The caller must keep i within 0..6.
  return pages.other_ability_labels[i < kBodyControlLabel ? i : i - 1];
}

std::vector<MotionRange> MotionRangesOf(int edition) {
  std::vector<MotionRange> ranges;
  // The position in kMotionChoices decides the control: choice 0 gets the first edit's id plus 1,
  // choice 2 that id plus 5. With a count of 5, a zero-based motion ranges over 1..5 and another
  // over 0..5.
  for (int k = 0; k < static_cast<int>(std::size(kMotionChoices)); ++k) {
    const MotionChoice& m = kMotionChoices[k];
    // A zero-based motion is shown one higher (the player view's conversion).
    ranges.push_back({kIdFirstMotionEdit + 1 + 2 * k, m.zero_based ? 1 : 0, MotionCountOf(m, edition)});
  }
  return ranges;
}

std::span<const wchar_t* const> PlayingStylesA() { return kStylesA; }
std::span<const wchar_t* const> PlayingStylesB() { return kStylesB; }
std::span<const wchar_t* const> PlayingStylesC() { return kStylesC; }

}  // namespace zem
