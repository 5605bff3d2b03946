#include "editfile/edition_layout.h"

#include <array>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"

namespace zem {
namespace {

// A layout row from the offsets of its tables: the crypter family and key come
// from the edition's facts, the entry sizes from its codec tables.
EditionLayout Layout(int edition, uint32_t player_count_offset, uint32_t team_count_offset, uint32_t players,
                     uint32_t appearance, uint32_t teams, uint32_t squads, uint32_t tactics, uint32_t player_room) {
  const EditionFacts& f = *EditionFactsOf(edition);
  const uint32_t appearance_size = AppearanceEntrySize(edition);
  return {edition,
          f.family,
          f.key_symbol,
          player_count_offset,
          team_count_offset,
          {players, PlayerEntrySize(edition)},
          {appearance_size != 0 ? appearance : 0, appearance_size},
          {teams, TeamEntrySize(edition)},
          {squads, SquadEntrySize(edition)},
          {tactics, TacticsEntrySize(edition)},
          player_room};
}

const std::array<EditionLayout, kEditionCount>& Layouts() {
  //                  counts    players appearance teams    squads    tactics   room
  static const std::array<EditionLayout, kEditionCount> layouts = {
      Layout(16, 52, 56, 76, 2800076, 4600076, 5229676, 5371924, 25000),
      Layout(17, 92, 96, 120, 0, 3948120, 4676240, 4785728, 21000),
      Layout(18, 96, 100, 124, 0, 3948124, 4652884, 4754292, 21000),
      Layout(19, 96, 100, 124, 0, 6016124, 6779844, 6941836, 32000),
      Layout(20, 96, 100, 124, 0, 9360124, 10307144, 10524800, 30000),
      Layout(21, 96, 100, 124, 0, 9360124, 10307144, 10524800, 30000),
  };
  return layouts;
}

}  // namespace

const EditionLayout* LayoutOf(int edition) {
  return IsEdition(edition) ? &Layouts()[static_cast<std::size_t>(edition - kFirstEdition)] : nullptr;
}

}  // namespace zem
