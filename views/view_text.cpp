/*
 * Converts between the UTF-16 text of controls and the numbers, 8-bit texts and UTF-16 arrays of
 * the records. Functions that cut text step through it by whole code points with CodePointAt, so
 * surrogate pairs stay together while units and UTF-8 bytes are counted separately. Byte texts
 * pass through CharOfByte and ByteOfChar, which share one table for the range where Windows-1252
 * differs from Latin-1. No state is kept between calls; the functions returning a string view
 * point into the caller's storage.
 */
#include "views/view_text.h"

#include <algorithm>
#include <limits>

namespace zem {
namespace {

// Bytes 0x80..0x9F of Windows-1252; the undefined five keep their own number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One character of UTF-16 text at `i`: its code point (an unpaired surrogate
// stands for itself) and how many units it takes.
struct CodePoint {
  char32_t value;
  std::size_t units;
};
// `i` must lie inside the text. The units D83D DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600 and a
// count of 2. A high surrogate at the end or before anything but a low one counts as one unit, so
// callers always advance.
CodePoint CodePointAt(std::u16string_view text, std::size_t i) {
  const char32_t c = text[i];
  if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
    return {0x10000 + ((c - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00), 2};
  }
  return {c, 1};
}

std::size_t Utf8Length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;  // unpaired surrogates are written as U+FFFD, 3 bytes too
  return 4;
}

}  // namespace

int64_t ParseNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // The magnitude, stopped at the largest one the sign allows.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const uint64_t digit = text[i] - u'0';
    // The test runs before the multiplication, so nothing overflows. For a positive number,
    // 922337203685477580 followed by 7 gives exactly the limit, while a following 8 exceeds it and
    // is stopped there. Once at the limit, further digits leave it unchanged.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (!negative) return static_cast<int64_t>(magnitude);
  // A magnitude of 2^63 has no positive int64_t form to negate, so it is returned as the minimum
  // directly.
  return magnitude == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
}

// Negative values wrap as in two's complement: at 16 bits, -1 gives 65535 and 70000 gives 4464.
uint32_t CutToWidth(int64_t value, int width_bits) {
  const uint64_t bits = static_cast<uint64_t>(value);
  if (width_bits >= 32) return static_cast<uint32_t>(bits);
  return static_cast<uint32_t>(bits & ((uint64_t{1} << width_bits) - 1));
}

std::u16string FormatNumber(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

char16_t CharOfByte(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

// Characters U+0080 to U+009F go through the table as well: U+0081 has an entry and keeps its
// number, while U+0080 has none because that byte means U+20AC.
std::optional<uint8_t> ByteOfChar(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  for (int k = 0; k < 32; ++k) {
    if (kHighControls[k] == c) return static_cast<uint8_t>(0x80 + k);
  }
  return std::nullopt;
}

// Every letter changed here lands on one the code page holds, so upper-casing never turns a
// storable letter into "?" in CollectByteText.
char32_t UpperCaseChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ except ÷
  switch (c) {
    case 0x0161: return 0x0160;  // š
    case 0x0153: return 0x0152;  // œ
    case 0x017E: return 0x017D;  // ž
    case 0x00FF: return 0x0178;  // ÿ
    default: return c;
  }
}

std::u16string ShowByteText(std::span<const char> field) {
  std::u16string text;
  for (char b : field) {
    if (b == 0) break;
    text.push_back(CharOfByte(static_cast<uint8_t>(b)));
  }
  return text;
}

void CollectByteText(std::u16string_view text, std::size_t capacity, LetterCase letter_case, std::span<char> field) {
  // With an empty field, size() - 1 below would wrap to a huge capacity.
  if (field.empty()) return;
  capacity = std::min(capacity, field.size() - 1);
  std::size_t written = 0;
  for (std::size_t i = 0; i < text.size() && written < capacity;) {
    const CodePoint cp = CodePointAt(text, i);
    i += cp.units;
    if (cp.value == 0) break;
    const char32_t c = letter_case == LetterCase::Upper ? UpperCaseChar(cp.value) : cp.value;
    field[written++] = static_cast<char>(ByteOfChar(c).value_or('?'));
  }
  // At most size() - 1 bytes were written, so this fill always writes at least the terminator.
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(written), field.end(), char{0});
}

std::u16string_view CutText(std::u16string_view text, std::size_t max_units, std::size_t max_utf8_bytes) {
  std::size_t units = 0;
  std::size_t bytes = 0;
  while (units < text.size()) {
    const CodePoint cp = CodePointAt(text, units);
    if (cp.value == 0) break;
    const std::size_t b = Utf8Length(cp.value);
    // The first character that does not fit ends the text, even if a shorter one follows. With 4
    // bytes allowed, "aé€" stops after "aé", as the last character would bring 3 bytes to 6.
    if (units + cp.units > max_units || bytes + b > max_utf8_bytes) break;
    units += cp.units;
    bytes += b;
  }
  return text.substr(0, units);
}

std::u16string FitTypedText(const TextLimit& limit, std::u16string_view kept, std::u16string_view inserted) {
  constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();
  std::size_t keptBytes = 0;
  for (std::size_t i = 0; i < kept.size();) {
    const CodePoint cp = CodePointAt(kept, i);
    keptBytes += Utf8Length(cp.value);
    i += cp.units;
  }
  // A bound of 0 becomes the largest size. Text already at or over its bound leaves no room, where
  // a plain subtraction would wrap.
  const auto room = [](std::size_t bound, std::size_t used) {
    if (bound == 0) return kNoBound;
    return used < bound ? bound - used : 0;
  };
  const std::size_t roomUnits = room(limit.units, kept.size());
  const std::size_t roomBytes = room(limit.utf8_bytes, keptBytes);
  std::u16string out;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < inserted.size();) {
    const CodePoint cp = CodePointAt(inserted, i);
    i += cp.units;
    // Refused characters are dropped before the room is checked, so they use none of it. With 3
    // units allowed and "AB" kept, inserting " cd" under AbbreviationTakes yields "c"; the case is
    // left for collecting to change.
    if (limit.accepts && !limit.accepts(cp.value)) continue;
    const std::size_t b = Utf8Length(cp.value);
    if (out.size() + cp.units > roomUnits || bytes + b > roomBytes) break;
    out.append(inserted.substr(i - cp.units, cp.units));
    bytes += b;
  }
  return out;
}

std::u16string_view TerminatedText(std::span<const char16_t> units) {
  const auto end = std::find(units.begin(), units.end(), char16_t{0});
  return {units.data(), static_cast<std::size_t>(end - units.begin())};
}

void StoreText(std::u16string_view text, std::span<char16_t> field) {
  if (field.empty()) return;
  // Only the unit bound applies here; a caller with a byte limit cuts the text beforehand, as the
  // team name does.
  const std::u16string_view cut = CutText(text, field.size() - 1, std::numeric_limits<std::size_t>::max());
  std::copy(cut.begin(), cut.end(), field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(cut.size()), field.end(), char16_t{0});
}

}  // namespace zem
