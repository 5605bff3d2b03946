/*
 * Moves one player between a fixed-size table entry and a PlayerRecord, with the layout deciding
 * where the bits go. Reading checks bounds and owner, fills the packed fields, then the texts,
 * then runs the edition's conversion; writing runs its conversion first and then encodes in the
 * same order. Both step the cursor by one entry even when they skip it, so a caller can walk a
 * table entry by entry. The layout check is separate and is not run by either of them.
 */
#include "codecs/player_codec.h"

#include <algorithm>
#include <vector>

#include "codecs/layout_check.h"
#include "codecs/text.h"

namespace zem {
namespace {

constexpr uint8_t kCustomSkinColour = 7;

// The sign test comes first because a negative position cast to unsigned would turn into a huge
// offset.
bool EntryFits(const PlayerEntryLayout& layout, std::size_t size, BitCursor cursor) {
  return cursor.pos >= 0 && TableFits(static_cast<uint64_t>(cursor.pos), 1, layout.entry_size, size);
}

// Reads 8 bytes when the entry has them after the field's first byte, which
// lets the compiler use one load; the bytes past the field are not used.
inline uint32_t ReadField(const uint8_t* entry, std::size_t entry_size, const PackedField& f) {
  const uint8_t* p = entry + f.byte;
  // An entry of 188 bytes takes this path up to byte 180 (180 + 8 = 188); later fields go through
  // ReadBitsAt, which keeps the load from running past the entry. A start bit of at most 7 plus 32
  // bits of width needs 39 bits, so one 64-bit load covers any field.
  if (f.byte + 8u <= entry_size) {
    uint64_t v;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, p, 8);
    } else {
      v = bits_detail::LoadLE(p, 8);
    }
    return static_cast<uint32_t>((v >> f.bit) & bits_detail::Mask(f.width));
  }
  return ReadBitsAt(p, f.bit, f.width);
}

inline void StoreSlot(PlayerRecord& r, PlayerFieldSlot s, uint32_t v) {
  auto* p = reinterpret_cast<unsigned char*>(&r) + s.offset;
  // A slot is either one byte or four: any size other than 1 copies four bytes, so a two-byte
  // member would spill into its neighbour.
  if (s.size == 1) {
    *p = static_cast<unsigned char>(v);
  } else {
    std::memcpy(p, &v, sizeof v);
  }
}

inline uint32_t LoadSlot(const PlayerRecord& r, PlayerFieldSlot s) {
  const auto* p = reinterpret_cast<const unsigned char*>(&r) + s.offset;
  if (s.size == 1) return *p;
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The stored id of a second table's entry names the player it belongs to.
inline bool BelongsTo(const PlayerEntryLayout& layout, const uint8_t* entry, const PlayerRecord& r) {
  return layout.owner_id_at < 0 || ReadBitsAt(entry + layout.owner_id_at, 0, 32) == r.player_id;
}

// An unchanged record leaves its entry untouched, texts included.
inline bool Writes(const PlayerEntryLayout& layout, const PlayerRecord& r) {
  return r.changed && (r.listed || !layout.writes_listed_only);
}

// Texts keep at most as many characters as their field holds besides the
// terminator; the rest of the record's array is zero.
template <class C, std::size_t N>
std::span<C> TextRoom(C (&text)[N], TextSlot slot) {
  // Taking the smaller of the two sizes keeps the span inside the record's array even if the
  // entry's field is larger.
  const std::size_t room = slot.size < N ? slot.size : N;
  std::fill(text + room, text + N, C{0});
  return std::span<C>(text, room);
}

// text_bytes is the count the encoder returned: with 6 in a 16-byte field, bytes 6..15 are
// cleared.
void ZeroTail(std::span<uint8_t> field, std::size_t text_bytes, TextSlot slot) {
  if (slot.zero_tail) std::fill(field.begin() + static_cast<std::ptrdiff_t>(text_bytes), field.end(), uint8_t{0});
}

}  // namespace

void OpenCustomSkinAsZero(std::span<const uint8_t>, PlayerRecord& r) {
  if (r.skin_color == kCustomSkinColour) {
    r.skin_color = 0;
    // Without this flag the writer would skip the record and the 7 would stay in the file.
    r.changed = 1;
  }
}

