/*
 * Checks opening and saving an EDIT file of a known edition, from the bytes on disk to the records
 * in EditorState and back. A sample image is encrypted and written, OpenEditFile decrypts and
 * decodes it into the state, and SaveEditFile or SaveWithBackup puts the changed records back and
 * writes the file. Saved files are decrypted again and compared with the image they came from. The
 * state needs a crypter library before an open, and where a test binds its own library it releases
 * the file before unbinding it. Other tests cover damaged input, failed writes, the backup and a
 * library that reports no lengths.
 */
#include "editfile/open_save.h"

#include <gtest/gtest.h>

#include "temp_folder.h"
#include "own_crypter.h"

#include <fstream>
#include <random>

#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/sample_file.h"


namespace zem {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;
#ifdef __linux__
using test::MakeReadOnly;
#endif


// A failed read is recorded as a test failure and the caller goes on with whatever was read, so
// the comparison that follows is likely to fail as well.
std::vector<uint8_t> Read(const fs::path& p) {
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadWholeFile(p, kMaxEditFileSize, out), FileIoError::None) << p;
  return out;
}

// ASSERT leaves only this function when it fails; the calling test runs on.
void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(WriteFileReplacing(p, bytes), FileIoError::None);
}

std::vector<uint8_t> SampleImage(int edition, int teams = 3) {
  SampleOptions o;
  o.edition = edition;
  o.teams = teams;
  return BuildDecryptedImage(edition, MakeSampleRecords(o));
}

std::vector<uint8_t> SampleFile(int edition, const std::vector<uint8_t>& image) {
  const auto sealed = EncryptImage(test::OwnCrypter(), edition, image);
  EXPECT_TRUE(sealed.ok());
  return sealed.value;
}

// Saves are compared through this, so the tests look at the contents of a file and not at its
// encrypted form.
std::vector<uint8_t> Decrypted(int edition, const fs::path& file) {
  const auto plain = DecryptImage(test::OwnCrypter(), edition, Read(file));
  EXPECT_TRUE(plain.ok());
  return plain.value;
}

// The parameter is the edition, so each TEST_P below runs once for every edition in the list. Each
// run gets a new state and folder.
class EditFile : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { st.crypter = &test::OwnCrypter(); }
  EditorState st;
  TempFolder dir;
};

TEST_P(EditFile, OpensASampleAndSavesItBackByteForByte) {
  const int e = GetParam();
  const auto image = SampleImage(e);
  Write(dir.path / "EDIT", SampleFile(e, image));
  ASSERT_FALSE(OpenEditFile(st, dir.path / "EDIT", e).has_value());
  EXPECT_TRUE(FileIsOpen(st));
  EXPECT_EQ(st.edition, e);
  EXPECT_EQ(st.data.size(), image.size());
  EXPECT_EQ(st.selectedTeam, -1);
  ASSERT_FALSE(st.players.empty());
  EXPECT_EQ(st.players[0].team_index, 0);

  // Unchanged: every byte as decrypted. Everything changed: still the same bytes.
  ASSERT_FALSE(SaveEditFile(st, dir.path / "same").has_value());
  EXPECT_EQ(Decrypted(e, dir.path / "same"), image);
  // Marking every record makes the save write all of them back from their decoded fields. The
  // image can come out the same only if decoding and encoding lose nothing, including bits that no
  // field shows.
  for (auto& p : st.players) p.changed = 1;
  for (auto& t : st.teams) t.changed = 1;
  ASSERT_FALSE(SaveEditFile(st, dir.path / "all").has_value());
  EXPECT_EQ(Decrypted(e, dir.path / "all"), image);
}

