/*
 * Ties the controls that show a player to the fields of a PlayerRecord through a table built once
 * and then only read. Showing walks the table and turns fields into control values for the rows
 * the edition shows; collecting walks it again and reads values by row position into a copy of the
 * stored record. Each row's conversion picks the branch in both directions, so a new conversion
 * needs a case in ShowValue and in CollectValue. The preset and the motion randomizer only produce
 * control writes, so their effect reaches a record when the controls are collected.
 * NormaliseSkinColour is the exception that edits a stored record directly.
 */
#include "views/player_view.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "codecs/player_tables.h"
#include "views/control_ids.h"
#include "views/view_text.h"

namespace zem {
namespace {

using F = PlayerField;
using C = Conversion;

constexpr EditionSet kAll = kEveryEdition;
// The edition sets are worked out at compile time from the predicates, so a table row follows a
// predicate when the predicate changes.
constexpr EditionSet kPhysicalContact = EditionsWhere(HoldsPhysicalContact);
constexpr EditionSet kTightPossessionAggression = EditionsWhere(HoldsTightPossessionAndAggression);
constexpr EditionSet kStarRating = EditionsWhere(HoldsStarRating);
constexpr EditionSet kHandAttitudeDribbling = EditionsWhere(HoldsHandAttitudeAndDribbling);
// Stands for "no single field" in the rows of the two names. Such a row must not reach GetField,
// SetField or SlotOf, which is why the names have conversions of their own.
constexpr PlayerField kNoField = PlayerField::count_;
constexpr int kGrades = 3;  // trackbar positions 0 "C", 1 "B", 2 "A"

// The index of an entry in kStats decides its control id, so entries may not be reordered or
// inserted without the dialog's ids moving along. The three sets go to Row in this same order.
struct StatRow {
  PlayerField field;
  EditionSet shown, collected, enabled;
};

// Ability rows kIdFirstAbilityEdit + 2k, top to bottom.
constexpr StatRow kStats[] = {
    {F::atk, kAll, kAll, kAll},
    {F::ball_ctrl, kAll, kAll, kAll},
    {F::drib, kAll, kAll, kAll},
    {F::lowpass, kAll, kAll, kAll},
    {F::loftpass, kAll, kAll, kAll},
    {F::finish, kAll, kAll, kAll},
    {F::place_kick, kAll, kAll, kAll},
    {F::swerve, kAll, kAll, kAll},
    {F::header, kAll, kAll, kAll},
    {F::def, kAll, kAll, kAll},
    {F::ball_win, kAll, kAll, kAll},
    {F::kick_pwr, kAll, kAll, kAll},
    {F::speed, kAll, kAll, kAll},
    {F::exp_pwr, kAll, kAll, kAll},
    {F::body_ctrl, kAll, kAll, kAll},
    // PES16 has no physical contact: disabled and not shown, but read back.
    {F::phys_cont, kPhysicalContact, kAll, kPhysicalContact},
    {F::jump, kAll, kAll, kAll},
    {F::stamina, kAll, kAll, kAll},
    {F::gk, kAll, kAll, kAll},
    {F::catching, kAll, kAll, kAll},
    {F::clearing, kAll, kAll, kAll},
    {F::reflex, kAll, kAll, kAll},
    {F::cover, kAll, kAll, kAll},
    {F::tight_possession, kTightPossessionAggression, kTightPossessionAggression, kTightPossessionAggression},
    {F::aggression, kTightPossessionAggression, kTightPossessionAggression, kTightPossessionAggression},
};
// Catches a row added or lost, which would shift the ids of the rows after it. It does not notice
// two rows that swapped places.
static_assert(std::size(kStats) == kAbilityRowCount);
// The skill checks are addressed as first id + k, so their ids must run without a gap up to the
// last one.
static_assert(kIdLastSkill == kIdFirstSkillCheck + kSkillCount - 1);

// Physique edits kIdFirstPhysiqueEdit + 2k, in the order of their labels.
constexpr PlayerField kPhysique[] = {
    F::head_length, F::head_width,     F::head_depth, F::neck_length, F::neck_size,
    F::shoulder_height, F::shoulder_width, F::chest_size, F::waist_size, F::arm_size,
    F::arm_length, F::thigh_size,     F::calf_size,  F::leg_length,
};

// One motion edit per entry of kMotionChoices: a zero-based motion is shown
// one higher.
Conversion MotionConversion(const MotionChoice& m) { return m.zero_based ? C::PlusOne : C::Number; }

// Slot sizes are in bytes: a one-byte field gives 8, a four-byte field 32.
uint8_t WidthOf(PlayerField f) { return static_cast<uint8_t>(SlotOf(f).size * 8); }

// Left-out edition sets mean every edition, so a row that passes only `shown` is still collected
// and enabled everywhere. kNoField is tested before WidthOf because it has no slot to look up.
PlayerControl Row(ViewPage page, int id, Conversion c, PlayerField f, uint8_t items = 0,
                  EditionSet shown = kAll, EditionSet collected = kAll, EditionSet enabled = kAll) {
  return {page, id, c, f, f == kNoField ? uint8_t{0} : WidthOf(f), items, shown, collected, enabled};
}

// Skill k exists in an edition when k is below that edition's skill count, so skills are numbered
// alike in the editions and a longer list only adds at its end. With a count of 28, k = 27 is in
// the set and k = 28 is not.
EditionSet SkillEditions(int k) {
  EditionSet s;
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    if (k < SkillCountOf(e)) s.Add(e);
  }
  return s;
}

// The order of the pushes is part of the contract: CollectPlayer pairs row i with values[i], so
// whoever gathers the values has to walk the finished table and not a list of its own.
std::vector<PlayerControl> BuildPlayerControls() {
  using P = ViewPage;
  std::vector<PlayerControl> t;
  // Main window, "General Info".
  t.push_back(Row(P::Main, kIdPlayerNameEdit, C::PlayerName, kNoField));
  t.push_back(Row(P::Main, kIdPlayerIdEdit, C::Number, F::player_id));  // read-only, reads back unchanged
  t.push_back(Row(P::Main, kIdShirtNameEdit, C::ShirtName, kNoField));
  t.push_back(Row(P::Main, kIdNationEdit, C::Number, F::nationality));
  // Overrides the width Row took from the field, and must directly follow the nationality row
  // because it changes whichever row was pushed last.
  t.back().width = 16;  // 16 bits in every file: collected to what is saved
  t.push_back(Row(P::Main, kIdHeightEdit, C::Number, F::height));
  t.push_back(Row(P::Main, kIdWeightEdit, C::Number, F::weight));
  t.push_back(Row(P::Main, kIdAgeEdit, C::Number, F::age));
  t.push_back(Row(P::Main, kIdEditedPlayerCheck, C::Check, F::edited));
  t.push_back(Row(P::Main, kIdStrongFootCombo, C::Index, F::strong_foot, 2));
  t.push_back(Row(P::Main, kIdRegisteredPositionCombo, C::Index, F::reg_pos, 13));
  // No entry count is given here, since the list depends on the edition; ItemCountOf asks for it
  // when the row is shown.
  t.push_back(Row(P::Main, kIdStyleCombo, C::PlayStyle, F::play_style));

  // Stats page. Trackbars 1201..1213 follow the record's position order.
  for (int k = 0; k < kPositionCount; ++k) {
    // The cast needs the Position values to run from 0 to kPositionCount - 1 in the order of the
    // trackbar ids.
    t.push_back(Row(P::Stats, kIdFirstPositionTrackbar + k, C::Grade, PositionField(static_cast<Position>(k))));
  }
  for (int k = 0; k < kComStyleCount; ++k) t.push_back(Row(P::Stats, kIdFirstComStyleCheck + k, C::Check, ComStyleField(k)));
  for (int k = 0; k < kSkillCount; ++k) {
    // One set serves for shown, collected and enabled. A skill the edition lacks is therefore
    // neither written nor read back, and the record keeps the stored value of it.
    const EditionSet held = SkillEditions(k);
    t.push_back(Row(P::Stats, kIdFirstSkillCheck + k, C::Check, SkillField(k), 0, held, held, held));
  }
  for (int i = 0; i < static_cast<int>(std::size(kStats)); ++i) {
    const StatRow& s = kStats[i];
    // Edits lie two ids apart: entry 3, the low pass, is kIdFirstAbilityEdit + 6.
    t.push_back(Row(P::Stats, kIdFirstAbilityEdit + 2 * i, C::Number, s.field, 0, s.shown, s.collected, s.enabled));
  }
  t.push_back(Row(P::Stats, kIdWeakFootUseEdit, C::PlusOne, F::weak_foot_use));
  t.push_back(Row(P::Stats, kIdWeakFootAccuracyEdit, C::PlusOne, F::weak_foot_acc));
  t.push_back(Row(P::Stats, kIdFormEdit, C::PlusOne, F::form));
  t.push_back(Row(P::Stats, kIdInjuryResistanceEdit, C::PlusOne, F::injury_resist));

  // Appearance page.
  t.push_back(Row(P::Appearance, kIdEditedFaceCheck, C::Check, F::edited_face));
  t.push_back(Row(P::Appearance, kIdEditedHairCheck, C::Check, F::edited_hair));
  t.push_back(Row(P::Appearance, kIdEditedPhysiqueCheck, C::Check, F::edited_physique));
  t.push_back(Row(P::Appearance, kIdEditedStripCheck, C::Check, F::edited_strip));
  // Has its own conversion because checking it sets more than the one field the row names.
  t.push_back(Row(P::Appearance, kIdIsCopyCheck, C::IsCopy, F::is_copy));
  t.push_back(Row(P::Appearance, kIdModelIdEdit, C::Number, F::model_id));
  for (int k = 0; k < static_cast<int>(std::size(kPhysique)); ++k) {
    t.push_back(Row(P::Appearance, kIdFirstPhysiqueEdit + 2 * k, C::MinusSeven, kPhysique[k]));
  }
  t.push_back(Row(P::Appearance, kIdSkinColourCombo, C::SkinColour, F::skin_color));
  t.push_back(Row(P::Appearance, kIdEyeColourCombo, C::Index, F::eye_color, 11));
  t.push_back(Row(P::Appearance, kIdBootsIdEdit, C::Number, F::boots_id));
  t.push_back(Row(P::Appearance, kIdGlovesIdEdit, C::Number, F::gloves_id));
  t.push_back(Row(P::Appearance, kIdWristTapingCombo, C::Index, F::wrist_taping, 4));
  t.push_back(Row(P::Appearance, kIdGlassesStyleCombo, C::Index, F::glasses_style, 8));
  t.push_back(Row(P::Appearance, kIdGlassesColourCombo, C::Index, F::glasses_color, 8));
  t.push_back(Row(P::Appearance, kIdSleevesCombo, C::Index, F::sleeves, 3));
  t.push_back(Row(P::Appearance, kIdInnersCombo, C::Index, F::inners, 3));
  t.push_back(Row(P::Appearance, kIdSocksCombo, C::Index, F::socks, 3));
  t.push_back(Row(P::Appearance, kIdUndershortsCombo, C::Index, F::undershorts, 4));
  t.push_back(Row(P::Appearance, kIdShirttailCombo, C::Shirttail, F::shirttail, 2));
  t.push_back(Row(P::Appearance, kIdAnkleTapingCheck, C::Check, F::ankle_taping));
  t.push_back(Row(P::Appearance, kIdGlovesCheck, C::Check, F::gloves));
  for (int k = 0; k < static_cast<int>(std::size(kMotionChoices)); ++k) {
    const MotionChoice& m = kMotionChoices[k];
    t.push_back(Row(P::Appearance, kIdFirstMotionEdit + 2 * k, MotionConversion(m), m.field));
  }
  // Shown only where the edition has them, read back everywhere.
  t.push_back(Row(P::Appearance, kIdDribblingMotionEdit, C::Number, F::drib_motion, 0, kHandAttitudeDribbling));
  t.push_back(Row(P::Appearance, kIdHandCombo, C::Index, F::hand, 2, kHandAttitudeDribbling));
  t.push_back(Row(P::Appearance, kIdStarRatingEdit, C::Number, F::star_rating, 0, kStarRating));
  t.push_back(Row(P::Appearance, kIdPlayingAttitudeEdit, C::Number, F::playing_attitude, 0, kHandAttitudeDribbling));
  return t;
}

// The combo entry of a stored playing style, or -1 for a code the edition's
// list has no entry for (PES16's missing code 16 would otherwise show the
// entry of code 17 and read back as 17).
int PlayStyleEntry(int edition, uint8_t stored) {
  // The way back must give the same code, which rejects a code that merely lands on another code's
  // entry; the count rejects an entry past the end of the list. With -1 the combo has no
  // selection, and CollectValue then leaves the stored code as it is.
  const int entry = PlayStyleEntryOfStored(edition, stored);
  if (StoredPlayStyleOfEntry(edition, entry) != stored || entry >= PlayStyleCount(edition)) return -1;
  return entry;
}

// Works in one direction only: the seven numbered flags are set here together with is_copy, and
// collecting an unchecked box does not clear them.
void SetCopyFlags(PlayerRecord& r) {
  r.is_copy = 1;
  r.copy_flag1 = r.copy_flag2 = r.copy_flag3 = r.copy_flag4 = r.copy_flag5 = r.copy_flag6 = r.copy_flag7 = 1;
}

// What the edition's entry holds of a name: NameCapacity counts UTF-8 bytes,
// which also bound the UTF-16 units.
std::size_t PlayerNameCapacity(int edition) {
  // Without a positive capacity for the edition, the record's own array is the bound, less one
  // unit for the terminator.
  const int capacity = NameCapacity(edition);
  return capacity > 0 ? static_cast<std::size_t>(capacity) : kPlayerNameUnits - 1;
}

std::size_t ShirtCapacity(int edition) {
  const int capacity = ShirtNameCapacity(edition);
  return capacity > 0 ? static_cast<std::size_t>(capacity) : kShirtNameBytes - 1;
}

}  // namespace