void WriteCustomSkinAsZero(PlayerRecord& r) {
  if (r.skin_color == kCustomSkinColour) r.skin_color = 0;
}

bool ReadPlayerEntry(const PlayerEntryLayout& layout, std::span<const uint8_t> data, BitCursor& cursor,
                     PlayerRecord& r) {
  if (!EntryFits(layout, data.size(), cursor)) return false;
  const std::span<const uint8_t> entry = data.subspan(static_cast<std::size_t>(cursor.pos), layout.entry_size);
  // The comparison uses the player_id already in the record, so the player table's entry has to be
  // read before the appearance entry. A mismatch still counts as success.
  if (!BelongsTo(layout, entry.data(), r)) {
    cursor.pos += layout.entry_size;
    return true;
  }
  if (layout.read_fields) {
    layout.read_fields(entry.data(), r);
  } else {
    for (const PackedField& f : layout.fields) {
      StoreSlot(r, f.slot, ReadField(entry.data(), entry.size(), f));
    }
  }
  if (layout.name.size) {
    DecodeUtf8Field(entry.subspan(layout.name.offset, layout.name.size), TextRoom(r.name, layout.name));
  }
  if (layout.shirt_name.size) {
    DecodeByteTextField(entry.subspan(layout.shirt_name.offset, layout.shirt_name.size),
                        TextRoom(r.shirt_name, layout.shirt_name));
  }
  // Runs last so that the conversion sees the decoded values and can override them.
  if (layout.after_read) layout.after_read(entry, r);
  cursor.pos += layout.entry_size;
  return true;
}

bool WritePlayerEntry(const PlayerEntryLayout& layout, std::span<uint8_t> data, BitCursor& cursor,
                      PlayerRecord r) {
  if (!EntryFits(layout, data.size(), cursor)) return false;
  const std::span<uint8_t> entry = data.subspan(static_cast<std::size_t>(cursor.pos), layout.entry_size);
  if (Writes(layout, r) && BelongsTo(layout, entry.data(), r)) {
    // r is a by-value copy, and the conversion must precede the loop, which loads the values to be
    // stored.
    if (layout.before_write) layout.before_write(r);
    for (const PackedField& f : layout.fields) {
      WriteBitsAt(entry.data() + f.byte, LoadSlot(r, f.slot), f.bit, f.width);
    }
    if (layout.name.size) {
      const std::span<uint8_t> field = entry.subspan(layout.name.offset, layout.name.size);
      ZeroTail(field, EncodeUtf8Field(r.name, field), layout.name);
    }
    if (layout.shirt_name.size) {
      const std::span<uint8_t> field = entry.subspan(layout.shirt_name.offset, layout.shirt_name.size);
      ZeroTail(field, EncodeByteTextField(r.shirt_name, field), layout.shirt_name);
    }
  }
  cursor.pos += layout.entry_size;
  return true;
}

std::string CheckLayout(const PlayerEntryLayout& layout) {
  BitOwners owners(layout.entry_size);
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const PackedField& f = layout.fields[i];
    const std::string fault = CheckPackedRow(FieldName(f.field), f.byte, f.bit, f.width, SlotOf(f.field).size, owners,
                                             static_cast<int>(i));
    if (!fault.empty()) return fault;
  }
  const int text = static_cast<int>(layout.fields.size());
  // Offsets and sizes are claimed in bits: a name at byte 52 with 46 bytes claims bits 416..783.
  // The numbers after the last row index identify the texts and the owner id.
  if (!owners.Claim(std::size_t{layout.name.offset} * 8, std::size_t{layout.name.size} * 8, text))
    return "name: outside the entry or overlapping a field";
  if (!owners.Claim(std::size_t{layout.shirt_name.offset} * 8, std::size_t{layout.shirt_name.size} * 8, text + 1))
    return "shirt_name: outside the entry or overlapping a field";
  if (layout.name.size > kPlayerNameUnits || layout.shirt_name.size > kShirtNameBytes)
    return "text field larger than the record holds";
  // Claiming the id's 32 bits stops a tabled field from overwriting the value that BelongsTo
  // compares.
  if (layout.owner_id_at >= 0 && !owners.Claim(std::size_t(layout.owner_id_at) * 8, 32, text + 2))
    return "owner id: outside the entry or overlapping a field";
  return {};
}

}  // namespace zem
