/*
 * Tests the stat tools at two levels: the control writes they produce, and the player record that
 * results. The preset tests judge the stored record against a rule table written out here by hand,
 * so the expected values do not come from the code under test. Where controls are involved, the
 * path is record to shown values, tool writes put over them, then a collect back into a record.
 * The set-all and bump tests look only at the texts written and at how odd input is parsed and
 * limited.
 */
#include "tools/stat_tools.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tool_fixture.h"
#include "views/player_view.h"

namespace zem {
namespace {

using test::PutWrites;
using test::ShownValues;

// The league's tier rules as the rule check applies them: a player's tier
// follows from Place Kicking; each stat is the tier's base value or one of
// its alternatives (0 ends a list; an empty list exempts the tier), the two
// prowess stats are at most a limit.
struct StatRule {
  const char* label;
  // A pointer to member lets one loop read any stat, and lets the check single out a row by
  // comparing it with a field's address.
  uint8_t PlayerRecord::*stat;
  std::vector<int> regular, silver, gold;
};
const std::vector<StatRule>& LeagueStatRules() {
  static const std::vector<StatRule> rules = {
      {"Dribbling", &PlayerRecord::drib, {77, 85}, {}, {}},
      {"Goalkeeping", &PlayerRecord::gk, {77}, {93, 77}, {99, 77}},
      {"Finishing", &PlayerRecord::finish, {77, 97}, {93, 98}, {}},
      {"Low Pass", &PlayerRecord::lowpass, {77, 85}, {}, {}},
      {"Lofted Pass", &PlayerRecord::loftpass, {77, 85}, {}, {}},
      {"Header", &PlayerRecord::header, {77, 82}, {}, {}},
      {"Swerve", &PlayerRecord::swerve, {77, 97}, {93, 98}, {}},
      {"Catching", &PlayerRecord::catching, {77, 72}, {}, {}},
      {"Clearing", &PlayerRecord::clearing, {77}, {93, 77}, {99, 77}},
      {"Reflexes", &PlayerRecord::reflex, {77}, {93, 77}, {99, 77}},
      {"Body Control", &PlayerRecord::body_ctrl, {77, 86}, {93, 88}, {}},
      {"Physical Contact", &PlayerRecord::phys_cont, {77, 73}, {}, {}},
      {"Kicking Power", &PlayerRecord::kick_pwr, {77, 85}, {}, {}},
      {"Explosive Power", &PlayerRecord::exp_pwr, {77, 72}, {}, {}},
      {"Ball Control", &PlayerRecord::ball_ctrl, {77, 85}, {}, {}},
      {"Ball winning", &PlayerRecord::ball_win, {77, 66}, {93, 88}, {}},
      {"Jump", &PlayerRecord::jump, {77}, {93, 77}, {99, 77}},
      {"Coverage", &PlayerRecord::cover, {77}, {93, 77}, {99, 77}},
      {"Place Kicking", &PlayerRecord::place_kick, {77}, {93}, {99}},
      {"Stamina", &PlayerRecord::stamina, {77, 72}, {}, {}},
      {"Speed", &PlayerRecord::speed, {77, 80}, {93, 95}, {}},
      {"Tight Possession", &PlayerRecord::tight_possession, {77}, {93, 77}, {99, 77}},
      {"Aggression", &PlayerRecord::aggression, {77}, {93, 77}, {99, 77}},
  };
  return rules;
}

// The thresholds are ranges, but the table is exact. A place kicking of 98 counts as silver, whose
// list holds just 93, so the check then reports "Place Kicking".
Tier TierOfPlaceKicking(int place_kick) {
  if (place_kick >= 99) return Tier::Gold;
  if (place_kick >= 93) return Tier::Silver;
  return Tier::Regular;
}

// Every finding the rule check would write about the player's tier values.
std::vector<std::string> TierFindings(const PlayerRecord& p, int edition) {
  std::vector<std::string> out;
  const Tier tier = TierOfPlaceKicking(p.place_kick);
  const bool medal = tier != Tier::Regular;
  if (p.height != 181) out.push_back("height");
  // The record holds these ratings one below the number the rule names: a stored 3 passes as 4.
  // Form works the same way, 7 for a medal tier and 3 for a regular player.
  if (p.weak_foot_use + 1 != 4) out.push_back("weak foot usage");
  if (p.weak_foot_acc + 1 != 4) out.push_back("weak foot accuracy");
  if (p.form + 1 != (medal ? 8 : 4)) out.push_back("form");
  // Only silver and gold are held to a stored 0 here; a regular player's injury resistance is not
  // checked.
  if (medal && p.injury_resist + 1 != 1) out.push_back("injury resistance");
  for (const StatRule& rule : LeagueStatRules()) {
    const std::vector<int>& allowed = tier == Tier::Gold ? rule.gold : tier == Tier::Silver ? rule.silver : rule.regular;
    const bool pes20_only = rule.stat == &PlayerRecord::tight_possession || rule.stat == &PlayerRecord::aggression;
    // The two fields flagged above are judged from edition 20 on, so whatever an older edition
    // leaves in them is no finding.
    if (allowed.empty() || (pes20_only && edition < 20)) continue;
    if (rule.stat == &PlayerRecord::phys_cont && edition == 16) continue;
    bool ok = false;
    // One match is enough. For silver Body Control, 93 or 88 passes, while 90 adds the label to
    // the findings.
    for (int v : allowed) ok |= p.*rule.stat == v;
    if (!ok) out.push_back(rule.label);
  }
  // These are upper bounds only, and the limit itself passes: a regular player may have 94 in
  // attack, and 95 is reported.
  const int atk_limit = tier == Tier::Gold ? 255 : tier == Tier::Silver ? 98 : 94;
  const int def_limit = tier == Tier::Gold ? 95 : tier == Tier::Silver ? 88 : 73;
  if (p.atk > atk_limit) out.push_back("Attacking Prowess");
  if (p.def > def_limit) out.push_back("Defensive Prowess");
  return out;
}

TEST(TierPresets, MeetEveryTierRuleOfTheLeagueInEveryEdition) {
  for (int edition = 16; edition <= 21; ++edition) {
    for (Tier tier : kTiers) {
      PlayerRecord p = NewPlayer();
      // Height and form start at values that no tier accepts, so the test passes only if the
      // preset overwrites them.
      p.height = 170;
      p.form = 2;
      StoreTierPreset(p, tier, edition);
      // Checked separately because TierFindings derives the tier from place kicking. A preset
      // storing another tier's values throughout would otherwise be judged by that tier's rules
      // and pass.
      EXPECT_EQ(TierOfPlaceKicking(p.place_kick), tier) << TierName(tier) << " PES" << edition;
      // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
      // labels of the broken rules.
      EXPECT_EQ(TierFindings(p, edition), std::vector<std::string>{}) << TierName(tier) << " PES" << edition;
    }
  }
}

TEST(TierPresets, GoldThenCollectStoresTheTierValues) {
  PlayerRecord stored = NewPlayer();
  std::vector<ControlValue> values = ShownValues(stored, 21);
  PutWrites(values, TierPresetWrites(Tier::Gold));
  const PlayerRecord collected = CollectPlayer(stored, values, 21);
  for (int id : StatEditIds()) {
    const PlayerControl& c = *FindPlayerViewControl(ViewPage::Stats, id);
    // Defence is the exception because gold caps it at 95; a 99 there would break the tier rule.
    EXPECT_EQ(GetField(collected, c.field), c.field == PlayerField::def ? 95u : 99u) << FieldName(c.field);
  }
  EXPECT_EQ(collected.form, 7);
  EXPECT_EQ(collected.height, 181);
  EXPECT_EQ(collected.injury_resist, 0);
  EXPECT_EQ(collected.weak_foot_use, 3);
  EXPECT_EQ(collected.weak_foot_acc, 3);
}

// The record side is exactly what the buttons and a collect store, in every
// edition (rows an edition does not collect stay).
TEST(TierPresets, StoringEqualsWritingThenCollecting) {
  for (int edition = 16; edition <= 21; ++edition) {
    for (Tier tier : kTiers) {
      PlayerRecord stored = NewPlayer();
      // No tier's list contains 50, so in an edition that skips this row both paths must leave it
      // visibly untouched.
      stored.tight_possession = 50;
      std::vector<ControlValue> values = ShownValues(stored, edition);
      PutWrites(values, TierPresetWrites(tier));
      const PlayerRecord collected = CollectPlayer(stored, values, edition);
      PlayerRecord direct = stored;
      StoreTierPreset(direct, tier, edition);
      EXPECT_TRUE(PlayersEqual(collected, direct)) << TierName(tier) << " PES" << edition;
    }
  }
}

TEST(TierPresets, WriteTheStatEditsInIdOrderThenTheFiveValues) {
  const std::vector<ControlWrite> writes = TierPresetWrites(Tier::Silver);
  const std::span<const int> stats = StatEditIds();
  // Sizes are asserted, not just expected, because the loops below index both sequences and must
  // not run past their ends.
  ASSERT_EQ(stats.size(), 25u);
  ASSERT_EQ(writes.size(), stats.size() + 5);
  for (std::size_t i = 0; i < stats.size(); ++i) {
    EXPECT_EQ(writes[i].page, ViewPage::Stats);
    EXPECT_EQ(writes[i].id, stats[i]);
    if (i > 0) {
      // Strictly ascending ids also rule out duplicates.
      EXPECT_LT(stats[i - 1], stats[i]);
    }
  }
  const std::pair<ViewPage, int> tail[] = {
      {ViewPage::Stats, 1304}, {ViewPage::Main, 1132}, {ViewPage::Stats, 1306}, {ViewPage::Stats, 1300}, {ViewPage::Stats, 1302}};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(writes[stats.size() + k].page, tail[k].first);
    EXPECT_EQ(writes[stats.size() + k].id, tail[k].second);
  }
}

// The text is cut, not parsed: "123" becomes "12", "0x" stays although it is no number, and an
// empty text is written as empty.
TEST(SetAllStats, CopiesAtMostTwoCharactersUnchangedIntoEveryStatEdit) {
  const struct {
    std::u16string text, written;
  } cases[] = {{u"7", u"7"}, {u"77", u"77"}, {u"123", u"12"}, {u"", u""}, {u"0x", u"0x"}};
  for (const auto& c : cases) {
    const std::vector<ControlWrite> writes = SetAllStatsWrites(c.text);
    ASSERT_EQ(writes.size(), StatEditIds().size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].id, StatEditIds()[i]);
      EXPECT_EQ(writes[i].value, ControlValue::Text(c.written));
    }
  }
}

