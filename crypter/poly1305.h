// Poly1305, written from the public description of the authenticator: the
// message, in 16-byte blocks each extended by one set bit, is read as the
// coefficients of a polynomial evaluated at the clamped r modulo 2^130 - 5;
// the tag is that value plus s, modulo 2^128.
//
// Two ways to hold the running value h give the same tags:
//   Poly1305Limbs26  five 26-bit limbs, so that every product fits a 64-bit
//                    integer on any target (25 32x32-bit products a block);
//   Poly1305Limbs64  two 64-bit limbs and a few bits more, with 64x64 -> 128-bit
//                    products (4 of them a block), where the compiler has
//                    unsigned __int128.
// Poly1305 is the second where it exists, the first elsewhere;
// Poly1305Reference is always the first, for the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SIZEOF_INT128__)
#  define PESX_POLY1305_LIMBS64 1
#else
#  define PESX_POLY1305_LIMBS64 0
#endif

namespace pesx {

// The arithmetic on h: start from r (already clamped, as two 64-bit halves)
// and h = 0; absorb blocks: h = (h + block + 2^128 if `full`) * r, the 2^128
// being a whole block's set bit past its byte 15; give h mod 2^130 - 5, mod
// 2^128, as two 64-bit halves. Absorb is inline so that a caller's loop keeps
// the state in registers (on a copy of the object: through the object itself
// every store of h would have to reach memory, since the message bytes might
// alias it).

namespace poly1305_detail {

inline uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline uint64_t Load64(const uint8_t* p) { return uint64_t{Load32(p)} | uint64_t{Load32(p + 4)} << 32; }

constexpr uint32_t kLimb = 0x3ffffff;  // 26 bits

// Splits a 128-bit little-endian number into five 26-bit limbs (the last one
// holds the top 24 bits).
inline void ToLimbs(uint64_t lo, uint64_t hi, uint32_t limbs[5]) {
  limbs[0] = static_cast<uint32_t>(lo) & kLimb;
  limbs[1] = static_cast<uint32_t>(lo >> 26) & kLimb;
  limbs[2] = static_cast<uint32_t>((lo >> 52) | (hi << 12)) & kLimb;
  limbs[3] = static_cast<uint32_t>(hi >> 14) & kLimb;
  limbs[4] = static_cast<uint32_t>(hi >> 40);
}

// 32 x 32 -> 64-bit products: one multiply instruction on 32-bit targets too.
inline uint64_t Mul(uint32_t a, uint32_t b) { return uint64_t{a} * b; }

}  // namespace poly1305_detail

struct Poly1305Limbs26 {
  void Start(uint64_t r_lo, uint64_t r_hi);
  void Absorb(const uint8_t block[16], bool full);
  void Blocks(const uint8_t* data, std::size_t blocks, bool full);
  void Result(uint64_t& lo, uint64_t& hi) const;

  uint32_t r[5];
  uint32_t s[5];  // r[i] * 5 (s[0] unused): limb products at 2^130 and beyond fold back times 5
  uint32_t h[5];
};

inline void Poly1305Limbs26::Absorb(const uint8_t block[16], bool full) {
  using namespace poly1305_detail;
  uint32_t m[5];
  ToLimbs(Load64(block), Load64(block + 8), m);
  const uint32_t h0 = h[0] + m[0];
  const uint32_t h1 = h[1] + m[1];
  const uint32_t h2 = h[2] + m[2];
  const uint32_t h3 = h[3] + m[3];
  const uint32_t h4 = h[4] + (m[4] | (full ? 1u << 24 : 0));  // 2^128 is bit 24 of limb 4

  const uint64_t d0 = Mul(h0, r[0]) + Mul(h1, s[4]) + Mul(h2, s[3]) + Mul(h3, s[2]) + Mul(h4, s[1]);
  uint64_t d1 = Mul(h0, r[1]) + Mul(h1, r[0]) + Mul(h2, s[4]) + Mul(h3, s[3]) + Mul(h4, s[2]);
  uint64_t d2 = Mul(h0, r[2]) + Mul(h1, r[1]) + Mul(h2, r[0]) + Mul(h3, s[4]) + Mul(h4, s[3]);
  uint64_t d3 = Mul(h0, r[3]) + Mul(h1, r[2]) + Mul(h2, r[1]) + Mul(h3, r[0]) + Mul(h4, s[4]);
  uint64_t d4 = Mul(h0, r[4]) + Mul(h1, r[3]) + Mul(h2, r[2]) + Mul(h3, r[1]) + Mul(h4, r[0]);

  d1 += d0 >> 26;
  d2 += d1 >> 26;
  d3 += d2 >> 26;
  d4 += d3 >> 26;
  const uint64_t t0 = (d0 & kLimb) + (d4 >> 26) * 5;
  h[0] = static_cast<uint32_t>(t0) & kLimb;
  h[1] = (static_cast<uint32_t>(d1) & kLimb) + static_cast<uint32_t>(t0 >> 26);
  h[2] = static_cast<uint32_t>(d2) & kLimb;
  h[3] = static_cast<uint32_t>(d3) & kLimb;
  h[4] = static_cast<uint32_t>(d4) & kLimb;
}

#if PESX_POLY1305_LIMBS64

// h = h0 + 2^64 h1 + 2^128 h2 and r = r0 + 2^64 r1. Clamping leaves
// r0, r1 < 2^60 and r1 a multiple of 4, so with 2^130 = 5 (mod p):
//   2^128 r1 = 2^130 (r1 / 4)         = 5 (r1 / 4)       = s1
//   2^192 r1 = 2^64 2^130 (r1 / 4)    = 2^64 s1
// and the product h r is, mod p, d0 + 2^64 d1 + 2^128 d2 with
//   d0 = h0 r0 + h1 s1
//   d1 = h0 r1 + h1 r0 + h2 s1
//   d2 = h2 r0.
// Bounds: h2 <= 6 when multiplied (see Absorb), s1 < 2^61, so d0, d1 < 2^126
// fit 128 bits, and h2 s1, d2 fit 64.
struct Poly1305Limbs64 {
  void Start(uint64_t r_lo, uint64_t r_hi);
  void Absorb(const uint8_t block[16], bool full);
  void Blocks(const uint8_t* data, std::size_t blocks, bool full);
  void Result(uint64_t& lo, uint64_t& hi) const;

