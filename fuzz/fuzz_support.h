// What every fuzz target shares: the edition an input byte picks, exact-size
// heap copies (so that AddressSanitizer reports a read one byte past the
// span), and a check that names the failed property before aborting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "editfile/edition_layout.h"
#include "model/edition.h"

#define FUZZ_CHECK(cond)                                                                  \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

namespace zem::fuzz {

// The edition of a selector byte; EditionByte is its inverse for the seeds.
inline int EditionOf(uint8_t selector) { return kFirstEdition + selector % kEditionCount; }
inline uint8_t EditionByte(int edition) { return static_cast<uint8_t>(edition - kFirstEdition); }

// `n` bytes on the heap in an allocation of exactly that size.
class ExactBytes {
 public:
  ExactBytes(const uint8_t* p, std::size_t n) : bytes_(new uint8_t[n]), size_(n) {
    if (n) std::memcpy(bytes_.get(), p, n);
  }
  explicit ExactBytes(std::span<const uint8_t> s) : ExactBytes(s.data(), s.size()) {}

  std::span<uint8_t> span() { return {bytes_.get(), size_}; }
  std::span<const uint8_t> span() const { return {bytes_.get(), size_}; }
  std::size_t size() const { return size_; }
  bool operator==(const ExactBytes& o) const {
    return size_ == o.size_ && (size_ == 0 || std::memcmp(bytes_.get(), o.bytes_.get(), size_) == 0);
  }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  std::size_t size_;
};

// Whether bytes [from, to) of `a` and `b` (of one size) are the same. The
// targets compare ranges, not single bytes: the fuzzer traces every
// comparison the code makes, and byte loops would cost most of the time.
inline bool SameRange(std::span<const uint8_t> a, std::span<const uint8_t> b, std::size_t from, std::size_t to) {
  return from >= to || std::memcmp(a.data() + from, b.data() + from, to - from) == 0;
}

}  // namespace zem::fuzz