// The sum is held to 40 to 99, and text without a number counts as 0, so an empty edit plus 5
// gives 40. The "120" case shows that the whole text is read: 120 - 30 is 90, while its first two
// characters would give 12 - 30 and end at 40.
TEST(BumpStats, ReadsTheWholeTextAddsAndHoldsToTheStatRange) {
  const struct {
    std::u16string text;
    int32_t change;
    int bumped;
  } cases[] = {
      {u"97", 5, 99},   {u"45", -10, 40}, {u"", 5, 40},    {u"", -10, 40},  {u"60", 3, 63},
      {u"98", 1, 99},   {u"99", 1, 99},   {u"41", -1, 40}, {u"40", -1, 40}, {u"120", -30, 90},
      {u"7", 0, 40},    {u"abc", 10, 40}, {u"99999999999999999999", 5, 99},
      {u"-99999999999999999999", 5, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BumpedStat(c.text, c.change), c.bumped) << std::string(c.text.begin(), c.text.end()) << " " << c.change;
  }
  EXPECT_EQ(BumpedStat(u"99", std::numeric_limits<int32_t>::min()), 40);
  // 99 plus the largest change does not fit in 32 bits, so the addition has to be limited without
  // wrapping round to a negative number.
  EXPECT_EQ(BumpedStat(u"99", std::numeric_limits<int32_t>::max()), 99);
}

