#include "tools/stat_tools.h"

#include <algorithm>
#include <limits>

#include "tools/view_fields.h"
#include "views/player_view.h"
#include "views/view_text.h"

namespace zem {
namespace {

using F = PlayerField;

// A tier's values as the controls show them, in writing order: the ability
// stats in the order of their edits, then the five values after them.
struct TierRow {
  PlayerField field;
  uint8_t gold, silver, regular;
};
constexpr TierRow kTierRows[] = {
    {F::atk, 99, 98, 94},
    {F::ball_ctrl, 99, 93, 85},
    {F::drib, 99, 93, 85},
    {F::lowpass, 99, 93, 85},
    {F::loftpass, 99, 93, 85},
    {F::finish, 99, 98, 97},
    {F::place_kick, 99, 93, 77},
    {F::swerve, 99, 98, 97},
    {F::header, 99, 93, 82},
    {F::def, 95, 88, 73},
    {F::ball_win, 99, 88, 66},
    {F::kick_pwr, 99, 93, 85},
    {F::speed, 99, 95, 80},
    {F::exp_pwr, 99, 93, 72},
    {F::body_ctrl, 99, 88, 86},
    {F::phys_cont, 99, 93, 73},
    {F::jump, 99, 93, 77},
    {F::stamina, 99, 93, 72},
    {F::gk, 99, 93, 77},
    {F::catching, 99, 93, 72},
    {F::clearing, 99, 93, 77},
    {F::reflex, 99, 93, 77},
    {F::cover, 99, 93, 77},
    {F::tight_possession, 99, 93, 77},
    {F::aggression, 99, 93, 77},
    {F::form, 8, 8, 4},
    {F::height, 181, 181, 181},
    {F::injury_resist, 1, 1, 1},
    {F::weak_foot_use, 4, 4, 4},
    {F::weak_foot_acc, 4, 4, 4},
};

uint8_t ShownValue(const TierRow& row, Tier tier) {
  switch (tier) {
    case Tier::Gold: return row.gold;
    case Tier::Silver: return row.silver;
    case Tier::Regular: return row.regular;
  }
  return row.regular;
}

constexpr std::size_t kCopiedCharacters = 2;  // the stat edits hold two digits

std::vector<int> BuildStatEditIds() {
  std::vector<int> ids;
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.page == ViewPage::Stats && c.conversion == Conversion::Number) ids.push_back(c.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

ControlWrite StatText(int id, std::u16string text) { return {ViewPage::Stats, id, ControlValue::Text(std::move(text))}; }

}  // namespace

const char* TierName(Tier tier) {
  switch (tier) {
    case Tier::Gold: return "gold";
    case Tier::Silver: return "silver";
    case Tier::Regular: return "regular";
  }
  return "";
}

std::span<const int> StatEditIds() {
  static const std::vector<int> ids = BuildStatEditIds();
  return ids;
}

std::vector<ControlWrite> TierPresetWrites(Tier tier) {
  std::vector<ControlWrite> writes;
  for (const TierRow& row : kTierRows) {
    const PlayerControl* c = ControlOfField(row.field);
    if (c) writes.push_back({c->page, c->id, ControlValue::Text(FormatNumber(ShownValue(row, tier)))});
  }
  return writes;
}

void StoreTierPreset(PlayerRecord& r, Tier tier, int edition) {
  for (const TierRow& row : kTierRows) {
    const PlayerControl* c = ControlOfField(row.field);
    if (c && c->collected.Has(edition)) {
      CollectValue(*c, ControlValue::Text(FormatNumber(ShownValue(row, tier))), edition, r);
    }
  }
}

std::u16string_view FirstCharacters(std::u16string_view text, std::size_t n) { return text.substr(0, n); }

std::vector<ControlWrite> SetAllStatsWrites(std::u16string_view text) {
  const std::u16string copied(FirstCharacters(text, kCopiedCharacters));
  std::vector<ControlWrite> writes;
  for (int id : StatEditIds()) writes.push_back(StatText(id, copied));
  return writes;
}

int32_t ParseStatChange(std::u16string_view text) {
  const int64_t v = ParseNumber(text);
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int BumpedStat(std::u16string_view text, int32_t change) {
  // ParseNumber saturates at the ends of 64 bits: hold it well inside them
  // first, so that adding the change cannot overflow.
  constexpr int64_t kFar = int64_t{1} << 40;
  const int64_t sum = std::clamp<int64_t>(ParseNumber(text), -kFar, kFar) + int64_t{change};
  return static_cast<int>(std::clamp<int64_t>(sum, kLowestStat, kHighestStat));
}

std::vector<ControlWrite> BumpStatsWrites(std::span<const std::u16string> texts, int32_t change) {
  std::vector<ControlWrite> writes;
  const std::span<const int> ids = StatEditIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::u16string_view text = i < texts.size() ? std::u16string_view(texts[i]) : std::u16string_view();
    writes.push_back(StatText(ids[i], FormatNumber(BumpedStat(text, change))));
  }
  return writes;
}

}  // namespace zem
