#include "editfile/decode_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "editfile/sample_file.h"

namespace zem {
namespace {

void Put16(std::vector<uint8_t>& image, uint32_t at, uint32_t v) {
  image[at] = static_cast<uint8_t>(v);
  image[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::string DiffOf(const PlayerRecord& a, const PlayerRecord& b) {
  std::string out;
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    const auto f = static_cast<PlayerField>(i);
    if (GetField(a, f) != GetField(b, f))
      out += std::string(" ") + FieldName(f) + " " + std::to_string(GetField(a, f)) + "/" + std::to_string(GetField(b, f));
  }
  if (std::u16string(a.name) != std::u16string(b.name)) out += " name";
  if (std::string(a.shirt_name) != std::string(b.shirt_name)) out += " shirt_name";
  return out;
}

class EveryEdition : public ::testing::TestWithParam<int> {};

TEST_P(EveryEdition, ASampleImageDecodesToItsRecordsAndReencodesToItsBytes) {
  const int edition = GetParam();
  const EditionLayout& layout = *LayoutOf(edition);
  SampleOptions options;
  options.edition = edition;
  options.teams = 5;
  const SampleDatabase db = MakeSampleRecords(options);
  std::vector<uint8_t> image = BuildDecryptedImage(edition, db);
  ASSERT_FALSE(image.empty());

  DecodedDatabase decoded;
  ASSERT_FALSE(DecodeImage(layout, image, decoded).has_value());
  ASSERT_EQ(decoded.players.size(), db.players.size());
  ASSERT_EQ(decoded.teams.size(), db.teams.size());
  int unlisted = 0;
  for (std::size_t i = 0; i < db.players.size(); ++i) {
    EXPECT_TRUE(PlayersEqual(decoded.players[i], db.players[i])) << "player " << i << DiffOf(decoded.players[i], db.players[i]);
    EXPECT_EQ(decoded.players[i].team_index, db.players[i].team_index) << "player " << i;
    EXPECT_EQ(decoded.players[i].slot, db.players[i].slot) << "player " << i;
    EXPECT_EQ(decoded.players[i].listed, db.players[i].listed) << "player " << i;
    EXPECT_EQ(decoded.players[i].changed, 0) << "player " << i;
    unlisted += decoded.players[i].listed == 0;
  }
  EXPECT_GE(unlisted, 1) << "a sample has players that no squad names";
  for (std::size_t t = 0; t < db.teams.size(); ++t) {
    EXPECT_TRUE(TeamsEqual(decoded.teams[t], db.teams[t])) << "team " << t;
    EXPECT_EQ(decoded.teams[t].player_count, db.teams[t].player_count) << "team " << t;
    EXPECT_EQ(decoded.teams[t].listed, 1) << "team " << t;
  }

  // Every record encoded again gives the same bytes.
  for (auto& p : decoded.players) p.changed = 1;
  for (auto& t : decoded.teams) t.changed = 1;
  std::vector<uint8_t> again = image;
  ASSERT_FALSE(EncodeImage(layout, again, decoded.players, decoded.teams).has_value());
  EXPECT_TRUE(again == image);
}

TEST_P(EveryEdition, CountsBeyondRoomOrDataFailWithTheirOwnCodes) {
  const int edition = GetParam();
  const EditionLayout& l = *LayoutOf(edition);
  SampleOptions options;
  options.edition = edition;
  options.teams = 2;
  const std::vector<uint8_t> good = BuildDecryptedImage(edition, MakeSampleRecords(options));
  ASSERT_FALSE(good.empty());
  DecodedDatabase out;

  std::vector<uint8_t> image = good;
  Put16(image, l.player_count_offset, l.player_room + 1);
  auto e = DecodeImage(l, image, out);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::CountBeyondRoom);

  image = good;
  const uint32_t team_room = (l.squads.offset - l.teams.offset) / l.teams.entry_size;
  Put16(image, l.team_count_offset, team_room + 1);
  e = DecodeImage(l, image, out);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::TableBeyondNext);

  image = good;
  Put16(image, l.team_count_offset, 3);  // one more tactics entry than the data holds
  e = DecodeImage(l, image, out);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::TableBeyondData);
  EXPECT_TRUE(out.players.empty());

  e = DecodeImage(l, std::span<const uint8_t>(good.data(), 40), out);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, LoadErrorKind::TableBeyondData);
}

