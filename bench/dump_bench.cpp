// `zemedit dump` of a full-size PES21 file's records (30,000 players, 766
// teams): the streaming writer against building the nlohmann document and
// dumping it, both into a stream that drops the bytes. The whole command's
// time and peak memory are measured with /usr/bin/time -v on the release
// zemedit (see README).
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "bench/full_file.h"
#include "cli/json_dump.h"

namespace {

// Counts what it is given and keeps nothing.
class CountingBuf : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

const zem::SampleDatabase& Full() {
  static const zem::SampleDatabase db = zem::bench::FullSampleRecords();
  return db;
}

void BM_DumpStreamed(benchmark::State& state) {
  const zem::SampleDatabase& db = Full();
  CountingBuf buf;
  std::ostream os(&buf);
  for (auto _ : state) zem::WriteDatabaseJson(os, 21, db.players, db.teams);
  state.SetBytesProcessed(static_cast<int64_t>(buf.bytes));
}
BENCHMARK(BM_DumpStreamed)->Unit(benchmark::kMillisecond);

void BM_DumpNlohmannDocument(benchmark::State& state) {
  const zem::SampleDatabase& db = Full();
  CountingBuf buf;
  std::ostream os(&buf);
  for (auto _ : state) os << zem::DatabaseToJson(21, db.players, db.teams).dump(1);
  state.SetBytesProcessed(static_cast<int64_t>(buf.bytes));
}
BENCHMARK(BM_DumpNlohmannDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
