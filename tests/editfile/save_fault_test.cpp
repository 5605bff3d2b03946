// A save that cannot lie or lose: bytes that do not decrypt back to the data
// never replace a file, a save through a link or onto a private file keeps
// them so, and a save that fails at any one of its calls leaves the file and
// its backup as they were and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/fault_seam.h"
#include "editfile/file_io.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "temp_folder.h"
#include "own_crypter.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace zem {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;

std::vector<uint8_t> SampleImage(int edition) {
  SampleOptions o;
  o.edition = edition;
  o.teams = 3;
  return BuildDecryptedImage(edition, MakeSampleRecords(o));
}

std::vector<uint8_t> Read(const fs::path& p) {
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadWholeFile(p, kMaxEditFileSize, out), FileIoError::None) << p;
  return out;
}

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(WriteFileReplacing(p, bytes), FileIoError::None) << p;
}

std::vector<uint8_t> Decrypted(int edition, const fs::path& file) {
  auto plain = DecryptImage(test::OwnCrypter(), edition, Read(file));
  EXPECT_TRUE(plain.ok()) << file;
  return plain.value;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The stand-in for a user's library (tests/crypter/foreign_crypter.cpp):
// 4 bytes of length, a behaviour byte, the image XOR 0x5A.
std::vector<uint8_t> ForeignFile(const std::vector<uint8_t>& image, uint8_t behaviour) {
  std::vector<uint8_t> file(5 + image.size());
  for (int b = 0; b < 4; ++b) file[b] = static_cast<uint8_t>(image.size() >> (8 * b));
  file[4] = behaviour;
  for (std::size_t i = 0; i < image.size(); ++i) file[5 + i] = image[i] ^ 0x5A;
  return file;
}

void ChangeAPlayer(EditorState& st) {
  st.players[0].height = static_cast<uint8_t>(st.players[0].height == 190 ? 191 : 190);
  st.players[0].changed = 1;
}

TEST(SaveEditFile, BytesThatDoNotDecryptBackToTheDataNeverReplaceTheFile) {
  CrypterLibrary foreign;
  ASSERT_FALSE(BindCrypter(fs::absolute(ZEM_FOREIGN_CRYPTER), foreign).has_value());
  struct Case {
    const char* what;
    uint8_t behaviour;  // of the stand-in library, for this file
    bool saves;
  };
  const Case cases[] = {
      {"a library that encrypts right", 0, true},
      {"a library that gives half the length", 5, false},
      {"a library that flips a byte", 6, false},
      {"a library whose file does not decrypt", 7, false},
  };
  const auto image = SampleImage(21);
  for (const Case& c : cases) {
    TempFolder dir;
    const fs::path edit = dir.path / "EDIT";
    const auto old = ForeignFile(image, c.behaviour);
    Write(edit, old);
    EditorState st;
    st.crypter = &foreign;
    ASSERT_FALSE(OpenEditFile(st, edit, 21).has_value()) << c.what;
    ChangeAPlayer(st);
    const auto e = SaveEditFile(st, edit);
    const std::vector<uint8_t> meant(st.data.begin(), st.data.end());  // as the save encoded it
    if (c.saves) {
      ASSERT_FALSE(e.has_value()) << c.what << ": " << e->detail;
      const auto saved = Read(edit);
      ASSERT_GE(saved.size(), 5 + meant.size()) << c.what;
      for (std::size_t i = 0; i < meant.size(); ++i) ASSERT_EQ(saved[5 + i] ^ 0x5A, meant[i]) << c.what << " @" << i;
    } else {
      ASSERT_TRUE(e.has_value()) << c.what;
      EXPECT_EQ(e->kind, LoadErrorKind::SavedBytesDiffer) << c.what << ": " << e->detail;
      EXPECT_EQ(Read(edit), old) << c.what << ": the file was replaced";
    }
    EXPECT_EQ(NamesIn(dir.path), std::vector<std::string>{"EDIT"}) << c.what;
    ReleaseFile(st);
  }
  UnbindCrypter(foreign);
}

#ifndef _WIN32

mode_t ModeOf(const fs::path& p) {
  struct stat s;
  EXPECT_EQ(::stat(p.c_str(), &s), 0) << p;
  return s.st_mode & 0777;
}

TEST(SaveWithBackup, AFileReachedThroughALinkIsSavedThereAndItsBackupKeepsItsPermissions) {
  struct Case {
    const char* what;
    bool link;
    bool earlier_backup;  // one made by an earlier run, world-readable
  };
  const Case cases[] = {
      {"a private file", false, false},
      {"a private file with an earlier backup", false, true},
      {"a private file through a link", true, false},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    fs::create_directory(dir.path / "data");
    const fs::path real = dir.path / "data" / "EDIT";
    const fs::path edit = c.link ? dir.path / "EDIT" : real;
    const auto original = EncryptImage(test::OwnCrypter(), 20, SampleImage(20)).value;
    Write(real, original);
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    if (c.link) fs::create_symlink("data/EDIT", edit);
    if (c.earlier_backup) {
      Write(BackupPathOf(edit), {1, 2, 3});
      ASSERT_EQ(::chmod(BackupPathOf(edit).c_str(), 0644), 0);
    }
    EditorState st;
    st.crypter = &test::OwnCrypter();
    ASSERT_FALSE(OpenEditFile(st, edit, 20).has_value()) << c.what;
    ChangeAPlayer(st);
    const SaveOutcome o = SaveWithBackup(st, edit);
    const std::vector<uint8_t> meant(st.data.begin(), st.data.end());  // as the save encoded it
    ASSERT_FALSE(o.backup.has_value()) << c.what << ": " << o.backup->detail;
    ASSERT_FALSE(o.save.has_value()) << c.what << ": " << o.save->detail;
    EXPECT_EQ(Decrypted(20, real), meant) << c.what;
    EXPECT_EQ(Read(BackupPathOf(edit)), original) << c.what;
    EXPECT_EQ(ModeOf(real), 0600u) << c.what;
    EXPECT_EQ(ModeOf(BackupPathOf(edit)), 0600u) << c.what << ": the backup of a private file";
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(edit)) << c.what;
      EXPECT_EQ(fs::read_symlink(edit), "data/EDIT") << c.what;
    }
  }
}

