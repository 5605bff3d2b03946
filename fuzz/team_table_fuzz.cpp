// The team table of every edition.
//
// Input: byte 0 picks the edition, the rest are consecutive team entries (a
// last partial entry is left over). The table decodes entry k into team k;
// one entry more than the bytes hold is refused and decodes nothing. What
// decodes re-encodes to a fixed point: decode -> encode -> decode gives the
// same records and the second encode the same bytes as the first, and a team
// written over another entry decodes to itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/team_tables.h"
#include "fuzz/team_fuzz_support.h"

namespace {

using zem::TeamRecord;
using zem::fuzz::ExactBytes;

std::vector<TeamRecord> Decode(int edition, std::span<const uint8_t> data, std::size_t count) {
  std::vector<TeamRecord> teams(count + 1, zem::NewTeam());
  FUZZ_CHECK(!zem::DecodeTeamTable(edition, data, 0, teams));
  for (const TeamRecord& t : teams) FUZZ_CHECK(zem::fuzz::SameDecode(t, zem::NewTeam()));
  teams.pop_back();
  FUZZ_CHECK(zem::DecodeTeamTable(edition, data, 0, teams));
  for (const TeamRecord& t : teams) {
    zem::fuzz::CheckTexts(t);
    FUZZ_CHECK(t.squad_entry == zem::kNoEntry && t.tactics_entry == zem::kNoEntry);
  }
  return teams;
}

void Encode(int edition, std::span<uint8_t> data, std::vector<TeamRecord>& teams) {
  for (TeamRecord& t : teams) {
    t.changed = 1;
    t.listed = 1;
  }
  teams.push_back(zem::NewTeam());
  FUZZ_CHECK(!zem::EncodeTeamTable(edition, data, 0, teams));
  teams.pop_back();
  FUZZ_CHECK(zem::EncodeTeamTable(edition, data, 0, teams));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int edition = zem::fuzz::EditionOf(data[0]);
  const ExactBytes input(data + 1, size - 1);
  const std::size_t count = input.size() / zem::TeamEntrySize(edition);

  std::vector<TeamRecord> decoded = Decode(edition, input.span(), count);
  ExactBytes once(input.span());
  Encode(edition, once.span(), decoded);
  FUZZ_CHECK(zem::fuzz::SameRange(once.span(), input.span(), count * zem::TeamEntrySize(edition), input.size()));

  std::vector<TeamRecord> first = Decode(edition, once.span(), count);
  ExactBytes twice(once.span());
  std::vector<TeamRecord> rewritten = first;
  Encode(edition, twice.span(), rewritten);
  FUZZ_CHECK(twice == once);
  const std::vector<TeamRecord> second = Decode(edition, twice.span(), count);
  for (std::size_t k = 0; k < count; ++k) FUZZ_CHECK(zem::fuzz::SameDecode(first[k], second[k]));

  // What is written is what is read back, whatever the entry held before:
  // each team written over the next team's entry decodes to itself.
  if (count > 1) {
    std::vector<TeamRecord> rotated(count);
    for (std::size_t k = 0; k < count; ++k) rotated[(k + 1) % count] = first[k];
    ExactBytes moved(once.span());
    Encode(edition, moved.span(), rotated);
    const std::vector<TeamRecord> read = Decode(edition, moved.span(), count);
    for (std::size_t k = 0; k < count; ++k) FUZZ_CHECK(zem::TeamsEqual(read[(k + 1) % count], first[k]));
  }
  return 0;
}
