// The cipher and the authenticator against the published test vectors of
// ChaCha20 and Poly1305 (a wrong cipher still round-trips; only vectors catch it).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crypter/chacha20.h"
#include "crypter/poly1305.h"

namespace pesx {
namespace {

// Reads two digits at a time, so "0a0b" gives the bytes 10 and 11. An empty string gives no bytes,
// an odd last digit is dropped, and a pair that does not start with a hex digit makes std::stoi
// throw.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The authenticator gets the key as a bare pointer, so the vector must hold all 32 bytes: r in the
// first 16, s in the last 16.
std::vector<uint8_t> Tag(const std::vector<uint8_t>& key, const std::vector<uint8_t>& message) {
  Poly1305 mac(key.data());
  mac.Update(message.data(), message.size());
  std::vector<uint8_t> tag(16);
  mac.Final(tag.data());
  return tag;
}

const std::string kSunscreen =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen would be it.";

TEST(ChaCha20, BlockFunctionMatchesTheTestVector) {
  const std::vector<uint8_t> key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const std::vector<uint8_t> nonce = Hex("000000090000004a00000000");
  uint8_t block[64];
  // The raw keystream block is compared, with no plaintext mixed in, so a failure here points at
  // the block function or the loading of key and nonce, not at the XOR.
  ChaChaBlockBytes(ChaChaKeyFromBytes(key.data()), 1, ChaChaNonceFromBytes(nonce.data()), block);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 64),
            Hex("10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
                "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e"));
}

