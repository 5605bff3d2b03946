// The project's crypter library, loaded as the editor loads it: from
// lib/libpesXcrypter under the working folder, through the binding.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "crypter/pesx_crypter.h"
#include "editfile/crypter_binding.h"
#include "tests/crypter/test_support.h"

namespace zem {
namespace {

using crypter_test::RandomBytes;

class OwnLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bind_message_ = BindCrypter(DefaultCrypterPath(), lib_); }
  static void TearDownTestSuite() { UnbindCrypter(lib_); }
  void SetUp() override { ASSERT_EQ(bind_message_, std::nullopt) << "from " << DefaultCrypterPath().string(); }

  static std::vector<uint8_t> FileOf(int edition, const std::vector<uint8_t>& image) {
    CrypterResult<std::vector<uint8_t>> file = EncryptImage(lib_, edition, image);
    EXPECT_TRUE(file.ok()) << "edition " << edition;
    return file.value;
  }

  // `file` copied into the room of a fresh reservation and decrypted there:
  // the library's status.
  static int DecryptInRoom(const CrypterSession& session, const std::vector<uint8_t>& file) {
    uint8_t* room = lib_.reserveFileRoom(session.descriptor(), static_cast<uint32_t>(file.size()));
    EXPECT_NE(room, nullptr);
    if (room == nullptr) return -1;
    if (!file.empty()) std::memcpy(room, file.data(), file.size());
    return lib_.decryptFileRoomWithKey(session.descriptor(), session.key());
  }

  static CrypterLibrary lib_;
  static std::optional<std::string> bind_message_;
};

CrypterLibrary OwnLibrary::lib_;
std::optional<std::string> OwnLibrary::bind_message_;

// The image pointer as the editor reads it: the fifth pointer-sized word.
uint8_t* WordFour(const void* descriptor) {
  uint8_t* p;
  std::memcpy(&p, static_cast<const char*>(descriptor) + 4 * sizeof(void*), sizeof p);
  return p;
}
static_assert(sizeof(void*) != 4 || kDescriptorDataOffset == 16, "byte 16 in the 32-bit layout");

TEST_F(OwnLibrary, ExportsEveryEntryPointAndSixDistinctKeys) {
  EXPECT_NE(lib_.getDecryptedLength, nullptr);
  EXPECT_NE(lib_.decryptWithKeyBounded, nullptr);
  EXPECT_NE(lib_.setDecryptedData, nullptr);
  EXPECT_NE(lib_.reserveFileRoom, nullptr);
  EXPECT_NE(lib_.decryptFileRoomWithKey, nullptr);
  std::set<const void*> keys;
  for (int e = 16; e <= 21; ++e) {
    const void* key = FindKey(lib_, e);
    EXPECT_NE(key, nullptr) << e;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 6u);
  EXPECT_EQ(FindKey(lib_, 15), nullptr);
  EXPECT_EQ(FindKey(lib_, 22), nullptr);
}

TEST_F(OwnLibrary, RoundTripsEveryEditionAndSize) {
  // Sizes around the 64-byte blocks and the 16 KiB slices, and a full PES21 image.
  const std::size_t sizes[] = {0, 1, 63, 64, 65, 16383, 16384, 16385, 100003};
  for (int edition = 16; edition <= 21; ++edition) {
    std::vector<std::size_t> these(std::begin(sizes), std::end(sizes));
    if (edition == 21) these.push_back(10'600'000);
    for (std::size_t size : these) {
      SCOPED_TRACE("edition " + std::to_string(edition) + ", " + std::to_string(size) + " bytes");
      const std::vector<uint8_t> image = RandomBytes(size, static_cast<uint32_t>(edition * 1000 + size));
      std::vector<uint8_t> file = FileOf(edition, image);
      ASSERT_EQ(file.size(), size + 40);

      CrypterSession session;
      ASSERT_EQ(session.Open(lib_, edition), std::nullopt);
      ASSERT_EQ(session.Decrypt(std::move(file)), std::nullopt);
      const DecryptedData data = session.Data();
      ASSERT_EQ(data.length, std::optional<uint32_t>(static_cast<uint32_t>(size)));
      ASSERT_EQ(data.data, WordFour(session.descriptor()));
      EXPECT_TRUE(size == 0 || std::memcmp(image.data(), data.data, size) == 0);

      // Decrypted where it lies, in the library's room: the same image.
      CrypterSession in_room;
      ASSERT_EQ(in_room.Open(lib_, edition), std::nullopt);
      ASSERT_EQ(DecryptInRoom(in_room, FileOf(edition, image)), PESX_OK);
      const DecryptedData room_data = in_room.Data();
      ASSERT_EQ(room_data.length, std::optional<uint32_t>(static_cast<uint32_t>(size)));
      ASSERT_EQ(room_data.data, WordFour(in_room.descriptor()));
      EXPECT_TRUE(size == 0 || std::memcmp(image.data(), room_data.data, size) == 0);
    }
  }
}

