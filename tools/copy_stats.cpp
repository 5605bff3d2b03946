/*
 * Resolves player ids to array indexes, then copies or swaps gameplay settings through
 * ApplyPlayerData with kGameplaySettings. The functions that take ids look up both before anything
 * is written, so one failed lookup leaves the array as it was. The functions that take indexes do
 * not check them.
 */
#include "tools/copy_stats.h"

#include <limits>

namespace zem {

std::optional<std::size_t> FirstPlayerWithId(std::span<const PlayerRecord> players, int64_t player_id) {
  // Checked before the cast below: 4294967296 would otherwise wrap to 0 and match a record whose
  // id is 0.
  if (player_id < 0 || player_id > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (players[i].player_id == static_cast<uint32_t>(player_id)) return i;
  }
  return std::nullopt;
}

void CopyGameplayAt(std::span<PlayerRecord> players, std::size_t source, std::size_t destination) {
  ApplyPlayerData(players[destination], players[source], kGameplaySettings);
}

void SwapGameplayAt(std::span<PlayerRecord> players, std::size_t a, std::size_t b) {
  // Both records are copied first, because the first write changes players[a], which the second
  // still needs as its source.
  const PlayerRecord data_of_a = players[a];
  const PlayerRecord data_of_b = players[b];
  ApplyPlayerData(players[a], data_of_b, kGameplaySettings);
  ApplyPlayerData(players[b], data_of_a, kGameplaySettings);
}

bool CopyPlayerStats(std::span<PlayerRecord> players, int64_t source, int64_t destination) {
  const std::optional<std::size_t> from = FirstPlayerWithId(players, source);
  const std::optional<std::size_t> to = FirstPlayerWithId(players, destination);
  if (!from || !to) return false;
  CopyGameplayAt(players, *from, *to);
  return true;
}

bool SwapPlayerStats(std::span<PlayerRecord> players, int64_t first, int64_t second) {
  const std::optional<std::size_t> a = FirstPlayerWithId(players, first);
  const std::optional<std::size_t> b = FirstPlayerWithId(players, second);
  if (!a || !b) return false;
  SwapGameplayAt(players, *a, *b);
  return true;
}

}  // namespace zem
