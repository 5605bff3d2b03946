/*
 * Keeps a short list of paths, newest first, and stores it as UTF-8 text with one path per line.
 * Adding drops an equal path before putting the new one in front, and parsing keeps the first of
 * equal lines, so both agree on the order. One decoder serves twice: it filters the lines read and
 * yields the code points for comparing without case. Loading and saving turn failures into an
 * empty list or false.
 */
#include "editfile/recent_files.h"

#include <algorithm>
#include <cstdint>

#include "editfile/file_io.h"

namespace zem {
namespace {

// The upper case of an ASCII or Latin-1 letter; any other unit as it is.
char32_t FoldCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  // 0xE9 becomes 0xC9. 0xF7 is the division sign, not a letter, and 0xFF stays out because its
  // upper case lies outside Latin-1.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

// The code points of valid UTF-8 without control characters; false otherwise.
bool DecodeLine(std::string_view s, std::u32string* out) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, c = b & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a two-byte lead at index 4 of 5 bytes is
    // refused before anything past the end is read.
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<uint8_t>(s[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    if (c < 0x20 || c == 0x7F) return false;
    if (out) out->push_back(c);
    i += 1 + static_cast<std::size_t>(extra);
  }
  return true;
}

std::string Utf8Of(const std::filesystem::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace

bool SameRecentPath(const std::filesystem::path& a, const std::filesystem::path& b, PathCase c) {
  if (c == PathCase::Sensitive) return a.native() == b.native();
  std::u32string x, y;
  // A path that does not decode is compared exactly, so a half-filled x or y is never used.
  if (!DecodeLine(Utf8Of(a), &x) || !DecodeLine(Utf8Of(b), &y)) return a.native() == b.native();
  return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                    [](char32_t l, char32_t r) { return FoldCase(l) == FoldCase(r); });
}

void AddRecentFile(RecentFiles& list, const std::filesystem::path& path, PathCase c) {
  RemoveRecentFile(list, path, c);
  list.insert(list.begin(), path);
  if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
}

bool RemoveRecentFile(RecentFiles& list, const std::filesystem::path& path, PathCase c) {
  return std::erase_if(list, [&](const std::filesystem::path& p) { return SameRecentPath(p, path, c); }) > 0;
}

std::string SerialiseRecentFiles(const RecentFiles& list) {
  std::string text;
  for (const std::filesystem::path& p : list) text += Utf8Of(p) + "\n";
  return text;
}

RecentFiles ParseRecentFiles(std::string_view text, PathCase c) {
  // Left in place, a byte order mark would decode as U+FEFF and become part of the first path.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  RecentFiles list;
  while (!text.empty() && list.size() < kRecentFileCount) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; the clamp keeps end + 1 from passing the end of the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Skipped lines, like duplicates below, take no place in the list's limit.
    if (line.empty() || !DecodeLine(line, nullptr)) continue;
    const std::filesystem::path p(std::u8string(line.begin(), line.end()));
    if (std::none_of(list.begin(), list.end(), [&](const auto& q) { return SameRecentPath(q, p, c); })) {
      list.push_back(p);
    }
  }
  return list;
}

RecentFiles LoadRecentFiles(const std::filesystem::path& file, PathCase c) {
  std::vector<uint8_t> bytes;
  try {
    if (ReadWholeFile(file, kMaxRecentFilesSize, bytes) != FileIoError::None) return {};
    // The view only borrows `bytes`; parsing copies each line into a path before they go.
    return ParseRecentFiles(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), c);
  } catch (const std::exception&) {
    return {};
  }
}

bool SaveRecentFiles(const std::filesystem::path& file, const RecentFiles& list) {
  try {
    const std::string text = SerialiseRecentFiles(list);
    return WriteFileReplacing(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())) ==
           FileIoError::None;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zem
