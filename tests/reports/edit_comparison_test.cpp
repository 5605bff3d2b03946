/*
 * Builds pairs of small player and team databases, changes one or both sides, and holds the
 * comparison's report text and its structured changes against exact expectations. The starting
 * pair is identical, so what a case changes is the sole source of differences. The first half
 * works in memory through CompareDatabases. The second half writes encrypted sample files, opens
 * one as side A and hands CompareEditFiles a path for side B, which gives either a comparison or a
 * load error. Reports name teams and slots for people, counting from 1, while the data counts both
 * from 0.
 */
#include "reports/edit_comparison.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../editfile/temp_folder.h"
#include "../editfile/own_crypter.h"
#include "codecs/player_tables.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "views/view_text.h"

namespace zem {
namespace {

namespace fs = std::filesystem;

// Two small files as records: three teams of four, five and three players,
// two players in no squad (ids 90 and 91).
struct Files {
  int edition = 21;
  std::vector<PlayerRecord> a_players, b_players;
  std::vector<TeamRecord> a_teams, b_teams;

  // Compares the vectors as they stand at the call, so a test makes all its changes first and
  // calls this last.
  Comparison Compare() const { return CompareDatabases(edition, a_players, a_teams, b_players, b_teams); }
  // The reference points into the vector. A later push_back on the same vector can move the
  // records and leave it dangling.
  PlayerRecord& A(uint32_t id) { return Find(a_players, id); }
  PlayerRecord& B(uint32_t id) { return Find(b_players, id); }

