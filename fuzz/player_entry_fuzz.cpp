// Player table entries of every edition layout through the entry reader and
// writer.
//
// Input: byte 0 picks the edition, the rest are consecutive entries of its
// player table (a last partial entry is the tail the reader must refuse).
// Every whole entry decodes; what decodes re-encodes to a fixed point: the
// first encode may normalise (a name whose replacement characters no longer
// fit its field, a custom skin colour the edition lacks), but from then on
// encode -> decode changes neither the bytes nor the records, and a record
// written over another entry decodes to itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/player_codec.h"
#include "codecs/player_tables.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/player_fuzz_support.h"

namespace {

using zem::BitCursor;
using zem::PlayerEntryLayout;
using zem::PlayerRecord;
using zem::fuzz::EncodeEntries;
using zem::fuzz::ExactBytes;

std::vector<PlayerRecord> Decode(const PlayerEntryLayout& layout, std::span<const uint8_t> data, std::size_t count) {
  std::vector<PlayerRecord> records(count, zem::NewPlayer());
  BitCursor cursor;
  for (PlayerRecord& r : records) {
    FUZZ_CHECK(zem::ReadPlayerEntry(layout, data, cursor, r));
  }
  // The partial entry after the last whole one is refused and the cursor stays.
  zem::fuzz::CheckReadEnds(layout, data, cursor, count);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int edition = zem::fuzz::EditionOf(data[0]);
  const PlayerEntryLayout& layout = zem::PlayerLayoutOf(edition);
  const ExactBytes input(data + 1, size - 1);
  const std::size_t count = input.size() / layout.entry_size;

  std::vector<PlayerRecord> decoded = Decode(layout, input.span(), count);
  ExactBytes once(input.span());
  EncodeEntries(layout, once.span(), decoded);
  // Bytes after the last whole entry are no entry's: the writer leaves them.
  FUZZ_CHECK(zem::fuzz::SameRange(once.span(), input.span(), count * layout.entry_size, input.size()));

  std::vector<PlayerRecord> first = Decode(layout, once.span(), count);
  ExactBytes twice(once.span());
  std::vector<PlayerRecord> rewritten = first;
  EncodeEntries(layout, twice.span(), rewritten);
  FUZZ_CHECK(twice == once);
  const std::vector<PlayerRecord> second = Decode(layout, twice.span(), count);
  for (std::size_t k = 0; k < count; ++k) FUZZ_CHECK(zem::PlayersEqual(first[k], second[k]));

  // What is written is what is read back, whatever the entry held before:
  // each record written over the next record's entry decodes to itself.
  if (count > 1) {
    std::vector<PlayerRecord> rotated(count);
    for (std::size_t k = 0; k < count; ++k) rotated[(k + 1) % count] = first[k];
    ExactBytes moved(once.span());
    EncodeEntries(layout, moved.span(), rotated);
    const std::vector<PlayerRecord> read = Decode(layout, moved.span(), count);
    for (std::size_t k = 0; k < count; ++k) FUZZ_CHECK(zem::PlayersEqual(read[(k + 1) % count], first[k]));
  }
  return 0;
}