TEST(ChaCha20, EncryptionMatchesTheTestVectorAndInvertsItself) {
  // The vector from Hex lives until the end of this statement, long enough for the conversion to
  // read it.
  const ChaChaKey key =
      ChaChaKeyFromBytes(Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f").data());
  const ChaChaNonce nonce = ChaChaNonceFromBytes(Hex("000000000000004a00000000").data());
  const std::vector<uint8_t> plain = Bytes(kSunscreen);  // two whole blocks and a partial one
  std::vector<uint8_t> cipher(plain.size());
  ChaChaXor(key, nonce, 1, plain.data(), cipher.data(), plain.size());
  EXPECT_EQ(cipher, Hex("6e2e359a2568f98041ba0728dd0d6981e97e7aec1d4360c20a27afccfd9fae0b"
                        "f91b65c5524733ab8f593dabcd62b3571639d624e65152ab8f530c359f0861d8"
                        "07ca0dbf500d6a6156a38e088a22b65e52bc514d16ccf806818ce91ab7793736"
                        "5af90bbf74a35be6b40b8eedf2785e42874d"));
  // In place, continued from a block boundary: the same stream.
  std::vector<uint8_t> back = cipher;
  ChaChaXor(key, nonce, 1, back.data(), back.data(), 64);
  // The first call used up block 1, so this one starts at counter 2. The split has to fall on a
  // multiple of 64 because a call begins at the start of a keystream block; the 50 bytes left of
  // the 114 end inside one.
  ChaChaXor(key, nonce, 2, back.data() + 64, back.data() + 64, back.size() - 64);
  EXPECT_EQ(back, plain);
}

TEST(Poly1305, MatchesTheTestVectors) {
  const std::vector<uint8_t> zero(16, 0), ff(16, 0xff);
  // A 16-byte little-endian number with a small value: r(2) is the number 2.
  const auto r = [](uint8_t first) {
    std::vector<uint8_t> v(16, 0);
    v[0] = first;
    return v;
  };
  const auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> key, message;
    std::string tag;
  };
  const std::vector<uint8_t> r10 = Hex("01000000000000000400000000000000");
  const std::vector<uint8_t> m10 = Hex(
      "e33594d7505e43b900000000000000003394d7505e4379cd0100000000000000"
      "0000000000000000000000000000000001000000000000000000000000000000");
  // Each key is r followed by s, and a full block counts as its value plus 2^128. For "h reaches
  // p", the block is 2^129 - 1, doubled by r to 2^130 - 2; modulo p = 2^130 - 5 that leaves 3, the
  // expected tag. For "h just below p", the doubled value is 2^130 - 6, or p - 1, which must not
  // be reduced again: its low 128 bits are fa ff ... ff.
  const Case cases[] = {
      {"short message, partial block",
       Hex("85d6be7857556d337f4452fe42d506a80103808afb0db2fd4abff6af4149f51b"),
       Bytes("Cryptographic Forum Research Group"), "a8061dc1305136c6c22b8baf0c0127a9"},
      {"h reaches p", cat(r(2), zero), ff, "03000000000000000000000000000000"},
      {"s carries out of 128 bits", cat(r(2), ff), r(2), "03000000000000000000000000000000"},
      {"carry through every limb", cat(r(1), zero), cat(cat(ff, cat({0xf0}, std::vector<uint8_t>(15, 0xff))), cat({0x11}, std::vector<uint8_t>(15, 0))),
       "05000000000000000000000000000000"},
      {"result exactly p", cat(r(1), zero), cat(cat(ff, cat({0xfb}, std::vector<uint8_t>(15, 0xfe))), std::vector<uint8_t>(16, 1)),
       "00000000000000000000000000000000"},
      {"h just below p", cat(r(2), zero), cat({0xfd}, std::vector<uint8_t>(15, 0xff)), "faffffffffffffffffffffffffffffff"},
      {"reduction of a large product", cat(r10, zero), m10, "14000000000000005500000000000000"},
      {"reduction, three blocks", cat(r10, zero), std::vector<uint8_t>(m10.begin(), m10.begin() + 48),
       "13000000000000000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tag(c.key, c.message), Hex(c.tag)) << c.what;
}

TEST(Poly1305, PiecewiseUpdatesGiveTheOneShotTag) {
  std::mt19937 rng(7);
  std::vector<uint8_t> key(32), message(1000);
  for (auto& b : key) b = static_cast<uint8_t>(rng());
  for (auto& b : message) b = static_cast<uint8_t>(rng());
  const std::vector<uint8_t> whole = Tag(key, message);
  for (int trial = 0; trial < 20; ++trial) {
    Poly1305 mac(key.data());
    std::size_t at = 0;
    while (at < message.size()) {
      // A draw of 0 makes an empty Update, which must leave the tag unchanged. The minimum trims
      // the last piece: at 990, a draw of 25 becomes 10.
      const std::size_t n = std::min<std::size_t>(rng() % 40, message.size() - at);
      mac.Update(message.data() + at, n);
      at += n;
    }
    std::vector<uint8_t> tag(16);
    mac.Final(tag.data());
    EXPECT_EQ(tag, whole) << "trial " << trial;
  }
}

// The construction the file format uses, on the published AEAD vector.
TEST(ChaCha20Poly1305, AeadConstructionMatchesTheTestVector) {
  const ChaChaKey key =
      ChaChaKeyFromBytes(Hex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f").data());
  const ChaChaNonce nonce = ChaChaNonceFromBytes(Hex("070000004041424344454647").data());
  const std::vector<uint8_t> aad = Hex("50515253c0c1c2c3c4c5c6c7");
  const std::vector<uint8_t> plain = Bytes(kSunscreen);

  std::vector<uint8_t> cipher(plain.size());
  // Data starts at counter 1 because block 0 of the same key and nonce supplies the
  // authenticator's key.
  ChaChaXor(key, nonce, 1, plain.data(), cipher.data(), plain.size());
  uint8_t block0[64];
  ChaChaBlockBytes(key, 0, nonce, block0);
  // Only the first 32 of the 64 bytes serve as the key.
  Poly1305 mac(block0);
  mac.Update(aad.data(), aad.size());
  // Zeros fill the 12 bytes up to 16, so the ciphertext starts on a block of its own; later its
  // 114 bytes are filled up to 128.
  mac.PadToBlock();
  mac.Update(cipher.data(), cipher.size());
  mac.PadToBlock();
  // Two 64-bit little-endian lengths. Setting one byte of each is enough here, as 12 and 114 are
  // both below 256.
  uint8_t lengths[16] = {};
  lengths[0] = static_cast<uint8_t>(aad.size());
  lengths[8] = static_cast<uint8_t>(plain.size());
  mac.Update(lengths, 16);
  std::vector<uint8_t> tag(16);
  mac.Final(tag.data());

  // The first 16 bytes are checked directly; the rest are covered by the tag, which is computed
  // over the whole ciphertext.
  EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 16), Hex("d31a8d34648e60db7b86afbc53ef7ec2"));
  EXPECT_EQ(tag, Hex("1ae10b594f09e26a7e902ecbd0600691"));
}

}  // namespace
}  // namespace pesx
