/*
 * Turns player records into control values with ShowValue, reads them back with CollectValue or
 * CollectPlayer, and compares the result with the record, across editions 16 to 21. The control
 * table drives this: ShownValues yields one value per row in table order, CollectPlayer takes its
 * values in that order, and PlayerViewControlIndex finds the place of a page and id in it.
 * Expected ids, ranges and lengths are written out as literals, so a shifted table row or a
 * changed limit shows up as a failure. Tests share no changing state; each starts from NewPlayer,
 * and the Collect helper works on its own copy. The last two tests check lists of control writes
 * made from a random source that the test supplies.
 */
#include "views/player_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codecs/player_tables.h"
#include "views/view_text.h"

namespace zem {
namespace {

using F = PlayerField;
using P = ViewPage;
using V = ControlValue;

// A missing row fails the running test but still gives the caller a valid reference, so the rest
// of the test runs on an empty row instead of through a null pointer. EXPECT_NE is used because
// ASSERT_NE returns without a value and compiles only in functions returning void.
const PlayerControl& Control(ViewPage page, int id) {
  const PlayerControl* c = FindPlayerViewControl(page, id);
  EXPECT_NE(c, nullptr) << id;
  static const PlayerControl none{};
  return c ? *c : none;
}

// Collects one value into a copy of `stored` and returns the copy.
PlayerRecord Collect(ViewPage page, int id, const ControlValue& v, int edition, PlayerRecord stored) {
  CollectValue(Control(page, id), v, edition, stored);
  return stored;
}

// Rows the edition hides get a value too. Leaving them out would shift the later values against
// their rows, because the values carry no id and are matched to the table by position.
std::vector<ControlValue> ShownValues(const PlayerRecord& r, int edition) {
  std::vector<ControlValue> values;
  for (const PlayerControl& c : PlayerViewControls()) values.push_back(ShowValue(c, r, edition));
  return values;
}

// Guards the table against copy and paste slips. Ids are unique per page, not overall, so the set
// holds pairs of page and id. A second row for the same field would be just as harmful: both would
// be collected, and the later one would overwrite what the user entered in the other.
TEST(PlayerViewControls, EveryRowNamesAFieldOfItsWidthOnce) {
  std::set<std::pair<P, int>> ids;
  std::set<int> fields;
  for (const PlayerControl& c : PlayerViewControls()) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(ids.insert({c.page, c.id}).second) << "id used twice on a page";
    EXPECT_TRUE(c.collected.Contains(c.shown)) << "a shown control is always read back";
    // The two text conversions are stored as strings and have no numbered field, which the table
    // marks with width 0. They must leave the loop here, before the field is used as an index.
    const bool text = c.conversion == Conversion::PlayerName || c.conversion == Conversion::ShirtName;
    if (text) {
      EXPECT_EQ(c.width, 0);
      continue;
    }
    // ASSERT, not EXPECT: the lines below look up the slot and the name of the field, which needs
    // a field number inside the range.
    ASSERT_LT(int(c.field), kPlayerFieldCount);
    // The nationality is read to the 16 bits every file holds.
    EXPECT_EQ(c.width, c.field == PlayerField::nationality ? 16u : SlotOf(c.field).size * 8) << FieldName(c.field);
    EXPECT_TRUE(fields.insert(int(c.field)).second) << FieldName(c.field) << " has two controls";
  }
  // What no control shows: kept as the file has it.
  std::set<std::string> without;
  // Builds the complement of the fields seen above. A field added to the record without a control
  // turns up in this set and fails the test until it gets a control or is listed as one that has
  // none.
  for (int f = 0; f < kPlayerFieldCount; ++f) {
    if (!fields.count(f)) without.insert(FieldName(static_cast<PlayerField>(f)));
  }
  // The seven copy flags have no row of their own, yet a collect can still set them: the IsCopy
  // conversion of control 1405 writes them when the box is checked.
  const std::set<std::string> expected = {"aux_flag",   "copy_flag1", "copy_flag2",   "copy_flag3",   "copy_flag4",
                                          "copy_flag5", "copy_flag6", "copy_flag7",   "strip_extra1", "strip_extra2",
                                          "strip_extra3"};
  EXPECT_EQ(without, expected);
}

// The cases name ids and fields outright instead of taking them from the table. If a run of rows
// such as 1201 to 1213 slipped by one, the table would still agree with itself, but 1206 would no
// longer give the DMF grade.
TEST(PlayerViewControls, ControlsAreOnTheirPagesWithTheirFields) {
  struct Case {
    P page;
    int id;
    PlayerField field;
    Conversion conversion;
  };
  const Case cases[] = {
      {P::Main, 1129, F::player_id, Conversion::Number},
      {P::Main, 1136, F::nationality, Conversion::Number},
      {P::Main, 1139, F::reg_pos, Conversion::Index},
      {P::Stats, 1201, PositionField(kPosCF), Conversion::Grade},
      {P::Stats, 1206, PositionField(kPosDMF), Conversion::Grade},
      {P::Stats, 1213, PositionField(kPosGK), Conversion::Grade},
      {P::Stats, 1220, ComStyleField(6), Conversion::Check},
      {P::Stats, 1641, SkillField(40), Conversion::Check},
      {P::Stats, 1250, F::atk, Conversion::Number},
      {P::Stats, 1280, F::phys_cont, Conversion::Number},
      {P::Stats, 1294, F::cover, Conversion::Number},
      {P::Stats, 1298, F::aggression, Conversion::Number},
      {P::Stats, 1300, F::weak_foot_use, Conversion::PlusOne},
      {P::Stats, 1306, F::injury_resist, Conversion::PlusOne},
      {P::Appearance, 1405, F::is_copy, Conversion::IsCopy},
      {P::Appearance, 1407, F::head_length, Conversion::MinusSeven},
      {P::Appearance, 1413, F::neck_length, Conversion::MinusSeven},
      {P::Appearance, 1433, F::leg_length, Conversion::MinusSeven},
      {P::Appearance, 1459, F::undershorts, Conversion::Index},
      {P::Appearance, 1456, F::shirttail, Conversion::Shirttail},
      {P::Appearance, 1512, F::penalty_kick_motion, Conversion::PlusOne},
      {P::Appearance, 1514, F::celebration1, Conversion::Number},
      {P::Appearance, 1522, F::hand, Conversion::Index},
      {P::Appearance, 3004, F::playing_attitude, Conversion::Number},
  };
  for (const Case& c : cases) {
    const PlayerControl& row = Control(c.page, c.id);
    EXPECT_EQ(row.field, c.field) << c.id;
    EXPECT_EQ(row.conversion, c.conversion) << c.id;
  }
  // Ids are looked up on their own page only.
  EXPECT_EQ(FindPlayerViewControl(P::Main, 1250), nullptr);
}

// Stored values that each kind of control can show.
std::vector<uint32_t> ShowableValues(const PlayerControl& c, int edition) {
  // Values are chosen by conversion, because a control can show only part of what its field can
  // store. Number values sit on both sides of the sign bit, such as 127 and 128 for 8 bits or
  // 0x7FFFFFFF and 0x80000000 for 32, to catch a value that passes through a signed type on its
  // way.
  switch (c.conversion) {
    case Conversion::Number:
    case Conversion::PlusOne:
    case Conversion::MinusSeven:
      if (c.width == 8) return {0, 1, 40, 99, 127, 128, 254, 255};
      if (c.width == 16) return {0, 1, 7, 14, 999, 32767, 32768, 65535};
      return {0, 1, 7, 14, 65535, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    // The entry number is not the stored code in every edition, so each entry is translated. In
    // edition 16, entry 16 stands for code 17.
    case Conversion::PlayStyle: {
      std::vector<uint32_t> v;
      for (int e = 0; e < PlayStyleCount(edition); ++e) v.push_back(StoredPlayStyleOfEntry(edition, e));
      return v;
    }
    // For these lists the stored value is the entry number itself, so counting up to the edition's
    // item count gives the values that have an entry.
    case Conversion::Index:
    case Conversion::SkinColour:
    case Conversion::Shirttail: {
      std::vector<uint32_t> v;
      for (int e = 0; e < ItemCountOf(c, edition); ++e) v.push_back(e);
      return v;
    }
    case Conversion::Grade: return {0, 1, 2};
    default: return {0, 1};  // checks
  }
}

TEST(PlayerView, EveryShowableValueShowsAndReadsBackAsItself) {
  for (int edition = 16; edition <= 21; ++edition) {
    for (const PlayerControl& c : PlayerViewControls()) {
      // Hidden controls are not written, so there is nothing to show in them. Rows of width 0 are
      // the two texts, which have no field to set and are covered by the next test.
      if (!c.shown.Has(edition) || c.width == 0) continue;
      for (uint32_t value : ShowableValues(c, edition)) {
        // A number's edit holds what the edition's entry can store.
        if (ValueKindOf(c.conversion) == ValueKind::Text &&
            value > StoredNumberRange(c.conversion, c.width, StoredFieldBits(edition, c.field)).high) {
          continue;
        }
        SCOPED_TRACE(testing::Message() << "PES" << edition << " control " << c.id << " value " << value);
        PlayerRecord r = NewPlayer();
        SetField(r, c.field, value);
        const ControlValue shown = ShowValue(c, r, edition);
        // Read back into a record holding another value, so the value must
        // come from the control.
        PlayerRecord other = NewPlayer();
        // The starting value must differ from the one under test, or a collect that did nothing
        // would pass: 1 starts from 2, and other values start from 1.
        SetField(other, c.field, value == 1 ? 2 : 1);
        // The line above would start a checked box from 2. The flag gets its plain opposite
        // instead, so 1 is read over 0 and 0 over 1.
        if (c.conversion == Conversion::IsCopy) other.is_copy = value ? 0 : 1;
        CollectValue(c, shown, edition, other);
        EXPECT_EQ(GetField(other, c.field), value);
      }
    }
  }
}

// The texts are collected into a new player, not into the record they came from, so they can
// arrive only through the control values. The shirt names hold no lower-case letters because a
// shirt name that differs from the stored one is upper-cased when collected and would not come
// back as itself.
TEST(PlayerView, TextsShowAndReadBackAsThemselves) {
  const std::u16string names[] = {u"", u"L. Messi", u"\u00C9mile Fran\u00E7ois", u"\u30C6\u30B9\u30C8",
                                  u"a\U0001F600b"};
  const char* shirts[] = {"", "MESSI", "O'NEIL-2", "\xC9MILE", "\x80\x8A\x9F"};
  for (int edition = 16; edition <= 21; ++edition) {
    for (const std::u16string& name : names) {
      PlayerRecord r = NewPlayer();
      StoreText(name, r.name);
      const PlayerRecord back = CollectPlayer(NewPlayer(), ShownValues(r, edition), edition);
      EXPECT_EQ(TerminatedText(back.name), name) << edition;
    }
    for (const char* shirt : shirts) {
      PlayerRecord r = NewPlayer();
      std::strncpy(r.shirt_name, shirt, kShirtNameBytes - 1);
      const PlayerRecord back = CollectPlayer(NewPlayer(), ShownValues(r, edition), edition);
      EXPECT_STREQ(back.shirt_name, shirt) << edition;
    }
  }
}

TEST(PlayerView, AShownPlayerCollectsToItself) {
  // A player with every field at a value of its own survives show and collect
  // unchanged, its bookkeeping included, and is marked changed.
  for (int edition = 16; edition <= 21; ++edition) {
    PlayerRecord r = NewPlayer();
    for (int f = 0; f < kPlayerFieldCount; ++f) SetField(r, static_cast<PlayerField>(f), 0);
    r.player_id = 0xFFFFFFFF;
    r.nationality = 65535;
    r.height = 255;
    r.atk = 120;
    r.reg_pos = 14;         // no entry
    r.eye_color = 12;       // no entry
    r.positions[3] = 7;     // no grade
    r.form = 255;
    r.neck_size = 40;
    // Colour 7 survives only where the edition keeps it as the custom colour. Elsewhere it has no
    // entry to select, so an ordinary colour is used.
    r.skin_color = KeepsCustomSkinColour(edition) ? 7 : 5;
    // Code 16 is the gap in the list of edition 16, while 30 lies past the end of the lists of the
    // later editions. Both lead to a combo without a selection, which must not disturb the stored
    // code.
    r.play_style = edition == 16 ? 16 : 30;  // no entry
    r.copy_flag3 = 1;
    r.is_copy = 1;
    r.star_rating = 6;
    StoreText(u"A. N\u00E4me", r.name);
    std::strcpy(r.shirt_name, "n\xE4me");  // lower case kept by a visit
    r.team_index = 3;
    r.slot = 9;
    std::vector<ControlValue> values = ShownValues(r, edition);
    const PlayerRecord back = CollectPlayer(r, values, edition);
    // PlayersEqual passes over the copy flags and the changed mark, so it can hold although the
    // collect altered both. The lines below check these and the bookkeeping one by one.
    EXPECT_TRUE(PlayersEqual(back, r)) << edition;
    EXPECT_EQ(std::memcmp(back.positions, r.positions, sizeof r.positions), 0);
    EXPECT_STREQ(back.shirt_name, r.shirt_name);
    EXPECT_EQ(back.copy_flag1, 1);  // "Is a copy?" reads checked: every copy flag (which equality ignores)
    EXPECT_EQ(back.changed, 1);
    EXPECT_EQ(back.team_index, 3);
    EXPECT_EQ(back.slot, 9);
  }
}

TEST(PlayerView, OffsetsOfTheShownValues) {
  struct Case {
    P page;
    int id;
    uint32_t stored;
    const char16_t* shown;
  };
  const Case cases[] = {
      {P::Stats, 1300, 0, u"1"},     {P::Stats, 1300, 3, u"4"},      {P::Stats, 1302, 2, u"3"},
      {P::Stats, 1304, 7, u"8"},     {P::Stats, 1306, 0, u"1"},      {P::Appearance, 1407, 0, u"-7"},
      {P::Appearance, 1407, 3, u"-4"}, {P::Appearance, 1433, 14, u"7"}, {P::Appearance, 1500, 0, u"1"},
      {P::Appearance, 1510, 19, u"20"}, {P::Appearance, 1514, 0, u"0"}, {P::Appearance, 1516, 161, u"161"},
      {P::Appearance, 1519, 3, u"3"}, {P::Appearance, 3001, 5, u"5"},  {P::Appearance, 3004, 2, u"2"},
      {P::Stats, 1250, 99, u"99"},   {P::Stats, 1250, 120, u"120"},  {P::Main, 1129, 0xFFFFFFFF, u"4294967295"},
      {P::Appearance, 1406, 0x80000000, u"2147483648"},
  };
  // Each case runs both ways through the same row. Control 1300 adds one, so stored 3 shows as
  // "4"; control 1407 subtracts seven, so stored 3 shows as "-4", and reading those texts gives 3
  // again. The id 0xFFFFFFFF must show as 4294967295 and not as -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const PlayerControl& row = Control(c.page, c.id);
    PlayerRecord r = NewPlayer();
    SetField(r, row.field, c.stored);
    EXPECT_EQ(ShowValue(row, r, 21), V::Text(c.shown));
    EXPECT_EQ(GetField(Collect(c.page, c.id, V::Text(c.shown), 21, NewPlayer()), row.field), c.stored);
  }
}

// A typed number is read whole (saturating) and clamped to what the
// edition's entry stores for the field: never wrapped into its low bits.
TEST(PlayerView, NumbersReadWholeThenClampToTheStoredRange) {
  struct Case {
    P page;
    int id;
    const char16_t* text;
    uint32_t stored;
  };
  // Reading takes the offset off first and clamps afterwards. In 1407, "7" becomes 7 + 7 = 14,
  // while "99" becomes 106 and is clamped to 15, the most the entry holds. In 1300, an empty text
  // reads as 0, becomes -1 and is clamped to 0. In " 42abc" the leading space is skipped and
  // reading stops at the first letter.
  const Case cases[] = {
      {P::Main, 1132, u"99999999999999999999", 255},      {P::Main, 1132, u"-5", 0},
      {P::Main, 1132, u" 42abc", 42},                     {P::Main, 1132, u"300", 255},
      {P::Main, 1132, u"999", 255},                       {P::Main, 1132, u"255", 255},
      {P::Main, 1132, u"abc", 0},                         {P::Main, 1136, u"99999999999999999999", 0xFFFF},
      {P::Main, 1136, u"70000", 0xFFFF},
      {P::Appearance, 1406, u"4294967295", 0xFFFFFFFF},   {P::Appearance, 1406, u"-1", 0},
      {P::Appearance, 1437, u" 16383", 16383},            {P::Stats, 1300, u"0", 0},  // shown 0 is below 1
      {P::Stats, 1300, u"99999999999999999999", 3},       {P::Stats, 1300, u"", 0},
      {P::Appearance, 1407, u"7", 14},
      {P::Appearance, 1407, u"-7", 0},                     {P::Appearance, 1407, u"-99999999999999999999", 0},
      {P::Appearance, 1407, u"99", 15},
  };
  for (const Case& c : cases) {
    const PlayerControl& row = Control(c.page, c.id);
    EXPECT_EQ(GetField(Collect(c.page, c.id, V::Text(c.text), 20, NewPlayer()), row.field), c.stored)
        << c.id << " " << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

// Every number edit of every edition: one past either end of the range the
// edition's entry stores collects to that end, the ends themselves to
// themselves.
TEST(PlayerView, EveryNumberEditClampsToItsEditionsRange) {
  for (int edition = 16; edition <= 21; ++edition) {
    for (const PlayerControl& c : PlayerViewControls()) {
      if (ValueKindOf(c.conversion) != ValueKind::Text || c.width == 0 || !c.collected.Has(edition)) continue;
      if (c.id == 1129) continue;  // the read-only player id
      const NumberRange range = StoredNumberRange(c.conversion, c.width, StoredFieldBits(edition, c.field));
      // The number shown for a stored 0 is the offset of the conversion: 1 for PlusOne, -7 for
      // MinusSeven, 0 for a plain number. Adding it turns a stored value into the text a user
      // would type. For 1300 with a stored range of 0 to 3, one past the high end is typed as 4 +
      // 1 = 5 and must collect to 3.
      const int64_t offset = ParseNumber(ShowNumberText(c.conversion, 0, c.width));
      SCOPED_TRACE(testing::Message() << "PES" << edition << " control " << c.id);
      // The ends are kept in 64 bits because a 32-bit field has 0xFFFFFFFF as its high end, and
      // adding 1 or 1000 to that would wrap around in 32 bits.
      const struct {
        int64_t typed;
        int64_t stored;
      } kEnds[] = {{range.low - 1, range.low}, {range.low, range.low}, {range.high, range.high},
                   {range.high + 1, range.high}, {range.high + 1000, range.high}};
      for (const auto& end : kEnds) {
        PlayerRecord r = NewPlayer();
        // The record starts one above the low end, so a collect that left the field alone is
        // caught when the low end is expected.
        SetField(r, c.field, static_cast<uint32_t>(range.low + 1));
        CollectValue(c, V::Text(FormatNumber(end.typed + offset)), edition, r);
        // GetField is compared as an unsigned 32-bit number, so a negative end is cast to the same
        // form: -128 becomes 0xFFFFFF80.
        EXPECT_EQ(GetField(r, c.field), static_cast<uint32_t>(end.stored)) << "typed " << end.typed + offset;
      }
    }
  }
  // The ranges themselves follow the entry's bits, not the record's.
  EXPECT_EQ(StoredNumberRange(Conversion::Number, 8, 6), (NumberRange{0, 63}));
  EXPECT_EQ(StoredNumberRange(Conversion::Number, 8, 8), (NumberRange{0, 255}));
  EXPECT_EQ(StoredNumberRange(Conversion::SignedNumber, 8, 8), (NumberRange{-128, 127}));
  // The sign counts only when the entry is as wide as the field. With 8 bits the range is -128 to
  // 127; with 6 bits it is 0 to 63, the same as for an unsigned number.
  EXPECT_EQ(StoredNumberRange(Conversion::SignedNumber, 8, 6), (NumberRange{0, 63}));
  EXPECT_EQ(StoredNumberRange(Conversion::Number, 32, 32), (NumberRange{0, 0xFFFFFFFFll}));
}

// The name and shirt name edits take, as they are typed, exactly what a
// collect stores in the edition: a long name is neither shown whole and saved
// cut, nor cut shorter than the entry holds.
TEST(PlayerView, TheTextEditsTakeWhatTheEditionStores) {
  // The texts meet the byte limits in different ways. With 45 bytes, the two-byte letters alone
  // fill 44, and with an "A" in front they fill all 45. With 60 bytes it is the other way round:
  // 60 and 59. The twenty three-byte letters fit 60 exactly and are cut to fifteen by 45.
  const std::u16string typed[] = {std::u16string(75, u'x'), std::u16string(50, u'\u00E9'),
                                  std::u16string(20, u'\u30C6'), u"A" + std::u16string(40, u'\xE4')};
  for (int edition = 16; edition <= 21; ++edition) {
    for (const std::u16string& text : typed) {
      SCOPED_TRACE(testing::Message() << "PES" << edition << " " << text.size());
      // The same long text goes through the edit's own limit and, unlimited, through the collect;
      // both must cut at the same place. Collecting the fitted text once more shows that it is not
      // cut a second time.
      const std::u16string name = FitTypedText(TextLimitOf(Control(P::Main, 1131), edition), u"", text);
      const PlayerRecord r = Collect(P::Main, 1131, V::Text(text), edition, NewPlayer());
      EXPECT_EQ(std::u16string(TerminatedText(r.name)), name);
      const PlayerRecord again = Collect(P::Main, 1131, V::Text(name), edition, NewPlayer());
      EXPECT_EQ(std::u16string(TerminatedText(again.name)), name);
    }
    const std::u16string shirt = FitTypedText(TextLimitOf(Control(P::Main, 1130), edition), u"", std::u16string(30, u'S'));
    const PlayerRecord r = Collect(P::Main, 1130, V::Text(std::u16string(30, u'S')), edition, NewPlayer());
    EXPECT_EQ(ShowByteText(r.shirt_name), shirt) << edition;
    EXPECT_EQ(shirt.size(), static_cast<std::size_t>(ShirtNameCapacity(edition))) << edition;
  }
  EXPECT_EQ(TextLimitOf(Control(P::Main, 1132), 21).units, 0u);  // a number: no text bound
}

TEST(PlayerView, AComboWithoutSelectionKeepsTheStoredValue) {
  struct Case {
    P page;
    int id;
    uint32_t stored;
    int edition;
  };
  const Case cases[] = {
      {P::Appearance, 1436, 12, 21},  // eye colour 12: the list has 11
      {P::Main, 1139, 14, 21},        // registered position 14: the list has 13
      {P::Main, 1138, 2, 18},
      {P::Appearance, 1456, 3, 19},   // shirttail would have read back as 1
      {P::Appearance, 1459, 9, 17},
      {P::Appearance, 1522, 5, 16},   // hidden in PES16, still read
      {P::Main, 1140, 19, 16},        // PES16 list A has no entry for code 19
      {P::Main, 1140, 25, 20},
  };
  for (const Case& c : cases) {
    // ShowValue gives no selection for a code without an entry, and the collect must take that as
    // "leave it alone", not as entry 0 or -1. This is checked for the single control and then for
    // the whole player, where the other rows are collected as well.
    SCOPED_TRACE(c.id);
    const PlayerControl& row = Control(c.page, c.id);
    PlayerRecord r = NewPlayer();
    SetField(r, row.field, c.stored);
    const ControlValue shown = ShowValue(row, r, c.edition);
    EXPECT_FALSE(shown.hasSelection);
    EXPECT_EQ(GetField(Collect(c.page, c.id, shown, c.edition, r), row.field), c.stored);
    EXPECT_TRUE(PlayersEqual(CollectPlayer(r, ShownValues(r, c.edition), c.edition), r));
    // A selection the user makes is taken.
    EXPECT_EQ(GetField(Collect(c.page, c.id, V::Selection(1, 22), c.edition, r), row.field), 1u);
  }
}

// Grades run from 0 to 2, so a stored 5 is drawn at position 2 and the position alone cannot tell
// the two apart. The second argument says whether the user moved the bar: unmoved, the 5 stays;
// moved to the same place, it becomes 2.
TEST(PlayerView, ATrackbarKeepsAGradeItCannotShowUntilMoved) {
  const PlayerControl& cf = Control(P::Stats, 1201);
  PlayerRecord r = NewPlayer();
  r.positions[kPosCF] = 5;
  const ControlValue shown = ShowValue(cf, r, 20);
  EXPECT_EQ(shown, V::Position(2, false));  // the trackbar's end
  EXPECT_EQ(Collect(P::Stats, 1201, shown, 20, r).positions[kPosCF], 5);
  EXPECT_EQ(Collect(P::Stats, 1201, V::Position(2, true), 20, r).positions[kPosCF], 2);
  EXPECT_EQ(Collect(P::Stats, 1201, V::Position(1, true), 20, r).positions[kPosCF], 1);
  // A showable grade follows the position whether or not it was moved (a
  // tool that writes the pages need not say so).
  r.positions[kPosCF] = 1;
  EXPECT_EQ(Collect(P::Stats, 1201, V::Position(2, false), 20, r).positions[kPosCF], 2);
}

TEST(PlayerView, AValueOfTheWrongKindKeepsTheStoredValue) {
  PlayerRecord r = NewPlayer();
  r.height = 181;
  r.eye_color = 3;
  EXPECT_EQ(Collect(P::Main, 1132, V::Check(true), 20, r).height, 181);
  EXPECT_EQ(Collect(P::Appearance, 1436, V::Text(u"7"), 20, r).eye_color, 3);
  // Missing values (a short span) keep the stored record.
  const PlayerRecord back = CollectPlayer(r, {}, 20);
  EXPECT_TRUE(PlayersEqual(back, r));
  // The mark is set by the collect itself, not by a comparison: the record counts as changed
  // although no value was read.
  EXPECT_EQ(back.changed, 1);
}

TEST(PlayerView, EditionsShowAndCollectTheirControls) {
  struct Case {
    P page;
    int id;
    EditionSet shown, collected, enabled;
  };
  const EditionSet all = kEveryEdition;
  const Case cases[] = {
      {P::Stats, 1280, EditionRange(17, 21), all, EditionRange(17, 21)},
      {P::Stats, 1296, EditionRange(20, 21), EditionRange(20, 21), EditionRange(20, 21)},
      {P::Stats, 1298, EditionRange(20, 21), EditionRange(20, 21), EditionRange(20, 21)},
      {P::Stats, 1628, all, all, all},                                                      // skill 27
      {P::Stats, 1629, EditionRange(19, 21), EditionRange(19, 21), EditionRange(19, 21)},  // skill 28
      {P::Stats, 1639, EditionRange(19, 21), EditionRange(19, 21), EditionRange(19, 21)},  // skill 38
      {P::Stats, 1640, EditionRange(20, 21), EditionRange(20, 21), EditionRange(20, 21)},
      {P::Stats, 1641, EditionRange(20, 21), EditionRange(20, 21), EditionRange(20, 21)},
      {P::Appearance, 1519, EditionRange(20, 21), all, all},
      {P::Appearance, 1522, EditionRange(20, 21), all, all},
      {P::Appearance, 3001, EditionRange(19, 21), all, all},
      {P::Appearance, 3004, EditionRange(20, 21), all, all},
      {P::Main, 1131, all, all, all},
  };
  // The three sets are separate because they answer different questions. Control 1519 is shown
  // only from edition 20 but collected in all of them, so its value is still read where it is
  // hidden. Control 1296 is neither shown nor collected before edition 20, so there the stored
  // value stays.
  for (const Case& c : cases) {
    const PlayerControl& row = Control(c.page, c.id);
    EXPECT_EQ(row.shown.bits, c.shown.bits) << c.id;
    EXPECT_EQ(row.collected.bits, c.collected.bits) << c.id;
    EXPECT_EQ(row.enabled.bits, c.enabled.bits) << c.id;
  }
}

TEST(PlayerView, HiddenControlsAreNotWrittenButStillRead) {
  // PES16: 1280 keeps its text and is read from it; skill 30 and 1296 are
  // neither written nor read.
  PlayerRecord r = NewPlayer();
  // The stored values differ from the ones put into the controls below, so each result tells where
  // it came from: 40 and 3 from a control, 1 and 66 from the record.
  r.phys_cont = 0;
  r.skills[30] = 1;
  r.tight_possession = 66;
  r.drib_motion = 2;
  std::vector<ControlValue> values = ShownValues(NewPlayer(), 16);
  const auto at = [&](P page, int id) -> ControlValue& { return values[std::size_t(PlayerViewControlIndex(page, id))]; };
  at(P::Stats, 1280) = V::Text(u"40");
  at(P::Stats, 1631) = V::Check(false);
  at(P::Stats, 1296) = V::Text(u"77");
  at(P::Appearance, 1519) = V::Text(u"3");
  const PlayerRecord back = CollectPlayer(r, values, 16);
  EXPECT_EQ(back.phys_cont, 40);
  EXPECT_EQ(back.skills[30], 1);
  EXPECT_EQ(back.tight_possession, 66);
  EXPECT_EQ(back.drib_motion, 3);

  std::set<int> written;
  for (const ControlWrite& w : ShowPlayerWrites(r, 16)) written.insert(w.id);
  for (int id : {1280, 1296, 1298, 1629, 1641, 1519, 1522, 3001, 3004}) EXPECT_FALSE(written.count(id)) << id;
  for (int id : {1250, 1628, 1131, 1405, 1514}) EXPECT_TRUE(written.count(id)) << id;
  // Edition 19 lies on a border: skill 38 (1639) is already written, while skill 39 (1640) waits
  // for edition 20.
  written.clear();
  for (const ControlWrite& w : ShowPlayerWrites(r, 19)) written.insert(w.id);
  for (int id : {1280, 1639, 3001}) EXPECT_TRUE(written.count(id)) << id;
  for (int id : {1640, 1296, 1519, 3004}) EXPECT_FALSE(written.count(id)) << id;
}

TEST(PlayerView, PlayingStylesOfPes16SkipCode16) {
  struct Case {
    int edition;
    uint8_t stored;
    int entry;  // -1: no selection
  };
  const Case cases[] = {
      {16, 15, 15}, {16, 16, -1}, {16, 17, 16}, {16, 18, 17}, {16, 19, -1},
      {17, 16, 16}, {17, 17, 17}, {17, 18, -1}, {19, 17, 17}, {19, 21, 21}, {21, 21, 21}, {21, 22, -1},
  };
  const PlayerControl& style = Control(P::Main, 1140);
  // In edition 16 the codes up to 15 equal their entries, 16 has none, and 17 and 18 move down to
  // entries 16 and 17. Codes without an entry go through the same round trip and must come back
  // unchanged too.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PES" << c.edition << " stored " << int(c.stored));
    PlayerRecord r = NewPlayer();
    r.play_style = c.stored;
    const ControlValue shown = ShowValue(style, r, c.edition);
    EXPECT_EQ(shown.hasSelection ? shown.index : -1, c.entry);
    EXPECT_EQ(Collect(P::Main, 1140, shown, c.edition, r).play_style, c.stored);
  }
  // Entries chosen in PES16: 15 "Build Up" is 15, the goalkeepers 17 and 18.
  EXPECT_EQ(Collect(P::Main, 1140, V::Selection(15, 18), 16, NewPlayer()).play_style, 15);
  EXPECT_EQ(Collect(P::Main, 1140, V::Selection(16, 18), 16, NewPlayer()).play_style, 17);
  EXPECT_EQ(Collect(P::Main, 1140, V::Selection(17, 18), 16, NewPlayer()).play_style, 18);
  // The same entry means another code here: entry 16 is code 17 in edition 16 but code 16 in
  // edition 20, so an entry can be translated only together with its edition.
  EXPECT_EQ(Collect(P::Main, 1140, V::Selection(16, 22), 20, NewPlayer()).play_style, 16);
}

TEST(PlayerView, SkinColourSevenIsCustomOnlyInPes16AndPes17) {
  const PlayerControl& skin = Control(P::Appearance, 1435);
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    PlayerRecord r = NewPlayer();
    r.skin_color = 7;
    const bool custom = edition <= 17;
    // Normalising comes before showing. Where 7 is not the custom colour, the record itself is set
    // to 0 and marked changed, and the return value reports it. The combo then has an entry to
    // select; without this step it would have none.
    EXPECT_EQ(NormaliseSkinColour(r, edition), !custom);
    EXPECT_EQ(r.skin_color, custom ? 7 : 0);
    EXPECT_EQ(r.changed, custom ? 0 : 1);
    EXPECT_EQ(ShowValue(skin, r, edition), V::Selection(custom ? 7 : 0, 8));
    // Another colour is left alone.
    PlayerRecord other = NewPlayer();
    other.skin_color = 6;
    EXPECT_FALSE(NormaliseSkinColour(other, edition));
    EXPECT_EQ(other.changed, 0);
  }
}

TEST(PlayerView, IsACopySetsEveryCopyFlagAndClearsOnlyItsOwn) {
  PlayerRecord r = NewPlayer();
  r.is_copy = 1;
  r.copy_flag2 = r.copy_flag5 = 1;
  // The box works differently each way. Unchecking clears is_copy alone and leaves flags 2 and 5
  // as stored, while checking sets all eight. Unchecking and checking again therefore does not
  // restore the earlier flags.
  const PlayerRecord unchecked = Collect(P::Appearance, 1405, V::Check(false), 18, r);
  EXPECT_EQ(unchecked.is_copy, 0);
  EXPECT_EQ(unchecked.copy_flag2, 1);
  EXPECT_EQ(unchecked.copy_flag5, 1);
  EXPECT_EQ(unchecked.copy_flag1, 0);
  const PlayerRecord checked = Collect(P::Appearance, 1405, V::Check(true), 18, NewPlayer());
  for (uint8_t flag : {checked.is_copy, checked.copy_flag1, checked.copy_flag2, checked.copy_flag3, checked.copy_flag4,
                       checked.copy_flag5, checked.copy_flag6, checked.copy_flag7}) {
    EXPECT_EQ(flag, 1);
  }
}

TEST(PlayerView, ShirttailReadsAnyEntryButTheFirstAsUntucked) {
  EXPECT_EQ(Collect(P::Appearance, 1456, V::Selection(1, 2), 20, NewPlayer()).shirttail, 1);
  PlayerRecord r = NewPlayer();
  r.shirttail = 1;
  EXPECT_EQ(Collect(P::Appearance, 1456, V::Selection(0, 2), 20, r).shirttail, 0);
  // The stored 1 shows that a missing selection is not read as the first entry. The shirttail case
  // with a stored 3 in the test of combos without selection shows that it is not read as 1 either.
  EXPECT_EQ(Collect(P::Appearance, 1456, V::NoSelection(), 20, r).shirttail, 1);
}

TEST(PlayerView, ShirtNamesAreUpperCasedCutAndTerminated) {
  struct Case {
    int edition;
    std::u16string typed;
    const char* stored;
  };
  const std::u16string long_name = u"abcdefghijklmnopqrstuvwxyz";
  // The literal "\xC7" "A" is split because A is a hex digit and would otherwise become part of
  // the escape. In the last case a surrogate pair gives one question mark, not two: it is
  // converted as one character.
  const Case cases[] = {
      {20, u"van dijk 4", "VAN DIJK 4"},
      {16, long_name, "ABCDEFGHIJKLMNO"},       // 15
      {17, long_name, "ABCDEFGHIJKLMNOPQ"},     // 17
      {19, long_name, "ABCDEFGHIJKLMNOPQ"},
      {21, long_name, "ABCDEFGHIJKLMNOPQRST"},  // 20
      {20, u"\u00E7a\u00E7a", "\xC7" "A\xC7" "A"},
      {20, u"\u041F\u0435\u0442\u0440", "????"},  // Cyrillic has no byte in the code page
      {20, u"\u5F20\U00020000", "??"},
  };
  for (const Case& c : cases) {
    PlayerRecord r = NewPlayer();
    // The old name fills the buffer up to its last byte, so a shorter new name that was only
    // terminated would leave Z's behind it. The loop below expects zeros to the end of the array.
    std::memset(r.shirt_name, 'Z', sizeof r.shirt_name - 1);  // a stored name of 20 bytes
    const PlayerRecord back = Collect(P::Main, 1130, V::Text(c.typed), c.edition, r);
    EXPECT_STREQ(back.shirt_name, c.stored) << c.edition;
    const std::size_t len = std::strlen(c.stored);
    for (std::size_t i = len; i < sizeof back.shirt_name; ++i) EXPECT_EQ(back.shirt_name[i], 0) << i;
  }
}

TEST(PlayerView, AShirtNameLeftAsShownKeepsItsBytes) {
  PlayerRecord r = NewPlayer();
  std::strcpy(r.shirt_name, "McD\xF6nald");  // lower case and ö from the file
  const ControlValue shown = ShowValue(Control(P::Main, 1130), r, 20);
  EXPECT_EQ(shown.text, u"McD\u00F6nald");
  EXPECT_STREQ(Collect(P::Main, 1130, shown, 20, r).shirt_name, "McD\xF6nald");
  // Edited, the whole name is upper-cased.
  EXPECT_STREQ(Collect(P::Main, 1130, V::Text(u"McD\u00F6nalds"), 20, r).shirt_name, "MCD\xD6NALDS");
}

TEST(PlayerView, PlayerNamesAreCutToWhatTheEntryHolds) {
  struct Case {
    int edition;
    std::u16string typed;
    std::size_t units;
  };
  // The limit counts UTF-8 bytes, while the expected length counts UTF-16 units. Thirty two-byte
  // letters need 60 bytes: all fit in edition 21, but only 22 fit into the 45 bytes of edition 19.
  // A character that does not fit whole is dropped whole, so after 44 letters neither half of the
  // pair remains.
  const Case cases[] = {
      {19, std::u16string(50, u'a'), 45},
      {16, std::u16string(46, u'a'), 45},
      {20, std::u16string(70, u'a'), 60},
      {19, std::u16string(30, u'\u00E9'), 22},  // two UTF-8 bytes each: 44 of 45
      {21, std::u16string(30, u'\u00E9'), 30},
      {19, std::u16string(44, u'a') + u"\U0001F600", 44},  // no room for the pair's 4 bytes
  };
  for (const Case& c : cases) {
    const PlayerRecord back = Collect(P::Main, 1131, V::Text(c.typed), c.edition, NewPlayer());
    EXPECT_EQ(TerminatedText(back.name), std::u16string_view(c.typed).substr(0, c.units)) << c.edition;
  }
}

TEST(RandomizeMotion, OneValueOneToNPerMotionInControlOrder) {
  struct Case {
    int edition;
    std::vector<uint32_t> n;
  };
  const Case cases[] = {
      {16, {3, 8, 3, 8, 6, 16, 4, 122, 122}},
      {19, {3, 8, 3, 8, 6, 16, 4, 122, 122}},
      {20, {5, 10, 5, 10, 10, 20, 7, 162, 162}},
      {21, {5, 10, 5, 10, 10, 20, 7, 162, 162}},
  };
  for (const Case& c : cases) {
    // The raw draws cover the ends of the result: 0 gives 1, and 121 gives 122, the highest value
    // where N is 122. The largest 32-bit number shows that the remainder is taken unsigned, since
    // a signed one could go below 1.
    for (uint32_t r : {0u, 1u, 4u, 121u, 4294967295u}) {
      int draws = 0;
      const std::vector<ControlWrite> writes = RandomizeMotion(c.edition, [&] { ++draws; return r; });
      ASSERT_EQ(writes.size(), 9u);
      EXPECT_EQ(draws, 9);
      for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(writes[k].page, P::Appearance);
        EXPECT_EQ(writes[k].id, 1500 + 2 * k);
        const int64_t shown = ParseNumber(writes[k].value.text);
        EXPECT_EQ(shown, 1 + r % c.n[k]) << c.edition << " " << k;
      }
    }
  }
  // Drawn in control order: a counting source gives 1 + k mod N.
  uint32_t next = 0;
  const std::vector<ControlWrite> writes = RandomizeMotion(21, [&] { return next++; });
  EXPECT_EQ(writes[0].value.text, u"1");
  EXPECT_EQ(writes[8].value.text, u"9");
}

