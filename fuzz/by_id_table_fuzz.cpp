// The squad table (or, built with ZEM_FUZZ_TACTICS, the tactics table) of
// every edition: entries that name their team by the id in their first four
// bytes.
//
// Input: byte 0 picks the edition, byte 1 the number of team records (0..8),
// then one byte per team: the entry (low seven bits, modulo the entry count)
// whose id the team takes, or with the top bit an id that entry does not hold;
// the rest are consecutive entries. Properties: the first team in record order
// with an id takes the first entry naming it, later teams with that id none;
// one entry more than the bytes hold is refused and decodes nothing; only the
// taken entries are written; what decodes re-encodes to a fixed point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/team_tables.h"
#include "fuzz/team_fuzz_support.h"

namespace {

using zem::TeamRecord;
using zem::fuzz::ExactBytes;

#ifdef ZEM_FUZZ_TACTICS
constexpr auto kEntrySize = zem::TacticsEntrySize;
constexpr auto kDecode = zem::DecodeTacticsTable;
constexpr auto kEncode = zem::EncodeTacticsTable;
constexpr int32_t TeamRecord::*kEntryOf = &TeamRecord::tactics_entry;
#else
constexpr auto kEntrySize = zem::SquadEntrySize;
constexpr auto kDecode = zem::DecodeSquadTable;
constexpr auto kEncode = zem::EncodeSquadTable;
constexpr int32_t TeamRecord::*kEntryOf = &TeamRecord::squad_entry;
#endif

constexpr std::size_t kMaxTeams = 8;

uint32_t IdOfEntry(std::span<const uint8_t> data, uint32_t entry_size, std::size_t k) {
  return zem::ReadBitsAt(data.data() + k * entry_size, 0, 32);
}

std::vector<TeamRecord> Teams(const std::vector<uint32_t>& ids) {
  std::vector<TeamRecord> teams(ids.size(), zem::NewTeam());
  for (std::size_t i = 0; i < ids.size(); ++i) teams[i].team_id = ids[i];
  return teams;
}

std::vector<TeamRecord> Decode(int edition, std::span<const uint8_t> data, uint32_t count,
                               const std::vector<uint32_t>& ids) {
  std::vector<TeamRecord> teams = Teams(ids);
  const std::vector<TeamRecord> fresh = teams;
  FUZZ_CHECK(!kDecode(edition, data, 0, count + 1, teams));
  for (std::size_t i = 0; i < teams.size(); ++i) FUZZ_CHECK(zem::fuzz::SameDecode(teams[i], fresh[i]));
  FUZZ_CHECK(kDecode(edition, data, 0, count, teams));

  const uint32_t entry_size = kEntrySize(edition);
  for (std::size_t i = 0; i < teams.size(); ++i) {
    bool first_team = true;
    for (std::size_t j = 0; j < i; ++j) first_team = first_team && ids[j] != ids[i];
    int32_t expected = zem::kNoEntry;
    for (uint32_t k = 0; first_team && k < count && expected == zem::kNoEntry; ++k)
      if (IdOfEntry(data, entry_size, k) == ids[i]) expected = static_cast<int32_t>(k);
    FUZZ_CHECK(teams[i].*kEntryOf == expected);
    if (expected == zem::kNoEntry) FUZZ_CHECK(zem::fuzz::SameDecode(teams[i], fresh[i]));
    FUZZ_CHECK(teams[i].team_id == ids[i]);
  }
  return teams;
}

void Encode(int edition, std::span<uint8_t> data, uint32_t count, std::vector<TeamRecord>& teams) {
  for (TeamRecord& t : teams) {
    t.changed = 1;
    t.listed = 1;
  }
  FUZZ_CHECK(!kEncode(edition, data, 0, count + 1, teams));
  FUZZ_CHECK(kEncode(edition, data, 0, count, teams));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int edition = zem::fuzz::EditionOf(data[0]);
  const std::size_t team_count = data[1] % (kMaxTeams + 1);
  if (size < 2 + team_count) return 0;
  const uint8_t* selectors = data + 2;
  const ExactBytes input(data + 2 + team_count, size - 2 - team_count);
  const uint32_t entry_size = kEntrySize(edition);
  const auto count = static_cast<uint32_t>(input.size() / entry_size);

  std::vector<uint32_t> ids(team_count);
  for (std::size_t i = 0; i < team_count; ++i) {
    const uint8_t s = selectors[i];
    const uint32_t id = count ? IdOfEntry(input.span(), entry_size, (s & 0x7f) % count) : s;
    ids[i] = (s & 0x80) ? id ^ 0x80000000u : id;
  }

  std::vector<TeamRecord> decoded = Decode(edition, input.span(), count, ids);
  ExactBytes once(input.span());
  Encode(edition, once.span(), count, decoded);
  // An entry no team took, and the bytes after the last whole entry, stay.
  std::vector<bool> taken(count, false);
  for (const TeamRecord& t : decoded)
    if (t.*kEntryOf != zem::kNoEntry) taken[static_cast<std::size_t>(t.*kEntryOf)] = true;
  for (std::size_t k = 0; k < count; ++k)
    if (!taken[k]) FUZZ_CHECK(zem::fuzz::SameRange(once.span(), input.span(), k * entry_size, (k + 1) * entry_size));
  FUZZ_CHECK(zem::fuzz::SameRange(once.span(), input.span(), std::size_t{count} * entry_size, input.size()));

  std::vector<TeamRecord> first = Decode(edition, once.span(), count, ids);
  ExactBytes twice(once.span());
  std::vector<TeamRecord> rewritten = first;
  Encode(edition, twice.span(), count, rewritten);
  FUZZ_CHECK(twice == once);
  const std::vector<TeamRecord> second = Decode(edition, twice.span(), count, ids);
  for (std::size_t i = 0; i < team_count; ++i) FUZZ_CHECK(zem::fuzz::SameDecode(first[i], second[i]));
  return 0;
}
