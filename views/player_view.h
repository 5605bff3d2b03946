// The player view: one table of the controls that show a PlayerRecord (the
// "General Info" block of the main window, the stats page, the appearance
// page), walked in both directions. The window fills its controls from
// ShowValue and reads them back through CollectValue, row by row of the same
// table, so that showing and collecting cannot drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/edition.h"
#include "model/player_record.h"
#include "views/control_value.h"
#include "views/conversion.h"
#include "views/view_text.h"

namespace zem {

struct PlayerControl {
  ViewPage page;
  int id;
  Conversion conversion;
  PlayerField field;  // the stored value (is_copy for IsCopy); PlayerField::count_ for the two texts
  uint8_t width;      // bits collected: the field's (8 or 32), 16 for the nationality (as in the files); 0 for the texts
  uint8_t items;      // entries of a combo with a fixed list; 0 otherwise
  // ShowPlayer writes the control in these editions; elsewhere the control
  // keeps what it holds.
  EditionSet shown;
  // CollectPlayer reads it in these editions: every shown one, and some that
  // the edition does not show (1280 in PES16, 1519, 1522, 3001 and 3004) are
  // read from whatever they hold all the same.
  EditionSet collected;
  // The page adjustments of an open file enable the control in these editions.
  EditionSet enabled;
};

// The appearance controls that only some editions show, in groups: a value
// control, whose row's `shown` says in which editions, with its label and its
// up-down (0: none).
struct EditionControlGroup {
  int value;
  int members[3];
};
std::span<const EditionControlGroup> EditionDependentAppearanceGroups();

// Every control of the player view, in the order the window walks them.
std::span<const PlayerControl> PlayerViewControls();
// The row of a control, or null.
const PlayerControl* FindPlayerViewControl(ViewPage page, int id);
// The row's position in PlayerViewControls(), or -1.
int PlayerViewControlIndex(ViewPage page, int id);

// Entries of the combos whose list depends on the edition.
// (The playing styles: PlayStyleCount, model/edition.h.)
int SkinColourCount(int edition);  // 8 with "Custom" (PES16, PES17), else 7
// The entries a combo row has in the edition (0 for a row that is no combo).
int ItemCountOf(const PlayerControl& c, int edition);

// What the control shows for the record.
ControlValue ShowValue(const PlayerControl& c, const PlayerRecord& r, int edition);
// Reads the control's value into `r`, which holds the stored record's values
// (a copy of it) on entry: the row's field takes the value, or keeps the
// stored one where the value says nothing (a combo without a selection, a
// trackbar left alone on a grade it cannot show, a value of the wrong kind).
void CollectValue(const PlayerControl& c, const ControlValue& v, int edition, PlayerRecord& r);

// What the row's edit takes as it is typed in the edition: the name and the
// shirt name no more than the edition's entry stores (the name bounded in
// UTF-8 bytes too); no bound for any other row.
TextLimit TextLimitOf(const PlayerControl& c, int edition);

// The record for the controls' values: a copy of `stored` with every row
// that the edition collects read from values[i] (one value per row of
// PlayerViewControls(); missing rows keep the stored value), and `changed` set.
PlayerRecord CollectPlayer(const PlayerRecord& stored, std::span<const ControlValue> values, int edition);

// The values ShowPlayer writes for the record: one per row the edition
// shows, in table order.
std::vector<ControlWrite> ShowPlayerWrites(const PlayerRecord& r, int edition);

// The one change that showing makes to a stored record: editions without a
// custom skin colour (PES18-PES21) turn a stored 7 into 0 and mark the record
// changed. Returns whether it did.
bool NormaliseSkinColour(PlayerRecord& stored, int edition);

// A source of random numbers (the window passes the C library's rand(),
// seeded with the time at start-up).
using RandomSource = std::function<uint32_t()>;

// The "Randomize" button: a random shown value 1 + r mod N for each motion
// control (1500 .. 1516), drawn in control order, N the edition's number of
// motions. The celebrations are stored without offset, so they get 1..N.
std::vector<ControlWrite> RandomizeMotion(int edition, const RandomSource& random);

// Ctrl+Shift+P, the created-player preset: physique texts, the custom skin
// colour (entry 7, which PES18-PES21 do not have: their combo is left
// without a selection, which keeps the stored colour), RandomizeMotion, the
// "Edited/created player" check and "Untucked". Values in writing order.
std::vector<ControlWrite> CreatedPlayerPreset(int edition, const RandomSource& random);

}  // namespace zem
