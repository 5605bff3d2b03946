// Where each edition keeps its counts and tables in the decrypted data, and
// which crypter family and key open it (from the edition's facts,
// model/edition.h).
#pragma once

#include <cstdint>

#include "model/edition.h"

namespace zem {

struct TableSpec {
  uint32_t offset = 0;      // byte offset in the decrypted data; 0 = the edition has no such table
  uint32_t entry_size = 0;  // bytes per entry, as the edition's codec table has it
};

struct EditionLayout {
  int edition;
  CrypterFamily family;    // as the edition's facts say
  const char* key_symbol;  // MasterKeyPes16 .. MasterKeyPes21, as the edition's facts say
  uint32_t player_count_offset;  // 16-bit little-endian counts
  uint32_t team_count_offset;
  TableSpec players;
  TableSpec appearance;  // PES16 only: the second part of each player entry
  TableSpec teams;
  TableSpec squads;
  TableSpec tactics;
  uint32_t player_room;  // player entries the table has room for before the next table
};

// The most teams a file of the layout can hold: team and squad entries that
// end before the next table starts.
constexpr uint32_t TeamRoomOf(const EditionLayout& l) {
  const uint32_t team_table = (l.squads.offset - l.teams.offset) / l.teams.entry_size;
  const uint32_t squad_table = (l.tactics.offset - l.squads.offset) / l.squads.entry_size;
  return team_table < squad_table ? team_table : squad_table;
}

// The layout of an edition 16..21; null for any other number.
const EditionLayout* LayoutOf(int edition);

}  // namespace zem
