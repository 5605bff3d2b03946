// A league-legal squad built in code, for the rule check's tests and its
// benchmark: 18 Regular players (slot 0 the goalkeeper), then 3 Silver and 2
// Gold medals, each with what his tier's preset ("Make Regular", "Make
// Silver Medal", "Make Gold Medal") stores, an A in his registered position
// and nothing else rated, cards within his limit, age 25 and 75 kg.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "model/edition.h"
#include "model/player_record.h"
#include "tools/stat_tools.h"

namespace zem::test {

// The tiers are those of the tier presets (tools/stat_tools.h).
using zem::Tier;

// Six plain (not starred) skills within every edition's range, and the Regular
// goalkeeper's one.
inline constexpr int kPlainSkills[] = {6, 7, 8, 11, 12, 13};
inline constexpr int kGoalkeeperSkill = 20;

// What the tier's preset button followed by a collect stores: the stats,
// form, height, injury resistance and weak foot of the tier. The newest
// edition collects every row the rules look at.
inline void MakeTier(PlayerRecord& p, Tier tier, int edition = kLastEdition) { StoreTierPreset(p, tier, edition); }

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
inline void MakeLegal(PlayerRecord& p, Tier tier, uint8_t code, int edition = kLastEdition) {
  MakeTier(p, tier, edition);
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
