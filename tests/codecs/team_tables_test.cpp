// The team, squad and tactics tables as the open and save sequences walk
// them: which team an entry belongs to, which entries a save writes.
#include "codecs/team_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;

// Where the game keeps things, per edition.
struct Edition {
  int number;
  uint32_t team_size, squad_size, tactics_size;
  int slots;        // squad slots in the file
  int shirt_bytes;  // bytes per shirt number
  uint32_t captain_at;
};
constexpr Edition kEditions[] = {
    {16, 456, 164, 520, 32, 1, 510}, {17, 480, 164, 628, 32, 1, 525}, {18, 480, 164, 628, 32, 1, 525},
    {19, 416, 244, 628, 40, 2, 533}, {20, 588, 284, 628, 40, 2, 533}, {21, 588, 284, 628, 40, 2, 533},
};

const Edition& EditionOf(int number) {
  for (const Edition& e : kEditions) {
    if (e.number == number) return e;
  }
  throw std::logic_error("no such edition");
}

void PutLE(Bytes& d, std::size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLE(const Bytes& d, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t{d[at + i]} << (8 * i);
  return v;
}

// A small decrypted image: a header, the team table, the squad table and the
// tactics table one after another, random bytes wherever no field lies.
struct Image {
  const Edition* ed;
  uint32_t count;  // team count: entries of every table
  uint32_t team_at, squad_at, tactics_at;
  Bytes data;

  std::size_t TeamEntry(uint32_t k) const { return team_at + std::size_t{k} * ed->team_size; }
  std::size_t SquadEntry(uint32_t k) const { return squad_at + std::size_t{k} * ed->squad_size; }
  std::size_t TacticsEntry(uint32_t k) const { return tactics_at + std::size_t{k} * ed->tactics_size; }
  std::size_t PlayerIdAt(uint32_t k, int slot) const { return SquadEntry(k) + 4 + 4 * slot; }
  std::size_t ShirtAt(uint32_t k, int slot) const {
    return SquadEntry(k) + 4 + 4 * ed->slots + ed->shirt_bytes * slot;
  }
};

// Team k has id team_ids[k]; squad entry k names squad_ids[k] and holds
// players id * 100 + slot + 1 in its first `filled` slots with shirt numbers
// slot + 1; tactics entry k names tactics_ids[k] and has captain id % 7.
Image MakeImage(int edition, const std::vector<uint32_t>& team_ids, const std::vector<uint32_t>& squad_ids,
                const std::vector<uint32_t>& tactics_ids, int filled = 5) {
  Image im;
  im.ed = &EditionOf(edition);
  im.count = static_cast<uint32_t>(team_ids.size());
  im.team_at = 16;
  im.squad_at = im.team_at + im.count * im.ed->team_size;
  im.tactics_at = im.squad_at + im.count * im.ed->squad_size;
  im.data.resize(im.tactics_at + im.count * im.ed->tactics_size + 16);
  std::mt19937 rng(edition);
  for (auto& b : im.data) b = static_cast<uint8_t>(rng());
  const std::size_t name_at = edition == 16 ? 148 : edition <= 18 ? 152 : edition == 19 ? 88 : 104;
  for (uint32_t k = 0; k < im.count; ++k) {
    PutLE(im.data, im.TeamEntry(k), team_ids[k], 4);
    const std::string name = "Team " + std::to_string(team_ids[k]);
    std::memcpy(&im.data[im.TeamEntry(k) + name_at], name.c_str(), name.size() + 1);
    std::memcpy(&im.data[im.TeamEntry(k) + name_at + 70], "TM", 3);
    if (edition == 19) im.data[im.TeamEntry(k) + 27] &= ~0x40;  // a save would clear it
    PutLE(im.data, im.SquadEntry(k), squad_ids[k], 4);
    for (int s = 0; s < im.ed->slots; ++s) {
      PutLE(im.data, im.PlayerIdAt(k, s), s < filled ? squad_ids[k] * 100 + s + 1 : 0, 4);
      PutLE(im.data, im.ShirtAt(k, s), s < filled ? s + 1 : 0, im.ed->shirt_bytes);
    }
    PutLE(im.data, im.TacticsEntry(k), tactics_ids[k], 4);
    im.data[im.TacticsEntry(k) + im.ed->captain_at] = static_cast<uint8_t>(tactics_ids[k] % 7);
  }
  return im;
}

std::vector<TeamRecord> Open(const Image& im) {
  std::vector<TeamRecord> teams(im.count);
  for (TeamRecord& t : teams) ResetTeam(t);
  EXPECT_TRUE(DecodeTeamTable(im.ed->number, im.data, im.team_at, teams));
  EXPECT_TRUE(DecodeSquadTable(im.ed->number, im.data, im.squad_at, im.count, teams));
  EXPECT_TRUE(DecodeTacticsTable(im.ed->number, im.data, im.tactics_at, im.count, teams));
  return teams;
}

void Save(Image& im, const std::vector<TeamRecord>& teams) {
  EXPECT_TRUE(EncodeTeamTable(im.ed->number, im.data, im.team_at, teams));
  EXPECT_TRUE(EncodeSquadTable(im.ed->number, im.data, im.squad_at, im.count, teams));
  EXPECT_TRUE(EncodeTacticsTable(im.ed->number, im.data, im.tactics_at, im.count, teams));
}

TEST(TeamTables, SquadsAndCaptainsFindTheirTeamWhateverTheOrder) {
  for (const Edition& ed : kEditions) {
    const Image im = MakeImage(ed.number, {10, 20, 30}, {30, 10, 20}, {20, 30, 10});
    const std::vector<TeamRecord> teams = Open(im);
    const int32_t squad_entry[] = {1, 2, 0}, tactics_entry[] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
      const TeamRecord& t = teams[k];
      EXPECT_EQ(std::u16string(t.name), u"Team " + std::u16string(1, u'1' + k) + u"0") << ed.number;
      EXPECT_EQ(t.player_ids[0], t.team_id * 100 + 1) << ed.number;
      EXPECT_EQ(t.player_ids[4], t.team_id * 100 + 5) << ed.number;
      EXPECT_EQ(t.player_ids[5], 0u) << ed.number;
      EXPECT_EQ(t.shirt_numbers[4], 5) << ed.number;
      EXPECT_EQ(t.player_count, 5) << ed.number;
      EXPECT_EQ(t.captain, t.team_id % 7) << ed.number;
      EXPECT_EQ(t.listed, 1) << ed.number;
      EXPECT_EQ(t.changed, 0) << ed.number;
      EXPECT_EQ(t.squad_entry, squad_entry[k]) << ed.number;
      EXPECT_EQ(t.tactics_entry, tactics_entry[k]) << ed.number;
    }
  }
}

