// A league-legal squad built in code, for the rule check's tests and its
// benchmark: 18 Regular players (slot 0 the goalkeeper), then 3 Silver and 2
// Gold medals, each with the values of his tier's preset ("Make Regular",
// "Make Silver Medal", "Make Gold Medal"), an A in his registered position
// and nothing else rated, cards within his limit, age 25 and 75 kg.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "model/player_record.h"

namespace zem::test {

enum class Tier { Regular, Silver, Gold };

// The stat values of the tier presets ("Make Gold Medal", "Make Silver Medal",
// "Make Regular"): each meets every stat rule of its tier.
struct PresetRow {
  PlayerField field;
  uint8_t gold, silver, regular;
};
using F = PlayerField;
inline constexpr PresetRow kPresets[] = {
    {F::atk, 99, 98, 94},      {F::ball_ctrl, 99, 93, 85}, {F::drib, 99, 93, 85},
    {F::lowpass, 99, 93, 85},  {F::loftpass, 99, 93, 85},  {F::finish, 99, 98, 97},
    {F::place_kick, 99, 93, 77}, {F::swerve, 99, 98, 97},  {F::header, 99, 93, 82},
    {F::def, 95, 88, 73},      {F::ball_win, 99, 88, 66},  {F::kick_pwr, 99, 93, 85},
    {F::speed, 99, 95, 80},    {F::exp_pwr, 99, 93, 72},   {F::body_ctrl, 99, 88, 86},
    {F::phys_cont, 99, 93, 73}, {F::jump, 99, 93, 77},     {F::stamina, 99, 93, 72},
    {F::gk, 99, 93, 77},       {F::catching, 99, 93, 72},  {F::clearing, 99, 93, 77},
    {F::reflex, 99, 93, 77},   {F::cover, 99, 93, 77},     {F::tight_possession, 99, 93, 77},
    {F::aggression, 99, 93, 77},
};

// Six plain (not starred) skills within every edition's range, and the Regular
// goalkeeper's one.
inline constexpr int kPlainSkills[] = {6, 7, 8, 11, 12, 13};
inline constexpr int kGoalkeeperSkill = 20;

inline void MakeTier(PlayerRecord& p, Tier tier) {
  for (const PresetRow& r : kPresets) {
    SetField(p, r.field, tier == Tier::Gold ? r.gold : tier == Tier::Silver ? r.silver : r.regular);
  }
  p.form = tier == Tier::Regular ? 3 : 7;  // shown 4 and 8
  p.height = 181;
  p.injury_resist = 0;  // shown 1
  p.weak_foot_use = 3;  // shown 4
  p.weak_foot_acc = 3;
}

// Registers the player at reg_pos `code` with an A there and no other rating.
inline void Register(PlayerRecord& p, uint8_t code) {
  std::memset(p.positions, 0, sizeof p.positions);
  p.reg_pos = code;
  p.positions[kRegisteredPositions[code]] = 2;
}

inline void SetSkills(PlayerRecord& p, std::initializer_list<int> skills) {
  std::memset(p.skills, 0, sizeof p.skills);
  for (int k : skills) p.skills[k] = 1;
}

inline constexpr int kLegalSquadSize = 23;

inline Tier TierOfSlot(int slot) { return slot < 18 ? Tier::Regular : slot < 21 ? Tier::Silver : Tier::Gold; }
// Slot 0 the goalkeeper, the others at CB .. CF in turn.
inline uint8_t CodeOfSlot(int slot) {
  return slot == 0 ? kRegisteredGoalkeeper : static_cast<uint8_t>(1 + (slot - 1) % (kPositionCount - 1));
}

// Everything the rules look at; the id, name and the rest stay.
inline void MakeLegal(PlayerRecord& p, Tier tier, uint8_t code) {
  MakeTier(p, tier);
  p.age = 25;
  p.weight = 75;
  std::memset(p.com_styles, 0, sizeof p.com_styles);
  Register(p, code);
  if (code == kRegisteredGoalkeeper) {
    SetSkills(p, {kGoalkeeperSkill});
  } else {
    std::memset(p.skills, 0, sizeof p.skills);
    for (int k : kPlainSkills) p.skills[k] = 1;
  }
}

}  // namespace zem::test
