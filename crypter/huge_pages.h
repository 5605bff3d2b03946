// Big buffers on huge pages where the system offers them. A fresh buffer of
// many megabytes costs a page fault for every 4 KiB page its first write
// touches; on Linux, transparent huge pages (in the default "madvise" mode,
// only for ranges that ask for them) give 2 MiB pages instead, some five
// hundred times fewer faults. Elsewhere (Windows: large pages need a
// privilege a user does not have) the calls here do nothing special.
//
// Header-only: the crypter library and the editor both use it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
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

// Gives the memory of [p + used, p + size) back to the system, the whole
// small pages inside it: a buffer made bigger than it turned out to need
// keeps its room, and a page of it that is written again comes back as
// zeros. Linux only (MADV_DONTNEED); elsewhere it does nothing.
inline void ReleaseUnused([[maybe_unused]] void* p, [[maybe_unused]] std::size_t used,
                          [[maybe_unused]] std::size_t size) noexcept {
#if defined(__linux__)
  constexpr uintptr_t kSmallPage = 4096;
  if (p == nullptr || used >= size) return;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(p) + used + kSmallPage - 1) & ~(kSmallPage - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(p) + size) & ~(kSmallPage - 1);
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#endif
}

// Fresh memory that one thread (the writer) is about to write from the front,
// brought in ahead of it from the back by others: the first write to a fresh
// page costs a fault in which the system clears it (on a virtual machine its
// host may fault as well), and several threads that bring pages in clear
// them on several cores instead of on the writer's alone. The memory is cut
// into pieces, each brought in by one thread (a write into every page of it)
// or left to the writer, whose own writes bring it in; the writer writes into
// a piece that another thread took only once that thread is done with it, so
// no byte is written by two threads at once. Only for memory that holds
// nothing yet: bringing a page in writes a zero into it. Needs no system
// call, so it holds back nothing else the process asks of the system (a
// thread's start, an allocation) while it works.
class BringInAhead {
 public:
  static constexpr std::size_t kPieceBytes = std::size_t{512} << 10;

  // May throw std::bad_alloc.
  BringInAhead(void* p, std::size_t n)
      : p_(static_cast<unsigned char*>(p)),
        n_(p != nullptr ? n : 0),
        pieces_((n_ + kPieceBytes - 1) / kPieceBytes),
        state_(new std::atomic<uint8_t>[pieces_ > 0 ? pieces_ : 1]()),
        back_(static_cast<std::ptrdiff_t>(pieces_)) {}

  // The writer, before it writes bytes [0, end): returns once it may. The
  // pieces up to there that no other thread has taken are the writer's.
  void ReadyFor(std::size_t end) {
    for (; front_ < pieces_ && front_ * kPieceBytes < end; ++front_) {
      uint8_t free = kFree;
      if (state_[front_].compare_exchange_strong(free, kIn, std::memory_order_acquire)) continue;
      while (state_[front_].load(std::memory_order_acquire) != kIn) std::this_thread::yield();
    }
  }

  // Another thread: brings in the last piece that nobody has taken. False,
  // bringing in nothing, once the writer has reached every piece left.
  bool BringInOne() {
    const std::ptrdiff_t q = back_.fetch_sub(1, std::memory_order_relaxed) - 1;
    if (q < 0) return false;
    const auto piece = static_cast<std::size_t>(q);
    uint8_t free = kFree;
    if (!state_[piece].compare_exchange_strong(free, kBringingIn, std::memory_order_relaxed)) return false;
    constexpr std::size_t kSmallPage = 4096;
    const std::size_t from = piece * kPieceBytes;
    const std::size_t to = std::min(n_, from + kPieceBytes);
    for (std::size_t i = from; i < to; i += kSmallPage) p_[i] = 0;
    p_[to - 1] = 0;  // the last page, when the piece starts inside a page
    state_[piece].store(kIn, std::memory_order_release);
    return true;
  }

 private:
  static constexpr uint8_t kFree = 0, kBringingIn = 1, kIn = 2;
  unsigned char* const p_;
  const std::size_t n_;
  const std::size_t pieces_;
  const std::unique_ptr<std::atomic<uint8_t>[]> state_;
  std::atomic<std::ptrdiff_t> back_;
  std::size_t front_ = 0;  // the writer's own
};

}  // namespace pesx
