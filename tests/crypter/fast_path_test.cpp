// The fast cipher, authenticator and file sealing against the plain one-block
// reference code, and against files made by earlier versions of the library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crypter/edit_image.h"
#include "tests/crypter/test_support.h"

namespace pesx {
namespace {

using zem::crypter_test::RandomBytes;

std::string HexOf(const uint8_t* p, std::size_t n) {
  std::string s;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", p[i]);
    s += two;
  }
  return s;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

ChaChaKey TestKey() {
  uint8_t bytes[32];
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<uint8_t>(0xa0 + i);
  return ChaChaKeyFromBytes(bytes);
}

constexpr uint8_t kTestNonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Files sealed by the first version of the library (one block at a time, the
// 26-bit authenticator), with the key, nonce and images made below: their tags
// and a digest of every byte. A faster library must write the same bytes, and
// open them.
TEST(EditImage, SealsAndOpensExactlyWhatEarlierVersionsWrote) {
  struct Earlier {
    std::size_t size;
    const char* tag;
    uint64_t digest;
  };
  const Earlier files[] = {
      {0, "51631d13eeac38e6e59293abd09d7d87", 0xba001527fdbe2970ull},
      {1, "ca3f9db7693a940f766174217d340f12", 0xbc1b0238de6fc9c9ull},
      {15, "27268494176472ba1fe08b0464746065", 0x2dcd948e925ade49ull},
      {16, "cbe9cb6339487b12e37a31d287e4224f", 0x05058d6044f80385ull},
      {17, "204034f6a42ab861029a25ff1373eb28", 0x2186f903fb0e7482ull},
      {63, "0c9176b7d874be764928be121ec6cafe", 0xe48b2313860e00e3ull},
      {64, "dc082a4c3a32d14ec48e907af65bbd70", 0xf8ee89e8a817625cull},
      {65, "d4681632e954add146165a9f8b29b089", 0x0d49fd605707dbfcull},
      {255, "3542828307ac330e54b6ecac483b3982", 0x6d694bc644dc82beull},
      {256, "292ad1431ddbc93cfdb298cd10be2f5d", 0x385ac464f3a76d00ull},
      {257, "1459f371b9749efaddbfac7e49aa7c37", 0x94966d736e10e536ull},
      {511, "356fa835059de841472eb87c27c145dc", 0x2689f3d4653c8a05ull},
      {16397, "8fae6e78c3267aa1e776f7e0fe15dac3", 0x0355d50fd3d1a75bull},
      {1048589, "64d3b8cc539e4ca805bed1cff1b2558f", 0x4e27ad6064f01ca7ull},
  };
  const ChaChaKey key = TestKey();
  for (const Earlier& e : files) {
    SCOPED_TRACE(std::to_string(e.size) + " bytes");
    const std::vector<uint8_t> image = RandomBytes(e.size, static_cast<uint32_t>(e.size + 99));
    std::vector<uint8_t> file(e.size + kFileOverhead);
    SealImage(key, 21, kTestNonce, image, file.data());
    EXPECT_EQ(HexOf(file.data() + kHeaderSize + e.size, kTagSize), e.tag);
    EXPECT_EQ(Fnv1a(file), e.digest);

    std::vector<uint8_t> back(e.size + 1, 0x5a);
    ASSERT_EQ(OpenImage(key, 21, file, back.data()), OpenStatus::Ok);
    back.pop_back();
    EXPECT_EQ(back, image);
  }
}

}  // namespace
}  // namespace pesx
