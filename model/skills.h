// The 41 player skills in the order of PlayerRecord::skills, named as the
// stats page labels their check boxes. A label ending in '*' marks a starred
// (trick) skill: the league's card limit gives those to a player for free.
#pragma once

#include <array>
#include <string_view>

#include "model/player_record.h"

namespace zem {

inline constexpr std::array<std::string_view, kSkillCount> kSkillLabels = {
    "Scissors Feint*",     "Flip Flap*",            "Marseille Turn*",     "Sombrero*",
    "Cut Behind & Turn*",  "Scotch Move*",          "Heading",             "Long Range Drive",
    "Knuckle Shot",        "Acrobatic Finishing*",  "Heel Trick*",         "First-time Shot",
    "One-touch Pass",      "Weighted Pass",         "Pinpoint Crossing",   "Outside Curler",
    "Rabona*",             "Low Lofted Pass",       "Low Punt Trajectory", "Long Throw",
    "GK Long Throw",       "Malicia*",              "Man Marking",         "Track Back",
    "Acrobatic Clear",     "Captaincy",             "Super-sub",           "Fighting Spirit",
    "Double Touch*",       "Crossover Turn*",       "Step on Skill*",      "Chip Shot",
    "Dipping Shots",       "Rising Shots",          "No Look Pass*",       "High Punt Trajectory",
    "Penalty Specialist",  "GK Penalty Specialist", "Interception",        "Long Range Shooting",
    "Through Passing",
};

constexpr bool IsStarredSkill(int skill) {
  return skill >= 0 && skill < kSkillCount && kSkillLabels[skill].ends_with('*');
}

// Index of the skill with this label, -1 for none.
constexpr int SkillIndexOf(std::string_view label) {
  for (int i = 0; i < kSkillCount; ++i) {
    if (kSkillLabels[i] == label) return i;
  }
  return -1;
}

inline constexpr int kCaptaincySkill = SkillIndexOf("Captaincy");
static_assert(kCaptaincySkill >= 0);

}  // namespace zem