TEST(CreatedPlayerPreset, WritesThePresetInOrderAndCollectsToIt) {
  // The two editions stand for the two outcomes of the skin colour write: 17 has an entry for the
  // custom colour and 20 does not. The source that returns 0 makes each motion show as 1, which
  // keeps the results fixed.
  for (int edition : {17, 20}) {
    SCOPED_TRACE(edition);
    const std::vector<ControlWrite> writes = CreatedPlayerPreset(edition, [] { return 0u; });
    std::vector<int> ids;
    for (const ControlWrite& w : writes) ids.push_back(w.id);
    const std::vector<int> expected = {1407, 1409, 1411, 1419, 1421, 1423, 1429, 1431, 1433, 1435, 1500, 1502,
                                       1504, 1506, 1508, 1510, 1512, 1514, 1516, 1137, 1456};
    EXPECT_EQ(ids, expected);

    // Skin colour and neck length start at values the preset does not write, so the checks below
    // can tell a kept value from a written one.
    PlayerRecord r = NewPlayer();
    r.skin_color = 3;
    r.neck_length = 9;
    std::vector<ControlValue> values = ShownValues(r, edition);
    // Lays the writes over the values already shown, as a window would, and then collects the
    // whole page set. Controls the preset does not name, such as the neck length, keep what the
    // record showed.
    for (const ControlWrite& w : writes) values[std::size_t(PlayerViewControlIndex(w.page, w.id))] = w.value;
    const PlayerRecord back = CollectPlayer(r, values, edition);
    // These lengths are shown with seven taken off, so 14 is the control's 7 and 0 is its -7.
    EXPECT_EQ(back.head_length, 14u);
    EXPECT_EQ(back.shoulder_width, 0u);
    EXPECT_EQ(back.waist_size, 0u);
    EXPECT_EQ(back.leg_length, 14u);
    EXPECT_EQ(back.neck_length, 9u);  // not part of the preset
    EXPECT_EQ(back.edited, 1);
    EXPECT_EQ(back.shirttail, 1);
    EXPECT_EQ(back.hunch_drib_motion, 0);  // shown 1
    EXPECT_EQ(back.celebration1, 1);       // never 0
    // PES17 has "Custom"; PES20 has no entry 7, so the stored colour stays.
    EXPECT_EQ(back.skin_color, edition == 17 ? 7 : 3);
  }
}

}  // namespace
}  // namespace zem