// A save writes a team's squad and captain into the entries they came from:
// with entries in another order than the teams, no other team's squad is
// overwritten.
TEST(TeamTables, ASaveWritesEachSquadIntoTheEntryItCameFrom) {
  for (const Edition& ed : kEditions) {
    Image im = MakeImage(ed.number, {10, 20, 30}, {30, 10, 20}, {20, 30, 10});
    std::vector<TeamRecord> teams = Open(im);
    teams[0].player_ids[7] = 4242;
    teams[0].shirt_numbers[7] = 99;
    teams[0].captain = 3;
    teams[0].changed = 1;

    Bytes expected = im.data;
    PutLE(expected, im.PlayerIdAt(1, 7), 4242, 4);  // team 10 lives in squad entry 1
    PutLE(expected, im.ShirtAt(1, 7), 99, ed.shirt_bytes);
    expected[im.TacticsEntry(2) + ed.captain_at] = 3;  // and in tactics entry 2
    Save(im, teams);
    EXPECT_EQ(im.data, expected) << ed.number;

    // Opened again, every team has its own squad.
    const std::vector<TeamRecord> again = Open(im);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(TeamsEqual(again[k], teams[k])) << ed.number << " team " << k;
  }
}

// Where squad and tactics entries follow the team order, a save writes entry k
// from team k.
TEST(TeamTables, WhereTheOrdersAgreeEntryKIsWrittenFromTeamK) {
  for (const Edition& ed : kEditions) {
    Image im = MakeImage(ed.number, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40});
    std::vector<TeamRecord> teams = Open(im);
    Bytes expected = im.data;
    for (uint32_t k : {1u, 3u}) {
      teams[k].player_ids[0] = 7000 + k;
      teams[k].shirt_numbers[0] = static_cast<uint16_t>(70 + k);
      teams[k].captain = static_cast<uint8_t>(k);
      teams[k].changed = 1;
      PutLE(expected, im.PlayerIdAt(k, 0), 7000 + k, 4);
      PutLE(expected, im.ShirtAt(k, 0), 70 + k, ed.shirt_bytes);
      expected[im.TacticsEntry(k) + ed.captain_at] = static_cast<uint8_t>(k);
    }
    Save(im, teams);
    EXPECT_EQ(im.data, expected) << ed.number;
  }
}