  // Returns the first record with the id, the same rule the comparison follows for duplicate ids.
  // A missing id marks the test as failed but does not stop it, and the first record is returned
  // because a reference has to name something, so the vector must not be empty.
  static PlayerRecord& Find(std::vector<PlayerRecord>& players, uint32_t id) {
    for (PlayerRecord& p : players) {
      if (p.player_id == id) return p;
    }
    ADD_FAILURE() << "no player " << id;
    return players.front();
  }
};

// Makes a player whose values can be worked out from his id, which is where the left-hand numbers
// in the expected reports come from. Id 23 gives the name "Player 23" and drib 50 + 23 % 40 = 73;
// id 139 gives 50 + 19 = 69.
PlayerRecord Player(uint32_t id) {
  PlayerRecord p = NewPlayer();
  p.player_id = id;
  StoreText(u"Player " + FormatNumber(id), p.name);
  p.shirt_name[0] = 'P';
  p.height = 180;
  p.drib = static_cast<uint8_t>(50 + id % 40);
  p.finish = 70;
  p.form = 3;
  return p;
}

// Fills the slots in order with shirt numbers from 1. Zero ids leave a gap and are not counted, so
// player_count is the number of players, not the last used slot. The loop has no bound of its own:
// the squad may not be longer than the record's slots.
TeamRecord Team(std::u16string_view name, const std::vector<uint32_t>& squad) {
  TeamRecord t = NewTeam();
  StoreText(name, t.name);
  for (std::size_t s = 0; s < squad.size(); ++s) {
    t.player_ids[s] = squad[s];
    t.shirt_numbers[s] = static_cast<uint16_t>(s + 1);
    if (squad[s] != 0) ++t.player_count;
  }
  return t;
}

Files TwoFiles(int edition = 21) {
  Files f;
  f.edition = edition;
  for (uint32_t id : {11u, 12u, 13u, 14u, 21u, 22u, 23u, 24u, 25u, 31u, 32u, 33u, 90u, 91u}) {
    f.a_players.push_back(Player(id));
  }
  f.a_teams = {Team(u"Ålborg", {11, 12, 13, 14}), Team(u"Brava", {21, 22, 23, 24, 25}), Team(u"Corvo", {31, 32, 33})};
  // Linking comes before the two copies below, so both sides carry the same links and compare as
  // equal until a test changes something.
  LinkPlayersToTeams(f.a_players, f.a_teams);
  f.b_players = f.a_players;
  f.b_teams = f.a_teams;
  return f;
}

int CountOf(const std::u16string& text, std::u16string_view what) {
  int n = 0;
  // The search resumes one character after each hit, and the loop ends when find returns npos.
  for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The data mirrors the report: one change per player line, one difference per
// field line, one warning per WARNING line.
void ExpectDataMatchesReport(const Comparison& c) {
  // The four leading spaces matter: they belong to the player lines, while a field line such as
  // "Name: Player 31 / Other" or "Player skill 1" has a tab or a single space before the word and
  // is not counted.
  EXPECT_EQ(static_cast<int>(c.changes.size()), CountOf(c.report, u"    Player "));
  std::size_t fields = 0;
  for (const SlotChange& s : c.changes) fields += s.fields.size();
  // A field line is the one kind that starts with a tab, so a line break followed by a tab counts
  // them.
  EXPECT_EQ(static_cast<int>(fields), CountOf(c.report, u"\r\n\t"));
  EXPECT_EQ(static_cast<int>(c.warnings.size()), CountOf(c.report, u"WARNING: "));
  // The flag must be false exactly when the report is the fixed no-changes text. A warning without
  // any changed slot therefore still counts as a difference.
  EXPECT_EQ(c.differences, c.report != kNoChangesFound);
}

struct ReportCase {
  const char* what;
  std::function<void(Files&)> change;
  std::u16string report;
};

// Each case gets its own fresh pair of files, so no change leaks into the next, and the whole
// report is compared, line ends included.
TEST(CompareDatabases, ReportsEachDifferenceAsTheDialogShowsIt) {
  const ReportCase cases[] = {
      {"nothing changed", [](Files&) {}, u"No changes found!"},
      {"one changed stat",
       [](Files& f) { f.B(23).drib = 91; },
       u"Changes for Brava:\r\n    Player 3 (PID 23)\r\n\tdrib: 73 / 91\r\n\r\n"},
      {"stored values, without the +1 of the controls",
       [](Files& f) {
         // Side A holds form 3 and zeros in the other two. The report lists the fields in its own
         // table order, which is why injury resist comes before weak foot use whatever order they
         // are set in here.
         f.B(12).form = 4;
         f.B(12).weak_foot_use = 2;
         f.B(12).injury_resist = 1;
       },
       u"Changes for Ålborg:\r\n    Player 2 (PID 12)\r\n\tForm: 3 / 4\r\n\tInjury resist: 0 / 1\r\n"
       u"\tWeak foot use: 0 / 2\r\n\r\n"},
      {"different players in one slot",
       [](Files& f) {
         // 90 is 23 under another id with another dribbling stat.
         PlayerRecord& p = f.B(90);
         // The copy leaves the target's own id alone, as the expected "PlayerID: 23 / 90" shows.
         // The dribbling stat has to be set after it, or the copy would put 73 back.
         CopyPlayerData(f.B(23), p);
         p.drib = 40;
         // Index 2 of the squad is the slot the report calls Player 3.
         f.b_teams[1].player_ids[2] = 90;
       },
       u"Changes for Brava:\r\n    Player 3 (PID 23)\r\n\tPlayerID: 23 / 90\r\n\tdrib: 73 / 40\r\n\r\n"},
      {"texts: the name as text, the shirt name's bytes widened",
       [](Files& f) {
         StoreText(u"Żaneta", f.B(31).name);
         // The byte 0xC9 must come out as the character U+00C9. Where plain char is signed the
         // byte is negative, so widening it without going through an unsigned type would give
         // U+FFC9 instead.
         f.B(31).shirt_name[1] = '\xC9';
       },
       u"Changes for Corvo:\r\n    Player 1 (PID 31)\r\n\tName: Player 31 / Żaneta\r\n\tShirt Name: P / P\u00C9\r\n\r\n"},
      {"numbered groups from 1, in table order",
       [](Files& f) {
         // These changes are made on side A, so the values read "1 / 0" and not "0 / 1". Array
         // indexes print one higher: skill 40 is "Player skill 41", and the goalkeeper's position
         // is number 13.
         f.A(14).skills[0] = 1;
         f.A(14).positions[kPosGK] = 2;
         f.A(14).com_styles[6] = 1;
         f.A(14).skills[40] = 1;
       },
       u"Changes for Ålborg:\r\n    Player 4 (PID 14)\r\n\tPlayable position 13: 2 / 0\r\n\tCOM style 7: 1 / 0\r\n"
       u"\tPlayer skill 1: 1 / 0\r\n\tPlayer skill 41: 1 / 0\r\n\r\n"},
      {"a field the table does not list still gives the player line",
       [](Files& f) { f.B(32).tight_possession = 60; },
       u"Changes for Corvo:\r\n    Player 2 (PID 32)\r\n\r\n"},
      {"two teams, each block closed by an empty line",
       [](Files& f) {
         f.B(11).finish = 80;
         f.B(33).finish = 81;
       },
       u"Changes for Ålborg:\r\n    Player 1 (PID 11)\r\n\tfinish: 70 / 80\r\n\r\n"
       u"Changes for Corvo:\r\n    Player 3 (PID 33)\r\n\tfinish: 70 / 81\r\n\r\n"},
      {"squad sizes differ: only the common slots are compared",
       [](Files& f) {
         // The id and the count are changed together. With 5 players against 4 the walk covers
         // min(5, 4) = 4 slots, so player 25 in slot 5 yields no line although his record differs
         // too.
         f.b_teams[1].player_ids[4] = 0;
         f.b_teams[1].player_count = 4;
         f.B(25).drib = 1;  // slot 5, compared in A only
         f.B(24).drib = 2;
       },
       u"Changes for Brava:\r\nWARNING: Size of squad differs, A: 5, B: 4\r\n    Player 4 (PID 24)\r\n"
       u"\tdrib: 74 / 2\r\n\r\n"},
      {"squad sizes differ and nothing else: the warning alone makes the block",
       [](Files& f) { f.a_teams[2].player_count = 2; },
       u"Changes for Corvo:\r\nWARNING: Size of squad differs, A: 2, B: 3\r\n\r\n"},
      {"one team fewer in B: the warning first, A's last team not compared",
       [](Files& f) {
         // Only the first min(3, 2) = 2 teams are compared. Player 31 belongs to the third, so his
         // changed stat must not show up.
         f.b_teams.pop_back();
         f.A(31).drib = 1;
       },
       u"WARNING: Number of teams differs, A: 3, B: 2\r\n"},
      {"one team more in B",
       [](Files& f) {
         // The standard library allows pushing back an element of the same vector, even when it
         // has to grow. The fourth team has no counterpart in A and adds nothing beyond the
         // warning.
         f.b_teams.push_back(f.b_teams[0]);
         f.B(21).drib = 1;
       },
       u"WARNING: Number of teams differs, A: 3, B: 4\r\nChanges for Brava:\r\n    Player 1 (PID 21)\r\n"
       u"\tdrib: 71 / 1\r\n\r\n"},
      {"a slot resolving in B only: the player line with A's id",
       [](Files& f) { f.a_teams[0].player_ids[1] = 777; },
       u"Changes for Ålborg:\r\n    Player 2 (PID 777)\r\n\r\n"},
      {"a slot resolving in A only",
       [](Files& f) { f.b_teams[0].player_ids[2] = 778; },
       u"Changes for Ålborg:\r\n    Player 3 (PID 13)\r\n\r\n"},
      {"a slot resolving in neither file is passed over",
       [](Files& f) {
         // No record has id 777 or 778, so the slot names nobody on either side. Two different ids
         // alone do not make a change.
         f.a_teams[0].player_ids[3] = 777;
         f.b_teams[0].player_ids[3] = 778;
       },
       u"No changes found!"},
      {"the first record of an id counts",
       [](Files& f) {
         // Taken by value, so the edit below leaves the first record as it is and only the later
         // duplicate gets the new stat.
         PlayerRecord later = f.B(33);
         later.drib = 5;
         f.b_players.push_back(later);
       },
       u"No changes found!"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.what);
    Files f = TwoFiles();
    c.change(f);
    const Comparison result = f.Compare();
    EXPECT_EQ(Utf8OfText(result.report), Utf8OfText(c.report));
    ExpectDataMatchesReport(result);
  }
}

// Sends sample records through the image builder and the decoder of each edition, then passes the
// same vectors as both sides. A field that compared unequal to itself after decoding would show
// here.
TEST(CompareDatabases, AFileAgainstItselfHasNoChangesInEveryEdition) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE(e);
    SampleOptions o;
    o.edition = e;
    o.teams = 6;
    DecodedDatabase db;
    // The result is true on an error, so the decoded vectors are used only after this check has
    // passed.
    ASSERT_FALSE(DecodeImage(*LayoutOf(e), BuildDecryptedImage(e, MakeSampleRecords(o)), db));
    const Comparison c = CompareDatabases(e, db.players, db.teams, db.players, db.teams);
    EXPECT_EQ(c.report, kNoChangesFound);
    EXPECT_FALSE(c.differences);
    EXPECT_TRUE(c.changes.empty());
    EXPECT_TRUE(c.warnings.empty());
  }
}

// Combines a missing team, a slot that resolves in A alone and a player with three changed fields,
// and checks the structured result instead of the text.
TEST(CompareDatabases, TheDifferencesAsData) {
  Files f = TwoFiles();
  f.b_teams.pop_back();
  f.B(22).drib = 99;
  f.B(22).positions[kPosSS] = 1;
  StoreText(u"Núñez", f.B(22).name);
  // No record has id 779, so slot index 3 of the first team resolves only in A, to player 14. That
  // yields a change entry with an empty field list.
  f.b_teams[0].player_ids[3] = 779;
  const Comparison c = f.Compare();
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_EQ(c.warnings[0], u"WARNING: Number of teams differs, A: 3, B: 2");
  ASSERT_EQ(c.changes.size(), 2u);

  const SlotChange& alone = c.changes[0];
  // Entries come in team order and then slot order, so this team's entry stands before that of
  // player 22, who was changed first.
  EXPECT_EQ(alone.team, 0);
  EXPECT_EQ(alone.slot, 3);
  EXPECT_EQ(alone.player_id, 14u);
  EXPECT_TRUE(alone.fields.empty());

  const SlotChange& changed = c.changes[1];
  EXPECT_EQ(changed.team, 1);
  EXPECT_EQ(changed.slot, 1);
  EXPECT_EQ(changed.player_id, 22u);
  ASSERT_EQ(changed.fields.size(), 3u);
  // The data carries the field's own name, "name", where the report prints the label "Name".
  EXPECT_STREQ(changed.fields[0].field, "name");
  EXPECT_TRUE(changed.fields[0].is_text);
  EXPECT_EQ(changed.fields[0].a.text, u"Player 22");
  EXPECT_EQ(changed.fields[0].b.text, u"Núñez");
  EXPECT_STREQ(changed.fields[1].field, "drib");
  // Item 0 marks a single field. Members of a group count from 1, so the position checked further
  // down has item kPosSS + 1.
  EXPECT_EQ(changed.fields[1].item, 0);
  EXPECT_FALSE(changed.fields[1].is_text);
  EXPECT_EQ(changed.fields[1].a.number, 72u);
  EXPECT_EQ(changed.fields[1].b.number, 99u);
  EXPECT_STREQ(changed.fields[2].field, "positions");
  EXPECT_EQ(changed.fields[2].item, kPosSS + 1);
  EXPECT_EQ(changed.fields[2].b.number, 1u);
}

// Every field of the table, changed at once, in table order with its label.
TEST(CompareDatabases, EveryTabledFieldInTableOrder) {
  Files f = TwoFiles();
  PlayerRecord& b = f.B(11);
  StoreText(u"Other", b.name);
  b.shirt_name[0] = 'Q';
  // The record's id and the slot's id change together. If one of them stayed, the slot would not
  // resolve in B and only the bare player line would appear. From here on B(11) no longer finds
  // the record, so the reference taken above is used.
  f.b_teams[0].player_ids[0] = b.player_id = 12345;
  // Paired by index with the fields array below, both in the order of the report's lines.
  const char16_t* plain[] = {u"Age", u"Height", u"Weight", u"atk", u"ball_ctrl", u"ball_win", u"body_ctrl",
                             u"catching", u"clearing", u"cover", u"def", u"drib", u"exp_pwr", u"finish", u"gk",
                             u"header", u"jump", u"kick_pwr", u"loftpass", u"lowpass", u"phys_cont",
                             u"place_kick", u"play_style", u"reflex", u"reg_pos", u"speed", u"stamina",
                             u"strong_foot", u"swerve", u"aggression", u"Form", u"Injury resist",
                             u"Weak foot acc", u"Weak foot use"};
  const PlayerField fields[] = {PlayerField::age, PlayerField::height, PlayerField::weight, PlayerField::atk,
                                PlayerField::ball_ctrl, PlayerField::ball_win, PlayerField::body_ctrl,
                                PlayerField::catching, PlayerField::clearing, PlayerField::cover, PlayerField::def,
                                PlayerField::drib, PlayerField::exp_pwr, PlayerField::finish, PlayerField::gk,
                                PlayerField::header, PlayerField::jump, PlayerField::kick_pwr, PlayerField::loftpass,
                                PlayerField::lowpass, PlayerField::phys_cont, PlayerField::place_kick,
                                PlayerField::play_style, PlayerField::reflex, PlayerField::reg_pos, PlayerField::speed,
                                PlayerField::stamina, PlayerField::strong_foot, PlayerField::swerve,
                                PlayerField::aggression, PlayerField::form, PlayerField::injury_resist,
                                PlayerField::weak_foot_acc, PlayerField::weak_foot_use};
  // Guards the lengths only. A label set against the wrong field is caught by the comparison of
  // the full text.
  static_assert(std::size(plain) == std::size(fields));
  const PlayerRecord& a = f.A(11);
  std::u16string expected = u"Changes for Ålborg:\r\n    Player 1 (PID 11)\r\n\tName: Player 11 / Other\r\n"
                            u"\tShirt Name: P / Q\r\n\tPlayerID: 11 / 12345\r\n";
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    // The values run from 100 to 133, one per field, so two swapped fields cannot produce the same
    // text, and each value still fits in a byte.
    const uint32_t value = 100 + static_cast<uint32_t>(i);
    // The expected left value is read from A afterwards, so the test does not depend on what a new
    // player holds in fields not set here.
    SetField(b, fields[i], value);
    expected += u"\t" + std::u16string(plain[i]) + u": " + FormatNumber(GetField(a, fields[i])) + u" / " +
                FormatNumber(value) + u"\r\n";
  }
  // Groups are runs of consecutive fields: the first one plus k reaches item k, and its line shows
  // k + 1.
  const struct {
    const char16_t* label;
    PlayerField first;
    int items;
  } groups[] = {{u"\tPlayable position ", PlayerField::positions, kPositionCount},
                {u"\tCOM style ", PlayerField::com_styles, kComStyleCount},
                {u"\tPlayer skill ", PlayerField::skills, kSkillCount}};
  for (const auto& g : groups) {
    for (int k = 0; k < g.items; ++k) {
      SetField(b, g.first + k, 1);
      expected += g.label + FormatNumber(k + 1) + u": 0 / 1\r\n";
    }
  }
  b.tight_possession = 1;  // not in the table
  b.model_id = 1;
  expected += u"\r\n";
  EXPECT_EQ(Utf8OfText(f.Compare().report), Utf8OfText(expected));
}