#endif

// --- The fault sweep ---------------------------------------------------------

// The system's words for a full disk, as a failure's detail gives them.
std::string FullDiskText() {
#ifdef _WIN32
  return "(error " + std::to_string(ERROR_DISK_FULL) + ")";
#else
  return std::generic_category().message(ENOSPC);
#endif
}

bool NamesAReason(const std::string& detail) {
  return detail.find("(errno ") != std::string::npos || detail.find("(error ") != std::string::npos;
}

// An EDIT file opened and changed, with a backup of an earlier run beside it
// and a backup due.
struct Scene {
  static constexpr int kEdition = 18;  // the smallest image of the new family
  TempFolder dir;
  fs::path edit = dir.path / "EDIT00000000";
  fs::path backup = BackupPathOf(edit);
  std::vector<uint8_t> original;
  std::vector<uint8_t> earlier{0xEB, 0xEB, 0xEB};
  std::unique_ptr<EditorState> st;

  Scene() : original(EncryptImage(test::OwnCrypter(), kEdition, SampleImage(kEdition)).value) {}

  void Reset() {
    Write(edit, original);
    Write(backup, earlier);
#ifndef _WIN32
    ::chmod(edit.c_str(), 0600);
    ::chmod(backup.c_str(), 0600);
#endif
    st = std::make_unique<EditorState>();
    st->crypter = &test::OwnCrypter();
    ASSERT_FALSE(OpenEditFile(*st, edit, kEdition).has_value());
    ChangeAPlayer(*st);
  }
};

struct SweepRow {
  uint32_t n;
  FaultCall call;
  bool in_backup;  // the call belongs to the backup copy
  std::optional<LoadError> backup, save;
  bool file_unchanged, backup_unchanged;
};

