/*
 * Builds the control writes for presets, set-all and bump, using the player view's table to find
 * each control. Values travel as text, the form the edits hold, and numbers pass through
 * FormatNumber on the way. StoreTierPreset feeds the same text to CollectValue, so a scripted
 * preset follows the path of a collected one.
 */
#include "tools/stat_tools.h"

#include <algorithm>
#include <limits>

#include "tools/view_fields.h"
#include "views/player_view.h"
#include "views/view_text.h"

namespace zem {
namespace {

using F = PlayerField;

constexpr std::size_t kCopiedCharacters = 2;  // the stat edits hold two digits

std::vector<int> BuildStatEditIds() {
  std::vector<int> ids;
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.page == ViewPage::Stats && c.conversion == Conversion::Number) ids.push_back(c.id);
  }
  // Sorted because the table's order need not be by id, and BumpStatsWrites pairs texts with ids
  // by position.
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

// Built on the first call and kept until the program ends, so the returned span stays valid.
std::span<const int> StatEditIds() {
  static const std::vector<int> ids = BuildStatEditIds();
  return ids;
}

std::vector<ControlWrite> TierPresetWrites(Tier tier) {
  std::vector<ControlWrite> writes;
  for (const TierRow& row : kTierRows) {
    const PlayerControl* c = ControlOfField(row.field);
    if (c) writes.push_back({c->page, c->id, ControlValue::Text(FormatNumber(row.Of(tier)))});
  }
  return writes;
}

void StoreTierPreset(PlayerRecord& r, Tier tier, int edition) {
  for (const TierRow& row : kTierRows) {
    const PlayerControl* c = ControlOfField(row.field);
    if (c && c->collected.Has(edition)) {
      CollectValue(*c, ControlValue::Text(FormatNumber(row.Of(tier))), edition, r);
    }
  }
}

// Starting at 0, substr shortens the count for a short text instead of throwing. The result points
// into the caller's text.
std::u16string_view FirstCharacters(std::u16string_view text, std::size_t n) { return text.substr(0, n); }

// The text is not checked or clamped: "100" puts "10" into each edit.
std::vector<ControlWrite> SetAllStatsWrites(std::u16string_view text) {
  const std::u16string copied(FirstCharacters(text, kCopiedCharacters));
  std::vector<ControlWrite> writes;
  for (int id : StatEditIds()) writes.push_back(StatText(id, copied));
  return writes;
}

int32_t ParseStatChange(std::u16string_view text) {
  const int64_t v = ParseNumber(text);
  // Clamped before the cast, so a number too large for 32 bits becomes the nearest limit instead
  // of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// "95" with a change of 10 makes 105 and is held to 99; "42" with -10 makes 32 and is raised to
// 40.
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
    // An edit without a text counts as empty and still gets a write.
    const std::u16string_view text = i < texts.size() ? std::u16string_view(texts[i]) : std::u16string_view();
    writes.push_back(StatText(ids[i], FormatNumber(BumpedStat(text, change))));
  }
  return writes;
}

}  // namespace zem
