// Work cut into runs that are done on several threads at once: how many
// threads a job is worth, and starting them. The caller's thread takes the
// first run and every run whose thread could not be started, so a machine
// without threads to spare still gets all the work done, on one thread.
//
// Header-only: the crypter library and the editor both use it.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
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

// The units a piece of a job of `units` units has when the job is cut into
// pieces that threads take in turn: `least` or more (so that taking a piece
// costs nothing beside its work), and no more pieces than `most_pieces`.
inline constexpr std::size_t PieceUnits(std::size_t units, std::size_t least, std::size_t most_pieces) {
  const std::size_t even = (units + most_pieces - 1) / most_pieces;
  return even > least ? even : least;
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

// Threads kept for RunOnPool: started when a job first needs them and then
// waiting for the next job, so that a job pays a wake-up per thread rather
// than a thread's start and end. Never destroyed (its threads wait on it
// until the process ends), so it is for a program's own code: a library
// that may be unloaded uses RunOnThreads.
class RunPool {
 public:
  static RunPool& Instance() {
    static RunPool* const pool = new RunPool;  // kept to the end, with its threads
    return *pool;
  }

  template <class Run>
  void RunAll(unsigned runs, const Run& run) {
    runs = std::clamp(runs, 1u, kMaxRunThreads);
    if (runs == 1) return run(0u);
    const std::lock_guard<std::mutex> one_job_at_a_time(job_mutex_);
    const std::function<void(unsigned)> job = [&run](unsigned k) { run(k); };
    {
      std::unique_lock<std::mutex> lock(mutex_);
      job_ = &job;
      next_ = 1;
      runs_ = runs;
      unfinished_ = runs - 1;
      while (workers_ < runs - 1 && StartWorker()) {
      }
    }
    wake_.notify_all();
    run(0u);
    // Runs that no thread has taken yet are the caller's.
    std::unique_lock<std::mutex> lock(mutex_);
    while (next_ < runs_) {
      const unsigned k = next_++;
      lock.unlock();
      run(k);
      lock.lock();
      --unfinished_;
    }
    done_.wait(lock, [this] { return unfinished_ == 0; });
    job_ = nullptr;
  }

 private:
  RunPool() = default;

  // Called with mutex_ held.
  bool StartWorker() {
    try {
      std::thread([this] { Work(); }).detach();
    } catch (const std::system_error&) {
      return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
    ++workers_;
    return true;
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return job_ != nullptr && next_ < runs_; });
      const unsigned k = next_++;
      const std::function<void(unsigned)>* job = job_;
      lock.unlock();
      (*job)(k);
      lock.lock();
      if (--unfinished_ == 0) done_.notify_one();
    }
  }

  std::mutex job_mutex_;  // held for a whole job: callers on several threads take turns
  std::mutex mutex_;      // guards everything below
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(unsigned)>* job_ = nullptr;
  unsigned next_ = 0;        // the next run to take
  unsigned runs_ = 0;
  unsigned unfinished_ = 0;  // runs 1.. not yet returned
  unsigned workers_ = 0;
};

// RunOnThreads on the threads of RunPool: each run is called once, run 0 on
// the caller's thread, and any run that no pool thread has taken by the time
// run 0 returns is the caller's too (all of them when no thread can be
// started). Returns when all have returned.
template <class Run>
void RunOnPool(unsigned runs, const Run& run) {
  RunPool::Instance().RunAll(runs, run);
}

}  // namespace pesx
