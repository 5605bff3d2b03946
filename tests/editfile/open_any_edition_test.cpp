/*
 * Checks opening an EDIT file without being told its edition, by trying the editions' keys on it.
 * Samples are built as plain images, encrypted for one edition, written to a temporary folder and
 * given to OpenEditFileAnyEdition, which fills the shared EditorState and returns the edition,
 * whether decryption worked and an error if there is one. Damage is done either to the plain
 * image, so that the file decrypts and fails later, or to the encrypted bytes, so that decryption
 * refuses it. The state is reused from one open to the next, so each open also has to clear what
 * the last one left.
 */
#include "editfile/open_any_edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "temp_folder.h"
#include "own_crypter.h"

#include "crypter/edit_image.h"
#include "crypter/pesx_crypter.h"
#include "editfile/crypter_binding.h"
#include "editfile/edition_layout.h"
#include "editfile/fault_seam.h"
#include "editfile/file_io.h"
#include "editfile/sample_file.h"

namespace zem {
namespace {
namespace fs = std::filesystem;

// Gives the plain image. A test that wants bad contents in a well-formed file changes this one and
// passes it to Sealed() afterwards.
std::vector<uint8_t> SampleImage(int edition) {
  SampleOptions o;
  o.edition = edition;
  o.teams = 3;
  return BuildDecryptedImage(edition, MakeSampleRecords(o));
}

std::vector<uint8_t> Sealed(int edition, const std::vector<uint8_t>& image) {
  const auto sealed = EncryptImage(test::OwnCrypter(), edition, image);
  EXPECT_TRUE(sealed.ok());
  return sealed.value;
}

class AnyEdition : public ::testing::Test {
 protected:
  void SetUp() override { st.crypter = &test::OwnCrypter(); }
  // Writing a name again replaces the file, so the loops can use one name for all their cases.
  fs::path Put(const char* name, const std::vector<uint8_t>& bytes) {
    const fs::path p = dir.path / name;
    EXPECT_EQ(WriteFileReplacing(p, bytes), FileIoError::None);
    return p;
  }
  test::TempFolder dir{"zem-any-edition-"};
  EditorState st;
};

// The two ends are fixed and each step goes down by exactly one, so no edition can be missing or
// appear twice.
TEST(EditionOrder, NewestFirstHoldsEveryEditionOnce) {
  const auto order = EditionsNewestFirst();
  EXPECT_EQ(order.front(), kLastEdition);
  EXPECT_EQ(order.back(), kFirstEdition);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], order[i - 1] - 1);
}

// A sample of each edition opens as that edition, with its records, whichever
// of the keys tried before it refused it.
TEST_F(AnyEdition, FindsTheEditionOfEverySample) {
  for (const EditionFacts& facts : kEditions) {
    const int e = facts.edition;
    SCOPED_TRACE(e);
    const auto image = SampleImage(e);
    const fs::path p = Put("sample", Sealed(e, image));
    const EditionFound found = OpenEditFileAnyEdition(st, p);
    ASSERT_FALSE(found.error.has_value()) << found.error->detail;
    EXPECT_EQ(found.edition, e);
    EXPECT_TRUE(found.decrypted);
    EXPECT_TRUE(FileIsOpen(st));
    EXPECT_EQ(st.edition, e);
    EXPECT_EQ(st.path, p);
    // The records are made again from the same options, so the expected number of players follows
    // the sample maker and is not written down here.
    EXPECT_EQ(st.players.size(), MakeSampleRecords({.edition = e, .teams = 3}).players.size());
    EXPECT_EQ(std::vector<uint8_t>(st.data.begin(), st.data.end()), image);
  }
}

