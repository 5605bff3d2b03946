// Binding a crypter library: the start-up messages, the path, and a user's
// library that offers only the eight entry points.
#include "editfile/crypter_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "tests/crypter/test_support.h"

namespace zem {
namespace {

using crypter_test::TestLibrary;

bool Unbound(const CrypterLibrary& lib) {
  return !lib.module.loaded() && lib.createFileDescriptorOld == nullptr && lib.createFileDescriptorNew == nullptr &&
         lib.destroyFileDescriptorOld == nullptr && lib.destroyFileDescriptorNew == nullptr &&
         lib.decryptWithKeyOld == nullptr && lib.decryptWithKeyNew == nullptr && lib.encryptWithKeyOld == nullptr &&
         lib.encryptWithKeyNew == nullptr && lib.getDecryptedLength == nullptr &&
         lib.decryptWithKeyBounded == nullptr && lib.setDecryptedData == nullptr && lib.reserveFileRoom == nullptr &&
         lib.decryptFileRoomWithKey == nullptr;
}

TEST(DefaultCrypterPath, IsLibUnderTheWorkingFolder) {
  const std::filesystem::path path = DefaultCrypterPath();
  EXPECT_TRUE(path.is_absolute());
#if defined(_WIN32)
  const char* name = "libpesXcrypter.dll";
#else
  const char* name = "libpesXcrypter.so";
#endif
  EXPECT_EQ(path, (std::filesystem::current_path() / "lib" / name).make_preferred());
}

TEST(BindCrypter, ReportsALibraryThatCannotBeLoaded) {
  const std::filesystem::path not_a_library = std::filesystem::current_path() / "crypter" / "not_a_library.dll";
  std::ofstream(not_a_library) << "not a library";
  const std::filesystem::path paths[] = {
      std::filesystem::current_path() / "lib" / "no_such_library.dll",
      not_a_library,
  };
  for (const auto& path : paths) {
    CrypterLibrary lib;
    EXPECT_EQ(BindCrypter(path, lib), std::optional<std::string>("Failed to load libpesXcrypter.dll")) << path;
    EXPECT_TRUE(Unbound(lib));
  }
  std::filesystem::remove(not_a_library);
}

// Lookup follows the table order: the first missing export is named, and the
// library is unloaded, even when another library was bound before.
TEST(BindCrypter, NamesTheFirstMissingExportAndUnloads) {
  const struct {
    const char* library;
    const char* message;
  } cases[] = {
      {ZEM_CRYPTER_NO_CREATE_OLD, "Failed to load createFileDescriptorOld"},
      {ZEM_CRYPTER_NO_DECRYPT_NEW, "Failed to load decryptWithKeyNew"},  // encryptWithKeyOld is missing too
      {ZEM_CRYPTER_NO_ENCRYPT_NEW, "Failed to load encryptWithKeyNew"},
  };
  for (const auto& c : cases) {
    CrypterLibrary lib;
    ASSERT_EQ(BindCrypter(TestLibrary(ZEM_FOREIGN_CRYPTER), lib), std::nullopt);
    EXPECT_EQ(BindCrypter(TestLibrary(c.library), lib), std::optional<std::string>(c.message)) << c.library;
    EXPECT_TRUE(Unbound(lib)) << c.library;
  }
}

TEST(BindCrypter, UnbindClearsEverythingAndMayRepeat) {
  CrypterLibrary lib;
  ASSERT_EQ(BindCrypter(DefaultCrypterPath(), lib), std::nullopt);
  EXPECT_NE(lib.setDecryptedData, nullptr);
  UnbindCrypter(lib);
  EXPECT_TRUE(Unbound(lib));
  UnbindCrypter(lib);
  EXPECT_TRUE(Unbound(lib));
}

// The stand-in's file: length, behaviour, bytes XOR 0x5A.
std::vector<uint8_t> ForeignFile(const std::vector<uint8_t>& image, uint8_t behaviour = 0) {
  std::vector<uint8_t> f(5 + image.size());
  for (int i = 0; i < 4; ++i) f[i] = static_cast<uint8_t>(image.size() >> (8 * i));
  f[4] = behaviour;
  for (std::size_t i = 0; i < image.size(); ++i) f[5 + i] = image[i] ^ 0x5a;
  return f;
}

class UserLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(BindCrypter(TestLibrary(ZEM_FOREIGN_CRYPTER), lib_), std::nullopt); }
  CrypterLibrary lib_;
};