// An entry whose id names no team is passed over, the entries after it still
// decode, and the team that no entry names keeps an empty squad, stays listed
// and has nothing written into the squad and tactics tables.
TEST(TeamTables, AnEntryForNoTeamIsPassedOverAndATeamWithoutEntryIsNotWritten) {
  for (const Edition& ed : kEditions) {
    Image im = MakeImage(ed.number, {10, 20, 30}, {99, 30, 10}, {10, 99, 30});
    std::vector<TeamRecord> teams = Open(im);
    EXPECT_EQ(teams[0].squad_entry, 2) << ed.number;
    EXPECT_EQ(teams[2].squad_entry, 1) << ed.number;
    EXPECT_EQ(teams[2].player_ids[0], 3001u) << ed.number;
    EXPECT_EQ(teams[2].captain, 30 % 7) << ed.number;

    const TeamRecord& lonely = teams[1];
    EXPECT_EQ(lonely.squad_entry, kNoEntry) << ed.number;
    EXPECT_EQ(lonely.tactics_entry, kNoEntry) << ed.number;
    EXPECT_EQ(lonely.player_ids[0], 0u) << ed.number;
    EXPECT_EQ(lonely.player_count, 0) << ed.number;
    EXPECT_EQ(lonely.listed, 1) << ed.number;

    teams[1].player_ids[0] = 555;
    teams[1].captain = 6;
    teams[1].changed = 1;
    const Bytes before = im.data;
    Save(im, teams);
    const std::size_t team_table_end = im.squad_at;
    EXPECT_TRUE(std::equal(im.data.begin() + team_table_end, im.data.end(), before.begin() + team_table_end))
        << ed.number << ": the squad or tactics tables changed";
  }
}

// Two teams with one id: the entries go to the first; the second has none
// and a save writes nothing for it.
TEST(TeamTables, ATeamNamedTwiceGetsItsEntriesOnceOnly) {
  for (const Edition& ed : kEditions) {
    Image im = MakeImage(ed.number, {10, 10, 30}, {10, 30, 10}, {30, 10, 10});
    std::vector<TeamRecord> teams = Open(im);
    EXPECT_EQ(teams[0].squad_entry, 0) << ed.number;
    EXPECT_EQ(teams[0].tactics_entry, 1) << ed.number;
    EXPECT_EQ(teams[1].squad_entry, kNoEntry) << ed.number;
    EXPECT_EQ(teams[1].tactics_entry, kNoEntry) << ed.number;
    EXPECT_EQ(teams[1].player_count, 0) << ed.number;

    teams[1].player_ids[3] = 777;
    teams[1].changed = 1;
    Bytes expected = im.data;
    // Only team 1's own team entry is written (with what it decoded).
    Save(im, teams);
    EXPECT_EQ(im.data, expected) << ed.number;
  }
}

