// Where each edition keeps its counts and tables in the decrypted data, which
// crypter family and key open it (from the edition's facts, model/edition.h),
// and how the player pages must be adjusted to show that edition's fields.
#pragma once

#include <cstdint>
#include <span>

#include "model/edition.h"

namespace zem {

struct TableSpec {
  uint32_t offset = 0;      // byte offset in the decrypted data; 0 = the edition has no such table
  uint32_t entry_size = 0;  // bytes per entry
};

// A motion up-down and its range; "up lowers": the larger number is the minimum.
struct MotionRange {
  int updown_id;
  int low, high;  // shown values
};

// What opening a file of the edition changes on the pages, after the base state
// (the state of the pages as created, see the window code).
struct PageAdjustments {
  bool custom_skin_colour;       // "Custom" is the skin colour combo's eighth item
  bool physical_contact;         // the "Physical Contact:" row is enabled
  bool tight_possession_aggression;  // the "Tight Possession:" and "Aggression:" rows are enabled
  int last_enabled_skill_id;     // check boxes 1629 .. this id are enabled (1628: none)
  const wchar_t* body_ctrl_label;  // label 1344
  // Labels 1330, 1337, 1339, 1343, 1348 and 1352, in that order.
  const wchar_t* const* stat_labels;
  std::span<const MotionRange> motion_ranges;
  std::span<const wchar_t* const> playing_styles;  // items of the playing-style combo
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
  PageAdjustments pages;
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

// The playing-style lists (the creation list is list A).
std::span<const wchar_t* const> PlayingStylesA();
std::span<const wchar_t* const> PlayingStylesB();
std::span<const wchar_t* const> PlayingStylesC();

}  // namespace zem
