// Decoding a full PES21 player table against copying the same bytes; the
// fields read by each table's own reader and by the loop over the table, and
// PES16's two tables.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "codecs/player_codec.h"
#include "codecs/player_tables.h"

namespace {

// Times the player codec on tables of random bytes held in memory, with no file or crypter
// involved. A table is built once per benchmark, then each pass walks it from the first entry to
// the last with a bit cursor that the codec moves on. Each decode runs twice, with the layout as
// it is and with a copy whose reader is taken out, so the two ways of reading fields meet the same
// bytes. Rates count table bytes, not the size of the records in memory, to match the plain copy
// at the end.
constexpr int kPlayers = 30000;
constexpr int kEntry = 312;

// Random bytes first, then the two texts over them; the other way round the fill would destroy the
// names. The lengths 27 and 6 include the terminating zero. Entry 2 starts at byte 624, so its
// name stands at 678 and its shirt name at 739.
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

// Every entry of the random PES21 table into a fresh record, by `layout`.
void DecodeRandomTable(benchmark::State& state, const zem::PlayerEntryLayout& layout) {
  const std::vector<uint8_t> data = RandomTable();
  std::vector<zem::PlayerRecord> players(kPlayers);
  for (auto _ : state) {
    zem::BitCursor cur{0};
    for (auto& p : players) {
      // The records are reused from pass to pass, so each is cleared of the last pass's values
      // before it is filled again.
      zem::ResetPlayer(p);
      zem::ReadPlayerEntry(layout, data, cur, p);
    }
    benchmark::DoNotOptimize(players.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_DecodePes21Players(benchmark::State& state) { DecodeRandomTable(state, zem::Pes20PlayerLayout()); }
BENCHMARK(BM_DecodePes21Players)->Unit(benchmark::kMillisecond);

// The same layout without its own reader: its fields read by the loop over the table.
zem::PlayerEntryLayout ByTableLoop(const zem::PlayerEntryLayout& layout) {
  // A copy, because the layout passed in is shared with the other benchmarks and must keep its
  // reader.
  zem::PlayerEntryLayout l = layout;
  l.read_fields = nullptr;
  return l;
}

void BM_DecodePes21PlayersByTableLoop(benchmark::State& state) {
  DecodeRandomTable(state, ByTableLoop(zem::Pes20PlayerLayout()));
}
BENCHMARK(BM_DecodePes21PlayersByTableLoop)->Unit(benchmark::kMillisecond);

// PES16: the player table, then the appearance table whose entries name their players.
struct Pes16Tables {
  std::vector<uint8_t> data;
  // Byte offset in `data` of the first appearance entry, right behind the last player entry. The
  // decode turns it into an int32_t cursor, so it has to fit one.
  std::size_t appearance_at;
};

Pes16Tables RandomPes16Tables() {
  const zem::PlayerEntryLayout& player = zem::PlayerLayoutOf(16);
  const zem::PlayerEntryLayout& appearance = *zem::AppearanceLayoutOf(16);
  Pes16Tables t;
  t.appearance_at = static_cast<std::size_t>(kPlayers) * player.entry_size;
  t.data.resize(t.appearance_at + static_cast<std::size_t>(kPlayers) * appearance.entry_size);
  std::mt19937 rng(16);
  for (auto& b : t.data) b = static_cast<uint8_t>(rng());
  for (int i = 0; i < kPlayers; ++i) {
    uint8_t* e = t.data.data() + static_cast<std::size_t>(i) * player.entry_size;
    uint8_t* a = t.data.data() + t.appearance_at + static_cast<std::size_t>(i) * appearance.entry_size;
    std::memcpy(e + player.name.offset, "Player Name Of Some Length", 27);
    std::memcpy(e + player.shirt_name.offset, "SHIRT", 6);
    // Gives appearance entry i the id of player entry i. The id is whatever the random fill left
    // in the player's packed bits, so it is looked up in the field list, read at its own width and
    // stored as 32 bits. This must follow the fill, which would otherwise overwrite it.
    for (const zem::PackedField& f : player.fields) {
      if (f.field == zem::PlayerField::player_id) {
        zem::WriteBitsAt(a + appearance.owner_id_at, zem::ReadBitsAt(e + f.byte, f.bit, f.width), 0, 32);
      }
    }
  }
  return t;
}

void DecodePes16(benchmark::State& state, const zem::PlayerEntryLayout& player,
                 const zem::PlayerEntryLayout& appearance) {
  const Pes16Tables t = RandomPes16Tables();
  std::vector<zem::PlayerRecord> players(kPlayers);
  for (auto _ : state) {
    zem::BitCursor cur{0};
    // Two cursors run side by side, one per table, and both reads go into the same record. The
    // reset comes once, before the pair; between them it would wipe what the player entry gave.
    zem::BitCursor app{static_cast<int32_t>(t.appearance_at)};
    for (auto& p : players) {
      zem::ResetPlayer(p);
      zem::ReadPlayerEntry(player, t.data, cur, p);
      zem::ReadPlayerEntry(appearance, t.data, app, p);
    }
    benchmark::DoNotOptimize(players.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.data.size()));
}

void BM_DecodePes16Players(benchmark::State& state) {
  DecodePes16(state, zem::PlayerLayoutOf(16), *zem::AppearanceLayoutOf(16));
}
BENCHMARK(BM_DecodePes16Players)->Unit(benchmark::kMillisecond);

void BM_DecodePes16PlayersByTableLoop(benchmark::State& state) {
  DecodePes16(state, ByTableLoop(zem::PlayerLayoutOf(16)), ByTableLoop(*zem::AppearanceLayoutOf(16)));
}
BENCHMARK(BM_DecodePes16PlayersByTableLoop)->Unit(benchmark::kMillisecond);

void BM_EncodePes21Players(benchmark::State& state) {
  std::vector<uint8_t> data = RandomTable();
  std::vector<zem::PlayerRecord> players(kPlayers);
  const zem::PlayerEntryLayout& layout = zem::Pes20PlayerLayout();
  zem::BitCursor cur{0};
  for (auto& p : players) {
    zem::ResetPlayer(p);
    zem::ReadPlayerEntry(layout, data, cur, p);
    // Set once, before timing. The timed loop takes the records as const, so the mark and the
    // values are the same in every pass.
    p.changed = 1;
  }
  for (auto _ : state) {
    // Back to the first entry for each pass: the table is overwritten in place and never grows.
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
  // Sized outside the loop, which also zeroes it, so its pages have been touched before the first
  // timed copy.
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