// A field that the edition's entry does not hold is never reported, while the
// records still differ: PES16 has no physical contact, only PES20 and PES21
// have aggression, and the skills end at the edition's count.
TEST(CompareDatabases, FieldsAnEditionDoesNotHoldAreNotReported) {
  // In each round exactly one field of player 13 goes from 0 to 1. The player line must appear
  // every time; whether a field line follows depends on the edition.
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE(e);
    const struct {
      const char* what;
      PlayerField field;
      bool reported;
      const char16_t* line;
    } cases[] = {
        {"physical contact", PlayerField::phys_cont, e != 16, u"\tphys_cont: 0 / 1\r\n"},
        {"aggression", PlayerField::aggression, e >= 20, u"\taggression: 0 / 1\r\n"},
        {"the edition's last skill", SkillField(SkillCountOf(e) - 1), true, nullptr},
        {"the first skill past it", SkillField(SkillCountOf(e)), false, nullptr},
        {"the last skill of the record", SkillField(kSkillCount - 1), SkillCountOf(e) == kSkillCount, nullptr},
    };
    for (const auto& c : cases) {
      // Where the edition's skill count equals the record's, the first skill past it would lie
      // beyond the last skill field, so the case is left before SetField is reached.
      if (static_cast<int>(c.field) > static_cast<int>(SkillField(kSkillCount - 1))) continue;  // PES20: none past
      SCOPED_TRACE(c.what);
      Files f = TwoFiles(e);
      SetField(f.B(13), c.field, 1);
      const Comparison result = f.Compare();
      ASSERT_EQ(result.changes.size(), 1u) << "the records differ, so the player line is written";
      EXPECT_EQ(result.changes[0].fields.size(), c.reported ? 1u : 0u);
      // The skill cases give no line to look for and rely on the field count alone.
      if (c.line && c.reported) {
        EXPECT_NE(result.report.find(c.line), std::u16string::npos);
      }
    }
  }
}

