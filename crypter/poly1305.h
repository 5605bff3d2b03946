// Poly1305, written from the public description of the authenticator: the
// message, in 16-byte blocks each extended by one set bit, is read as the
// coefficients of a polynomial evaluated at the clamped r modulo
// p = 2^130 - 5; the tag is that value plus s, modulo 2^128.
//
// Three ways to do the arithmetic on the running value h give the same tags:
//   Poly1305Limbs26    five 26-bit limbs, so that every product fits a 64-bit
//                      integer on any target (25 32x32-bit products a block);
//                      the reference, and the fallback everywhere.
//   Poly1305Limbs64    two 64-bit limbs and a few bits more, with 64x64-bit
//                      products in unsigned __int128 (4 of them a block), where
//                      the compiler has that type: 64-bit targets.
//   Poly1305Limbs26x2  26-bit limbs, two blocks a step in 128-bit vectors
//                      (h = (h + m1) r^2 + m2 r: lane 0 multiplies by r^2,
//                      lane 1 by r), for 32-bit x86 with SSE2, where the
//                      general registers are too few for the first.
// Poly1305 uses the fastest one the build has; Poly1305Reference the first.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SIZEOF_INT128__)
#  define PESX_POLY1305_LIMBS64 1
#else
#  define PESX_POLY1305_LIMBS64 0
#endif

// The two-block arithmetic needs GCC/Clang vector extensions with
// __builtin_shufflevector, SSE2 (for its 32x32 -> 64-bit lane product) and a
// little-endian target.
#if defined(__has_builtin)
#  if __has_builtin(__builtin_shufflevector) && defined(__SSE2__) && defined(__BYTE_ORDER__) && \
      __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#    define PESX_POLY1305_PAIRS 1
#  endif
#endif
#ifndef PESX_POLY1305_PAIRS
#  define PESX_POLY1305_PAIRS 0
#endif

namespace pesx {

// Every arithmetic has the same members:
//   Start(r_lo, r_hi)         r (already clamped) as two 64-bit halves; h = 0
//   AbsorbWhole(data, n)      for each of n whole blocks: h = (h + block + 2^128) r
//                             (the 2^128 is a whole block's set bit, past byte 15)
//   AbsorbLast(block)         the same for a padded last block, without the 2^128
//   Blocks(data, n)           AbsorbWhole, out of line
//   Result(lo, hi)            h mod p, mod 2^128, as two 64-bit halves
//   GetH(limbs), SetH(limbs)  h (some value congruent to it mod p) as five
//                             26-bit limbs (Carry26's bounds), and back
// AbsorbWhole is inline so that a caller's loop keeps the state in registers
// (on a copy of the object: through the object itself every store to h would
// have to reach memory, since the message bytes might alias it).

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

// out = a r mod p, in 26-bit limbs, s[i] = 5 r[i]: limb products that reach
// 2^130 or beyond fold back times 5. With a's limbs below 2^27 (h + a block)
// and r's below 2^26 (limb 1 up to 2^26 + 2^9), each sum of five products
// stays below 2^59; out's limbs are below 2^26, limb 1 below 2^26 + 2^9.
inline void MulMod26(const uint32_t a[5], const uint32_t r[5], const uint32_t s[5], uint32_t out[5]) {
  const uint64_t d0 = Mul(a[0], r[0]) + Mul(a[1], s[4]) + Mul(a[2], s[3]) + Mul(a[3], s[2]) + Mul(a[4], s[1]);
  uint64_t d1 = Mul(a[0], r[1]) + Mul(a[1], r[0]) + Mul(a[2], s[4]) + Mul(a[3], s[3]) + Mul(a[4], s[2]);
  uint64_t d2 = Mul(a[0], r[2]) + Mul(a[1], r[1]) + Mul(a[2], r[0]) + Mul(a[3], s[4]) + Mul(a[4], s[3]);
  uint64_t d3 = Mul(a[0], r[3]) + Mul(a[1], r[2]) + Mul(a[2], r[1]) + Mul(a[3], r[0]) + Mul(a[4], s[4]);
  uint64_t d4 = Mul(a[0], r[4]) + Mul(a[1], r[3]) + Mul(a[2], r[2]) + Mul(a[3], r[1]) + Mul(a[4], r[0]);

  d1 += d0 >> 26;
  d2 += d1 >> 26;
  d3 += d2 >> 26;
  d4 += d3 >> 26;
  const uint64_t t0 = (d0 & kLimb) + (d4 >> 26) * 5;
  out[0] = static_cast<uint32_t>(t0) & kLimb;
  out[1] = (static_cast<uint32_t>(d1) & kLimb) + static_cast<uint32_t>(t0 >> 26);
  out[2] = static_cast<uint32_t>(d2) & kLimb;
  out[3] = static_cast<uint32_t>(d3) & kLimb;
  out[4] = static_cast<uint32_t>(d4) & kLimb;
}

// h += the block in 26-bit limbs, plus `high_bit` in limb 4 (1 << 24 is 2^128).
inline void AddBlock26(uint32_t h[5], const uint8_t block[16], uint32_t high_bit) {
  uint32_t m[5];
  ToLimbs(Load64(block), Load64(block + 8), m);
  for (int i = 0; i < 4; ++i) h[i] += m[i];
  h[4] += m[4] | high_bit;
}

// Carries every limb into the next (the top one, times 5, into limb 0): the
// value mod p is unchanged; limbs below 2^26 but limb 1, below 2^26 + 2^6.
// Limbs below 2^31 on entry.
inline void Carry26(uint32_t l[5]) {
  uint32_t c;
  c = l[0] >> 26; l[0] &= kLimb; l[1] += c;
  c = l[1] >> 26; l[1] &= kLimb; l[2] += c;
  c = l[2] >> 26; l[2] &= kLimb; l[3] += c;
  c = l[3] >> 26; l[3] &= kLimb; l[4] += c;
  c = l[4] >> 26; l[4] &= kLimb; l[0] += c * 5;
  c = l[0] >> 26; l[0] &= kLimb; l[1] += c;
}

}  // namespace poly1305_detail

