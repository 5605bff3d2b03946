// Whole-file reading and writing for EDIT files and their backups. Writing never
// leaves a half-written file at the target: the bytes go to a temporary file in
// the target's folder, which then replaces the target in one step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zem {

enum class FileIoError {
  None,
  CannotOpen,        // missing, not a regular file, no access, or a symbolic link that leads nowhere
  TooLarge,          // larger than the caller's limit
  ReadFailed,
  OutOfMemory,
  CannotCreateTemp,  // the target's folder is missing or not writable
  WriteFailed,       // writing or flushing the temporary file failed (disk full, ...)
  ReplaceFailed,     // the temporary file could not replace the target
};

const char* Describe(FileIoError e);

// Reads the whole file. Files larger than `max_size` bytes are refused before
// anything is allocated. On failure `reason`, when given, receives the
// system's words for it (such as "Permission denied (errno 13)").
FileIoError ReadWholeFile(const std::filesystem::path& path, uint64_t max_size, std::vector<uint8_t>& out,
                          std::string* reason = nullptr);

// Reads the whole file into the room that `room(size)` gives once the file's
// size is known and checked against `max_size`: exactly `size` bytes that the
// caller owns (a span of another length means there is no memory for it:
// OutOfMemory). Otherwise the checks and failures of ReadWholeFile; after a
// failure the room's content is unspecified.
FileIoError ReadWholeFileInto(const std::filesystem::path& path, uint64_t max_size,
                              const std::function<std::span<uint8_t>(uint64_t size)>& room,
                              std::string* reason = nullptr);

// Writes `bytes` to a new temporary file beside `target`, flushes it to disk and
// renames it over `target`. On any failure the target keeps its old content (or
// stays absent), the temporary file is removed and `reason`, when given,
// receives the system's words for the failure.
//
// A `target` that is a symbolic link (or a chain of them) stays one: the file
// it leads to is the one replaced, and the temporary file goes beside that.
// The new file keeps the permission bits (on Windows the hidden, system,
// archive and not-indexed attributes) of `permissions_of` when that file
// exists, else of the file it replaces; a file new in every sense gets the
// default a new file gets.
FileIoError WriteFileReplacing(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                               std::string* reason = nullptr, const std::filesystem::path* permissions_of = nullptr);

}  // namespace zem
