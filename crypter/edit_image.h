// The encrypted EDIT file of this crypter: the decrypted image, encrypted with
// ChaCha20 and authenticated with Poly1305 in the AEAD construction (the
// 24-byte header is the associated data), under the key of one edition.
//
//   offset  size  content
//        0     4  "ZEMC"
//        4     1  format version, 1
//        5     1  edition, 16..21
//        6     2  zero
//        8     4  N, the length of the decrypted image, little-endian
//       12    12  nonce, fresh for every encryption
//       24     N  the image, encrypted (key stream from block 1)
//   24 + N    16  tag over the header and the encrypted image
//
// A file is N + 40 bytes exactly. Another edition's key, a changed bit
// anywhere, a missing or an extra byte: each makes the file fail to open, and
// nothing of its content is decrypted for the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "crypter/chacha20.h"
#include "crypter/parallel_runs.h"

namespace pesx {

inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kFileOverhead = kHeaderSize + kTagSize;
inline constexpr uint8_t kFormatVersion = 1;
// The largest image whose file length still fits 32 bits.
inline constexpr uint32_t kMaxImageSize = UINT32_MAX - kFileOverhead;

// Why a file does not open. The numbers are the library's decrypt status.
enum class OpenStatus : int {
  Ok = 0,
  TooShort = 3,        // shorter than a header and a tag
  NotEditFile = 4,     // no "ZEMC" at the start, or a non-zero reserved field
  UnknownVersion = 5,
  WrongEdition = 6,    // made for another edition than the key's
  LengthMismatch = 7,  // the length in the header does not match the file: truncated or extended
  Damaged = 8,         // the tag does not match: changed bytes, or another key
};

// Writes the file of `image` (image.size() <= kMaxImageSize) to `out`, which
// has room for image.size() + kFileOverhead bytes.
void SealImage(const ChaChaKey& key, int edition, const uint8_t nonce[12], std::span<const uint8_t> image,
               uint8_t* out);

// Checks the header of `file` and gives the image length it announces.
// Reads nothing outside `file`.
OpenStatus ReadHeader(std::span<const uint8_t> file, int edition, uint32_t& image_size);

// Checks the whole file and decrypts it into `out` (room for the length
// ReadHeader gave). Reads nothing outside `file`. On any status but Ok the
// content of `out` is unspecified and must not be used. `out` may be
// file.data() + kHeaderSize: the image is then decrypted in place.
// A large image is split into pieces decrypted and authenticated on up to
// `threads` threads (the caller's among them); 0 chooses: one per megabyte,
// at most the machine's cores (and eight). The result is the same for every
// number of threads.
OpenStatus OpenImage(const ChaChaKey& key, int edition, std::span<const uint8_t> file, uint8_t* out,
                     unsigned threads = 0);

// The pieces OpenImage cuts an image of `size` bytes into: its whole 64-byte
// blocks, this many bytes a piece (the last piece may be shorter), a quarter
// of a megabyte or more so that there are at most kMaxOpenPieces.
inline constexpr std::size_t kMaxOpenPieces = 64;
inline constexpr std::size_t OpenPieceBytes(std::size_t size) {
  constexpr std::size_t kLeastBlocks = 4096;  // a quarter of a megabyte
  return PieceUnits(size / 64, kLeastBlocks, kMaxOpenPieces) * 64;
}

}  // namespace pesx
