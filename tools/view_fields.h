// The tools change the shown player through the controls of the player view:
// which control shows a field, and what it shows for a value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/player_record.h"
#include "views/control_value.h"
#include "views/player_view.h"

namespace zem {

// The player view's control of a field, or null for a field no control shows.
const PlayerControl* ControlOfField(PlayerField field);

// What the field's control shows for `value` in the edition (a combo entry,
// a check, a text), as a write into it; none for a field without a control.
std::optional<ControlWrite> FieldWrite(PlayerField field, uint32_t value, int edition);

// The value a control holds now, from the values of every player view row
// (PlayerViewControls() order); none for a field without a control or a
// missing value.
std::optional<ControlValue> FieldValueNow(PlayerField field, std::span<const ControlValue> player_values);

}  // namespace zem