TEST(CompareDatabases, PES19SkillsOnlyUpToInterception) {
  Files f = TwoFiles(19);
  // Index 38 prints as skill 39. The two later skills differ as well but leave no line.
  f.B(13).skills[38] = 1;  // Interception
  f.B(13).skills[39] = 1;  // Long Range Shooting: not in a PES19 entry
  f.B(13).skills[40] = 1;  // Through Passing: neither
  EXPECT_EQ(Utf8OfText(f.Compare().report),
            Utf8OfText(u"Changes for Ålborg:\r\n    Player 3 (PID 13)\r\n\tPlayer skill 39: 0 / 1\r\n\r\n"));
}

// Squads that two squad entries made longer than 40: the sizes print as
// decoded, the walk stops at slot 40.
TEST(CompareDatabases, SlotWalksStopAtFortySlots) {
  Files f = TwoFiles();
  std::vector<uint32_t> squad;
  for (uint32_t id = 100; id < 100 + kSquadSlots; ++id) {
    squad.push_back(id);
    f.a_players.push_back(Player(id));
  }
  // Both sides need the forty new players, so B is copied again, before its last player is
  // changed.
  f.b_players = f.a_players;
  f.a_teams[2] = Team(u"Corvo", squad);
  // The helper counted 40. The sizes 45 and 44 are both above the slot count, so taking the
  // smaller of the two would not be enough to keep the walk inside the squad.
  f.a_teams[2].player_count = 45;
  f.b_teams[2] = f.a_teams[2];
  f.b_teams[2].player_count = 44;
  f.B(100 + kSquadSlots - 1).drib = 1;
  EXPECT_EQ(Utf8OfText(f.Compare().report),
            Utf8OfText(u"Changes for Corvo:\r\nWARNING: Size of squad differs, A: 45, B: 44\r\n"
                       u"    Player 40 (PID 139)\r\n\tdrib: 69 / 1\r\n\r\n"));
}

