// A reader of one edition's field table made at compile time. The generic
// loop of ReadPlayerEntry looks up each row's byte, bit, width and record slot
// as it goes; here the table is a template argument, so every row becomes a
// load of the bytes it reaches, a shift, a mask and a store, all with constant
// operands, and the rows follow one another without a loop. It reads exactly
// what the loop reads, row by row in the table's order.
//
//   .read_fields = ReadUnrolledFields<kFields>,
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "codecs/bit_cursor.h"
#include "codecs/player_codec.h"
#include "model/player_record.h"

namespace zem {
namespace unrolled_detail {

#if defined(__GNUC__)
#define ZEM_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define ZEM_ALWAYS_INLINE inline
#endif

// The n bytes (1..5) from p as a little-endian number: one or two plain loads
// of the machine's own width (32 bits while the bytes fit in them), none past
// the n bytes.
template <int n>
ZEM_ALWAYS_INLINE auto LoadBytes(const uint8_t* p) {
  static_assert(n >= 1 && n <= 5);
  if constexpr (std::endian::native != std::endian::little) {
    const uint64_t v = bits_detail::LoadLE(p, n);
    if constexpr (n <= 4) return static_cast<uint32_t>(v);
    else return v;
  } else if constexpr (n == 1) {
    return uint32_t{p[0]};
  } else if constexpr (n == 2 || n == 3) {
    uint16_t x;
    std::memcpy(&x, p, 2);
    if constexpr (n == 2) return uint32_t{x};
    else return uint32_t{x} | uint32_t{p[2]} << 16;
  } else {
    uint32_t x;
    std::memcpy(&x, p, 4);
    if constexpr (n == 4) return x;
    else return uint64_t{x} | uint64_t{p[4]} << 32;
  }
}

template <const auto& kFields, std::size_t I>
ZEM_ALWAYS_INLINE void ReadRow(const uint8_t* entry, unsigned char* record) {
  constexpr PackedField f = kFields[I];
  static_assert(f.bit <= 7 && f.width >= 1 && f.width <= 32 && f.width <= f.slot.size * 8);
  static_assert(f.slot.size == 1 || f.slot.size == 4);
  constexpr int n = (f.bit + f.width + 7) / 8;  // the bytes the row reaches
  const auto bytes = LoadBytes<n>(entry + f.byte);
  constexpr auto mask = static_cast<decltype(bytes)>((uint64_t{1} << f.width) - 1);
  const auto v = static_cast<uint32_t>((bytes >> f.bit) & mask);
  if constexpr (f.slot.size == 1) {
    record[f.slot.offset] = static_cast<unsigned char>(v);
  } else {
    std::memcpy(record + f.slot.offset, &v, sizeof v);
  }
}

template <const auto& kFields, std::size_t... I>
ZEM_ALWAYS_INLINE void ReadRows(const uint8_t* entry, unsigned char* record, std::index_sequence<I...>) {
  (ReadRow<kFields, I>(entry, record), ...);
}

#undef ZEM_ALWAYS_INLINE

}  // namespace unrolled_detail

// The rows of `kFields` from `entry` (the whole entry, which the caller has
// checked lies inside the data) into `r`; record fields of no row keep their values.
template <const auto& kFields>
void ReadUnrolledFields(const uint8_t* entry, PlayerRecord& r) {
  unrolled_detail::ReadRows<kFields>(entry, reinterpret_cast<unsigned char*>(&r),
                                     std::make_index_sequence<std::size(kFields)>{});
}

}  // namespace zem
