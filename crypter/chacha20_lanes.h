// ChaCha20 on four or eight blocks at once, with GCC/Clang vector extensions.
// Internal to the crypter: chacha20.cpp (the cipher alone) and
// chacha20_poly1305.cpp (the cipher with the authenticator in the same pass)
// instantiate it.
//
// Layout: vector i holds word i of every block of the group, block j in lane
// j, so each step of the block function is the scalar step done on all blocks
// by one vector instruction. The counters are the only words that differ
// between blocks: lane j starts at counter + j. After the rounds a transpose
// turns the lanes back into blocks in memory order.
//
// The vectors move bytes into 32-bit lanes with memcpy, so this needs a
// little-endian target; compilers without vector extensions and
// __builtin_shufflevector (GCC 12, recent Clang) get only the one-block path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypter/chacha20.h"

#if defined(__has_builtin)
#  if __has_builtin(__builtin_shufflevector) && defined(__BYTE_ORDER__) && \
      __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && !(defined(__i386__) && !defined(__SSE2__))
// (32-bit x86 without SSE2 would emulate the vectors in general registers,
// slower than the one-block path: that build keeps the one-block path only.)
#    define PESX_CHACHA_LANES 1
#  endif
#endif
#ifndef PESX_CHACHA_LANES
#  define PESX_CHACHA_LANES 0
#endif

// Eight lanes are 256-bit vectors: worth it with AVX2 only, which x86 builds
// check for at run time and compile the eight-lane code for with
// __attribute__((target("avx2"))). Everything below is always inlined into
// those functions, so it is compiled for the instructions of the caller.
#if PESX_CHACHA_LANES && (defined(__x86_64__) || defined(__i386__))
#  define PESX_CHACHA_EIGHT_LANES 1
#  define PESX_TARGET_AVX2 __attribute__((target("avx2")))
#else
#  define PESX_CHACHA_EIGHT_LANES 0
#endif

#if PESX_CHACHA_LANES

#define PESX_ALWAYS_INLINE inline __attribute__((always_inline))