struct Poly1305Limbs26 {
  void Start(uint64_t r_lo, uint64_t r_hi);
  void AbsorbWhole(const uint8_t* data, std::size_t blocks) {
    for (; blocks > 0; --blocks, data += 16) {
      poly1305_detail::AddBlock26(h, data, 1u << 24);
      poly1305_detail::MulMod26(h, r, s, h);
    }
  }
  void AbsorbLast(const uint8_t block[16]);
  void Blocks(const uint8_t* data, std::size_t blocks);
  void Result(uint64_t& lo, uint64_t& hi) const;
  void GetH(uint32_t out[5]) const;
  void SetH(const uint32_t in[5]);

  uint32_t r[5];
  uint32_t s[5];  // 5 r[i] (s[0] unused)
  uint32_t h[5];
};

#if PESX_POLY1305_LIMBS64

// h = h0 + 2^64 h1 + 2^128 h2 and r = r0 + 2^64 r1. Clamping leaves
// r0, r1 < 2^60 and r1 a multiple of 4, so with 2^130 = 5 (mod p):
//   2^128 r1 = 2^130 (r1 / 4)         = 5 (r1 / 4)       = s1
//   2^192 r1 = 2^64 2^130 (r1 / 4)    = 2^64 s1
// and the product h r is, mod p, d0 + 2^64 d1 + 2^128 d2 with
//   d0 = h0 r0 + h1 s1
//   d1 = h0 r1 + h1 r0 + h2 s1
//   d2 = h2 r0.
// Bounds: h2 <= 6 when multiplied (see Absorb), s1 < 2^61, so
// d0, d1 < 2^126 fit 128 bits, and h2 s1, d2 fit 64. The sums are written as
// 64-bit additions with carries, which become add/adc chains.
struct Poly1305Limbs64 {
  void Start(uint64_t r_lo, uint64_t r_hi);
  inline void AbsorbWhole(const uint8_t* data, std::size_t blocks);
  void AbsorbLast(const uint8_t block[16]);
  void Blocks(const uint8_t* data, std::size_t blocks);
  void Result(uint64_t& lo, uint64_t& hi) const;
  void GetH(uint32_t out[5]) const;
  void SetH(const uint32_t in[5]);
  inline void Absorb(const uint8_t block[16], uint64_t high_bit);

  uint64_t r0, r1, s1;  // s1 = 5 * (r1 / 4)
  uint64_t h0, h1, h2;  // h2 at most 4 between blocks
};

namespace poly1305_detail {

// a + b + carry, and the carry out of it. GCC on x86-64 gets its built-in for
// the add-with-carry instruction: it moves the halves of unsigned __int128 sums
// through memory, which puts store-to-load delays into the chain of products.
inline uint64_t AddCarry(uint64_t a, uint64_t b, unsigned char& carry) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  unsigned long long sum;
  carry = __builtin_ia32_addcarryx_u64(carry, a, b, &sum);
  return sum;
#else
  const unsigned __int128 t = static_cast<unsigned __int128>(a) + b + carry;
  carry = static_cast<unsigned char>(t >> 64);
  return static_cast<uint64_t>(t);
#endif
}

inline void MulWide(uint64_t a, uint64_t b, uint64_t& lo, uint64_t& hi) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  lo = static_cast<uint64_t>(p);
  hi = static_cast<uint64_t>(p >> 64);
}

}  // namespace poly1305_detail