// Without a length export the data's length is unknown; the file bytes stay
// alive for as long as the descriptor may point into them (it does here: the
// stand-in decrypts in place, and the sanitizer would catch a freed buffer).
TEST_F(UserLibrary, DecryptsThroughThePlainCallWithTheLengthUnknown) {
  EXPECT_EQ(lib_.getDecryptedLength, nullptr);
  EXPECT_EQ(lib_.decryptWithKeyBounded, nullptr);
  EXPECT_EQ(lib_.setDecryptedData, nullptr);

  const std::vector<uint8_t> image = crypter_test::RandomBytes(3000, 9);
  CrypterSession session;
  ASSERT_EQ(session.Open(lib_, 20), std::nullopt);
  ASSERT_EQ(session.Decrypt(ForeignFile(image)), std::nullopt);
  const DecryptedData data = session.Data();
  EXPECT_EQ(data.length, std::nullopt);
  EXPECT_TRUE(data.bytes().empty());
  ASSERT_NE(data.data, nullptr);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), data.data));

  data.data[0] ^= 1;  // an edit, then a save
  std::vector<uint8_t> edited = image;
  edited[0] ^= 1;
  const CrypterResult<std::span<const uint8_t>> file = session.Encrypt();
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(std::vector<uint8_t>(file.value.begin(), file.value.end()), ForeignFile(edited));
}

// Bytes tried with one key after another stay the caller's and unchanged,
// though this library decrypts what it is given in place.
TEST_F(UserLibrary, DecryptCopyOfLeavesTheBytesForTheNextTry) {
  const std::vector<uint8_t> image = crypter_test::RandomBytes(3000, 10);
  const std::vector<uint8_t> file = ForeignFile(image);
  const std::vector<uint8_t> kept = file;
  for (int attempt = 0; attempt < 2; ++attempt) {
    CrypterSession session;
    ASSERT_EQ(session.Open(lib_, 20), std::nullopt);
    ASSERT_EQ(session.DecryptCopyOf(file), std::nullopt);
    ASSERT_NE(session.Data().data, nullptr);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), session.Data().data)) << attempt;
    EXPECT_EQ(file, kept) << attempt;
  }
}

TEST_F(UserLibrary, FailuresComeBackAsTypedValues) {
  // No descriptor for the old family, no key for edition 19.
  CrypterSession session;
  EXPECT_EQ(session.Open(lib_, 17), CrypterFailure::NullDescriptor);
  EXPECT_FALSE(session.open());
  EXPECT_EQ(session.Open(lib_, 19), CrypterFailure::KeyNotFound);
  EXPECT_FALSE(session.open());  // the descriptor made before the lookup is destroyed again

  const std::vector<uint8_t> image(64, 1);
  const struct {
    const char* what;
    uint8_t behaviour;
    std::optional<CrypterFailure> decrypt, encrypt;
  } cases[] = {
      {"decrypt leaves no data", 2, CrypterFailure::NullData, CrypterFailure::NullData},
      {"decrypt throws", 1, CrypterFailure::LibraryException, CrypterFailure::NullData},
      {"encrypt throws", 3, std::nullopt, CrypterFailure::LibraryException},
      {"encrypt gives nothing", 4, std::nullopt, CrypterFailure::EmptyEncryptResult},
  };
  for (const auto& c : cases) {
#if defined(_WIN32)
    // With the runtime linked statically into both modules, a C++ exception
    // cannot unwind from the library into the program.
    if (c.behaviour == 1 || c.behaviour == 3) continue;
#endif
    CrypterSession s;
    ASSERT_EQ(s.Open(lib_, 21), std::nullopt);
    EXPECT_EQ(s.Decrypt(ForeignFile(image, c.behaviour)), c.decrypt) << c.what;
    EXPECT_EQ(s.Encrypt().failure, c.encrypt) << c.what;
  }

  // What needs the project's own entry points.
  ASSERT_EQ(session.Open(lib_, 21), std::nullopt);
  EXPECT_EQ(session.SetData(image), CrypterFailure::Unsupported);
  EXPECT_EQ(EncryptImage(lib_, 21, image).failure, CrypterFailure::Unsupported);
  EXPECT_EQ(DecryptImage(lib_, 21, ForeignFile(image)).failure, CrypterFailure::Unsupported);
}

}  // namespace
}  // namespace zem
