// A reader of one edition's field table made at compile time. The generic
// loop of ReadPlayerEntry looks up each row's byte, bit, width and record slot
// as it goes; here the table is a template argument, so every row becomes a
// load of the bytes it reaches, a shift, a mask and a store, all with constant
// operands, and the rows follow one another without a loop. It reads exactly
// what the loop reads, row by row in the table's order.
//
//   .read_fields = ReadUnrolledFields<kFields>,
#pragma once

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

template <const auto& kFields, std::size_t I>
inline void ReadRow(const uint8_t* entry, unsigned char* record) {
  constexpr PackedField f = kFields[I];
  static_assert(f.bit <= 7 && f.width >= 1 && f.width <= 32 && f.width <= f.slot.size * 8);
  static_assert(f.slot.size == 1 || f.slot.size == 4);
  const uint32_t v = ReadBitsAt(entry + f.byte, f.bit, f.width);
  if constexpr (f.slot.size == 1) {
    record[f.slot.offset] = static_cast<unsigned char>(v);
  } else {
    std::memcpy(record + f.slot.offset, &v, sizeof v);
  }
}

template <const auto& kFields, std::size_t... I>
inline void ReadRows(const uint8_t* entry, unsigned char* record, std::index_sequence<I...>) {
  (ReadRow<kFields, I>(entry, record), ...);
}

}  // namespace unrolled_detail

// The rows of `kFields` from `entry` (the whole entry, which the caller has
// checked lies inside the data) into `r`; record fields of no row keep their values.
template <const auto& kFields>
void ReadUnrolledFields(const uint8_t* entry, PlayerRecord& r) {
  unrolled_detail::ReadRows<kFields>(entry, reinterpret_cast<unsigned char*>(&r),
                                     std::make_index_sequence<std::size(kFields)>{});
}

}  // namespace zem
