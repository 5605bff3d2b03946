// The league's three tiers and the values a player of each holds, as the
// controls show them. The tier presets write these values and the rule check
// holds a squad's players to them: one table for both.
#pragma once

#include <cstdint>
#include <iterator>

#include "model/player_record.h"

namespace zem {

// The league's tiers, in the order of their buttons (1105, 1106, 1107).
enum class Tier : uint8_t { Gold, Silver, Regular };
inline constexpr Tier kTiers[] = {Tier::Gold, Tier::Silver, Tier::Regular};

struct TierRow {
  PlayerField field;
  uint8_t gold, silver, regular;

  constexpr uint8_t Of(Tier tier) const {
    switch (tier) {
      case Tier::Gold: return gold;
      case Tier::Silver: return silver;
      case Tier::Regular: return regular;
    }
    return regular;
  }
};

// In the presets' writing order: the ability stats in the order of their
// edits, then the five values after them.
inline constexpr TierRow kTierRows[] = {
    {PlayerField::atk, 99, 98, 94},
    {PlayerField::ball_ctrl, 99, 93, 85},
    {PlayerField::drib, 99, 93, 85},
    {PlayerField::lowpass, 99, 93, 85},
    {PlayerField::loftpass, 99, 93, 85},
    {PlayerField::finish, 99, 98, 97},
    {PlayerField::place_kick, 99, 93, 77},
    {PlayerField::swerve, 99, 98, 97},
    {PlayerField::header, 99, 93, 82},
    {PlayerField::def, 95, 88, 73},
    {PlayerField::ball_win, 99, 88, 66},
    {PlayerField::kick_pwr, 99, 93, 85},
    {PlayerField::speed, 99, 95, 80},
    {PlayerField::exp_pwr, 99, 93, 72},
    {PlayerField::body_ctrl, 99, 88, 86},
    {PlayerField::phys_cont, 99, 93, 73},
    {PlayerField::jump, 99, 93, 77},
    {PlayerField::stamina, 99, 93, 72},
    {PlayerField::gk, 99, 93, 77},
    {PlayerField::catching, 99, 93, 72},
    {PlayerField::clearing, 99, 93, 77},
    {PlayerField::reflex, 99, 93, 77},
    {PlayerField::cover, 99, 93, 77},
    {PlayerField::tight_possession, 99, 93, 77},
    {PlayerField::aggression, 99, 93, 77},
    {PlayerField::form, 8, 8, 4},
    {PlayerField::height, 181, 181, 181},
    {PlayerField::injury_resist, 1, 1, 1},
    {PlayerField::weak_foot_use, 4, 4, 4},
    {PlayerField::weak_foot_acc, 4, 4, 4},
};

// The row of a field; a field the table does not hold is a compile error in
// a constant expression.
constexpr const TierRow& TierRowOf(PlayerField field) {
  for (const TierRow& row : kTierRows) {
    if (row.field == field) return row;
  }
  throw "no tier row for the field";
}

// The value a player of the tier shows for the field.
constexpr int TierValue(PlayerField field, Tier tier) { return TierRowOf(field).Of(tier); }

}  // namespace zem
