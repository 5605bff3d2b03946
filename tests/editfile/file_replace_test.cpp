// What replacing a file keeps: a symbolic link stays a link and the file it
// leads to is replaced; the file's permission bits (its attributes on Windows)
// stay; a failure says the system's reason.
#include "editfile/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace zem {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;

// The stream is a temporary, so it is flushed and closed when the statement ends and the next line
// of a test sees the whole content. Writing over an existing file truncates it in place, which
// leaves its mode as it was.
void Put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A file that cannot be opened reads as an empty string, so a comparison with "old" or "new" fails
// on a missing file too.
std::string Get(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Sorted because a directory iterator gives its entries in no set order, and the tests compare
// whole lists. Links are listed under their own names and subfolders are not entered.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#ifndef _WIN32

// stat() follows links, so a link gives the mode of the file it leads to. The mask drops the file
// type and leaves the nine permission bits.
mode_t ModeOf(const fs::path& p) {
  struct stat s;
  EXPECT_EQ(::stat(p.c_str(), &s), 0) << p;
  return s.st_mode & 0777;
}

// Sets the umask for a test and puts the old one back.
struct Umask {
  // umask() hands back the mask it replaces, and that value is what the destructor restores. The
  // mask belongs to the whole process, so without this a later test would inherit it.
  mode_t old;
  explicit Umask(mode_t mask) : old(::umask(mask)) {}
  ~Umask() { ::umask(old); }
};

TEST(WriteFileReplacing, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  struct Link {
    const char* name;  // under the test's folder
    const char* to;    // the link's text; a leading '@' stands for the test's folder
  };
  struct Case {
    const char* what;
    std::vector<Link> links;  // the first one is the target
    const char* file;         // where the chain ends
    bool exists;
  };
  const Case cases[] = {
      {"a link beside its file", {{"EDIT", "real"}}, "real", true},
      {"a relative link into another folder", {{"EDIT", "data/real"}}, "data/real", true},
      {"an absolute link", {{"EDIT", "@/data/real"}}, "data/real", true},
      {"a chain of links, each relative to its own folder",
       {{"EDIT", "one"}, {"one", "data/two"}, {"data/two", "real"}}, "data/real", true},
      {"a link to a file not made yet", {{"EDIT", "data/new"}}, "data/new", false},
  };
  for (const Case& c : cases) {
    TempFolder t;
    fs::create_directory(t.path / "data");
    if (c.exists) {
      // The file is made before the links and given 0600, which differs from the 0644 a new file
      // gets under the common umask of 022. The mode check after the write therefore tells kept
      // bits from default ones.
      Put(t.path / c.file, "old");
      fs::permissions(t.path / c.file, fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const Link& l : c.links) {
      std::string to = l.to;
      // The test's folder is known only at run time, so "@/data/real" turns into that folder's
      // path followed by "/data/real".
      if (to[0] == '@') to = t.path.string() + to.substr(1);
      fs::create_symlink(to, t.path / l.name);
    }
    // Both folders are listed, because a temporary file could be left beside the link as well as
    // beside the file the chain ends at.
    const auto before = std::make_pair(NamesIn(t.path), NamesIn(t.path / "data"));
    std::string reason;
    ASSERT_EQ(WriteFileReplacing(t.path / c.links[0].name, Bytes("new"), &reason), FileIoError::None)
        << c.what << ": " << reason;
    // Each link of the chain is checked, not just the first: a write that followed one step only
    // would turn "one" into a file.
    for (const Link& l : c.links) {
      EXPECT_TRUE(fs::is_symlink(t.path / l.name)) << c.what << ": " << l.name << " is no longer a link";
    }
    // symlink_status() does not follow links, so the end of the chain has to be a regular file
    // itself.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.path / c.file))) << c.what;
    EXPECT_EQ(Get(t.path / c.file), "new") << c.what;
    if (c.exists) {
      EXPECT_EQ(ModeOf(t.path / c.file), 0600u) << c.what;
    }
    auto after = std::make_pair(NamesIn(t.path), NamesIn(t.path / "data"));
    // A file made by the write is the one new name allowed. For "data/new" the name "new" is taken
    // out of the later list, so that the two listings can be compared as they are.
    if (!c.exists) std::erase(after.second, fs::path(c.file).filename().string());
    EXPECT_EQ(after, before) << c.what << ": a file was left behind";
  }
}

// A leads to B and B back to A, so following the links never reaches a file. The write has to give
// up with the system's ELOOP text and make nothing, neither a file in place of a link nor a
// temporary one.
TEST(WriteFileReplacing, ALoopOfLinksIsRefusedAndLeftAsItWas) {
  TempFolder t;
  fs::create_symlink("B", t.path / "A");
  fs::create_symlink("A", t.path / "B");
  std::string reason;
  EXPECT_EQ(WriteFileReplacing(t.path / "A", Bytes("new"), &reason), FileIoError::CannotOpen);
  EXPECT_NE(reason.find(std::generic_category().message(ELOOP)), std::string::npos) << reason;
  EXPECT_EQ(fs::read_symlink(t.path / "A"), "B");
  EXPECT_EQ(fs::read_symlink(t.path / "B"), "A");
  EXPECT_EQ(NamesIn(t.path), (std::vector<std::string>{"A", "B"}));
}

TEST(WriteFileReplacing, KeepsThePermissionBitsOfTheFileItReplaces) {
  // Fixed so that the mode of a new file can be foretold: 0666 without the bits of 022 is 0644.
  const Umask umask(022);
  TempFolder t;
  const fs::path target = t.path / "EDIT";
  // 0666 and 0755 are beyond what the umask lets a new file have.
  for (const mode_t mode : {0600, 0640, 0666, 0444, 0755}) {
    Put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_EQ(WriteFileReplacing(target, Bytes("new")), FileIoError::None) << std::oct << mode;
    EXPECT_EQ(Get(target), "new");
    EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
  }
  EXPECT_EQ(NamesIn(t.path), std::vector<std::string>{"EDIT"});

  // A new file gets what any new file gets; with `permissions_of`, that file's bits.
  ASSERT_EQ(WriteFileReplacing(t.path / "new", Bytes("x")), FileIoError::None);
  EXPECT_EQ(ModeOf(t.path / "new"), 0644u);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const fs::path copy = t.path / "copy";
  // The null pointer means that no reason is wanted; the last argument names the file whose bits
  // the copy takes.
  ASSERT_EQ(WriteFileReplacing(copy, Bytes("x"), nullptr, &target), FileIoError::None);
  EXPECT_EQ(ModeOf(copy), 0600u) << "a new copy";
  // The older copy now has 0644 while `target` has 0600, so the result shows which one wins: the
  // named file's bits go before those of the file being replaced.
  ASSERT_EQ(::chmod(copy.c_str(), 0644), 0);
  ASSERT_EQ(WriteFileReplacing(copy, Bytes("y"), nullptr, &target), FileIoError::None);
  EXPECT_EQ(ModeOf(copy), 0600u) << "a copy over an older one";
}

#ifdef __linux__
TEST(WriteFileReplacing, AFolderThatCannotBeWrittenToIsReportedWithTheSystemsReason) {
  TempFolder t;
  const fs::path folder = t.path / "ro";
  fs::create_directory(folder);
  Put(folder / "EDIT", "old");
  if (!test::MakeReadOnly(folder, true)) GTEST_SKIP() << "this file system cannot make a folder read-only";
  std::string reason;
  const FileIoError e = WriteFileReplacing(folder / "EDIT", Bytes("new"), &reason);
  // Undone before the checks, so that no read-only folder is left behind whatever they find.
  test::MakeReadOnly(folder, false);
  // The failure comes while the temporary file is being made, before the old file is touched,
  // which is why "old" can still be read below.
  EXPECT_EQ(e, FileIoError::CannotCreateTemp);
  // Root is stopped by the immutable flag (EPERM), anyone else by the mode (EACCES).
  const int expected = geteuid() == 0 ? EPERM : EACCES;
  EXPECT_NE(reason.find(std::generic_category().message(expected)), std::string::npos) << reason;
  EXPECT_EQ(Get(folder / "EDIT"), "old");
}
#endif

#else  // _WIN32

// On a link this gives the attributes of the link itself, not of the file it leads to.
DWORD AttributesOf(const fs::path& p) { return GetFileAttributesW(p.c_str()); }

TEST(WriteFileReplacing, KeepsTheHiddenSystemAndArchiveAttributes) {
  TempFolder t;
  const fs::path target = t.path / "EDIT";
  const DWORD kept[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_ARCHIVE};
  for (const DWORD a : kept) {
    Put(target, "old");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), a));
    // The attributes are read back because a file system may accept the call and drop them. Only
    // the bits asked for are compared, since the system may set others of its own.
    if ((AttributesOf(target) & a) != a) GTEST_SKIP() << "this file system does not keep attributes " << a;
    std::string reason;
    ASSERT_EQ(WriteFileReplacing(target, Bytes("new"), &reason), FileIoError::None) << a << ": " << reason;
    EXPECT_EQ(Get(target), "new");
    EXPECT_EQ(AttributesOf(target) & a, a) << a;
    // Windows refuses to create a file over a hidden or system one unless the same attributes are
    // asked for, so Put() in the next round needs them cleared.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  EXPECT_EQ(NamesIn(t.path), std::vector<std::string>{"EDIT"});
}