// A team that two squad entries name holds the first entry's squad (the entry
// a save writes back) and the count of both (which can pass 40); a save writes
// into the first entry only, so the second keeps its own squad.
TEST(TeamTables, TwoSquadEntriesForOneTeamAddUpTheirCount) {
  for (const Edition& ed : kEditions) {
    Image im = MakeImage(ed.number, {10, 20}, {10, 10}, {10, 20}, ed.slots);
    for (int s = 0; s < ed.slots; ++s) PutLE(im.data, im.PlayerIdAt(1, s), 7000 + s, 4);
    std::vector<TeamRecord> teams = Open(im);
    for (int s = 0; s < ed.slots; ++s) {
      ASSERT_EQ(teams[0].player_ids[s], GetLE(im.data, im.PlayerIdAt(0, s), 4)) << ed.number << " slot " << s;
    }
    EXPECT_EQ(teams[0].player_count, 2 * ed.slots) << ed.number;
    EXPECT_EQ(SquadSlotsToWalk(teams[0]), 40) << ed.number;
    EXPECT_EQ(teams[0].squad_entry, 0) << ed.number;
    EXPECT_EQ(teams[1].squad_entry, kNoEntry) << ed.number;

    teams[0].player_ids[0] = 123456;
    teams[0].changed = 1;
    Bytes expected = im.data;
    PutLE(expected, im.PlayerIdAt(0, 0), 123456, 4);
    Save(im, teams);
    EXPECT_EQ(im.data, expected) << ed.number;
  }
}

TEST(TeamTables, ASquadWithAnEmptyFirstSlotLeavesTheTeamUnlisted) {
  for (const Edition& ed : kEditions) {
    Image im = MakeImage(ed.number, {10, 20}, {10, 20}, {10, 20}, 0);
    PutLE(im.data, im.PlayerIdAt(0, 6), 4711, 4);
    const std::vector<TeamRecord> teams = Open(im);
    EXPECT_EQ(teams[0].listed, 0) << ed.number;
    EXPECT_EQ(teams[0].player_count, 1) << ed.number;
    EXPECT_EQ(teams[0].player_ids[6], 4711u) << ed.number;
    EXPECT_EQ(teams[1].listed, 0) << ed.number;
    EXPECT_EQ(teams[1].player_count, 0) << ed.number;
  }
}

// PES16-18 squads hold 32 slots with one-byte shirt numbers: slots 32..39 keep
// their values on open and are never written; a shirt number is saved as its
// low byte.
TEST(TeamTables, Pes16To18SquadsHold32SlotsWithOneByteShirtNumbers) {
  for (int edition : {16, 17, 18}) {
    Image im = MakeImage(edition, {10}, {10}, {10});
    PutLE(im.data, im.ShirtAt(0, 2), 200, 1);
    std::vector<TeamRecord> teams(1);
    ResetTeam(teams[0]);
    teams[0].player_ids[35] = 9;  // held before the squad was decoded
    ASSERT_TRUE(DecodeTeamTable(edition, im.data, im.team_at, teams));
    ASSERT_TRUE(DecodeSquadTable(edition, im.data, im.squad_at, 1, teams));
    EXPECT_EQ(teams[0].shirt_numbers[2], 200) << edition;
    EXPECT_EQ(teams[0].player_ids[35], 9u) << edition;

    teams[0].shirt_numbers[2] = 0x1E7;
    teams[0].player_ids[33] = 1234;
    teams[0].shirt_numbers[33] = 12;
    teams[0].changed = 1;
    Bytes expected = im.data;
    expected[im.ShirtAt(0, 2)] = 0xE7;
    ASSERT_TRUE(EncodeSquadTable(edition, im.data, im.squad_at, 1, teams));
    EXPECT_EQ(im.data, expected) << edition;
  }
}

// player_count counts the ids of the slots the file holds: in PES16-18 the 32
// of each entry, whatever slots 32..39 of the record held before the open,
// for the team's own entry and for a second entry naming it.
TEST(TeamTables, Pes16To18CountOnlyThe32SlotsOfTheFile) {
  for (int edition : {16, 17, 18}) {
    const int slots = EditionOf(edition).slots;
    struct Case {
      const char* what;
      std::vector<uint32_t> squad_ids;
      int32_t count;
    };
    const Case cases[] = {
        {"one entry", {10, 20}, slots},
        {"two entries", {10, 10}, 2 * slots},
    };
    for (const Case& c : cases) {
      const Image im = MakeImage(edition, {10, 20}, c.squad_ids, {10, 20}, slots);
      std::vector<TeamRecord> teams(2);
      for (TeamRecord& t : teams) {
        ResetTeam(t);
        for (int s = slots; s < kSquadSlots; ++s) t.player_ids[s] = 900 + s;  // held before the open
      }
      ASSERT_TRUE(DecodeTeamTable(edition, im.data, im.team_at, teams));
      ASSERT_TRUE(DecodeSquadTable(edition, im.data, im.squad_at, im.count, teams));
      EXPECT_EQ(teams[0].player_count, c.count) << edition << " " << c.what;
      EXPECT_EQ(teams[0].player_ids[slots - 1], 10u * 100 + slots) << edition << " " << c.what;
      EXPECT_EQ(teams[0].player_ids[slots], 900u + slots) << edition << " " << c.what;
    }
  }
}

