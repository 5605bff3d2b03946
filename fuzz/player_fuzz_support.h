// The entry loops shared by the player and appearance entry targets.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/player_codec.h"
#include "fuzz/fuzz_support.h"

namespace zem::fuzz {

// After the last whole entry of `count`: the reader refuses the partial entry
// that follows and leaves the cursor where it stands.
inline void CheckReadEnds(const PlayerEntryLayout& layout, std::span<const uint8_t> data, BitCursor& cursor,
                          std::size_t count) {
  FUZZ_CHECK(static_cast<std::size_t>(cursor.pos) == count * layout.entry_size);
  PlayerRecord past = NewPlayer();
  FUZZ_CHECK(!ReadPlayerEntry(layout, data, cursor, past));
  FUZZ_CHECK(static_cast<std::size_t>(cursor.pos) == count * layout.entry_size);
}

// Writes the records into consecutive entries as a save does (each marked
// changed and listed); the writer refuses a record past the last whole entry
// and leaves the cursor at the end.
inline void EncodeEntries(const PlayerEntryLayout& layout, std::span<uint8_t> data, std::vector<PlayerRecord>& records) {
  BitCursor cursor;
  for (PlayerRecord& r : records) {
    r.changed = 1;
    r.listed = 1;
    FUZZ_CHECK(WritePlayerEntry(layout, data, cursor, r));
  }
  const int32_t end = cursor.pos;
  FUZZ_CHECK(!WritePlayerEntry(layout, data, cursor, NewPlayer()));
  FUZZ_CHECK(cursor.pos == end);
}

}  // namespace zem::fuzz