inline void Poly1305Limbs64::Absorb(const uint8_t block[16], uint64_t high_bit) {
  using namespace poly1305_detail;
  // h += the block, with its set bit: h2 <= 4 before, so <= 6 after.
  unsigned char c = 0;
  uint64_t a = AddCarry(h0, Load64(block), c);
  uint64_t b = AddCarry(h1, Load64(block + 8), c);
  const uint64_t top = h2 + c + high_bit;

  // h *= r, as d0 + 2^64 d1 + 2^128 d2 (above), each carried into the next.
  uint64_t p0, p1, q0, q1, u0, u1, v0, v1;
  MulWide(a, r0, p0, p1);
  MulWide(b, s1, q0, q1);
  MulWide(a, r1, u0, u1);
  MulWide(b, r0, v0, v1);
  c = 0;
  const uint64_t d0 = AddCarry(p0, q0, c);
  const uint64_t d0_high = AddCarry(p1, q1, c);  // no carry out: d0 < 2^126
  c = 0;
  uint64_t d1 = AddCarry(u0, v0, c);
  uint64_t d1_high = AddCarry(u1, v1, c);
  c = 0;
  d1 = AddCarry(d1, top * s1, c);
  d1_high = AddCarry(d1_high, 0, c);
  c = 0;
  d1 = AddCarry(d1, d0_high, c);
  d1_high = AddCarry(d1_high, 0, c);  // d1 < 2^126: no carry out either
  const uint64_t d2 = top * r0 + d1_high;  // < 2^63 + 2^62: no overflow

  // Bits 130 and up of d2 fold back times 5 (2^130 = 5 mod p):
  // (d2 >> 2) * 5 = (d2 & ~3) + (d2 >> 2), which fits 64 bits.
  c = 0;
  h0 = AddCarry(d0, (d2 & ~uint64_t{3}) + (d2 >> 2), c);
  h1 = AddCarry(d1, 0, c);
  h2 = AddCarry(d2 & 3, 0, c);  // at most 4
}

inline void Poly1305Limbs64::AbsorbWhole(const uint8_t* data, std::size_t blocks) {
  for (; blocks > 0; --blocks, data += 16) Absorb(data, 1);
}

#endif  // PESX_POLY1305_LIMBS64

#if PESX_POLY1305_PAIRS

namespace poly1305_detail {

typedef uint64_t U64x2 __attribute__((vector_size(16)));
typedef int32_t I32x4 __attribute__((vector_size(16)));

// The product of the low 32 bits of each 64-bit lane, as 64 bits: one SSE2
// instruction. Clang finds it in the masked product; GCC, which would make
// three products of that, needs its built-in for the instruction.
inline U64x2 MulLow32(U64x2 a, U64x2 b) {
#if defined(__clang__)
  const U64x2 low = {0xffffffffu, 0xffffffffu};
  return (a & low) * (b & low);
#else
  return reinterpret_cast<U64x2>(__builtin_ia32_pmuludq128(reinterpret_cast<I32x4>(a), reinterpret_cast<I32x4>(b)));
#endif
}

}  // namespace poly1305_detail

struct Poly1305Limbs26x2 {
  void Start(uint64_t r_lo, uint64_t r_hi);
  inline void AbsorbWhole(const uint8_t* data, std::size_t blocks);
  void AbsorbLast(const uint8_t block[16]);
  void Blocks(const uint8_t* data, std::size_t blocks);
  void Result(uint64_t& lo, uint64_t& hi) const;
  void GetH(uint32_t out[5]) const;
  void SetH(const uint32_t in[5]);

  // h's limbs in lane 0 (lane 1 zero), {r^2, r} and 5 times that, limb by
  // limb, and r in the scalar arithmetic for single blocks.
  poly1305_detail::U64x2 h[5];
  poly1305_detail::U64x2 r[5];
  poly1305_detail::U64x2 s[5];  // s[0] unused
  Poly1305Limbs26 one;

 private:
  void SingleBlock(const uint8_t block[16], uint32_t high_bit);
};

