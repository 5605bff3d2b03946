// Player table entries: one generic reader and writer walk an edition's field
// table; edition-specific conversions are small functions beside the table.
// Each edition's layout also carries a reader made from its table at compile
// time (codecs/unrolled_fields.h), which the reader uses for the packed fields.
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
  constexpr PackedField(PlayerField field, uint16_t byte, uint8_t bit, uint8_t width)
      : field(field), byte(byte), bit(bit), width(width), slot(SlotOf(field)) {}

  PlayerField field;
  uint16_t byte;
  uint8_t bit;
  uint8_t width;
  PlayerFieldSlot slot;  // where `field` lives in the record, looked up once
};

// Short names for the rows of the edition tables:
//   {F::finish, 18, 5, 7}, {P(kPosGK), 41, 5, 2}, {C(0), 47, 7, 1}, {S(28), 48, 7, 1}
namespace player_rows {
using F = PlayerField;
constexpr PlayerField P(Position p) { return PositionField(p); }
constexpr PlayerField C(int i) { return ComStyleField(i); }
constexpr PlayerField S(int i) { return SkillField(i); }
}  // namespace player_rows

// A text field of an entry, `size` bytes with its terminator included (0: the
// entry holds no such text). Decoding keeps at most `size` - 1 characters (for
// a name: UTF-16 code units), so that every text read from an entry fits back
// into it. Writing puts the text and its terminator into the field; the bytes
// after the terminator keep their values unless `zero_tail` asks for zeros.
struct TextSlot {
  uint16_t offset;
  uint16_t size;
  bool zero_tail = false;
};

// How one table's entry maps onto a PlayerRecord.
//
// Writing changes the bits of the tabled fields and the texts, nothing else.
// The older editions' writers compose every byte that holds a field from the
// record; their bits that belong to no field keep their decrypted values, so
// such a byte comes out exactly as a write of each field into it does, and an
// unedited record re-encodes to the bytes it was decoded from.
struct PlayerEntryLayout {
  const char* label;  // e.g. "PES20/PES21"
  uint16_t entry_size;
  std::span<const PackedField> fields;
  TextSlot name;        // UTF-8 in the entry, UTF-16 in the record
  TextSlot shirt_name;  // 8-bit text
  // Conversions of the edition, run after the fields are read / before they
  // are written (on the copy that is encoded, so the record keeps its values).
  void (*after_read)(std::span<const uint8_t> entry, PlayerRecord& r) = nullptr;
  void (*before_write)(PlayerRecord& r) = nullptr;
  // For a second table whose entries name their player: the offset of the
  // 32-bit player id stored in the entry, -1 for none. An entry whose id
  // differs from the record's `player_id` belongs to another player: it is
  // neither decoded nor written. The stored id itself is never written.
  int16_t owner_id_at = -1;
  // Only records that are both `changed` and `listed` are written.
  bool writes_listed_only = false;
  // The packed fields of `fields` read by code made for that very table at
  // compile time (ReadUnrolledFields, codecs/unrolled_fields.h); null: the
  // reader walks `fields`. Both give the same record; this one is faster.
  void (*read_fields)(const uint8_t* entry, PlayerRecord& r) = nullptr;
};

// The PES20 and PES21 entry (312 bytes); both editions share it.
const PlayerEntryLayout& Pes20PlayerLayout();
const PlayerEntryLayout& Pes19PlayerLayout();  // 188 bytes
const PlayerEntryLayout& Pes18PlayerLayout();  // 188 bytes
const PlayerEntryLayout& Pes17PlayerLayout();  // 188 bytes
// PES16 keeps a player in two tables, entry k of each for player k: the player
// table (112 bytes) and the appearance table (72 bytes, from edited_face on).
const PlayerEntryLayout& Pes16PlayerLayout();
const PlayerEntryLayout& Pes16AppearanceLayout();

// The custom skin colour (7) of the editions from PES18 on, which have none:
// it opens as 0 and marks the record changed, so that the next save corrects
// the file; a record that holds 7 is written as 0 and keeps its value.
void OpenCustomSkinAsZero(std::span<const uint8_t> entry, PlayerRecord& r);
void WriteCustomSkinAsZero(PlayerRecord& r);

// Decodes the entry at `cursor` into `r` and moves the cursor to the next
// entry. Fields the edition does not hold keep their values, as do all fields
// of `r` when the entry names another player (owner_id_at). Any byte pattern
// decodes; texts come out terminated inside their arrays. Returns false,
// reading nothing and leaving the cursor, when the entry does not lie wholly
// inside `data`.
bool ReadPlayerEntry(const PlayerEntryLayout& layout, std::span<const uint8_t> data, BitCursor& cursor,
                     PlayerRecord& r);

// Encodes `r` over the entry at `cursor` if the layout writes it (`changed`
// set; `listed` too where the layout asks; an entry that names another player
// is never written), and moves the cursor to the next entry. Bits that belong
// to no field keep their values. Returns false, writing nothing and leaving the cursor, when the entry
// does not lie wholly inside `data`.
bool WritePlayerEntry(const PlayerEntryLayout& layout, std::span<uint8_t> data, BitCursor& cursor,
                      PlayerRecord r);

// Describes the first fault of a layout: a field outside its entry, wider than
// its record slot or of a bad start bit or width, two fields sharing a bit, a
// text field overlapping a packed one or larger than the record holds, or an
// owner id outside the entry or overlapping a field. Empty when the layout is sound.
std::string CheckLayout(const PlayerEntryLayout& layout);

}  // namespace zem