TEST(WriteFileReplacing, AReadOnlyFileIsNotReplacedAndTheReasonIsTold) {
  TempFolder t;
  const fs::path target = t.path / "EDIT";
  Put(target, "old");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  std::string reason;
  const FileIoError e = WriteFileReplacing(target, Bytes("new"), &reason);
  // Cleared before the checks, because Windows does not delete a read-only file and the test's
  // folder has to go.
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The folder itself can be written to, so the temporary file is made and only the last step is
  // refused. The listing below shows that the temporary file was removed again.
  EXPECT_EQ(e, FileIoError::ReplaceFailed);
  EXPECT_NE(reason.find("(error " + std::to_string(ERROR_ACCESS_DENIED) + ")"), std::string::npos) << reason;
  EXPECT_EQ(Get(target), "old");
  EXPECT_EQ(NamesIn(t.path), std::vector<std::string>{"EDIT"});
}

TEST(WriteFileReplacing, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  TempFolder t;
  fs::create_directory(t.path / "data");
  Put(t.path / "data" / "real", "old");
  const fs::path link = t.path / "EDIT";
  // Flag 0x2 lets an account without the link privilege make links in developer mode. Windows
  // versions that do not know the flag reject it, hence the second try without it.
  if (!CreateSymbolicLinkW(link.c_str(), (t.path / "data" / "real").c_str(), 0x2 /* unprivileged */) &&
      !CreateSymbolicLinkW(link.c_str(), (t.path / "data" / "real").c_str(), 0)) {
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  }
  const DWORD made = AttributesOf(link);
  // INVALID_FILE_ATTRIBUTES has all bits set and would pass the reparse point test, so it is ruled
  // out first.
  if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_REPARSE_POINT)) {
    GTEST_SKIP() << "no symbolic link was made (Wine reports success and makes none)";
  }
  std::string reason;
  ASSERT_EQ(WriteFileReplacing(link, Bytes("new"), &reason), FileIoError::None) << reason;
  EXPECT_TRUE(AttributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT) << "the link became a file";
  EXPECT_EQ(Get(t.path / "data" / "real"), "new");
  EXPECT_EQ(NamesIn(t.path / "data"), std::vector<std::string>{"real"});
}

#endif

}  // namespace
}  // namespace zem
