/*
 * Checks the list of recently used files at three levels: changing it in memory, reading it from
 * text, and storing it on disk. The list is a plain sequence of paths with the newest first, and
 * free functions change it in place. Tables of cases drive the adding and parsing tests, each case
 * naming itself in a failure. The disk test is one sequence on a single file, so its steps depend
 * on their order.
 */
#include "editfile/recent_files.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

#include "editfile/file_io.h"

namespace zem {
namespace {
namespace fs = std::filesystem;

// Goes through char8_t because a path built from plain char is read in the system's own code page
// on Windows, which would garble names such as /Ärger.edit.
fs::path U8(const char* s) { return fs::path(std::u8string(reinterpret_cast<const char8_t*>(s))); }

// Fills the list directly, in the order given, so that expected values do not depend on the adding
// code being tested.
RecentFiles Paths(std::initializer_list<const char*> names) {
  RecentFiles list;
  for (const char* n : names) list.push_back(U8(n));
  return list;
}

TEST(RecentFiles, AddPutsFirstDropsTheSameFileAndKeepsFour) {
  struct Case {
    const char* what;
    RecentFiles before;
    const char* added;
    // Given in each case, so both rules are tested on whatever system runs the test.
    PathCase pathCase;
    RecentFiles after;
  } const cases[] = {
      {"into an empty list", {}, "/a", PathCase::Sensitive, Paths({"/a"})},
      {"a new file", Paths({"/a", "/b"}), "/c", PathCase::Sensitive, Paths({"/c", "/a", "/b"})},
      {"a file already listed moves to the front", Paths({"/a", "/b", "/c"}), "/c", PathCase::Sensitive,
       Paths({"/c", "/a", "/b"})},
      {"the fifth drops the oldest", Paths({"/d", "/c", "/b", "/a"}), "/e", PathCase::Sensitive,
       Paths({"/e", "/d", "/c", "/b"})},
      {"a listed file in a full list drops nothing else", Paths({"/d", "/c", "/b", "/a"}), "/a",
       PathCase::Sensitive, Paths({"/a", "/d", "/c", "/b"})},
      {"another case is the same file where case does not count", Paths({"C:/Data/A.edit", "/b"}),
       "c:/data/a.EDIT", PathCase::Insensitive, Paths({"c:/data/a.EDIT", "/b"})},
      {"Latin-1 letters fold too", Paths({"/Ärger.edit"}), "/ärger.edit", PathCase::Insensitive,
       Paths({"/ärger.edit"})},
      {"another case is another file where case counts", Paths({"/A"}), "/a", PathCase::Sensitive,
       Paths({"/a", "/A"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, since the cases are const and adding changes the list in place.
    RecentFiles list = c.before;
    AddRecentFile(list, U8(c.added), c.pathCase);
    // Compares exact spelling: after adding c:/data/a.EDIT the list must hold that form, not the
    // earlier C:/Data/A.edit.
    EXPECT_EQ(list, c.after);
  }
}

TEST(RecentFiles, RemoveTakesOutTheFileInAnyCaseWhereCaseDoesNotCount) {
  RecentFiles list = Paths({"/a", "/B", "/c"});
  // The result tells whether an entry was taken out; on false the list must stay as it was.
  EXPECT_FALSE(RemoveRecentFile(list, U8("/b"), PathCase::Sensitive));
  EXPECT_EQ(list, Paths({"/a", "/B", "/c"}));
  EXPECT_TRUE(RemoveRecentFile(list, U8("/b"), PathCase::Insensitive));
  EXPECT_EQ(list, Paths({"/a", "/c"}));
  EXPECT_FALSE(RemoveRecentFile(list, U8("/x"), PathCase::Insensitive));
}

// Whatever the file holds, the list is what can be read of it: never more
// than four, no duplicates, nothing that is no sound UTF-8 text of a path.
TEST(RecentFiles, ParsingIsTolerant) {
  struct Case {
    const char* what;
    // A string with its own length, because a C string would end at the first NUL. The 7 bytes of
    // the NUL case run up to /c and leave out the last line break.
    std::string text;
    RecentFiles list;
  } const cases[] = {
      {"empty", "", {}},
      {"LF lines", "/a\n/b\n", Paths({"/a", "/b"})},
      {"CR LF and no last line break", "C:\\x\\a.edit\r\nC:\\y\\b.edit", Paths({"C:\\x\\a.edit", "C:\\y\\b.edit"})},
      {"a byte-order mark, empty lines and spaces", "\xEF\xBB\xBF\n  /a  \n\n\t/b\r\n \r\n", Paths({"/a", "/b"})},
      {"non-ASCII letters", "/Zoë/Åkesson.edit\n", Paths({"/Zoë/Åkesson.edit"})},
      {"more than four", "/1\n/2\n/3\n/4\n/5\n", Paths({"/1", "/2", "/3", "/4"})},
      {"duplicates count once", "/1\n/1\n/2\n", Paths({"/1", "/2"})},
      {"bad UTF-8 and control characters are passed over",
       "/a\xFF\n/b\xC3\n/c\xC0\xAF\n/d\xED\xA0\x80\n/e\x01x\n/f\n", Paths({"/f"})},
      {"a NUL inside a line", std::string("/a\0b\n/c\n", 7), Paths({"/c"})},
      {"binary rubbish", std::string("\x00\x01\x02\xFE\xFF\n\x80", 7), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseRecentFiles(c.text, PathCase::Sensitive), c.list);
  }
}

TEST(RecentFiles, TheFileGivesBackWhatWasSavedAndNothingWhenMissingOrTooLarge) {
  test::TempFolder dir("zem-recent-");
  const fs::path file = dir.path / kRecentFilesName;
  EXPECT_TRUE(LoadRecentFiles(file).empty());

  const RecentFiles list = Paths({"/Zoë/a b.edit", "C:\\PES\\x.edit", "/c"});
  ASSERT_TRUE(SaveRecentFiles(file, list));
  EXPECT_EQ(LoadRecentFiles(file), list);
  EXPECT_EQ(ParseRecentFiles(SerialiseRecentFiles(list)), list);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(file, 1 << 20, bytes), FileIoError::None);
  // Compares the raw bytes, which a round trip alone would not pin down: one path a line, LF after
  // each including the last, no byte-order mark, backslashes kept.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/Zoë/a b.edit\nC:\\PES\\x.edit\n/c\n");
  ASSERT_TRUE(SaveRecentFiles(file, {}));
  EXPECT_TRUE(LoadRecentFiles(file).empty());

  std::string big = "/a\n";
  // One byte over the limit, with a readable /a still on the first line, so an empty result can
  // only come from the size.
  big.resize(kMaxRecentFilesSize + 1, 'x');
  // Must succeed, since the file was just saved empty and would otherwise pass the next check
  // without testing the limit.
  ASSERT_EQ(WriteFileReplacing(file, std::span(reinterpret_cast<const uint8_t*>(big.data()), big.size())),
            FileIoError::None);
  EXPECT_TRUE(LoadRecentFiles(file).empty());
  // A folder where the file should be: no list, and no file written.
  fs::create_directories(dir.path / "folder");
  EXPECT_TRUE(LoadRecentFiles(dir.path / "folder").empty());
  // Here the parent folder does not exist, and the save reports that by returning false.
  EXPECT_FALSE(SaveRecentFiles(dir.path / "missing" / kRecentFilesName, list));
}

}  // namespace
}  // namespace zem
