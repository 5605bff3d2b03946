#include "views/team_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "view_fixture.h"
#include "views/view_text.h"

namespace zem {
namespace {

using P = ViewPage;
using V = ControlValue;
using test::MakeTeam;

const TeamControl& Control(ViewPage page, int id) {
  const int i = TeamViewControlIndex(page, id);
  EXPECT_GE(i, 0) << id;
  return TeamViewControls()[std::size_t(i < 0 ? 0 : i)];
}

TeamRecord Collect(ViewPage page, int id, const ControlValue& v, int edition, TeamRecord stored, int32_t slot = 2) {
  CollectValue(Control(page, id), v, edition, slot, stored);
  return stored;
}

std::vector<ControlValue> ShownValues(const TeamRecord& t, int32_t slot, uint32_t player_id, int edition) {
  std::vector<ControlValue> values;
  for (const TeamControl& c : TeamViewControls()) values.push_back(ShowValue(c, t, slot, player_id, edition));
  return values;
}

// A team with a value of its own in every field the page shows.
TeamRecord Stored() {
  TeamRecord t = MakeTeam(0xFFFFFFF0u, u"Real Cl\u00FAb de F\u00FAtbol", {11, 12, 13, 14});
  std::memcpy(t.abbr, "RCF", 4);
  t.manager_id = 0xFFFFFFFF;
  t.stadium_id = 1000;
  t.color1_r = 63;
  t.color1_g = 0;
  t.color1_b = 200;  // not a 6-bit value; shown as -56, read back as 200
  t.color2_r = 1;
  t.color2_g = 2;
  t.color2_b = 3;
  t.shirt_numbers[2] = 240;
  t.captain = 1;
  return t;
}

TEST(TeamViewControls, ReadInTheOrderOfTheTeamCollect) {
  std::vector<int> ids;
  std::set<std::pair<P, int>> unique;
  for (const TeamControl& c : TeamViewControls()) {
    ids.push_back(c.id);
    EXPECT_TRUE(unique.insert({c.page, c.id}).second);
    const bool number = c.conversion == Conversion::Number || c.conversion == Conversion::SignedNumber ||
                        c.conversion == Conversion::StadiumId || c.conversion == Conversion::ShirtNumber;
    if (number) {
      // The stadium id is read to the 16 bits every file holds.
      EXPECT_EQ(c.width, c.field == TeamField::stadium_id ? 16u : SlotOf(c.field).size * 8) << c.id;
    }
  }
  EXPECT_EQ(ids, (std::vector<int>{1128, 1126, 1127, 1135, 1146, 1701, 1703, 1705, 1707, 1709, 1711, 1722, 1723}));
  EXPECT_EQ(Control(P::Team, 1703).field, TeamField::color1_g);
  EXPECT_EQ(Control(P::Team, 1711).field, TeamField::color2_b);
}

TEST(TeamView, AShownTeamCollectsToItself) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    const TeamRecord t = Stored();
    TeamRecord copy = NewTeam();
    CollectTeam(t, 2, ShownValues(t, 2, 13, edition), edition, copy);
    EXPECT_TRUE(TeamsEqual(copy, t));
    EXPECT_EQ(copy.stadium_id, 1000u);        // not cut to 3 digits
    EXPECT_EQ(copy.stadium_edited, 0);
    EXPECT_EQ(copy.name_edited, 0);
    EXPECT_EQ(copy.shirt_numbers[2], 240);    // above 231 in PES16-PES18, but left as it was
    EXPECT_EQ(copy.color1_b, 200);
    EXPECT_EQ(copy.changed, 1);
    EXPECT_EQ(copy.player_count, t.player_count);  // the stored team whole, not the reset
    EXPECT_EQ(copy.listed, t.listed);
  }
}

