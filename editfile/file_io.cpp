#include "editfile/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "crypter/huge_pages.h"
#include "crypter/parallel_runs.h"
#include "editfile/fault_seam.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// The C library's words for an errno value.
std::string ErrnoText(int code) {
  return std::generic_category().message(code) + " (errno " + std::to_string(code) + ")";
}

FileIoError Failed(FileIoError e, std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return e;
}

}  // namespace

namespace {

// The first steps of a whole-file read: the file's size, checked against the
// limit before anything is allocated, and the file opened.
FileIoError OpenForReading(const fs::path& path, uint64_t max_size, uint64_t& size, FILE*& f, std::string* reason) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return Failed(FileIoError::CannotOpen, reason, ec.message());
  if (!fs::is_regular_file(status)) return Failed(FileIoError::CannotOpen, reason, "not a regular file");
  size = fs::file_size(path, ec);
  if (ec) return Failed(FileIoError::CannotOpen, reason, ec.message());
  if (size > max_size) return Failed(FileIoError::TooLarge, reason, std::to_string(size) + " bytes");
  f = nullptr;
  if (FaultAt(FaultCall::OpenForRead) != FaultAction::None) {
    errno = EACCES;
  } else {
#ifdef _WIN32
    f = _wfopen(path.c_str(), L"rb");
#else
    f = std::fopen(path.c_str(), "rb");
#endif
  }
  if (!f) return Failed(FileIoError::CannotOpen, reason, ErrnoText(errno));
  return FileIoError::None;
}

// The last step: the file must have ended where it was sized to end. Closes it.
FileIoError FinishReading(FILE* f, int error, bool complete, std::string* reason) {
  // A file that grew or shrank while it was read is not the file that was sized.
  const bool at_end = error == 0 && std::fgetc(f) == EOF;
  std::fclose(f);
  if (error != 0 || !complete || !at_end) {
    return Failed(FileIoError::ReadFailed, reason,
                  error != 0 ? ErrnoText(error) : std::string("the file changed while it was read"));
  }
  return FileIoError::None;
}

#ifndef _WIN32
// Below this many bytes a second reading thread costs about what it saves.
constexpr std::size_t kReadBytesPerThread = std::size_t{1} << 20;

// The pieces a large file is read in: a megabyte or more, at most
// kMaxReadPieces of them.
constexpr std::size_t kMaxReadPieces = 64;
constexpr std::size_t ReadPieceBytes(std::size_t size) {
  return pesx::PieceUnits(size, std::size_t{1} << 20, kMaxReadPieces);
}

// Reads `into.size()` bytes from `offset` on with pread: `got` of them until
// the file ends or fails (`error`).
void ReadRange(int fd, std::span<uint8_t> into, uint64_t offset, std::size_t& got, int& error) {
  got = 0;
  error = 0;
  while (got < into.size()) {
    const ssize_t n = ::pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno != 0 ? errno : EIO;
    if (n <= 0) return;
    got += static_cast<std::size_t>(n);
  }
}
#endif

// The file's bytes into `into`, from its start: `got` of them, `error` the
// system's code for a failed read. A large file is read in pieces that
// several threads take in turn (POSIX: pread at each piece's offset; a
// thread that starts late takes fewer), then the stream is put at the end of
// what was read, as one read would leave it.
void ReadBody(FILE* f, std::span<uint8_t> into, std::size_t& got, int& error) {
  got = 0;
  error = 0;
#ifndef _WIN32
  const unsigned threads = pesx::ThreadsWorth(into.size(), kReadBytesPerThread);
  if (threads > 1) {
    const int fd = ::fileno(f);
    const std::size_t per = ReadPieceBytes(into.size());
    const std::size_t pieces = (into.size() + per - 1) / per;
    std::size_t got_of[kMaxReadPieces] = {};
    int error_of[kMaxReadPieces] = {};
    std::atomic<std::size_t> next{0};
    pesx::RunOnPool(threads, [&](unsigned) {
      for (std::size_t p; (p = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
        const std::size_t from = p * per;
        ReadRange(fd, into.subspan(from, std::min(per, into.size() - from)), from, got_of[p], error_of[p]);
      }
    });
    // The bytes count up to the first piece that came short.
    for (std::size_t p = 0; p < pieces; ++p) {
      got += got_of[p];
      if (error_of[p] != 0) error = error_of[p];
      if (error != 0 || got_of[p] != std::min(per, into.size() - p * per)) break;
    }
    if (error == 0 && std::fseek(f, static_cast<long>(got), SEEK_SET) != 0) error = errno != 0 ? errno : EIO;
    return;
  }
#endif
  errno = 0;
  while (got < into.size()) {
    const std::size_t n = std::fread(into.data() + got, 1, into.size() - got, f);
    got += n;
    if (n == 0) break;
  }
  if (std::ferror(f)) error = errno != 0 ? errno : EIO;
}

}  // namespace

