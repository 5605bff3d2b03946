// Big buffers on huge pages where the system offers them. A fresh buffer of
// many megabytes costs a page fault for every 4 KiB page its first write
// touches; on Linux, transparent huge pages (in the default "madvise" mode,
// only for ranges that ask for them) give 2 MiB pages instead, some five
// hundred times fewer faults. Elsewhere (Windows: large pages need a
// privilege a user does not have) the calls here do nothing special.
//
// Header-only: the crypter library and the editor both use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "crypter/parallel_runs.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pesx {

// The huge page size of x86 Linux; smaller buffers gain nothing.
inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Asks that the whole huge pages inside [p, p + n) be backed by huge pages.
// Worth it only before the range is first written; harmless afterwards, and
// on systems without them. The memory stays the caller's.
inline void AdviseHugePages([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto begin = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = (begin + kHugePageSize - 1) & ~uintptr_t{kHugePageSize - 1};
  const uintptr_t last = (begin + n) & ~uintptr_t{kHugePageSize - 1};
  if (p != nullptr && n >= kHugePageSize && last > first) {
    (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#endif
}

// malloc for a buffer that is about to be written whole: from a huge page
// size on (Linux), aligned to a huge page and rounded up to whole ones, so
// that every page of it can be a huge page. Release it with std::free.
inline void* AllocateBig(std::size_t n) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (n >= kHugePageSize && n <= SIZE_MAX - kHugePageSize) {
    const std::size_t rounded = (n + kHugePageSize - 1) & ~(kHugePageSize - 1);
    if (void* p = std::aligned_alloc(kHugePageSize, rounded)) {
      AdviseHugePages(p, rounded);
      return p;
    }
  }
#endif
  return std::malloc(n > 0 ? n : 1);
}

// Reserves room for `n` elements in an empty vector about to be filled and
// asks for huge pages under it. (The allocator chooses the address, so the
// parts before its first and after its last huge page boundary keep small
// pages.)
template <class T>
void ReserveBig(std::vector<T>& v, std::size_t n) {
  if (v.capacity() >= n) return;
  v.reserve(n);
  AdviseHugePages(v.data(), n * sizeof(T));
}

// Has the system back share `k` of `shares` about equal pieces of [p, p + n)
// (whole small pages) with memory now, before the caller writes it: called
// for every share, each on a thread of its own, the system clears the pages
// on several cores instead of on the writer's alone. Only worth it for a
// buffer of many megabytes about to be written whole. On systems (or
// kernels) without MADV_POPULATE_WRITE it does nothing; the memory stays the
// caller's either way.
inline void PrefaultShare([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n, [[maybe_unused]] unsigned k,
                          [[maybe_unused]] unsigned shares) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::size_t kSmallPage = 4096;
  if (p == nullptr || n == 0 || k >= shares) return;
  const auto begin = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{kSmallPage - 1};
  const uintptr_t end = reinterpret_cast<uintptr_t>(p) + n;
  const std::size_t per = ((end - begin) / shares + kSmallPage - 1) & ~(kSmallPage - 1);
  const uintptr_t from = begin + k * per;
  if (per == 0 || from >= end) return;
  const std::size_t length = from + per < end ? per : end - from;
  (void)madvise(reinterpret_cast<void*>(from), length, MADV_POPULATE_WRITE);
#endif
}

}  // namespace pesx
