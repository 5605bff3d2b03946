/*
 * Links record fields to player view controls by searching PlayerViewControls() in order, so the
 * first row with a field wins.
 */
#include "tools/view_fields.h"

namespace zem {

const PlayerControl* ControlOfField(PlayerField field) {
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.field == field) return &c;
  }
  return nullptr;
}

std::optional<ControlWrite> FieldWrite(PlayerField field, uint32_t value, int edition) {
  const PlayerControl* c = ControlOfField(field);
  if (!c) return std::nullopt;
  // ShowValue reads from a record, so the value goes through a throwaway one and no real player
  // changes.
  PlayerRecord scratch = NewPlayer();
  SetField(scratch, field, value);
  return ControlWrite{c->page, c->id, ShowValue(*c, scratch, edition)};
}

std::optional<ControlValue> FieldValueNow(PlayerField field, std::span<const ControlValue> player_values) {
  const auto table = PlayerViewControls();
  // Row i pairs with value i; stopping at the shorter list keeps both lookups in range.
  for (std::size_t i = 0; i < table.size() && i < player_values.size(); ++i) {
    if (table[i].field == field) return player_values[i];
  }
  return std::nullopt;
}

}  // namespace zem