// Built on the first call and not changed afterwards, so spans, row indices and row pointers taken
// from it stay valid until the program ends.
std::span<const PlayerControl> PlayerViewControls() {
  static const std::vector<PlayerControl> table = BuildPlayerControls();
  return table;
}

std::span<const EditionControlGroup> EditionDependentAppearanceGroups() {
  // Static, because the returned span points into it after the call is over.
  static constexpr EditionControlGroup kGroups[] = {
      {kIdStarRatingEdit, {kIdStarRatingLabel, kIdStarRatingEdit, kIdStarRatingSpin}},
      {kIdPlayingAttitudeEdit, {kIdPlayingAttitudeLabel, kIdPlayingAttitudeEdit, kIdPlayingAttitudeSpin}},
      {kIdDribblingMotionEdit, {kIdDribblingMotionLabel, kIdDribblingMotionEdit, kIdDribblingMotionSpin}},
      {kIdHandCombo, {kIdHandLabel, kIdHandCombo, 0}},
  };
  return kGroups;
}

int PlayerViewControlIndex(ViewPage page, int id) { return IndexOfControl(PlayerViewControls(), page, id); }

const PlayerControl* FindPlayerViewControl(ViewPage page, int id) {
  const int i = PlayerViewControlIndex(page, id);
  // The test comes before the cast, as -1 would turn into a huge index.
  return i < 0 ? nullptr : &PlayerViewControls()[static_cast<std::size_t>(i)];
}

