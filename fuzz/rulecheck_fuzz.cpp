// The rule check on whatever the player and team decoders make of random
// bytes.
//
// Input: byte 0 picks the edition, byte 1 the number of players (0..48), byte
// 2 the number of teams (1..8), the rest is cycled over a small image holding
// the edition's player table (PES16: and its appearance table) and team
// table, and then read again as the squads: per team a player count (which,
// as with a team that two squad entries name, may pass the 40 slots), 40
// slot ids and a captain slot. Ids are folded into a small range so that most
// slots name a player, some name none and some players share an id.
//
// Properties: the check reads nothing outside the records (exact-size heap
// arrays for ASan, the record arrays bounds-checked by UBSan), changes no
// record, counts exactly the findings it writes (each finding ends in the one
// ';' of its text, so with names kept free of ';' the report's ';' are its
// findings), ends with "Errors: " and that count, and gives the same report
// with and without the id lookup.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "rulecheck/team_check.h"

namespace {

constexpr uint32_t kMaxPlayers = 48;
constexpr uint32_t kMaxTeams = 8;
constexpr uint32_t kIdRange = 64;  // ids 1..64; 0 is an empty slot

void Check(bool ok) {
  if (!ok) std::abort();
}

// Names stay what the decoder made of them, except for the characters that
// frame the report's parts.
template <std::size_t N>
void KeepOutOfTheFraming(char16_t (&text)[N]) {
  for (char16_t& c : text) {
    if (c == u';' || c == u'\r' || c == u'\n') c = u'x';
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int edition = 16 + data[0] % 6;
  const uint32_t player_count = data[1] % (kMaxPlayers + 1);
  const uint32_t team_count = 1 + data[2] % kMaxTeams;
  const uint8_t* payload = data + 3;
  const size_t n = size - 3;

  const uint32_t player_bytes = player_count * zem::PlayerEntrySize(edition);
  const uint32_t appearance_bytes = player_count * zem::AppearanceEntrySize(edition);
  const uint32_t team_bytes = team_count * zem::TeamEntrySize(edition);
  std::vector<uint8_t> image(player_bytes + appearance_bytes + team_bytes);
  for (size_t i = 0; i < image.size(); ++i) image[i] = payload[i % n];

  std::vector<zem::PlayerRecord> players(player_count, zem::NewPlayer());
  std::vector<zem::TeamRecord> teams(team_count, zem::NewTeam());
  for (zem::TeamRecord& t : teams) zem::ResetTeam(t);
  if (!zem::DecodePlayerTable(edition, image, 0, player_bytes, players)) return 0;
  if (!zem::DecodeTeamTable(edition, image, player_bytes + appearance_bytes, teams)) return 0;

  size_t at = image.size();
  auto next = [&]() { return payload[at++ % n]; };
  for (zem::PlayerRecord& p : players) {
    p.player_id = p.player_id % kIdRange + 1;
    KeepOutOfTheFraming(p.name);
  }
  for (zem::TeamRecord& t : teams) {
    KeepOutOfTheFraming(t.name);
    t.player_count = next() % 64;
    for (uint32_t& id : t.player_ids) id = next() % (kIdRange + 8);  // 0, ids of players, ids of none
    t.captain = next();  // 40..255 name no slot
  }

  const std::vector<zem::PlayerRecord> players_before = players;
  const std::vector<zem::TeamRecord> teams_before = teams;
  const zem::PlayerLookup lookup(players);
  zem::TeamCheck with_lookup;
  for (int team = 0; team < static_cast<int>(team_count); ++team) {
    const zem::TeamCheck c = zem::CheckTeam(edition, players, teams, team);
    Check(c.errors == static_cast<int>(c.findings.size()));
    Check(c.errors == static_cast<int>(std::count(c.Report().begin(), c.Report().end(), u';')));
    for (const zem::ReportSpan& s : c.findings) {
      Check(s.begin + s.length <= c.Report().size());
      Check(s.length >= 2 && c.Report().compare(s.begin + s.length - 2, 2, u"; ") == 0);
    }
    const std::string count = std::to_string(c.errors);
    const std::u16string tail = u"\r\nErrors: " + std::u16string(count.begin(), count.end()) + u"\r\n";
    Check(c.Report().size() >= tail.size() && c.Report().compare(c.Report().size() - tail.size(), tail.size(), tail) == 0);
    Check(c.players.size() <= static_cast<size_t>(zem::kSquadSlots));
    for (const zem::CheckedPlayer& p : c.players) {
      Check(p.player >= 0 && static_cast<uint32_t>(p.player) < player_count);
      Check(players[static_cast<size_t>(p.player)].player_id == teams[static_cast<size_t>(team)].player_ids[p.slot]);
    }
    zem::CheckTeam(edition, players, teams, team, with_lookup, &lookup);
    Check(with_lookup.Report() == c.Report() && with_lookup.errors == c.errors);
  }
  Check(players.empty() ||
        std::memcmp(players.data(), players_before.data(), players.size() * sizeof(zem::PlayerRecord)) == 0);
  Check(std::memcmp(teams.data(), teams_before.data(), teams.size() * sizeof(zem::TeamRecord)) == 0);
  return 0;
}