// The room is the descriptor's until it is decrypted, once; a failed decrypt
// leaves no data (and drops an earlier image), a reservation keeps the image.
TEST_F(OwnLibrary, DecryptsAFileInTheRoomItReservedOnce) {
  const std::vector<uint8_t> image = RandomBytes(5000, 21);
  const std::vector<uint8_t> file = FileOf(19, image);
  CrypterSession session;
  ASSERT_EQ(session.Open(lib_, 19), std::nullopt);
  void* const d = session.descriptor();

  EXPECT_EQ(lib_.decryptFileRoomWithKey(d, session.key()), PESX_BAD_ARGUMENT) << "no room reserved";
  ASSERT_EQ(DecryptInRoom(session, file), PESX_OK);
  EXPECT_EQ(lib_.getDecryptedLength(d), image.size());
  EXPECT_EQ(lib_.decryptFileRoomWithKey(d, session.key()), PESX_BAD_ARGUMENT) << "the room was used up";
  EXPECT_EQ(WordFour(d), nullptr);

  ASSERT_EQ(DecryptInRoom(session, file), PESX_OK);
  uint8_t* room = lib_.reserveFileRoom(d, static_cast<uint32_t>(file.size()));
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), WordFour(d))) << "a reservation keeps the image";
  std::memcpy(room, file.data(), file.size());
  EXPECT_EQ(lib_.decryptFileRoomWithKey(d, FindKey(lib_, 16)), PESX_BAD_KEY);
  EXPECT_EQ(WordFour(d), nullptr);
  EXPECT_EQ(lib_.decryptFileRoomWithKey(d, session.key()), PESX_BAD_ARGUMENT) << "a refused key uses the room up";

  EXPECT_EQ(lib_.reserveFileRoom(nullptr, 100), nullptr);
  EXPECT_EQ(lib_.decryptFileRoomWithKey(nullptr, session.key()), PESX_BAD_ARGUMENT);

  // Through the session, as an open does.
  CrypterResult<std::span<uint8_t>> r = session.ReserveFileRoom(file.size());
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value.size(), file.size());
  std::memcpy(r.value.data(), file.data(), file.size());
  ASSERT_EQ(session.DecryptFileRoom(), std::nullopt);
  EXPECT_EQ(session.decrypt_status(), std::optional<int>(PESX_OK));
  EXPECT_EQ(session.Data().length, std::optional<uint32_t>(static_cast<uint32_t>(image.size())));
  EXPECT_EQ(session.DecryptFileRoom(), CrypterFailure::NullData);
  EXPECT_EQ(session.decrypt_status(), std::optional<int>(PESX_BAD_ARGUMENT));
  EXPECT_EQ(session.ReserveFileRoom(0).failure, CrypterFailure::NullData) << "no library gets an empty file";
  session.Close();
  EXPECT_EQ(session.ReserveFileRoom(file.size()).failure, CrypterFailure::NullDescriptor);
  EXPECT_EQ(session.DecryptFileRoom(), CrypterFailure::NullDescriptor);
}

// What a save does: change the decrypted bytes in place, encrypt, and the
// next open sees the change.
// The same bytes tried with another edition's key, then with their own: the
// refusal leaves them as they were and the right key decrypts them.
TEST_F(OwnLibrary, DecryptCopyOfLeavesTheBytesForTheNextKey) {
  const std::vector<uint8_t> image = crypter_test::RandomBytes(5000, 11);
  const CrypterResult<std::vector<uint8_t>> sealed = EncryptImage(lib_, 19, image);
  ASSERT_TRUE(sealed.ok());
  const std::vector<uint8_t> kept = sealed.value;
  CrypterSession other;
  ASSERT_EQ(other.Open(lib_, 20), std::nullopt);
  EXPECT_EQ(other.DecryptCopyOf(sealed.value), CrypterFailure::NullData);
  EXPECT_EQ(other.decrypt_status(), PESX_WRONG_EDITION);
  EXPECT_EQ(sealed.value, kept);
  CrypterSession own;
  ASSERT_EQ(own.Open(lib_, 19), std::nullopt);
  ASSERT_EQ(own.DecryptCopyOf(sealed.value), std::nullopt);
  EXPECT_EQ(std::vector<uint8_t>(own.Data().bytes().begin(), own.Data().bytes().end()), image);
  EXPECT_EQ(sealed.value, kept);
}