// Seven entries are the colours 0 to 6; the eighth, index 7, is the custom one.
int SkinColourCount(int edition) { return KeepsCustomSkinColour(edition) ? 8 : 7; }

int ItemCountOf(const PlayerControl& c, int edition) {
  switch (c.conversion) {
    case C::SkinColour: return SkinColourCount(edition);
    case C::PlayStyle: return PlayStyleCount(edition);
    case C::Index:
    case C::Shirttail: return c.items;
    default: return 0;
  }
}

ControlValue ShowValue(const PlayerControl& c, const PlayerRecord& r, int edition) {
  switch (c.conversion) {
    case C::Index:
    case C::SkinColour:
    case C::Shirttail:
      // A stored value past the end of the list, such as 7 among seven skin colours, leaves the
      // combo without a selection instead of showing a wrong entry.
      return ControlValue::Selection(GetField(r, c.field), ItemCountOf(c, edition));
    case C::PlayStyle:
      return ControlValue::Selection(PlayStyleEntry(edition, r.play_style), PlayStyleCount(edition));
    case C::Check:
      // Any value other than 0 shows as checked, while collecting writes exactly 0 or 1.
      return ControlValue::Check(GetField(r, c.field) != 0);
    case C::IsCopy:
      return ControlValue::Check(r.is_copy != 0);
    case C::Grade:
      // A trackbar shows a grade outside its range at its nearest end.
      return ControlValue::Position(static_cast<int32_t>(std::min<uint32_t>(GetField(r, c.field), kGrades - 1)), false);
    case C::PlayerName:
      return ControlValue::Text(std::u16string(TerminatedText(r.name)));
    case C::ShirtName:
      return ControlValue::Text(ShowByteText(r.shirt_name));
    default:
      return ControlValue::Text(ShowNumberText(c.conversion, GetField(r, c.field), c.width));
  }
}

