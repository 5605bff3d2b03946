// A small copy of an edition's layout for the whole-image target and its
// seeds: the same counts' offsets, entry sizes, codecs and edition, but rooms
// of a few entries, so that a count can reach a table's room, one past it and
// the next table's offset in an image of a few kilobytes.
#pragma once

#include <cstdint>

#include "editfile/edition_layout.h"

namespace zem::fuzz {

// The rooms of a compact layout, from two input bytes. First byte: 1..16
// players, 1..8 teams in the team table, and with the top bit every table is
// followed by a gap of one byte less than its entry, else it ends exactly at
// the next one. Second byte, two bits each: the entries between the player
// table and the next one (the room, one more, or one less) and how many more
// entries than the team table the squad and the tactics tables hold (0..3),
// so that each table's end, not only the smallest room, is the one a count
// meets first.
struct CompactShape {
  uint32_t player_room;
  uint32_t team_room;
  bool gaps;
  int player_space = 0;      // -1, 0 or 1: entries of space besides the room
  uint32_t squad_extra = 0;  // entries the squad table holds more than the team table
  uint32_t tactics_extra = 0;
};

inline CompactShape ShapeOf(uint8_t b, uint8_t c) {
  const int space[] = {0, 1, -1, 0};
  return {1u + (b & 15u), 1u + ((b >> 4) & 7u), (b & 0x80) != 0, space[c & 3], (c >> 2) & 3u, (c >> 4) & 3u};
}
inline uint8_t ShapeByte(const CompactShape& s) {
  return static_cast<uint8_t>((s.player_room - 1) | (s.team_room - 1) << 4 | (s.gaps ? 0x80 : 0));
}
inline uint8_t ShapeByte2(const CompactShape& s) {
  return static_cast<uint8_t>((s.player_space == 1 ? 1 : s.player_space == -1 ? 2 : 0) | s.squad_extra << 2 |
                              s.tactics_extra << 4);
}

// The tables follow each other from the real player table's offset, each with
// its space and then the shape's gap.
inline EditionLayout CompactLayout(const EditionLayout& real, const CompactShape& s) {
  EditionLayout l = real;
  uint32_t at = real.players.offset;
  auto place = [&](TableSpec& t, uint32_t entries) {
    t.offset = at;
    at += entries * t.entry_size + (s.gaps ? t.entry_size - 1 : 0);
  };
  const uint32_t player_space = s.player_room + s.player_space;
  place(l.players, player_space);
  if (real.appearance.offset) place(l.appearance, player_space);
  place(l.teams, s.team_room);
  place(l.squads, s.team_room + s.squad_extra);
  place(l.tactics, s.team_room + s.tactics_extra);
  l.player_room = s.player_room;
  return l;
}

// Bytes of an image of the compact layout that holds every table to its end
// (the tactics table to the team table's room).
inline uint32_t CompactImageSize(const EditionLayout& compact, const CompactShape& s) {
  return compact.tactics.offset + s.team_room * compact.tactics.entry_size;
}

}  // namespace zem::fuzz
