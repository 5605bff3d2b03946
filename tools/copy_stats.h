// Copying and swapping the gameplay settings of players named by id (the
// copy and swap dialogs, and scripted edits). These act on the records at
// once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/player_record.h"

namespace zem {

// The first record, in array order, with this id; none when no record has it
// or the id is outside what a player id holds.
std::optional<std::size_t> FirstPlayerWithId(std::span<const PlayerRecord> players, int64_t player_id);

// The record at `destination` gets the gameplay settings of the record at
// `source` (ApplyPlayerData, gameplay only) and is marked changed.
void CopyGameplayAt(std::span<PlayerRecord> players, std::size_t source, std::size_t destination);
// The records at `a` and `b` receive each other's gameplay settings and are
// both marked changed.
void SwapGameplayAt(std::span<PlayerRecord> players, std::size_t a, std::size_t b);

// Gives the first record with `destination` the gameplay settings of the
// first record with `source` (ApplyPlayerData, gameplay only: the aesthetic
// settings and the bookkeeping stay) and marks it changed. An id that matches
// no record changes nothing; returns whether it copied.
bool CopyPlayerStats(std::span<PlayerRecord> players, int64_t source, int64_t destination);

// The first records with the two ids receive each other's gameplay settings
// and are both marked changed; the same id twice changes nothing but that
// record's `changed`. An id that matches no record changes nothing; returns
// whether it swapped.
bool SwapPlayerStats(std::span<PlayerRecord> players, int64_t first, int64_t second);

}  // namespace zem