TEST_P(EditFile, AChangedPlayerAndTeamAreTheOnlyBytesThatMove) {
  const int e = GetParam();
  const auto image = SampleImage(e);
  Write(dir.path / "EDIT", SampleFile(e, image));
  ASSERT_FALSE(OpenEditFile(st, dir.path / "EDIT", e).has_value());
  // The new value has to differ from the old one or the test would prove nothing: 99 becomes 98,
  // anything else becomes 99.
  st.players[1].finish = static_cast<uint8_t>(st.players[1].finish == 99 ? 98 : 99);
  st.players[1].changed = 1;
  st.teams[2].shirt_numbers[0] = 77;
  st.teams[2].changed = 1;
  ASSERT_FALSE(SaveEditFile(st, dir.path / "EDIT").has_value());

  // Read into a second state, so the values compared come from the saved file and not from the
  // records still in memory.
  EditorState again;
  again.crypter = &test::OwnCrypter();
  ASSERT_FALSE(OpenEditFile(again, dir.path / "EDIT", e).has_value());
  EXPECT_EQ(again.players[1].finish, st.players[1].finish);
  EXPECT_EQ(again.teams[2].shirt_numbers[0], 77);
  const auto saved = Decrypted(e, dir.path / "EDIT");
  ASSERT_EQ(saved.size(), image.size());
  const EditionLayout& l = *LayoutOf(e);
  // True if byte `at` lies in entry `k` of the table, counted from 0, with the end left out. With
  // an offset of 1000, entries of 100 bytes and k = 1, that is bytes 1100 to 1199.
  auto inside = [](std::size_t at, const TableSpec& t, std::size_t k) {
    return at >= t.offset + k * t.entry_size && at < t.offset + (k + 1) * t.entry_size;
  };
  for (std::size_t at = 0; at < image.size(); ++at) {
    if (saved[at] == image[at]) continue;
    // Player 1 lives in entry 1 of the player table, and the shirt numbers of team 2 in entry 2 of
    // the squad table. A difference elsewhere means the save touched a record that was not marked.
    EXPECT_TRUE(inside(at, l.players, 1) || inside(at, l.squads, 2)) << "byte " << at << " moved";
  }
}

TEST_P(EditFile, BrokenFilesFailWithACodeAndLeaveNoFileOpen) {
  const int e = GetParam();
  const auto image = SampleImage(e);
  const auto good = SampleFile(e, image);
  // The next edition up, and 21 wraps round to 16, so the key tried is a real one but never the
  // file's own.
  const int other = e == 21 ? 16 : e + 1;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int edition;
    LoadErrorKind kind;
  };
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<uint8_t> flipped = good;
  flipped[flipped.size() / 3] ^= 0x10;
  std::vector<uint8_t> counts = image;
  const EditionLayout& l = *LayoutOf(e);
  counts[l.player_count_offset] = 0xFF;  // 65535 players: beyond every room
  counts[l.player_count_offset + 1] = 0xFF;
  std::vector<uint8_t> teams = image;
  // Only the low byte is set. The sample has three teams, so the high byte is 0 and the count
  // becomes 200: few enough for the table's room, but the data ends before the tables such a count
  // needs.
  teams[l.team_count_offset] = 200;  // more teams than the data holds
  // The first five cases are refused by decryption. The last two are encrypted properly after the
  // image was changed, so they decrypt and are refused when the counts and tables are checked.
  const Case cases[] = {
      {"another edition's key", good, other, LoadErrorKind::DecryptFailed},
      {"truncated", truncated, e, LoadErrorKind::DecryptFailed},
      {"a flipped bit", flipped, e, LoadErrorKind::DecryptFailed},
      {"zeros", std::vector<uint8_t>(good.size(), 0), e, LoadErrorKind::DecryptFailed},
      {"empty", {}, e, LoadErrorKind::DecryptFailed},
      {"counts beyond the room", SampleFile(e, counts), e, LoadErrorKind::CountBeyondRoom},
      {"tables beyond the data", SampleFile(e, teams), e, LoadErrorKind::TableBeyondData},
  };
  for (const Case& c : cases) {
    Write(dir.path / "bad", c.bytes);
    const auto failure = OpenEditFile(st, dir.path / "bad", c.edition);
    ASSERT_TRUE(failure.has_value()) << c.what;
    EXPECT_EQ(failure->kind, c.kind) << c.what << ": " << failure->detail;
    EXPECT_FALSE(FileIsOpen(st)) << c.what;
    EXPECT_TRUE(st.players.empty() && st.teams.empty()) << c.what;
    // The edition asked for stays in the state after a failure, although the records are gone.
    EXPECT_EQ(st.edition, c.edition) << c.what;
  }
  const auto missing = OpenEditFile(st, dir.path / "no such file", e);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->kind, LoadErrorKind::FileUnreadable);
}