// Two whole blocks a step: lane 0 holds h + m1, lane 1 m2, in 26-bit limbs;
// the same 25 limb products as MulMod26, lane 0 by r^2 and lane 1 by r, then
// the lanes added: (h + m1) r^2 + m2 r, the value two steps of the one-block
// arithmetic give. Bounds as in MulMod26 (r^2's limbs are MulMod26's output),
// the sum of the lanes below 2^63; the carries then leave h in lane 0 as
// MulMod26 leaves it, and clear lane 1.
inline void Poly1305Limbs26x2::AbsorbWhole(const uint8_t* data, std::size_t blocks) {
  using namespace poly1305_detail;
  const U64x2 limb = {kLimb, kLimb};
  const U64x2 lane0 = {~uint64_t{0}, 0};
  for (; blocks >= 2; blocks -= 2, data += 32) {
    U64x2 first, second;
    __builtin_memcpy(&first, data, 16);  // {low 64 bits, high 64 bits} of block 1
    __builtin_memcpy(&second, data + 16, 16);
    const U64x2 lo = __builtin_shufflevector(first, second, 0, 2);
    const U64x2 hi = __builtin_shufflevector(first, second, 1, 3);
    const U64x2 a0 = h[0] + (lo & limb);
    const U64x2 a1 = h[1] + ((lo >> 26) & limb);
    const U64x2 a2 = h[2] + (((lo >> 52) | (hi << 12)) & limb);
    const U64x2 a3 = h[3] + ((hi >> 14) & limb);
    const U64x2 a4 = h[4] + ((hi >> 40) | U64x2{1u << 24, 1u << 24});  // each block's 2^128

    U64x2 d0 = MulLow32(a0, r[0]) + MulLow32(a1, s[4]) + MulLow32(a2, s[3]) + MulLow32(a3, s[2]) + MulLow32(a4, s[1]);
    U64x2 d1 = MulLow32(a0, r[1]) + MulLow32(a1, r[0]) + MulLow32(a2, s[4]) + MulLow32(a3, s[3]) + MulLow32(a4, s[2]);
    U64x2 d2 = MulLow32(a0, r[2]) + MulLow32(a1, r[1]) + MulLow32(a2, r[0]) + MulLow32(a3, s[4]) + MulLow32(a4, s[3]);
    U64x2 d3 = MulLow32(a0, r[3]) + MulLow32(a1, r[2]) + MulLow32(a2, r[1]) + MulLow32(a3, r[0]) + MulLow32(a4, s[4]);
    U64x2 d4 = MulLow32(a0, r[4]) + MulLow32(a1, r[3]) + MulLow32(a2, r[2]) + MulLow32(a3, r[1]) + MulLow32(a4, r[0]);
    // Lane 0 += lane 1 (lane 1 keeps its value and is cleared below).
    d0 += __builtin_shufflevector(d0, d0, 1, 0);
    d1 += __builtin_shufflevector(d1, d1, 1, 0);
    d2 += __builtin_shufflevector(d2, d2, 1, 0);
    d3 += __builtin_shufflevector(d3, d3, 1, 0);
    d4 += __builtin_shufflevector(d4, d4, 1, 0);

    d1 += d0 >> 26;
    d2 += d1 >> 26;
    d3 += d2 >> 26;
    d4 += d3 >> 26;
    const U64x2 top = d4 >> 26;
    const U64x2 t0 = (d0 & limb) + top + (top << 2);  // + 5 (d4 >> 26)
    h[0] = t0 & limb & lane0;
    h[1] = ((d1 & limb) + (t0 >> 26)) & lane0;
    h[2] = d2 & limb & lane0;
    h[3] = d3 & limb & lane0;
    h[4] = d4 & limb & lane0;
  }
  if (blocks > 0) SingleBlock(data, 1u << 24);
}

#endif  // PESX_POLY1305_PAIRS

// The streaming interface over any of the arithmetics.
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

  // Continues with the message that `part` authenticated, as if its bytes
  // had been added here: `part` has the same key, was started afresh and
  // added only whole blocks, and so did this one. (h r^n + h_part, n the
  // blocks of `part`: the polynomial is evaluated piece by piece, so pieces
  // of one message can be authenticated side by side.)
  void Append(const Poly1305With& part);
  const Limbs& limbs() const { return limbs_; }
  void SetLimbs(const Limbs& limbs, std::size_t bytes_added) {
    limbs_ = limbs;
    total_ += bytes_added;
  }

 private:
  Limbs limbs_;
  uint32_t r26_[5];  // r in 26-bit limbs, for Append
  uint64_t s_lo_, s_hi_;
  uint8_t pending_[16];
  std::size_t pending_size_ = 0;
  uint64_t total_ = 0;
};

#if PESX_POLY1305_LIMBS64
using Poly1305 = Poly1305With<Poly1305Limbs64>;
#elif PESX_POLY1305_PAIRS
using Poly1305 = Poly1305With<Poly1305Limbs26x2>;
#else
using Poly1305 = Poly1305With<Poly1305Limbs26>;
#endif
using Poly1305Reference = Poly1305With<Poly1305Limbs26>;

extern template class Poly1305With<Poly1305Limbs26>;
#if PESX_POLY1305_LIMBS64
extern template class Poly1305With<Poly1305Limbs64>;
#endif
#if PESX_POLY1305_PAIRS
extern template class Poly1305With<Poly1305Limbs26x2>;
#endif

// Compares two tags in time that does not depend on where they differ.
bool TagsEqual(const uint8_t a[16], const uint8_t b[16]);

}  // namespace pesx
