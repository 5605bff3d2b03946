#include "model/player_lookup.h"

#include <bit>

namespace zem {
namespace {

// Place of an id in the table: the id's bits mixed so that ids far apart and
// ids in a row both spread over the table.
uint32_t Mix(uint32_t id) {
  id ^= id >> 16;
  id *= 0x7feb352du;
  id ^= id >> 15;
  id *= 0x846ca68bu;
  return id ^ (id >> 16);
}

}  // namespace

PlayerLookup::PlayerLookup(std::span<const PlayerRecord> players) : players_(players) {
  const uint32_t room = std::bit_ceil(static_cast<uint32_t>(players.size()) * 2 + 2);
  places_.assign(room, Place{});
  mask_ = room - 1;
  for (std::size_t i = 0; i < players.size(); ++i) {
    const uint32_t id = players[i].player_id;
    uint32_t k = Mix(id) & mask_;
    while (places_[k].index >= 0 && places_[k].id != id) k = (k + 1) & mask_;
    if (places_[k].index >= 0) continue;  // the first record with the id wins
    places_[k] = Place{id, static_cast<int32_t>(i)};
  }
}

int32_t PlayerLookup::IndexOf(uint32_t player_id) const {
  for (uint32_t k = Mix(player_id) & mask_;; k = (k + 1) & mask_) {
    if (places_[k].index < 0) return -1;
    if (places_[k].id == player_id) return places_[k].index;
  }
}

const PlayerRecord* PlayerLookup::Find(uint32_t player_id) const {
  const int32_t i = IndexOf(player_id);
  return i < 0 ? nullptr : &players_[static_cast<std::size_t>(i)];
}

}  // namespace zem
