// Opening and saving a full-size PES21 file (30,000 players, as many teams as
// the squad table has room for) against one memcpy of its decrypted bytes.
// Run from the folder that holds lib/libpesXcrypter.so (the bench build folder).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "bench/full_file.h"
#include "bench/open_reference.h"
#include "editfile/decode_image.h"

namespace {
namespace fs = std::filesystem;

// Keeps one full-size sample in two forms, the plain image in memory and its encrypted file on
// disk, for the benchmarks below to share. Opening and saving go through the file and the bound
// library, while linking and the plain copy work from the image. The members are initialised in
// the order they are declared, after the base has bound the library: the path needs the image, and
// `ok` needs the path.
struct FullFile : zem::bench::EncryptedFiles {
  std::vector<uint8_t> image = zem::BuildDecryptedImage(zem::bench::kFullEdition, zem::bench::FullSampleRecords());
  fs::path path = Write("zem-bench", image);
  bool ok = !path.empty();
};

// Built by the first benchmark that asks for it, ahead of its timed loop, and destroyed at exit,
// which removes the sample file.
FullFile& File() {
  static FullFile f;
  return f;
}

void BM_OpenFullPes21(benchmark::State& state) {
  FullFile& f = File();
  zem::EditorState st;
  if (!zem::bench::TimeOpens(state, f.ok, f.lib, f.path, st)) return;
  state.counters["players"] = static_cast<double>(st.players.size());
  state.counters["teams"] = static_cast<double>(st.teams.size());
}
BENCHMARK(BM_OpenFullPes21)->Unit(benchmark::kMillisecond);

void BM_SaveFullPes21AllChanged(benchmark::State& state) {
  FullFile& f = File();
  if (!f.ok) return state.SkipWithError("no crypter library in lib/ or the sample could not be written");
  zem::EditorState st;
  st.crypter = &f.lib;
  if (zem::OpenEditFile(st, f.path, 21)) return state.SkipWithError("open failed");
  for (auto& p : st.players) p.changed = 1;
  for (auto& t : st.teams) t.changed = 1;
  // Saved beside the sample, so that the file the other benchmarks open stays as it was. This path
  // is not in `written`, hence the removal after the loop.
  const fs::path out = f.path.string() + ".out";
  for (auto _ : state) {
    if (zem::SaveEditFile(st, out)) return state.SkipWithError("save failed");
  }
  std::error_code ec;
  fs::remove(out, ec);
}
BENCHMARK(BM_SaveFullPes21AllChanged)->Unit(benchmark::kMillisecond);

void BM_LinkFullPes21(benchmark::State& state) {
  FullFile& f = File();
  if (!f.ok) return state.SkipWithError("no sample");
  zem::DecodedDatabase db;
  // Decoded once, untimed; from the second pass on, the linking runs over records that are already
  // linked.
  if (zem::DecodeImage(*zem::LayoutOf(21), f.image, db)) return state.SkipWithError("decode failed");
  for (auto _ : state) {
    zem::LinkPlayersToTeams(db.players, db.teams);
    benchmark::DoNotOptimize(db.players.data());
  }
}
BENCHMARK(BM_LinkFullPes21)->Unit(benchmark::kMillisecond);

// Does not ask for `ok`, since the image is built even when the library is missing.
void BM_MemcpyFullPes21Image(benchmark::State& state) {
  FullFile& f = File();
  std::vector<uint8_t> copy(f.image.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), f.image.data(), f.image.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.image.size()));
}
BENCHMARK(BM_MemcpyFullPes21Image)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