TEST(BumpStats, WritesEveryStatEditInIdOrder) {
  std::vector<std::u16string> texts(StatEditIds().size(), u"50");
  // Texts pair with the stat edits by index. One differing entry exposes a shift in that pairing:
  // 97 + 5 is held to 99, the others become 55.
  texts[3] = u"97";
  const std::vector<ControlWrite> writes = BumpStatsWrites(texts, 5);
  ASSERT_EQ(writes.size(), StatEditIds().size());
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].id, StatEditIds()[i]);
    EXPECT_EQ(writes[i].value, ControlValue::Text(i == 3 ? u"99" : u"55"));
  }
}

// Unlike the set-all text, the change is not cut to two characters. Numbers beyond 32 bits stop at
// the nearest limit, and empty or non-numeric text means no change.
TEST(BumpStats, TheChangeIsTheWholeTextAsANumber) {
  const struct {
    std::u16string text;
    int32_t change;
  } cases[] = {{u"-10", -10}, {u"3", 3}, {u"10", 10}, {u"", 0}, {u"x", 0}, {u"99999999999", std::numeric_limits<int32_t>::max()},
               {u"-99999999999", std::numeric_limits<int32_t>::min()}};
  for (const auto& c : cases) EXPECT_EQ(ParseStatChange(c.text), c.change);
}

}  // namespace
}  // namespace zem
