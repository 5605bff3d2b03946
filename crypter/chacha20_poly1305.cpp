#include "crypter/chacha20_poly1305.h"

#include "crypter/chacha20_lanes.h"

namespace pesx {
namespace {

enum class Direction { Encrypt, Decrypt };

// Without the vector paths, or with a partial block pending in the
// authenticator: the cipher, then the authenticator (the other way round when
// decrypting), slice after slice, each slice still in the cache for the
// second pass.
void SeparatePasses(Direction direction, const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block,
                    const uint8_t* in, uint8_t* out, std::size_t n, Poly1305& mac, ChaChaPath path) {
  constexpr std::size_t kSlice = 16 * 1024;
  static_assert(kSlice % 64 == 0, "slices start at block boundaries");
  for (std::size_t at = 0; at < n; at += kSlice) {
    const std::size_t len = n - at < kSlice ? n - at : kSlice;
    if (direction == Direction::Decrypt) mac.Update(in + at, len);
    ChaChaXor(key, nonce, first_block + static_cast<uint32_t>(at / 64), in + at, out + at, len, path);
    if (direction == Direction::Encrypt) mac.Update(out + at, len);
  }
}

#if PESX_CHACHA_LANES

using chacha_lanes::Feed;

// The ciphertext is the output when encrypting, the input when decrypting.
constexpr Feed CiphertextOf(Direction direction) {
  return direction == Direction::Encrypt ? Feed::Output : Feed::Input;
}

// What XorGroups hands the blocks of ciphertext to: the authenticator's
// arithmetic, copied out of the Poly1305 object so that it stays in registers
// through the loop.
struct MacFeed {
  Poly1305::Arithmetic limbs;
  PESX_ALWAYS_INLINE void Absorb(const uint8_t* blocks, int count) { limbs.AbsorbWhole(blocks, count); }
};

template <Direction kDirection>
void FourBlockGroups(const ChaChaBlock& state, const uint8_t* in, uint8_t* out, std::size_t groups, Poly1305& mac) {
  MacFeed feed{mac.limbs()};
  chacha_lanes::XorGroups<4, CiphertextOf(kDirection)>(state, in, out, groups, feed);
  mac.SetLimbs(feed.limbs, 256 * groups);
}

#if PESX_CHACHA_EIGHT_LANES
template <Direction kDirection>
PESX_TARGET_AVX2 void EightBlockGroups(const ChaChaBlock& state, const uint8_t* in, uint8_t* out, std::size_t groups,
                                       Poly1305& mac) {
  MacFeed feed{mac.limbs()};
  chacha_lanes::XorGroups<8, CiphertextOf(kDirection)>(state, in, out, groups, feed);
  mac.SetLimbs(feed.limbs, 512 * groups);
}
#endif

#endif  // PESX_CHACHA_LANES

template <Direction kDirection>
void Pass(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in, uint8_t* out,
          std::size_t n, Poly1305& mac, ChaChaPath path) {
  if (!ChaChaPathAvailable(path)) path = ChaChaBestPath();
#if PESX_CHACHA_LANES
  // The whole groups in one pass (those of eight blocks, then of four), the
  // last 0..255 bytes in two.
  if (path != ChaChaPath::OneBlock && mac.AtBlockBoundary()) {
    const ChaChaBlock state = ChaChaState(key, first_block, nonce);
    const auto advance = [&](std::size_t bytes) {
      first_block += static_cast<uint32_t>(bytes / 64);
      in += bytes;
      out += bytes;
      n -= bytes;
    };
#if PESX_CHACHA_EIGHT_LANES
    if (path == ChaChaPath::EightBlocks && n >= 512) {
      EightBlockGroups<kDirection>(state, in, out, n / 512, mac);
      advance(n / 512 * 512);
    }
#endif
    if (n >= 256) {
      FourBlockGroups<kDirection>(ChaChaState(key, first_block, nonce), in, out, n / 256, mac);
      advance(n / 256 * 256);
    }
  }
#endif
  SeparatePasses(kDirection, key, nonce, first_block, in, out, n, mac, path);
}

}  // namespace

void EncryptAndMac(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in,
                   uint8_t* out, std::size_t n, Poly1305& mac, ChaChaPath path) {
  Pass<Direction::Encrypt>(key, nonce, first_block, in, out, n, mac, path);
}

void MacAndDecrypt(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in,
                   uint8_t* out, std::size_t n, Poly1305& mac, ChaChaPath path) {
  Pass<Direction::Decrypt>(key, nonce, first_block, in, out, n, mac, path);
}

}  // namespace pesx
