// How a control shows a stored value and how its value is read back: the
// conversions of the player and team views' tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "views/control_value.h"

namespace zem {

enum class Conversion : uint8_t {
  // Numbers in edits. Shown as decimal text (unsigned fields as unsigned),
  // read back whole with ParseNumber and clamped to what the edition's entry
  // stores for the field, so every stored value shows and reads back as
  // itself and a number typed beyond the range is stored as its nearest end.
  Number,
  SignedNumber,  // the stored byte shown as signed (team colours)
  PlusOne,       // shown one higher: weak foot, form, injury, motions
  MinusSeven,    // shown seven lower: physique 0..14 shows -7..7
  // Combos. A stored value without an entry shows no selection, and a combo
  // without a selection keeps the stored value.
  Index,       // entry = stored value
  SkinColour,  // Index over the edition's list (no "Custom" from PES18)
  PlayStyle,   // Index through the edition's style list (PES16 has no code 16)
  Shirttail,   // Index; any entry but 0 reads back as 1
  // Check boxes.
  Check,   // checked when non-zero; reads back 1 or 0
  IsCopy,  // Check of is_copy; checking sets the copy-settings flags too
  // Trackbars: a stored grade the trackbar cannot show stays unless the
  // trackbar was moved.
  Grade,
  // Texts.
  PlayerName,    // UTF-16, cut to what the edition's entry holds
  ShirtName,     // 8-bit, upper case, cut to the edition's capacity
  TeamName,      // UTF-16; a change sets name_edited
  Abbreviation,  // 8-bit, upper case, 3 characters; a change sets name_edited
  // Team numbers with rules of their own.
  ShirtNumber,  // the shown player's slot; PES16-PES18 hold at most 231
  StadiumId,    // Number; a change sets stadium_edited
  Captain,      // checked when the captain slot holds the shown player; never read back
};

ValueKind ValueKindOf(Conversion c);

// The text of a stored number (Number, SignedNumber, PlusOne, MinusSeven and
// the team numbers) for a field of `width_bits` bits.
std::u16string ShowNumberText(Conversion c, uint32_t stored, int width_bits);
// The range of stored values of a number conversion for a field of
// `width_bits` bits in the record of which the edition's entry stores
// `stored_bits` (at most the width): 0 .. 2^bits - 1, and for SignedNumber
// on a whole byte -128 .. 127 (stored as the byte).
struct NumberRange {
  int64_t low, high;
  friend bool operator==(const NumberRange&, const NumberRange&) = default;
};
NumberRange StoredNumberRange(Conversion c, int width_bits, int stored_bits);
// The stored value of a number's text: ParseNumber, the offset undone,
// clamped to StoredNumberRange (below it, a negative or an empty text's 0
// shown one higher, the low end) and cut to the width.
uint32_t CollectNumberText(Conversion c, std::u16string_view text, int width_bits, int stored_bits);
// What a number's edit collects to over the `stored` value: the stored value
// while the text is the one it shows (a visit changes nothing, not even a
// value beyond the range), else CollectNumberText.
uint32_t CollectNumberEdit(Conversion c, std::u16string_view text, uint32_t stored, int width_bits, int stored_bits);

}  // namespace zem