// The limits themselves open: a player count of exactly the room, whose table
// ends where the next one begins, and tables that each end exactly at the
// next table's offset and at the end of the data. One entry more fails.
TEST_P(EveryEdition, TablesEndingExactlyAtTheNextTableOpen) {
  const int edition = GetParam();
  const EditionLayout& l = *LayoutOf(edition);
  SampleOptions options;
  options.edition = edition;
  options.teams = 2;
  std::vector<uint8_t> image = BuildDecryptedImage(edition, MakeSampleRecords(options));
  ASSERT_FALSE(image.empty());
  // The room is what lies between the player table and the table after it.
  const TableSpec& after_players = l.appearance.offset ? l.appearance : l.teams;
  ASSERT_EQ(l.players.offset + uint64_t{l.player_room} * l.players.entry_size, after_players.offset);
  if (l.appearance.offset) {
    ASSERT_EQ(l.appearance.offset + uint64_t{l.player_room} * l.appearance.entry_size, l.teams.offset);
  }
  Put16(image, l.player_count_offset, l.player_room);
  DecodedDatabase out;
  auto e = DecodeImage(l, image, out);
  EXPECT_FALSE(e.has_value()) << e->detail;
  EXPECT_EQ(out.players.size(), l.player_room);

  // The edition's own tables leave gaps after the team and squad tables; with
  // the tables moved together, `teams` entries fill each of them exactly.
  const uint32_t teams = 3;
  EditionLayout packed = l;
  packed.squads.offset = l.teams.offset + teams * l.teams.entry_size;
  packed.tactics.offset = packed.squads.offset + teams * l.squads.entry_size;
  const std::size_t end = packed.tactics.offset + teams * l.tactics.entry_size;
  struct Case {
    const char* what;
    uint32_t team_count;
    std::size_t size;
    std::optional<LoadErrorKind> kind;
  };
  const Case cases[] = {
      {"every table full to the next", teams, end, std::nullopt},
      {"one team more", teams + 1, end + l.tactics.entry_size, LoadErrorKind::TableBeyondNext},
      {"the data one byte short", teams, end - 1, LoadErrorKind::TableBeyondData},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data(c.size, 0);
    Put16(data, l.team_count_offset, c.team_count);
    e = DecodeImage(packed, data, out);
    ASSERT_EQ(e.has_value(), c.kind.has_value()) << c.what << ": " << (e ? e->detail : "opened");
    if (c.kind) {
      EXPECT_EQ(e->kind, *c.kind) << c.what;
    } else {
      EXPECT_EQ(out.teams.size(), teams) << c.what;
    }
  }
}

// A full-size player table split over threads decodes to exactly the records
// one thread gives, whatever the split: even, uneven (the last run shorter) and
// the number the machine chooses.
TEST_P(EveryEdition, AFullSizePlayerTableDecodesTheSameOnOneThreadAndOnSeveral) {
  const int edition = GetParam();
  const EditionLayout& l = *LayoutOf(edition);
  SampleOptions options;
  options.edition = edition;
  options.players = static_cast<int>(std::min<uint32_t>(30000, l.player_room));
  options.teams = 40;
  const std::vector<uint8_t> image = BuildDecryptedImage(edition, MakeSampleRecords(options));
  ASSERT_FALSE(image.empty());
  const std::optional<FileCounts> counts = ReadCounts(l, image);
  ASSERT_TRUE(counts.has_value());
  ASSERT_GT(counts->players, 20000u);
  const auto decode = [&](unsigned threads) {
    std::vector<PlayerRecord> players(counts->players, NewPlayer());
    EXPECT_TRUE(DecodePlayerTable(edition, image, l.players.offset, l.appearance.offset, players, threads));
    return players;
  };
  const std::vector<PlayerRecord> one = decode(1);
  for (const unsigned threads : {2u, 7u, 0u}) {
    SCOPED_TRACE(threads);
    const std::vector<PlayerRecord> several = decode(threads);
    ASSERT_EQ(several.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      ASSERT_EQ(std::memcmp(&several[i], &one[i], sizeof one[i]), 0) << "player " << i << DiffOf(several[i], one[i]);
    }
  }
}

