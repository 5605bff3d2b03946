// A small copy of an edition's layout for the whole-image target and its
// seeds: the same counts' offsets, entry sizes, codecs and edition, but rooms
// of a few entries, so that a count can reach a table's room, one past it and
// the next table's offset in an image of a few kilobytes.
#pragma once

#include <cstdint>

#include "editfile/edition_layout.h"

namespace zem::fuzz {

// The rooms of a compact layout, from one input byte: 1..16 players, 1..8
// teams in each team table; with the top bit every table is followed by a gap
// of one byte less than its entry, else it ends exactly at the next one.
struct CompactShape {
  uint32_t player_room;
  uint32_t team_room;
  bool gaps;
};

inline CompactShape ShapeOf(uint8_t b) { return {1u + (b & 15u), 1u + ((b >> 4) & 7u), (b & 0x80) != 0}; }
inline uint8_t ShapeByte(const CompactShape& s) {
  return static_cast<uint8_t>((s.player_room - 1) | (s.team_room - 1) << 4 | (s.gaps ? 0x80 : 0));
}

// The tables follow each other from the real player table's offset, each with
// room for its count and then the shape's gap.
inline EditionLayout CompactLayout(const EditionLayout& real, const CompactShape& s) {
  EditionLayout l = real;
  uint32_t at = real.players.offset;
  auto place = [&](TableSpec& t, uint32_t room) {
    t.offset = at;
    at += room * t.entry_size + (s.gaps ? t.entry_size - 1 : 0);
  };
  place(l.players, s.player_room);
  if (real.appearance.offset) place(l.appearance, s.player_room);
  place(l.teams, s.team_room);
  place(l.squads, s.team_room);
  place(l.tactics, s.team_room);
  l.player_room = s.player_room;
  return l;
}

// Bytes of an image of the compact layout that holds every table at its room.
inline uint32_t CompactImageSize(const EditionLayout& compact, const CompactShape& s) {
  return compact.tactics.offset + s.team_room * compact.tactics.entry_size;
}

}  // namespace zem::fuzz
