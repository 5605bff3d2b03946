// The fast cipher, authenticator and file sealing against the plain one-block
// reference code, and against files made by earlier versions of the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "crypter/chacha20.h"
#include "crypter/chacha20_poly1305.h"
#include "crypter/edit_image.h"
#include "crypter/poly1305.h"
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

// Lengths around every size the fast paths work in: 16-byte blocks of the
// authenticator, 64-byte blocks of the cipher, its groups of 4 and 8 blocks
// (256 and 512 bytes), and a long run with an odd end.
const std::size_t kAwkwardLengths[] = {0,   1,   15,  16,  17,  63,   64,   65,   255,   256,         257,
                                       511, 512, 513, 767, 768, 1023, 1024, 1025, 4103, 1048576 + 13};

const ChaChaPath kPaths[] = {ChaChaPath::OneBlock, ChaChaPath::FourBlocks, ChaChaPath::EightBlocks};

std::string PathName(ChaChaPath path) {
  switch (path) {
    case ChaChaPath::OneBlock:
      return "one block";
    case ChaChaPath::FourBlocks:
      return "four blocks";
    case ChaChaPath::EightBlocks:
      return "eight blocks";
  }
  return "?";
}

TEST(ChaCha20, EveryPathGivesTheBytesOfTheOneBlockPath) {
  std::mt19937 rng(2021);
  const auto word = [&rng] { return static_cast<uint32_t>(rng()); };
  int paths_run = 0;
  for (ChaChaPath path : kPaths) {
    if (!ChaChaPathAvailable(path)) continue;
    ++paths_run;
    for (std::size_t n : kAwkwardLengths) {
      // A random key and nonce; the first block random too, but kept so that
      // the run stays within the 2^32 blocks of the nonce (near the top for
      // short runs, where the lanes' counters are largest).
      SCOPED_TRACE(PathName(path) + ", " + std::to_string(n) + " bytes");
      ChaChaKey key;
      for (uint32_t& w : key) w = word();
      const ChaChaNonce nonce = {word(), word(), word()};
      const uint32_t blocks = static_cast<uint32_t>((n + 63) / 64);
      const uint32_t first_block = UINT32_MAX - blocks - word() % 1000;

      const std::vector<uint8_t> in = RandomBytes(n, word());
      std::vector<uint8_t> expected(n), out(n);  // exact sizes: the sanitizer sees any overrun
      ChaChaXor(key, nonce, first_block, in.data(), expected.data(), n, ChaChaPath::OneBlock);
      ChaChaXor(key, nonce, first_block, in.data(), out.data(), n, path);
      EXPECT_EQ(out, expected);

      std::vector<uint8_t> in_place = in;
      ChaChaXor(key, nonce, first_block, in_place.data(), in_place.data(), n, path);
      EXPECT_EQ(in_place, expected);

      // Continued from the block boundary nearest the middle: the same stream.
      const std::size_t split = n / 2 / 64 * 64;
      std::vector<uint8_t> parts(n);
      ChaChaXor(key, nonce, first_block, in.data(), parts.data(), split, path);
      ChaChaXor(key, nonce, first_block + static_cast<uint32_t>(split / 64), in.data() + split, parts.data() + split,
                n - split, path);
      EXPECT_EQ(parts, expected);
    }
  }
  EXPECT_GE(paths_run, 1);
}

// The tag of `message` under `key` from an arithmetic, in one Update or in
// pieces of the given lengths (the rest in one piece at the end).
template <class Mac>
std::string TagFrom(const std::vector<uint8_t>& key, const std::vector<uint8_t>& message,
                    const std::vector<std::size_t>& pieces = {}) {
  Mac mac(key.data());
  std::size_t at = 0;
  for (std::size_t piece : pieces) {
    piece = std::min(piece, message.size() - at);
    mac.Update(message.data() + at, piece);
    at += piece;
  }
  mac.Update(message.data() + at, message.size() - at);
  uint8_t tag[16];
  mac.Final(tag);
  return HexOf(tag, 16);
}

