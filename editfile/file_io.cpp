#include "editfile/file_io.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zem {
namespace fs = std::filesystem;

const char* Describe(FileIoError e) {
  switch (e) {
    case FileIoError::None: return "no error";
    case FileIoError::CannotOpen: return "the file cannot be opened";
    case FileIoError::TooLarge: return "the file is too large";
    case FileIoError::ReadFailed: return "the file cannot be read";
    case FileIoError::OutOfMemory: return "not enough memory";
    case FileIoError::CannotCreateTemp: return "the folder cannot be written to";
    case FileIoError::WriteFailed: return "writing the file failed";
    case FileIoError::ReplaceFailed: return "the old file cannot be replaced";
  }
  return "unknown error";
}

FileIoError ReadWholeFile(const fs::path& path, uint64_t max_size, std::vector<uint8_t>& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return FileIoError::CannotOpen;
  const uint64_t size = fs::file_size(path, ec);
  if (ec) return FileIoError::CannotOpen;
  if (size > max_size) return FileIoError::TooLarge;
#ifdef _WIN32
  FILE* f = _wfopen(path.c_str(), L"rb");
#else
  FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (!f) return FileIoError::CannotOpen;
  try {
    out.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return FileIoError::OutOfMemory;
  }
  const std::size_t got = size ? std::fread(out.data(), 1, out.size(), f) : 0;
  // A file that grew or shrank while it was read is not the file that was sized.
  const bool at_end = std::fgetc(f) == EOF;
  std::fclose(f);
  if (got != out.size() || !at_end) {
    out.clear();
    return FileIoError::ReadFailed;
  }
  return FileIoError::None;
}

namespace {

fs::path TempNameBeside(const fs::path& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  fs::path name = target;
  name += ".zem" + std::to_string(stamp % 1000000007ULL) + "-" + std::to_string(counter++) + "-" +
          std::to_string(attempt) + ".tmp";
  return name;
}

#ifdef _WIN32

FileIoError WriteNew(const fs::path& temp, std::span<const uint8_t> bytes, bool& created) {
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FileIoError::CannotCreateTemp;
  created = true;
  const uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (ok && left > 0) {
    DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    ok = WriteFile(h, p, chunk, &written, nullptr) && written == chunk;
    p += written;
    left -= written;
  }
  ok = ok && FlushFileBuffers(h);
  ok = CloseHandle(h) && ok;
  return ok ? FileIoError::None : FileIoError::WriteFailed;
}

bool ReplaceWith(const fs::path& temp, const fs::path& target) {
  return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

FileIoError WriteNew(const fs::path& temp, std::span<const uint8_t> bytes, bool& created) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FileIoError::CannotCreateTemp;
  created = true;
  const uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok ? FileIoError::None : FileIoError::WriteFailed;
}

bool ReplaceWith(const fs::path& temp, const fs::path& target) { return std::rename(temp.c_str(), target.c_str()) == 0; }

#endif

}  // namespace

FileIoError WriteFileReplacing(const fs::path& target, std::span<const uint8_t> bytes) {
  FileIoError result = FileIoError::CannotCreateTemp;
  for (unsigned attempt = 0; attempt < 8; ++attempt) {
    const fs::path temp = TempNameBeside(target, attempt);
    bool created = false;
    result = WriteNew(temp, bytes, created);
    if (!created) continue;  // a name clash or an unwritable folder: try another name, then give up
    if (result == FileIoError::None && !ReplaceWith(temp, target)) result = FileIoError::ReplaceFailed;
    if (result != FileIoError::None) {
      std::error_code ec;
      fs::remove(temp, ec);
    }
    return result;
  }
  return result;
}

}  // namespace zem
