/*
 * Holds the roster export to its exact bytes: a byte order mark, then for each team its name, one
 * tab-separated line per slot that resolves to a player, and an empty line. The table-driven tests
 * put one player in a team and look at his line alone, with the surroundings stripped. The later
 * tests compare whole exports, with gaps, duplicate ids, no teams and a full squad.
 */
#include "reports/roster_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editfile/edition_layout.h"
#include "views/view_text.h"

namespace zem {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The fixed values reappear in the expected lines as CF, 97, 181 and Goal Poacher, so each test
// changes just the column it is about.
PlayerRecord Player(uint32_t id, std::u16string_view name) {
  PlayerRecord p = NewPlayer();
  p.player_id = id;
  StoreText(name, p.name);
  p.reg_pos = 12;  // CF
  p.finish = 97;
  p.height = 181;
  p.play_style = 1;  // Goal Poacher in every edition
  return p;
}

// The shirt number is 10 plus the slot index, so the first column of a line shows which slot it
// came from. The captain is a slot index as well, and player_count stays as a new team has it.
TeamRecord Team(std::u16string_view name, const std::vector<uint32_t>& squad, uint8_t captain = 0) {
  TeamRecord t = NewTeam();
  StoreText(name, t.name);
  for (std::size_t s = 0; s < squad.size(); ++s) {
    t.player_ids[s] = squad[s];
    t.shirt_numbers[s] = static_cast<uint16_t>(10 + s);
  }
  t.captain = captain;
  return t;
}

// The one player line of a team whose only player is `p`, in slot 1 when
// `captain` is false.
std::string LineOf(int edition, const PlayerRecord& p, bool captain = true) {
  // A captain sits in slot 0, where the team's captain index points. Otherwise slot 0 is empty and
  // the player moves to slot 1, so his shirt number is 11 and nobody is marked.
  const std::vector<PlayerRecord> players = {p};
  const std::vector<TeamRecord> teams = {captain ? Team(u"T", {p.player_id}) : Team(u"T", {0, p.player_id})};
  const std::string all = ExportRosters(edition, players, teams);
  const std::string head = std::string(kBom) + "T\r\n";
  // An export that does not start as expected comes back with a prefix no expected line has, so
  // the caller's comparison fails and shows the full output.
  if (all.compare(0, head.size(), head) != 0 || all.size() < head.size() + 4) return "bad start: " + all;
  return all.substr(head.size(), all.size() - head.size() - 2);  // without the empty line
}

TEST(ExportRosters, ThePlayerLineOfACaptain) {
  // The literal is split after \x96 because a hex escape takes in every hex digit that follows,
  // and the d and e of the name would be read as part of it.
  EXPECT_EQ(LineOf(21, Player(7, u"Ödegård")), "10\t\xC3\x96" "deg\xC3\xA5rd\tCF\t97\t(C)\t181\tGoal Poacher\r\n");
  // Without the captain mark the column stays, empty, which gives two tabs in a row.
  EXPECT_EQ(LineOf(21, Player(7, u"Rossi"), false), "11\tRossi\tCF\t97\t\t181\tGoal Poacher\r\n");
}

TEST(ExportRosters, PlayingStylesByEdition) {
  // A value past the edition's list prints as the stored number. In PES16 stored values from 17 up
  // stand one above their entry, so 17 names entry 16, and 19 means entry 18, which is not there.
  const struct {
    int edition;
    uint8_t stored;
    const char* name;
  } cases[] = {
      {16, 0, "None"},
      {16, 15, "Build Up"},
      {16, 16, "Offensive Goalkeeper"},
      {16, 17, "Offensive Goalkeeper"},  // stored one above its entry
      {16, 18, "Defensive Goalkeeper"},
      {16, 19, "19"},  // entry 18: past the list
      {17, 13, "Target Man"},
      {17, 17, "Defensive Goalkeeper"},
      {18, 18, "18"},
      {19, 4, "Target Man"},
      {19, 15, "Build Up"},
      {19, 21, "Defensive Goalkeeper"},
      {19, 22, "22"},
      {20, 15, "Offensive Fullback"},
      {20, 18, "Build Up"},
      {21, 17, "Defensive Fullback"},
      {21, 255, "255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.edition) + " style " + std::to_string(c.stored));
    PlayerRecord p = Player(1, u"X");
    p.play_style = c.stored;
    EXPECT_EQ(LineOf(c.edition, p), std::string("10\tX\tCF\t97\t(C)\t181\t") + c.name + "\r\n");
  }
}

TEST(ExportRosters, RegisteredPositions) {
  // Codes above 12 have no name and print as plain numbers.
  const struct {
    uint8_t reg_pos;
    const char* text;
  } cases[] = {{0, "GK"}, {1, "CB"}, {4, "DMF"}, {8, "AMF"}, {11, "SS"}, {12, "CF"}, {13, "13"}, {255, "255"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg_pos);
    PlayerRecord p = Player(1, u"X");
    p.reg_pos = c.reg_pos;
    EXPECT_EQ(LineOf(20, p), std::string("10\tX\t") + c.text + "\t97\t(C)\t181\tGoal Poacher\r\n");
  }
}

TEST(ExportRosters, SkillsOfTheEditionThenComStyles) {
  // Output follows index order, skills before COM styles, whatever order they are set in: skills
  // 40, 0, 4 print as 0, 4, 40. A skill outside the edition's range is left out even when its flag
  // is set.
  const struct {
    int edition;
    std::vector<int> skills;
    std::vector<int> com_styles;
    const char* tail;
  } cases[] = {
      {18, {28}, {}, ""},  // Double Touch: not a PES18 skill
      {20, {28}, {}, "\tDouble Touch"},
      {18, {0, 27}, {}, "\tScissors Feint\tFighting Spirit"},
      {19, {38, 39}, {}, "\tInterception"},
      {21, {40, 0, 4}, {6, 0}, "\tScissors Feint\tCut Behind & Turn\tThrough Passing\tTrickster\tLong Ranger"},
      {16, {}, {3}, "\tIncisive Run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    PlayerRecord p = Player(1, u"X");
    for (int k : c.skills) p.skills[k] = 1;
    for (int k : c.com_styles) p.com_styles[k] = 1;
    EXPECT_EQ(LineOf(c.edition, p), std::string("10\tX\tCF\t97\t(C)\t181\tGoal Poacher") + c.tail + "\r\n");
  }
}

TEST(ExportRosters, EveryTeamInRecordOrderWithItsResolvedSlots) {
  // An unused entry with id 0 stands for no empty slot.
  std::vector<PlayerRecord> players = {Player(0, u"Unused"), Player(5, u"Five"), Player(6, u"Six"),
                                       Player(7, u"Seven"), Player(6, u"Later Six")};
  // Gives the first record with id 6 its own height, so the line shows that it was used and not
  // the later duplicate.
  players[2].height = 175;
  TeamRecord gaps = Team(u"Gaps", {5, 0, 6, 999, 7}, 4);  // an empty slot, an id no record has
  // A team that is not listed is exported like the others.
  gaps.listed = 0;
  const std::vector<TeamRecord> teams = {Team(u"Empty", {}), gaps, Team(u"Last", {7})};
  EXPECT_EQ(ExportRosters(17, players, teams), std::string(kBom) +
                                                   "Empty\r\n\r\n"
                                                   "Gaps\r\n"
                                                   "10\tFive\tCF\t97\t\t181\tGoal Poacher\r\n"
                                                   "12\tSix\tCF\t97\t\t175\tGoal Poacher\r\n"
                                                   "14\tSeven\tCF\t97\t(C)\t181\tGoal Poacher\r\n"
                                                   "\r\n"
                                                   "Last\r\n"
                                                   "10\tSeven\tCF\t97\t(C)\t181\tGoal Poacher\r\n"
                                                   "\r\n");
}

TEST(ExportRosters, NoTeamsGiveTheByteOrderMarkAlone) {
  EXPECT_EQ(ExportRosters(21, {}, {}), kBom);
}

TEST(ExportRosters, AllFortySlotsAreWritten) {
  std::vector<PlayerRecord> players;
  std::vector<uint32_t> squad;
  // Ids start at 1, since id 0 stands for an empty slot.
  for (uint32_t id = 1; id <= kSquadSlots; ++id) {
    players.push_back(Player(id, u"P"));
    squad.push_back(id);
  }
  // The captain is put in the last slot, index 39, whose shirt number is 10 + 39 = 49.
  const std::vector<TeamRecord> teams = {Team(u"Full", squad, kSquadSlots - 1)};
  const std::string all = ExportRosters(19, players, teams);
  const std::string last = "49\tP\tCF\t97\t(C)\t181\tGoal Poacher\r\n\r\n";
  ASSERT_GE(all.size(), last.size());
  EXPECT_EQ(all.substr(all.size() - last.size()), last);
  std::size_t lines = 0;
  for (char c : all) lines += c == '\n';
  // Forty player lines, the team name and the closing empty line make 42 line ends.
  EXPECT_EQ(lines, std::size_t{kSquadSlots} + 2);
}

}  // namespace
}  // namespace zem
