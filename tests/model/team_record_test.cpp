/*
 * Checks how a team record is created, compared and reset, and how its texts and player count are
 * kept within their arrays. Distinct builds a team with values unlike those of NewTeam, so that a
 * test can tell a kept value from a cleared one. The numbered fields are walked through GetField
 * and SetField; the texts, the count and the bookkeeping members lie outside that numbering and
 * get checks of their own.
 */
#include "model/team_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zem {
namespace {

void SetName(TeamRecord& t, const std::u16string& name) {
  // Clears the rest of the old name, as the copy below writes only up to the new terminator. The
  // name may have at most 69 units, since the array holds 70 with the terminator.
  std::memset(t.name, 0, sizeof t.name);
  std::memcpy(t.name, name.c_str(), (name.size() + 1) * sizeof(char16_t));
}

// A team in which every field holds a value of its own.
TeamRecord Distinct(uint32_t seed) {
  TeamRecord t = NewTeam();
  for (int i = 0; i < kTeamFieldCount; ++i) {
    SetField(t, static_cast<TeamField>(i), seed * 1000003u + static_cast<uint32_t>(i) * 7919u + 1u);
  }
  SetName(t, u"Team " + std::u16string(1, char16_t(u'A' + seed % 26)));
  std::memcpy(t.abbr, "ABC", 4);
  // From here on the values differ from those of NewTeam, listed included, which starts at 1.
  // Without that, the ResetTeam test could not see whether they were reset.
  t.player_count = 17;
  t.changed = 1;
  t.listed = 0;
  t.squad_entry = 5;
  t.tactics_entry = 6;
  return t;
}

TEST(TeamRecord, ANewTeamIsZeroButListedAndNamedByNoEntry) {
  const TeamRecord t = NewTeam();
  for (int i = 0; i < kTeamFieldCount; ++i) EXPECT_EQ(GetField(t, static_cast<TeamField>(i)), 0u) << i;
  for (char16_t c : t.name) EXPECT_EQ(c, 0);
  for (char c : t.abbr) EXPECT_EQ(c, 0);
  EXPECT_EQ(t.player_count, 0);
  EXPECT_EQ(t.changed, 0);
  EXPECT_EQ(t.listed, 1);
  EXPECT_EQ(t.squad_entry, kNoEntry);
  EXPECT_EQ(t.tactics_entry, kNoEntry);
  // A value-initialised record (as an array of them is made) names no entry either.
  EXPECT_EQ(TeamRecord{}.squad_entry, kNoEntry);
}

TEST(TeamRecord, EveryFieldHasASlotOfItsOwn) {
  TeamRecord t = NewTeam();
  // The factor repeats i + 1 in each of the four bytes, so a slot of 1, 2 or 4 bytes shows the
  // same pattern. All fields are written before one is read, so that overlapping slots would spoil
  // each other's value.
  for (int i = 0; i < kTeamFieldCount; ++i) SetField(t, static_cast<TeamField>(i), 0x01010101u * (i + 1));
  for (int i = 0; i < kTeamFieldCount; ++i) {
    const auto f = static_cast<TeamField>(i);
    // Four bytes are handled apart because shifting a 32-bit number by 32 is undefined. A size of
    // 2 gives (1 << 16) - 1 = 0xFFFF.
    const uint32_t mask = SlotOf(f).size == 4 ? 0xFFFFFFFFu : (1u << (8 * SlotOf(f).size)) - 1;
    EXPECT_EQ(GetField(t, f), (0x01010101u * (i + 1)) & mask) << FieldName(f) << " " << i;
  }
  EXPECT_STREQ(FieldName(PlayerIdField(39)), "player_ids");
  EXPECT_STREQ(FieldName(TeamField::color2_g), "color2_g");
  EXPECT_EQ(SlotOf(ShirtNumberField(3)).size, 2);
}

TEST(TeamsEqual, ComparesEveryFieldButTheEditedFlagsAndBookkeeping) {
  const TeamRecord base = Distinct(3);
  // If equal records did not compare equal, the differences looked for below would prove nothing.
  ASSERT_TRUE(TeamsEqual(base, base));

  // Every stored number counts except the two edited flags; this covers all 40
  // player_ids and all 40 shirt_numbers, slot 39 included.
  for (int i = 0; i < kTeamFieldCount; ++i) {
    const auto f = static_cast<TeamField>(i);
    TeamRecord t = base;
    SetField(t, f, GetField(t, f) ^ 1u);
    const bool ignored = f == TeamField::name_edited || f == TeamField::stadium_edited;
    EXPECT_EQ(TeamsEqual(base, t), ignored) << FieldName(f) << " " << i;
  }

  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*edit)(TeamRecord&);
    bool equal;
  };
  const Case cases[] = {
      {"player_count", [](TeamRecord& t) { t.player_count = 40; }, true},
      {"changed", [](TeamRecord& t) { t.changed ^= 1; }, true},
      {"listed", [](TeamRecord& t) { t.listed ^= 1; }, true},
      {"remembered entries", [](TeamRecord& t) { t.squad_entry = 0; t.tactics_entry = kNoEntry; }, true},
      {"name after its terminator", [](TeamRecord& t) { t.name[60] = u'x'; }, true},
      {"a name character", [](TeamRecord& t) { t.name[1] = u'x'; }, false},
      {"a shorter name", [](TeamRecord& t) { t.name[4] = 0; }, false},
      {"an abbr character", [](TeamRecord& t) { t.abbr[2] = 'D'; }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so edits do not add up. The base name is "Team D": a
    // zero at index 4 shortens it to "Team", while index 60 lies behind its terminator.
    TeamRecord t = base;
    c.edit(t);
    EXPECT_EQ(TeamsEqual(base, t), c.equal) << c.what;
  }

  // Bytes after the abbreviation's terminator do not count.
  TeamRecord a = base, b = base;
  // memcpy with a length, because a string copy would stop at the zero and leave out the bytes
  // this check is about.
  std::memcpy(a.abbr, "A\0XY", 4);
  std::memcpy(b.abbr, "A\0QZ", 4);
  EXPECT_TRUE(TeamsEqual(a, b));
}

