// Random squad settings files read and applied onto a random squad.
//
// Input: byte 0 picks the target edition, byte 1 the settings groups (with
// bit 6 the file is repeated to a length near the longest file's; with bit 7
// it gets the tag and is cut to whole blocks, so that most inputs reach the
// import), byte 2
// the number of player records, byte 3 shifts their ids, bytes 4..43 the
// target team's 40 squad slots (ids that may repeat, name no record, or be 0);
// the rest is the file. The reader must accept exactly the files of the format
// (whole blocks between header and shirt numbers, at most 40, tag "20a"); a
// refused file changes nothing. An accepted file changes only the squad
// members that receive a block, and of the team only its shirt numbers and
// `changed`; another team holding the same squad is never touched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codecs/player_tables.h"
#include "editfile/edition_layout.h"
#include "fuzz/fuzz_support.h"
#include "model/edition.h"
#include "squadfile/squad_file.h"
#include "views/team_view.h"

namespace {

using namespace zem;

constexpr std::size_t kHeader = 4 + kSquadSlots;
constexpr int kMaxPlayers = 48;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SamePlayer(const PlayerRecord& a, const PlayerRecord& b) {
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    if (GetField(a, static_cast<PlayerField>(i)) != GetField(b, static_cast<PlayerField>(i))) return false;
  }
  return std::memcmp(a.name, b.name, sizeof a.name) == 0 &&
         std::memcmp(a.shirt_name, b.shirt_name, sizeof a.shirt_name) == 0 && a.changed == b.changed &&
         a.listed == b.listed && a.team_index == b.team_index && a.slot == b.slot;
}

// Everything but the shirt numbers and `changed`.
bool SameTeamBesidesShirts(const TeamRecord& a, const TeamRecord& b) {
  for (int i = 0; i < kTeamFieldCount; ++i) {
    const auto f = static_cast<TeamField>(i);
    if (f >= TeamField::shirt_numbers && f <= TeamField::shirt_numbers_last_) continue;
    if (GetField(a, f) != GetField(b, f)) return false;
  }
  return std::memcmp(a.name, b.name, sizeof a.name) == 0 && std::memcmp(a.abbr, b.abbr, sizeof a.abbr) == 0 &&
         a.player_count == b.player_count && a.listed == b.listed && a.squad_entry == b.squad_entry &&
         a.tactics_entry == b.tactics_entry;
}

bool Terminated(const PlayerRecord& r) {
  return std::memchr(r.shirt_name, 0, sizeof r.shirt_name) != nullptr &&
         std::find(std::begin(r.name), std::end(r.name), u'\0') != std::end(r.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const int edition = fuzz::EditionOf(data[0]);
  const auto groups = static_cast<SettingsGroups>(data[1] & kAllSettings);
  const int count = data[2] % (kMaxPlayers + 1);

  std::vector<PlayerRecord> players(static_cast<std::size_t>(count), NewPlayer());
  for (int k = 0; k < count; ++k) {
    PlayerRecord& p = players[static_cast<std::size_t>(k)];
    p.player_id = 1 + static_cast<uint32_t>(k * 7 + data[3]) % 60;
    p.height = static_cast<uint8_t>(k);
    p.skin_color = static_cast<uint8_t>(k % 8);
    p.name[0] = static_cast<char16_t>(u'A' + k % 26);
  }
  std::vector<TeamRecord> teams(2, NewTeam());
  for (int s = 0; s < kSquadSlots; ++s) {
    teams[0].player_ids[s] = teams[1].player_ids[s] = data[4 + s] % 64;
    teams[0].shirt_numbers[s] = teams[1].shirt_numbers[s] = static_cast<uint16_t>(s);
  }

  std::vector<uint8_t> bytes(data + kHeader, data + size);
  if (data[1] & 0x40 && !bytes.empty()) {
    // Lengths around the longest file (38 to 47 blocks): the payload repeated.
    const std::size_t length = SquadFileSize(38) + std::size_t{data[3]} * 13;
    for (std::size_t i = bytes.size(); i < length; ++i) bytes.push_back(bytes[i % (size - kHeader)]);
  }
  if (data[1] & 0x80 && bytes.size() >= SquadFileSize(0)) {
    bytes.resize(SquadFileSize((bytes.size() - SquadFileSize(0)) / kPlayerBlockSize));
    std::memcpy(bytes.data(), kSquadFileTag, kSquadTagBytes);
  }
  const std::size_t n = bytes.size();
  const bool format = n >= SquadFileSize(0) && n <= kMostSquadFileBytes && (n - SquadFileSize(0)) % kPlayerBlockSize == 0 &&
                      std::memcmp(bytes.data(), kSquadFileTag, kSquadTagBytes) == 0;
  SquadFile file;
  const bool accepted = !ParseSquadFile(bytes, file);
  Check(accepted == format);
  if (!accepted) return 0;  // the window and zemedit stop here: nothing is applied
  Check(file.BlockCount() == (n - SquadFileSize(0)) / kPlayerBlockSize);

  const std::vector<PlayerRecord> before = players;
  const std::vector<TeamRecord> teams_before = teams;
  const std::vector<int32_t> members = SquadMembers(players, teams[0]);
  const SquadImportResult r = ImportSquad(file, edition, players, teams[0], groups);
  const std::size_t given = std::min(members.size(), file.BlockCount());
  Check(static_cast<std::size_t>(r.players) == given);

  std::vector<bool> got_block(players.size(), false);
  for (std::size_t k = 0; k < given; ++k) got_block[static_cast<std::size_t>(members[k])] = true;
  for (std::size_t i = 0; i < players.size(); ++i) {
    const PlayerRecord& now = players[i];
    const PlayerRecord& was = before[i];
    if (!got_block[i]) {
      Check(SamePlayer(now, was));
      continue;
    }
    Check(now.changed == 1 && now.player_id == was.player_id && now.listed == was.listed &&
          now.team_index == was.team_index && now.slot == was.slot);
    Check(Terminated(now));
    if ((groups & kAestheticSettings) && !KeepsCustomSkinColour(edition)) Check(now.skin_color != 7);
    if (!(groups & kGameplaySettings)) Check(now.play_style == was.play_style && now.height == was.height);
    if (!(groups & kAestheticSettings)) {
      Check(now.skin_color == was.skin_color && std::memcmp(now.name, was.name, sizeof now.name) == 0);
    }
  }
  Check(SameTeamBesidesShirts(teams[0], teams_before[0]));
  const bool aesthetic = groups & kAestheticSettings;
  Check(teams[0].changed == (aesthetic ? 1 : 0) && r.shirt_numbers == aesthetic);
  for (int s = 0; s < kSquadSlots; ++s) {
    if (!aesthetic) Check(teams[0].shirt_numbers[s] == teams_before[0].shirt_numbers[s]);
    Check(teams[0].shirt_numbers[s] <= MostTypedShirtNumber(edition));
  }
  Check(SameTeamBesidesShirts(teams[1], teams_before[1]) && teams[1].changed == 0 &&
        std::equal(std::begin(teams[1].shirt_numbers), std::end(teams[1].shirt_numbers),
                   std::begin(teams_before[1].shirt_numbers)));
  return 0;
}
