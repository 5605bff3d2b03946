// ChaCha20 (20 rounds, 32-bit block counter, 96-bit nonce), written from the
// public description of the cipher: a 4x4 matrix of 32-bit words (constants,
// key, counter, nonce) scrambled by quarter rounds; each 64-byte block of key
// stream is the scrambled matrix plus the original one, serialised
// little-endian.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pesx {

using ChaChaKey = std::array<uint32_t, 8>;    // the 256-bit key as little-endian words
using ChaChaNonce = std::array<uint32_t, 3>;  // the 96-bit nonce as little-endian words
using ChaChaBlock = std::array<uint32_t, 16>;

namespace chacha_detail {

constexpr void QuarterRound(ChaChaBlock& x, int a, int b, int c, int d) {
  x[a] += x[b]; x[d] = std::rotl(x[d] ^ x[a], 16);
  x[c] += x[d]; x[b] = std::rotl(x[b] ^ x[c], 12);
  x[a] += x[b]; x[d] = std::rotl(x[d] ^ x[a], 8);
  x[c] += x[d]; x[b] = std::rotl(x[b] ^ x[c], 7);
}

}  // namespace chacha_detail

// The initial matrix for block `counter`.
constexpr ChaChaBlock ChaChaState(const ChaChaKey& key, uint32_t counter, const ChaChaNonce& nonce) {
  // "expand 32-byte k" as four little-endian words.
  return {0x61707865u, 0x3320646eu, 0x79622d32u, 0x6b206574u,
          key[0],      key[1],      key[2],      key[3],
          key[4],      key[5],      key[6],      key[7],
          counter,     nonce[0],    nonce[1],    nonce[2]};
}

// One block of key stream as 16 words (serialise each little-endian for the bytes).
constexpr ChaChaBlock ChaChaBlockWords(const ChaChaBlock& state) {
  ChaChaBlock x = state;
  for (int i = 0; i < 10; ++i) {
    chacha_detail::QuarterRound(x, 0, 4, 8, 12);
    chacha_detail::QuarterRound(x, 1, 5, 9, 13);
    chacha_detail::QuarterRound(x, 2, 6, 10, 14);
    chacha_detail::QuarterRound(x, 3, 7, 11, 15);
    chacha_detail::QuarterRound(x, 0, 5, 10, 15);
    chacha_detail::QuarterRound(x, 1, 6, 11, 12);
    chacha_detail::QuarterRound(x, 2, 7, 8, 13);
    chacha_detail::QuarterRound(x, 3, 4, 9, 14);
  }
  for (int i = 0; i < 16; ++i) x[i] += state[i];
  return x;
}

// Little-endian words from bytes, for keys and nonces given as bytes.
ChaChaKey ChaChaKeyFromBytes(const uint8_t bytes[32]);
ChaChaNonce ChaChaNonceFromBytes(const uint8_t bytes[12]);

// The 64 bytes of key stream of block `counter`.
void ChaChaBlockBytes(const ChaChaKey& key, uint32_t counter, const ChaChaNonce& nonce, uint8_t out[64]);

// How ChaChaXor computes the key stream; every way gives the same bytes.
enum class ChaChaPath {
  OneBlock,     // ChaChaBlockWords, one block after the other: the reference
  FourBlocks,   // four blocks at once in 128-bit vectors (SSE2 on x86)
  EightBlocks,  // eight blocks at once in 256-bit vectors, on x86 processors with AVX2
};

// Whether this build and this processor have `path` (OneBlock always).
bool ChaChaPathAvailable(ChaChaPath path);
// The fastest path available, chosen once.
ChaChaPath ChaChaBestPath();

// out[i] = in[i] ^ key stream, the stream starting at block `first_block`.
// `in` and `out` may be the same buffer. The caller keeps n + 64 * first_block
// within the 2^32 blocks of one nonce; a run continued by a later call must
// start at a block boundary (n a multiple of 64 for all but the last call).
// A path that is not available is replaced by the best one that is.
void ChaChaXor(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in, uint8_t* out,
               std::size_t n, ChaChaPath path = ChaChaBestPath());

}  // namespace pesx