TEST(TeamView, ShownValues) {
  const TeamRecord t = Stored();
  struct Case {
    P page;
    int id;
    ControlValue shown;
  };
  const Case cases[] = {
      {P::Main, 1128, V::Text(u"Real Cl\u00FAb de F\u00FAtbol")},
      {P::Main, 1126, V::Text(u"4294967280")},
      {P::Main, 1127, V::Text(u"RCF")},
      {P::Main, 1135, V::Text(u"240")},
      {P::Main, 1146, V::Check(false)},
      {P::Team, 1701, V::Text(u"63")},
      {P::Team, 1705, V::Text(u"-56")},
      {P::Team, 1722, V::Text(u"4294967295")},
      {P::Team, 1723, V::Text(u"1000")},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowValue(Control(c.page, c.id), t, 2, 13, 20), c.shown) << c.id;
  EXPECT_EQ(ShowValue(Control(P::Main, 1146), t, 1, 12, 20), V::Check(true));
}

TEST(TeamView, TheCaptainButtonReadsTheCaptainAsASignedSlot) {
  TeamRecord t = MakeTeam(1, u"T", {11, 12});
  struct Case {
    uint8_t captain;
    uint32_t player;
    bool checked;
  };
  const Case cases[] = {{0, 11, true}, {1, 12, true}, {1, 11, false}, {40, 0, false}, {255, 0, false}};
  for (const Case& c : cases) {
    t.captain = c.captain;
    EXPECT_EQ(IsCaptain(t, c.player), c.checked) << int(c.captain);
  }
}

TEST(TeamView, StadiumIdsReadInFullAndMarkOnlyAChange) {
  struct Case {
    uint32_t stored;
    const char16_t* text;
    uint32_t collected;
    bool edited;
  };
  const Case cases[] = {
      {1000, u"1000", 1000, false},  {1000, u"1001", 1001, true}, {65535, u"65535", 65535, false},
      {7, u"007", 7, false},         {5, u"", 0, true},           {0, u"99999999999999999999", 0xFFFF, true},
      // 16 bits in the file: a larger number is stored as the largest.
      {1000, u"70000", 65535, true},  {65535, u"70000", 65535, false}, {1000, u"-3", 0, true},
  };
  for (const Case& c : cases) {
    TeamRecord t = NewTeam();
    t.stadium_id = c.stored;
    const TeamRecord back = Collect(P::Team, 1723, V::Text(c.text), 20, t);
    EXPECT_EQ(back.stadium_id, c.collected) << c.stored;
    EXPECT_EQ(back.stadium_edited, c.edited) << c.stored;
  }
}

TEST(TeamView, ShirtNumbersAbove231InTheOlderEditions) {
  struct Case {
    int edition;
    uint16_t stored;
    const char16_t* text;
    uint16_t collected;
  };
  const Case cases[] = {
      {17, 10, u"250", 231}, {16, 10, u"232", 231}, {18, 10, u"231", 231}, {19, 10, u"250", 250},
      {21, 10, u"999", 999}, {17, 240, u"240", 240},  // stored, left as shown
      {17, 240, u"241", 231}, {20, 10, u"70000", 65535},  // 16 bits
      // Every edition up to PES18, from 232 on and past a byte.
      {18, 10, u"232", 231}, {18, 10, u"255", 231}, {18, 10, u"256", 231}, {18, 10, u"65535", 231},
      {18, 240, u"240", 240}, {18, 240, u"241", 231}, {16, 10, u"300", 231}, {19, 10, u"232", 232},
  };
  for (const Case& c : cases) {
    TeamRecord t = NewTeam();
    t.shirt_numbers[5] = c.stored;
    t.shirt_numbers[6] = 77;
    const TeamRecord back = Collect(P::Main, 1135, V::Text(c.text), c.edition, t, 5);
    EXPECT_EQ(back.shirt_numbers[5], c.collected) << c.edition << " " << c.stored;
    EXPECT_EQ(back.shirt_numbers[6], 77);
  }
  // No slot, no shirt number.
  TeamRecord t = NewTeam();
  EXPECT_EQ(Collect(P::Main, 1135, V::Text(u"9"), 20, t, -1).shirt_numbers[0], 0);
  EXPECT_EQ(Collect(P::Main, 1135, V::Text(u"9"), 20, t, 40).shirt_numbers[39], 0);
}

