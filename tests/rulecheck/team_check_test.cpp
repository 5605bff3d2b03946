// The league's squad rules: a legal squad passes, and each rule broken on its
// own gives its exact text; the card limit's terms, the skill range per
// edition, the report's layout and the team-wide findings.
#include "rulecheck/team_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "codecs/player_tables.h"
#include "editfile/edition_layout.h"
#include "editfile/sample_file.h"
#include "model/skills.h"
#include "tests/rulecheck/legal_squad.h"
#include "views/view_text.h"

namespace zem {
namespace {

using F = PlayerField;
using namespace test;

// Ids start at 100, because the letter in the name comes from id - 100 and a smaller id would wrap
// around. Letters repeat after 26 players, so names are unique within the 23 of the legal squad.
// The accented last letter checks that text outside ASCII reaches the report unchanged.
PlayerRecord LegalPlayer(uint32_t id, Tier tier, uint8_t code) {
  PlayerRecord p = NewPlayer();
  p.player_id = id;
  StoreText(u"Player " + std::u16string(1, char16_t(u'A' + (id - 100) % 26)) + u"\u00e9", p.name);
  MakeLegal(p, tier, code);
  return p;
}

// An outfield Regular, so tests of captaincy and of the card limit can use this slot without the
// goalkeeper's or the medals' rules coming in.
constexpr int kCaptainSlot = 5;

// 18 Regular players (slot 0 the goalkeeper, the others at CB .. CF in turn),
// then 3 Silver and 2 Gold medals; ids 100.. in slot order; captain at slot 5.
struct Squad {
  std::vector<PlayerRecord> players;
  std::vector<TeamRecord> teams;