// An image, its teams decoded and its players linked on the player decode's
// threads, opens to exactly what its tables decoded one after the other on
// one thread and then linked give, with its records made during the decode
// or made ahead (for the edition's room, then cut to the file's counts): a
// full-size image and a small one. What an open keeps beside the records
// (the teams' copy, every player's changed flag) matches them.
TEST_P(EveryEdition, AnImageOpensAsItsTablesDecodedOneAfterTheOther) {
  const int edition = GetParam();
  const EditionLayout& l = *LayoutOf(edition);
  for (const auto& [player_count, team_count] : {std::pair<uint32_t, int>{std::min<uint32_t>(30000, l.player_room), 700},
                                                 std::pair<uint32_t, int>{400, 12}}) {
    SCOPED_TRACE(std::to_string(player_count) + " players");
    SampleOptions options;
    options.edition = edition;
    options.players = static_cast<int>(player_count);
    options.teams = team_count;
    const std::vector<uint8_t> image = BuildDecryptedImage(edition, MakeSampleRecords(options));
    ASSERT_FALSE(image.empty());
    const std::optional<FileCounts> counts = ReadCounts(l, image);
    ASSERT_TRUE(counts.has_value());

    std::vector<PlayerRecord> players(counts->players, NewPlayer());
    std::vector<TeamRecord> teams(counts->teams, NewTeam());
    ASSERT_TRUE(DecodePlayerTable(edition, image, l.players.offset, l.appearance.offset, players, 1));
    ASSERT_TRUE(DecodeTeamTable(edition, image, l.teams.offset, teams));
    ASSERT_TRUE(DecodeSquadTable(edition, image, l.squads.offset, counts->teams, teams));
    ASSERT_TRUE(DecodeTacticsTable(edition, image, l.tactics.offset, counts->teams, teams));
    LinkPlayersToTeams(players, teams);

    for (const bool made_ahead : {false, true}) {
      SCOPED_TRACE(made_ahead ? "made ahead" : "made in the decode");
      std::optional<RecordsMadeAhead> ahead;
      if (made_ahead) ahead.emplace(l);
      DecodedDatabase db;
      ASSERT_FALSE(DecodeImage(l, image, db, ahead ? &*ahead : nullptr).has_value());
      ASSERT_EQ(db.players.size(), players.size());
      ASSERT_EQ(db.teams.size(), teams.size());
      ASSERT_EQ(db.player_changed.size(), players.size());
      int linked = 0;
      for (std::size_t i = 0; i < players.size(); ++i) {
        ASSERT_EQ(std::memcmp(&db.players[i], &players[i], sizeof players[i]), 0)
            << "player " << i << DiffOf(db.players[i], players[i]) << " team " << db.players[i].team_index << "/"
            << players[i].team_index;
        ASSERT_EQ(db.player_changed[i], players[i].changed) << "player " << i;
        linked += players[i].team_index >= 0;
      }
      EXPECT_GT(linked, static_cast<int>(players.size()) / 3) << "most players are in a squad";
      ASSERT_EQ(db.teams_copy.size(), teams.size());
      for (std::size_t t = 0; t < teams.size(); ++t) {
        EXPECT_EQ(std::memcmp(&db.teams[t], &teams[t], sizeof teams[t]), 0) << "team " << t;
        EXPECT_EQ(std::memcmp(&db.teams_copy[t], &teams[t], sizeof teams[t]), 0) << "team " << t;
      }
    }
  }
}

// Records made ahead come as the edition's room of fresh ones, once; made
// ahead for an open that ends before its decode, they are simply dropped.
TEST_P(EveryEdition, RecordsMadeAheadAreTheRoomsFreshRecordsOnce) {
  const EditionLayout& l = *LayoutOf(GetParam());
  { RecordsMadeAhead dropped(l); }
  RecordsMadeAhead ahead(l);
  RecordsMadeAhead::Records made = ahead.Take();
  const PlayerRecord player = NewPlayer();
  const TeamRecord team = NewTeam();
  ASSERT_EQ(made.players.size(), l.player_room);
  for (const PlayerRecord& p : made.players) ASSERT_EQ(std::memcmp(&p, &player, sizeof p), 0);
  ASSERT_EQ(made.teams.size(), TeamRoomOf(l));
  ASSERT_EQ(made.teams_copy.size(), TeamRoomOf(l));
  for (const TeamRecord& t : made.teams) ASSERT_EQ(std::memcmp(&t, &team, sizeof t), 0);
  ASSERT_GE(made.index.size(), std::size_t{TeamRoomOf(l)} * kSquadSlots * 2);
  for (const SquadIndexCell& c : made.index) ASSERT_EQ(c.position, 0u);
  const RecordsMadeAhead::Records again = ahead.Take();
  EXPECT_TRUE(again.players.empty() && again.teams.empty() && again.teams_copy.empty() && again.index.empty());
}

