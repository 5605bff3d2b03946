// The team view: the controls that show the shown player's team (name, id,
// abbreviation, the player's shirt number and captaincy on the main window;
// colours, manager and stadium on the "Team" page), the colour swatches and
// the " Is Captain" command. Like the player view it is one table walked in
// both directions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editfile/editor_state.h"
#include "model/team_record.h"
#include "views/control_value.h"
#include "views/conversion.h"
#include "views/view_text.h"

namespace zem {

struct TeamControl {
  ViewPage page;
  int id;
  Conversion conversion;
  TeamField field;  // the stored number; unused for the name, abbreviation, shirt number and captain
  uint8_t width;    // bits of the number: 8, 16 or 32 (0 for texts)
};

// Every control of the team view in reading order: name, team id,
// abbreviation, shirt number, captain, the six colour components (colour 1
// red, green, blue, then colour 2), manager id, stadium id.
std::span<const TeamControl> TeamViewControls();
int TeamViewControlIndex(ViewPage page, int id);

// A player's place in a squad: the team index and the slot (0..39).
struct SquadPlace {
  int32_t team;
  int32_t slot;
  friend bool operator==(const SquadPlace&, const SquadPlace&) = default;
};

// The first team in array order, and in it the first of all 40 slots (empty
// ones included), that holds the id; none for an id no squad holds.
std::optional<SquadPlace> FindSquadPlace(std::span<const TeamRecord> teams, uint32_t player_id);

// The team link of a player when it names a team and slot that exist.
std::optional<SquadPlace> TeamLinkOf(const EditorState& st, int32_t player);

// Whether the slot that `captain` names (read as signed 8-bit; outside 0..39
// names none) holds the player's id.
bool IsCaptain(const TeamRecord& t, uint32_t player_id);

// What the control shows for the team of a player in `slot` with `player_id`.
ControlValue ShowValue(const TeamControl& c, const TeamRecord& t, int32_t slot, uint32_t player_id, int edition);
// Reads the value into the team copy `t`, which holds the stored team on
// entry. The name and abbreviation are taken, with name_edited set, only when
// they differ from the stored ones; the stadium likewise with stadium_edited.
// PES16-PES18 store a newly typed shirt number above 231 as 231; a stored
// number left as shown stays.
void CollectValue(const TeamControl& c, const ControlValue& v, int edition, int32_t slot, TeamRecord& t);

// What the row's edit takes as it is typed in the edition: the name no more
// than the entry's bytes, the abbreviation its three characters and only
// those an EDIT file holds (AbbreviationTakes); no bound for any other row.
TextLimit TextLimitOf(const TeamControl& c, int edition);
// Whether an abbreviation keeps the character as it is typed: its upper case
// is a byte of 0x21 .. 0x5F (a space, a lower-case letter's accented capital
// or anything beyond "_" would end the text when the file is read again).
bool AbbreviationTakes(char32_t c);

// Builds the team copy from the controls' values (one per row of
// TeamViewControls()): `copy` is reset (ResetTeam), takes the stored team whole,
// is marked changed and then takes the values.
void CollectTeam(const TeamRecord& stored, int32_t slot, std::span<const ControlValue> values, int edition,
                 TeamRecord& copy);
// The same for a player's team; false, leaving `copy` alone, for a player
// without a team link.
bool CollectTeam(const EditorState& st, int32_t player, std::span<const ControlValue> values, TeamRecord& copy);

// The values the team step of ShowPlayer writes.
std::vector<ControlWrite> ShowTeamWrites(const TeamRecord& t, int32_t slot, uint32_t player_id, int edition);

// --- Colour swatches --------------------------------------------------------

struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 6-bit colour component as an 8-bit channel, floor(c x 4.05), clamped to
// 255 (63 gives 255); and back, ceil(v / 4.05).
uint8_t ChannelOfComponent(uint32_t component);
uint8_t ComponentOfChannel(uint8_t channel);

// The colour edits of a swatch (1720: 1701, 1703, 1705; 1721: 1707, 1709,
// 1711), red, green, blue; none for another id.
std::optional<std::array<int, 3>> SwatchEdits(int swatch_id);
// The swatch's colour for the texts of its three edits, red, green, blue:
// each read as the component it collects to.
Rgb SwatchColour(std::u16string_view red, std::u16string_view green, std::u16string_view blue);
// What a confirmed colour dialog writes into the swatch's edits. A cancelled
// dialog writes nothing: the edits keep what they hold.
std::vector<ControlWrite> ColourEditWrites(int swatch_id, Rgb chosen);
// The colour dialog's 16 custom colours: black, red, green, blue, yellow,
// cyan, white, then nine black.
std::array<Rgb, 16> ColourDialogCustomColours();

}  // namespace zem
