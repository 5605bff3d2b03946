// The recent files: the last files opened, most recent first, without
// duplicates, kept in a small UTF-8 text file (one path a line) in the
// working folder. Reading it is tolerant: a missing, unreadable or damaged
// file gives what it holds of sound lines, or nothing; writing goes through
// a temporary file, and a failure leaves the old file as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

inline constexpr std::size_t kRecentFileCount = 4;
inline constexpr char kRecentFilesName[] = "zemEditor-recent.txt";
// A larger settings file is no file of the editor's: nothing of it is read.
inline constexpr std::size_t kMaxRecentFilesSize = 64 * 1024;

// How two paths of the list are compared: Windows file names are the same
// file whatever their letters' case.
enum class PathCase { Sensitive, Insensitive };
#ifdef _WIN32
inline constexpr PathCase kPlatformPathCase = PathCase::Insensitive;
#else
inline constexpr PathCase kPlatformPathCase = PathCase::Sensitive;
#endif

// Whether the two paths name the same entry of the list. Insensitive folds the
// letters of ASCII and Latin-1 (the others are compared as they are).
bool SameRecentPath(const std::filesystem::path& a, const std::filesystem::path& b, PathCase c = kPlatformPathCase);

using RecentFiles = std::vector<std::filesystem::path>;

// Puts `path` first; an entry naming the same file goes, and the list keeps
// at most kRecentFileCount entries.
void AddRecentFile(RecentFiles& list, const std::filesystem::path& path, PathCase c = kPlatformPathCase);
// Removes the entries naming `path`; true when there was one.
bool RemoveRecentFile(RecentFiles& list, const std::filesystem::path& path, PathCase c = kPlatformPathCase);

// The settings file's text: one UTF-8 path a line, most recent first.
std::string SerialiseRecentFiles(const RecentFiles& list);
// The list a text holds: a byte-order mark, CR LF or LF, empty lines and
// surrounding spaces are accepted; a line that is no sound UTF-8 or holds a
// control character is passed over, as are duplicates; at most
// kRecentFileCount entries.
RecentFiles ParseRecentFiles(std::string_view text, PathCase c = kPlatformPathCase);

// The list of the settings file at `file`; empty when it is missing,
// unreadable or larger than kMaxRecentFilesSize.
RecentFiles LoadRecentFiles(const std::filesystem::path& file, PathCase c = kPlatformPathCase);
// Writes the list to `file` (a temporary file replacing it); false when that failed.
bool SaveRecentFiles(const std::filesystem::path& file, const RecentFiles& list);

}  // namespace zem
