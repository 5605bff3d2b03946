/*
 * Encrypts or decrypts bytes by xoring them with ChaCha20 key stream, choosing at run time how
 * many blocks are computed together. ChaChaXor builds the initial matrix once, then passes the
 * data from the widest group routine its path allows down to the one-block loop. The group
 * routines take the matrix by const reference, so ChaChaXor itself moves the block counter in word
 * 12 and both pointers between them.
 */
#include "crypter/chacha20.h"

#include <cstring>

#include "crypter/chacha20_lanes.h"

namespace pesx {
namespace {

inline uint32_t Load32(const uint8_t* p) {
  // Each byte is widened before its shift: as a promoted int, a byte of 0x80 or more shifted by 24
  // would reach the sign bit.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline void Store32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

#if PESX_CHACHA_LANES

void XorFourBlockGroups(const ChaChaBlock& state, const uint8_t* in, uint8_t* out, std::size_t groups) {
  chacha_lanes::NoMac none;
  chacha_lanes::XorGroups<4, chacha_lanes::Feed::None>(state, in, out, groups, none);
}

#endif

#if PESX_CHACHA_EIGHT_LANES

// Must run only where ProcessorHasAvx2 is true; ChaChaXor ensures this by replacing an unavailable
// path before it compares paths.
PESX_TARGET_AVX2 void XorEightBlockGroups(const ChaChaBlock& state, const uint8_t* in, uint8_t* out,
                                          std::size_t groups) {
  chacha_lanes::NoMac none;
  chacha_lanes::XorGroups<8, chacha_lanes::Feed::None>(state, in, out, groups, none);
}

// Asked once: the processor's CPUID, and whether the system saves the 256-bit
// registers (the compiler's check covers both).
bool ProcessorHasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

#endif

// The one-block path: ChaChaBlockWords for each block, the last one partial.
void XorOneBlockAtATime(ChaChaBlock state, const uint8_t* in, uint8_t* out, std::size_t n) {
  while (n >= 64) {
    const ChaChaBlock ks = ChaChaBlockWords(state);
    // Each word is loaded before the same place is stored, which keeps in == out working.
    for (int i = 0; i < 16; ++i) Store32(out + 4 * i, Load32(in + 4 * i) ^ ks[i]);
    // Wraps modulo 2^32 with no carry into the nonce words.
    ++state[12];
    in += 64;
    out += 64;
    n -= 64;
  }
  if (n > 0) {
    uint8_t ks[64];
    // A tail costs a whole block; its last 64 - n key stream bytes are dropped.
    const ChaChaBlock words = ChaChaBlockWords(state);
    for (int i = 0; i < 16; ++i) Store32(ks + 4 * i, words[i]);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] ^ ks[i]);
  }
}

}  // namespace

ChaChaKey ChaChaKeyFromBytes(const uint8_t bytes[32]) {
  ChaChaKey k{};
  for (int i = 0; i < 8; ++i) k[i] = Load32(bytes + 4 * i);
  return k;
}

ChaChaNonce ChaChaNonceFromBytes(const uint8_t bytes[12]) {
  return {Load32(bytes), Load32(bytes + 4), Load32(bytes + 8)};
}

void ChaChaBlockBytes(const ChaChaKey& key, uint32_t counter, const ChaChaNonce& nonce, uint8_t out[64]) {
  const ChaChaBlock ks = ChaChaBlockWords(ChaChaState(key, counter, nonce));
  for (int i = 0; i < 16; ++i) Store32(out + 4 * i, ks[i]);
}

bool ChaChaPathAvailable(ChaChaPath path) {
  switch (path) {
    case ChaChaPath::OneBlock:
      return true;
    case ChaChaPath::FourBlocks:
      return PESX_CHACHA_LANES != 0;
    case ChaChaPath::EightBlocks:
#if PESX_CHACHA_EIGHT_LANES
      return ProcessorHasAvx2();
#else
      return false;
#endif
  }
  // Reached only by a value that is none of the enumerators.
  return false;
}

ChaChaPath ChaChaBestPath() {
  static const ChaChaPath best = ChaChaPathAvailable(ChaChaPath::EightBlocks)  ? ChaChaPath::EightBlocks
                                 : ChaChaPathAvailable(ChaChaPath::FourBlocks) ? ChaChaPath::FourBlocks
                                                                               : ChaChaPath::OneBlock;
  return best;
}

void ChaChaXor(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in, uint8_t* out,
               std::size_t n, ChaChaPath path) {
  if (!ChaChaPathAvailable(path)) path = ChaChaBestPath();
  ChaChaBlock state = ChaChaState(key, first_block, nonce);
#if PESX_CHACHA_LANES
  // Whole groups of the widest kind, then of four, then single blocks; each
  // part starts where the previous one stopped, at a block boundary.
  const auto advance = [&](std::size_t bytes) {
    state[12] += static_cast<uint32_t>(bytes / 64);
    in += bytes;
    out += bytes;
    n -= bytes;
  };
#endif
#if PESX_CHACHA_EIGHT_LANES
  // With n = 1000 on this path, one group takes 512 bytes and moves the counter by 8, the
  // four-block step takes 256 of the remaining 488 and moves it by 4, and the last 232 go through
  // as three whole blocks and a 40-byte tail.
  if (path == ChaChaPath::EightBlocks && n >= 512) {
    XorEightBlockGroups(state, in, out, n / 512);
    advance(n / 512 * 512);
  }
#endif
#if PESX_CHACHA_LANES
  // Tests for anything but OneBlock, so the eight-block path also uses it, for at most one group.
  if (path != ChaChaPath::OneBlock && n >= 256) {
    XorFourBlockGroups(state, in, out, n / 256);
    advance(n / 256 * 256);
  }
#endif
  XorOneBlockAtATime(state, in, out, n);
}

}  // namespace pesx