  uint64_t r0, r1, s1;  // s1 = 5 * (r1 / 4)
  // h: the low 128 bits as one unsigned __int128 and the carry out of them a
  // comparison, which compilers make add/adc chains of, without branches
  // (carries written as 64-bit comparisons became branches that random data
  // mispredicts, and 64-bit halves added as __int128 went through memory).
  unsigned __int128 h_low;
  uint64_t h_top;  // at most 4 between blocks
};

inline void Poly1305Limbs64::Absorb(const uint8_t block[16], bool full) {
  using U128 = unsigned __int128;
  using poly1305_detail::Load64;
  // h += the block, with its set bit: h_top <= 4 before, so <= 6 after.
  const U128 m = U128{Load64(block + 8)} << 64 | Load64(block);
  U128 low = h_low + m;
  uint64_t top = h_top + (low < m ? 1 : 0) + (full ? 1 : 0);

  // h *= r, as d0 + 2^64 d1 + 2^128 d2 (above), each carried into the next.
  const uint64_t a = static_cast<uint64_t>(low), b = static_cast<uint64_t>(low >> 64);
  const U128 d0 = U128{a} * r0 + U128{b} * s1;
  const U128 d1 = U128{a} * r1 + U128{b} * r0 + U128{top * s1} + static_cast<uint64_t>(d0 >> 64);
  const uint64_t d2 = top * r0 + static_cast<uint64_t>(d1 >> 64);  // < 2^63 + 2^62: no overflow

  // Bits 130 and up of d2 fold back times 5 (2^130 = 5 mod p):
  // (d2 >> 2) * 5 = (d2 & ~3) + (d2 >> 2), which fits 64 bits.
  low = U128{static_cast<uint64_t>(d1)} << 64 | static_cast<uint64_t>(d0);
  const U128 fold = (d2 & ~uint64_t{3}) + (d2 >> 2);
  top = d2 & 3;
  low += fold;
  top += low < fold ? 1 : 0;  // at most 4
  h_low = low;
  h_top = top;
}

#endif

// The streaming interface over either arithmetic.
template <class Limbs>
class Poly1305With {
 public:
  using Arithmetic = Limbs;

  // `key` is the one-time key: r (clamped here) followed by s.
  explicit Poly1305With(const uint8_t key[32]);

  // Adds bytes to the message; any lengths, in any number of calls.
  void Update(const uint8_t* data, std::size_t n);
  // Adds zero bytes up to the next multiple of 16 (the padding of the AEAD
  // construction); nothing when the message is at a block boundary.
  void PadToBlock();
  // The tag of everything added. The object is spent afterwards.
  void Final(uint8_t tag[16]);

  // For code that adds whole blocks itself, interleaved with other work
  // (chacha20_poly1305.cpp): when no partial block is pending, it copies the
  // arithmetic out, absorbs whole blocks into the copy and puts it back with
  // the number of bytes added.
  bool AtBlockBoundary() const { return pending_size_ == 0; }
  const Limbs& limbs() const { return limbs_; }
  void SetLimbs(const Limbs& limbs, std::size_t bytes_added) {
    limbs_ = limbs;
    total_ += bytes_added;
  }

 private:
  Limbs limbs_;
  uint64_t s_lo_, s_hi_;
  uint8_t pending_[16];
  std::size_t pending_size_ = 0;
  uint64_t total_ = 0;
};

#if PESX_POLY1305_LIMBS64
using Poly1305 = Poly1305With<Poly1305Limbs64>;
#else
using Poly1305 = Poly1305With<Poly1305Limbs26>;
#endif
using Poly1305Reference = Poly1305With<Poly1305Limbs26>;

extern template class Poly1305With<Poly1305Limbs26>;
#if PESX_POLY1305_LIMBS64
extern template class Poly1305With<Poly1305Limbs64>;
#endif

// Compares two tags in time that does not depend on where they differ.
bool TagsEqual(const uint8_t a[16], const uint8_t b[16]);

}  // namespace pesx