  // Adds one record per slot in slot order, so the record index equals the slot index. Tests that
  // change a slot's player rely on this.
  Squad() {
    TeamRecord t = NewTeam();
    t.team_id = 7;
    StoreText(u"Legal FC", t.name);
    for (int slot = 0; slot < kLegalSquadSize; ++slot) {
      players.push_back(LegalPlayer(static_cast<uint32_t>(100 + slot), TierOfSlot(slot), CodeOfSlot(slot)));
      t.player_ids[slot] = 100 + static_cast<uint32_t>(slot);
    }
    // The checker walks as many slots as this count says, so a test that adds players has to raise
    // it too.
    t.player_count = 23;
    t.captain = kCaptainSlot;
    teams.push_back(t);
  }
  // Indexes the records, not the team's slots. The two agree as the squad is built, but no longer
  // once a record is inserted at the front or a slot is given another id.
  PlayerRecord& at(int slot) { return players[static_cast<std::size_t>(slot)]; }
  TeamRecord& team() { return teams[0]; }
  // Checks the records as they are at the call and leaves them unchanged, so one squad can be
  // checked several times, for several editions.
  TeamCheck Check(int edition = 21) const { return CheckTeam(edition, players, teams, 0); }
};

// Copies each text into its own string, so the result stays valid when the check it came from was
// a temporary.
std::vector<std::u16string> Texts(const TeamCheck& c, std::span<const ReportSpan> spans) {
  std::vector<std::u16string> out;
  for (const ReportSpan& s : spans) out.emplace_back(c.Text(s));
  return out;
}

// The findings of the player at `slot`, empty when he has none or was not checked.
std::vector<std::u16string> FindingsAt(const TeamCheck& c, int slot) {
  // Searches by slot number, not by index: slots that name no player get no entry, so the entries
  // after them shift down.
  for (const CheckedPlayer& p : c.players) {
    if (p.slot == slot) return Texts(c, c.FindingsOf(p));
  }
  return {};
}

// Turns each byte into one character, which is right for the ASCII digits it is given here.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(std::u16string_view s) {
  std::string out;
  // Characters outside ASCII become question marks. This text goes into failure messages and is
  // not compared.
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::string Show(const std::vector<std::u16string>& v) {
  std::string out;
  for (const auto& s : v) {
    // Brackets mark where each finding starts and ends, since the findings themselves end in a
    // semicolon and a space.
    out += '[';
    out += Narrow(s);
    out += ']';
  }
  return out;
}

// Whatever is checked, the error count is the number of findings, each
// finding is its own text of the report, and the caption follows the count.
void ExpectConsistent(const TeamCheck& c) {
  EXPECT_EQ(static_cast<std::size_t>(c.errors), c.findings.size());
  // A finding is a begin and a length within the report text, so both together may not run past
  // its end.
  for (const ReportSpan& s : c.findings) EXPECT_LE(s.begin + s.length, c.Report().size());
  EXPECT_EQ(CheckCaption(c), c.errors > 0 ? u"PRESS ALL THE BUTTONS" : u"Engineer Gaming!");
}

TEST(TeamCheck, ALegalSquadPassesInEveryEdition) {
  const Squad squad;
  for (int edition = kFirstEdition; edition <= kLastEdition; ++edition) {
    const TeamCheck c = squad.Check(edition);
    EXPECT_EQ(c.errors, 0) << edition << "\n" << Narrow(c.Report());
    EXPECT_EQ(CheckCaption(c), u"Engineer Gaming!");
    EXPECT_EQ(c.players.size(), 23u);
    ExpectConsistent(c);
  }
  // For the default edition the entire text is spelled out: a line per player with no tabbed line
  // under it, then the heights line without a finding, an empty line and the count.
  std::u16string want = u"Team: Legal FC\r\n";
  for (const PlayerRecord& p : squad.players) want += u"\u2022 Checking " + std::u16string(p.name) + u"\r\n";
  want += u"Checking heights...\r\n\r\nErrors: 0\r\n";
  EXPECT_EQ(squad.Check().Report(), want);
}

TEST(TeamCheck, AnEmptySquadReportsTheFourTeamFindings) {
  Squad squad;
  // The 23 ids stay in their slots. The count alone decides how far the check walks, so no player
  // is checked.
  squad.team().player_count = 0;
  const TeamCheck c = squad.Check();
  EXPECT_EQ(c.Report(),
            u"Team: Legal FC\r\n"
            u"Checking heights...\r\n"
            u"Has 23 incorect height players (185cm for outfield, 189cm for GK); \r\n"
            u"Number of Regular players is 0, should be 18; Number of Silver medals is 0, should be 3; "
            u"Number of Gold medals is 0, should be 2; \r\n"
            u"\r\n"
            u"Errors: 4\r\n");
  // One finding for the heights, 23 expected minus 0 found, and one for each of the three tiers.
  EXPECT_EQ(c.errors, 4);
  EXPECT_EQ(CheckCaption(c), u"PRESS ALL THE BUTTONS");
  EXPECT_EQ(Texts(c, c.TeamFindings()).size(), 4u);
  ExpectConsistent(c);
}

TEST(TeamCheck, TheReportPutsAPlayersFindingsOnOneTabbedLineAfterHisName) {
  Squad squad;
  // Age is set before height, yet the height finding comes first in the text: the order is that of
  // the rules.
  squad.at(1).age = 14;
  squad.at(1).height = 182;
  const TeamCheck c = squad.Check();
  const std::u16string name(squad.at(1).name);
  const std::u16string line = u"\u2022 Checking " + name + u"\r\n\tIllegal height (182 cm); Age out of range (15,50); \r\n";
  // The count of 3 is made up of the two findings of the player and the team's one about heights.
  EXPECT_NE(c.Report().find(line), std::u16string::npos) << Narrow(c.Report());
  // Only the height finding, no quota line.
  EXPECT_NE(c.Report().find(u"Checking heights...\r\nHas 1 incorect height players (185cm for outfield, 189cm for "
                          u"GK); \r\n\r\nErrors: 3\r\n"),
            std::u16string::npos)
      << Narrow(c.Report());
  // A player without findings has no tab line.
  const std::u16string next = u"\u2022 Checking " + std::u16string(squad.at(2).name) + u"\r\n\u2022 Checking ";
  // The next bullet must follow the name line directly, which shows that no empty tabbed line is
  // written.
  EXPECT_NE(c.Report().find(next), std::u16string::npos);
}

// Each case breaks one rule of the legal squad (or as few as the rule allows)
// and names every finding that follows.
struct RuleCase {
  const char* name;
  std::function<void(Squad&)> change;
  int slot;  // the player whose findings are compared
  std::vector<std::u16string> player;
  std::vector<std::u16string> team;
  int edition = 21;
};

// The number is 23 minus the players of the right height. One wrong height in the full squad
// leaves 22, so 23 - 22 = 1.
const std::u16string kOneHeight = u"Has 1 incorect height players (185cm for outfield, 189cm for GK); ";

// The changed player's findings and the team's are compared as complete lists in order, and the
// other players must have none. A rule that fires once too often fails a case just as a silent one
// does.
TEST(TeamCheck, EachRuleBrokenAloneGivesItsText) {
  const std::vector<RuleCase> cases = {
      {"no A in the registered position", [](Squad& s) { s.at(3).positions[kRegisteredPositions[3]] = 1; }, 3,
       {u"Doesn't have A in registered position; "}, {}},
      {"registered position beyond the list", [](Squad& s) { s.at(3).reg_pos = 13; }, 3, {}, {}},
      {"a goalkeeper with a second rated position",
       [](Squad& s) { s.at(0).positions[kPosCB] = 1; }, 0,
       {u"GK doesn't get second A positions; ", u"Has GK as second A position; "}, {}},
      {"an outfield player rated A as goalkeeper", [](Squad& s) { s.at(2).positions[kPosGK] = 2; }, 2,
       {u"Has GK as second A position; "}, {}},
      {"an outfield player rated B as goalkeeper", [](Squad& s) { s.at(2).positions[kPosGK] = 1; }, 2, {}, {}},
      {"too short", [](Squad& s) { s.at(4).height = 180; }, 4, {u"Illegal height (180 cm); "}, {kOneHeight}},
      {"too tall", [](Squad& s) { s.at(4).height = 189; }, 4, {u"Illegal height (189 cm); "}, {kOneHeight}},
      {"age 14", [](Squad& s) { s.at(4).age = 14; }, 4, {u"Age out of range (15,50); "}, {}},
      {"age 15", [](Squad& s) { s.at(4).age = 15; }, 4, {}, {}},
      {"age 50", [](Squad& s) { s.at(4).age = 50; }, 4, {}, {}},
      {"age 51", [](Squad& s) { s.at(4).age = 51; }, 4, {u"Age out of range (15,50); "}, {}},
      {"weight 51", [](Squad& s) { s.at(4).weight = 51; }, 4, {u"Weight out of range (52,100); "}, {}},
      {"weight 52", [](Squad& s) { s.at(4).weight = 52; }, 4, {}, {}},
      {"weight 100", [](Squad& s) { s.at(4).weight = 100; }, 4, {}, {}},
      {"weight 101", [](Squad& s) { s.at(4).weight = 101; }, 4, {u"Weight out of range (52,100); "}, {}},
      {"height 0", [](Squad& s) { s.at(4).height = 0; }, 4,
       {u"Illegal height (0 cm); ", u"Weight out of range (30,-81); "}, {kOneHeight}},
      {"Regular weak foot usage", [](Squad& s) { s.at(6).weak_foot_use = 2; }, 6, {u"Weak foot usage should be 4; "},
       {}},
      {"Regular weak foot accuracy", [](Squad& s) { s.at(6).weak_foot_acc = 0; }, 6,
       {u"Weak foot accuracy should be 4; "}, {}},
      {"Regular of 176 cm: the weak foot rule holds",
       [](Squad& s) {
         // For Regulars the weak foot rule starts above 175 cm, so 176 is the lowest height at
         // which it applies. The height itself is wrong as well and gives its own finding.
         s.at(6).height = 176;
         s.at(6).weak_foot_use = 2;
       },
       6, {u"Illegal height (176 cm); ", u"Weak foot usage should be 4; "}, {kOneHeight}},
      {"Regular of 175 cm: no weak foot rule",
       [](Squad& s) {
         // At 175 cm a Regular is exempt. Both weak foot values are off here, and still only the
         // height is reported.
         s.at(6).height = 175;
         s.at(6).weak_foot_use = 2;
         s.at(6).weak_foot_acc = 2;
       },
       6, {u"Illegal height (175 cm); "}, {kOneHeight}},
      {"Silver weak foot usage", [](Squad& s) { s.at(18).weak_foot_use = 1; }, 18, {u"Weak foot usage is not 4; "},
       {}},
      {"Gold weak foot accuracy", [](Squad& s) { s.at(22).weak_foot_acc = 1; }, 22,
       {u"Weak foot accuracy is not 4; "}, {}},
      {"medal of 175 cm: the weak foot rule holds",
       [](Squad& s) {
         // Medals have no such exemption: at the same 175 cm the wrong weak foot is still
         // reported.
         s.at(22).height = 175;
         s.at(22).weak_foot_use = 0;
       },
       22, {u"Illegal height (175 cm); ", u"Weak foot usage is not 4; "}, {kOneHeight}},
      {"Regular form", [](Squad& s) { s.at(7).form = 4; }, 7, {u"Form is 5, should be 4; "}, {}},
      {"Silver form", [](Squad& s) { s.at(19).form = 3; }, 19, {u"Form is 4, should be 8; "}, {}},
      {"Gold form", [](Squad& s) { s.at(21).form = 0; }, 21, {u"Form is 1, should be 8; "}, {}},
      {"a Silver goalkeeper", [](Squad& s) { Register(s.at(19), kRegisteredGoalkeeper); }, 19,
       {u"Medals cannot play as GK; "}, {}},
      {"a Gold goalkeeper", [](Squad& s) { Register(s.at(21), kRegisteredGoalkeeper); }, 21,
       {u"Medals cannot play as GK; "}, {}},
      {"Regular with too many cards", [](Squad& s) { SetSkills(s.at(8), {6, 7, 8, 11, 12, 13, 14, 15, 17, 18}); },
       8, {u"Has 10 cards, only allowed 9; "}, {}},
      {"Silver injury resistance", [](Squad& s) { s.at(20).injury_resist = 1; }, 20,
       {u"Injury resist is 2, should be 1; "}, {}},
      {"Gold injury resistance", [](Squad& s) { s.at(22).injury_resist = 3; }, 22,
       {u"Injury resist is 4, should be 1; "}, {}},
      {"Regular injury resistance is free", [](Squad& s) { s.at(9).injury_resist = 3; }, 9, {}, {}},
      {"more than ten skill cards",
       [](Squad& s) { SetSkills(s.at(9), {0, 1, 2, 3, 4, 6, 7, 8, 11, 12, 13}); }, 9,
       {u"Has 11 skill cards, PES limit is 10, please swap to COM cards or trade for additional A positions; "}, {}},
      {"fewer than six cards", [](Squad& s) { SetSkills(s.at(10), {6, 7, 8, 11, 12}); }, 10,
       {u"Has 5 cards, needs 6 at minimum (Com Styles count towards this) ; "}, {}},
      {"COM cards count towards six",
       [](Squad& s) {
         // Five skills and one COM card make the six that are required, so the finding of the case
         // before goes away.
         SetSkills(s.at(10), {6, 7, 8, 11, 12});
         s.at(10).com_styles[3] = 1;
       },
       10, {}, {}},
      {"a goalkeeper without cards", [](Squad& s) { SetSkills(s.at(0), {}); }, 0,
       {u"Has 0 cards, hey you can add more, dummy ; "}, {}},
      {"Place Kicking 92 is a Regular", [](Squad& s) { s.at(11).place_kick = 92; }, 11,
       {u"Place Kicking is 92, should be 77; "}, {}},
      {"Place Kicking 93 is a fourth Silver",
       [](Squad& s) { MakeTier(s.at(11), Tier::Silver); }, 20, {u"Too many Silver medals; "},
       {u"Number of Regular players is 17, should be 18; ", u"Number of Silver medals is 4, should be 3; "}},
      {"a third Gold", [](Squad& s) { MakeTier(s.at(20), Tier::Gold); }, 22, {u"Too many Gold medals; "},
       {u"Number of Silver medals is 2, should be 3; ", u"Number of Gold medals is 3, should be 2; "}},
      {"Place Kicking 94 is a Silver that should be 93", [](Squad& s) { s.at(18).place_kick = 94; }, 18,
       {u"Place Kicking is 94, should be 93; "}, {}},
      {"Place Kicking 98 is still a Silver", [](Squad& s) { s.at(18).place_kick = 98; }, 18,
       {u"Place Kicking is 98, should be 93; "}, {}},
  };
  // A new squad for each case keeps the changes apart.
  for (const RuleCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    Squad squad;
    rc.change(squad);
    const TeamCheck c = squad.Check(rc.edition);
    EXPECT_EQ(FindingsAt(c, rc.slot), rc.player) << Show(FindingsAt(c, rc.slot));
    EXPECT_EQ(Texts(c, c.TeamFindings()), rc.team) << Show(Texts(c, c.TeamFindings()));
    // No one else has a finding.
    int others = 0;
    // Adds up the findings of everyone but the player under test. It catches side effects, such as
    // a change of tier that pushes another medal over its quota.
    for (const CheckedPlayer& p : c.players) others += p.slot == rc.slot ? 0 : static_cast<int>(p.finding_count);
    EXPECT_EQ(others, 0) << Narrow(c.Report());
    // The total must equal both expected lists together, so a finding kept in neither would be
    // noticed.
    EXPECT_EQ(c.errors, static_cast<int>(rc.player.size() + rc.team.size()));
    ExpectConsistent(c);
  }
}

// Each stat rule: a value the tier allows gives nothing, one it does not gives
// the text with the tier's base value (or, for the prowess stats, its limit).
struct StatCase {
  int edition;
  Tier tier;
  PlayerField field;
  uint8_t value;
  const char16_t* text;  // null: no finding
};

// Changes a single stat in an otherwise legal squad, so the one finding, or none, comes from that
// stat. The edition matters for stats it does not have: physical contact 72 is reported in PES17
// but not in PES16.
TEST(TeamCheck, EachStatRuleByTierAndEdition) {
  using T = Tier;
  const StatCase cases[] = {
      {21, T::Regular, F::drib, 77, nullptr},          {21, T::Regular, F::drib, 86, u"Dribbling is 86, should be 77; "},
      {21, T::Silver, F::drib, 40, nullptr},           {21, T::Gold, F::drib, 40, nullptr},
      {21, T::Regular, F::gk, 85, u"Goalkeeping is 85, should be 77; "},
      {21, T::Regular, F::gk, 0, u"Goalkeeping is 0, should be 77; "},
      {21, T::Gold, F::jump, 0, u"Jump is 0, should be 99; "},
      {21, T::Regular, F::place_kick, 0, u"Place Kicking is 0, should be 77; "},
      {21, T::Silver, F::gk, 77, nullptr},             {21, T::Silver, F::gk, 99, u"Goalkeeping is 99, should be 93; "},
      {21, T::Gold, F::gk, 77, nullptr},               {21, T::Gold, F::gk, 98, u"Goalkeeping is 98, should be 99; "},
      {21, T::Regular, F::finish, 98, u"Finishing is 98, should be 77; "},
      {21, T::Silver, F::finish, 93, nullptr},         {21, T::Silver, F::finish, 97, u"Finishing is 97, should be 93; "},
      {21, T::Gold, F::finish, 40, nullptr},
      {21, T::Regular, F::lowpass, 84, u"Low Pass is 84, should be 77; "},
      {21, T::Regular, F::loftpass, 86, u"Lofted Pass is 86, should be 77; "},
      {21, T::Regular, F::header, 85, u"Header is 85, should be 77; "},
      {21, T::Regular, F::swerve, 96, u"Swerve is 96, should be 77; "},
      {21, T::Silver, F::swerve, 99, u"Swerve is 99, should be 93; "},
      {21, T::Regular, F::catching, 73, u"Catching is 73, should be 77; "},
      {21, T::Silver, F::catching, 40, nullptr},
      {21, T::Regular, F::clearing, 72, u"Clearing is 72, should be 77; "},
      {21, T::Gold, F::clearing, 93, u"Clearing is 93, should be 99; "},
      {21, T::Regular, F::reflex, 78, u"Reflexes is 78, should be 77; "},
      {21, T::Silver, F::reflex, 77, nullptr},
      {21, T::Regular, F::body_ctrl, 88, u"Body Control is 88, should be 77; "},
      {21, T::Silver, F::body_ctrl, 86, u"Body Control is 86, should be 93; "},
      {21, T::Gold, F::body_ctrl, 40, nullptr},
      {21, T::Regular, F::phys_cont, 72, u"Physical Contact is 72, should be 77; "},
      {17, T::Regular, F::phys_cont, 72, u"Physical Contact is 72, should be 77; "},
      {16, T::Regular, F::phys_cont, 72, nullptr},
      {21, T::Regular, F::kick_pwr, 86, u"Kicking Power is 86, should be 77; "},
      {21, T::Regular, F::exp_pwr, 73, u"Explosive Power is 73, should be 77; "},
      {21, T::Regular, F::ball_ctrl, 84, u"Ball Control is 84, should be 77; "},
      {21, T::Silver, F::ball_ctrl, 40, nullptr},
      {21, T::Regular, F::ball_win, 67, u"Ball winning is 67, should be 77; "},
      {21, T::Silver, F::ball_win, 66, u"Ball winning is 66, should be 93; "},
      {21, T::Gold, F::ball_win, 40, nullptr},
      {21, T::Regular, F::jump, 72, u"Jump is 72, should be 77; "},
      {21, T::Gold, F::jump, 77, nullptr},
      {21, T::Regular, F::cover, 99, u"Coverage is 99, should be 77; "},
      {21, T::Silver, F::cover, 88, u"Coverage is 88, should be 93; "},
      {21, T::Regular, F::stamina, 73, u"Stamina is 73, should be 77; "},
      {21, T::Gold, F::stamina, 40, nullptr},
      {21, T::Regular, F::speed, 81, u"Speed is 81, should be 77; "},
      {21, T::Silver, F::speed, 94, u"Speed is 94, should be 93; "},
      {21, T::Gold, F::speed, 40, nullptr},
      {21, T::Regular, F::atk, 40, nullptr},
      {21, T::Regular, F::atk, 95, u"Attacking Prowess is 95, should be 94 or less; "},
      {21, T::Silver, F::atk, 99, u"Attacking Prowess is 99, should be 98 or less; "},
      {21, T::Gold, F::atk, 99, nullptr},
      {21, T::Regular, F::def, 74, u"Defensive Prowess is 74, should be 73 or less; "},
      {21, T::Silver, F::def, 40, nullptr},
      {21, T::Silver, F::def, 89, u"Defensive Prowess is 89, should be 88 or less; "},
      {21, T::Gold, F::def, 95, nullptr},
      {21, T::Gold, F::def, 97, u"Defensive Prowess is 97, should be 95 or less; "},
      {20, T::Regular, F::tight_possession, 78, u"Tight Possession is 78, should be 77; "},
      {21, T::Silver, F::tight_possession, 77, nullptr},
      {21, T::Gold, F::tight_possession, 98, u"Tight Possession is 98, should be 99; "},
      {19, T::Regular, F::tight_possession, 40, nullptr},
      {20, T::Regular, F::aggression, 76, u"Aggression is 76, should be 77; "},
      {21, T::Silver, F::aggression, 92, u"Aggression is 92, should be 93; "},
      {18, T::Gold, F::aggression, 40, nullptr},
  };
  for (const StatCase& sc : cases) {
    SCOPED_TRACE(std::string(FieldName(sc.field)) + " = " + std::to_string(sc.value) + " in PES" +
                 std::to_string(sc.edition) + ", tier " + std::to_string(static_cast<int>(sc.tier)));
    Squad squad;
    // The first slot of each medal tier, and for Regulars an outfield player who is not the
    // captain.
    const int slot = sc.tier == Tier::Regular ? 3 : sc.tier == Tier::Silver ? 18 : 21;
    SetField(squad.at(slot), sc.field, sc.value);
    const TeamCheck c = squad.Check(sc.edition);
    // A null text means an empty list, so the cases without a finding are checked as strictly as
    // the others.
    const std::vector<std::u16string> want =
        sc.text ? std::vector<std::u16string>{sc.text} : std::vector<std::u16string>{};
    EXPECT_EQ(FindingsAt(c, slot), want) << Show(FindingsAt(c, slot));
    EXPECT_EQ(c.errors, static_cast<int>(want.size()));
  }
}

// What the tier preset buttons store, in every edition, makes a squad that
// the league's check passes: the presets and the rules agree.
TEST(TeamCheck, ASquadMadeWithTheTierPresetsPassesInEveryEdition) {
  // Unlike the tests above, the squad is rebuilt with the preset of the very edition it is then
  // checked for.
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE("PES" + std::to_string(e));
    Squad squad;
    for (int slot = 0; slot < kLegalSquadSize; ++slot) {
      PlayerRecord& p = squad.at(slot);
      // The squad was first built with the newest edition's preset. Starting again from a new
      // player clears those values, so a stat that the older preset fails to store cannot be
      // hidden by what was there before.
      PlayerRecord blank = NewPlayer();
      blank.player_id = p.player_id;
      // Id and name are the two things carried over: the slot finds the player by his id, and the
      // check prints his name.
      std::copy(std::begin(p.name), std::end(p.name), blank.name);
      p = blank;
      // Passing the edition matters here, since without it the newest edition's preset would be
      // stored each time.
      MakeLegal(p, TierOfSlot(slot), CodeOfSlot(slot), e);
    }
    const TeamCheck c = squad.Check(e);
    EXPECT_EQ(c.errors, 0) << Narrow(c.Report());
    EXPECT_EQ(CheckCaption(c), u"Engineer Gaming!");
  }
}

TEST(TeamCheck, StatFindingsFollowTheTableOrderAfterTheCardFindings) {
  Squad squad;
  PlayerRecord& p = squad.at(4);
  // The 25 ability stats of the stats page.
  constexpr PlayerField kStats[] = {
      F::atk,      F::ball_ctrl, F::drib,     F::lowpass,   F::loftpass,  F::finish, F::place_kick,
      F::swerve,   F::header,    F::def,      F::ball_win,  F::kick_pwr,  F::speed,  F::exp_pwr,
      F::body_ctrl, F::phys_cont, F::jump,    F::stamina,   F::gk,        F::catching, F::clearing,
      F::reflex,   F::cover,     F::tight_possession, F::aggression};
  // Sets place_kick to 40 as well. The tier is read from that stat, and a low value still means
  // Regular, so the expected base value is 77 throughout.
  for (PlayerField f : kStats) SetField(p, f, 40);
  // The two prowess stats have an upper limit and no fixed value, so 40 would pass. After the loop
  // they are raised to one above the limits of 94 and 73.
  p.atk = 95;
  p.def = 74;
  // Leaves a single card, so a card finding exists that has to come before the stat findings.
  SetSkills(p, {6});
  const TeamCheck c = squad.Check(21);
  EXPECT_EQ(FindingsAt(c, 4), (std::vector<std::u16string>{
                                  u"Has 1 cards, needs 6 at minimum (Com Styles count towards this) ; ",
                                  u"Dribbling is 40, should be 77; ",
                                  u"Goalkeeping is 40, should be 77; ",
                                  u"Finishing is 40, should be 77; ",
                                  u"Low Pass is 40, should be 77; ",
                                  u"Lofted Pass is 40, should be 77; ",
                                  u"Header is 40, should be 77; ",
                                  u"Swerve is 40, should be 77; ",
                                  u"Catching is 40, should be 77; ",
                                  u"Clearing is 40, should be 77; ",
                                  u"Reflexes is 40, should be 77; ",
                                  u"Body Control is 40, should be 77; ",
                                  u"Physical Contact is 40, should be 77; ",
                                  u"Kicking Power is 40, should be 77; ",
                                  u"Explosive Power is 40, should be 77; ",
                                  u"Ball Control is 40, should be 77; ",
                                  u"Ball winning is 40, should be 77; ",
                                  u"Jump is 40, should be 77; ",
                                  u"Coverage is 40, should be 77; ",
                                  u"Place Kicking is 40, should be 77; ",
                                  u"Stamina is 40, should be 77; ",
                                  u"Speed is 40, should be 77; ",
                                  u"Attacking Prowess is 95, should be 94 or less; ",
                                  u"Defensive Prowess is 74, should be 73 or less; ",
                                  u"Tight Possession is 40, should be 77; ",
                                  u"Aggression is 40, should be 77; ",
                              }))
      << Show(FindingsAt(c, 4));
}

// Every finding of one player in the order of the rules: position, height,
// age, weight, the tier's own (weak foot, form, cards), skill cards, stats.
TEST(TeamCheck, PlayerFindingsFollowTheRuleOrder) {
  // One player breaks nearly every rule that applies to a medal, so the list fixes the order in
  // which the rules run.
  Squad squad;
  PlayerRecord& p = squad.at(19);  // a Silver medal
  // Lowers his registered position from A to B, while the next step gives him an A as goalkeeper.
  // That makes two separate position findings.
  p.positions[kRegisteredPositions[p.reg_pos]] = 1;
  p.positions[kPosGK] = 2;
  // The allowed weight depends on the height: at 170 cm it is 41 to 89, where the legal squad's
  // outfield height gives 52 to 100.
  p.height = 170;
  p.age = 60;
  p.weight = 20;
  p.weak_foot_use = 0;
  p.weak_foot_acc = 0;
  // Form and injury resistance are stored one below what the text shows, so 0 reads as 1 here and
  // the 2 below reads as 3.
  p.form = 0;
  p.injury_resist = 2;
  // Eleven skills break two rules at once: the tier's limit, which is 8 for a Silver without COM
  // cards, and the general limit of ten skill cards. They are reported apart, with the injury
  // finding between them.
  SetSkills(p, {6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19});
  p.speed = 40;
  const TeamCheck c = squad.Check(21);
  EXPECT_EQ(FindingsAt(c, 19), (std::vector<std::u16string>{
                                   u"Doesn't have A in registered position; ",
                                   u"Has GK as second A position; ",
                                   u"Illegal height (170 cm); ",
                                   u"Age out of range (15,50); ",
                                   u"Weight out of range (41,89); ",
                                   u"Weak foot usage is not 4; ",
                                   u"Weak foot accuracy is not 4; ",
                                   u"Form is 1, should be 8; ",
                                   u"Has 11 cards, only allowed 8; ",
                                   u"Injury resist is 3, should be 1; ",
                                   u"Has 11 skill cards, PES limit is 10, please swap to COM cards or trade for "
                                   u"additional A positions; ",
                                   u"Speed is 40, should be 93; ",
                               }))
      << Show(FindingsAt(c, 19));
}

// The card limit L, seen in "Has T cards, only allowed L; " with ten skill
// cards and `com` COM cards (T = 10 + com).
struct CardCase {
  const char* name;
  Tier tier;
  bool goalkeeper;
  int com;
  int rated;    // R: the registered position A and R - 1 more rated B (R = 0: the registered one rated C)
  int starred;  // F: starred among the ten skills
  int captain;  // 0 none, 1 captain, 2 captain with Captaincy (one of the ten)
  int limit;
};

// The limit is not returned by the check and can be read only from the text of the finding. Ten
// skills are therefore always set, which puts every case over its limit and makes the text appear.
TEST(TeamCheck, TheCardLimitByTier) {
  using T = Tier;
  // For an outfield Regular the rows add up from 9: up to two COM cards add one each, a captain
  // one, a captain with Captaincy two, and each starred skill one. Seven COM cards and a captain
  // with Captaincy give 9 + 2 + 2 = 13. Having no rated position, or three of them, takes one off.
  // A Regular goalkeeper starts from 3 and gains nothing from COM cards or starred skills.
  const CardCase cases[] = {
      {"Regular", T::Regular, false, 7, 1, 0, 0, 11},
      {"Regular, one COM card", T::Regular, false, 1, 1, 0, 0, 10},
      {"Regular, no COM card", T::Regular, false, 0, 1, 0, 0, 9},
      {"Regular captain", T::Regular, false, 7, 1, 0, 1, 12},
      {"Regular captain with Captaincy", T::Regular, false, 7, 1, 0, 2, 13},
      {"Regular, R = 0", T::Regular, false, 7, 0, 0, 0, 10},
      {"Regular, R = 2", T::Regular, false, 7, 2, 0, 0, 11},
      {"Regular, R = 3", T::Regular, false, 7, 3, 0, 0, 10},
      {"Regular, three starred", T::Regular, false, 7, 1, 3, 0, 14},
      {"Regular goalkeeper", T::Regular, true, 7, 1, 3, 0, 3},
      {"Regular goalkeeper, R = 2", T::Regular, true, 7, 2, 0, 0, 2},
      {"Regular goalkeeper, R = 0", T::Regular, true, 7, 0, 0, 0, 3},
      {"Regular goalkeeper captain with Captaincy", T::Regular, true, 7, 1, 0, 2, 5},
      {"Silver", T::Silver, false, 7, 1, 0, 0, 10},
      {"Silver, no COM card", T::Silver, false, 0, 1, 0, 0, 8},
      {"Silver, R = 0", T::Silver, false, 7, 0, 0, 0, 9},
      {"Silver, R = 2", T::Silver, false, 7, 2, 0, 0, 10},
      {"Silver, R = 3", T::Silver, false, 7, 3, 0, 0, 9},
      {"Silver, three starred", T::Silver, false, 7, 1, 3, 0, 13},
      {"Silver captain", T::Silver, false, 7, 1, 0, 1, 11},
      {"Silver goalkeeper: a medal's limit", T::Silver, true, 7, 1, 3, 0, 13},
      {"Gold", T::Gold, false, 7, 1, 0, 0, 10},
      {"Gold, R = 0", T::Gold, false, 7, 0, 0, 0, 10},
      {"Gold, R = 2", T::Gold, false, 7, 2, 0, 0, 9},
      {"Gold, R = 3", T::Gold, false, 7, 3, 0, 0, 8},
      {"Gold, three starred", T::Gold, false, 7, 1, 3, 0, 13},
      {"Gold captain with Captaincy", T::Gold, false, 7, 1, 0, 2, 12},
  };
  // Rated B positions for R > 1 (none of them the goalkeeper's).
  constexpr Position kSecond[] = {kPosSS, kPosLWF};
  for (const CardCase& cc : cases) {
    SCOPED_TRACE(cc.name);
    Squad squad;
    // A goalkeeper of a medal tier has no slot of his own, so the medal's slot is used and the
    // player is registered as goalkeeper below.
    const int slot = cc.tier == Tier::Regular ? (cc.goalkeeper ? 0 : kCaptainSlot) : cc.tier == Tier::Silver ? 18 : 21;
    PlayerRecord& p = squad.at(slot);
    // Clears the other ratings and puts an A in the registered position, which is the state for R
    // = 1.
    Register(p, cc.goalkeeper ? kRegisteredGoalkeeper : 12);  // GK or CF
    // Must come after the registration, which sets the A. The registered position itself stays and
    // is merely unrated.
    if (cc.rated == 0) std::memset(p.positions, 0, sizeof p.positions);
    // Adds R - 1 ratings of B. The table goes up to R = 3, which uses both entries of kSecond.
    for (int r = 1; r < cc.rated; ++r) p.positions[kSecond[r - 1]] = 1;
    std::memset(p.skills, 0, sizeof p.skills);
    int set = 0;
    // The starred skills go in first, from the lowest index up, and are counted towards the ten.
    for (int k = 0; set < cc.starred; ++k) {
      if (IsStarredSkill(k)) p.skills[k] = 1, ++set;
    }
    // Captaincy takes one of the ten places, so the total is the same for a captain with it and
    // one without.
    if (cc.captain == 2) p.skills[kCaptaincySkill] = 1, ++set;
    // Fills up to exactly ten with skills that leave the limit alone. Starred ones and Captaincy
    // are passed over because they would raise it, and skills already set because they would be
    // counted twice.
    for (int k = 0; set < 10; ++k) {
      if (!IsStarredSkill(k) && k != kCaptaincySkill && !p.skills[k]) p.skills[k] = 1, ++set;
    }
    for (int k = 0; k < cc.com; ++k) p.com_styles[k] = 1;
    // The captain is given as a slot index, so this names the player under test.
    squad.team().captain = cc.captain ? static_cast<uint8_t>(slot) : 200;  // 200: no slot, no captain
    const TeamCheck c = squad.Check(21);
    const std::u16string want =
        u"Has " + Widen(std::to_string(10 + cc.com)) + u" cards, only allowed " + Widen(std::to_string(cc.limit)) + u"; ";
    const std::vector<std::u16string> found = FindingsAt(c, slot);
    // Looks for the one text among the findings and does not compare the full list, because some
    // rows break other rules too: a medal as goalkeeper, for instance, or a missing A.
    EXPECT_NE(std::find(found.begin(), found.end(), want), found.end()) << Show(found);
  }
}

// What counts as a skill card and a starred skill per edition: a Regular
// goalkeeper shows his card count T = S in "Has T cards, only allowed 3; ", an
// outfield Regular his starred skills F in his limit 9 + F.
struct RangeCase {
  int edition;
  std::vector<int> skills;
  bool goalkeeper;
  std::u16string text;
};

TEST(TeamCheck, SkillsBeyondTheEditionsRangeAreNotCounted) {
  const std::vector<int> newer = {6, 7, 8, 11, 28, 29, 30, 31, 39, 40};  // 4 old, 4 of PES19, 2 of PES20
  // Ten older skills without a star and four starred ones that came with PES19. PES18 sees 10
  // cards against a limit of 9. PES19 sees all 14, and the four stars lift the limit to 13, so the
  // finding appears either way.
  const std::vector<int> starred_new = {6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 28, 29, 30, 34};
  const RangeCase cases[] = {
      {16, newer, true, u"Has 4 cards, only allowed 3; "},
      {17, newer, true, u"Has 4 cards, only allowed 3; "},
      {18, newer, true, u"Has 4 cards, only allowed 3; "},
      {19, newer, true, u"Has 8 cards, only allowed 3; "},
      {20, newer, true, u"Has 10 cards, only allowed 3; "},
      {21, newer, true, u"Has 10 cards, only allowed 3; "},
      // Double Touch, Crossover Turn, Step on Skill and No Look Pass: starred from PES19 on.
      {18, starred_new, false, u"Has 10 cards, only allowed 9; "},
      {19, starred_new, false, u"Has 14 cards, only allowed 13; "},
      {21, starred_new, false, u"Has 14 cards, only allowed 13; "},
  };
  for (const RangeCase& rc : cases) {
    SCOPED_TRACE(rc.edition);
    Squad squad;
    // The goalkeeper's limit of 3 is low enough that even the four older skills exceed it, so his
    // card count always shows up in a finding.
    const int slot = rc.goalkeeper ? 0 : 4;
    std::memset(squad.at(slot).skills, 0, sizeof squad.at(slot).skills);
    // Flags are set even for skills the edition does not have. The check has to ignore them by
    // index.
    for (int k : rc.skills) squad.at(slot).skills[k] = 1;
    const std::vector<std::u16string> found = FindingsAt(squad.Check(rc.edition), slot);
    EXPECT_NE(std::find(found.begin(), found.end(), rc.text), found.end()) << Show(found);
  }
  // Every skill set: each edition counts its own range.
  for (int edition = kFirstEdition; edition <= kLastEdition; ++edition) {
    Squad squad;
    // Sets every flag the record has, so the number in the text is the size of the range the
    // edition counts.
    std::memset(squad.at(0).skills, 1, sizeof squad.at(0).skills);
    const std::u16string want = u"Has " + Widen(std::to_string(SkillCountOf(edition))) +
                                u" skill cards, PES limit is 10, please swap to COM cards or trade for additional A "
                                u"positions; ";
    const std::vector<std::u16string> found = FindingsAt(squad.Check(edition), 0);
    EXPECT_NE(std::find(found.begin(), found.end(), want), found.end()) << edition << Show(found);
  }
}

TEST(TeamCheck, TheFourthSilverMedalAndEveryLaterOneIsTooMany) {
  Squad squad;
  // Medals are counted in slot order, and these two stand before the three at slots 18 to 20. The
  // first three Silvers are then 11, 12 and 18, and the finding falls on 19 and 20, whose records
  // were not touched.
  MakeTier(squad.at(11), Tier::Silver);
  MakeTier(squad.at(12), Tier::Silver);
  const TeamCheck c = squad.Check();
  for (int slot : {11, 12, 18}) EXPECT_EQ(FindingsAt(c, slot), std::vector<std::u16string>{}) << slot;
  for (int slot : {19, 20}) EXPECT_EQ(FindingsAt(c, slot), std::vector<std::u16string>{u"Too many Silver medals; "});
  EXPECT_EQ(Texts(c, c.TeamFindings()),
            (std::vector<std::u16string>{u"Number of Regular players is 16, should be 18; ",
                                         u"Number of Silver medals is 5, should be 3; "}));
  // Two players over the quota and two team findings, for 16 Regulars and 5 Silvers.
  EXPECT_EQ(c.errors, 4);
}

TEST(TeamCheck, TwentyFivePlayersOfTheRightHeightGiveMinusTwo) {
  Squad squad;
  // Fills the next two slots with legal Regulars, each with a record and an id in the squad. The
  // ids continue the 100 plus slot pattern.
  for (int slot = 23; slot < 25; ++slot) {
    squad.players.push_back(LegalPlayer(static_cast<uint32_t>(100 + slot), Tier::Regular, 5));
    squad.team().player_ids[slot] = static_cast<uint32_t>(100 + slot);
  }
  squad.team().player_count = 25;
  const TeamCheck c = squad.Check();
  // The heights finding is 23 minus the players of the right height, here 23 - 25 = -2. It appears
  // for any result other than zero, so a squad that is too large is reported with a negative
  // number.
  EXPECT_EQ(Texts(c, c.TeamFindings()),
            (std::vector<std::u16string>{u"Has -2 incorect height players (185cm for outfield, 189cm for GK); ",
                                         u"Number of Regular players is 20, should be 18; "}));
  EXPECT_EQ(c.errors, 2);
}

TEST(TeamCheck, ACountAboveFortyWalksTheFortySlots) {
  Squad squad;
  // Fills slots 23 to 39, so all forty name a legal player and none is passed over for lack of a
  // record.
  for (int slot = 23; slot < kSquadSlots; ++slot) {
    squad.players.push_back(LegalPlayer(static_cast<uint32_t>(100 + slot), Tier::Regular, 5));
    squad.team().player_ids[slot] = static_cast<uint32_t>(100 + slot);
  }
  // A team that two squad entries name: more ids than slots.
  squad.team().player_count = 57;
  const TeamCheck c = squad.Check();
  EXPECT_EQ(c.players.size(), static_cast<std::size_t>(kSquadSlots));
  // The last player checked sits in slot 39: the walk ends with the slots, although the count asks
  // for 57.
  EXPECT_EQ(c.players.back().slot, kSquadSlots - 1);
  // Forty players of the right height give 23 - 40 = -17, so the number rests on the players
  // walked and not on the count of 57.
  EXPECT_EQ(Texts(c, c.TeamFindings()).front(),
            u"Has -17 incorect height players (185cm for outfield, 189cm for GK); ");
}

TEST(TeamCheck, SlotsNamingNoPlayerArePassedOver) {
  Squad squad;
  squad.team().player_ids[2] = 0;       // an empty slot inside the count
  squad.team().player_ids[19] = 99999;  // an id no record has
  const TeamCheck c = squad.Check();
  // The two slots leave no entry at all, and the walk goes on behind them up to the count of 23.
  EXPECT_EQ(c.players.size(), 21u);
  for (const CheckedPlayer& p : c.players) {
    EXPECT_NE(p.slot, 2);
    EXPECT_NE(p.slot, 19);
    EXPECT_EQ(p.finding_count, 0u);
  }
  // A slot without a player is missing from the totals too: 23 - 21 = 2 heights, one Regular less
  // for slot 2 and one Silver less for slot 19.
  EXPECT_EQ(Texts(c, c.TeamFindings()),
            (std::vector<std::u16string>{u"Has 2 incorect height players (185cm for outfield, 189cm for GK); ",
                                         u"Number of Regular players is 17, should be 18; ",
                                         u"Number of Silver medals is 2, should be 3; "}));
  EXPECT_EQ(c.Report().find(u"Checking " + std::u16string(squad.at(2).name)), std::u16string::npos);
  // A player record with id 0 is no squad member.
  squad.at(2).player_id = 0;
  EXPECT_EQ(squad.Check().players.size(), 21u);
}

TEST(TeamCheck, ASlotIsThePlayerOfTheFirstRecordWithItsId) {
  Squad squad;
  // A copy by value, so ageing it leaves the original legal.
  PlayerRecord twin = squad.at(3);
  twin.age = 70;
  squad.players.push_back(twin);  // same id, later in the array: never looked at
  EXPECT_EQ(squad.Check().errors, 0);
  // The twin now comes before the original. All records move up by one, so at(3) would no longer
  // give the player of slot 3.
  squad.players.insert(squad.players.begin(), twin);  // now first
  const TeamCheck c = squad.Check();
  EXPECT_EQ(FindingsAt(c, 3), std::vector<std::u16string>{u"Age out of range (15,50); "});
  // The entry refers to the record by its index in the vector, which is 0 for the twin at the
  // front.
  EXPECT_EQ(c.players[3].player, 0);
}

TEST(TeamCheck, TheCaptainSlotNamesTheCaptainByItsId) {
  Squad squad;
  // The captain of slot 5 with Captaincy has room for 11 cards; slot 6 holds the same player.
  PlayerRecord& p = squad.at(kCaptainSlot);
  // Ten skills, none of them starred, and one COM card make 11. Without the captain's bonus a
  // Regular with one COM card may have 9 + 1 = 10, so he passes only as captain.
  SetSkills(p, {6, 7, 8, 11, 12, 13, 14, 15, 17, kCaptaincySkill});
  p.com_styles[0] = 1;
  EXPECT_EQ(squad.Check().errors, 0) << Narrow(squad.Check().Report());
  // The player of slot 6 is now captain. Having the Captaincy skill does not help a player who is
  // not.
  squad.team().captain = 6;
  EXPECT_EQ(FindingsAt(squad.Check(), kCaptainSlot), std::vector<std::u16string>{u"Has 11 cards, only allowed 10; "});
  // He now stands in slots 5 and 6. Slot 5 is free of findings again, although the captain index
  // is 6, because the two are matched by id.
  squad.team().player_ids[6] = p.player_id;  // the captain slot names him again
  EXPECT_EQ(FindingsAt(squad.Check(), kCaptainSlot), std::vector<std::u16string>{});
  // The first index past the forty slots, so there is no id to read and nobody gets the bonus.
  squad.team().captain = 40;  // outside the slots: no captain
  EXPECT_EQ(FindingsAt(squad.Check(), kCaptainSlot), std::vector<std::u16string>{u"Has 11 cards, only allowed 10; "});
}

// Sample databases of every edition: random players, many findings.
SampleDatabase SampleOf(int edition, uint32_t seed) {
  SampleOptions o;
  o.edition = edition;
  o.teams = 12;
  o.seed = seed;
  return MakeSampleRecords(o);
}

// Runs the check in its two forms, walking the records for each slot and using a prepared lookup,
// and expects the same text and count from both for every team of the samples.
TEST(TeamCheck, NeverChangesARecordAndTheLookupFindsWhatTheWalkFinds) {
  for (int edition = kFirstEdition; edition <= kLastEdition; ++edition) {
    SampleDatabase db = SampleOf(edition, static_cast<uint32_t>(edition));
    // The copy differs in height from the first record, so a lookup that kept the last record of
    // an id could give another text than the walk.
    db.players.push_back(db.players[5]);  // a duplicate id: the first record counts
    db.players.back().height = 150;
    // More than the forty slots, so both forms have to stop at the end of the squad by themselves.
    db.teams[1].player_count = 45;
    const std::vector<PlayerRecord> players_before = db.players;
    const std::vector<TeamRecord> teams_before = db.teams;
    // Built after the last change to the players, since it answers for the vector as it was when
    // handed over.
    const PlayerLookup lookup(db.players);
    // One result object serves all the teams in turn. Text or findings left over from the team
    // before would make it differ from the fresh one.
    TeamCheck reused;
    for (int team = 0; team < static_cast<int>(db.teams.size()); ++team) {
      const TeamCheck walked = CheckTeam(edition, db.players, db.teams, team);
      CheckTeam(edition, db.players, db.teams, team, reused, &lookup);
      EXPECT_EQ(walked.Report(), reused.Report()) << edition << " " << team;
      EXPECT_EQ(walked.errors, reused.errors);
      // Makes sure the samples do break rules; two empty results would agree without showing
      // anything.
      EXPECT_GT(walked.errors, 0);
      ExpectConsistent(walked);
      ExpectConsistent(reused);
    }
    // Compares raw bytes with the copies made before the checks, so a change in any field is seen,
    // even in one that no rule looks at.
    EXPECT_EQ(std::memcmp(players_before.data(), db.players.data(), db.players.size() * sizeof(PlayerRecord)), 0);
    EXPECT_EQ(std::memcmp(teams_before.data(), db.teams.data(), db.teams.size() * sizeof(TeamRecord)), 0);
  }
}

}  // namespace
}  // namespace zem
