#include "editfile/file_io.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <string>


namespace zem {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;
#ifdef __linux__
using test::MakeReadOnly;
#endif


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

// Files of many read chunks and of a chunk and a byte come back whole, in
// order, into a vector that held a longer file before.
TEST(ReadWholeFile, ReadsFilesOfManyChunksWholeOverWhatTheVectorHeld) {
  TempFolder t;
  std::vector<uint8_t> out(300000, 0xEE);
  for (const std::size_t size : {std::size_t{200003}, std::size_t{65537}, std::size_t{65536}}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
    Put(t.path / "big.bin", bytes);
    EXPECT_EQ(ReadWholeFile(t.path / "big.bin", size, out), FileIoError::None) << size;
    EXPECT_TRUE(out == Bytes(bytes)) << size;
  }
}

// Files of several megabytes, which are read in pieces on several threads
// where there are cores for them, come back byte for byte, by both reads,
// with nothing written past the room.
TEST(ReadWholeFile, ReadsLargeFilesByteForByte) {
  TempFolder t;
  for (const std::size_t size : {(std::size_t{9} << 20) + 7, std::size_t{8} << 20, (std::size_t{4} << 20) - 1}) {
    std::string bytes(size, '\0');
    std::mt19937 rng(static_cast<uint32_t>(size));
    for (char& c : bytes) c = static_cast<char>(rng());
    Put(t.path / "large.bin", bytes);
    std::vector<uint8_t> out;
    EXPECT_EQ(ReadWholeFile(t.path / "large.bin", size, out), FileIoError::None) << size;
    EXPECT_TRUE(out == Bytes(bytes)) << size;
    std::vector<uint8_t> room(size + 1, 0xEE);
    EXPECT_EQ(ReadWholeFileInto(t.path / "large.bin", size, [&](uint64_t n) { return std::span<uint8_t>(room.data(), n); }),
              FileIoError::None)
        << size;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(room.data()))) << size;
    EXPECT_EQ(room[size], 0xEE) << size;
  }
}

// A file of exactly the limit is read; one byte over it is refused.
TEST(ReadWholeFile, TheLimitItselfIsReadAndOneByteMoreIsTooLarge) {
  TempFolder t;
  Put(t.path / "six", "abcdef");
  struct Case {
    uint64_t limit;
    FileIoError result;
  };
  for (const Case& c : {Case{7, FileIoError::None}, Case{6, FileIoError::None}, Case{5, FileIoError::TooLarge}}) {
    std::vector<uint8_t> out;
    EXPECT_EQ(ReadWholeFile(t.path / "six", c.limit, out), c.result) << c.limit;
    EXPECT_EQ(out.size(), c.result == FileIoError::None ? 6u : 0u) << c.limit;
  }
}

// Reading into the caller's room: asked for once the size is known and
// checked, filled exactly; a room of another size is no memory; a file past
// the limit or missing asks for none.
TEST(ReadWholeFileInto, FillsTheRoomItAsksForOnceTheSizeIsChecked) {
  TempFolder t;
  std::string bytes(200003, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
  Put(t.path / "big.bin", bytes);
  Put(t.path / "empty", "");
  struct Case {
    const char* what;
    fs::path file;
    uint64_t limit;
    std::ptrdiff_t room_extra;  // bytes the room has beyond (or short of) the size asked for
    FileIoError result;
    int asks;
  };
  const Case cases[] = {
      {"whole", t.path / "big.bin", 200003, 0, FileIoError::None, 1},
      {"empty", t.path / "empty", 10, 0, FileIoError::None, 1},
      {"room one byte short", t.path / "big.bin", 300000, -1, FileIoError::OutOfMemory, 1},
      {"no room", t.path / "big.bin", 300000, -200003, FileIoError::OutOfMemory, 1},
      {"room one byte long", t.path / "big.bin", 300000, 1, FileIoError::OutOfMemory, 1},
      {"past the limit", t.path / "big.bin", 200002, 0, FileIoError::TooLarge, 0},
      {"missing", t.path / "missing", 300000, 0, FileIoError::CannotOpen, 0},
      {"a folder", t.path, 300000, 0, FileIoError::CannotOpen, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> room(300001, 0xEE);
    int asks = 0;
    uint64_t asked = 0;
    const FileIoError e = ReadWholeFileInto(c.file, c.limit, [&](uint64_t size) {
      ++asks;
      asked = size;
      return std::span<uint8_t>(room.data(), static_cast<std::size_t>(static_cast<std::ptrdiff_t>(size) + c.room_extra));
    });
    EXPECT_EQ(e, c.result) << c.what;
    EXPECT_EQ(asks, c.asks) << c.what;
    if (c.result == FileIoError::None) {
      EXPECT_EQ(asked, fs::file_size(c.file)) << c.what;
      EXPECT_TRUE(std::equal(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(asked), Bytes(Get(c.file)).begin()))
          << c.what;
      EXPECT_EQ(room[asked], 0xEE) << c.what << ": nothing written past the room";
    }
  }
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

// Everything before the rename succeeds; the rename cannot put a file where an
// empty folder is. The folder stays, the temporary file goes, the failure is told.
TEST(WriteFileReplacing, AFailedRenameOverAnEmptyFolderKeepsItAndRemovesTheTemporaryFile) {
  TempFolder t;
  const fs::path target = t.path / "EDIT";
  fs::create_directory(target);
  EXPECT_EQ(WriteFileReplacing(target, Bytes("new content")), FileIoError::ReplaceFailed);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_TRUE(fs::is_empty(target));
  EXPECT_EQ(EntriesIn(t.path), 1u);
}

#ifdef __linux__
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