void CollectValue(const PlayerControl& c, const ControlValue& v, int edition, PlayerRecord& r) {
  // The cases below read only the members that belong to their own kind of value, so a mismatch
  // has to leave before the switch.
  if (v.kind != ValueKindOf(c.conversion)) return;
  switch (c.conversion) {
    case C::Index:
    case C::SkinColour:
      // A combo without a selection has no index worth storing, so the field keeps what it had.
      if (v.hasSelection) SetField(r, c.field, static_cast<uint32_t>(v.index));
      return;
    case C::PlayStyle:
      if (v.hasSelection) r.play_style = StoredPlayStyleOfEntry(edition, v.index);
      return;
    case C::Shirttail:
      if (v.hasSelection) r.shirttail = v.index != 0 ? 1 : 0;
      return;
    case C::Check:
      SetField(r, c.field, v.checked ? 1 : 0);
      return;
    case C::IsCopy:
      // Unchecking clears is_copy alone; the copy-settings flags stay.
      if (v.checked) {
        SetCopyFlags(r);
      } else {
        r.is_copy = 0;
      }
      return;
    case C::Grade:
      // A stored grade of 5 is shown at position 2. Writing that position back would turn 5 into 2
      // just because the player was visited, so it is stored only once the trackbar was moved.
      // Grades 0 to 2 need no such care, since their position equals the stored value.
      if (!v.moved && GetField(r, c.field) >= kGrades) return;
      SetField(r, c.field, static_cast<uint32_t>(v.index));
      return;
    case C::PlayerName: {
      const std::size_t capacity = PlayerNameCapacity(edition);
      // The same number bounds UTF-16 units and UTF-8 bytes. For accented text the bytes run out
      // first: ten "é" are ten units but twenty bytes.
      StoreText(CutText(v.text, capacity, capacity), r.name);
      return;
    }
    case C::ShirtName:
      // Text left as shown keeps the stored bytes: a name in lower case, or
      // with characters that do not narrow back, is not rewritten by a visit.
      if (v.text == ShowByteText(r.shirt_name)) return;
      CollectByteText(v.text, ShirtCapacity(edition), LetterCase::Upper, r.shirt_name);
      return;
    case C::Number:
    case C::SignedNumber:
    case C::PlusOne:
    case C::MinusSeven:
      // The present field value is read before SetField replaces it, so `r` must still hold the
      // stored number here. The stored width is looked up by edition because the file may keep
      // fewer bits than the record's field.
      SetField(r, c.field,
               CollectNumberEdit(c.conversion, v.text, GetField(r, c.field), c.width, StoredFieldBits(edition, c.field)));
      return;
    default:
      return;  // team conversions have no player field
  }
}

