/*
 * Moves values between a team record and the controls that show it, driven by one table of rows.
 * ShowTeamWrites walks the table to turn a record into control writes, and CollectTeam walks it
 * again to read values into a copy of the stored team. Values are matched to rows by position
 * alone, so both directions depend on the same row order. The edition decides how much of a typed
 * text or number is kept. The colour functions at the end convert between stored components and
 * screen channels without touching a record.
 */
#include "views/team_view.h"

#include <algorithm>
#include <cstring>

#include "codecs/team_codec.h"
#include "model/field_values.h"
#include "views/control_ids.h"
#include "views/view_text.h"

namespace zem {
namespace {

using C = Conversion;
using F = TeamField;
using P = ViewPage;

// One byte of the array is kept for the terminator.
constexpr int kAbbrCapacity = kAbbrBytes - 1;

// Colour edit k: colour 1 red, green, blue, then colour 2.
constexpr int ColourEdit(int k) { return kIdFirstColourEdit + 2 * k; }

// The width in bits comes from the field's size in the record, so a two-byte field gives 16.
uint8_t WidthOf(TeamField f) { return static_cast<uint8_t>(SlotOf(f).size * 8); }

TeamControl Row(ViewPage page, int id, Conversion c, TeamField f, uint8_t width) { return {page, id, c, f, width}; }
TeamControl Row(ViewPage page, int id, Conversion c, TeamField f) { return Row(page, id, c, f, WidthOf(f)); }

// Rows with width 0 name a field only to fill the struct; their conversions read the record
// directly. The shirt number row names slot 0 just for its width, and the real slot is passed in
// when a value is shown or collected. A row that moves here must move in the values given to
// CollectTeam too.
std::vector<TeamControl> BuildTeamControls() {
  return {
      Row(P::Main, kIdTeamNameEdit, C::TeamName, F::team_id, 0),
      Row(P::Main, kIdTeamIdEdit, C::Number, F::team_id),  // read-only, reads back unchanged
      Row(P::Main, kIdTeamAbbrEdit, C::Abbreviation, F::team_id, 0),
      Row(P::Main, kIdShirtNumberEdit, C::ShirtNumber, ShirtNumberField(0)),  // the shown player's slot
      Row(P::Main, kIdCaptainButton, C::Captain, F::captain, 0),
      Row(P::Team, ColourEdit(0), C::SignedNumber, F::color1_r),
      Row(P::Team, ColourEdit(1), C::SignedNumber, F::color1_g),
      Row(P::Team, ColourEdit(2), C::SignedNumber, F::color1_b),
      Row(P::Team, ColourEdit(3), C::SignedNumber, F::color2_r),
      Row(P::Team, ColourEdit(4), C::SignedNumber, F::color2_g),
      Row(P::Team, ColourEdit(5), C::SignedNumber, F::color2_b),
      Row(P::Team, kIdManagerIdEdit, C::Number, F::manager_id),
      // The record holds 32 bits, every file 16: what is typed is cut to what is
      // saved, so the record never shows a stadium the file does not hold.
      Row(P::Team, kIdStadiumIdEdit, C::StadiumId, F::stadium_id, 16),
  };
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSquadSlots; }

// The team name an entry holds: 69 UTF-8 bytes in every edition.
std::size_t TeamNameCapacity(int edition) {
  // One byte of the entry goes to the terminator, so 70 bytes leave 69. Without a layout or a name
  // field, the record's own array is the bound.
  const TeamEntryLayout* layout = TeamLayout(edition);
  const std::size_t units = kTeamNameUnits - 1;
  return layout && layout->name.size > 0 ? std::min<std::size_t>(layout->name.size - 1, units) : units;
}

}  // namespace

std::span<const TeamControl> TeamViewControls() {
  // Built on the first call and kept from then on, so the returned span stays valid between calls.
  static const std::vector<TeamControl> table = BuildTeamControls();
  return table;
}

int TeamViewControlIndex(ViewPage page, int id) { return IndexOfControl(TeamViewControls(), page, id); }

std::optional<SquadPlace> FindSquadPlace(std::span<const TeamRecord> teams, uint32_t player_id) {
  for (std::size_t t = 0; t < teams.size(); ++t) {
    for (int32_t s = 0; s < kSquadSlots; ++s) {
      if (teams[t].player_ids[s] == player_id) return SquadPlace{static_cast<int32_t>(t), s};
    }
  }
  return std::nullopt;
}

std::optional<SquadPlace> TeamLinkOf(const EditorState& st, int32_t player) {
  if (player < 0 || player >= PlayerCount(st)) return std::nullopt;
  const PlayerRecord& p = st.players[static_cast<std::size_t>(player)];
  // Only the ranges are checked here. Whether the squad slot really holds this player's id is not
  // compared; FindSquadPlace is the search that goes by id.
  if (p.team_index < 0 || p.team_index >= TeamCount(st) || !ValidSlot(p.slot)) return std::nullopt;
  return SquadPlace{p.team_index, p.slot};
}

bool IsCaptain(const TeamRecord& t, uint32_t player_id) {
  // Read as signed, a byte of 0xFF becomes -1 and fails ValidSlot, so it names no captain.
  const int captain = static_cast<int8_t>(t.captain);
  return ValidSlot(captain) && t.player_ids[captain] == player_id;
}

ControlValue ShowValue(const TeamControl& c, const TeamRecord& t, int32_t slot, uint32_t player_id, int) {
  switch (c.conversion) {
    case C::TeamName:
      return ControlValue::Text(std::u16string(TerminatedText(t.name)));
    case C::Abbreviation:
      return ControlValue::Text(ShowByteText(t.abbr));
    case C::ShirtNumber:
      // An invalid slot shows an empty text, and CollectValue ignores the row for the same slot,
      // so that empty text is never read back as a number.
      if (!ValidSlot(slot)) return ControlValue::Text({});
      return ControlValue::Text(ShowNumberText(C::Number, t.shirt_numbers[slot], 16));
    case C::Captain:
      return ControlValue::Check(IsCaptain(t, player_id));
    default:
      return ControlValue::Text(ShowNumberText(c.conversion, GetField(t, c.field), c.width));
  }
}

// On entry `t` supplies the old values and it also receives the new ones, so each comparison with
// the old value has to come before the write.
void CollectValue(const TeamControl& c, const ControlValue& v, int edition, int32_t slot, TeamRecord& t) {
  // A value of the wrong kind leaves the stored field as it is.
  if (v.kind != ValueKindOf(c.conversion)) return;
  switch (c.conversion) {
    case C::TeamName: {
      const std::size_t capacity = TeamNameCapacity(edition);
      // UTF-8 never takes fewer bytes than UTF-16 takes units, so the byte bound is the one that
      // decides. With 69 bytes, forty two-byte letters are cut to 34, which is 68 bytes.
      const std::u16string_view name = CutText(v.text, capacity, capacity);
      // The comparison uses the cut text, so typing beyond the capacity does not by itself mark
      // the name as edited.
      if (name == TerminatedText(t.name)) return;
      StoreText(name, t.name);
      t.name_edited = 1;
      return;
    }
    case C::Abbreviation: {
      char abbr[kAbbrBytes];
      CollectByteText(v.text, kAbbrCapacity, LetterCase::Upper, abbr);
      // A byte that the next open would read as the end (a space, an accented
      // capital) is stored as "?", so the record holds what the file gives back.
      for (char& c : abbr) {
        // Zero bytes are the terminator and the fill after it, so they are left alone. Typing "a
        // b" gives "A?B".
        if (c != 0 && !IsAbbreviationByte(c)) c = '?';
      }
      if (SameText(abbr, t.abbr)) return;
      // The whole array is copied, zero fill included, so no letters of a longer old abbreviation
      // remain behind the new end.
      std::memcpy(t.abbr, abbr, sizeof abbr);
      t.name_edited = 1;
      return;
    }
    case C::ShirtNumber: {
      if (!ValidSlot(slot)) return;
      uint16_t number = static_cast<uint16_t>(CollectNumberEdit(C::Number, v.text, t.shirt_numbers[slot], 16,
                                                                StoredFieldBits(edition, ShirtNumberField(slot))));
      // The older squads hold at most 231; a number that was there already is
      // left as the file has it.
      const uint16_t most = MostTypedShirtNumber(edition);
      // With a limit of 231, typing 240 over a stored 10 gives 231, while a stored 240 that reads
      // back as 240 stays.
      if (number > most && number != t.shirt_numbers[slot]) number = most;
      t.shirt_numbers[slot] = number;
      return;
    }
    case C::StadiumId: {
      const uint32_t stadium =
          CollectNumberEdit(C::Number, v.text, t.stadium_id, c.width, StoredFieldBits(edition, c.field));
      // Returning here keeps stadium_edited unset for an edit that was merely shown and read back.
      if (stadium == t.stadium_id) return;
      t.stadium_id = stadium;
      t.stadium_edited = 1;
      return;
    }
    case C::Number:
    case C::SignedNumber:
      // These fields have no edited flag of their own; the `changed` mark set by CollectTeam
      // covers them.
      SetField(t, c.field,
               CollectNumberEdit(c.conversion, v.text, GetField(t, c.field), c.width, StoredFieldBits(edition, c.field)));
      return;
    default:
      return;  // the captain is set by its command, never read back
  }
}

bool AbbreviationTakes(char32_t c) {
  // Upper-casing comes first, as it does when the text is collected, so "b" is judged as "B".
  const std::optional<uint8_t> byte = ByteOfChar(UpperCaseChar(c));
  return byte && IsAbbreviationByte(static_cast<char>(*byte));
}

TextLimit TextLimitOf(const TeamControl& c, int edition) {
  switch (c.conversion) {
    case C::TeamName: {
      const std::size_t capacity = TeamNameCapacity(edition);
      return {capacity, capacity};
    }
    // Counting units is enough here, because every character that AbbreviationTakes accepts is a
    // single unit.
    case C::Abbreviation: return {kAbbrCapacity, 0, AbbreviationTakes};
    default: return {};
  }
}

void CollectTeam(const TeamRecord& stored, int32_t slot, std::span<const ControlValue> values, int edition,
                 TeamRecord& copy) {
  // `stored` and `copy` must be different records, since the reset happens before `stored` is
  // read.
  ResetTeam(copy);
  copy = stored;
  copy.changed = 1;
  const auto table = TeamViewControls();
  // With fewer values than rows, the remaining fields keep their stored contents; surplus values
  // are ignored.
  const std::size_t n = std::min(table.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) CollectValue(table[i], values[i], edition, slot, copy);
}

bool CollectTeam(const EditorState& st, int32_t player, std::span<const ControlValue> values, TeamRecord& copy) {
  const std::optional<SquadPlace> link = TeamLinkOf(st, player);
  if (!link) return false;
  CollectTeam(st.teams[static_cast<std::size_t>(link->team)], link->slot, values, st.edition, copy);
  return true;
}

std::vector<ControlWrite> ShowTeamWrites(const TeamRecord& t, int32_t slot, uint32_t player_id, int edition) {
  std::vector<ControlWrite> writes;
  for (const TeamControl& c : TeamViewControls()) writes.push_back({c.page, c.id, ShowValue(c, t, slot, player_id, edition)});
  return writes;
}

// Component 10 gives 4050 / 100 = 40, and 62 gives 251. Clamping before the multiplication also
// keeps a large component from overflowing it.
uint8_t ChannelOfComponent(uint32_t component) {
  // floor(c x 4.05) in integers; every component above 62 reaches 255.
  return static_cast<uint8_t>(std::min<uint32_t>(component, 63) * 405 / 100);
}

// Adding 404 before dividing by 405 rounds up, which undoes the rounding down of
// ChannelOfComponent: 40 gives 4404 / 405 = 10 again. Each component from 0 to 63 survives the
// round trip.
uint8_t ComponentOfChannel(uint8_t channel) { return static_cast<uint8_t>((channel * 100 + 404) / 405); }

std::optional<std::array<int, 3>> SwatchEdits(int swatch_id) {
  if (swatch_id == kIdColour1Swatch) return std::array<int, 3>{ColourEdit(0), ColourEdit(1), ColourEdit(2)};
  if (swatch_id == kIdColour2Swatch) return std::array<int, 3>{ColourEdit(3), ColourEdit(4), ColourEdit(5)};
  return std::nullopt;
}

Rgb SwatchColour(std::u16string_view red, std::u16string_view green, std::u16string_view blue) {
  // A component collects to 0 .. 63 where the edition stores it; any byte
  // above 63 gives the same channel.
  auto channel = [](std::u16string_view text) { return ChannelOfComponent(CollectNumberText(C::Number, text, 8, 8)); };
  return {channel(red), channel(green), channel(blue)};
}

// The chosen colour is reduced to the components that can be stored, so the swatch may then differ
// slightly from the dialog. A red of 41 is written as 11, which shows as 44.
std::vector<ControlWrite> ColourEditWrites(int swatch_id, Rgb chosen) {
  const std::optional<std::array<int, 3>> edits = SwatchEdits(swatch_id);
  if (!edits) return {};
  const uint8_t channels[3] = {chosen.r, chosen.g, chosen.b};
  std::vector<ControlWrite> writes;
  for (int k = 0; k < 3; ++k) {
    writes.push_back({P::Team, (*edits)[k], ControlValue::Text(FormatNumber(ComponentOfChannel(channels[k])))});
  }
  return writes;
}

std::array<Rgb, 16> ColourDialogCustomColours() {
  std::array<Rgb, 16> colours{};  // the last nine stay black
  colours[0] = {0, 0, 0};
  colours[1] = {255, 0, 0};
  colours[2] = {0, 255, 0};
  colours[3] = {0, 0, 255};
  colours[4] = {255, 255, 0};
  colours[5] = {0, 255, 255};
  colours[6] = {255, 255, 255};
  return colours;
}

}  // namespace zem
