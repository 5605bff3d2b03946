/*
 * Moves one entry between its packed bytes and a TeamRecord by walking the rows of a layout, so
 * editions differ only in their tables and hooks. Reading runs fields, texts, then after_read;
 * writing runs before_write, fields, then texts. Neither tests the rows themselves: CheckLayout
 * does that separately.
 */
#include "codecs/team_codec.h"

#include <cassert>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/layout_check.h"
#include "codecs/text.h"

namespace zem {
namespace {

// Only printable characters without lower case survive: every other byte of
// the abbreviation becomes a terminator, so a lower-case first letter leaves
// it empty.
void KeepAbbrCharacters(TeamRecord& t) {
  for (char& c : t.abbr) {
    // Later bytes stay in place: "ABcD" becomes A, B, 0, D.
    if (!IsAbbreviationByte(c)) c = 0;
  }
}

}  // namespace

bool IsAbbreviationByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x21 && u < 0x60;
}

void ReadTeamFields(const TeamEntryLayout& layout, std::span<const uint8_t> entry, TeamRecord& t) {
  assert(entry.size() >= layout.entry_size);
  for (const TeamPackedField& f : layout.fields) {
    SetField(t, f.field, ReadBitsAt(entry.data() + f.byte, f.bit, f.width));
  }
  if (layout.name.size > 0) DecodeUtf8Field(entry.subspan(layout.name.offset, layout.name.size), t.name);
  if (layout.abbr.size > 0) {
    DecodeByteTextField(entry.subspan(layout.abbr.offset, layout.abbr.size), t.abbr);
    KeepAbbrCharacters(t);
  }
  // Last, so that it can override a field just read, as PES19 does with stadium_edited.
  if (layout.after_read) layout.after_read(t);
}

void WriteTeamFields(const TeamEntryLayout& layout, std::span<uint8_t> entry, TeamRecord t) {
  assert(entry.size() >= layout.entry_size);
  // Must precede the field writes: with name_edited 0 and the entry's bit 1, the PES17 hook copies
  // the 1 into `t`, which is then written back. The caller's record keeps its 0.
  if (layout.before_write) layout.before_write(entry, t);
  for (const TeamPackedField& f : layout.fields) {
    WriteBitsAt(entry.data() + f.byte, GetField(t, f.field), f.bit, f.width);
  }
  if (layout.name.size > 0) EncodeUtf8Field(t.name, entry.subspan(layout.name.offset, layout.name.size));
  if (layout.abbr.size > 0) EncodeByteTextField(t.abbr, entry.subspan(layout.abbr.offset, layout.abbr.size));
}

std::string CheckLayout(const TeamEntryLayout& layout) {
  BitOwners owners(layout.entry_size);
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const TeamPackedField& f = layout.fields[i];
    if (static_cast<int>(f.field) >= kTeamFieldCount) return "row " + std::to_string(i) + ": not a field";
    const std::string fault = CheckPackedRow(FieldName(f.field), f.byte, f.bit, f.width, SlotOf(f.field).size, owners,
                                             static_cast<int>(i));
    if (!fault.empty()) return fault;
  }
  // Owner numbers continue after the rows: with 11 rows, name is 11 and abbr 12.
  const int text = static_cast<int>(layout.fields.size());
  if (layout.name.size > 0 &&
      !owners.Claim(std::size_t{layout.name.offset} * 8, std::size_t{layout.name.size} * 8, text))
    return "name: outside the entry or overlapping a field";
  if (layout.abbr.size > 0 &&
      !owners.Claim(std::size_t{layout.abbr.offset} * 8, std::size_t{layout.abbr.size} * 8, text + 1))
    return "abbr: outside the entry or overlapping a field";
  // Bytes compare with UTF-16 units here because valid UTF-8 never decodes to more units than it
  // has bytes.
  if (layout.name.size > kTeamNameUnits || layout.abbr.size > kAbbrBytes)
    return "text field larger than the record holds";
  return {};
}

}  // namespace zem
