#include "crypter/chacha20.h"

#include <cstring>

namespace pesx {
namespace {

inline uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline void Store32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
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

void ChaChaXor(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in, uint8_t* out,
               std::size_t n) {
  ChaChaBlock state = ChaChaState(key, first_block, nonce);
  while (n >= 64) {
    const ChaChaBlock ks = ChaChaBlockWords(state);
    for (int i = 0; i < 16; ++i) Store32(out + 4 * i, Load32(in + 4 * i) ^ ks[i]);
    ++state[12];
    in += 64;
    out += 64;
    n -= 64;
  }
  if (n > 0) {
    uint8_t ks[64];
    const ChaChaBlock words = ChaChaBlockWords(state);
    for (int i = 0; i < 16; ++i) Store32(ks + 4 * i, words[i]);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] ^ ks[i]);
  }
}

}  // namespace pesx
