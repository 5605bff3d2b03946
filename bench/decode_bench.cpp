// Decoding a full PES21 player table against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "codecs/player_codec.h"

namespace {

constexpr int kPlayers = 30000;
constexpr int kEntry = 312;

std::vector<uint8_t> RandomTable() {
  std::vector<uint8_t> data(static_cast<std::size_t>(kPlayers) * kEntry);
  std::mt19937 rng(21);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  for (int i = 0; i < kPlayers; ++i) {
    uint8_t* e = data.data() + static_cast<std::size_t>(i) * kEntry;
    std::memcpy(e + 54, "Player Name Of Some Length", 27);
    std::memcpy(e + 115, "SHIRT", 6);
  }
  return data;
}

void BM_DecodePes21Players(benchmark::State& state) {
  const std::vector<uint8_t> data = RandomTable();
  std::vector<zem::PlayerRecord> players(kPlayers);
  const zem::PlayerEntryLayout& layout = zem::Pes20PlayerLayout();
  for (auto _ : state) {
    zem::BitCursor cur{0};
    for (auto& p : players) {
      zem::ResetPlayer(p);
      zem::ReadPlayerEntry(layout, data, cur, p);
    }
    benchmark::DoNotOptimize(players.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_DecodePes21Players)->Unit(benchmark::kMillisecond);

void BM_EncodePes21Players(benchmark::State& state) {
  std::vector<uint8_t> data = RandomTable();
  std::vector<zem::PlayerRecord> players(kPlayers);
  const zem::PlayerEntryLayout& layout = zem::Pes20PlayerLayout();
  zem::BitCursor cur{0};
  for (auto& p : players) {
    zem::ResetPlayer(p);
    zem::ReadPlayerEntry(layout, data, cur, p);
    p.changed = 1;
  }
  for (auto _ : state) {
    zem::BitCursor w{0};
    for (const auto& p : players) zem::WritePlayerEntry(layout, data, w, p);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_EncodePes21Players)->Unit(benchmark::kMillisecond);

void BM_MemcpyPes21PlayerTable(benchmark::State& state) {
  const std::vector<uint8_t> data = RandomTable();
  std::vector<uint8_t> copy(data.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), data.data(), data.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MemcpyPes21PlayerTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