TEST_F(OwnLibrary, EncryptCarriesInPlaceEditsAndLeavesTheDataIntact) {
  const std::vector<uint8_t> image = RandomBytes(50'000, 3);
  CrypterSession session;
  ASSERT_EQ(session.Open(lib_, 17), std::nullopt);
  ASSERT_EQ(session.Decrypt(FileOf(17, image)), std::nullopt);
  const std::span<uint8_t> data = session.Data().bytes();
  ASSERT_EQ(data.size(), image.size());

  std::vector<uint8_t> edited = image;
  std::vector<std::vector<uint8_t>> files;
  for (int save = 0; save < 3; ++save) {
    data[1000 + save] ^= 0xff;  // an edit between saves
    edited[1000 + save] ^= 0xff;
    const CrypterResult<std::span<const uint8_t>> file = session.Encrypt();
    ASSERT_TRUE(file.ok()) << "save " << save;
    files.emplace_back(file.value.begin(), file.value.end());
    EXPECT_TRUE(std::equal(edited.begin(), edited.end(), session.Data().data)) << "save " << save;
    EXPECT_EQ(session.Data().data, data.data());

    const CrypterResult<std::vector<uint8_t>> reopened = DecryptImage(lib_, 17, files.back());
    ASSERT_TRUE(reopened.ok()) << "save " << save;
    EXPECT_EQ(reopened.value, edited) << "save " << save;
  }
  // A fresh nonce for every save: equal images never give equal files.
  const std::vector<uint8_t> again = FileOf(17, image);
  EXPECT_NE(again, FileOf(17, image));
}

TEST_F(OwnLibrary, NoEditionOpensAnotherEditionsFile) {
  const std::vector<uint8_t> image = RandomBytes(4096, 11);
  for (int made = 16; made <= 21; ++made) {
    const std::vector<uint8_t> file = FileOf(made, image);
    for (int opened = 16; opened <= 21; ++opened) {
      CrypterSession session;
      ASSERT_EQ(session.Open(lib_, opened), std::nullopt);
      const std::optional<CrypterFailure> failure = session.Decrypt(file);
      if (opened == made) {
        EXPECT_EQ(failure, std::nullopt);
      } else {
        EXPECT_EQ(failure, CrypterFailure::NullData) << "made " << made << ", opened " << opened;
        EXPECT_EQ(session.Data().data, nullptr);
      }
    }
  }
}

// Every damaged file is refused for the right reason, leaves no data, and
// (under AddressSanitizer) is never read outside its exact-size buffer.
TEST_F(OwnLibrary, RefusesDamagedFilesWithoutReadingPastThem) {
  const std::vector<uint8_t> image = RandomBytes(1000, 5);
  const std::vector<uint8_t> good = FileOf(20, image);
  const std::size_t n = good.size();
  using Mutate = std::function<std::vector<uint8_t>(std::vector<uint8_t>)>;
  const auto truncate = [](std::size_t len) { return Mutate([len](std::vector<uint8_t> f) { f.resize(len); return f; }); };
  const auto flip = [](std::size_t at) { return Mutate([at](std::vector<uint8_t> f) { f[at] ^= 0x10; return f; }); };
  struct Case {
    std::string what;
    Mutate mutate;
    int status;
  };
  const Case cases[] = {
      {"one byte", truncate(1), PESX_TOO_SHORT},
      {"half a header", truncate(12), PESX_TOO_SHORT},
      {"header, no tag", truncate(24), PESX_TOO_SHORT},
      {"one byte short of the smallest file", truncate(39), PESX_TOO_SHORT},
      {"header and tag only", truncate(40), PESX_LENGTH_MISMATCH},
      {"cut inside the image", truncate(500), PESX_LENGTH_MISMATCH},
      {"tag cut off", truncate(n - 16), PESX_LENGTH_MISMATCH},
      {"last byte missing", truncate(n - 1), PESX_LENGTH_MISMATCH},
      {"a byte appended", [](std::vector<uint8_t> f) { f.push_back(0); return f; }, PESX_LENGTH_MISMATCH},
      {"zero-filled", [](std::vector<uint8_t> f) { std::fill(f.begin(), f.end(), 0); return f; }, PESX_NOT_EDIT_FILE},
      {"magic", flip(0), PESX_NOT_EDIT_FILE},
      {"version", flip(4), PESX_UNKNOWN_VERSION},
      {"edition", flip(5), PESX_WRONG_EDITION},
      {"reserved", flip(7), PESX_NOT_EDIT_FILE},
      {"length", flip(9), PESX_LENGTH_MISMATCH},
      {"nonce", flip(12), PESX_DAMAGED},
      {"first image byte", flip(24), PESX_DAMAGED},
      {"middle image byte", flip(524), PESX_DAMAGED},
      {"last image byte", flip(n - 17), PESX_DAMAGED},
      {"tag", flip(n - 16), PESX_DAMAGED},
      {"last tag byte", flip(n - 1), PESX_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bad = c.mutate(good);
    CrypterSession session;
    ASSERT_EQ(session.Open(lib_, 20), std::nullopt);
    EXPECT_EQ(session.Decrypt(bad), CrypterFailure::NullData);
    EXPECT_EQ(session.Data().data, nullptr);

    // The same file through the raw entry point, for the reason.
    const std::vector<uint8_t> exact = c.mutate(good);
    EXPECT_EQ(lib_.decryptWithKeyBounded(session.descriptor(), exact.data(), static_cast<uint32_t>(exact.size()),
                                         session.key()),
              c.status);
    EXPECT_EQ(lib_.getDecryptedLength(session.descriptor()), 0u);

    // And decrypted in the library's room, for the same reason.
    EXPECT_EQ(DecryptInRoom(session, c.mutate(good)), c.status);
    EXPECT_EQ(session.Data().data, nullptr);
  }
  // A failed decrypt also drops the data of an earlier good one.
  CrypterSession session;
  ASSERT_EQ(session.Open(lib_, 20), std::nullopt);
  ASSERT_EQ(session.Decrypt(good), std::nullopt);
  EXPECT_EQ(session.Decrypt(truncate(n - 1)(good)), CrypterFailure::NullData);
  EXPECT_EQ(session.Data().data, nullptr);
}

// A file of an empty image is a header and a tag; the tag still covers the
// header, so a changed nonce or tag byte is refused like in any other file.
TEST_F(OwnLibrary, AnEmptyImageIsRefusedWhenItsNonceOrTagChanges) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE("edition " + std::to_string(edition));
    const std::vector<uint8_t> good = FileOf(edition, {});
    ASSERT_EQ(good.size(), 40u);
    CrypterSession session;
    ASSERT_EQ(session.Open(lib_, edition), std::nullopt);
    ASSERT_EQ(session.Decrypt(good), std::nullopt);
    EXPECT_EQ(session.Data().length, std::optional<uint32_t>(0));
    for (std::size_t at = 12; at < good.size(); ++at) {
      std::vector<uint8_t> bad = good;
      bad[at] ^= 0x01;
      EXPECT_EQ(lib_.decryptWithKeyBounded(session.descriptor(), bad.data(), static_cast<uint32_t>(bad.size()),
                                           session.key()),
                PESX_DAMAGED)
          << "byte " << at;
      EXPECT_EQ(session.Decrypt(bad), CrypterFailure::NullData) << "byte " << at;
      EXPECT_EQ(session.Data().data, nullptr) << "byte " << at;
    }
  }
}