// However many keys are tried, the file is opened and read once.
TEST_F(AnyEdition, ReadsTheFileOnceForEveryKeyTried) {
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (const EditionFacts& facts : kEditions) {
    cases.push_back({"PES" + std::to_string(facts.edition), Sealed(facts.edition, SampleImage(facts.edition))});
  }
  cases.push_back({"zeros, which no key opens", std::vector<uint8_t>(4096, 0)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path p = Put("file", c.bytes);
    // The plan is armed for the calls it records. Put() runs before it is armed, so its own file
    // calls are not counted, and the inner block disarms it before the counts are read.
    FaultPlan plan;
    {
      ArmedFaults armed(plan);
      OpenEditFileAnyEdition(st, p);
    }
    EXPECT_EQ(std::count(plan.calls.begin(), plan.calls.end(), FaultCall::OpenForRead), 1);
    EXPECT_EQ(std::count(plan.calls.begin(), plan.calls.end(), FaultCall::Read), 1);
  }
}

// When no key opens the file, the refusal that tells most about it is the
// one reported, with the edition that gave it.
TEST_F(AnyEdition, ReportsTheMostTellingRefusal) {
  const auto good18 = Sealed(18, SampleImage(18));
  // Only the end is missing, so the start of the file is still recognised and the length is what
  // fails.
  std::vector<uint8_t> cut18(good18.begin(), good18.end() - 100);
  std::vector<uint8_t> flipped17 = Sealed(17, SampleImage(17));
  // One bit is turned over and the size stays the same, so the refusal is for damage and not for
  // length.
  flipped17[flipped17.size() / 2] ^= 0x04;
  std::vector<uint8_t> counts20 = SampleImage(20);
  const EditionLayout& l20 = *LayoutOf(20);
  // Both bytes of the count become 0xFF, which makes 65535 players. This is done before
  // encryption, so the key fits and the refusal comes from the counts, with `decrypted` true.
  counts20[l20.player_count_offset] = 0xFF;
  counts20[l20.player_count_offset + 1] = 0xFF;
  std::vector<uint8_t> later16 = Sealed(16, SampleImage(16));
  later16[4] = pesx::kFormatVersion + 1;

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int edition;  // reported
    bool decrypted;
    LoadErrorKind kind;
    // Empty when decryption succeeded and a later step refused the file.
    std::optional<int> status;
  } const cases[] = {
      {"PES18, cut short", cut18, 18, false, LoadErrorKind::DecryptFailed, PESX_LENGTH_MISMATCH},
      {"PES17, a changed byte", flipped17, 17, false, LoadErrorKind::DecryptFailed, PESX_DAMAGED},
      {"PES20 whose counts are beyond the room", Sealed(20, counts20), 20, true, LoadErrorKind::CountBeyondRoom,
       std::nullopt},
      // Every key says the same: the newest edition's refusal.
      {"zeros", std::vector<uint8_t>(4096, 0), kLastEdition, false, LoadErrorKind::DecryptFailed,
       PESX_NOT_EDIT_FILE},
      {"a later format", later16, kLastEdition, false, LoadErrorKind::DecryptFailed, PESX_UNKNOWN_VERSION},
      {"a few bytes", std::vector<uint8_t>(10, 'Z'), kLastEdition, false, LoadErrorKind::DecryptFailed,
       PESX_TOO_SHORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EditionFound found = OpenEditFileAnyEdition(st, Put("bad", c.bytes));
    ASSERT_TRUE(found.error.has_value());
    EXPECT_EQ(found.error->kind, c.kind) << found.error->detail;
    EXPECT_EQ(found.error->decrypt_status, c.status);
    EXPECT_EQ(found.edition, c.edition);
    EXPECT_EQ(found.decrypted, c.decrypted);
    // The state takes the reported edition even though no file is open.
    EXPECT_EQ(st.edition, c.edition);
    EXPECT_FALSE(FileIsOpen(st));
    EXPECT_TRUE(st.players.empty() && st.teams.empty());
  }
}

// A file that cannot be read is no edition's.
TEST_F(AnyEdition, AnUnreadableFileIsReportedAtOnce) {
  const EditionFound found = OpenEditFileAnyEdition(st, dir.path / "no such file");
  ASSERT_TRUE(found.error.has_value());
  EXPECT_EQ(found.error->kind, LoadErrorKind::FileUnreadable);
  // Zero stands for no edition: the read failed, so no key's answer could point to one.
  EXPECT_EQ(found.edition, 0);
  EXPECT_FALSE(found.decrypted);
  EXPECT_FALSE(FileIsOpen(st));
}

// A file open before stays open only if the new one opens.
TEST_F(AnyEdition, AFailedOpenLeavesNoFileOpen) {
  ASSERT_FALSE(OpenEditFileAnyEdition(st, Put("good", Sealed(19, SampleImage(19)))).error);
  ASSERT_TRUE(FileIsOpen(st));
  EXPECT_TRUE(OpenEditFileAnyEdition(st, Put("zeros", std::vector<uint8_t>(64, 0))).error);
  EXPECT_FALSE(FileIsOpen(st));
}

}  // namespace
}  // namespace zem
