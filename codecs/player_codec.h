// Player table entries: one generic reader and writer walk an edition's field
// table; edition-specific conversions are small functions beside the table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "codecs/bit_cursor.h"
#include "model/player_record.h"

namespace zem {

// One packed field of an entry: bits `bit` .. `bit + width - 1` counted from
// byte `byte` of the entry (least significant bit first).
struct PackedField {
  PlayerField field;
  uint16_t byte;
  uint8_t bit;
  uint8_t width;
};

// A text field of an entry, `size` bytes with its terminator included.
struct TextSlot {
  uint16_t offset;
  uint16_t size;
};

struct PlayerEntryLayout {
  const char* label;  // e.g. "PES20/PES21"
  uint16_t entry_size;
  std::span<const PackedField> fields;
  TextSlot name;        // UTF-8 in the entry, UTF-16 in the record
  TextSlot shirt_name;  // 8-bit text
  // Conversions of the edition, run after the fields are read / before they
  // are written (on the copy that is encoded, so the record keeps its values).
  void (*after_read)(std::span<const uint8_t> entry, PlayerRecord& r);
  void (*before_write)(PlayerRecord& r);
};

// The PES20 and PES21 entry (312 bytes); both editions share it.
const PlayerEntryLayout& Pes20PlayerLayout();

// Decodes the entry at `cursor` into `r` and moves the cursor to the next
// entry. Fields the edition does not hold keep their values. Returns false,
// reading nothing and leaving the cursor, when the entry does not lie wholly
// inside `data`.
bool ReadPlayerEntry(const PlayerEntryLayout& layout, std::span<const uint8_t> data, BitCursor& cursor,
                     PlayerRecord& r);

// Encodes `r` over the entry at `cursor` if its `changed` flag is set (bits that
// belong to no field keep their values), and moves the cursor to the next
// entry. Returns false, writing nothing and leaving the cursor, when the entry
// does not lie wholly inside `data`.
bool WritePlayerEntry(const PlayerEntryLayout& layout, std::span<uint8_t> data, BitCursor& cursor,
                      PlayerRecord r);

// Describes the first fault of a layout: a field outside its entry, wider than
// its record slot or of a bad start bit or width, two fields sharing a bit, or
// a text field overlapping a packed one. Empty when the layout is sound.
std::string CheckLayout(const PlayerEntryLayout& layout);

}  // namespace zem