// Range leaves out its end, so this runs editions 16 to 21, named PES16 to PES21.
INSTANTIATE_TEST_SUITE_P(Editions, EditFile, ::testing::Range(16, 22),
                         [](const auto& info) { return "PES" + std::to_string(info.param); });

TEST(SaveWithBackup, BacksUpTheOpenedFileOnceBeforeTheFirstSaveOverIt) {
  TempFolder dir;
  EditorState st;
  st.crypter = &test::OwnCrypter();
  const auto original = SampleFile(20, SampleImage(20));
  const fs::path edit = dir.path / "EDIT00000000";
  Write(edit, original);
  ASSERT_FALSE(OpenEditFile(st, edit, 20).has_value());

  // A save to a new name makes no backup and leaves it due.
  SaveOutcome o = SaveWithBackup(st, dir.path / "copy");
  // Both members hold an error when set, so false means that neither step failed.
  EXPECT_FALSE(o.save || o.backup);
  EXPECT_FALSE(fs::exists(BackupPathOf(dir.path / "copy")));
  EXPECT_TRUE(st.backupPending);

  st.players[0].height = 201;
  st.players[0].changed = 1;
  o = SaveWithBackup(st, edit);
  EXPECT_FALSE(o.save || o.backup);
  // The backup has to hold the bytes from before this save, so it must be taken before the file is
  // replaced.
  EXPECT_EQ(Read(dir.path / "EDIT00000000.BACKUP"), original);
  EXPECT_FALSE(st.backupPending);

  st.players[0].height = 202;
  o = SaveWithBackup(st, edit);
  EXPECT_FALSE(o.save || o.backup);
  // A backup taken again here would hold the first save, with height 201, in place of the
  // original.
  EXPECT_EQ(Read(dir.path / "EDIT00000000.BACKUP"), original) << "the second save leaves the backup alone";
}

TEST(SaveWithBackup, AFailedBackupIsReportedStaysDueAndTheSaveGoesOn) {
  TempFolder dir;
  EditorState st;
  st.crypter = &test::OwnCrypter();
  const fs::path edit = dir.path / "EDIT";
  Write(edit, SampleFile(18, SampleImage(18)));
  ASSERT_FALSE(OpenEditFile(st, edit, 18).has_value());
  fs::create_directory(BackupPathOf(edit));  // a folder where the backup should go
  // The file inside keeps the folder from being removed the way an empty one could be, so the
  // backup cannot take its place.
  std::ofstream(BackupPathOf(edit) / "keep") << "x";
  const SaveOutcome o = SaveWithBackup(st, edit);
  ASSERT_TRUE(o.backup.has_value());
  EXPECT_EQ(o.backup->kind, LoadErrorKind::BackupFailed);
  EXPECT_FALSE(o.save.has_value());
  // Still due, so the next save over the opened file tries the backup again.
  EXPECT_TRUE(st.backupPending);
}