TextLimit TextLimitOf(const PlayerControl& c, int edition) {
  switch (c.conversion) {
    case C::PlayerName: {
      // What CollectValue keeps: the entry's bytes, and no more units than the record holds.
      const std::size_t bytes = PlayerNameCapacity(edition);
      // Only the units are lowered to what the record's array can hold with its terminator; the
      // byte bound stays that of the edition.
      return {std::min<std::size_t>(bytes, kPlayerNameUnits - 1), bytes};
    }
    case C::ShirtName: return {ShirtCapacity(edition), 0};  // one byte per character
    default: return {};
  }
}

// Works on a copy, so `stored` stays as it was until the caller puts the result in its place.
PlayerRecord CollectPlayer(const PlayerRecord& stored, std::span<const ControlValue> values, int edition) {
  PlayerRecord copy = stored;
  const auto table = PlayerViewControls();
  const std::size_t n = std::min(table.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Rows the edition does not collect still take up their position in `values`; leaving them out
    // of the list would shift each later value onto the wrong row.
    if (table[i].collected.Has(edition)) CollectValue(table[i], values[i], edition, copy);
  }
  // Set without comparing, so a record collected with no edits is marked as changed too.
  copy.changed = 1;
  return copy;
}

std::vector<ControlWrite> ShowPlayerWrites(const PlayerRecord& r, int edition) {
  std::vector<ControlWrite> writes;
  for (const PlayerControl& c : PlayerViewControls()) {
    // Hidden rows are skipped, so positions here do not match table positions. Each write carries
    // its page and id for that reason, and the list cannot serve as the values of CollectPlayer.
    if (c.shown.Has(edition)) writes.push_back({c.page, c.id, ShowValue(c, r, edition)});
  }
  return writes;
}

