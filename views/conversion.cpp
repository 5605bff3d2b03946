#include "views/conversion.h"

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
  if (c == Conversion::SignedNumber && width_bits == 8) value = static_cast<int8_t>(stored);
  return FormatNumber(value + OffsetOf(c));
}

uint32_t CollectNumberText(Conversion c, std::u16string_view text, int width_bits) {
  // Wrapping arithmetic keeps the low bits that the cut keeps, for any number.
  const uint64_t value = static_cast<uint64_t>(ParseNumber(text)) - static_cast<uint64_t>(int64_t{OffsetOf(c)});
  return CutToWidth(static_cast<int64_t>(value), width_bits);
}

}  // namespace zem