void PrintTable(const std::vector<SweepRow>& rows) {
  std::printf("%3s  %-16s %-7s %-7s %-7s %-14s %s\n", "N", "failing call", "of", "backup", "save", "file",
              "backup file");
  for (const SweepRow& r : rows) {
    auto code = [](const std::optional<LoadError>& e) { return e ? std::to_string(e->code()) : std::string("-"); };
    std::printf("%3u  %-16s %-7s %-7s %-7s %-14s %s\n", r.n, NameOf(r.call), r.in_backup ? "backup" : "save",
                code(r.backup).c_str(), code(r.save).c_str(), r.file_unchanged ? "unchanged" : "saved",
                r.backup_unchanged ? "unchanged" : "made");
  }
  for (const SweepRow& r : rows) {
    const std::optional<LoadError>& e = r.save ? r.save : r.backup;
    if (e) std::printf("%3u  %s\n", r.n, e->detail.c_str());
  }
}

// Walks a fault over every call of one save onto an existing file with a
// backup due: the backup's read of the old file and its write, the encrypt,
// the decrypt back, the file's write. A failure in the backup is reported
// and the save goes on (the window and zemedit decide from SaveOutcome); any
// failure of the save itself leaves the file as it was.
TEST(SaveWithBackup, AFaultAtAnyCallLeavesTheFileAndItsBackupAsTheyWereAndIsToldWithItsCode) {
  Scene scene;
  ASSERT_FALSE(scene.original.empty());

  // The calls of a save without a fault, and what it writes.
  scene.Reset();
  FaultPlan counting;
  {
    ArmedFaults armed(counting);
    const SaveOutcome o = SaveWithBackup(*scene.st, scene.edit);
    ASSERT_FALSE(o.backup || o.save);
  }
  const std::vector<FaultCall> calls = counting.calls;
  const std::vector<uint8_t> saved_image = Decrypted(Scene::kEdition, scene.edit);
  const auto first_of_save = std::find(calls.begin(), calls.end(), FaultCall::Encrypt) - calls.begin();
  for (const FaultCall c : {FaultCall::OpenForRead, FaultCall::Read, FaultCall::Create, FaultCall::Write,
                            FaultCall::Sync, FaultCall::Close, FaultCall::Rename, FaultCall::Encrypt,
                            FaultCall::VerifyDecrypt}) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), c), calls.end()) << "the sweep never reaches " << NameOf(c);
  }
  const auto backup_creates = std::count(calls.begin(), calls.begin() + first_of_save, FaultCall::Create);
  EXPECT_EQ(backup_creates, 1) << "the backup is written once, through a temporary file";

  std::vector<SweepRow> rows;
  for (uint32_t n = 1; n <= calls.size(); ++n) {
    SCOPED_TRACE("fault at call " + std::to_string(n) + ", " + NameOf(calls[n - 1]));
    scene.Reset();
    FaultPlan plan;
    plan.fail_at = n;
    SaveOutcome o;
    {
      ArmedFaults armed(plan);
      o = SaveWithBackup(*scene.st, scene.edit);
    }
    ASSERT_GE(plan.calls.size(), n);
    ASSERT_EQ(plan.calls[n - 1], calls[n - 1]) << "a save takes the same steps up to the fault";
    SweepRow row{n, calls[n - 1], n - 1 < static_cast<uint32_t>(first_of_save), o.backup, o.save, false, false};

    // What the user is told.
    const bool disk_full = row.call == FaultCall::Write;  // a full disk stays full for the rest of the save
    if (row.in_backup) {
      ASSERT_TRUE(o.backup.has_value());
      EXPECT_EQ(o.backup->kind, LoadErrorKind::BackupFailed) << o.backup->detail;
      EXPECT_TRUE(NamesAReason(o.backup->detail)) << o.backup->detail;
      if (disk_full) {
        ASSERT_TRUE(o.save.has_value());
        EXPECT_EQ(o.save->kind, LoadErrorKind::WriteFailed);
      } else {
        EXPECT_FALSE(o.save.has_value()) << "a failed backup does not stop the save: " << o.save->detail;
      }
    } else {
      EXPECT_FALSE(o.backup.has_value()) << o.backup->detail;
      ASSERT_TRUE(o.save.has_value());
      const LoadErrorKind expected = row.call == FaultCall::Encrypt         ? LoadErrorKind::EncryptFailed
                                     : row.call == FaultCall::VerifyDecrypt ? LoadErrorKind::SavedBytesDiffer
                                                                            : LoadErrorKind::WriteFailed;
      EXPECT_EQ(o.save->kind, expected) << o.save->detail;
      if (expected == LoadErrorKind::WriteFailed) {
        EXPECT_TRUE(NamesAReason(o.save->detail)) << o.save->detail;
      }
    }
    if (disk_full) {
      const std::string& detail = o.backup ? o.backup->detail : o.save->detail;
      EXPECT_NE(detail.find(FullDiskText()), std::string::npos) << detail;
    }

    // What is on disk: a failed save left the file as it was, a failed backup
    // left the earlier one; nothing else is beside them.
    const auto file_now = Read(scene.edit);
    const auto backup_now = Read(scene.backup);
    row.file_unchanged = file_now == scene.original;
    row.backup_unchanged = backup_now == scene.earlier;
    if (o.save) {
      EXPECT_TRUE(row.file_unchanged) << "the file changed although the save failed";
    } else {
      EXPECT_EQ(Decrypted(Scene::kEdition, scene.edit), saved_image);
    }
    EXPECT_EQ(backup_now, row.in_backup ? scene.earlier : scene.original);
    EXPECT_EQ(NamesIn(scene.dir.path),
              (std::vector<std::string>{scene.edit.filename().string(), scene.backup.filename().string()}));
#ifndef _WIN32
    EXPECT_EQ(ModeOf(scene.edit), 0600u);
    EXPECT_EQ(ModeOf(scene.backup), 0600u);
#endif

    // The next save, without a fault, succeeds and backs up what the file
    // held before it, if no backup was made yet.
    const SaveOutcome next = SaveWithBackup(*scene.st, scene.edit);
    EXPECT_FALSE(next.backup.has_value()) << next.backup->detail;
    EXPECT_FALSE(next.save.has_value()) << next.save->detail;
    EXPECT_EQ(Decrypted(Scene::kEdition, scene.edit), saved_image);
    EXPECT_EQ(Read(scene.backup), file_now);
    rows.push_back(std::move(row));
  }
  PrintTable(rows);
}

