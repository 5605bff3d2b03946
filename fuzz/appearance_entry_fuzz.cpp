// PES16's appearance entries (the second table of each player) through the
// entry reader and writer.
//
// Input: byte 0 says, bit k for entry k (k mod 8), whether the record the
// entry is decoded into is the player the entry names (its stored id) or
// another one; the rest are consecutive appearance entries. An entry of
// another player is neither decoded nor written. The entries of the record's
// own player re-encode to a fixed point, as in the player entry target.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/player_codec.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/player_fuzz_support.h"

namespace {

using zem::BitCursor;
using zem::PlayerEntryLayout;
using zem::PlayerRecord;
using zem::fuzz::EncodeEntries;
using zem::fuzz::ExactBytes;

uint32_t StoredOwner(const PlayerEntryLayout& layout, std::span<const uint8_t> data, std::size_t k) {
  return zem::ReadBitsAt(data.data() + k * layout.entry_size + layout.owner_id_at, 0, 32);
}

std::vector<PlayerRecord> Decode(const PlayerEntryLayout& layout, std::span<const uint8_t> data,
                                 const std::vector<uint32_t>& ids) {
  std::vector<PlayerRecord> records(ids.size(), zem::NewPlayer());
  BitCursor cursor;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    records[k].player_id = ids[k];
    FUZZ_CHECK(zem::ReadPlayerEntry(layout, data, cursor, records[k]));
  }
  zem::fuzz::CheckReadEnds(layout, data, cursor, ids.size());
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const PlayerEntryLayout& layout = zem::Pes16AppearanceLayout();
  FUZZ_CHECK(layout.owner_id_at >= 0);
  const uint8_t own = data[0];
  const ExactBytes input(data + 1, size - 1);
  const std::size_t count = input.size() / layout.entry_size;
  std::vector<uint32_t> ids(count);
  for (std::size_t k = 0; k < count; ++k) {
    const uint32_t stored = StoredOwner(layout, input.span(), k);
    ids[k] = (own >> (k % 8) & 1) ? stored : stored ^ 0x80000000u;
  }

  std::vector<PlayerRecord> decoded = Decode(layout, input.span(), ids);
  for (std::size_t k = 0; k < count; ++k) {
    if (ids[k] == StoredOwner(layout, input.span(), k)) continue;
    PlayerRecord untouched = zem::NewPlayer();
    untouched.player_id = ids[k];
    FUZZ_CHECK(zem::PlayersEqual(decoded[k], untouched));
  }

  ExactBytes once(input.span());
  EncodeEntries(layout, once.span(), decoded);
  for (std::size_t k = 0; k < count; ++k) {
    // The stored id is never written, and another player's entry not at all.
    FUZZ_CHECK(StoredOwner(layout, once.span(), k) == StoredOwner(layout, input.span(), k));
    if (ids[k] == StoredOwner(layout, input.span(), k)) continue;
    FUZZ_CHECK(zem::fuzz::SameRange(once.span(), input.span(), k * layout.entry_size, (k + 1) * layout.entry_size));
  }
  FUZZ_CHECK(zem::fuzz::SameRange(once.span(), input.span(), count * layout.entry_size, input.size()));

  std::vector<PlayerRecord> first = Decode(layout, once.span(), ids);
  ExactBytes twice(once.span());
  std::vector<PlayerRecord> rewritten = first;
  EncodeEntries(layout, twice.span(), rewritten);
  FUZZ_CHECK(twice == once);
  const std::vector<PlayerRecord> second = Decode(layout, twice.span(), ids);
  for (std::size_t k = 0; k < count; ++k) FUZZ_CHECK(zem::PlayersEqual(first[k], second[k]));
  return 0;
}
