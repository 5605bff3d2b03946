#include "crypter/poly1305.h"

#include <cstring>

namespace pesx {

using poly1305_detail::kLimb;
using poly1305_detail::Load64;

// ---- Five 26-bit limbs ------------------------------------------------------

void Poly1305Limbs26::Start(uint64_t r_lo, uint64_t r_hi) {
  poly1305_detail::ToLimbs(r_lo, r_hi, r);
  s[0] = 0;
  for (int i = 1; i < 5; ++i) s[i] = r[i] * 5;
  for (uint32_t& limb : h) limb = 0;
}

void Poly1305Limbs26::AbsorbLast(const uint8_t block[16]) {
  poly1305_detail::AddBlock26(h, block, 0);
  poly1305_detail::MulMod26(h, r, s, h);
}

void Poly1305Limbs26::Blocks(const uint8_t* data, std::size_t blocks) {
  Poly1305Limbs26 local = *this;  // in registers while the loop runs (see the header)
  local.AbsorbWhole(data, blocks);
  *this = local;
}

void Poly1305Limbs26::GetH(uint32_t out[5]) const {
  for (int i = 0; i < 5; ++i) out[i] = h[i];
  poly1305_detail::Carry26(out);
}

void Poly1305Limbs26::SetH(const uint32_t in[5]) {
  for (int i = 0; i < 5; ++i) h[i] = in[i];
  poly1305_detail::Carry26(h);
}

void Poly1305Limbs26::Result(uint64_t& lo, uint64_t& hi) const {
  // Carry fully, then subtract p = 2^130 - 5 once if h >= p.
  uint32_t h0 = h[0], h1 = h[1], h2 = h[2], h3 = h[3], h4 = h[4];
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

  lo = uint64_t{h0} | uint64_t{h1} << 26 | uint64_t{h2} << 52;
  hi = uint64_t{h2} >> 12 | uint64_t{h3} << 14 | uint64_t{h4} << 40;
}

// ---- Two 64-bit limbs -------------------------------------------------------

#if PESX_POLY1305_LIMBS64

using U128 = unsigned __int128;

void Poly1305Limbs64::Start(uint64_t r_lo, uint64_t r_hi) {
  r0 = r_lo;
  r1 = r_hi;
  s1 = r_hi + (r_hi >> 2);  // 5 * (r1 / 4), r1 being a multiple of 4
  h0 = h1 = h2 = 0;
}

void Poly1305Limbs64::AbsorbLast(const uint8_t block[16]) { Absorb(block, 0); }

void Poly1305Limbs64::Blocks(const uint8_t* data, std::size_t blocks) {
  Poly1305Limbs64 local = *this;  // in registers while the loop runs (see the header)
  local.AbsorbWhole(data, blocks);
  *this = local;
}

void Poly1305Limbs64::GetH(uint32_t out[5]) const {
  // h = h0 + 2^64 h1 + 2^128 h2, h2 at most 4: 2^128 is 2^24 in limb 4.
  poly1305_detail::ToLimbs(h0, h1, out);
  out[4] += static_cast<uint32_t>(h2) << 24;
  poly1305_detail::Carry26(out);
}

void Poly1305Limbs64::SetH(const uint32_t in[5]) {
  uint32_t l[5] = {in[0], in[1], in[2], in[3], in[4]};
  poly1305_detail::Carry26(l);  // h below 2^130 + 2^33, so h2 comes out at most 4
  U128 t = U128{l[0]} + (U128{l[1]} << 26) + (U128{l[2]} << 52);
  h0 = static_cast<uint64_t>(t);
  t = (t >> 64) + (U128{l[3]} << 14) + (U128{l[4]} << 40);
  h1 = static_cast<uint64_t>(t);
  h2 = static_cast<uint64_t>(t >> 64);
}

void Poly1305Limbs64::Result(uint64_t& lo, uint64_t& hi) const {
  // Fold what is above 2^130 once more: afterwards h < 2^130 + 5 < 2p.
  const U128 fold = (h2 >> 2) * 5;
  const U128 low = (U128{h1} << 64 | h0) + fold;
  const uint64_t top = (h2 & 3) + (low < fold ? 1 : 0);

  // g = h + 5 reaches 2^130 exactly when h >= p; then h - p = g - 2^130, whose
  // low 128 bits are g's.
  const U128 g = low + 5;
  const uint64_t g_top = top + (g < low ? 1 : 0);
  const U128 use_g = 0 - U128{g_top >> 2};  // all ones when h >= p (g_top is at most 5)
  const U128 result = (low & ~use_g) | (g & use_g);
  lo = static_cast<uint64_t>(result);
  hi = static_cast<uint64_t>(result >> 64);
}

#endif  // PESX_POLY1305_LIMBS64

// ---- 26-bit limbs, two blocks a step ----------------------------------------

#if PESX_POLY1305_PAIRS

using poly1305_detail::U64x2;

void Poly1305Limbs26x2::Start(uint64_t r_lo, uint64_t r_hi) {
  one.Start(r_lo, r_hi);
  uint32_t r2[5], s2[5];
  poly1305_detail::MulMod26(one.r, one.r, one.s, r2);
  for (int i = 0; i < 5; ++i) {
    s2[i] = r2[i] * 5;
    r[i] = U64x2{r2[i], one.r[i]};
    s[i] = U64x2{s2[i], one.s[i]};
    h[i] = U64x2{0, 0};
  }
}

void Poly1305Limbs26x2::SingleBlock(const uint8_t block[16], uint32_t high_bit) {
  for (int i = 0; i < 5; ++i) one.h[i] = static_cast<uint32_t>(h[i][0]);
  poly1305_detail::AddBlock26(one.h, block, high_bit);
  poly1305_detail::MulMod26(one.h, one.r, one.s, one.h);
  for (int i = 0; i < 5; ++i) h[i] = U64x2{one.h[i], 0};
}

void Poly1305Limbs26x2::AbsorbLast(const uint8_t block[16]) { SingleBlock(block, 0); }

void Poly1305Limbs26x2::Blocks(const uint8_t* data, std::size_t blocks) {
  Poly1305Limbs26x2 local = *this;  // in registers while the loop runs (see the header)
  local.AbsorbWhole(data, blocks);
  *this = local;
}

void Poly1305Limbs26x2::GetH(uint32_t out[5]) const {
  for (int i = 0; i < 5; ++i) out[i] = static_cast<uint32_t>(h[i][0]);
  poly1305_detail::Carry26(out);
}

void Poly1305Limbs26x2::SetH(const uint32_t in[5]) {
  uint32_t l[5] = {in[0], in[1], in[2], in[3], in[4]};
  poly1305_detail::Carry26(l);
  for (int i = 0; i < 5; ++i) h[i] = U64x2{l[i], 0};
}

void Poly1305Limbs26x2::Result(uint64_t& lo, uint64_t& hi) const {
  Poly1305Limbs26 scalar = one;
  for (int i = 0; i < 5; ++i) scalar.h[i] = static_cast<uint32_t>(h[i][0]);
  scalar.Result(lo, hi);
}

#endif  // PESX_POLY1305_PAIRS

// ---- The stream -------------------------------------------------------------

template <class Limbs>
Poly1305With<Limbs>::Poly1305With(const uint8_t key[32]) {
  // Clamping: the top four bits of r's bytes 3, 7, 11, 15 and the low two bits
  // of its bytes 4, 8, 12 are cleared.
  const uint64_t r_lo = Load64(key) & 0x0ffffffc0fffffffull, r_hi = Load64(key + 8) & 0x0ffffffc0ffffffcull;
  limbs_.Start(r_lo, r_hi);
  poly1305_detail::ToLimbs(r_lo, r_hi, r26_);
  s_lo_ = Load64(key + 16);
  s_hi_ = Load64(key + 24);
}

template <class Limbs>
void Poly1305With<Limbs>::Update(const uint8_t* data, std::size_t n) {
  if (n == 0) return;  // `data` may be null then, and memcpy must not see it
  total_ += n;
  if (pending_size_ > 0) {
    const std::size_t take = n < 16 - pending_size_ ? n : 16 - pending_size_;
    std::memcpy(pending_ + pending_size_, data, take);
    pending_size_ += take;
    data += take;
    n -= take;
    if (pending_size_ < 16) return;
    limbs_.Blocks(pending_, 1);
    pending_size_ = 0;
  }
  const std::size_t whole = n / 16;
  if (whole > 0) limbs_.Blocks(data, whole);
  data += whole * 16;
  n -= whole * 16;
  if (n > 0) {
    std::memcpy(pending_, data, n);
    pending_size_ = n;
  }
}

template <class Limbs>
void Poly1305With<Limbs>::Append(const Poly1305With& part) {
  using poly1305_detail::MulMod26;
  // r^n by squaring and multiplying, n = the blocks of `part`; limbs of
  // MulMod26's output are fit for its inputs.
  uint32_t power[5] = {1, 0, 0, 0, 0};
  uint32_t square[5], square5[5], power5[5];
  for (int i = 0; i < 5; ++i) square[i] = r26_[i];
  for (uint64_t n = part.total_ / 16; n > 0; n >>= 1) {
    for (int i = 0; i < 5; ++i) square5[i] = square[i] * 5;
    if (n & 1) MulMod26(power, square, square5, power);
    if (n > 1) MulMod26(square, square, square5, square);
  }
  uint32_t h[5], h_part[5];
  limbs_.GetH(h);
  part.limbs_.GetH(h_part);
  for (int i = 0; i < 5; ++i) power5[i] = power[i] * 5;
  MulMod26(h, power, power5, h);
  for (int i = 0; i < 5; ++i) h[i] += h_part[i];
  limbs_.SetH(h);
  total_ += part.total_;
}

template <class Limbs>
void Poly1305With<Limbs>::PadToBlock() {
  static constexpr uint8_t kZeros[16] = {};
  const std::size_t rest = static_cast<std::size_t>(total_ % 16);
  if (rest != 0) Update(kZeros, 16 - rest);
}

template <class Limbs>
void Poly1305With<Limbs>::Final(uint8_t tag[16]) {
  if (pending_size_ > 0) {
    // A short last block: the set bit goes right after its bytes.
    uint8_t last[16] = {};
    std::memcpy(last, pending_, pending_size_);
    last[pending_size_] = 1;
    limbs_.AbsorbLast(last);
    pending_size_ = 0;
  }
  // h mod p mod 2^128, plus s.
  uint64_t lo, hi;
  limbs_.Result(lo, hi);
  const uint64_t t_lo = lo + s_lo_;
  const uint64_t t_hi = hi + s_hi_ + (t_lo < lo ? 1 : 0);
  for (int i = 0; i < 8; ++i) {
    tag[i] = static_cast<uint8_t>(t_lo >> (8 * i));
    tag[8 + i] = static_cast<uint8_t>(t_hi >> (8 * i));
  }
}

template class Poly1305With<Poly1305Limbs26>;
#if PESX_POLY1305_LIMBS64
template class Poly1305With<Poly1305Limbs64>;
#endif
#if PESX_POLY1305_PAIRS
template class Poly1305With<Poly1305Limbs26x2>;
#endif

bool TagsEqual(const uint8_t a[16], const uint8_t b[16]) {
  uint32_t diff = 0;
  for (int i = 0; i < 16; ++i) diff |= static_cast<uint32_t>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace pesx