INSTANTIATE_TEST_SUITE_P(Editions, EveryEdition, ::testing::Range(16, 22),
                         [](const auto& info) { return "PES" + std::to_string(info.param); });

TEST(LinkPlayersToTeams, TheFirstTeamAndSlotInSearchOrderWins) {
  std::vector<PlayerRecord> players(4, NewPlayer());
  for (uint32_t i = 0; i < 4; ++i) players[i].player_id = 10 + i;
  std::vector<TeamRecord> teams(2, NewTeam());
  teams[0].player_ids[5] = 11;   // after an empty slot: still linked
  teams[0].player_ids[7] = 11;   // a second slot: the first wins
  teams[1].player_ids[0] = 11;   // a second team: the first team wins
  teams[1].player_ids[39] = 12;  // the last slot counts
  LinkPlayersToTeams(players, teams);
  EXPECT_EQ(players[0].team_index, -1);  // named by no squad
  EXPECT_EQ(players[0].listed, 0);
  EXPECT_EQ(players[1].team_index, 0);
  EXPECT_EQ(players[1].slot, 5);
  EXPECT_EQ(players[1].listed, 1);
  EXPECT_EQ(players[2].team_index, 1);
  EXPECT_EQ(players[2].slot, 39);
  EXPECT_EQ(players[3].team_index, -1);
}

// One player against squads that name ids in the ways a file can: the team
// and slot the player ends with, or -1 and unlisted.
TEST(LinkPlayersToTeams, LinksEachIdToItsFirstTeamThenItsFirstSlot) {
  struct Slot {
    int team, slot;
    uint32_t id;
  };
  struct Case {
    const char* what;
    uint32_t id;
    std::vector<Slot> squads;  // over three teams whose slots are otherwise filled with 900+
    int team, slot;            // expected; team -1: unlisted
  };
  const Case cases[] = {
      {"in no squad", 7, {}, -1, 0},
      {"in two teams: the first team, not the lower slot", 7, {{2, 1, 7}, {1, 30, 7}}, 1, 30},
      {"twice in one team: the lower slot", 7, {{1, 20, 7}, {1, 4, 7}}, 1, 4},
      {"in the first slot of the first team", 7, {{0, 0, 7}, {2, 0, 7}}, 0, 0},
      {"in the last slot of the last team", 7, {{2, kSquadSlots - 1, 7}}, 2, kSquadSlots - 1},
      {"id 0 meets the first empty slot", 0, {{1, 9, 0}, {0, 33, 0}}, 0, 33},
      {"id 0 with no empty slot", 0, {}, -1, 0},
      {"the largest id", 0xFFFFFFFF, {{1, 2, 0xFFFFFFFF}}, 1, 2},
      {"the largest id in no squad", 0xFFFFFFFF, {}, -1, 0},
      {"an id that shares its low bits with a listed one", 0x10007, {{1, 2, 0x20007}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TeamRecord> teams(3, NewTeam());
    for (std::size_t t = 0; t < teams.size(); ++t) {
      for (int s = 0; s < kSquadSlots; ++s) teams[t].player_ids[s] = 900 + static_cast<uint32_t>(t * kSquadSlots + s);
    }
    for (const Slot& s : c.squads) teams[static_cast<std::size_t>(s.team)].player_ids[s.slot] = s.id;
    std::vector<PlayerRecord> players(2, NewPlayer());
    players[0].player_id = c.id;
    players[0].slot = 0;
    players[1].player_id = 900;  // team 0, slot 0 unless a case took that slot
    LinkPlayersToTeams(players, teams);
    EXPECT_EQ(players[0].team_index, c.team);
    EXPECT_EQ(players[0].listed, c.team >= 0 ? 1 : 0);
    if (c.team >= 0) {
      EXPECT_EQ(players[0].slot, c.slot);
    }
    if (teams[0].player_ids[0] == 900) {
      EXPECT_EQ(players[1].team_index, 0);
      EXPECT_EQ(players[1].slot, 0);
    }
  }
}

}  // namespace
}  // namespace zem