TEST(TeamTables, Pes20And21NeverWriteTheLast40BytesOfASquadEntry) {
  for (int edition : {20, 21}) {
    Image im = MakeImage(edition, {10, 20}, {20, 10}, {10, 20});
    std::vector<TeamRecord> teams = Open(im);
    const Bytes before = im.data;
    for (TeamRecord& t : teams) {
      for (int s = 0; s < kSquadSlots; ++s) {
        t.player_ids[s] = 0xFFFFFFFF;
        t.shirt_numbers[s] = 0xFFFF;
      }
      t.changed = 1;
    }
    Save(im, teams);
    for (uint32_t k = 0; k < im.count; ++k) {
      for (std::size_t b = 244; b < 284; ++b) {
        ASSERT_EQ(im.data[im.SquadEntry(k) + b], before[im.SquadEntry(k) + b]) << edition << " byte " << b;
      }
      for (std::size_t b = 4; b < 244; ++b) ASSERT_EQ(im.data[im.SquadEntry(k) + b], 0xFF) << edition << " byte " << b;
    }
  }
}

// Which tables a save writes for a team, by `changed` and `listed`: PES16
// needs `listed` for the team and squad entries but not for tactics.
TEST(TeamTables, ASaveWritesTheTablesThatTheEditionWritesForTheTeamsFlags) {
  struct Case {
    int edition;
    uint8_t changed, listed;
    bool team, squad, tactics;
  };
  std::vector<Case> cases;
  for (const Edition& ed : kEditions) {
    const bool old = ed.number == 16;
    cases.push_back({ed.number, 0, 0, false, false, false});
    cases.push_back({ed.number, 0, 1, false, false, false});
    cases.push_back({ed.number, 1, 0, !old, !old, true});
    cases.push_back({ed.number, 1, 1, true, true, true});
  }
  for (const Case& c : cases) {
    Image im = MakeImage(c.edition, {10, 20}, {20, 10}, {20, 10});
    std::vector<TeamRecord> teams = Open(im);
    TeamRecord& t = teams[0];
    t.team_id = 11;  // every table writes the team id
    t.changed = c.changed;
    t.listed = c.listed;
    const TeamRecord kept = t;
    Save(im, teams);
    EXPECT_EQ(GetLE(im.data, im.TeamEntry(0), 4) == 11, c.team) << c.edition << " " << int(c.changed) << int(c.listed);
    EXPECT_EQ(GetLE(im.data, im.SquadEntry(1), 4) == 11, c.squad) << c.edition << " " << int(c.changed) << int(c.listed);
    EXPECT_EQ(GetLE(im.data, im.TacticsEntry(1), 4) == 11, c.tactics)
        << c.edition << " " << int(c.changed) << int(c.listed);
    EXPECT_EQ(GetLE(im.data, im.TeamEntry(1), 4), 20u);
    EXPECT_EQ(teams[0].changed, kept.changed);  // a save clears nothing
  }
}