// --- Through files ----------------------------------------------------------

fs::path WriteSample(const fs::path& path, int edition, int teams = 4, uint32_t seed = 1) {
  SampleOptions o;
  o.edition = edition;
  o.teams = teams;
  o.seed = seed;
  // The records are laid out as an image first and then encrypted for the same edition. The
  // default seed gives the same sample on each call.
  const auto sealed = EncryptImage(test::OwnCrypter(), edition, BuildDecryptedImage(edition, MakeSampleRecords(o)));
  // A function that returns a value cannot use the ASSERT macros, so a failure here is recorded
  // and the function goes on.
  EXPECT_TRUE(sealed.ok());
  EXPECT_EQ(WriteFileReplacing(path, sealed.value), FileIoError::None);
  return path;
}

// Runs its tests once per edition, with a freshly written file A already open in the editor state.
class CompareFiles : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Opening needs the crypter to decrypt the file, so it is set first.
    a.crypter = &test::OwnCrypter();
    ASSERT_FALSE(OpenEditFile(a, WriteSample(dir.path / "A", GetParam()), GetParam()));
  }
  test::TempFolder dir;
  EditorState a;
};

// The second half saves one changed stat to B and expects one field line. It thereby also shows
// that saving altered nothing else the comparison looks at.
TEST_P(CompareFiles, AFileAgainstItselfAndAgainstASavedChange) {
  const int e = GetParam();
  const auto same = CompareEditFiles(a, dir.path / "A");
  ASSERT_TRUE(std::holds_alternative<Comparison>(same));
  EXPECT_EQ(std::get<Comparison>(same).report, kNoChangesFound);

  EditorState b;
  b.crypter = &test::OwnCrypter();
  ASSERT_FALSE(OpenEditFile(b, dir.path / "A", e));
  const uint32_t id = b.teams[1].player_ids[4];
  PlayerRecord* p = nullptr;
  for (PlayerRecord& q : b.players) {
    // Takes the first record with the id, as the comparison does; later duplicates are ignored.
    if (!p && q.player_id == id) p = &q;
  }
  ASSERT_NE(p, nullptr);
  const uint8_t before = p->finish;
  // Picks a value that is sure to differ: 99, or 98 when the stat is already 99.
  p->finish = static_cast<uint8_t>(before == 99 ? 98 : 99);
  p->changed = 1;
  ASSERT_FALSE(SaveEditFile(b, dir.path / "B"));

  const auto changed = CompareEditFiles(a, dir.path / "B");
  ASSERT_TRUE(std::holds_alternative<Comparison>(changed));
  const std::u16string expected = u"Changes for " + std::u16string(TerminatedText(a.teams[1].name)) +
                                  u":\r\n    Player 5 (PID " + FormatNumber(id) + u")\r\n\tfinish: " +
                                  FormatNumber(before) + u" / " + FormatNumber(p->finish) + u"\r\n\r\n";
  EXPECT_EQ(Utf8OfText(std::get<Comparison>(changed).report), Utf8OfText(expected));
}

