/*
 * Checks the table layout that LayoutOf gives for each edition number, without opening any edit
 * file. The first test fixes which editions have a layout, and the later ones dereference the
 * result directly, relying on that. The others check that the tables follow one another without
 * overlap, that editions 20 and 21 agree on positions, and that the numbers match a literal table.
 */
#include "editfile/edition_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace zem {
namespace {

TEST(EditionLayout, ExistsExactlyForTheSixEditions) {
  EXPECT_EQ(LayoutOf(15), nullptr);
  EXPECT_EQ(LayoutOf(22), nullptr);
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    // An ASSERT, because the lines below dereference the pointer and a null must end the test
    // here.
    ASSERT_NE(LayoutOf(e), nullptr);
    EXPECT_EQ(LayoutOf(e)->edition, e);
    EXPECT_EQ(LayoutOf(e)->key_symbol, "MasterKeyPes" + std::to_string(e));
    EXPECT_EQ(LayoutOf(e)->family, e < 18 ? CrypterFamily::Old : CrypterFamily::New);
  }
}

TEST(EditionLayout, EachTableStartsAfterTheRoomOfTheOneBefore) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    const EditionLayout& l = *LayoutOf(e);
    // Widened to 64 bits before multiplying, so a large room cannot wrap round. For edition 16: 76
    // + 25000 * 112 = 2800076, where its appearance table starts.
    const uint64_t after_players = uint64_t{l.players.offset} + uint64_t{l.player_room} * l.players.entry_size;
    // An appearance offset of 0 means the edition has no such table, so the teams follow the
    // players directly.
    if (l.appearance.offset) {
      EXPECT_EQ(after_players, l.appearance.offset) << e;
      EXPECT_EQ(l.appearance.offset + uint64_t{l.player_room} * l.appearance.entry_size, l.teams.offset) << e;
    } else {
      EXPECT_EQ(after_players, l.teams.offset) << e;
    }
    // Only the order is checked here, as a gap may remain: edition 16 has 629600 bytes for teams,
    // which is 1380 entries of 456 and 320 bytes over.
    EXPECT_LT(l.teams.offset, l.squads.offset) << e;
    EXPECT_LT(l.squads.offset, l.tactics.offset) << e;
    // The two bytes of the team count must end at or before the first player: 58 against 76 in
    // edition 16.
    EXPECT_LT(l.team_count_offset + 2, l.players.offset + 1) << e;
  }
}

TEST(EditionLayout, Pes21IsPes20WithItsOwnKey) {
  const EditionLayout& a = *LayoutOf(20);
  const EditionLayout& b = *LayoutOf(21);
  EXPECT_STRNE(a.key_symbol, b.key_symbol);
  EXPECT_EQ(a.player_count_offset, b.player_count_offset);
  EXPECT_EQ(a.team_count_offset, b.team_count_offset);
  for (auto t : {&EditionLayout::players, &EditionLayout::teams, &EditionLayout::squads, &EditionLayout::tactics}) {
    EXPECT_EQ((a.*t).offset, (b.*t).offset);
    EXPECT_EQ((a.*t).entry_size, (b.*t).entry_size);
  }
  EXPECT_EQ(a.player_room, b.player_room);
}

// The offsets, sizes and room of every table as the files have them; the
// entry sizes come from the codec tables and must stay these.
TEST(EditionLayout, EveryTableWhereAndAsLargeAsTheFilesHaveIt) {
  struct Case {
    int edition;
    uint32_t player_count, team_count;
    TableSpec players, appearance, teams, squads, tactics;
    uint32_t room;
  };
  // An empty {} is a TableSpec with offset and entry size 0, expected where there is no appearance
  // table.
  const Case cases[] = {
      {16, 52, 56, {76, 112}, {2800076, 72}, {4600076, 456}, {5229676, 164}, {5371924, 520}, 25000},
      {17, 92, 96, {120, 188}, {}, {3948120, 480}, {4676240, 164}, {4785728, 628}, 21000},
      {18, 96, 100, {124, 188}, {}, {3948124, 480}, {4652884, 164}, {4754292, 628}, 21000},
      {19, 96, 100, {124, 188}, {}, {6016124, 416}, {6779844, 244}, {6941836, 628}, 32000},
      {20, 96, 100, {124, 312}, {}, {9360124, 588}, {10307144, 284}, {10524800, 628}, 30000},
      {21, 96, 100, {124, 312}, {}, {9360124, 588}, {10307144, 284}, {10524800, 628}, 30000},
  };
  auto same = [](const TableSpec& a, const TableSpec& b) { return a.offset == b.offset && a.entry_size == b.entry_size; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    const EditionLayout& l = *LayoutOf(c.edition);
    EXPECT_EQ(l.player_count_offset, c.player_count);
    EXPECT_EQ(l.team_count_offset, c.team_count);
    EXPECT_TRUE(same(l.players, c.players));
    EXPECT_TRUE(same(l.appearance, c.appearance));
    EXPECT_TRUE(same(l.teams, c.teams));
    EXPECT_TRUE(same(l.squads, c.squads));
    EXPECT_TRUE(same(l.tactics, c.tactics));
    EXPECT_EQ(l.player_room, c.room);
  }
}

}  // namespace
}  // namespace zem