// A table that would reach outside the data is neither read nor written, in
// 64-bit arithmetic; one that ends exactly at the data's end is walked.
TEST(TeamTables, ATableOutsideTheDataIsNeitherDecodedNorEncoded) {
  for (const Edition& ed : kEditions) {
    const Image im = MakeImage(ed.number, {10, 20}, {10, 20}, {10, 20});
    struct Case {
      const char* what;
      uint32_t offset;
      uint32_t count;
      uint32_t entry_size;
      bool fits;
    };
    const uint32_t size = static_cast<uint32_t>(im.data.size());
    auto cases_for = [&](uint32_t entry) {
      return std::vector<Case>{
          {"ends at the data's end", size - 2 * entry, 2, entry, true},
          {"one byte past the end", size - 2 * entry + 1, 2, entry, false},
          {"offset past the end", size + 1, 0, entry, false},
          {"empty at the end", size, 0, entry, true},
          {"a count that wraps 32 bits", 16, 0xFFFFFFFFu / entry + 2, entry, false},
          {"an offset that wraps 32 bits", 0xFFFFFF00u, 2, entry, false},
      };
    };
    auto check_team = [&](const Case& c) {
      if (c.count > 2) return;  // the team table's count is the records' count
      std::vector<TeamRecord> teams(c.count, NewTeam());
      Bytes data = im.data;
      EXPECT_EQ(DecodeTeamTable(ed.number, data, c.offset, teams), c.fits) << ed.number << " team " << c.what;
      if (!c.fits) {
        for (const TeamRecord& t : teams) EXPECT_TRUE(TeamsEqual(t, NewTeam()));
      }
      for (TeamRecord& t : teams) t.changed = 1;
      EXPECT_EQ(EncodeTeamTable(ed.number, data, c.offset, teams), c.fits) << ed.number << " team " << c.what;
      if (!c.fits) {
        EXPECT_EQ(data, im.data);
      }
    };
    auto check_by_id = [&](const Case& c, auto decode, auto encode) {
      std::vector<TeamRecord> teams = Open(im);
      const std::vector<TeamRecord> opened = teams;
      for (TeamRecord& t : teams) ResetTeam(t);
      Bytes data = im.data;
      EXPECT_EQ(decode(ed.number, std::span<const uint8_t>(data), c.offset, c.count, std::span<TeamRecord>(teams)),
                c.fits)
          << ed.number << " " << c.what;
      if (!c.fits) {
        for (const TeamRecord& t : teams) EXPECT_EQ(t.player_count, 0);
      }
      for (TeamRecord& t : teams) t.changed = 1;
      EXPECT_EQ(encode(ed.number, std::span<uint8_t>(data), c.offset, c.count, std::span<const TeamRecord>(teams)),
                c.fits)
          << ed.number << " " << c.what;
      if (!c.fits) {
        EXPECT_EQ(data, im.data);
      }
    };
    for (const Case& c : cases_for(ed.team_size)) check_team(c);
    for (const Case& c : cases_for(ed.squad_size)) check_by_id(c, DecodeSquadTable, EncodeSquadTable);
    for (const Case& c : cases_for(ed.tactics_size)) check_by_id(c, DecodeTacticsTable, EncodeTacticsTable);
  }
}

TEST(TeamTables, AnUnknownEditionDecodesAndEncodesNothing) {
  Bytes data(4096, 0x11);
  std::vector<TeamRecord> teams(1, NewTeam());
  teams[0].changed = 1;
  teams[0].squad_entry = teams[0].tactics_entry = 0;
  for (int edition : {15, 22}) {
    EXPECT_FALSE(DecodeTeamTable(edition, data, 0, teams));
    EXPECT_FALSE(DecodeSquadTable(edition, data, 0, 1, teams));
    EXPECT_FALSE(DecodeTacticsTable(edition, data, 0, 1, teams));
    EXPECT_FALSE(EncodeTeamTable(edition, data, 0, teams));
    EXPECT_FALSE(EncodeSquadTable(edition, data, 0, 1, teams));
    EXPECT_FALSE(EncodeTacticsTable(edition, data, 0, 1, teams));
  }
  EXPECT_EQ(data, Bytes(4096, 0x11));
}

// A remembered entry outside the table given to the save (a record from
// elsewhere, a smaller count) is not written.
TEST(TeamTables, ARememberedEntryOutsideTheTableIsNotWritten) {
  Image im = MakeImage(20, {10, 20}, {10, 20}, {10, 20});
  std::vector<TeamRecord> teams = Open(im);
  for (TeamRecord& t : teams) t.changed = 1;
  teams[1].player_ids[0] = 99;
  teams[1].captain = 5;
  const Bytes before = im.data;
  EXPECT_TRUE(EncodeSquadTable(20, im.data, im.squad_at, 1, teams));
  EXPECT_TRUE(EncodeTacticsTable(20, im.data, im.tactics_at, 1, teams));
  EXPECT_EQ(im.data, before);  // team 0 is written unchanged, team 1's entry 1 is outside
}

}  // namespace
}  // namespace zem
