// The rule check of every team of a full-size PES21 file (30,000 players, 766
// teams) against opening that file, which it must not cost more than a tenth
// of. Run from the folder that holds lib/libpesXcrypter.so (the bench build
// folder).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/full_file.h"
#include "bench/open_reference.h"
#include "rulecheck/team_check.h"
#include "tests/rulecheck/legal_squad.h"

namespace {
namespace fs = std::filesystem;

// Every squad of the sample made league-legal: its first 23 players get their
// tier's values, the slots after them are emptied.
void MakeEverySquadLegal(zem::SampleDatabase& db) {
  const zem::PlayerLookup index(db.players);
  for (zem::TeamRecord& t : db.teams) {
    for (int slot = 0; slot < zem::kSquadSlots; ++slot) {
      if (slot >= zem::test::kLegalSquadSize) {
        t.player_ids[slot] = 0;
        continue;
      }
      const int32_t at = index.IndexOf(t.player_ids[slot]);
      if (t.player_ids[slot] == 0 || at < 0) continue;
      zem::PlayerRecord& p = db.players[static_cast<std::size_t>(at)];
      zem::test::MakeLegal(p, zem::test::TierOfSlot(slot), zem::test::CodeOfSlot(slot));
    }
    t.captain = 0;
  }
}

struct FullFile : zem::bench::EncryptedFiles {
  fs::path path;
  zem::EditorState opened;
  bool ok = false;

  explicit FullFile(bool legal) {
    zem::SampleDatabase db = zem::bench::FullSampleRecords();
    if (legal) MakeEverySquadLegal(db);
    path = Write("zem-check-bench", db);
    if (path.empty()) return;
    opened.crypter = &lib;
    ok = !zem::OpenEditFile(opened, path, 21);
  }
};

// The sample's players have random stats: nearly every rule is broken
// (about 28 findings a player), the most text a check can write.
FullFile& File() {
  static FullFile f(false);
  return f;
}
// A league's own file: every squad passes.
FullFile& LegalFile() {
  static FullFile f(true);
  return f;
}

void BM_OpenFullPes21(benchmark::State& state) {
  FullFile& f = File();
  zem::EditorState st;
  zem::bench::TimeOpens(state, f.ok, f.lib, f.path, st);
}
BENCHMARK(BM_OpenFullPes21)->Unit(benchmark::kMillisecond);

// What `zemedit check` does once a file is open: one id lookup, then every
// team into one reused result.
void CheckEveryTeam(benchmark::State& state, FullFile& f) {
  if (!f.ok) return state.SkipWithError("no crypter library in lib/ or the sample could not be written");
  const zem::EditorState& st = f.opened;
  zem::TeamCheck check;
  int64_t findings = 0;
  for (auto _ : state) {
    const zem::PlayerLookup lookup(st.players);
    findings = 0;
    for (int t = 0; t < zem::TeamCount(st); ++t) {
      zem::CheckTeam(st.edition, st.players, st.teams, t, check, &lookup);
      findings += check.errors;
    }
    benchmark::DoNotOptimize(findings);
  }
  state.counters["teams"] = static_cast<double>(zem::TeamCount(st));
  state.counters["findings"] = static_cast<double>(findings);
}
void BM_CheckEveryTeamFullPes21(benchmark::State& state) { CheckEveryTeam(state, File()); }
BENCHMARK(BM_CheckEveryTeamFullPes21)->Unit(benchmark::kMillisecond);
void BM_CheckEveryTeamFullPes21Legal(benchmark::State& state) { CheckEveryTeam(state, LegalFile()); }
BENCHMARK(BM_CheckEveryTeamFullPes21Legal)->Unit(benchmark::kMillisecond);

// The window's check of one team: no lookup, each slot walks the records.
void BM_CheckOneTeamWalkingFullPes21(benchmark::State& state) {
  FullFile& f = File();
  if (!f.ok) return state.SkipWithError("no crypter library in lib/ or the sample could not be written");
  const zem::EditorState& st = f.opened;
  const int last = zem::TeamCount(st) - 1;  // its squad's players stand last in the records
  for (auto _ : state) {
    const zem::TeamCheck check = zem::CheckTeam(st.edition, st.players, st.teams, last);
    benchmark::DoNotOptimize(check.errors);
  }
}
BENCHMARK(BM_CheckOneTeamWalkingFullPes21)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
