// ChaCha20 and Poly1305 in one pass over the data, as sealing and opening a
// file need them: the key stream of a group of blocks is computed while the
// authenticator adds the ciphertext of a group, so that each byte is read from
// the cache once and the two, which use different parts of the processor
// (vector units, and the integer multiplier), run at the same time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypter/chacha20.h"
#include "crypter/poly1305.h"

namespace pesx {

// out = in ^ key stream from block `first_block`, exactly as ChaChaXor (same
// rules for `in`, `out` and continued runs), and the ciphertext added to `mac`
// as by mac.Update: the output when encrypting, the input when decrypting
// (read before it is overwritten when in == out).
void EncryptAndMac(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in,
                   uint8_t* out, std::size_t n, Poly1305& mac, ChaChaPath path = ChaChaBestPath());
void MacAndDecrypt(const ChaChaKey& key, const ChaChaNonce& nonce, uint32_t first_block, const uint8_t* in,
                   uint8_t* out, std::size_t n, Poly1305& mac, ChaChaPath path = ChaChaBestPath());

}  // namespace pesx
