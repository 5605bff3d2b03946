// Work cut into runs that are done on several threads at once: how many
// threads a job is worth, and starting them. The caller's thread takes the
// first run and every run whose thread could not be started, so a machine
// without threads to spare still gets all the work done, on one thread.
//
// Header-only: the crypter library and the editor both use it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <system_error>
#include <thread>

namespace pesx {

// More threads than this gain nothing on the jobs here (memory-bound by then).
inline constexpr unsigned kMaxRunThreads = 8;

// One thread per `units_per_thread` units of work (at least one), at most the
// machine's cores and kMaxRunThreads. The cores are asked for once (the C
// library reads them from the system on every call) and only when the work
// is worth a second thread: small jobs, such as decoding one record, cost
// nothing here.
inline unsigned ThreadsWorth(std::size_t units, std::size_t units_per_thread) {
  const std::size_t worth = units_per_thread == 0 ? 1 : units / units_per_thread;
  if (worth <= 1) return 1;
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(worth, std::min(cores, kMaxRunThreads)));
}

// Calls run(k) once for every k in [0, runs) (runs taken as 1 to kMaxRunThreads)
// and returns when all calls have returned: run 0 on the caller's thread,
// every other on a thread of its own. A run whose thread cannot be started is
// called on the caller's thread after run 0, in order.
template <class Run>
void RunOnThreads(unsigned runs, const Run& run) {
  runs = std::clamp(runs, 1u, kMaxRunThreads);
  std::thread helpers[kMaxRunThreads];
  for (unsigned k = 1; k < runs; ++k) {
    try {
      helpers[k] = std::thread([&run, k] { run(k); });
    } catch (const std::system_error&) {
      // No thread: the caller's does this run below.
    } catch (const std::bad_alloc&) {
    }
  }
  run(0u);
  for (unsigned k = 1; k < runs; ++k) {
    if (helpers[k].joinable()) {
      helpers[k].join();
    } else {
      run(k);
    }
  }
}

}  // namespace pesx
