// The comparison and the roster export on full-size PES21 files (30,000
// players, as many teams as the squad table has room for): the comparison
// against the open of the second file that it includes, and the roster text.
// Run from the folder that holds lib/libpesXcrypter.so (the bench build folder).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/full_file.h"
#include "editfile/decode_image.h"
#include "reports/edit_comparison.h"
#include "reports/roster_export.h"

namespace {
namespace fs = std::filesystem;

// A and B: B holds every tenth team with one player's finishing changed.
struct TwoFiles : zem::bench::EncryptedFiles {
  fs::path a, b;
  bool ok = false;

  TwoFiles() {
    const zem::SampleDatabase da = zem::bench::FullSampleRecords();
    zem::SampleDatabase db = da;
    for (std::size_t t = 0; t < db.teams.size(); t += 10) {
      for (zem::PlayerRecord& p : db.players) {
        if (p.player_id == db.teams[t].player_ids[0]) {
          p.finish = static_cast<uint8_t>(p.finish == 99 ? 98 : 99);
          break;
        }
      }
    }
    a = Write("zem-bench-a", da);
    b = Write("zem-bench-b", db);
    ok = !a.empty() && !b.empty();
  }
};

TwoFiles& Files() {
  static TwoFiles f;
  return f;
}

// The open file A, as the editor holds it during a comparison.
struct OpenA {
  zem::EditorState st;
  bool ok = false;
  OpenA() {
    st.crypter = &Files().lib;
    ok = Files().ok && !zem::OpenEditFile(st, Files().a, 21);
  }
};

OpenA& A() {
  static OpenA a;
  return a;
}

// What the comparison costs beyond this: opening B into a state of its own.
void BM_OpenSecondFile(benchmark::State& state) {
  if (!A().ok) return state.SkipWithError("no crypter library in lib/ or the samples could not be written");
  for (auto _ : state) {
    zem::EditorState b;
    b.crypter = &Files().lib;
    if (zem::OpenEditFile(b, Files().b, 21)) return state.SkipWithError("open failed");
    benchmark::DoNotOptimize(b.players.data());
  }
}
BENCHMARK(BM_OpenSecondFile)->Unit(benchmark::kMillisecond);

void BM_CompareEditFiles(benchmark::State& state) {
  if (!A().ok) return state.SkipWithError("no crypter library in lib/ or the samples could not be written");
  std::size_t changes = 0;
  for (auto _ : state) {
    const auto result = zem::CompareEditFiles(A().st, Files().b);
    if (!std::holds_alternative<zem::Comparison>(result)) return state.SkipWithError("comparison failed");
    changes = std::get<zem::Comparison>(result).changes.size();
  }
  state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_CompareEditFiles)->Unit(benchmark::kMillisecond);

// Both of the above in turns, so that a busy machine slows both alike: the
// counter is what the comparison costs on top of opening B, in per cent.
void BM_CompareOverOpen(benchmark::State& state) {
  if (!A().ok) return state.SkipWithError("no crypter library in lib/ or the samples could not be written");
  using Clock = std::chrono::steady_clock;
  Clock::duration open{}, compare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      zem::EditorState b;
      b.crypter = &Files().lib;
      if (zem::OpenEditFile(b, Files().b, 21)) return state.SkipWithError("open failed");
      benchmark::DoNotOptimize(b.players.data());
    }
    const auto t1 = Clock::now();
    const auto result = zem::CompareEditFiles(A().st, Files().b);
    benchmark::DoNotOptimize(&result);
    const auto t2 = Clock::now();
    open += t1 - t0;
    compare += t2 - t1;
  }
  state.counters["open_ms"] = std::chrono::duration<double, std::milli>(open).count() / state.iterations();
  state.counters["compare_ms"] = std::chrono::duration<double, std::milli>(compare).count() / state.iterations();
  state.counters["extra_%"] = 100.0 * (std::chrono::duration<double>(compare).count() /
                                           std::chrono::duration<double>(open).count() - 1.0);
}
BENCHMARK(BM_CompareOverOpen)->Unit(benchmark::kMillisecond)->Iterations(40);

// The comparison of the records alone, B already decoded.
void BM_CompareRecords(benchmark::State& state) {
  if (!A().ok) return state.SkipWithError("no crypter library in lib/ or the samples could not be written");
  zem::EditorState b;
  b.crypter = &Files().lib;
  if (zem::OpenEditFile(b, Files().b, 21)) return state.SkipWithError("open failed");
  for (auto _ : state) {
    const zem::Comparison c = zem::CompareDatabases(21, A().st.players, A().st.teams, b.players, b.teams);
    benchmark::DoNotOptimize(c.report.data());
  }
}
BENCHMARK(BM_CompareRecords)->Unit(benchmark::kMillisecond);

void BM_ExportRosters(benchmark::State& state) {
  if (!A().ok) return state.SkipWithError("no crypter library in lib/ or the samples could not be written");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = zem::ExportRosters(21, A().st.players, A().st.teams);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["teams"] = static_cast<double>(A().st.teams.size());
}
BENCHMARK(BM_ExportRosters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