TEST_P(CompareFiles, BThatCannotBeLoadedGivesItsCodeAndLeavesTheOpenFileAlone) {
  const int e = GetParam();
  // A neighbouring edition within the supported range: the last one steps down, the others step
  // up.
  const int other = e == 21 ? 20 : e + 1;
  WriteSample(dir.path / "other", other);
  std::vector<uint8_t> cut;
  ASSERT_EQ(ReadWholeFile(dir.path / "A", kMaxEditFileSize, cut), FileIoError::None);
  cut.resize(cut.size() / 2);
  ASSERT_EQ(WriteFileReplacing(dir.path / "cut", cut), FileIoError::None);

  const std::vector<PlayerRecord> players = a.players;
  const std::vector<TeamRecord> teams = a.teams;
  // A view, not a copy. It keeps the address of the open buffer, which the loop checks to see that
  // the buffer was not replaced.
  const std::span<uint8_t> data = a.data;
  const struct {
    const char* file;
    LoadErrorKind kind;
  } cases[] = {
      {"other", LoadErrorKind::DecryptFailed},
      {"cut", LoadErrorKind::DecryptFailed},
      {"missing", LoadErrorKind::FileUnreadable},
  };
  // CompareEditFiles is given no edition for B, so a file of another edition fails in decryption,
  // just like one cut in half. A missing file fails earlier, when it is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = CompareEditFiles(a, dir.path / c.file);
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    EXPECT_EQ(std::get<LoadError>(result).kind, c.kind);
    EXPECT_TRUE(FileIsOpen(a));
    EXPECT_EQ(a.edition, e);
    EXPECT_EQ(a.data.data(), data.data());
    ASSERT_EQ(a.players.size(), players.size());
    for (std::size_t i = 0; i < players.size(); ++i) EXPECT_TRUE(PlayersEqual(a.players[i], players[i]));
    ASSERT_EQ(a.teams.size(), teams.size());
    for (std::size_t i = 0; i < teams.size(); ++i) EXPECT_TRUE(TeamsEqual(a.teams[i], teams[i]));
  }
  // The open file still saves: its descriptor was not touched.
  EXPECT_FALSE(SaveEditFile(a, dir.path / "resaved"));
}

// Range leaves out its end, so one is added to include the last edition.
INSTANTIATE_TEST_SUITE_P(Editions, CompareFiles, ::testing::Range(kFirstEdition, kLastEdition + 1));

}  // namespace
}  // namespace zem