namespace pesx::chacha_lanes {

typedef uint32_t Lanes4 __attribute__((vector_size(16)));
typedef uint32_t Lanes8 __attribute__((vector_size(32)));
typedef uint16_t Halves8 __attribute__((vector_size(16)));
typedef uint16_t Halves16 __attribute__((vector_size(32)));
typedef uint8_t Bytes32 __attribute__((vector_size(32)));

template <int kLanes>
struct LanesOf;
template <>
struct LanesOf<4> {
  using Type = Lanes4;
};
template <>
struct LanesOf<8> {
  using Type = Lanes8;
};

// out[0..sizeof ks) = in[0..sizeof ks) ^ ks, one vector of bytes. The whole input
// vector is loaded before the output is stored, so in == out works.
template <class V>
PESX_ALWAYS_INLINE void XorInto(uint8_t* out, const uint8_t* in, const V& ks) {
  V v;
  std::memcpy(&v, in, sizeof v);
  v ^= ks;
  std::memcpy(out, &v, sizeof v);
}

// Rotations of every lane, in place. (Vectors go by reference between these
// functions: with 256-bit vectors passed by value, GCC warns about the calling
// convention of code compiled without AVX, which none of this ever is.)
// On a little-endian target a 32-bit lane rotated by 16 bits is its two 16-bit
// halves swapped, and rotated by 8 its bytes moved up one place (byte 3 to
// byte 0): shuffles, one instruction each where the processor has them
// (16-bit shuffles in SSE2, byte shuffles in AVX2). Other amounts, and 8 with
// four lanes (SSE2 has no byte shuffle), are two shifts and an or.
template <int n, class V>
PESX_ALWAYS_INLINE void Rotl(V& v) {
  if constexpr (n == 16 && sizeof(V) == 16) {
    const Halves8 h = reinterpret_cast<Halves8>(v);
    v = reinterpret_cast<V>(__builtin_shufflevector(h, h, 1, 0, 3, 2, 5, 4, 7, 6));
  } else if constexpr (n == 16 && sizeof(V) == 32) {
    const Halves16 h = reinterpret_cast<Halves16>(v);
    v = reinterpret_cast<V>(__builtin_shufflevector(h, h, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
  } else if constexpr (n == 8 && sizeof(V) == 32) {
    const Bytes32 b = reinterpret_cast<Bytes32>(v);
    v = reinterpret_cast<V>(__builtin_shufflevector(b, b, 3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14,  //
                                                    19, 16, 17, 18, 23, 20, 21, 22, 27, 24, 25, 26, 31, 28, 29, 30));
  } else {
    v = (v << n) | (v >> (32 - n));
  }
}

template <class V>
PESX_ALWAYS_INLINE void QuarterRound(V& a, V& b, V& c, V& d) {
  a += b; d ^= a; Rotl<16>(d);
  c += d; b ^= c; Rotl<12>(b);
  a += b; d ^= a; Rotl<8>(d);
  c += d; b ^= c; Rotl<7>(b);
}

// One column round and one diagonal round, as in ChaChaBlockWords.
template <class V>
PESX_ALWAYS_INLINE void DoubleRound(V x[16]) {
  QuarterRound(x[0], x[4], x[8], x[12]);
  QuarterRound(x[1], x[5], x[9], x[13]);
  QuarterRound(x[2], x[6], x[10], x[14]);
  QuarterRound(x[3], x[7], x[11], x[15]);
  QuarterRound(x[0], x[5], x[10], x[15]);
  QuarterRound(x[1], x[6], x[11], x[12]);
  QuarterRound(x[2], x[7], x[8], x[13]);
  QuarterRound(x[3], x[4], x[9], x[14]);
}

// Within each 128-bit half: turns a, b, c, d (words i..i+3, one block per
// lane) into one vector per block holding its words i..i+3, a 4x4 transpose in
// two rounds of shuffles. With four lanes, a..d become blocks 0..3; with eight,
// the low halves are blocks 0..3 and the high halves blocks 4..7.
PESX_ALWAYS_INLINE void Transpose(Lanes4& a, Lanes4& b, Lanes4& c, Lanes4& d) {
  const Lanes4 ab_low = __builtin_shufflevector(a, b, 0, 4, 1, 5);   // a0 b0 a1 b1
  const Lanes4 ab_high = __builtin_shufflevector(a, b, 2, 6, 3, 7);  // a2 b2 a3 b3
  const Lanes4 cd_low = __builtin_shufflevector(c, d, 0, 4, 1, 5);   // c0 d0 c1 d1
  const Lanes4 cd_high = __builtin_shufflevector(c, d, 2, 6, 3, 7);  // c2 d2 c3 d3
  a = __builtin_shufflevector(ab_low, cd_low, 0, 1, 4, 5);           // a0 b0 c0 d0
  b = __builtin_shufflevector(ab_low, cd_low, 2, 3, 6, 7);           // a1 b1 c1 d1
  c = __builtin_shufflevector(ab_high, cd_high, 0, 1, 4, 5);         // a2 b2 c2 d2
  d = __builtin_shufflevector(ab_high, cd_high, 2, 3, 6, 7);         // a3 b3 c3 d3
}

PESX_ALWAYS_INLINE void Transpose(Lanes8& a, Lanes8& b, Lanes8& c, Lanes8& d) {
  const Lanes8 ab_low = __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
  const Lanes8 ab_high = __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
  const Lanes8 cd_low = __builtin_shufflevector(c, d, 0, 8, 1, 9, 4, 12, 5, 13);
  const Lanes8 cd_high = __builtin_shufflevector(c, d, 2, 10, 3, 11, 6, 14, 7, 15);
  a = __builtin_shufflevector(ab_low, cd_low, 0, 1, 8, 9, 4, 5, 12, 13);
  b = __builtin_shufflevector(ab_low, cd_low, 2, 3, 10, 11, 6, 7, 14, 15);
  c = __builtin_shufflevector(ab_high, cd_high, 0, 1, 8, 9, 4, 5, 12, 13);
  d = __builtin_shufflevector(ab_high, cd_high, 2, 3, 10, 11, 6, 7, 14, 15);
}

// out = in ^ the key stream in x (after the rounds and the final addition).
// Every piece of input is loaded before the output at the same place is
// stored, so in == out works.
PESX_ALWAYS_INLINE void XorKeyStream(Lanes4 x[16], const uint8_t* in, uint8_t* out) {
  for (int g = 0; g < 4; ++g) {
    Transpose(x[4 * g], x[4 * g + 1], x[4 * g + 2], x[4 * g + 3]);
    // Now x[4g + j] is words 4g..4g+3 of block j: bytes 64j + 16g.
    for (int j = 0; j < 4; ++j) {
      const std::size_t at = 64 * j + 16 * g;
      XorInto(out + at, in + at, x[4 * g + j]);
    }
  }
}

PESX_ALWAYS_INLINE void XorKeyStream(Lanes8 x[16], const uint8_t* in, uint8_t* out) {
  for (int g = 0; g < 4; ++g) Transpose(x[4 * g], x[4 * g + 1], x[4 * g + 2], x[4 * g + 3]);
  // Now x[4g + j] holds words 4g..4g+3 of block j (low half) and of block j + 4
  // (high half). Words 0..7 of a block are the halves from g = 0 and 1, words
  // 8..15 those from g = 2 and 3.
  for (int k = 0; k < 2; ++k) {
    for (int j = 0; j < 4; ++j) {
      const Lanes8 p = x[8 * k + j], q = x[8 * k + 4 + j];
      const Lanes8 low_block = __builtin_shufflevector(p, q, 0, 1, 2, 3, 8, 9, 10, 11);     // block j
      const Lanes8 high_block = __builtin_shufflevector(p, q, 4, 5, 6, 7, 12, 13, 14, 15);  // block j + 4
      const std::size_t at_low = 64 * j + 32 * k, at_high = at_low + 256;
      XorInto(out + at_low, in + at_low, low_block);
      XorInto(out + at_high, in + at_high, high_block);
    }
  }
}

// What the authenticator gets while the key stream is computed.
enum class Feed {
  None,    // nothing: the cipher alone
  Input,   // each group's input, during that group's rounds (opening: the input is the ciphertext)
  Output,  // each group's output, during the next group's rounds, the last one's after the loop (sealing)
};

// out = in ^ key stream for `groups` groups of kLanes blocks (64 * kLanes bytes
// each), the first block of the first group being state[12]. With a Feed
// other than None, `mac.Absorb(p, k)` adds the k 16-byte blocks at p to the
// authenticator: the 4 * kLanes blocks of a group are spread over the first 8
// of the 10 double rounds, kLanes / 2 after each. Side by side in the
// instruction stream the processor runs the two at once: the cipher's vector
// work fills the time the authenticator's chain of products waits (on 64-bit
// targets that chain is in general registers and the integer multiplier,
// beside the cipher's vector registers).
template <int kLanes, Feed kFeed, class Mac>
PESX_ALWAYS_INLINE void XorGroups(const ChaChaBlock& state, const uint8_t* in, uint8_t* out, std::size_t groups,
                                  Mac& mac) {
  using V = typename LanesOf<kLanes>::Type;
  constexpr std::size_t kGroupBytes = 64 * kLanes;
  constexpr int kMacBlocksPerRound = kLanes / 2;
  static_assert(8 * kMacBlocksPerRound * 16 == kGroupBytes, "a group's bytes are fed over 8 double rounds");

  V start[16];
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < kLanes; ++j) start[i][j] = state[i];
  for (int j = 0; j < kLanes; ++j) start[12][j] += static_cast<uint32_t>(j);  // mod 2^32, as the scalar ++

  const uint8_t* previous_out = nullptr;
  for (; groups > 0; --groups, in += kGroupBytes, out += kGroupBytes) {
    const uint8_t* feed = kFeed == Feed::Input ? in : kFeed == Feed::Output ? previous_out : nullptr;
    V x[16];
    for (int i = 0; i < 16; ++i) x[i] = start[i];
    for (int round = 0; round < 10; ++round) {
      DoubleRound(x);
      if (kFeed != Feed::None && feed != nullptr && round < 8) {
        mac.Absorb(feed + 16 * kMacBlocksPerRound * round, kMacBlocksPerRound);
      }
    }
    for (int i = 0; i < 16; ++i) x[i] += start[i];
    XorKeyStream(x, in, out);
    for (int j = 0; j < kLanes; ++j) start[12][j] += static_cast<uint32_t>(kLanes);
    previous_out = out;
  }
  if (kFeed == Feed::Output && previous_out != nullptr) {
    mac.Absorb(previous_out, 4 * kLanes);
  }
}

// The authenticator of Feed::None.
struct NoMac {
  void Absorb(const uint8_t*, int) {}
};

}  // namespace pesx::chacha_lanes

#endif  // PESX_CHACHA_LANES
