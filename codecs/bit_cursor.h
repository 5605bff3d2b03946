// Least-significant-bit-first bit fields, as every EDIT entry packs them.
//
// A field (start, width) at the cursor's byte p is bits 8p+start .. 8p+start+width-1
// of the data read as one long little-endian number. The cursor carries no bit
// position: each field names its own start bit, and after a field the cursor has
// moved by (start + width) / 8 bytes, so consecutive fields whose start bits
// continue one another form one bit stream.
//
// The data is a bounded view. A field that reaches outside it is a fault of the
// caller: codecs check the whole entry against the view once, before walking
// its fields, and the field tables are checked against their entry size.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>

namespace zem {

struct BitCursor {
  int32_t pos = 0;  // byte position in the data
};

namespace bits_detail {

inline int BytesReached(int start, int width) { return (start + width + 7) / 8; }

// Loads / stores exactly the n (1..5) bytes a field reaches, little-endian.
// Fixed-size copies per case let the compiler use plain loads and stores.
inline uint64_t LoadLE(const uint8_t* p, int n) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t v = 0;
    switch (n) {
      case 1: v = p[0]; break;
      case 2: { uint16_t x; std::memcpy(&x, p, 2); v = x; break; }
      case 3: { uint16_t x; std::memcpy(&x, p, 2); v = x | uint64_t{p[2]} << 16; break; }
      case 4: { uint32_t x; std::memcpy(&x, p, 4); v = x; break; }
      default: { uint32_t x; std::memcpy(&x, p, 4); v = x | uint64_t{p[4]} << 32; break; }
    }
    return v;
  } else {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
  }
}

inline void StoreLE(uint8_t* p, uint64_t v, int n) {
  if constexpr (std::endian::native == std::endian::little) {
    switch (n) {
      case 1: p[0] = static_cast<uint8_t>(v); break;
      case 2: { const auto x = static_cast<uint16_t>(v); std::memcpy(p, &x, 2); break; }
      case 3: { const auto x = static_cast<uint16_t>(v); std::memcpy(p, &x, 2); p[2] = static_cast<uint8_t>(v >> 16); break; }
      case 4: { const auto x = static_cast<uint32_t>(v); std::memcpy(p, &x, 4); break; }
      default: { const auto x = static_cast<uint32_t>(v); std::memcpy(p, &x, 4); p[4] = static_cast<uint8_t>(v >> 32); break; }
    }
  } else {
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

inline uint64_t Mask(int width) { return (uint64_t{1} << width) - 1; }

}  // namespace bits_detail

// A 16-bit little-endian number at byte `at`, which the caller has checked
// lies inside the data (the files' player and team counts).
inline uint32_t ReadLE16(std::span<const uint8_t> data, std::size_t at) {
  return static_cast<uint32_t>(bits_detail::LoadLE(data.data() + at, 2));
}
inline void WriteLE16(std::span<uint8_t> data, std::size_t at, uint32_t value) {
  bits_detail::StoreLE(data.data() + at, value, 2);
}

// Where `count` entries of `entry_size` bytes from `offset` end, in 64 bits
// (no product or sum of 32-bit values can wrap), and whether they end inside
// `data_size` bytes.
constexpr uint64_t TableEnd(uint64_t offset, uint64_t count, uint64_t entry_size) { return offset + count * entry_size; }
constexpr bool TableFits(uint64_t offset, uint64_t count, uint64_t entry_size, uint64_t data_size) {
  return TableEnd(offset, count, entry_size) <= data_size;
}

// Reads the field without moving a cursor: `p` is the field's first byte.
// Only the bytes the field reaches are read.
inline uint32_t ReadBitsAt(const uint8_t* p, int start, int width) {
  const int n = bits_detail::BytesReached(start, width);
  return static_cast<uint32_t>((bits_detail::LoadLE(p, n) >> start) & bits_detail::Mask(width));
}

// Writes the low `width` bits of `value`; every other bit of the touched bytes
// keeps its value, and bytes the field does not reach are not touched.
inline void WriteBitsAt(uint8_t* p, uint32_t value, int start, int width) {
  const int n = bits_detail::BytesReached(start, width);
  const uint64_t mask = bits_detail::Mask(width) << start;
  const uint64_t old = bits_detail::LoadLE(p, n);
  const uint64_t v = (old & ~mask) | ((static_cast<uint64_t>(value) << start) & mask);
  bits_detail::StoreLE(p, v, n);
}

// start 0..7, width 1..32.
inline uint32_t ReadBits(int start, int width, BitCursor& cursor, std::span<const uint8_t> data) {
  assert(start >= 0 && start <= 7 && width >= 1 && width <= 32);
  assert(cursor.pos >= 0 &&
         static_cast<std::size_t>(cursor.pos) + bits_detail::BytesReached(start, width) <= data.size());
  const uint32_t v = ReadBitsAt(data.data() + cursor.pos, start, width);
  cursor.pos += (start + width) / 8;
  return v;
}

inline void WriteBits(uint32_t value, int start, int width, BitCursor& cursor, std::span<uint8_t> data) {
  assert(start >= 0 && start <= 7 && width >= 1 && width <= 32);
  assert(cursor.pos >= 0 &&
         static_cast<std::size_t>(cursor.pos) + bits_detail::BytesReached(start, width) <= data.size());
  WriteBitsAt(data.data() + cursor.pos, value, start, width);
  cursor.pos += (start + width) / 8;
}

}  // namespace zem