bool NormaliseSkinColour(PlayerRecord& stored, int edition) {
  // Has to run before the record is shown: these editions list seven colours, and a 7 would leave
  // the combo empty. Only the value 7 is replaced; other values out of range are left alone.
  if (KeepsCustomSkinColour(edition) || stored.skin_color != 7) return false;
  stored.skin_color = 0;
  stored.changed = 1;
  return true;
}

std::vector<ControlWrite> RandomizeMotion(int edition, const RandomSource& random) {
  std::vector<ControlWrite> writes;
  for (int k = 0; k < static_cast<int>(std::size(kMotionChoices)); ++k) {
    // Must be at least 1, because it is the divisor of the remainder below.
    const uint32_t n = static_cast<uint32_t>(MotionCountOf(kMotionChoices[k], edition));
    // With n = 100, a random 250 leaves 50 and shows 51; the results run from 1 to n. These are
    // shown values, so a zero-based motion is stored one lower when it is collected.
    const uint32_t shown = 1 + random() % n;
    writes.push_back({ViewPage::Appearance, kIdFirstMotionEdit + 2 * k, ControlValue::Text(FormatNumber(shown))});
  }
  return writes;
}

std::vector<ControlWrite> CreatedPlayerPreset(int edition, const RandomSource& random) {
  using P = ViewPage;
  // Physique edit k of kPhysique.
  auto text = [](int k, const char16_t* t) {
    return ControlWrite{P::Appearance, kIdFirstPhysiqueEdit + 2 * k, ControlValue::Text(t)};
  };
  // Neck length, neck size, shoulder height, arm size and arm length are not written, so their
  // edits keep the values of the player on screen.
  std::vector<ControlWrite> writes = {
      text(0, u"7"),    // head length
      text(1, u"7"),    // head width
      text(2, u"7"),    // head depth
      text(6, u"-7"),   // shoulder width
      text(7, u"7"),    // chest size
      text(8, u"-7"),   // waist size
      text(11, u"7"),   // thigh size
      text(12, u"7"),   // calf size
      text(13, u"7"),   // leg length
      {P::Appearance, kIdSkinColourCombo, ControlValue::Selection(7, SkinColourCount(edition))},  // "Custom"
  };
  for (ControlWrite& w : RandomizeMotion(edition, random)) writes.push_back(std::move(w));
  writes.push_back({P::Main, kIdEditedPlayerCheck, ControlValue::Check(true)});
  // Entry 1 of the two, which CollectValue stores as shirttail 1.
  writes.push_back({P::Appearance, kIdShirttailCombo, ControlValue::Selection(1, 2)});  // "Untucked"
  return writes;
}

}  // namespace zem
