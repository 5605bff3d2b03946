/*
 * Gives access to player records by field and compares, copies and serializes them. The block list
 * is expanded with a separate pair of macros for comparing, copying and applying, so a member
 * added to the list takes part in all three. Serializing and parsing walk PlayerField through the
 * header's compile-time tables instead, and handle the two texts separately because texts have no
 * PlayerField value.
 */
#include "model/player_record.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "model/field_values.h"

namespace zem {
namespace {

using player_detail::kTables;



// Built-in arrays cannot be assigned, so they go element by element, texts included with whatever
// follows their terminator.
template <class T>
void CopyValue(T& to, const T& from) {
  if constexpr (std::is_array_v<T>) {
    std::copy(std::begin(from), std::end(from), std::begin(to));
  } else {
    to = from;
  }
}

// The letter comes from the block list; kAllSettings has both bits set, so either letter passes,
// and kNoSettings lets neither through.
constexpr bool InGroup(char group, SettingsGroups groups) {
  return (group == 'G' && (groups & kGameplaySettings)) ||
         (group == 'A' && (groups & kAestheticSettings));
}

// Shifting keeps the byte order the same on any host: 0x1234 with size 2 is written as 34 12.
void PutLE(uint8_t* p, uint32_t v, std::size_t size) {
  for (std::size_t b = 0; b < size; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
}

uint32_t GetLE(const uint8_t* p, std::size_t size) {
  uint32_t v = 0;
  for (std::size_t b = 0; b < size; ++b) v |= static_cast<uint32_t>(p[b]) << (8 * b);
  return v;
}

}  // namespace

const char* FieldName(PlayerField f) { return kTables.name[static_cast<int>(f)]; }

std::size_t BlockOffsetOf(PlayerField f) { return kTables.block_offset[static_cast<int>(f)]; }
std::size_t BlockOffsetOfName() { return kTables.name_offset; }
std::size_t BlockOffsetOfShirtName() { return kTables.shirt_name_offset; }

uint32_t GetField(const PlayerRecord& r, PlayerField f) {
  const PlayerFieldSlot s = SlotOf(f);
  const auto* p = reinterpret_cast<const unsigned char*>(&r) + s.offset;
  // Number fields are 1 or 4 bytes wide; a 2-byte member in the list would be read past its end
  // here.
  if (s.size == 1) return *p;
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void SetField(PlayerRecord& r, PlayerField f, uint32_t value) {
  const PlayerFieldSlot s = SlotOf(f);
  auto* p = reinterpret_cast<unsigned char*>(&r) + s.offset;
  if (s.size == 1) {
    *p = static_cast<unsigned char>(value);
  } else {
    std::memcpy(p, &value, sizeof value);
  }
}

void ResetPlayer(PlayerRecord& r) {
  r = PlayerRecord{};
  r.listed = 1;
  r.team_index = -1;
}

PlayerRecord NewPlayer() {
  PlayerRecord r;
  ResetPlayer(r);
  return r;
}

bool PlayersEqual(const PlayerRecord& a, const PlayerRecord& b) {
#define ZEM_EQ_NUM(m, n, g, c) \
  if ((c) && !SameNumbers(a.m, b.m)) return false;
#define ZEM_EQ_TEXT(m, g) \
  if (!SameText(a.m, b.m)) return false;
  ZEM_PLAYER_BLOCK(ZEM_EQ_NUM, ZEM_EQ_TEXT)
#undef ZEM_EQ_NUM
#undef ZEM_EQ_TEXT
  return a.player_id == b.player_id;
}

PlayerRecord& CopyPlayerData(const PlayerRecord& source, PlayerRecord& destination) {
#define ZEM_COPY_NUM(m, n, g, c) CopyValue(destination.m, source.m);
#define ZEM_COPY_TEXT(m, g) CopyValue(destination.m, source.m);
  ZEM_PLAYER_BLOCK(ZEM_COPY_NUM, ZEM_COPY_TEXT)
#undef ZEM_COPY_NUM
#undef ZEM_COPY_TEXT
  return destination;
}

void ApplyPlayerData(PlayerRecord& target, PlayerRecord block, SettingsGroups groups) {
#define ZEM_APPLY_NUM(m, n, g, c) \
  if (InGroup(#g[0], groups)) CopyValue(target.m, block.m);
#define ZEM_APPLY_TEXT(m, g) \
  if (InGroup(#g[0], groups)) CopyValue(target.m, block.m);
  ZEM_PLAYER_BLOCK(ZEM_APPLY_NUM, ZEM_APPLY_TEXT)
#undef ZEM_APPLY_NUM
#undef ZEM_APPLY_TEXT
  target.changed = 1;
}

void SerializePlayerBlock(const PlayerRecord& r, std::span<uint8_t, kPlayerBlockSize> out) {
  // Aligning the values leaves gaps that no write below touches, so they are cleared first.
  std::fill(out.begin(), out.end(), uint8_t{0});
  // player_id follows the last block field in the enum and has table offset 0, so going one
  // further would overwrite nationality.
  for (int i = 0; i < static_cast<int>(PlayerField::player_id); ++i) {
    const auto f = static_cast<PlayerField>(i);
    PutLE(out.data() + BlockOffsetOf(f), GetField(r, f), SlotOf(f).size);
  }
  uint8_t* name = out.data() + kTables.name_offset;
  for (int k = 0; k < kPlayerNameUnits; ++k) PutLE(name + 2 * k, r.name[k], 2);
  std::memcpy(out.data() + kTables.shirt_name_offset, r.shirt_name, kShirtNameBytes);
}

void ParsePlayerBlock(std::span<const uint8_t, kPlayerBlockSize> in, PlayerRecord& r) {
  for (int i = 0; i < static_cast<int>(PlayerField::player_id); ++i) {
    const auto f = static_cast<PlayerField>(i);
    SetField(r, f, GetLE(in.data() + BlockOffsetOf(f), SlotOf(f).size));
  }
  const uint8_t* name = in.data() + kTables.name_offset;
  for (int k = 0; k < kPlayerNameUnits; ++k) r.name[k] = static_cast<char16_t>(GetLE(name + 2 * k, 2));
  std::memcpy(r.shirt_name, in.data() + kTables.shirt_name_offset, kShirtNameBytes);
  // A name that fills all 61 units loses its last one here, so readers find an end inside the
  // array.
  r.name[kPlayerNameUnits - 1] = 0;
  r.shirt_name[kShirtNameBytes - 1] = 0;
}

}  // namespace zem
