// The stat tools of the shown player: the three tier presets, "Set Stats
// to:", the set dialog and the bump dialog. They produce control writes only;
// the record changes when the view is next collected, like a typed edit. The
// record side of the presets (what a preset followed by a collect stores) is
// here too, for scripted edits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/league_tiers.h"
#include "model/player_record.h"
#include "views/control_value.h"

namespace zem {

// The league's tiers and their values: model/league_tiers.h.
const char* TierName(Tier tier);  // "gold", "silver", "regular"

// The range the bump dialog keeps the ability stats in.
inline constexpr int kLowestStat = 40;
inline constexpr int kHighestStat = 99;

// The 25 ability stat edits of the stats page in ascending id order, every
// edition's (the tools write them all, also those an edition hides).
std::span<const int> StatEditIds();

// The tier's values (kTierRows), as the controls show them: the 25 stat
// edits in ascending id order, then form, height, injury resistance, weak
// foot usage and weak foot accuracy.
std::vector<ControlWrite> TierPresetWrites(Tier tier);
// What TierPresetWrites followed by a collect stores into the record in the
// edition (rows the edition does not collect keep their values).
void StoreTierPreset(PlayerRecord& r, Tier tier, int edition);

// At most the first `n` characters of a text, as the tools copy edit texts.
std::u16string_view FirstCharacters(std::u16string_view text, std::size_t n);

// "Set Stats to:" and the set dialog: the first two characters of `text`
// into every stat edit, unchanged.
std::vector<ControlWrite> SetAllStatsWrites(std::u16string_view text);

// The bump dialog's change: the whole text read as a number (so "-10" is
// -10, text that is no number 0), held to what a 32-bit value keeps.
int32_t ParseStatChange(std::u16string_view text);
// A stat edit's whole text read as a number, plus the change, held to
// kLowestStat .. kHighestStat.
int BumpedStat(std::u16string_view text, int32_t change);
// The bump for every stat edit: `texts` holds their texts in StatEditIds()
// order.
std::vector<ControlWrite> BumpStatsWrites(std::span<const std::u16string> texts, int32_t change);

}  // namespace zem
