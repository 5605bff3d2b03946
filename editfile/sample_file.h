// Sample EDIT databases for tests, benchmarks and the editor's demo: plausible
// records (named teams with squads of 23 to 30, names with non-ASCII letters,
// stats in 40..99, a few players in no squad) encoded into a decrypted image of
// the edition's layout.
#pragma once

#include <cstdint>
#include <vector>

#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

struct SampleOptions {
  int edition = 21;
  int players = 0;  // 0: enough for the squads plus a few unlisted players
  int teams = 8;
  uint32_t seed = 1;
};

struct SampleDatabase {
  std::vector<PlayerRecord> players;
  std::vector<TeamRecord> teams;
};

// Records as the edition can hold them. `players` is raised to what the squads
// need and both counts are cut to the layout's room.
SampleDatabase MakeSampleRecords(const SampleOptions& options);

// The decrypted image of a file holding the records: counts and every table
// encoded at the edition's offsets, all other bytes zero. Empty if the edition
// is unknown or the records do not fit.
std::vector<uint8_t> BuildDecryptedImage(int edition, const SampleDatabase& db);

}  // namespace zem
