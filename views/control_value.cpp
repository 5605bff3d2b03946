/*
 * Builds each kind of control value from a default one, setting only the fields that kind uses, so
 * equality never trips over leftovers.
 */
#include "views/control_value.h"

#include <utility>

namespace zem {

ControlValue ControlValue::Text(std::u16string text) {
  ControlValue v;
  v.kind = ValueKind::Text;
  v.text = std::move(text);
  return v;
}

ControlValue ControlValue::Selection(int64_t index, int64_t items) {
  // Tested before the narrowing to 32 bits: with 3 items, index 4294967296 gives no selection
  // instead of wrapping to entry 0.
  if (index < 0 || index >= items) return NoSelection();
  ControlValue v;
  v.kind = ValueKind::Selection;
  v.index = static_cast<int32_t>(index);
  v.hasSelection = true;
  return v;
}

ControlValue ControlValue::NoSelection() {
  ControlValue v;
  v.kind = ValueKind::Selection;
  return v;
}

ControlValue ControlValue::Check(bool checked) {
  ControlValue v;
  v.kind = ValueKind::Check;
  v.checked = checked;
  return v;
}

ControlValue ControlValue::Position(int32_t position, bool moved) {
  ControlValue v;
  v.kind = ValueKind::Position;
  // Stored unchecked, unlike a selection's index.
  v.index = position;
  v.moved = moved;
  return v;
}

}  // namespace zem
