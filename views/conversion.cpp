/*
 * Converts stored integers to the text of an edit and back. Showing adds the conversion's offset;
 * collecting takes it off again, clamps to what the edition stores and cuts to the field width.
 * CollectNumberEdit first compares with the shown text, so an untouched edit skips that path.
 */
#include "views/conversion.h"

#include <algorithm>

#include "views/view_text.h"

namespace zem {
namespace {

// The offset that a conversion adds for display.
int OffsetOf(Conversion c) {
  switch (c) {
    case Conversion::PlusOne: return 1;
    case Conversion::MinusSeven: return -7;
    default: return 0;
  }
}

}  // namespace

ValueKind ValueKindOf(Conversion c) {
  switch (c) {
    case Conversion::Index:
    case Conversion::SkinColour:
    case Conversion::PlayStyle:
    case Conversion::Shirttail:
      return ValueKind::Selection;
    case Conversion::Check:
    case Conversion::IsCopy:
    case Conversion::Captain:
      return ValueKind::Check;
    case Conversion::Grade:
      return ValueKind::Position;
    default:
      return ValueKind::Text;
  }
}

std::u16string ShowNumberText(Conversion c, uint32_t stored, int width_bits) {
  int64_t value = stored;
  // Widens the byte with its sign: a stored 246 shows as -10.
  if (c == Conversion::SignedNumber && width_bits == 8) value = static_cast<int8_t>(stored);
  return FormatNumber(value + OffsetOf(c));
}

NumberRange StoredNumberRange(Conversion c, int width_bits, int stored_bits) {
  // A stored_bits of 0, or one not below the width, falls back to the full width.
  const int bits = stored_bits > 0 && stored_bits < width_bits ? stored_bits : width_bits;
  if (c == Conversion::SignedNumber && bits == 8) return {-128, 127};
  return {0, (int64_t{1} << bits) - 1};
}

uint32_t CollectNumberText(Conversion c, std::u16string_view text, int width_bits, int stored_bits) {
  // Every field is at most 32 bits wide: bounding the parsed number far
  // beyond that first lets the offset be undone without overflow.
  constexpr int64_t kBound = int64_t{1} << 40;
  const int64_t typed = std::clamp<int64_t>(ParseNumber(text), -kBound, kBound);
  const NumberRange range = StoredNumberRange(c, width_bits, stored_bits);
  // PlusOne in 3 bits: "9" gives 8 and clamps to 7, while "0" gives -1 and clamps to 0.
  return CutToWidth(std::clamp<int64_t>(typed - OffsetOf(c), range.low, range.high), width_bits);
}

uint32_t CollectNumberEdit(Conversion c, std::u16string_view text, uint32_t stored, int width_bits, int stored_bits) {
  // Without this test a stored 20 in a field whose entry keeps 4 bits would come back as 15.
  if (text == ShowNumberText(c, stored, width_bits)) return stored;
  return CollectNumberText(c, text, width_bits, stored_bits);
}

}  // namespace zem
