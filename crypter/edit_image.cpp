/*
 * Builds the authenticated file from an image and turns it back. Both directions share one
 * sequence: key stream block 0 keys the authenticator, the header goes in first, the body is
 * ciphered from block 1 while its ciphertext is added, and the two lengths close the tag. Opening
 * runs the header checks before any cipher work, then spreads the body over threads and joins
 * their partial tags in file order.
 */
#include "crypter/edit_image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "crypter/chacha20_poly1305.h"
#include "crypter/parallel_runs.h"
#include "crypter/poly1305.h"

namespace pesx {
namespace {

// Below a megabyte a piece's thread costs about what it saves.
constexpr std::size_t kBytesPerThread = std::size_t{1} << 20;

constexpr uint8_t kMagic[4] = {'Z', 'E', 'M', 'C'};

// Each byte is widened before its shift, so a top byte of 0x80 or more never reaches an int's sign
// bit.
uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void Store32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Store64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The authenticator's one-time key: the first 32 bytes of key stream block 0.
Poly1305 StartTag(const ChaChaKey& key, const ChaChaNonce& nonce, const uint8_t header[kHeaderSize]) {
  uint8_t block0[64];
  ChaChaBlockBytes(key, 0, nonce, block0);
  Poly1305 mac(block0);
  mac.Update(header, kHeaderSize);
  // Fills the 24 header bytes up to 32, so the body starts on a 16-byte boundary, which the
  // grouped cipher path requires.
  mac.PadToBlock();
  return mac;
}

void FinishTag(Poly1305& mac, uint64_t image_size, uint8_t tag[kTagSize]) {
  mac.PadToBlock();
  uint8_t lengths[16];
  Store64(lengths, kHeaderSize);
  Store64(lengths + 8, image_size);
  mac.Update(lengths, sizeof lengths);
  mac.Final(tag);
}

}  // namespace

void SealImage(const ChaChaKey& key, int edition, const uint8_t nonce[12], std::span<const uint8_t> image,
               uint8_t* out) {
  uint8_t* header = out;
  std::memcpy(header, kMagic, 4);
  header[4] = kFormatVersion;
  header[5] = static_cast<uint8_t>(edition);
  header[6] = 0;
  header[7] = 0;
  // The cast keeps the length intact only while the image is within kMaxImageSize.
  Store32(header + 8, static_cast<uint32_t>(image.size()));
  std::memcpy(header + 12, nonce, 12);

  const ChaChaNonce n = ChaChaNonceFromBytes(nonce);
  // The header must be complete by here, since the tag covers it as it stands.
  Poly1305 mac = StartTag(key, n, header);
  uint8_t* body = out + kHeaderSize;
  EncryptAndMac(key, n, 1, image.data(), body, image.size(), mac);
  FinishTag(mac, image.size(), body + image.size());
}

OpenStatus ReadHeader(std::span<const uint8_t> file, int edition, uint32_t& image_size) {
  image_size = 0;
  if (file.size() < kFileOverhead) return OpenStatus::TooShort;
  const uint8_t* h = file.data();
  if (std::memcmp(h, kMagic, 4) != 0 || h[6] != 0 || h[7] != 0) return OpenStatus::NotEditFile;
  if (h[4] != kFormatVersion) return OpenStatus::UnknownVersion;
  if (h[5] != edition) return OpenStatus::WrongEdition;
  const uint32_t n = Load32(h + 8);
  // The sum is taken in 64 bits: a length near UINT32_MAX would otherwise wrap to a small number
  // and could match a short file.
  if (uint64_t{n} + kFileOverhead != file.size()) return OpenStatus::LengthMismatch;
  image_size = n;
  return OpenStatus::Ok;
}

OpenStatus OpenImage(const ChaChaKey& key, int edition, std::span<const uint8_t> file, uint8_t* out,
                     unsigned threads) {
  uint32_t size = 0;
  const OpenStatus header = ReadHeader(file, edition, size);
  if (header != OpenStatus::Ok) return header;

  const ChaChaNonce n = ChaChaNonceFromBytes(file.data() + 12);
  Poly1305 mac = StartTag(key, n, file.data());
  const uint8_t* body = file.data() + kHeaderSize;
  if (threads == 0) threads = ThreadsWorth(size, kBytesPerThread);
  // The whole 64-byte blocks in pieces, taken in turn by the threads (one
  // that starts late, or is held up, takes fewer instead of holding up the
  // end), each piece's tag polynomial started afresh and appended to the
  // first in order; the last 0..63 bytes after them, on this thread.
  const std::size_t whole = size / 64 * 64;
  const std::size_t per_piece = OpenPieceBytes(size);
  // For 1,000,030 bytes, whole is 1,000,000 and a piece 262,144, giving 4 pieces and a 30-byte
  // tail. Under 64 bytes there are none, and the tail call does everything.
  const std::size_t pieces = (whole + per_piece - 1) / per_piece;
  threads = static_cast<unsigned>(std::clamp<std::size_t>(pieces, 1, std::min(threads, kMaxRunThreads)));
  uint8_t block0[64];
  ChaChaBlockBytes(key, 0, n, block0);
  std::optional<Poly1305> parts[kMaxOpenPieces];
  std::atomic<std::size_t> next{0};
  RunOnThreads(threads, [&](unsigned) {
    // Relaxed order is enough: the counter only hands out indices, and joining the threads makes
    // their parts visible.
    for (std::size_t p; (p = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
      const std::size_t from = p * per_piece;
      const std::size_t to = std::min(whole, from + per_piece);
      // Piece 1 starts at byte 262,144, hence block 4097. Piece 0 continues the authenticator that
      // already holds the header.
      MacAndDecrypt(key, n, 1 + static_cast<uint32_t>(from / 64), body + from, out + from, to - from,
                    p == 0 ? mac : parts[p].emplace(block0));
    }
  });
  for (std::size_t p = 1; p < pieces; ++p) mac.Append(*parts[p]);
  MacAndDecrypt(key, n, 1 + static_cast<uint32_t>(whole / 64), body + whole, out + whole, size - whole, mac);
  uint8_t tag[kTagSize];
  FinishTag(mac, size, tag);
  // Decryption has already filled `out` by now, so a failed in-place open has lost the ciphertext.
  return TagsEqual(tag, body + size) ? OpenStatus::Ok : OpenStatus::Damaged;
}

}  // namespace pesx