// The bytes handed to decrypt may lie anywhere, even in the image that the
// decrypt replaces.
TEST_F(OwnLibrary, DecryptsAFileHeldInTheImageItReplaces) {
  const std::vector<uint8_t> image = RandomBytes(5000, 4);
  const std::vector<uint8_t> file = FileOf(19, image);
  CrypterSession session;
  ASSERT_EQ(session.Open(lib_, 19), std::nullopt);
  ASSERT_EQ(session.SetData(file), std::nullopt);
  EXPECT_EQ(lib_.decryptWithKeyBounded(session.descriptor(), session.Data().data,
                                       static_cast<uint32_t>(file.size()), session.key()),
            PESX_OK);
  const std::span<uint8_t> data = session.Data().bytes();
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.end()), image);
}

// The plain decrypt entry points get no length: the library reads nothing
// and keeps no data (a one-byte buffer shows any read under the sanitizer).
TEST_F(OwnLibrary, PlainDecryptReadsNothingAndKeepsNoData) {
  const std::vector<uint8_t> file = FileOf(18, RandomBytes(100, 1));
  for (const bool old_api : {true, false}) {
    const int edition = old_api ? 16 : 18;
    CrypterSession session;
    ASSERT_EQ(session.Open(lib_, edition), std::nullopt);
    const std::vector<uint8_t> lone(1, 'Z');
    (old_api ? lib_.decryptWithKeyOld : lib_.decryptWithKeyNew)(session.descriptor(), const_cast<uint8_t*>(lone.data()),
                                                                 session.key());
    EXPECT_EQ(WordFour(session.descriptor()), nullptr);
  }
}

