#include "model/player_lookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace zem {
namespace {

TEST(PlayerLookup, FindsTheFirstRecordOfEveryIdAndNothingElse) {
  std::vector<PlayerRecord> players(3000, NewPlayer());
  for (std::size_t i = 0; i < players.size(); ++i) {
    // Ids in a row, ids far apart and repeats.
    players[i].player_id = i < 1000 ? static_cast<uint32_t>(i + 1) : i < 2000 ? static_cast<uint32_t>(i) << 20
                                                                               : static_cast<uint32_t>(i - 1999);
  }
  const PlayerLookup lookup(players);
  for (std::size_t i = 0; i < 2000; ++i) EXPECT_EQ(lookup.Find(players[i].player_id), &players[i]) << i;
  EXPECT_EQ(lookup.Find(0), nullptr);
  EXPECT_EQ(lookup.Find(1001), nullptr);
  EXPECT_EQ(lookup.Find(5u << 20 | 1), nullptr);
  const PlayerLookup none(std::span<const PlayerRecord>{});
  EXPECT_EQ(none.Find(7), nullptr);
}

TEST(PlayerLookup, FindsTheFirstRecordOfIdZeroToo) {
  // The comparison looks up empty squad slots as well: a record with id 0
  // answers for them. The rule check and the roster export pass 0 over.
  std::vector<PlayerRecord> players(4, NewPlayer());
  players[0].player_id = 9;
  players[1].player_id = 0;
  players[2].player_id = 0;
  players[3].player_id = 9;
  const PlayerLookup lookup(players);
  EXPECT_EQ(lookup.Find(0), &players[1]);
  EXPECT_EQ(lookup.IndexOf(0), 1);
  EXPECT_EQ(lookup.IndexOf(9), 0);
  EXPECT_EQ(lookup.IndexOf(10), -1);
}

}  // namespace
}  // namespace zem
