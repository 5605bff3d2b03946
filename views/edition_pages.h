// What the pages show differently from one edition to another: the ability
// labels that editions rename, the playing-style list and the motion
// up-downs' ranges. Which rows and skills are enabled is the player view's
// `enabled` column (player_view.h); whether "Custom" is a skin colour is
// KeepsCustomSkinColour (model/edition.h). The window applies these when a
// file is opened (ui/page_adjustments.h).
#pragma once

#include <iterator>
#include <span>
#include <vector>

#include "views/control_ids.h"

namespace zem {

// The pages as created are those of this edition: its labels, its playing
// styles and its motion ranges (no "Custom" skin colour, though).
inline constexpr int kCreationEdition = 17;

// The ability labels that editions rename, in this order.
inline constexpr int kRenamedAbilityLabels[] = {kIdAttackingLabel,   kIdSwerveLabel,      kIdDefensiveLabel,
                                                kIdExplosiveLabel,   kIdBodyControlLabel, kIdGoalkeepingLabel,
                                                kIdCoverageLabel};
inline constexpr int kRenamedAbilityLabelCount = static_cast<int>(std::size(kRenamedAbilityLabels));

struct EditionPages {
  const wchar_t* const* other_ability_labels;  // six: those of kRenamedAbilityLabels but 1344, in order
  const wchar_t* body_control_label;            // label 1344
  std::span<const wchar_t* const> playing_styles;  // items of the playing-style combo
};

// The pages of an edition 16..21; null for any other number.
const EditionPages* EditionPagesOf(int edition);
// The text of label i of kRenamedAbilityLabels for the edition's pages.
const wchar_t* RenamedAbilityLabel(const EditionPages& pages, int i);

// A motion up-down and its range; "up lowers": the larger number is the minimum.
struct MotionRange {
  int updown_id;
  int low, high;  // shown values
};
// One per motion edit, in the order of the edits.
std::vector<MotionRange> MotionRangesOf(int edition);

// The playing-style lists (the creation list is list A).
std::span<const wchar_t* const> PlayingStylesA();
std::span<const wchar_t* const> PlayingStylesB();
std::span<const wchar_t* const> PlayingStylesC();

}  // namespace zem
