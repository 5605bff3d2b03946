// Random valid UTF-8 for the codec round trips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

namespace zem::test {

// Random valid UTF-8 of at most `max_bytes` bytes, from ASCII to four-byte forms.
inline std::vector<uint8_t> RandomUtf8(std::mt19937& rng, std::size_t max_bytes) {
  // The pool has characters of each encoded length from one to four bytes and neither a zero nor a
  // surrogate, so the result is valid and holds no terminator.
  static const char32_t pool[] = {U'a', U'Z', U' ', U'é', U'ß', U'Ł', U'Ж', U'€', U'中', U'한', U'\U0001F600', U'\U00010348'};
  std::vector<uint8_t> out;
  const std::size_t want = rng() % (max_bytes + 1);
  while (true) {
    const char32_t cp = pool[rng() % std::size(pool)];
    uint8_t b[4];
    std::size_t n;
    if (cp < 0x80) {
      b[0] = uint8_t(cp);
      n = 1;
    } else if (cp < 0x800) {
      // For é, U+00E9, this gives 0xC3 0xA9: 0xE9 >> 6 is 3 and the low six bits are 0x29.
      b[0] = uint8_t(0xC0 | cp >> 6);
      b[1] = uint8_t(0x80 | (cp & 0x3F));
      n = 2;
    } else if (cp < 0x10000) {
      b[0] = uint8_t(0xE0 | cp >> 12);
      b[1] = uint8_t(0x80 | (cp >> 6 & 0x3F));
      b[2] = uint8_t(0x80 | (cp & 0x3F));
      n = 3;
    } else {
      b[0] = uint8_t(0xF0 | cp >> 18);
      b[1] = uint8_t(0x80 | (cp >> 12 & 0x3F));
      b[2] = uint8_t(0x80 | (cp >> 6 & 0x3F));
      b[3] = uint8_t(0x80 | (cp & 0x3F));
      n = 4;
    }
    // A character that does not fit is dropped whole, so the result can end up to three bytes
    // short of want.
    if (out.size() + n > want) break;
    out.insert(out.end(), b, b + n);
  }
  return out;
}

}  // namespace zem::test