// Every arithmetic this build has against the reference, on random keys and
// messages and on the extremes that make every carry happen (all-ones messages
// under the largest r and s clamping allows), whole and in random pieces.
TEST(Poly1305, EveryArithmeticMatchesTheReferenceOnAwkwardLengthsAndPieces) {
  std::mt19937 rng(1305);
  enum Fill { kRandom, kAllOnes, kZeros };
  for (Fill fill : {kRandom, kAllOnes, kZeros}) {
    for (std::size_t n : kAwkwardLengths) {
      SCOPED_TRACE("fill " + std::to_string(fill) + ", " + std::to_string(n) + " bytes");
      std::vector<uint8_t> key = RandomBytes(32, static_cast<uint32_t>(rng()));
      std::vector<uint8_t> message = RandomBytes(n, static_cast<uint32_t>(rng()));
      if (fill != kRandom) {
        std::fill(key.begin(), key.end(), fill == kAllOnes ? 0xff : 0x00);
        std::fill(message.begin(), message.end(), fill == kAllOnes ? 0xff : 0x00);
      }
      std::vector<std::size_t> pieces;  // random lengths, some of them empty
      for (std::size_t at = 0; at < n;) {
        pieces.push_back(rng() % 70);
        at += pieces.back();
      }
      const std::string expected = TagFrom<Poly1305Reference>(key, message);

      EXPECT_EQ(TagFrom<Poly1305>(key, message), expected) << "the library's";
      EXPECT_EQ(TagFrom<Poly1305>(key, message, pieces), expected) << "the library's, in pieces";
#if PESX_POLY1305_LIMBS64
      EXPECT_EQ(TagFrom<Poly1305With<Poly1305Limbs64>>(key, message), expected) << "64-bit limbs";
      EXPECT_EQ(TagFrom<Poly1305With<Poly1305Limbs64>>(key, message, pieces), expected) << "64-bit limbs, in pieces";
#endif
#if PESX_POLY1305_PAIRS
      EXPECT_EQ(TagFrom<Poly1305With<Poly1305Limbs26x2>>(key, message), expected) << "two blocks a step";
      EXPECT_EQ(TagFrom<Poly1305With<Poly1305Limbs26x2>>(key, message, pieces), expected)
          << "two blocks a step, in pieces";
#endif
      EXPECT_EQ(TagFrom<Poly1305Reference>(key, message, pieces), expected) << "the reference, in pieces";
    }
  }
}

// A message authenticated piece by piece, each piece of whole blocks in an
// authenticator of its own appended in order, then a short tail: the tag of
// the whole message (as the reference gives it), with every arithmetic.
template <class Mac>
std::string AppendedTag(const std::vector<uint8_t>& key, const std::vector<uint8_t>& message,
                        const std::vector<std::size_t>& block_pieces) {
  Mac mac(key.data());
  std::size_t at = 0;
  for (std::size_t i = 0; i < block_pieces.size(); ++i) {
    const std::size_t bytes = std::min(block_pieces[i] * 16, message.size() / 16 * 16 - at);
    if (i == 0) {
      mac.Update(message.data(), bytes);
    } else {
      Mac part(key.data());
      part.Update(message.data() + at, bytes);
      mac.Append(part);
    }
    at += bytes;
  }
  mac.Update(message.data() + at, message.size() - at);
  uint8_t tag[16];
  mac.Final(tag);
  return HexOf(tag, 16);
}

TEST(Poly1305, PiecesAuthenticatedApartAndAppendedGiveTheTagOfTheWhole) {
  std::mt19937 rng(1306);
  enum Fill { kRandom, kAllOnes, kZeros };
  for (Fill fill : {kRandom, kAllOnes, kZeros}) {
    for (std::size_t n : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{47}, std::size_t{160},
                          std::size_t{4103}, std::size_t{1048576 + 13}}) {
      SCOPED_TRACE("fill " + std::to_string(fill) + ", " + std::to_string(n) + " bytes");
      std::vector<uint8_t> key = RandomBytes(32, static_cast<uint32_t>(rng()));
      std::vector<uint8_t> message = RandomBytes(n, static_cast<uint32_t>(rng()));
      if (fill != kRandom) {
        std::fill(key.begin(), key.end(), fill == kAllOnes ? 0xff : 0x00);
        std::fill(message.begin(), message.end(), fill == kAllOnes ? 0xff : 0x00);
      }
      // Pieces of 0, 1, 2 and many blocks, and one piece of everything.
      std::vector<std::size_t> pieces = {rng() % 3, 0, 1, 2};
      for (std::size_t at = 0; at < n / 16; at += pieces.back()) pieces.push_back(1 + rng() % (n / 64 + 3));
      const std::string expected = TagFrom<Poly1305Reference>(key, message);
      EXPECT_EQ(AppendedTag<Poly1305>(key, message, pieces), expected) << "the library's";
      EXPECT_EQ(AppendedTag<Poly1305>(key, message, {0, n / 16}), expected) << "the library's, one piece";
      EXPECT_EQ(AppendedTag<Poly1305Reference>(key, message, pieces), expected) << "the reference";
#if PESX_POLY1305_LIMBS64
      EXPECT_EQ(AppendedTag<Poly1305With<Poly1305Limbs64>>(key, message, pieces), expected) << "64-bit limbs";
#endif
#if PESX_POLY1305_PAIRS
      EXPECT_EQ(AppendedTag<Poly1305With<Poly1305Limbs26x2>>(key, message, pieces), expected) << "two blocks a step";
#endif
    }
  }
}

