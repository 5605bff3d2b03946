// How far an open may read: never past what the crypter library is known to
// have handed over, and a refused file is told with the library's reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editfile/crypter_binding.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "temp_folder.h"

namespace zem {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;

std::vector<uint8_t> SampleImage(int edition, int teams = 3) {
  SampleOptions o;
  o.edition = edition;
  o.teams = teams;
  return BuildDecryptedImage(edition, MakeSampleRecords(o));
}

void SetCount(std::vector<uint8_t>& image, uint32_t offset, uint16_t count) {
  image[offset] = static_cast<uint8_t>(count);
  image[offset + 1] = static_cast<uint8_t>(count >> 8);
}

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(WriteFileReplacing(p, bytes), FileIoError::None);
}

// The stand-in for a user's library: 4 bytes of length, a behaviour byte, the
// image XOR 0x5A; it decrypts in place and tells no length.
std::vector<uint8_t> ForeignFile(const std::vector<uint8_t>& image, uint8_t behaviour = 0) {
  std::vector<uint8_t> file(5 + image.size());
  for (int b = 0; b < 4; ++b) file[b] = static_cast<uint8_t>(image.size() >> (8 * b));
  file[4] = behaviour;
  for (std::size_t i = 0; i < image.size(); ++i) file[5 + i] = image[i] ^ 0x5A;
  return file;
}

class ForeignLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(BindCrypter(fs::absolute(ZEM_FOREIGN_CRYPTER), lib_).has_value()); }
  void TearDown() override {
    ReleaseFile(st_);
    UnbindCrypter(lib_);
  }
  std::optional<LoadError> Open(const std::vector<uint8_t>& image, uint8_t behaviour = 0) {
    st_.crypter = &lib_;
    Write(dir_.path / "EDIT", ForeignFile(image, behaviour));
    return OpenEditFile(st_, dir_.path / "EDIT", 21);
  }
  CrypterLibrary lib_;
  EditorState st_;
  TempFolder dir_;
};

// The counts of a file cannot stretch the data: with a library that tells no
// length, the tables are checked against the end of the file it decrypted in
// place. (Under the sanitizers a read past it would abort the test.)
TEST_F(ForeignLibrary, TheFilesCountsCannotReachPastTheFileItDecryptedInPlace) {
  const EditionLayout& l = *LayoutOf(21);
  const uint32_t team_room = TeamRoomOf(l);
  struct Case {
    const char* what;
    std::size_t keep;     // bytes of the image kept; 0: all
    int teams;            // the team count written; -1: as built
    LoadErrorKind kind;
    const char* detail;   // part of the failure's detail
  } const cases[] = {
      {"teams up to their table's room", 0, static_cast<int>(team_room), LoadErrorKind::TableBeyondData, "tactics"},
      {"data that ends before its counts", l.team_count_offset + 1, -1, LoadErrorKind::TableBeyondData, "counts"},
      {"data that ends inside the player table", l.players.offset + 1000, -1, LoadErrorKind::TableBeyondData,
       "player table"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = SampleImage(21);
    if (c.teams >= 0) SetCount(image, l.team_count_offset, static_cast<uint16_t>(c.teams));
    if (c.keep) image.resize(c.keep);
    const auto e = Open(image);
    ASSERT_TRUE(e.has_value()) << c.what;
    EXPECT_EQ(e->kind, c.kind) << c.what << ": " << e->detail;
    EXPECT_NE(e->detail.find(c.detail), std::string::npos) << c.what << ": " << e->detail;
    EXPECT_FALSE(FileIsOpen(st_)) << c.what;
  }
}

// The data the open works on is what the counts need, no more, however long
// the file the library decrypted in place.
TEST_F(ForeignLibrary, TheDataIsWhatTheCountsNeed) {
  const EditionLayout& l = *LayoutOf(21);
  std::vector<uint8_t> image = SampleImage(21);
  const std::size_t built = image.size();
  image.resize(built + 4096, 0xEE);
  ASSERT_FALSE(Open(image).has_value());
  EXPECT_EQ(st_.session.Data().provable, image.size());
  EXPECT_EQ(st_.data.size(), DataSizeNeeded(l, static_cast<uint32_t>(st_.players.size()),
                                            static_cast<uint32_t>(st_.teams.size())));
  EXPECT_EQ(st_.data.size(), built);
}

// Data the library keeps in a buffer of its own, with no length told: there
// is nothing to bound a read by, so the file is refused before a byte of the
// data is read.
TEST_F(ForeignLibrary, DataOfUnknownLengthOutsideTheFileIsRefused) {
  constexpr uint8_t kDecryptIntoOwnBuffer = 8;  // the stand-in's behaviour byte
  const auto e = Open(SampleImage(21), kDecryptIntoOwnBuffer);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::DataLengthUnknown);
  EXPECT_EQ(e->code(), 12);
  EXPECT_FALSE(FileIsOpen(st_));
  EXPECT_TRUE(st_.players.empty() && st_.teams.empty());
}

// A refused file is told once: the load failure's own text, then the
// library's reason, never the same words twice.
TEST(OpenEditFile, ARefusedFileCarriesTheLibrarysReason) {
  CrypterLibrary lib;
  ASSERT_FALSE(BindCrypter(DefaultCrypterPath(), lib).has_value());
  TempFolder dir;
  EditorState st;
  st.crypter = &lib;
  const auto good = EncryptImage(lib, 20, SampleImage(20)).value;
  ASSERT_FALSE(good.empty());
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int edition;
    const char* reason;
  } const cases[] = {
      {"another edition's file", good, 21, "another edition"},
      {"a file cut short", cut, 20, "length does not match"},
      {"a changed byte", flipped, 20, "damaged"},
      {"zeros", std::vector<uint8_t>(good.size(), 0), 20, "not an encrypted EDIT file"},
      {"three bytes", {1, 2, 3}, 20, "too short"},
  };
  for (const Case& c : cases) {
    Write(dir.path / "bad", c.bytes);
    const auto e = OpenEditFile(st, dir.path / "bad", c.edition);
    ASSERT_TRUE(e.has_value()) << c.what;
    EXPECT_EQ(e->kind, LoadErrorKind::DecryptFailed) << c.what;
    EXPECT_NE(e->detail.find(c.reason), std::string::npos) << c.what << ": " << e->detail;
    EXPECT_EQ(e->detail.find(DescribeLoadError(e->kind)), std::string::npos) << c.what << ": " << e->detail;
  }
  ReleaseFile(st);
  UnbindCrypter(lib);
}

// An empty table must still start inside the data, and its failure names it.
TEST(DecodeImage, AnEmptyTableThatStartsPastTheDataIsNamed) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    const EditionLayout& l = *LayoutOf(e);
    std::vector<uint8_t> image = SampleImage(e);
    SetCount(image, l.team_count_offset, 0);
    image.resize(l.teams.offset - 1);
    DecodedDatabase db;
    const auto failure = DecodeImage(l, image, db);
    ASSERT_TRUE(failure.has_value()) << e;
    EXPECT_EQ(failure->kind, LoadErrorKind::TableBeyondData) << e;
    EXPECT_NE(failure->detail.find("team table starts at byte " + std::to_string(l.teams.offset)), std::string::npos)
        << e << ": " << failure->detail;
  }
}

}  // namespace
}  // namespace zem
