#include "editfile/file_io.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace zem {
namespace {
namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("zem-io-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void Put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

std::string Get(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::size_t EntriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReadWholeFile, ReadsAFileAndRefusesWhatIsNotOne) {
  TempFolder t;
  Put(t.path / "a.bin", std::string("\x00\x01\xFFxyz", 6));
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadWholeFile(t.path / "a.bin", 100, out), FileIoError::None);
  EXPECT_EQ(out, Bytes(std::string("\x00\x01\xFFxyz", 6)));
  EXPECT_EQ(ReadWholeFile(t.path / "a.bin", 5, out), FileIoError::TooLarge);
  EXPECT_EQ(ReadWholeFile(t.path / "missing", 100, out), FileIoError::CannotOpen);
  EXPECT_EQ(ReadWholeFile(t.path, 100, out), FileIoError::CannotOpen);
  Put(t.path / "empty", "");
  EXPECT_EQ(ReadWholeFile(t.path / "empty", 100, out), FileIoError::None);
  EXPECT_TRUE(out.empty());
}

TEST(WriteFileReplacing, CreatesOrReplacesAndLeavesNoTemporaryFile) {
  TempFolder t;
  const fs::path target = t.path / "EDIT00000000";
  EXPECT_EQ(WriteFileReplacing(target, Bytes("first")), FileIoError::None);
  EXPECT_EQ(Get(target), "first");
  EXPECT_EQ(WriteFileReplacing(target, Bytes("second, longer")), FileIoError::None);
  EXPECT_EQ(Get(target), "second, longer");
  EXPECT_EQ(WriteFileReplacing(target, Bytes("")), FileIoError::None);
  EXPECT_EQ(Get(target), "");
  EXPECT_EQ(EntriesIn(t.path), 1u);
}

TEST(WriteFileReplacing, AVanishedFolderIsReportedAndNothingIsCreated) {
  TempFolder t;
  const fs::path gone = t.path / "gone";
  fs::create_directory(gone);
  fs::remove(gone);
  EXPECT_EQ(WriteFileReplacing(gone / "EDIT", Bytes("data")), FileIoError::CannotCreateTemp);
  EXPECT_FALSE(fs::exists(gone));
}

TEST(WriteFileReplacing, AFailedReplaceKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempFolder t;
  const fs::path target = t.path / "taken";
  fs::create_directory(target);  // a folder stands where the file should go
  Put(target / "inside", "keep");
  EXPECT_EQ(WriteFileReplacing(target, Bytes("data")), FileIoError::ReplaceFailed);
  EXPECT_EQ(Get(target / "inside"), "keep");
  EXPECT_EQ(EntriesIn(t.path), 1u);
}

#ifdef __linux__
// Makes a folder unwritable even for root (immutable), or by mode for others.
bool MakeReadOnly(const fs::path& folder, bool on) {
  if (geteuid() == 0) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  fs::permissions(folder, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
  return true;
}

TEST(WriteFileReplacing, AReadOnlyFolderKeepsTheOldFileByteForByte) {
  TempFolder t;
  const fs::path folder = t.path / "ro";
  fs::create_directory(folder);
  Put(folder / "EDIT", "old content");
  if (!MakeReadOnly(folder, true)) GTEST_SKIP() << "this file system cannot make a folder read-only";
  const FileIoError e = WriteFileReplacing(folder / "EDIT", Bytes("new content"));
  MakeReadOnly(folder, false);
  EXPECT_EQ(e, FileIoError::CannotCreateTemp);
  EXPECT_EQ(Get(folder / "EDIT"), "old content");
  EXPECT_EQ(EntriesIn(folder), 1u);
}
#endif

}  // namespace
}  // namespace zem