TEST(TeamView, NamesAndAbbreviationsMarkOnlyARealChange) {
  struct Case {
    int id;
    const char16_t* typed;
    bool edited;
    const char16_t* name;
    const char* abbr;
  };
  const Case cases[] = {
      {1127, u"RCF", false, u"Real", "RCF"},
      {1127, u"rcf", false, u"Real", "RCF"},  // upper-cased, then the same as stored
      {1127, u"rcb", true, u"Real", "RCB"},
      {1127, u"abcd", true, u"Real", "ABC"},
      // What an open would read as the end becomes "?".
      {1127, u"\u00E9t", true, u"Real", "?T"},
      {1127, u"A B", true, u"Real", "A?B"},
      {1127, u"`\u00A0!", true, u"Real", "??!"},
      {1128, u"Real", false, u"Real", "RCF"},
      {1128, u"Real Madrid", true, u"Real Madrid", "RCF"},
  };
  for (const Case& c : cases) {
    TeamRecord t = MakeTeam(1, u"Real", {1});
    std::memcpy(t.abbr, "RCF", 4);
    const TeamRecord back = Collect(P::Main, c.id, V::Text(c.typed), 21, t);
    EXPECT_EQ(back.name_edited, c.edited) << c.id;
    EXPECT_EQ(TerminatedText(back.name), std::u16string_view(c.name));
    EXPECT_STREQ(back.abbr, c.abbr);
  }
  // A name is cut to the 69 characters the entry holds.
  TeamRecord t = MakeTeam(1, u"Real", {1});
  const TeamRecord back = Collect(P::Main, 1128, V::Text(std::u16string(80, u'x')), 21, t);
  EXPECT_EQ(TerminatedText(back.name), std::u16string(69, u'x'));
}

