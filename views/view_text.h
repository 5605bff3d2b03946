// Text conversions of the editor's controls: numbers as the edits show and
// read them, the 8-bit text of shirt names and abbreviations, and names cut to
// what their entries hold. Controls hold UTF-16 text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zem {

// Reads a number the way the C library's strtol does in base 10: optional
// leading white space (space, \t \n \v \f \r), an optional sign, then decimal
// digits up to the first other character; no digits gives 0. Unlike strtol the
// value is accumulated in 64 bits and saturates at INT64_MIN / INT64_MAX, so
// that cutting it to a field's width afterwards is well defined.
int64_t ParseNumber(std::u16string_view text);

// The low `width_bits` (8, 16 or 32) bits of a value, as a field of that
// width keeps them.
uint32_t CutToWidth(int64_t value, int width_bits);

std::u16string FormatNumber(int64_t value);

// Windows-1252, the 8-bit text of shirt names and abbreviations. The five
// bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the control characters of the same number, so every byte reads
// as a character and writes back as itself.
char16_t CharOfByte(uint8_t byte);
// The byte of a character; none for a character outside the code page.
std::optional<uint8_t> ByteOfChar(char32_t c);
// Upper case where the code page holds the upper-case letter (a-z, the
// accented Latin-1 letters, š œ ž ÿ); every other character is returned as it
// is (ß and µ have no upper-case letter in the code page).
char32_t UpperCaseChar(char32_t c);

// The text of an 8-bit field, up to its terminator or its end, as characters.
std::u16string ShowByteText(std::span<const char> field);

// Writes at most `capacity` characters of `text` into `field`, each
// upper-cased when `upper_case` is set and converted to its byte; a character
// outside the code page (a surrogate pair counts as one character) becomes
// "?". A terminator always follows inside the field (the capacity is cut to
// field.size() - 1) and the rest of the field is zero-filled.
enum class LetterCase { Keep, Upper };
void CollectByteText(std::u16string_view text, std::size_t capacity, LetterCase letter_case, std::span<char> field);

// The longest start of `text` that has at most `max_units` UTF-16 code units
// and whose UTF-8 form has at most `max_utf8_bytes` bytes (an unpaired
// surrogate counts as the three bytes of U+FFFD that it is written as). A
// surrogate pair is never split; an embedded NUL ends the text.
std::u16string_view CutText(std::u16string_view text, std::size_t max_units, std::size_t max_utf8_bytes);

// What a text edit takes as it is typed: at most `units` UTF-16 code units
// and `utf8_bytes` bytes of UTF-8 (0: no bound), and only the characters that
// `accepts` lets through (null: every one).
struct TextLimit {
  std::size_t units = 0;
  std::size_t utf8_bytes = 0;
  bool (*accepts)(char32_t c) = nullptr;
};
// The part of `inserted` that an edit holding `kept` (its text without the
// selection that the insertion replaces) takes: the characters `accepts`
// refuses dropped, the rest cut to the room left, never inside a pair.
std::u16string FitTypedText(const TextLimit& limit, std::u16string_view kept, std::u16string_view inserted);

// A NUL-terminated UTF-16 array as text (the whole array when it has no
// terminator).
std::u16string_view TerminatedText(std::span<const char16_t> units);

// Writes `text` into `field` with a terminator and zero-fills the rest; text
// longer than field.size() - 1 units is cut there, never inside a pair.
void StoreText(std::u16string_view text, std::span<char16_t> field);

}  // namespace zem
