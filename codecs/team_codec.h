// Team, squad and tactics entries: one generic reader and writer walk an
// entry's field table; edition-specific rules are small functions beside the
// tables (team_layouts.cpp). The table-level walk (which team an entry belongs
// to, which records are written) is in team_tables.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/team_record.h"

namespace zem {

// One packed field of an entry: bits `bit` .. `bit + width - 1` counted from
// byte `byte` of the entry (least significant bit first).
struct TeamPackedField {
  TeamField field;
  uint16_t byte;
  uint8_t bit;
  uint8_t width;
};

// A text field of an entry, `size` bytes with its terminator included; size 0
// for an entry without it.
struct TeamTextSlot {
  uint16_t offset;
  uint16_t size;
};

struct TeamEntryLayout {
  const char* label;  // e.g. "PES17/PES18 team"
  uint16_t entry_size;
  std::span<const TeamPackedField> fields;
  TeamTextSlot name;  // UTF-8 in the entry, UTF-16 in the record
  TeamTextSlot abbr;  // 8-bit text
  // Rules of the edition, run after the fields are read / on the copy that is
  // encoded, before its fields are written (with the entry as it was).
  void (*after_read)(TeamRecord& t);
  void (*before_write)(std::span<const uint8_t> entry, TeamRecord& t);
};

// The layouts of each edition (16..21); null for any other edition.
const TeamEntryLayout* TeamLayout(int edition);
const TeamEntryLayout* SquadLayout(int edition);
const TeamEntryLayout* TacticsLayout(int edition);
// The bits the edition's team, squad and tactics entries store for a field; a
// field they do not hold has the bits of its record slot.
int StoredFieldBits(int edition, TeamField f);

// Number of squad slots that the edition's squad entry holds (32 or 40), 0 for
// an unknown edition.
int SquadSlotsInFile(int edition);

// Whether a byte can stand in an abbreviation: printable, without lower case
// (0x21..0x5F). Decoding turns every other byte into a terminator.
bool IsAbbreviationByte(char c);

// Decodes the fields and texts of `entry` (layout.entry_size bytes) into `t`.
// Fields the layout does not hold keep their values; any bytes decode.
void ReadTeamFields(const TeamEntryLayout& layout, std::span<const uint8_t> entry, TeamRecord& t);

// Encodes the fields and texts of `t` over `entry`; every bit that belongs to
// no field keeps its value.
void WriteTeamFields(const TeamEntryLayout& layout, std::span<uint8_t> entry, TeamRecord t);

// Describes the first fault of a layout: a field outside its entry, wider than
// its record slot or of a bad start bit or width, two fields sharing a bit, or
// a text field overlapping a packed one or larger than the record holds.
// Empty when the layout is sound.
std::string CheckLayout(const TeamEntryLayout& layout);

}  // namespace zem
