#include "codecs/team_tables.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/team_codec.h"
#include "model/edition.h"

namespace zem {
namespace {

template <class Byte>
std::span<Byte> EntryAt(std::span<Byte> data, uint32_t offset, uint64_t k, uint32_t entry_size) {
  return data.subspan(static_cast<std::size_t>(offset + k * entry_size), entry_size);
}

// The first team, in record order, of each id.
class TeamsById {
 public:
  explicit TeamsById(std::span<const TeamRecord> teams) {
    index_.reserve(teams.size());
    for (std::size_t i = 0; i < teams.size(); ++i) index_.emplace_back(teams[i].team_id, i);
    std::sort(index_.begin(), index_.end());
  }

  // Index of the first team with `id`, or -1.
  std::ptrdiff_t Find(uint32_t id) const {
    const auto it = std::lower_bound(index_.begin(), index_.end(), std::pair<uint32_t, std::size_t>{id, 0});
    if (it == index_.end() || it->first != id) return -1;
    return static_cast<std::ptrdiff_t>(it->second);
  }

 private:
  std::vector<std::pair<uint32_t, std::size_t>> index_;
};

uint32_t EntryTeamId(std::span<const uint8_t> entry) { return ReadBitsAt(entry.data(), 0, 32); }

// Walks the squad or tactics table. The first entry whose id names a team is
// decoded into the first such team and remembered in `entry_of` (a save writes
// the team back there, so the record must hold what that entry holds); a later
// entry for the same team is decoded into a scratch copy only. `took` sees the
// team, what the entry decoded to, and whether it was the team's first entry.
template <class Took>
bool DecodeById(const TeamEntryLayout* layout, std::span<const uint8_t> data, uint32_t offset, uint32_t count,
                std::span<TeamRecord> teams, int32_t TeamRecord::*entry_of, Took took) {
  if (!layout || !TableFits(offset, count, layout->entry_size, data.size())) return false;
  const TeamsById by_id(teams);
  for (uint32_t k = 0; k < count; ++k) {
    const std::span<const uint8_t> entry = EntryAt(data, offset, k, layout->entry_size);
    const std::ptrdiff_t i = by_id.Find(EntryTeamId(entry));
    if (i < 0) continue;  // no team to store into; the next entry stays aligned
    TeamRecord& t = teams[static_cast<std::size_t>(i)];
    if (t.*entry_of == kNoEntry) {
      ReadTeamFields(*layout, entry, t);
      t.*entry_of = static_cast<int32_t>(k);
      took(t, t, true);
    } else {
      TeamRecord later = t;
      ReadTeamFields(*layout, entry, later);
      took(t, later, false);
    }
  }
  return true;
}

// Encodes each team that `saves` into the entry it remembers (`entry_of`).
template <class Saves, class EntryOf>
bool EncodeIntoRemembered(const TeamEntryLayout* layout, std::span<uint8_t> data, uint32_t offset,
                          uint32_t count, std::span<const TeamRecord> teams, Saves saves, EntryOf entry_of) {
  if (!layout || !TableFits(offset, count, layout->entry_size, data.size())) return false;
  for (const TeamRecord& t : teams) {
    const int32_t k = entry_of(t);
    if (k < 0 || static_cast<uint32_t>(k) >= count || !saves(t)) continue;
    WriteTeamFields(*layout, EntryAt(data, offset, static_cast<uint32_t>(k), layout->entry_size), t);
  }
  return true;
}

uint32_t SizeOf(const TeamEntryLayout* layout) { return layout ? layout->entry_size : 0; }

}  // namespace

uint32_t TeamEntrySize(int edition) { return SizeOf(TeamLayout(edition)); }
uint32_t SquadEntrySize(int edition) { return SizeOf(SquadLayout(edition)); }
uint32_t TacticsEntrySize(int edition) { return SizeOf(TacticsLayout(edition)); }

bool SavesTeamEntry(int edition, const TeamRecord& t) { return t.changed && (!SavesListedOnly(edition) || t.listed); }
bool SavesSquadEntry(int edition, const TeamRecord& t) { return t.changed && (!SavesListedOnly(edition) || t.listed); }
bool SavesTacticsEntry(int, const TeamRecord& t) { return t.changed != 0; }

bool SameStoredTeam(int edition, const TeamRecord& a, const TeamRecord& b) {
  const TeamEntryLayout* layouts[] = {TeamLayout(edition), SquadLayout(edition), TacticsLayout(edition)};
  if (!layouts[0]) return false;
  for (const TeamEntryLayout* layout : layouts) {
    if (!layout) continue;
    std::vector<uint8_t> x(layout->entry_size, 0);
    std::vector<uint8_t> y(layout->entry_size, 0);
    WriteTeamFields(*layout, x, a);
    WriteTeamFields(*layout, y, b);
    if (x != y) return false;
  }
  return true;
}

bool DecodeTeamTable(int edition, std::span<const uint8_t> data, uint32_t offset, std::span<TeamRecord> teams) {
  const TeamEntryLayout* layout = TeamLayout(edition);
  if (!layout || !TableFits(offset, teams.size(), layout->entry_size, data.size())) return false;
  for (std::size_t k = 0; k < teams.size(); ++k) {
    TeamRecord& t = teams[k];
    ReadTeamFields(*layout, EntryAt(data, offset, k, layout->entry_size), t);
    TerminateTexts(t);
    t.squad_entry = kNoEntry;  // found again when the squad and tactics tables are decoded
    t.tactics_entry = kNoEntry;
  }
  return true;
}

bool DecodeSquadTable(int edition, std::span<const uint8_t> data, uint32_t offset, uint32_t count,
                      std::span<TeamRecord> teams) {
  const int slots = SquadSlotsInFile(edition);
  // player_count counts the ids of every entry naming the team, so it can pass
  // the 40 slots; the squad itself is the first entry's.
  return DecodeById(SquadLayout(edition), data, offset, count, teams, &TeamRecord::squad_entry,
                    [slots](TeamRecord& t, const TeamRecord& decoded, bool first) {
                      t.player_count += static_cast<int32_t>(std::count_if(
                          decoded.player_ids, decoded.player_ids + slots, [](uint32_t id) { return id != 0; }));
                      if (first && t.player_ids[0] == 0) t.listed = 0;
                    });
}

bool DecodeTacticsTable(int edition, std::span<const uint8_t> data, uint32_t offset, uint32_t count,
                        std::span<TeamRecord> teams) {
  return DecodeById(TacticsLayout(edition), data, offset, count, teams, &TeamRecord::tactics_entry,
                    [](TeamRecord&, const TeamRecord&, bool) {});
}

bool EncodeTeamTable(int edition, std::span<uint8_t> data, uint32_t offset, std::span<const TeamRecord> teams) {
  const TeamEntryLayout* layout = TeamLayout(edition);
  if (!layout || !TableFits(offset, teams.size(), layout->entry_size, data.size())) return false;
  for (std::size_t k = 0; k < teams.size(); ++k) {
    if (SavesTeamEntry(edition, teams[k])) {
      WriteTeamFields(*layout, EntryAt(data, offset, k, layout->entry_size), teams[k]);
    }
  }
  return true;
}

bool EncodeSquadTable(int edition, std::span<uint8_t> data, uint32_t offset, uint32_t count,
                      std::span<const TeamRecord> teams) {
  return EncodeIntoRemembered(
      SquadLayout(edition), data, offset, count, teams,
      [edition](const TeamRecord& t) { return SavesSquadEntry(edition, t); },
      [](const TeamRecord& t) { return t.squad_entry; });
}

bool EncodeTacticsTable(int edition, std::span<uint8_t> data, uint32_t offset, uint32_t count,
                        std::span<const TeamRecord> teams) {
  return EncodeIntoRemembered(
      TacticsLayout(edition), data, offset, count, teams,
      [edition](const TeamRecord& t) { return SavesTacticsEntry(edition, t); },
      [](const TeamRecord& t) { return t.tactics_entry; });
}

}  // namespace zem