TEST_F(OwnLibrary, EntryPointsRefuseBadArgumentsWithoutCrashing) {
  const void* pes16 = FindKey(lib_, 16);
  const void* pes20 = FindKey(lib_, 20);
  // A copy of a key object is not a key: only the library's own objects are.
  PesxMasterKey copy;
  std::memcpy(&copy, pes20, sizeof copy);

  void* old_d = lib_.createFileDescriptorOld();
  void* new_d = lib_.createFileDescriptorNew();
  ASSERT_NE(old_d, nullptr);
  ASSERT_NE(new_d, nullptr);
  const std::vector<uint8_t> image = RandomBytes(64, 2);
  ASSERT_EQ(lib_.setDecryptedData(new_d, image.data(), 64), PESX_OK);
  ASSERT_EQ(lib_.setDecryptedData(old_d, image.data(), 64), PESX_OK);

  struct Case {
    const char* what;
    void* descriptor;
    bool old_api;
    const void* key;
  };
  const Case refused[] = {
      {"null key", new_d, false, nullptr},
      {"copied key", new_d, false, &copy},
      {"old family's key", new_d, false, pes16},
      {"new family's key", old_d, true, pes20},
      {"other family's entry point", old_d, false, pes20},
      {"null descriptor", nullptr, false, pes20},
  };
  for (const Case& c : refused) {
    uint32_t length = 12345;
    const uint8_t* out = (c.old_api ? lib_.encryptWithKeyOld : lib_.encryptWithKeyNew)(c.descriptor, &length, c.key);
    EXPECT_EQ(out, nullptr) << c.what;
    EXPECT_EQ(length, 0u) << c.what;
  }
  // Both descriptors still hold their image: the refusals were for the key.
  uint32_t length = 0;
  EXPECT_NE(lib_.encryptWithKeyNew(new_d, &length, pes20), nullptr);
  EXPECT_NE(lib_.encryptWithKeyOld(old_d, &length, pes16), nullptr);
  for (const Case& c : refused) {
    if (c.old_api == (c.descriptor == old_d) || c.descriptor == nullptr) {
      EXPECT_NE(lib_.decryptWithKeyBounded(c.descriptor, image.data(), 64, c.key), PESX_OK) << c.what;
    }
  }
  EXPECT_EQ(lib_.encryptWithKeyNew(new_d, nullptr, pes20), nullptr);
  EXPECT_EQ(lib_.decryptWithKeyBounded(new_d, nullptr, 64, pes20), PESX_BAD_ARGUMENT);
  EXPECT_EQ(lib_.setDecryptedData(nullptr, image.data(), 64), PESX_BAD_ARGUMENT);
  EXPECT_EQ(lib_.getDecryptedLength(nullptr), 0u);
  lib_.decryptWithKeyNew(nullptr, nullptr, pes20);
  lib_.destroyFileDescriptorNew(nullptr);
  lib_.destroyFileDescriptorOld(nullptr);

  // Destroyed with the other family's entry point, a descriptor is still freed
  // (LeakSanitizer would report it otherwise).
  lib_.destroyFileDescriptorNew(old_d);
  lib_.destroyFileDescriptorOld(new_d);
}

TEST_F(OwnLibrary, SessionCallsOutOfOrderAreFailures) {
  CrypterSession closed;
  EXPECT_EQ(closed.Decrypt(std::vector<uint8_t>(100, 1)), CrypterFailure::NullDescriptor);
  EXPECT_EQ(closed.SetData(std::vector<uint8_t>(10, 1)), CrypterFailure::NullDescriptor);
  EXPECT_EQ(closed.Encrypt().failure, CrypterFailure::NullDescriptor);
  EXPECT_EQ(closed.Data().data, nullptr);

  CrypterSession fresh;
  ASSERT_EQ(fresh.Open(lib_, 19), std::nullopt);
  EXPECT_EQ(fresh.Encrypt().failure, CrypterFailure::NullData);  // nothing decrypted yet
  EXPECT_EQ(fresh.Decrypt({}), CrypterFailure::NullData);        // an empty file

  // Moving a session moves the descriptor; closing twice is harmless.
  ASSERT_EQ(fresh.SetData(std::vector<uint8_t>(10, 7)), std::nullopt);
  CrypterSession moved = std::move(fresh);
  EXPECT_FALSE(fresh.open());
  ASSERT_TRUE(moved.open());
  EXPECT_EQ(moved.Data().length, std::optional<uint32_t>(10));
  EXPECT_TRUE(moved.Encrypt().ok());
  moved.Close();
  moved.Close();
  EXPECT_EQ(moved.edition(), 0);
}

}  // namespace
}  // namespace zem
