#include "editfile/decode_image.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zem