FileIoError ReadWholeFileInto(const fs::path& path, uint64_t max_size,
                              const std::function<std::span<uint8_t>(uint64_t size)>& room, std::string* reason) {
  uint64_t size = 0;
  FILE* f = nullptr;
  if (const FileIoError e = OpenForReading(path, max_size, size, f, reason); e != FileIoError::None) return e;
  std::span<uint8_t> into;
  try {
    into = room(size);
  } catch (const std::bad_alloc&) {
    into = {};
  }
  if (into.size() != size) {
    std::fclose(f);
    return Failed(FileIoError::OutOfMemory, reason, std::to_string(size) + " bytes");
  }
  int error = 0;
  std::size_t got = 0;
  if (size != 0) {
    if (FaultAt(FaultCall::Read) != FaultAction::None) {
      error = EIO;
    } else {
      // Straight into the room: no buffer in between.
      ReadBody(f, into, got, error);
    }
  }
  return FinishReading(f, error, got == into.size(), reason);
}

FileIoError ReadWholeFile(const fs::path& path, uint64_t max_size, std::vector<uint8_t>& out, std::string* reason) {
  out.clear();
  const FileIoError e = ReadWholeFileInto(
      path, max_size,
      [&out](uint64_t size) {
        const auto n = static_cast<std::size_t>(size);
        pesx::ReserveBig(out, n);
        out.resize(n);
        return std::span<uint8_t>(out);
      },
      reason);
  if (e != FileIoError::None) std::vector<uint8_t>().swap(out);
  return e;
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

// One step's failure: what failed and the system's error code.
struct Failure {
  FileIoError error = FileIoError::None;
  unsigned long code = 0;  // errno, or GetLastError() on Windows
};

#ifdef _WIN32

constexpr DWORD kNameTaken[] = {ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS};

std::string SystemText(unsigned long code) {
  wchar_t* text = nullptr;
  constexpr DWORD kFlags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD n =
      FormatMessageW(kFlags, nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8;
  if (n != 0 && text != nullptr) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), utf8.data(), bytes, nullptr, nullptr);
  }
  if (text != nullptr) LocalFree(text);
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ' || utf8.back() == '.')) {
    utf8.pop_back();
  }
  if (utf8.empty()) utf8 = "system error";
  return utf8 + " (error " + std::to_string(code) + ")";
}

// The file a write to `target` replaces. A link (any reparse point) is opened
// and asked for the path of the file it leads to; a link that leads nowhere
// is refused rather than replaced by a file.
std::optional<fs::path> ResolveLinks(const fs::path& target, Failure& failure) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return target;
  const HANDLE h = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    failure = {FileIoError::CannotOpen, GetLastError()};
    return std::nullopt;
  }
  std::wstring final_path(MAX_PATH, L'\0');
  const auto ask = [&] {
    return GetFinalPathNameByHandleW(h, final_path.data(), static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
  };
  DWORD n = ask();
  if (n >= final_path.size()) {  // too small: n is the size it needs
    final_path.resize(n + 1);
    n = ask();
  }
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (n == 0 || n >= final_path.size()) {
    failure = {FileIoError::CannotOpen, n == 0 ? error : static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)};
    return std::nullopt;
  }
  final_path.resize(n);
  return fs::path(final_path);
}

// What of a file's attributes the file that replaces it keeps. Read-only is
// not among them: a read-only file is not replaced (the rename refuses it).
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

using Keep = DWORD;

std::optional<Keep> KeepOf(const fs::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  return attributes & kKeptAttributes;
}

Failure WriteNew(const fs::path& temp, std::span<const uint8_t> bytes, std::optional<Keep> keep, bool& created) {
  HANDLE h = INVALID_HANDLE_VALUE;
  if (FaultAt(FaultCall::Create) != FaultAction::None) {
    SetLastError(ERROR_ACCESS_DENIED);
  } else {
    const DWORD attributes = keep && *keep != 0 ? *keep : FILE_ATTRIBUTE_NORMAL;
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return {FileIoError::CannotCreateTemp, GetLastError()};
  created = true;
  Failure failure;
  const uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    const FaultAction fault = FaultAt(FaultCall::Write);
    DWORD written = 0;
    BOOL ok = FALSE;
    if (fault == FaultAction::Fail || (fault == FaultAction::Short && chunk < 2)) {
      SetLastError(ERROR_DISK_FULL);
    } else {
      if (fault == FaultAction::Short) chunk /= 2;
      ok = WriteFile(h, p, chunk, &written, nullptr);
    }
    if (!ok || written == 0) {
      failure = {FileIoError::WriteFailed, ok ? static_cast<DWORD>(ERROR_WRITE_FAULT) : GetLastError()};
      break;
    }
    p += written;
    left -= written;
  }
  if (failure.error == FileIoError::None) {
    if (FaultAt(FaultCall::Sync) != FaultAction::None) {
      failure = {FileIoError::WriteFailed, ERROR_IO_DEVICE};
    } else if (!FlushFileBuffers(h)) {
      failure = {FileIoError::WriteFailed, GetLastError()};
    }
  }
  const bool close_fault = FaultAt(FaultCall::Close) != FaultAction::None;
  const BOOL closed = CloseHandle(h);
  const DWORD close_error = close_fault ? static_cast<DWORD>(ERROR_IO_DEVICE) : GetLastError();
  if (failure.error == FileIoError::None && (close_fault || !closed)) failure = {FileIoError::WriteFailed, close_error};
  return failure;
}

