// The team, squad and tactics entries of every edition. Bits and bytes that no
// row names belong to no field: they are never decoded and never written.
#include <algorithm>
#include <array>

#include "codecs/bit_cursor.h"
#include "codecs/team_codec.h"

namespace zem {
namespace {

using F = TeamField;

// --- Team entries ---------------------------------------------------------

// PES20 and PES21: 588 bytes.
constexpr TeamPackedField kPes20Team[] = {
    {F::team_id, 0, 0, 32},
    {F::manager_id, 4, 0, 32},
    {F::stadium_id, 10, 0, 16},
    {F::color1_r, 22, 2, 6},
    {F::color1_g, 23, 0, 6},
    {F::name_edited, 23, 6, 1},
    {F::color2_g, 24, 0, 6},
    {F::color2_b, 24, 6, 6},
    {F::stadium_edited, 27, 6, 1},
    {F::color1_b, 30, 0, 6},
    {F::color2_r, 30, 6, 6},
};

// PES19: 416 bytes.
constexpr TeamPackedField kPes19Team[] = {
    {F::team_id, 0, 0, 32},
    {F::manager_id, 4, 0, 32},
    {F::stadium_id, 10, 0, 16},
    {F::color1_r, 22, 2, 6},
    {F::color1_g, 23, 0, 6},
    {F::name_edited, 23, 6, 1},
    {F::color2_g, 24, 0, 6},
    {F::color2_b, 24, 6, 6},
    {F::stadium_edited, 27, 6, 1},
    {F::color1_b, 28, 0, 6},
    {F::color2_r, 28, 6, 6},
};

// PES17 and PES18: 480 bytes. The colours fill bytes 18, 20, 21, 22 and bits
// 19.0-19.3; bits 19.4-19.7 belong to no field.
constexpr TeamPackedField kPes17Team[] = {
    {F::team_id, 0, 0, 32},
    {F::color1_r, 18, 0, 6},
    {F::color1_g, 18, 6, 6},
    {F::color2_r, 20, 0, 6},
    {F::color2_g, 20, 6, 6},
    {F::color2_b, 21, 4, 6},
    {F::color1_b, 22, 2, 6},
    {F::name_edited, 25, 4, 1},
};

// PES16: 456 bytes.
constexpr TeamPackedField kPes16Team[] = {
    {F::team_id, 0, 0, 32},
    {F::name_edited, 18, 7, 1},
};

// PES19 writes bit 27.6 from the record but opens every team with it clear,
// so saving a changed team clears the bit unless its stadium was edited since.
void Pes19OpenStadiumAsUnedited(TeamRecord& t) { t.stadium_edited = 0; }

// PES16 to PES18 only ever set the name-edited bit: a 0 in the record leaves
// the bit as the file has it.
void Pes16KeepNameEditedBit(std::span<const uint8_t> entry, TeamRecord& t) {
  if (!t.name_edited) t.name_edited = static_cast<uint8_t>(ReadBitsAt(entry.data() + 18, 7, 1));
}
void Pes17KeepNameEditedBit(std::span<const uint8_t> entry, TeamRecord& t) {
  if (!t.name_edited) t.name_edited = static_cast<uint8_t>(ReadBitsAt(entry.data() + 25, 4, 1));
}

constexpr TeamEntryLayout kPes20TeamLayout = {
    "PES20/PES21 team", 588, kPes20Team, {104, 70}, {174, 4}, nullptr, nullptr};
constexpr TeamEntryLayout kPes19TeamLayout = {
    "PES19 team", 416, kPes19Team, {88, 70}, {158, 4}, Pes19OpenStadiumAsUnedited, nullptr};
constexpr TeamEntryLayout kPes17TeamLayout = {
    "PES17/PES18 team", 480, kPes17Team, {152, 70}, {222, 4}, nullptr, Pes17KeepNameEditedBit};
constexpr TeamEntryLayout kPes16TeamLayout = {
    "PES16 team", 456, kPes16Team, {148, 70}, {218, 4}, nullptr, Pes16KeepNameEditedBit};

// --- Squad entries --------------------------------------------------------

// Team id at byte 0, then `Slots` 32-bit player ids from byte 4, then the
// shirt numbers of the same slots, `ShirtBytes` bytes each.
template <int Slots, int ShirtBytes>
constexpr std::array<TeamPackedField, 1 + 2 * Slots> SquadFields() {
  std::array<TeamPackedField, 1 + 2 * Slots> rows{};
  rows[0] = {F::team_id, 0, 0, 32};
  constexpr int shirts = 4 + 4 * Slots;
  for (int k = 0; k < Slots; ++k) {
    rows[1 + k] = {PlayerIdField(k), static_cast<uint16_t>(4 + 4 * k), 0, 32};
    rows[1 + Slots + k] = {ShirtNumberField(k), static_cast<uint16_t>(shirts + ShirtBytes * k), 0,
                           static_cast<uint8_t>(8 * ShirtBytes)};
  }
  return rows;
}

// PES16 to PES18: 32 slots with one-byte shirt numbers, 164 bytes.
constexpr auto kSquad32 = SquadFields<32, 1>();
// PES19 to PES21: 40 slots with 16-bit shirt numbers, bytes 0..243.
constexpr auto kSquad40 = SquadFields<40, 2>();

constexpr TeamEntryLayout kPes16SquadLayout = {"PES16-PES18 squad", 164, kSquad32, {}, {}, nullptr, nullptr};
constexpr TeamEntryLayout kPes19SquadLayout = {"PES19 squad", 244, kSquad40, {}, {}, nullptr, nullptr};
// Bytes 244..283 belong to no field and are never written.
constexpr TeamEntryLayout kPes20SquadLayout = {"PES20/PES21 squad", 284, kSquad40, {}, {}, nullptr, nullptr};

// --- Tactics entries ------------------------------------------------------

// Team id and the captain's slot; the rest of the entry belongs to no field.
constexpr TeamPackedField kPes16Tactics[] = {{F::team_id, 0, 0, 32}, {F::captain, 510, 0, 8}};
constexpr TeamPackedField kPes17Tactics[] = {{F::team_id, 0, 0, 32}, {F::captain, 525, 0, 8}};
constexpr TeamPackedField kPes19Tactics[] = {{F::team_id, 0, 0, 32}, {F::captain, 533, 0, 8}};

constexpr TeamEntryLayout kPes16TacticsLayout = {"PES16 tactics", 520, kPes16Tactics, {}, {}, nullptr, nullptr};
constexpr TeamEntryLayout kPes17TacticsLayout = {"PES17/PES18 tactics", 628, kPes17Tactics, {}, {}, nullptr, nullptr};
constexpr TeamEntryLayout kPes19TacticsLayout = {"PES19-PES21 tactics", 628, kPes19Tactics, {}, {}, nullptr, nullptr};

}  // namespace

const TeamEntryLayout* TeamLayout(int edition) {
  switch (edition) {
    case 16: return &kPes16TeamLayout;
    case 17: case 18: return &kPes17TeamLayout;
    case 19: return &kPes19TeamLayout;
    case 20: case 21: return &kPes20TeamLayout;
    default: return nullptr;
  }
}

const TeamEntryLayout* SquadLayout(int edition) {
  switch (edition) {
    case 16: case 17: case 18: return &kPes16SquadLayout;
    case 19: return &kPes19SquadLayout;
    case 20: case 21: return &kPes20SquadLayout;
    default: return nullptr;
  }
}

const TeamEntryLayout* TacticsLayout(int edition) {
  switch (edition) {
    case 16: return &kPes16TacticsLayout;
    case 17: case 18: return &kPes17TacticsLayout;
    case 19: case 20: case 21: return &kPes19TacticsLayout;
    default: return nullptr;
  }
}

// The squad rows are the team id and two per slot (player id, shirt number).
int SquadSlotsInFile(int edition) {
  const TeamEntryLayout* squad = SquadLayout(edition);
  return squad ? static_cast<int>(squad->fields.size() - 1) / 2 : 0;
}

int StoredFieldBits(int edition, TeamField f) {
  int bits = 0;
  for (const TeamEntryLayout* l : {TeamLayout(edition), SquadLayout(edition), TacticsLayout(edition)}) {
    if (!l) continue;
    for (const TeamPackedField& p : l->fields) {
      if (p.field == f) bits = std::max<int>(bits, p.width);
    }
  }
  return bits ? bits : SlotOf(f).size * 8;
}

}  // namespace zem