// The one-pass cipher and authenticator against the two done apart with the
// reference code, in both directions, on every path, with the authenticator
// at a block boundary (as the file format has it) and off one (where the one
// pass must fall back), in place and not.
TEST(ChaCha20Poly1305, OnePassGivesTheBytesAndTagOfSeparatePasses) {
  std::mt19937 rng(1320);
  const auto word = [&rng] { return static_cast<uint32_t>(rng()); };
  for (ChaChaPath path : kPaths) {
    if (!ChaChaPathAvailable(path)) continue;
    for (std::size_t before : {std::size_t{0}, std::size_t{32}, std::size_t{7}}) {
      for (std::size_t n : kAwkwardLengths) {
        for (bool in_place : {false, true}) {
          SCOPED_TRACE(PathName(path) + ", " + std::to_string(before) + " bytes already authenticated, " +
                       std::to_string(n) + " bytes" + (in_place ? ", in place" : ""));
          ChaChaKey key;
          for (uint32_t& w : key) w = word();
          const ChaChaNonce nonce = {word(), word(), word()};
          const std::vector<uint8_t> mac_key = RandomBytes(32, word());
          const std::vector<uint8_t> prefix = RandomBytes(before, word());
          const std::vector<uint8_t> plain = RandomBytes(n, word());

          // Reference: encrypt one block at a time, then authenticate.
          std::vector<uint8_t> cipher(n);
          ChaChaXor(key, nonce, 1, plain.data(), cipher.data(), n, ChaChaPath::OneBlock);
          Poly1305Reference reference(mac_key.data());
          reference.Update(prefix.data(), before);
          reference.Update(cipher.data(), n);
          uint8_t expected_tag[16];
          reference.Final(expected_tag);

          // One pass, encrypting.
          std::vector<uint8_t> sealed = plain;
          std::vector<uint8_t> separate_out(n);
          uint8_t* out = in_place ? sealed.data() : separate_out.data();
          Poly1305 sealing(mac_key.data());
          sealing.Update(prefix.data(), before);
          EncryptAndMac(key, nonce, 1, sealed.data(), out, n, sealing, path);
          uint8_t tag[16];
          sealing.Final(tag);
          EXPECT_EQ(std::vector<uint8_t>(out, out + n), cipher);
          EXPECT_EQ(HexOf(tag, 16), HexOf(expected_tag, 16));

          // One pass, decrypting.
          std::vector<uint8_t> opened = cipher;
          uint8_t* back = in_place ? opened.data() : separate_out.data();
          Poly1305 opening(mac_key.data());
          opening.Update(prefix.data(), before);
          MacAndDecrypt(key, nonce, 1, opened.data(), back, n, opening, path);
          opening.Final(tag);
          EXPECT_EQ(std::vector<uint8_t>(back, back + n), plain);
          EXPECT_EQ(HexOf(tag, 16), HexOf(expected_tag, 16));
        }
      }
    }
  }
}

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

// An image opened on any number of threads (pieces of whole 64-byte blocks,
// then the last few bytes) is the image one thread opens, in place or not;
// a changed byte in any piece, at either end of one, or in the tag is refused.
TEST(EditImage, OpensTheSameOnAnyNumberOfThreadsAndRefusesAChangeInAnyPiece) {
  const ChaChaKey key = TestKey();
  for (const std::size_t size : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{200},
                                 std::size_t{3 * 64 + 5}, std::size_t{(2 << 20) + 37}}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    const std::vector<uint8_t> image = RandomBytes(size, static_cast<uint32_t>(size + 7));
    std::vector<uint8_t> file(size + kFileOverhead);
    SealImage(key, 20, kTestNonce, image, file.data());
    for (const unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      std::vector<uint8_t> back(size);
      ASSERT_EQ(OpenImage(key, 20, file, back.data(), threads), OpenStatus::Ok);
      EXPECT_TRUE(back == image);
      std::vector<uint8_t> in_place = file;
      ASSERT_EQ(OpenImage(key, 20, in_place, in_place.data() + kHeaderSize, threads), OpenStatus::Ok);
      EXPECT_TRUE(std::equal(image.begin(), image.end(), in_place.begin() + kHeaderSize));
    }
    // Bytes at both ends of every piece, and the tag.
    std::vector<std::size_t> at = {kHeaderSize + size + 3};
    const std::size_t per_piece = OpenPieceBytes(size);
    for (std::size_t from = 0; from < size; from += per_piece) {
      at.push_back(kHeaderSize + from);
      at.push_back(kHeaderSize + std::min(size, from + per_piece) - 1);
    }
    if (size > 0) at.push_back(kHeaderSize + size - 1);
    for (const std::size_t where : at) {
      std::vector<uint8_t> changed = file;
      changed[where] ^= 0x04;
      for (const unsigned threads : {1u, 3u, 8u}) {
        std::vector<uint8_t> back(size);
        EXPECT_EQ(OpenImage(key, 20, changed, back.data(), threads), OpenStatus::Damaged)
            << "byte " << where << ", " << threads << " threads";
      }
    }
  }
}

// Pieces are whole blocks, and an image of any size has at most the pieces
// that OpenImage keeps a tag for.
TEST(EditImage, PiecesAreWholeBlocksAndNeverTooMany) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{64}, std::size_t{(2 << 20) + 37},
                                 std::size_t{16} << 20, (std::size_t{16} << 20) + 64, (std::size_t{16} << 20) + 65,
                                 std::size_t{100'000'007}, std::size_t{kMaxImageSize}}) {
    SCOPED_TRACE(size);
    const std::size_t per_piece = OpenPieceBytes(size);
    EXPECT_EQ(per_piece % 64, 0u);
    EXPECT_LE((size / 64 * 64 + per_piece - 1) / per_piece, kMaxOpenPieces);
  }
}

}  // namespace
}  // namespace pesx
