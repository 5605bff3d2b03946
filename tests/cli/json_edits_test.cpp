/*
 * Runs batches of JSON edits against a generated editor state and checks both the records and the
 * answer that comes back. ApplyJsonEdits changes the state in place and returns nullopt, or a
 * refusal whose path points at the offending JSON value and whose message says why. Sample
 * supplies the state, and the edits pick their record by index or by id. The cases pin down the
 * changed flags, all-or-nothing application, the order in which keys take effect, and text lengths
 * that depend on the edition.
 */
#include "cli/json_edits.h"

#include <gtest/gtest.h>

#include <string>

#include "editfile/sample_file.h"
#include "views/view_text.h"

namespace zem {
namespace {

// The tests index these records directly, up to player 4 and team 2, so three teams is the
// smallest sample that serves them.
EditorState Sample(int edition) {
  SampleOptions options;
  options.edition = edition;
  options.teams = 3;
  SampleDatabase db = MakeSampleRecords(options);
  EditorState st;
  st.edition = edition;
  st.players = std::move(db.players);
  st.teams = std::move(db.teams);
  return st;
}

std::string Id(uint32_t id) { return std::to_string(id); }

TEST(JsonEdits, OnlyRecordsWhoseValuesChangeAreMarkedChanged) {
  EditorState st = Sample(21);
  const std::vector<PlayerRecord> before = st.players;
  // Read first so that the edit is sure to differ from it: player 2 gets 60, or 61 if it already
  // holds 60. A fixed number could match the sample and leave nothing to mark.
  const uint8_t atk = st.players[2].atk;
  // Player 0 gets a value and then its own value back; player 1 copies from
  // itself; player 2 really changes; team 0 is set to what it holds.
  const std::string edits = R"({"players": [{"index": 0, "atk": 41}, {"index": 0, "atk": )" + Id(before[0].atk) +
                            R"(}, {"index": 1, "copy_stats_from": )" + Id(before[1].player_id) +
                            R"(}, {"index": 2, "atk": )" + Id(atk == 60 ? 61 : 60) +
                            R"(}], "teams": [{"index": 0, "captain": )" + Id(st.teams[0].captain) + "}]}";
  ASSERT_EQ(ApplyJsonEdits(st, edits), std::nullopt);
  // The passing value 41 leaves no mark, because the flag reflects the final value against the
  // original and not the number of assignments.
  EXPECT_EQ(st.players[0].changed, 0);
  EXPECT_EQ(st.players[1].changed, 0);
  EXPECT_EQ(st.players[2].changed, 1);
  EXPECT_EQ(st.teams[0].changed, 0);
  for (std::size_t i = 3; i < st.players.size(); ++i) EXPECT_EQ(st.players[i].changed, 0);
}

// The first three cases put an acceptable edit ahead of the bad one, so a version that applied
// edits as it read them would leave traces. The state is shared by all the cases and must still
// equal the copies after each.
TEST(JsonEdits, ARefusalLeavesEveryRecordAsItWas) {
  EditorState st = Sample(18);
  const std::vector<PlayerRecord> players = st.players;
  const std::vector<TeamRecord> teams = st.teams;
  const struct {
    const char* what;
    std::string edits, path;
  } cases[] = {
      {"late bad key", R"({"players": [{"index": 0, "preset": "gold"}, {"index": 1, "bogus": 1}]})", "/players/1/bogus"},
      {"bad team after fix", R"({"fix_database": true, "teams": [{"index": 0, "name": 5}]})", "/teams/0/name"},
      {"swap then bad width", R"({"players": [{"index": 0, "swap_stats_with": )" + Id(players[3].player_id) +
                                  R"(, "form": 8}]})",
       "/players/0/form"},
      {"malformed", R"({"players": [)", ""},
  };
  for (const auto& c : cases) {
    const std::optional<EditsRefusal> refused = ApplyJsonEdits(st, c.edits);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(refused) << c.what;
    EXPECT_EQ(refused->path, c.path) << c.what;
    for (std::size_t i = 0; i < players.size(); ++i) {
      EXPECT_TRUE(PlayersEqual(st.players[i], players[i])) << c.what << " " << i;
      EXPECT_EQ(st.players[i].changed, players[i].changed);
    }
    for (std::size_t i = 0; i < teams.size(); ++i) EXPECT_TRUE(TeamsEqual(st.teams[i], teams[i])) << c.what << " " << i;
  }
}

// For player 0 the preset overwrites def 50 with 73; for player 1 the same two keys in the
// opposite order leave 50. fix_database is written first yet must act last.
TEST(JsonEdits, KeysApplyInTheOrderWrittenAndTheFixLast) {
  EditorState st = Sample(17);
  st.players[0].is_copy = 0;
  // The model id goes from 5 to 9 by the edit and then to the player's own id by the fix. Had the
  // fix run where it is written, 9 would remain.
  st.players[0].model_id = 5;
  const std::string edits = R"({"fix_database": true, "players": [{"index": 0, "def": 50, "preset": "regular", )"
                            R"("model_id": 9}, {"index": 1, "preset": "silver", "def": 50}]})";
  ASSERT_EQ(ApplyJsonEdits(st, edits), std::nullopt);
  EXPECT_EQ(st.players[0].def, 73) << "the preset came after the field";
  EXPECT_EQ(st.players[1].def, 50) << "the field came after the preset";
  EXPECT_EQ(st.players[0].model_id, st.players[0].player_id) << "the fix runs after every edit";
}

// An id selector takes the first record that matches: players 0 and 4 share an id, and only player
// 0 gets the new weight.
TEST(JsonEdits, SelectorsAndTheIdKeys) {
  EditorState st = Sample(20);
  const uint32_t first = st.players[0].player_id;
  st.players[4].player_id = first;  // a second record with the id
  const std::string edits = R"({"players": [{"player_id": )" + Id(first) + R"(, "weight": 99}, {"index": 4, "player_id": 777}],)"
                            R"( "teams": [{"team_id": )" + Id(st.teams[2].team_id) + R"(, "abbr": "ABC"}]})";
  ASSERT_EQ(ApplyJsonEdits(st, edits), std::nullopt);
  EXPECT_EQ(st.players[0].weight, 99);
  EXPECT_NE(st.players[4].weight, 99);
  EXPECT_EQ(st.players[4].player_id, 777u) << "with an index the id is a field";
  EXPECT_STREQ(st.teams[2].abbr, "ABC");
}

// How a player or team edit that names no record is refused: where, and in
// which words.
TEST(JsonEdits, SelectorsThatNameNoRecord) {
  EditorState st = Sample(21);
  // The record count is the first index past the end, so these cases catch an off-by-one in the
  // bounds check. The id 4000000000 still fits in 32 bits, so it is refused for matching nothing
  // and not for its size.
  const std::string players = Id(static_cast<uint32_t>(st.players.size()));
  const std::string teams = Id(static_cast<uint32_t>(st.teams.size()));
  const struct {
    std::string edits, path, message;
  } cases[] = {
      {R"({"players": [{"index": )" + players + "}]}", "/players/0/index", "matches no player record"},
      {R"({"players": [{"player_id": 4000000000}]})", "/players/0/player_id", "matches no player record"},
      {R"({"players": [{"weight": 70}]})", "/players/0", R"(names neither "index" nor "player_id")"},
      {R"({"teams": [{"index": )" + teams + "}]}", "/teams/0/index", "matches no team record"},
      {R"({"teams": [{"team_id": 4000000000}]})", "/teams/0/team_id", "matches no team record"},
      {R"({"teams": [{"abbr": "ABC"}]})", "/teams/0", R"(names neither "index" nor "team_id")"},
      {R"({"players": [{"index": 0, "preset": "bronze"}]})", "/players/0/preset",
       R"(not one of "gold", "silver", "regular")"},
  };
  for (const auto& c : cases) {
    const std::optional<EditsRefusal> refused = ApplyJsonEdits(st, c.edits);
    ASSERT_TRUE(refused) << c.edits;
    EXPECT_EQ(refused->path, c.path) << c.edits;
    EXPECT_EQ(refused->message, c.message) << c.edits;
  }
}

TEST(JsonEdits, TextsWithinTheEditionsCapacity) {
  for (int edition : {16, 19, 20}) {
    EditorState st = Sample(edition);
    // One byte less than the text field of the edition, which also holds a terminator: a 16-byte
    // shirt name field takes 15 bytes, and a 61-byte name field takes 60.
    const std::size_t shirt = edition == 16 ? 15 : edition == 19 ? 17 : 20;
    const std::size_t name = edition == 20 ? 60 : 45;
    // The text is pasted into the JSON unescaped, so it must hold no quotes, backslashes or
    // control characters.
    const auto apply = [&](const std::string& key, const std::string& text) {
      return ApplyJsonEdits(st, R"({"players": [{"index": 0, ")" + key + R"(": ")" + text + R"("}]})");
    };
    EXPECT_EQ(apply("shirt_name", std::string(shirt, 'A')), std::nullopt) << edition;
    EXPECT_TRUE(apply("shirt_name", std::string(shirt + 1, 'A'))) << edition;
    EXPECT_EQ(apply("name", std::string(name, 'a')), std::nullopt) << edition;
    EXPECT_TRUE(apply("name", std::string(name + 1, 'a'))) << edition;
    // With a capacity of 45 this is 44 letters plus a two-byte character: 45 characters but 46
    // bytes, hence refused. The next line drops one letter and fits exactly.
    EXPECT_TRUE(apply("name", std::string(name - 1, 'a') + "\u00e9")) << "bytes of UTF-8 count, not characters";
    EXPECT_EQ(apply("name", std::string(name - 2, 'a') + "\u00e9"), std::nullopt);
  }
}

}  // namespace
}  // namespace zem
