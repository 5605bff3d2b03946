/*
 * Checks that copying or swapping player stats by id moves the gameplay settings and leaves
 * everything else in place. Filled makes records whose values depend on a base, so it can be told
 * which record a value came from. The tools change the array in place, so the tests keep a copy
 * from before the call, and ExpectGameplayOf compares a result with two records of that copy: the
 * one that gave the gameplay settings and the one that kept the rest.
 */
#include "tools/copy_stats.h"

#include <gtest/gtest.h>

#include <vector>

#include "views/view_text.h"

namespace zem {
namespace {

// A record whose every field holds a value of its own: base + the field's
// number (so that two records made with different bases differ everywhere).
PlayerRecord Filled(uint32_t id, uint32_t base, std::u16string_view name) {
  PlayerRecord r = NewPlayer();
  for (int f = 0; f < kPlayerFieldCount; ++f) {
    // Values run from 1 to 200, so none is zero. Field 10 gets 11 with base 0 and 61 with base 50.
    SetField(r, static_cast<PlayerField>(f), (base + static_cast<uint32_t>(f)) % 200 + 1);
  }
  StoreText(name, r.name);
  r.shirt_name[0] = static_cast<char>('A' + base % 26);
  // The loop above also wrote the id field, so the real id has to be set after it.
  r.player_id = id;
  r.team_index = static_cast<int32_t>(base);
  r.slot = static_cast<int32_t>(base % 40);
  r.listed = static_cast<uint8_t>(base % 2);
  // Starting from 0 makes a later 1 the work of the tool.
  r.changed = 0;
  return r;
}

// Fields of the gameplay settings, which move, and of the aesthetic settings
// and the bookkeeping, which stay.
const PlayerField kMoves[] = {PlayerField::edited,    PlayerField::height,      PlayerField::weight,
                              PlayerField::reg_pos,   PlayerField::play_style,  SkillField(3),
                              SkillField(40),         PlayerField::free_kick_motion, PlayerField::atk,
                              PositionField(kPosGK),  ComStyleField(6),         PlayerField::hand,
                              PlayerField::star_rating, PlayerField::form};
const PlayerField kStays[] = {PlayerField::age,       PlayerField::nationality, PlayerField::boots_id,
                              PlayerField::model_id,  PlayerField::hunch_drib_motion, PlayerField::celebration1,
                              PlayerField::copy_flag7, PlayerField::is_copy,    PlayerField::skin_color,
                              PlayerField::player_id, PlayerField::neck_length};

// The first record is the result, the second the giver and the third the receiver as it was
// before. The receiver must also be marked as changed.
void ExpectGameplayOf(const PlayerRecord& got, const PlayerRecord& gameplay, const PlayerRecord& rest) {
  for (PlayerField f : kMoves) EXPECT_EQ(GetField(got, f), GetField(gameplay, f)) << FieldName(f);
  for (PlayerField f : kStays) EXPECT_EQ(GetField(got, f), GetField(rest, f)) << FieldName(f);
  EXPECT_EQ(TerminatedText(got.name), TerminatedText(rest.name));
  EXPECT_STREQ(got.shirt_name, rest.shirt_name);
  EXPECT_EQ(got.team_index, rest.team_index);
  EXPECT_EQ(got.slot, rest.slot);
  EXPECT_EQ(got.listed, rest.listed);
  EXPECT_EQ(got.changed, 1);
}

TEST(CopyPlayerStats, GivesTheDestinationTheSourcesGameplaySettingsOnly) {
  std::vector<PlayerRecord> players = {Filled(5, 0, u"Five"), Filled(7, 50, u"Seven"), Filled(9, 100, u"Nine")};
  const std::vector<PlayerRecord> before = players;
  // The source id comes first: record 9 gives, record 5 receives.
  ASSERT_TRUE(CopyPlayerStats(players, 9, 5));
  ExpectGameplayOf(players[0], before[2], before[0]);
  EXPECT_EQ(players[2].changed, 0);  // the source is read only
  EXPECT_TRUE(PlayersEqual(players[1], before[1]));
  // PlayersEqual does not look at the changed flag, so the flag needs a check of its own.
  EXPECT_EQ(players[1].changed, 0);
}

TEST(CopyPlayerStats, AnIdWithoutARecordChangesNothing) {
  const std::vector<PlayerRecord> before = {Filled(5, 0, u"Five"), Filled(7, 50, u"Seven")};
  // Ids are passed as 64-bit numbers. Cut to 32 bits, the last source would become 5 and match a
  // record, so it has to be looked up in full width.
  const struct {
    int64_t source, destination;
  } cases[] = {{5, 6}, {6, 5}, {-1, 5}, {5, int64_t{1} << 32}, {(int64_t{1} << 32) + 5, 7}};
  for (const auto& c : cases) {
    std::vector<PlayerRecord> players = before;
    EXPECT_FALSE(CopyPlayerStats(players, c.source, c.destination));
    for (std::size_t i = 0; i < players.size(); ++i) {
      EXPECT_TRUE(PlayersEqual(players[i], before[i]));
      EXPECT_EQ(players[i].changed, 0);
    }
  }
}

// Copying a record onto itself still succeeds and marks it, though no value differs.
TEST(CopyPlayerStats, TheSameIdTwiceChangesOnlyTheChangedFlag) {
  std::vector<PlayerRecord> players = {Filled(5, 0, u"Five")};
  const PlayerRecord before = players[0];
  ASSERT_TRUE(CopyPlayerStats(players, 5, 5));
  EXPECT_TRUE(PlayersEqual(players[0], before));
  EXPECT_EQ(players[0].changed, 1);
}

TEST(CopyPlayerStats, TheFirstRecordWithAnIdIsTheOneUsed) {
  std::vector<PlayerRecord> players = {Filled(5, 0, u"A"), Filled(7, 50, u"B"), Filled(5, 100, u"C"), Filled(7, 150, u"D")};
  const std::vector<PlayerRecord> before = players;
  // Source 7 is the record at index 1 and destination 5 the one at index 0. The later records with
  // these ids neither give nor receive anything.
  ASSERT_TRUE(CopyPlayerStats(players, 7, 5));
  ExpectGameplayOf(players[0], before[1], before[0]);
  EXPECT_TRUE(PlayersEqual(players[2], before[2]));
  EXPECT_EQ(players[2].changed, 0);
}

TEST(SwapPlayerStats, EachReceivesTheOthersGameplaySettings) {
  std::vector<PlayerRecord> players = {Filled(5, 0, u"Five"), Filled(7, 50, u"Seven"), Filled(9, 100, u"Nine")};
  const std::vector<PlayerRecord> before = players;
  ASSERT_TRUE(SwapPlayerStats(players, 5, 9));
  ExpectGameplayOf(players[0], before[2], before[0]);
  // Both results are compared with the state before the swap. A second copy made from the already
  // overwritten first record would give record 9 its own settings back and fail here.
  ExpectGameplayOf(players[2], before[0], before[2]);
  EXPECT_TRUE(PlayersEqual(players[1], before[1]));
  EXPECT_EQ(players[1].changed, 0);
  // Swapping back restores both.
  ASSERT_TRUE(SwapPlayerStats(players, 9, 5));
  EXPECT_TRUE(PlayersEqual(players[0], before[0]));
  EXPECT_TRUE(PlayersEqual(players[2], before[2]));
}

TEST(SwapPlayerStats, UnmatchedOrRepeatedIds) {
  std::vector<PlayerRecord> players = {Filled(5, 0, u"Five"), Filled(7, 50, u"Seven")};
  const std::vector<PlayerRecord> before = players;
  // One unknown id on either side is enough to refuse the swap, and the record that does exist
  // must not be marked.
  EXPECT_FALSE(SwapPlayerStats(players, 5, 8));
  EXPECT_FALSE(SwapPlayerStats(players, 8, 7));
  for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(players[i].changed, 0);
  // A repeated id is accepted and has the same effect as copying a record onto itself.
  ASSERT_TRUE(SwapPlayerStats(players, 7, 7));
  EXPECT_TRUE(PlayersEqual(players[1], before[1]));
  EXPECT_EQ(players[1].changed, 1);
  EXPECT_EQ(players[0].changed, 0);
}

}  // namespace
}  // namespace zem
