// The first open of an EDIT file in a fresh process (cold heap, no page of the
// records touched yet) against one memcpy of the file's decrypted image in the
// same run, with the page faults of each. The open runs once and first; give
// the file in ZEM_FIRST_OPEN_FILE (e.g. written by `zemedit sample --edition 21
// --players 30000 --teams 766`) and its edition in ZEM_FIRST_OPEN_EDITION
// (default 21). Run from the folder that holds lib/libpesXcrypter.so.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "editfile/file_io.h"
#include "editfile/open_save.h"

namespace {

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

const char* FilePath() { return std::getenv("ZEM_FIRST_OPEN_FILE"); }
int Edition() {
  const char* e = std::getenv("ZEM_FIRST_OPEN_EDITION");
  return e != nullptr ? std::atoi(e) : 21;
}

struct Opened {
  zem::CrypterLibrary lib;
  zem::EditorState st;
};

Opened& State() {
  static Opened o;
  return o;
}

void BM_FirstOpen(benchmark::State& state) {
  if (FilePath() == nullptr) return state.SkipWithError("set ZEM_FIRST_OPEN_FILE");
  Opened& o = State();
  if (zem::BindCrypter(zem::DefaultCrypterPath(), o.lib)) return state.SkipWithError("no crypter library in lib/");
  o.st.crypter = &o.lib;
  long faults = 0;
  for (auto _ : state) {
    const long before = MinorFaults();
    if (zem::OpenEditFile(o.st, FilePath(), Edition())) return state.SkipWithError("open failed");
    faults = MinorFaults() - before;
    benchmark::DoNotOptimize(o.st.players.data());
  }
  state.counters["page_faults"] = static_cast<double>(faults);
  state.counters["players"] = static_cast<double>(o.st.players.size());
}
BENCHMARK(BM_FirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The file's decrypted image, through the library BM_FirstOpen bound; false
// (the benchmark skipped) when there is no file or it cannot be decrypted.
bool DecryptedImage(benchmark::State& state, std::vector<uint8_t>& image) {
  if (FilePath() == nullptr) return state.SkipWithError("set ZEM_FIRST_OPEN_FILE"), false;
  std::vector<uint8_t> bytes;
  if (zem::ReadWholeFile(FilePath(), uint64_t{1} << 30, bytes) != zem::FileIoError::None) {
    return state.SkipWithError("cannot read the file"), false;
  }
  auto plain = zem::DecryptImage(State().lib, Edition(), std::move(bytes));
  if (!plain.ok()) return state.SkipWithError("cannot decrypt the file"), false;
  image = std::move(plain.value);
  return true;
}

void BM_MemcpyDecryptedImage(benchmark::State& state) {
  std::vector<uint8_t> image;
  if (!DecryptedImage(state, image)) return;
  std::vector<uint8_t> copy(image.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_MemcpyDecryptedImage)->Unit(benchmark::kMillisecond);

// The same copy into fresh pages, mapped for it each time: what the copy
// costs with its page faults (the reference above copies into pages that are
// already there). Beside it, not instead of it.
void BM_MemcpyDecryptedImageIntoFreshBuffer(benchmark::State& state) {
  std::vector<uint8_t> image;
  if (!DecryptedImage(state, image)) return;
  long faults = 0;
  for (auto _ : state) {
    const long before = MinorFaults();
    // Straight from the system: a freed heap buffer would be reused warm.
    void* copy = mmap(nullptr, image.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) return state.SkipWithError("no memory");
    std::memcpy(copy, image.data(), image.size());
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
    faults = MinorFaults() - before;
    munmap(copy, image.size());
  }
  state.counters["page_faults"] = static_cast<double>(faults);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_MemcpyDecryptedImageIntoFreshBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
