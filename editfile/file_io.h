// Whole-file reading and writing for EDIT files and their backups. Writing never
// leaves a half-written file at the target: the bytes go to a temporary file in
// the target's folder, which then replaces the target in one step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zem {

enum class FileIoError {
  None,
  CannotOpen,        // missing, not a regular file, or no access
  TooLarge,          // larger than the caller's limit
  ReadFailed,
  OutOfMemory,
  CannotCreateTemp,  // the target's folder is missing or not writable
  WriteFailed,       // writing or flushing the temporary file failed (disk full, ...)
  ReplaceFailed,     // the temporary file could not replace the target
};

const char* Describe(FileIoError e);

// Reads the whole file. Files larger than `max_size` bytes are refused before
// anything is allocated.
FileIoError ReadWholeFile(const std::filesystem::path& path, uint64_t max_size, std::vector<uint8_t>& out);

// Writes `bytes` to a new temporary file beside `target`, flushes it to disk and
// renames it over `target`. On any failure the target keeps its old content (or
// stays absent) and the temporary file is removed.
FileIoError WriteFileReplacing(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace zem