Failure ReplaceWith(const fs::path& temp, const fs::path& target) {
  if (FaultAt(FaultCall::Rename) != FaultAction::None) return {FileIoError::ReplaceFailed, ERROR_ACCESS_DENIED};
  // Windows refuses to rename over a read-only file; so does this, on every
  // file system (Wine's renames would not).
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return {FileIoError::ReplaceFailed, ERROR_ACCESS_DENIED};
  }
  if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return {FileIoError::ReplaceFailed, GetLastError()};
}

#else

constexpr int kNameTaken[] = {EEXIST};

std::string SystemText(unsigned long code) { return ErrnoText(static_cast<int>(code)); }

// The file a write to `target` replaces: the end of its chain of symbolic
// links (which need not exist yet). A relative link is read from the folder
// of the link itself.
std::optional<fs::path> ResolveLinks(const fs::path& target, Failure& failure) {
  fs::path p = target;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) {
      failure = {FileIoError::CannotOpen, static_cast<unsigned long>(ec.value())};
      return std::nullopt;
    }
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  failure = {FileIoError::CannotOpen, ELOOP};
  return std::nullopt;
}

using Keep = mode_t;

std::optional<Keep> KeepOf(const fs::path& file) {
  struct stat s;
  if (::stat(file.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
  return s.st_mode & 0777;
}

Failure WriteNew(const fs::path& temp, std::span<const uint8_t> bytes, std::optional<Keep> keep, bool& created) {
  int fd = -1;
  if (FaultAt(FaultCall::Create) != FaultAction::None) {
    errno = EACCES;
  } else {
    // A file that keeps another's bits is private until it has them.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keep ? 0600 : 0644);
  }
  if (fd < 0) return {FileIoError::CannotCreateTemp, static_cast<unsigned long>(errno)};
  created = true;
  // The bits are set as they were, past the umask. A file system without
  // them (FAT) refuses; the file then has what that file system gives.
  if (keep) (void)::fchmod(fd, *keep);
  Failure failure;
  const uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const FaultAction fault = FaultAt(FaultCall::Write);
    ssize_t n = -1;
    if (fault == FaultAction::Fail || (fault == FaultAction::Short && left < 2)) {
      errno = ENOSPC;
    } else {
      n = ::write(fd, p, fault == FaultAction::Short ? left / 2 : left);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = {FileIoError::WriteFailed, static_cast<unsigned long>(n < 0 ? errno : EIO)};
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (failure.error == FileIoError::None) {
    if (FaultAt(FaultCall::Sync) != FaultAction::None) {
      failure = {FileIoError::WriteFailed, EIO};
    } else if (::fsync(fd) != 0) {
      failure = {FileIoError::WriteFailed, static_cast<unsigned long>(errno)};
    }
  }
  const bool close_fault = FaultAt(FaultCall::Close) != FaultAction::None;
  const int closed = ::close(fd);
  const int close_error = close_fault ? EIO : errno;
  if (failure.error == FileIoError::None && (close_fault || closed != 0)) {
    failure = {FileIoError::WriteFailed, static_cast<unsigned long>(close_error)};
  }
  return failure;
}

Failure ReplaceWith(const fs::path& temp, const fs::path& target) {
  if (FaultAt(FaultCall::Rename) != FaultAction::None) return {FileIoError::ReplaceFailed, EACCES};
  if (::rename(temp.c_str(), target.c_str()) == 0) return {};
  return {FileIoError::ReplaceFailed, static_cast<unsigned long>(errno)};
}

#endif

bool NameTaken(unsigned long code) {
  for (const auto taken : kNameTaken) {
    if (code == static_cast<unsigned long>(taken)) return true;
  }
  return false;
}

}  // namespace

FileIoError WriteFileReplacing(const fs::path& target, std::span<const uint8_t> bytes, std::string* reason,
                               const fs::path* permissions_of) {
  Failure failure;
  const std::optional<fs::path> file = ResolveLinks(target, failure);
  if (!file) return Failed(failure.error, reason, SystemText(failure.code));
  std::optional<Keep> keep = permissions_of != nullptr ? KeepOf(*permissions_of) : std::nullopt;
  if (!keep) keep = KeepOf(*file);
  for (unsigned attempt = 0; attempt < 8; ++attempt) {
    const fs::path temp = TempNameBeside(*file, attempt);
    bool created = false;
    failure = WriteNew(temp, bytes, keep, created);
    // Another file of that name: try another name. Anything else is final.
    if (!created && NameTaken(failure.code)) continue;
    if (created && failure.error == FileIoError::None) failure = ReplaceWith(temp, *file);
    if (created && failure.error != FileIoError::None) {
      std::error_code ec;
      fs::remove(temp, ec);
    }
    break;
  }
  if (failure.error == FileIoError::None) return FileIoError::None;
  return Failed(failure.error, reason, SystemText(failure.code));
}

}  // namespace zem