// For a script: a file whose backup could not be made, at whichever of the
// backup's calls, is not written at all, and the failure says so.
TEST(SaveWithBackup, ThatMustNotSaveWithoutABackupLeavesTheFileUnwrittenWhenTheBackupFails) {
  Scene scene;
  scene.Reset();
  FaultPlan counting;
  {
    ArmedFaults armed(counting);
    ASSERT_FALSE(SaveWithBackup(*scene.st, scene.edit, WhenBackupFails::DoNotSave).save);
  }
  const auto backup_calls = static_cast<uint32_t>(
      std::find(counting.calls.begin(), counting.calls.end(), FaultCall::Encrypt) - counting.calls.begin());
  ASSERT_GT(backup_calls, 0u);
  for (uint32_t n = 1; n <= backup_calls; ++n) {
    SCOPED_TRACE("fault at call " + std::to_string(n) + ", " + NameOf(counting.calls[n - 1]));
    scene.Reset();
    FaultPlan plan;
    plan.fail_at = n;
    SaveOutcome o;
    {
      ArmedFaults armed(plan);
      o = SaveWithBackup(*scene.st, scene.edit, WhenBackupFails::DoNotSave);
    }
    ASSERT_TRUE(o.backup.has_value());
    ASSERT_TRUE(o.save.has_value());
    EXPECT_EQ(o.save->kind, LoadErrorKind::BackupFailed) << o.save->detail;
    EXPECT_NE(o.save->detail.find("was not written"), std::string::npos) << o.save->detail;
    EXPECT_EQ(std::count(plan.calls.begin(), plan.calls.end(), FaultCall::Encrypt), 0) << "the save went on";
    EXPECT_EQ(Read(scene.edit), scene.original);
    EXPECT_EQ(Read(scene.backup), scene.earlier);
    EXPECT_TRUE(scene.st->backupPending);
  }
}

}  // namespace
}  // namespace zem
