#include "editfile/edition_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace zem {
namespace {

TEST(EditionLayout, ExistsExactlyForTheSixEditions) {
  EXPECT_EQ(LayoutOf(15), nullptr);
  EXPECT_EQ(LayoutOf(22), nullptr);
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    ASSERT_NE(LayoutOf(e), nullptr);
    EXPECT_EQ(LayoutOf(e)->edition, e);
    EXPECT_EQ(LayoutOf(e)->key_symbol, "MasterKeyPes" + std::to_string(e));
    EXPECT_EQ(LayoutOf(e)->family, e < 18 ? CrypterFamily::Old : CrypterFamily::New);
  }
}

TEST(EditionLayout, EachTableStartsAfterTheRoomOfTheOneBefore) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    const EditionLayout& l = *LayoutOf(e);
    const uint64_t after_players = uint64_t{l.players.offset} + uint64_t{l.player_room} * l.players.entry_size;
    if (l.appearance.offset) {
      EXPECT_EQ(after_players, l.appearance.offset) << e;
      EXPECT_EQ(l.appearance.offset + uint64_t{l.player_room} * l.appearance.entry_size, l.teams.offset) << e;
    } else {
      EXPECT_EQ(after_players, l.teams.offset) << e;
    }
    EXPECT_LT(l.teams.offset, l.squads.offset) << e;
    EXPECT_LT(l.squads.offset, l.tactics.offset) << e;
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

}  // namespace
}  // namespace zem