// The entries from PES17 hold a component in 6 bits: what is typed beyond
// 0 .. 63 is stored as its nearest end. PES16's entry holds no colours: the
// record keeps a signed byte.
TEST(TeamView, ColoursReadBackClampedToWhatTheEntryHolds) {
  struct Case {
    int edition;
    const char16_t* text;
    uint8_t stored;
  };
  const Case cases[] = {{20, u"63", 63}, {20, u"0", 0},     {20, u"64", 63},    {20, u"99", 63},
                        {20, u"-56", 0}, {20, u"300", 63},  {20, u"1000", 63},  {17, u"80", 63},
                        {16, u"-56", 200}, {16, u"300", 127}, {16, u"-300", 128}, {16, u"99", 99}};
  for (const Case& c : cases) {
    EXPECT_EQ(Collect(P::Team, 1709, V::Text(c.text), c.edition, NewTeam()).color2_g, c.stored)
        << c.edition << " " << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

// The abbreviation takes, as it is typed, only characters an EDIT file gives
// back (upper-cased, 0x21 .. 0x5F), three of them; the team name the bytes
// its entry holds, as a collect stores it.
TEST(TeamView, TheTextEditsTakeWhatAFileHolds) {
  struct Case {
    char32_t c;
    bool taken;
  };
  const Case cases[] = {{U'A', true},  {U'a', true},  {U'z', true},   {U'1', true},       {U'!', true},
                        {U'_', true},  {U'^', true},  {U'`', false},  {U' ', false},      {U'~', false},
                        {U'{', false}, {0xE9, false}, {0x20AC, false}, {0x1F600, false},  {0, false},
                        {0x7F, false}, {U'\t', false}};
  for (const Case& c : cases) EXPECT_EQ(AbbreviationTakes(c.c), c.taken) << static_cast<uint32_t>(c.c);
  const TextLimit abbr = TextLimitOf(Control(P::Main, 1127), 21);
  EXPECT_EQ(FitTypedText(abbr, u"", u"a b\u00E9-c!"), u"ab-");
  EXPECT_EQ(FitTypedText(abbr, u"RC", u"fg"), u"f");
  for (int edition = 16; edition <= 21; ++edition) {
    const std::u16string typed(80, u'\u00E9');
    const std::u16string name = FitTypedText(TextLimitOf(Control(P::Main, 1128), edition), u"", typed);
    const TeamRecord back = Collect(P::Main, 1128, V::Text(typed), edition, MakeTeam(1, u"Real", {1}));
    EXPECT_EQ(std::u16string(TerminatedText(back.name)), name) << edition;
  }
}

TEST(TeamView, CollectTeamNeedsALiveTeamLink) {
  EditorState st = test::MakeState(20, {test::MakePlayer(11, u"A"), test::MakePlayer(99, u"Nobody")},
                                   {MakeTeam(1, u"T", {11})});
  const std::vector<ControlValue> values = ShownValues(st.teams[0], 0, 11, 20);
  TeamRecord copy = NewTeam();
  EXPECT_TRUE(CollectTeam(st, 0, values, copy));
  EXPECT_TRUE(TeamsEqual(copy, st.teams[0]));
  TeamRecord untouched = NewTeam();
  untouched.team_id = 5;
  EXPECT_FALSE(CollectTeam(st, 1, values, untouched));  // in no squad
  EXPECT_EQ(untouched.team_id, 5u);
  EXPECT_FALSE(CollectTeam(st, 7, values, untouched));  // no such player
  st.players[0].team_index = 3;                          // a link to no team
  EXPECT_FALSE(CollectTeam(st, 0, values, untouched));
}

TEST(TeamView, FindSquadPlaceLooksAtAll40SlotsOfEachTeamInOrder) {
  std::vector<TeamRecord> teams = {MakeTeam(1, u"A", {5, 0, 7}), MakeTeam(2, u"B", {7, 8})};
  teams[0].player_ids[39] = 8;
  EXPECT_EQ(FindSquadPlace(teams, 7), (SquadPlace{0, 2}));  // behind an empty slot, still found
  EXPECT_EQ(FindSquadPlace(teams, 8), (SquadPlace{0, 39}));
  EXPECT_EQ(FindSquadPlace(teams, 5), (SquadPlace{0, 0}));
  EXPECT_FALSE(FindSquadPlace(teams, 6));
}

TEST(Swatches, ComponentsAndChannels) {
  struct Case {
    uint32_t component;
    uint8_t channel;
  };
  const Case cases[] = {{0, 0}, {1, 4}, {31, 125}, {62, 251}, {63, 255}, {64, 255}, {99, 255}, {255, 255}};
  for (const Case& c : cases) EXPECT_EQ(ChannelOfComponent(c.component), c.channel) << c.component;
  for (uint32_t c = 0; c <= 63; ++c) EXPECT_EQ(ComponentOfChannel(ChannelOfComponent(c)), c) << c;
  EXPECT_EQ(ComponentOfChannel(255), 63);
  EXPECT_EQ(ComponentOfChannel(0), 0);
  EXPECT_EQ(ComponentOfChannel(1), 1);
  EXPECT_EQ(ComponentOfChannel(128), 32);
}

TEST(Swatches, ColourOfTheEditsAndWhatTheDialogWrites) {
  EXPECT_EQ(SwatchColour(u"63", u"0", u"0"), (Rgb{255, 0, 0}));
  EXPECT_EQ(SwatchColour(u"99", u"", u"x"), (Rgb{255, 0, 0}));  // clamped, not wrapped
  EXPECT_EQ(SwatchColour(u"-1", u"16", u"32"), (Rgb{0, 64, 129}));  // -1 is stored as 0
  const std::vector<ControlWrite> white = ColourEditWrites(1721, {255, 255, 255});
  ASSERT_EQ(white.size(), 3u);
  EXPECT_EQ(white[0], (ControlWrite{P::Team, 1707, V::Text(u"63")}));
  EXPECT_EQ(white[1], (ControlWrite{P::Team, 1709, V::Text(u"63")}));
  EXPECT_EQ(white[2], (ControlWrite{P::Team, 1711, V::Text(u"63")}));
  const std::vector<ControlWrite> mixed = ColourEditWrites(1720, {255, 128, 0});
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_EQ(mixed[0].id, 1701);
  EXPECT_EQ(mixed[1], (ControlWrite{P::Team, 1703, V::Text(u"32")}));
  EXPECT_EQ(mixed[2], (ControlWrite{P::Team, 1705, V::Text(u"0")}));
  EXPECT_TRUE(ColourEditWrites(1719, {1, 2, 3}).empty());
  const std::array<Rgb, 16> custom = ColourDialogCustomColours();
  EXPECT_EQ(custom[1], (Rgb{255, 0, 0}));
  EXPECT_EQ(custom[5], (Rgb{0, 255, 255}));
  EXPECT_EQ(custom[6], (Rgb{255, 255, 255}));
  for (int k = 7; k < 16; ++k) EXPECT_EQ(custom[k], (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace zem
