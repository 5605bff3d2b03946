#include "crypter/poly1305.h"

#include <cstring>

namespace pesx {
namespace {

constexpr uint32_t kLimb = 0x3ffffff;  // 26 bits

inline uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline uint64_t Load64(const uint8_t* p) { return uint64_t{Load32(p)} | uint64_t{Load32(p + 4)} << 32; }

// Splits a 128-bit little-endian number into five 26-bit limbs (the last one
// holds the top 24 bits).
inline void ToLimbs(uint64_t lo, uint64_t hi, uint32_t limbs[5]) {
  limbs[0] = static_cast<uint32_t>(lo) & kLimb;
  limbs[1] = static_cast<uint32_t>(lo >> 26) & kLimb;
  limbs[2] = static_cast<uint32_t>((lo >> 52) | (hi << 12)) & kLimb;
  limbs[3] = static_cast<uint32_t>(hi >> 14) & kLimb;
  limbs[4] = static_cast<uint32_t>(hi >> 40);
}

}  // namespace

Poly1305::Poly1305(const uint8_t key[32]) {
  // Clamping: the top four bits of r's bytes 3, 7, 11, 15 and the low two bits
  // of its bytes 4, 8, 12 are cleared.
  const uint64_t lo = Load64(key) & 0x0ffffffc0fffffffull;
  const uint64_t hi = Load64(key + 8) & 0x0ffffffc0ffffffcull;
  ToLimbs(lo, hi, r_);
  for (int i = 0; i < 4; ++i) s_[i] = Load32(key + 16 + 4 * i);
}

// 32 x 32 -> 64-bit products: one multiply instruction on 32-bit targets too.
inline uint64_t Mul(uint32_t a, uint32_t b) { return uint64_t{a} * b; }

void Poly1305::Blocks(const uint8_t* data, std::size_t blocks, uint32_t high_bit) {
  const uint32_t r0 = r_[0], r1 = r_[1], r2 = r_[2], r3 = r_[3], r4 = r_[4];
  // Limb products that reach 2^130 or beyond fold back multiplied by 5.
  const uint32_t s1 = r1 * 5, s2 = r2 * 5, s3 = r3 * 5, s4 = r4 * 5;
  uint32_t h0 = h_[0], h1 = h_[1], h2 = h_[2], h3 = h_[3], h4 = h_[4];
  for (; blocks > 0; --blocks, data += 16) {
    uint32_t m[5];
    ToLimbs(Load64(data), Load64(data + 8), m);
    h0 += m[0];
    h1 += m[1];
    h2 += m[2];
    h3 += m[3];
    h4 += m[4] | high_bit;

    const uint64_t d0 = Mul(h0, r0) + Mul(h1, s4) + Mul(h2, s3) + Mul(h3, s2) + Mul(h4, s1);
    uint64_t d1 = Mul(h0, r1) + Mul(h1, r0) + Mul(h2, s4) + Mul(h3, s3) + Mul(h4, s2);
    uint64_t d2 = Mul(h0, r2) + Mul(h1, r1) + Mul(h2, r0) + Mul(h3, s4) + Mul(h4, s3);
    uint64_t d3 = Mul(h0, r3) + Mul(h1, r2) + Mul(h2, r1) + Mul(h3, r0) + Mul(h4, s4);
    uint64_t d4 = Mul(h0, r4) + Mul(h1, r3) + Mul(h2, r2) + Mul(h3, r1) + Mul(h4, r0);

    d1 += d0 >> 26;
    d2 += d1 >> 26;
    d3 += d2 >> 26;
    d4 += d3 >> 26;
    const uint64_t t0 = (d0 & kLimb) + (d4 >> 26) * 5;
    h0 = static_cast<uint32_t>(t0) & kLimb;
    h1 = (static_cast<uint32_t>(d1) & kLimb) + static_cast<uint32_t>(t0 >> 26);
    h2 = static_cast<uint32_t>(d2) & kLimb;
    h3 = static_cast<uint32_t>(d3) & kLimb;
    h4 = static_cast<uint32_t>(d4) & kLimb;
  }
  h_[0] = h0;
  h_[1] = h1;
  h_[2] = h2;
  h_[3] = h3;
  h_[4] = h4;
}

void Poly1305::Update(const uint8_t* data, std::size_t n) {
  total_ += n;
  if (pending_size_ > 0) {
    const std::size_t take = n < 16 - pending_size_ ? n : 16 - pending_size_;
    std::memcpy(pending_ + pending_size_, data, take);
    pending_size_ += take;
    data += take;
    n -= take;
    if (pending_size_ < 16) return;
    Blocks(pending_, 1, 1u << 24);
    pending_size_ = 0;
  }
  const std::size_t whole = n / 16;
  if (whole > 0) Blocks(data, whole, 1u << 24);
  data += whole * 16;
  n -= whole * 16;
  if (n > 0) {
    std::memcpy(pending_, data, n);
    pending_size_ = n;
  }
}

void Poly1305::PadToBlock() {
  static constexpr uint8_t kZeros[16] = {};
  const std::size_t rest = static_cast<std::size_t>(total_ % 16);
  if (rest != 0) Update(kZeros, 16 - rest);
}

void Poly1305::Final(uint8_t tag[16]) {
  if (pending_size_ > 0) {
    // A short last block: the set bit goes right after its bytes.
    uint8_t last[16] = {};
    std::memcpy(last, pending_, pending_size_);
    last[pending_size_] = 1;
    Blocks(last, 1, 0);
    pending_size_ = 0;
  }

  // Carry fully, then subtract p = 2^130 - 5 once if h >= p.
  uint32_t h0 = h_[0], h1 = h_[1], h2 = h_[2], h3 = h_[3], h4 = h_[4];
  uint32_t c;
  c = h1 >> 26; h1 &= kLimb; h2 += c;
  c = h2 >> 26; h2 &= kLimb; h3 += c;
  c = h3 >> 26; h3 &= kLimb; h4 += c;
  c = h4 >> 26; h4 &= kLimb; h0 += c * 5;
  c = h0 >> 26; h0 &= kLimb; h1 += c;

  uint32_t g0 = h0 + 5;
  c = g0 >> 26; g0 &= kLimb;
  uint32_t g1 = h1 + c;
  c = g1 >> 26; g1 &= kLimb;
  uint32_t g2 = h2 + c;
  c = g2 >> 26; g2 &= kLimb;
  uint32_t g3 = h3 + c;
  c = g3 >> 26; g3 &= kLimb;
  const uint32_t g4 = h4 + c - (1u << 26);
  // g4's top bit is set when h + 5 < 2^130, i.e. h < p: keep h then.
  const uint32_t use_g = (g4 >> 31) - 1;  // all ones when h >= p
  h0 = (h0 & ~use_g) | (g0 & use_g);
  h1 = (h1 & ~use_g) | (g1 & use_g);
  h2 = (h2 & ~use_g) | (g2 & use_g);
  h3 = (h3 & ~use_g) | (g3 & use_g);
  h4 = (h4 & ~use_g) | (g4 & use_g);

  // h mod 2^128, plus s.
  const uint64_t lo = uint64_t{h0} | uint64_t{h1} << 26 | uint64_t{h2} << 52;
  const uint64_t hi = uint64_t{h2} >> 12 | uint64_t{h3} << 14 | uint64_t{h4} << 40;
  const uint64_t s_lo = uint64_t{s_[0]} | uint64_t{s_[1]} << 32;
  const uint64_t s_hi = uint64_t{s_[2]} | uint64_t{s_[3]} << 32;
  const uint64_t t_lo = lo + s_lo;
  const uint64_t t_hi = hi + s_hi + (t_lo < lo ? 1 : 0);
  for (int i = 0; i < 8; ++i) {
    tag[i] = static_cast<uint8_t>(t_lo >> (8 * i));
    tag[8 + i] = static_cast<uint8_t>(t_hi >> (8 * i));
  }
}

bool TagsEqual(const uint8_t a[16], const uint8_t b[16]) {
  uint32_t diff = 0;
  for (int i = 0; i < 16; ++i) diff |= static_cast<uint32_t>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace pesx
