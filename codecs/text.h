// Text fields of the EDIT entries: names are UTF-8 in the file and UTF-16 in
// the records; shirt names and abbreviations are 8-bit text in both. Every
// field has a fixed size with room for the terminator; nothing is read or
// written outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zem {

// Decodes the UTF-8 text of `field`, up to its first zero byte or the field's
// end, into `out` and terminates it. Each ill-formed part of a sequence becomes
// one U+FFFD (the maximal-subpart rule). Text that does not fit in `out` with
// its terminator is cut before the first code point that would not fit, so a
// surrogate pair is never split. The rest of `out` is zero-filled.
void DecodeUtf8Field(std::span<const uint8_t> field, std::span<char16_t> out);

// Encodes the NUL-terminated UTF-16 `text` (a missing terminator ends it at the
// span's end) as UTF-8 with a terminator into `field`. An unpaired surrogate
// becomes U+FFFD. Text that does not fit with its terminator is cut at a code
// point boundary. Bytes after the terminator keep their values. Returns the
// number of text bytes written, terminator excluded.
std::size_t EncodeUtf8Field(std::span<const char16_t> text, std::span<uint8_t> field);

// 8-bit text: copies `field` up to its first zero byte into `out`, cut so that
// the terminator fits in `out`, and zero-fills the rest of `out`.
void DecodeByteTextField(std::span<const uint8_t> field, std::span<char> out);

// Copies the NUL-terminated `text` with its terminator into `field`, cut so
// that the terminator fits. Bytes after the terminator keep their values.
// Returns the number of text bytes written.
std::size_t EncodeByteTextField(std::span<const char> text, std::span<uint8_t> field);

// UTF-16 text (up to its first NUL) as UTF-8, an unpaired surrogate as
// U+FFFD: a report's or a record's text for a terminal, a file or JSON.
std::string Utf8OfText(std::u16string_view text);

}  // namespace zem