TEST(ResetTeam, KeepsTheSquadCaptainIdAndEntriesAndClearsTheRest) {
  const TeamRecord before = Distinct(9);
  TeamRecord t = before;
  TeamRecord& returned = ResetTeam(t);
  // ResetTeam must hand back the very record it was given, not a copy.
  EXPECT_EQ(&returned, &t);

  EXPECT_EQ(t.team_id, before.team_id);
  EXPECT_EQ(std::memcmp(t.player_ids, before.player_ids, sizeof t.player_ids), 0);
  EXPECT_EQ(std::memcmp(t.shirt_numbers, before.shirt_numbers, sizeof t.shirt_numbers), 0);
  EXPECT_EQ(t.captain, before.captain);
  EXPECT_EQ(t.squad_entry, 5);
  EXPECT_EQ(t.tactics_entry, 6);

  for (char16_t c : t.name) EXPECT_EQ(c, 0);
  for (char c : t.abbr) EXPECT_EQ(c, 0);
  // These are listed by name because a loop over the numbered fields would also meet the id, squad
  // and captain, which are kept.
  for (TeamField f : {TeamField::manager_id, TeamField::stadium_id, TeamField::name_edited, TeamField::stadium_edited,
                      TeamField::color1_r, TeamField::color1_b, TeamField::color1_g, TeamField::color2_r,
                      TeamField::color2_b, TeamField::color2_g}) {
    EXPECT_EQ(GetField(t, f), 0u) << FieldName(f);
  }
  // The count falls from 17 to 0 although the player ids stay in their slots.
  EXPECT_EQ(t.player_count, 0);
  EXPECT_EQ(t.changed, 0);
  EXPECT_EQ(t.listed, 1);
}

TEST(TerminateTexts, PutsTheTerminatorsInsideTheArraysWithoutSplittingAPair) {
  struct Case {
    const char* what;
    std::u16string name;  // 70 units, no terminator unless stated
    std::u16string expected;
  };
  // One character outside the basic plane, which takes two UTF-16 units.
  const std::u16string pair = u"\U0001F600";
  const Case cases[] = {
      {"70 letters", std::u16string(70, u'n'), std::u16string(69, u'n')},
      {"a pair in the last two units", std::u16string(68, u'n') + pair, std::u16string(68, u'n')},
      {"a pair before the last unit", std::u16string(67, u'n') + pair + u"m", std::u16string(67, u'n') + pair},
      {"already terminated", u"Zem" + std::u16string(67, u'\0'), u"Zem"},
  };
  for (const Case& c : cases) {
    // The memcpy below reads the full 70 units, so a shorter case would be read past its end.
    ASSERT_EQ(c.name.size(), 70u) << c.what;
    TeamRecord t = NewTeam();
    std::memcpy(t.name, c.name.data(), sizeof t.name);
    std::memcpy(t.abbr, "ABCD", 4);
    // The last unit, index 69, has to become the terminator. With the pair at 68 and 69 that would
    // leave half a character at 68, so it goes too and 68 letters remain. With the pair at 67 and
    // 68 only the "m" is lost.
    TerminateTexts(t);
    EXPECT_EQ(std::u16string(t.name), c.expected) << c.what;
    EXPECT_EQ(std::string(t.abbr), "ABC") << c.what;
  }
}

TEST(SquadSlotsToWalk, NeverPassesTheFortySlots) {
  // Negative counts walk no slots, and counts above 40 stop at 40; 40 and 41 test the edge itself.
  const std::pair<int32_t, int> cases[] = {{-3, 0}, {0, 0}, {23, 23}, {40, 40}, {41, 40}, {80, 40}};
  for (const auto& [count, walk] : cases) {
    TeamRecord t = NewTeam();
    t.player_count = count;
    EXPECT_EQ(SquadSlotsToWalk(t), walk) << count;
    EXPECT_EQ(t.player_count, count);  // the decoded count stays for printing
  }
}

}  // namespace
}  // namespace zem