TEST(SaveEditFile, AVanishedFolderFailsAndNothingIsWritten) {
  TempFolder dir;
  EditorState st;
  st.crypter = &test::OwnCrypter();
  Write(dir.path / "EDIT", SampleFile(21, SampleImage(21)));
  ASSERT_FALSE(OpenEditFile(st, dir.path / "EDIT", 21).has_value());
  const auto e = SaveEditFile(st, dir.path / "gone" / "EDIT");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::WriteFailed);
  // The save does not make missing folders.
  EXPECT_FALSE(fs::exists(dir.path / "gone"));

  // After the release there is nothing to save. The folder exists this time, so the error can only
  // come from the state.
  ReleaseFile(st);
  const auto none = SaveEditFile(st, dir.path / "EDIT");
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->kind, LoadErrorKind::NoFileOpen);
}

// The rename is the last step: the temporary file is complete when it fails.
// An empty folder at the target cannot be replaced by a file; it stays, the
// temporary file goes and the save reports the failure.
TEST(SaveEditFile, AFailedRenameLeavesTheTargetAndNoTemporaryFile) {
  TempFolder dir;
  EditorState st;
  st.crypter = &test::OwnCrypter();
  const fs::path source = dir.path / "source" / "EDIT";
  // The source gets a folder of its own, so that the target's folder holds just two known names
  // when the leftovers are counted.
  fs::create_directory(source.parent_path());
  Write(source, SampleFile(17, SampleImage(17)));
  ASSERT_FALSE(OpenEditFile(st, source, 17).has_value());
  st.players[0].changed = 1;

  const fs::path target = dir.path / "EDIT";
  fs::create_directory(target);
  const auto e = SaveEditFile(st, target);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::WriteFailed) << e->detail;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_TRUE(fs::is_empty(target));
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir.path)) left.push_back(entry.path().filename());
  // The two are "source" and the folder "EDIT".
  EXPECT_EQ(left.size(), 2u) << "a temporary file was left beside the target";
  // A failed save keeps the file open, so the changes are not lost and can be saved elsewhere.
  EXPECT_TRUE(FileIsOpen(st));
}

// The largest file the open reads is kMaxEditFileSize bytes; one byte more is
// refused as too large before it is read (a sparse file, nothing is written).
TEST(OpenEditFile, AFileOneByteOverTheLimitIsTooLarge) {
  TempFolder dir;
  EditorState st;
  st.crypter = &test::OwnCrypter();
  const fs::path big = dir.path / "EDIT";
  std::ofstream(big, std::ios::binary).close();
  // Growing the empty file sets its length without writing any content, which is enough because
  // the size alone decides.
  fs::resize_file(big, kMaxEditFileSize + 1);
  const auto e = OpenEditFile(st, big, 20);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::FileTooLarge) << e->detail;
  EXPECT_FALSE(FileIsOpen(st));
}

#ifdef __linux__
TEST(SaveWithBackup, AReadOnlyFolderLeavesTheOldFileByteIdentical) {
  TempFolder dir;
  EditorState st;
  st.crypter = &test::OwnCrypter();
  const fs::path folder = dir.path / "ro";
  fs::create_directory(folder);
  const auto original = SampleFile(19, SampleImage(19));
  Write(folder / "EDIT", original);
  ASSERT_FALSE(OpenEditFile(st, folder / "EDIT", 19).has_value());
  st.players[0].changed = 1;
  st.players[0].weight = 99;
  // The folder is closed only after the open, because the sample has to be written into it first.
  if (!MakeReadOnly(folder, true)) GTEST_SKIP() << "cannot make a folder read-only here";
  const SaveOutcome o = SaveWithBackup(st, folder / "EDIT");
  MakeReadOnly(folder, false);
  ASSERT_TRUE(o.save.has_value());
  EXPECT_EQ(o.save->kind, LoadErrorKind::WriteFailed);
  // The backup goes into the same folder and fails for the same reason. The save is tried all the
  // same, so both errors are reported.
  ASSERT_TRUE(o.backup.has_value());
  EXPECT_EQ(Read(folder / "EDIT"), original);
  EXPECT_FALSE(fs::exists(BackupPathOf(folder / "EDIT")));
}
#endif

