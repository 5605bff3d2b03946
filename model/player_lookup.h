// The first record in array order for each player id, found without walking
// the records. Build it once for many look-ups in the same records.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/player_record.h"

namespace zem {

// An open-addressing table of at least twice as many places as records, so
// that building it for a full file costs little beside decoding one. It keeps
// pointers into `players`, which must outlive it and stay where they are.
// Every id is found, 0 as well: callers that treat 0 as an empty squad slot
// pass it over themselves.
class PlayerLookup {
 public:
  explicit PlayerLookup(std::span<const PlayerRecord> players);
  int32_t IndexOf(uint32_t player_id) const;          // -1 for an id no record has
  const PlayerRecord* Find(uint32_t player_id) const;  // null for an id no record has

 private:
  struct Place {
    uint32_t id = 0;
    int32_t index = -1;  // into players_, -1 for a free place
  };
  std::span<const PlayerRecord> players_;
  std::vector<Place> places_;
  uint32_t mask_ = 0;
};

}  // namespace zem
