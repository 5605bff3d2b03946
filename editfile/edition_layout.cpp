#include "editfile/edition_layout.h"

namespace zem {
namespace {

// A layout row: the edition's crypter family and key come from its facts.
constexpr EditionLayout Layout(int edition, uint32_t player_count_offset, uint32_t team_count_offset, TableSpec players,
                               TableSpec appearance, TableSpec teams, TableSpec squads, TableSpec tactics,
                               uint32_t player_room) {
  const EditionFacts& f = *EditionFactsOf(edition);
  return {edition, f.family, f.key_symbol, player_count_offset, team_count_offset, players, appearance,
          teams, squads, tactics, player_room};
}

constexpr EditionLayout kLayouts[] = {
    Layout(16, 52, 56, {76, 112}, {2800076, 72}, {4600076, 456}, {5229676, 164}, {5371924, 520}, 25000),
    Layout(17, 92, 96, {120, 188}, {}, {3948120, 480}, {4676240, 164}, {4785728, 628}, 21000),
    Layout(18, 96, 100, {124, 188}, {}, {3948124, 480}, {4652884, 164}, {4754292, 628}, 21000),
    Layout(19, 96, 100, {124, 188}, {}, {6016124, 416}, {6779844, 244}, {6941836, 628}, 32000),
    Layout(20, 96, 100, {124, 312}, {}, {9360124, 588}, {10307144, 284}, {10524800, 628}, 30000),
    Layout(21, 96, 100, {124, 312}, {}, {9360124, 588}, {10307144, 284}, {10524800, 628}, 30000),
};

}  // namespace

const EditionLayout* LayoutOf(int edition) {
  for (const EditionLayout& l : kLayouts) {
    if (l.edition == edition) return &l;
  }
  return nullptr;
}

}  // namespace zem
