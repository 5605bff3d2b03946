// Whole decrypted images (counts, table extents, the four tables and the
// links of players to squads) of every edition, on compact layouts.
//
// Input: byte 0 picks the edition, bytes 1 and 2 the compact shape
// (compact_layout.h), byte 3 how the two counts are set (low nibble players, high nibble teams:
// 8 the room, 9 one past it, 10 one below it, 11 zero, 12 the most that end
// before the next table (players) or before the end of the image (teams), 13
// one more than that, anything else the count the image holds); the rest is
// the image, given to the decoder as an exact-size copy.
//
// The image decodes exactly when the counts fit the rooms, the next tables and
// the image, and otherwise fails with the extent error that says why. What
// decodes is encoded back: the first round may normalise, but from then on
// encode -> decode changes neither the bytes nor the records nor the links,
// and no encode writes a byte outside the tables' entries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "editfile/decode_image.h"
#include "fuzz/compact_layout.h"
#include "fuzz/fuzz_support.h"

namespace {

using zem::EditionLayout;
using zem::LoadErrorKind;
using zem::TableSpec;
using zem::fuzz::ExactBytes;

uint64_t End(const TableSpec& t, uint64_t count) { return t.offset + count * t.entry_size; }

void Put16(std::span<uint8_t> image, uint32_t at, uint64_t v) {
  image[at] = static_cast<uint8_t>(v);
  image[at + 1] = static_cast<uint8_t>(v >> 8);
}

uint32_t Get16(std::span<const uint8_t> image, uint32_t at) { return image[at] | image[at + 1] << 8; }

// The count a mode nibble asks for; `room` is the table's room, `fit` the
// most entries that end before the limit the table meets first.
uint64_t CountOfMode(unsigned mode, uint64_t held, uint64_t room, uint64_t fit) {
  switch (mode) {
    case 8: return room;
    case 9: return room + 1;
    case 10: return room ? room - 1 : 0;
    case 11: return 0;
    case 12: return fit;
    case 13: return fit + 1;
    default: return held;
  }
}

struct Extent {
  const TableSpec* table;
  uint64_t count;
  const TableSpec* next;  // null for the last table
};

std::vector<Extent> Extents(const EditionLayout& l, uint64_t players, uint64_t teams) {
  std::vector<Extent> e;
  e.push_back({&l.players, players, l.appearance.offset ? &l.appearance : &l.teams});
  if (l.appearance.offset) e.push_back({&l.appearance, players, &l.teams});
  e.push_back({&l.teams, teams, &l.squads});
  e.push_back({&l.squads, teams, &l.tactics});
  e.push_back({&l.tactics, teams, nullptr});
  return e;
}

void EncodeAll(const EditionLayout& l, zem::DecodedDatabase& db, std::span<uint8_t> image) {
  for (auto& p : db.players) p.changed = 1;
  for (auto& t : db.teams) t.changed = 1;
  FUZZ_CHECK(!zem::EncodeImage(l, image, db.players, db.teams));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int edition = zem::fuzz::EditionOf(data[0]);
  const zem::fuzz::CompactShape shape = zem::fuzz::ShapeOf(data[1], data[2]);
  const EditionLayout l = zem::fuzz::CompactLayout(*zem::LayoutOf(edition), shape);
  const uint8_t modes = data[3];
  ExactBytes image(data + 4, size - 4);
  const uint64_t n = image.size();

  const bool has_counts = n >= uint64_t{l.player_count_offset} + 2 && n >= uint64_t{l.team_count_offset} + 2;
  uint64_t players = 0, teams = 0;
  if (has_counts) {
    const TableSpec& after_players = l.appearance.offset ? l.appearance : l.teams;
    const uint64_t player_fit = (after_players.offset - l.players.offset) / l.players.entry_size;
    const uint64_t team_fit = n > l.tactics.offset ? (n - l.tactics.offset) / l.tactics.entry_size : 0;
    players = CountOfMode(modes & 15u, Get16(image.span(), l.player_count_offset), l.player_room, player_fit);
    teams = CountOfMode(modes >> 4, Get16(image.span(), l.team_count_offset), shape.team_room, team_fit);
    players &= 0xffff;  // what a 16-bit count can say
    teams &= 0xffff;
    Put16(image.span(), l.player_count_offset, players);
    Put16(image.span(), l.team_count_offset, teams);
  }

  zem::DecodedDatabase db;
  const auto error = zem::DecodeImage(l, image.span(), db);
  if (!has_counts) {
    FUZZ_CHECK(error && error->kind == LoadErrorKind::TableBeyondData);
    return 0;
  }
  // An empty table is checked against nothing; the table decoders still
  // refuse one that starts past the end of the data, so such an image may
  // fail (as beyond the data) or decode.
  bool beyond_next = false, beyond_data = false, empty_past_end = false;
  for (const Extent& e : Extents(l, players, teams)) {
    empty_past_end = empty_past_end || (e.count == 0 && e.table->offset > n);
    if (e.count == 0) continue;
    beyond_next = beyond_next || (e.next && End(*e.table, e.count) > e.next->offset);
    beyond_data = beyond_data || End(*e.table, e.count) > n;
  }
  if (players > l.player_room) {
    FUZZ_CHECK(error && error->kind == LoadErrorKind::CountBeyondRoom);
  } else if (beyond_next || beyond_data) {
    FUZZ_CHECK(error);
    if (!beyond_data) FUZZ_CHECK(error->kind == LoadErrorKind::TableBeyondNext);
    if (!beyond_next) FUZZ_CHECK(error->kind == LoadErrorKind::TableBeyondData);
    FUZZ_CHECK(error->kind == LoadErrorKind::TableBeyondNext || error->kind == LoadErrorKind::TableBeyondData);
  } else if (empty_past_end) {
    FUZZ_CHECK(!error || error->kind == LoadErrorKind::TableBeyondData);
  } else {
    if (error) std::fprintf(stderr, "unexpected: %s\n", error->detail.c_str());
    FUZZ_CHECK(!error);
  }
  if (error) {
    FUZZ_CHECK(db.players.empty() && db.teams.empty());
    return 0;
  }
  FUZZ_CHECK(db.players.size() == players && db.teams.size() == teams);

  ExactBytes once(image.span());
  EncodeAll(l, db, once.span());
  // The tables follow each other in the layout; an encode writes nowhere but
  // into their entries.
  uint64_t from = 0;
  for (const Extent& e : Extents(l, players, teams)) {
    FUZZ_CHECK(zem::fuzz::SameRange(once.span(), image.span(), from, e.table->offset));
    from = End(*e.table, e.count);
  }
  FUZZ_CHECK(zem::fuzz::SameRange(once.span(), image.span(), from, n));
  zem::DecodedDatabase first;
  FUZZ_CHECK(!zem::DecodeImage(l, once.span(), first));
  ExactBytes twice(once.span());
  zem::DecodedDatabase rewritten = first;
  EncodeAll(l, rewritten, twice.span());
  FUZZ_CHECK(twice == once);
  zem::DecodedDatabase second;
  FUZZ_CHECK(!zem::DecodeImage(l, twice.span(), second));
  for (std::size_t i = 0; i < first.players.size(); ++i) {
    FUZZ_CHECK(zem::PlayersEqual(first.players[i], second.players[i]));
    FUZZ_CHECK(first.players[i].team_index == db.players[i].team_index);
    FUZZ_CHECK(first.players[i].team_index < 0 || first.players[i].slot == db.players[i].slot);
    FUZZ_CHECK(second.players[i].team_index == db.players[i].team_index);
    FUZZ_CHECK(second.players[i].listed == first.players[i].listed);
  }
  for (std::size_t i = 0; i < first.teams.size(); ++i) {
    FUZZ_CHECK(zem::TeamsEqual(first.teams[i], second.teams[i]));
    FUZZ_CHECK(first.teams[i].player_count == db.teams[i].player_count);
    FUZZ_CHECK(first.teams[i].squad_entry == db.teams[i].squad_entry);
    FUZZ_CHECK(first.teams[i].tactics_entry == db.teams[i].tactics_entry);
  }
  return 0;
}
