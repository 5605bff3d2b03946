// A long run of what a user does all day: open a full-size PES21 file, change
// a few players and a team, save over the file, reopen it. After every cycle
// the reopened file's decrypted bytes must equal a model kept beside it (the
// first image with the same changes encoded into it), so nothing may drift;
// the run reports the time per cycle and the resident memory after 10 cycles
// and at the end.
//
//   zem_soak [CYCLES]    (default 1000; run from the folder that holds lib/)
//
// Exit status 0 when every cycle matched the model, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "bench/full_file.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"

namespace {
namespace fs = std::filesystem;
constexpr int kEdition = zem::bench::kFullEdition;

// Resident and peak resident memory in MiB (0 where the system does not say).
double ResidentMiB() {
#if defined(__linux__)
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

double PeakMiB() {
#if defined(__linux__)
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
#else
  return 0;
#endif
}

// One user's edits of a cycle, made the same way on the editor's records and
// on the model's.
struct Edit {
  std::size_t player;
  uint8_t height, stamina, speed;
};

void Apply(const Edit& e, std::vector<zem::PlayerRecord>& players) {
  zem::PlayerRecord& p = players[e.player];
  p.height = e.height;
  p.stamina = e.stamina;
  p.speed = e.speed;
  p.changed = 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
  zem::CrypterLibrary lib;
  if (auto failure = zem::BindCrypter(zem::DefaultCrypterPath(), lib)) {
    std::fprintf(stderr, "zem_soak: %s (%s)\n", failure->c_str(), zem::DefaultCrypterPath().string().c_str());
    return 1;
  }
  const zem::EditionLayout& layout = *zem::LayoutOf(kEdition);
  std::vector<uint8_t> model = zem::BuildDecryptedImage(kEdition, zem::bench::FullSampleRecords());
  const auto sealed = zem::EncryptImage(lib, kEdition, model);
  const fs::path folder = fs::temp_directory_path() / ("zem-soak-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  const fs::path path = folder / "EDIT";
  if (!sealed.ok() || zem::WriteFileReplacing(path, sealed.value) != zem::FileIoError::None) {
    std::fprintf(stderr, "zem_soak: the full-size sample could not be written\n");
    return 1;
  }
  zem::DecodedDatabase records;
  if (zem::DecodeImage(layout, model, records)) return 1;

  std::mt19937 rng(2026);
  int mismatches = 0;
  double after10 = 0;
  const auto start = std::chrono::steady_clock::now();
  auto at10 = start;
  for (int c = 1; c <= cycles; ++c) {
    {  // the cycle's states end here, before the memory is read
      zem::EditorState st;
      st.crypter = &lib;
      if (auto e = zem::OpenEditFile(st, path, kEdition)) {
        std::fprintf(stderr, "cycle %d: open failed with code %d: %s\n", c, e->code(), e->detail.c_str());
        return 1;
      }
      // A few players, and a team renamed; the model gets the same.
      for (int k = 0; k < 4; ++k) {
        const Edit e{rng() % st.players.size(), static_cast<uint8_t>(150 + rng() % 60),
                     static_cast<uint8_t>(40 + rng() % 59), static_cast<uint8_t>(40 + rng() % 59)};
        Apply(e, st.players);
        Apply(e, records.players);
      }
      const std::size_t team = rng() % st.teams.size();
      const std::u16string name = u"Soak " + std::u16string(1, static_cast<char16_t>(u'A' + c % 26));
      for (auto* t : {&st.teams[team], &records.teams[team]}) {
        std::fill(std::begin(t->name), std::end(t->name), u'\0');
        std::copy(name.begin(), name.end(), t->name);
        t->changed = 1;
      }
      st.backupPending = false;  // one backup a run, as in the editor; this run wants none
      if (const zem::SaveOutcome saved = zem::SaveWithBackup(st, path); saved.save) {
        std::fprintf(stderr, "cycle %d: save failed with code %d: %s\n", c, saved.save->code(), saved.save->detail.c_str());
        return 1;
      }
      if (zem::EncodeImage(layout, model, records.players, records.teams)) return 1;
      for (auto& p : records.players) p.changed = 0;
      for (auto& t : records.teams) t.changed = 0;

      zem::EditorState again;
      again.crypter = &lib;
      if (auto e = zem::OpenEditFile(again, path, kEdition)) {
        std::fprintf(stderr, "cycle %d: reopen failed with code %d: %s\n", c, e->code(), e->detail.c_str());
        return 1;
      }
      if (!std::equal(again.data.begin(), again.data.end(), model.begin(), model.end())) {
        std::fprintf(stderr, "cycle %d: the reopened file differs from the model\n", c);
        ++mismatches;
      }
    }
    if (c == 10) {
      after10 = ResidentMiB();
      at10 = std::chrono::steady_clock::now();
    }
  }
  const auto end = std::chrono::steady_clock::now();
  const double total_ms = std::chrono::duration<double, std::milli>(end - start).count();
  const double late_ms = std::chrono::duration<double, std::milli>(end - at10).count();
  std::printf("cycles %d (open, 4 players and a team changed, save, reopen; %zu players, %zu teams)\n", cycles,
              records.players.size(), records.teams.size());
  std::printf("time per cycle: %.1f ms overall, %.1f ms after cycle 10\n", total_ms / cycles,
              cycles > 10 ? late_ms / (cycles - 10) : 0.0);
  std::printf("resident memory: %.1f MiB after 10 cycles, %.1f MiB after %d; peak %.1f MiB\n", after10, ResidentMiB(),
              cycles, PeakMiB());
  std::printf("cycles that differed from the model: %d\n", mismatches);
  std::error_code ec;
  fs::remove_all(folder, ec);
  return mismatches == 0 ? 0 : 1;
}
