// The open that the open/save and rule-check benchmarks measure against: the
// full-size file opened again and again into one state, as the editor reuses
// its own.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/full_file.h"

namespace zem::bench {

// False (the benchmark skipped) when the file was not written or an open fails.
inline bool TimeOpens(benchmark::State& state, bool written, const CrypterLibrary& lib,
                      const std::filesystem::path& path, EditorState& st) {
  if (!written) return state.SkipWithError("no crypter library in lib/ or the sample could not be written"), false;
  st.crypter = &lib;
  for (auto _ : state) {
    if (OpenEditFile(st, path, kFullEdition)) return state.SkipWithError("open failed"), false;
    benchmark::DoNotOptimize(st.players.data());
  }
  return true;
}

}  // namespace zem::bench
