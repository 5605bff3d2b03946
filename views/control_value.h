// What one control of the player and team views holds, without the control:
// the window reads its controls into these values and writes these values
// into its controls; the views convert between them and the records.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/edition.h"

namespace zem {

// Where a control lives. Ids are unique only within one of these, so a
// control is named by both.
enum class ViewPage : uint8_t { Main, Stats, Appearance, Team };

// A set of editions 16..21.
struct EditionSet {
  uint8_t bits = 0;
  constexpr bool Has(int edition) const { return IsEdition(edition) && ((bits >> (edition - kFirstEdition)) & 1); }
  constexpr bool Contains(EditionSet other) const { return (bits & other.bits) == other.bits; }
  constexpr void Add(int edition) { bits = static_cast<uint8_t>(bits | (1u << (edition - kFirstEdition))); }
};
constexpr EditionSet EditionRange(int first, int last) {
  EditionSet s;
  for (int e = first; e <= last; ++e) s.Add(e);
  return s;
}
inline constexpr EditionSet kEveryEdition = EditionRange(kFirstEdition, kLastEdition);
// The editions for which `holds` (one of the questions of model/edition.h) is true.
constexpr EditionSet EditionsWhere(bool (*holds)(int)) {
  EditionSet s;
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    if (holds(e)) s.Add(e);
  }
  return s;
}

enum class ValueKind : uint8_t {
  Text,       // an edit's whole text
  Selection,  // a combo's selected entry, or none
  Check,      // a check box or the captain button
  Position,   // a trackbar's position
};

struct ControlValue {
  ValueKind kind = ValueKind::Text;
  std::u16string text;        // Text
  int32_t index = -1;         // Selection: the entry (-1 without one); Position: the position
  bool hasSelection = false;  // Selection: an entry is selected
  bool checked = false;       // Check
  // Position: something other than showing a player set the trackbar since the
  // player was shown: the user, or a tool writing the pages. A write carries
  // it too: ShowPlayer's positions say false, a tool's should say true, and
  // the window keeps the flag of the last write until the user moves the
  // trackbar.
  bool moved = false;

  static ControlValue Text(std::u16string text);
  // An entry of a combo of `items` entries; an index outside 0..items-1 means
  // no selection, as a combo that is asked to select it is left.
  static ControlValue Selection(int64_t index, int64_t items);
  static ControlValue NoSelection();
  static ControlValue Check(bool checked);
  static ControlValue Position(int32_t position, bool moved);

  friend bool operator==(const ControlValue&, const ControlValue&) = default;
};

// The position of the control (page, id) in a view's table of rows that
// carry `page` and `id`; -1 when the table has no such row.
template <class Row>
int IndexOfControl(std::span<const Row> rows, ViewPage page, int id) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].page == page && rows[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// One value for one control.
struct ControlWrite {
  ViewPage page;
  int id;
  ControlValue value;

  friend bool operator==(const ControlWrite&, const ControlWrite&) = default;
};

}  // namespace zem
