// Poly1305, written from the public description of the authenticator: the
// message, in 16-byte blocks each extended by one set bit, is read as the
// coefficients of a polynomial evaluated at the clamped r modulo 2^130 - 5;
// the tag is that value plus s, modulo 2^128. The value lives in five 26-bit
// limbs so that every product fits a 64-bit integer on any target.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pesx {

class Poly1305 {
 public:
  // `key` is the one-time key: r (clamped here) followed by s.
  explicit Poly1305(const uint8_t key[32]);

  // Adds bytes to the message; any lengths, in any number of calls.
  void Update(const uint8_t* data, std::size_t n);
  // Adds zero bytes up to the next multiple of 16 (the padding of the AEAD
  // construction); nothing when the message is at a block boundary.
  void PadToBlock();
  // The tag of everything added. The object is spent afterwards.
  void Final(uint8_t tag[16]);

 private:
  void Blocks(const uint8_t* data, std::size_t blocks, uint32_t high_bit);

  uint32_t r_[5];
  uint32_t h_[5] = {0, 0, 0, 0, 0};
  uint32_t s_[4];
  uint8_t pending_[16];
  std::size_t pending_size_ = 0;
  uint64_t total_ = 0;
};

// Compares two tags in time that does not depend on where they differ.
bool TagsEqual(const uint8_t a[16], const uint8_t b[16]);

}  // namespace pesx
