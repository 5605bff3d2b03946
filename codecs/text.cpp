#include "codecs/text.h"

#include <cstring>

namespace zem {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i..n); returns the number of bytes taken (at
// least 1). Ill-formed input yields U+FFFD and takes the longest prefix that
// could have started a valid sequence.
std::size_t NextCodePoint(const uint8_t* s, std::size_t n, std::size_t i, char32_t& cp) {
  const uint8_t b = s[i];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  int need;
  uint8_t lo = 0x80, hi = 0xBF;
  char32_t value;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    value = b & 0x0F;
    if (b == 0xE0) lo = 0xA0;  // no overlong forms
    if (b == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    value = b & 0x07;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    cp = kReplacement;
    return 1;
  }
  std::size_t taken = 1;
  for (int k = 0; k < need; ++k) {
    if (i + taken >= n) break;
    const uint8_t c = s[i + taken];
    if (c < lo || c > hi) break;
    value = (value << 6) | (c & 0x3F);
    ++taken;
    lo = 0x80;
    hi = 0xBF;
  }
  cp = (taken == static_cast<std::size_t>(need) + 1) ? value : kReplacement;
  return taken;
}

}  // namespace

void DecodeUtf8Field(std::span<const uint8_t> field, std::span<char16_t> out) {
  if (out.empty()) return;
  const uint8_t* s = field.data();
  const std::size_t room = out.size() - 1;
  // Bytes below 0x80 are code points of their own, one code unit each. While
  // eight bytes in a row are such and none is the terminator, they are
  // widened at once (up to the room: within it, units and bytes go in step).
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  const std::size_t reach = field.size() < room ? field.size() : room;
  std::size_t w = 0;
  for (; w + 8 <= reach; w += 8) {
    uint64_t v;
    std::memcpy(&v, s + w, 8);
    if ((v | ((v - kOnes) & ~v)) & kHigh) break;  // a byte >= 0x80, or a zero byte
    for (std::size_t k = 0; k < 8; ++k) out[w + k] = static_cast<char16_t>(s[w + k]);
  }
  std::size_t n = w;  // the text ends at the first zero byte
  while (n < field.size() && s[n] != 0) ++n;
  for (; w < n && w < room && s[w] < 0x80; ++w) out[w] = static_cast<char16_t>(s[w]);
  for (std::size_t i = w; i < n;) {
    char32_t cp;
    i += NextCodePoint(field.data(), n, i, cp);
    if (cp >= 0x10000) {
      if (w + 2 > room) break;
      cp -= 0x10000;
      out[w++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[w++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      if (w + 1 > room) break;
      out[w++] = static_cast<char16_t>(cp);
    }
  }
  for (; w < out.size(); ++w) out[w] = 0;
}

std::size_t EncodeUtf8Field(std::span<const char16_t> text, std::span<uint8_t> field) {
  if (field.empty()) return 0;
  const std::size_t room = field.size() - 1;
  std::size_t w = 0;
  for (std::size_t i = 0; i < text.size() && text[i] != 0;) {
    char32_t cp = text[i++];
    if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    uint8_t buf[4];
    std::size_t len;
    if (cp < 0x80) {
      buf[0] = static_cast<uint8_t>(cp);
      len = 1;
    } else if (cp < 0x800) {
      buf[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
      buf[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      len = 2;
    } else if (cp < 0x10000) {
      buf[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
      buf[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      buf[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      len = 3;
    } else {
      buf[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
      buf[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
      buf[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      buf[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      len = 4;
    }
    if (w + len > room) break;
    for (std::size_t k = 0; k < len; ++k) field[w++] = buf[k];
  }
  field[w] = 0;
  return w;
}

void DecodeByteTextField(std::span<const uint8_t> field, std::span<char> out) {
  if (out.empty()) return;
  const std::size_t most = field.size() < out.size() - 1 ? field.size() : out.size() - 1;
  const void* zero = most ? std::memchr(field.data(), 0, most) : nullptr;
  const std::size_t w = zero ? static_cast<std::size_t>(static_cast<const uint8_t*>(zero) - field.data()) : most;
  if (w) std::memcpy(out.data(), field.data(), w);
  std::memset(out.data() + w, 0, out.size() - w);
}

std::size_t EncodeByteTextField(std::span<const char> text, std::span<uint8_t> field) {
  if (field.empty()) return 0;
  std::size_t w = 0;
  while (w < text.size() && w + 1 < field.size() && text[w] != 0) {
    field[w] = static_cast<uint8_t>(text[w]);
    ++w;
  }
  field[w] = 0;
  return w;
}

std::string Utf8OfText(std::u16string_view text) {
  std::string out(text.size() * 3 + 1, '\0');
  const std::size_t n = EncodeUtf8Field(std::span<const char16_t>(text.data(), text.size()),
                                        std::span<uint8_t>(reinterpret_cast<uint8_t*>(out.data()), out.size()));
  out.resize(n);
  return out;
}

}  // namespace zem
