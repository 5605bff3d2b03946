// Test helpers for files: a folder that removes itself, and a folder that
// cannot be written to, even by root.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace zem::test {

struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const char* prefix = "zem-test-") {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

#ifdef __linux__
// Makes a folder unwritable (or writable again): immutable for root, whom
// permissions do not stop, by mode for everyone else. False when the file
// system cannot do it.
inline bool MakeReadOnly(const std::filesystem::path& folder, bool on) {
  namespace fs = std::filesystem;
  if (geteuid() != 0) {
    fs::permissions(folder, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    return true;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}
#endif

}  // namespace zem::test