// Without a length from the library the open checks the player count against
// the room itself: exactly the room opens, one more does not.
TEST(OpenEditFile, APlayerCountOfExactlyTheRoomOpensThroughALibraryThatReportsNoLength) {
  CrypterLibrary foreign;
  ASSERT_FALSE(BindCrypter(fs::absolute(ZEM_FOREIGN_CRYPTER), foreign).has_value());
  TempFolder dir;
  const EditionLayout& l = *LayoutOf(20);
  for (const uint32_t players : {l.player_room, l.player_room + 1}) {
    std::vector<uint8_t> image = SampleImage(20);
    image[l.player_count_offset] = static_cast<uint8_t>(players);
    image[l.player_count_offset + 1] = static_cast<uint8_t>(players >> 8);
    // The layout this library reads: four bytes of image length with the lowest first, a fifth
    // byte left at 0, then the image XOR 0x5A. A length of 0x012345 is written as 45 23 01 00.
    std::vector<uint8_t> file(5 + image.size());
    for (int b = 0; b < 4; ++b) file[b] = static_cast<uint8_t>(image.size() >> (8 * b));
    for (std::size_t i = 0; i < image.size(); ++i) file[5 + i] = image[i] ^ 0x5A;
    Write(dir.path / "EDIT", file);
    EditorState st;
    st.crypter = &foreign;
    const auto e = OpenEditFile(st, dir.path / "EDIT", 20);
    if (players == l.player_room) {
      // The message is evaluated only when the check fails, and then `e` holds an error, so
      // reading its detail is valid.
      EXPECT_FALSE(e.has_value()) << e->detail;
      EXPECT_EQ(st.players.size(), l.player_room);
    } else {
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->kind, LoadErrorKind::CountBeyondRoom) << e->detail;
    }
    // Released in each round, because the state's open data belongs to a session with `foreign`,
    // which is unbound after the loop.
    ReleaseFile(st);
  }
  UnbindCrypter(foreign);
}

// A user's library that tells no lengths: the open bounds the tables by what
// the layout needs, and a save still round-trips.
TEST(OpenEditFile, WorksWithALibraryThatReportsNoLength) {
  CrypterLibrary foreign;
  ASSERT_FALSE(BindCrypter(fs::absolute(ZEM_FOREIGN_CRYPTER), foreign).has_value());
  TempFolder dir;
  EditorState st;
  st.crypter = &foreign;
  const auto image = SampleImage(20);
  std::vector<uint8_t> file(5 + image.size());
  for (int b = 0; b < 4; ++b) file[b] = static_cast<uint8_t>(image.size() >> (8 * b));
  for (std::size_t i = 0; i < image.size(); ++i) file[5 + i] = image[i] ^ 0x5A;
  Write(dir.path / "EDIT", file);
  ASSERT_FALSE(OpenEditFile(st, dir.path / "EDIT", 20).has_value());
  EXPECT_FALSE(st.session.Data().length.has_value());
  // With no length told, the size is worked out from the counts. It matches the image because the
  // sample ends where its tables do.
  EXPECT_EQ(st.data.size(), image.size());
  EXPECT_FALSE(st.players.empty());
  for (auto& p : st.players) p.changed = 1;
  ASSERT_FALSE(SaveEditFile(st, dir.path / "saved").has_value());
  // The whole file can be compared without decrypting it, since the XOR gives the same bytes for
  // the same image each time.
  EXPECT_EQ(Read(dir.path / "saved"), file);

  // This library has no old-family descriptor and no PES19 key.
  auto e = OpenEditFile(st, dir.path / "EDIT", 16);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::NoDescriptor);
  e = OpenEditFile(st, dir.path / "EDIT", 19);
  // The kinds differ because edition 16 fails for want of a descriptor, while for 19 it is the key
  // that is not found.
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::KeyNotFound);
  ReleaseFile(st);
  UnbindCrypter(foreign);
}

}  // namespace
}  // namespace zem
