/*
 * Checks the tools that set or remove FPC invisibility, set or clear edit flags, and repair copy
 * bookkeeping. They are tested on two paths. For teammates, Squad builds a state and the tool
 * changes player records directly, returning how many it changed. For the shown player, the tool
 * works on control values, which are applied and then collected into a record to be checked. Most
 * checks run for PES16 to PES21 because the values written depend on the edition.
 */
#include "tools/flag_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "../views/view_fixture.h"
#include "tool_fixture.h"
#include "views/navigator.h"

namespace zem {
namespace {

using test::MakePlayer;
using test::MakeTeam;
using test::PutWrites;
using test::ShownValues;
using test::ValueOf;

// kNoRecord is used in a slot but never given to a player, so that slot leads nowhere.
constexpr uint32_t kShown = 1, kKeeper = 2, kOutfield = 3, kAtTarget = 4, kNoRecord = 99, kOtherTeam = 8;

// A visible kit, with the skin colour, ids and flags that the tools change.
PlayerRecord Visible(uint32_t id, uint8_t reg_pos) {
  // The kit starts with values that the invisibility tool has to change, and the four visual flags
  // start at 1 so that clearing them shows. A reg_pos of 0 makes a goalkeeper.
  PlayerRecord p = MakePlayer(id, u"P");
  p.reg_pos = reg_pos;
  p.skin_color = 3;
  p.boots_id = 40;
  p.gloves_id = 5;
  p.sleeves = 1;
  p.socks = 0;
  p.shirttail = 1;
  p.wrist_taping = 3;
  p.ankle_taping = 1;
  p.inners = 2;
  p.undershorts = 2;
  p.gloves = 0;
  p.edited_face = p.edited_hair = p.edited_physique = p.edited_strip = 1;
  return p;
}

// The shown player's team: the shown player, a goalkeeper, an outfield
// player, one already at the tool's target, and a slot naming no record; a
// second record with the outfield player's id comes later and is no teammate.
EditorState Squad(int edition, FlagTool tool) {
  // The tests address these by index: 0 shown, 1 goalkeeper, 2 outfield, 3 at target, 4 the later
  // duplicate, 5 the other team.
  std::vector<PlayerRecord> players = {Visible(kShown, 5), Visible(kKeeper, 0), Visible(kOutfield, 9),
                                       Visible(kAtTarget, 9), Visible(kOutfield, 9), Visible(kOtherTeam, 9)};
  // Running the tool on this record beforehand leaves it nothing to change later, which is why the
  // teammate runs count 2 and not 3. The changed flag is reset so that a needless write would
  // show.
  ApplyFlagTool(players[3], tool, edition);
  players[3].changed = 0;
  EditorState st = test::MakeState(edition, std::move(players),
                                   {MakeTeam(70, u"A", {kShown, kKeeper, kNoRecord, kOutfield, kAtTarget}),
                                    MakeTeam(71, u"B", {kOtherTeam})});
  ShowPlayerView(st, 0);  // sets the shown player's team link
  return st;
}

TEST(FlagTools, TeammatesAreTheFirstRecordOfEverySlotButTheShownPlayersOwn) {
  const EditorState st = Squad(21, FlagTool::SetEdited);
  // Of the slots 1, 2, 99, 3, 4 the first is the shown player and 99 has no record. Id 3 gives
  // index 2 and not its duplicate at index 4.
  EXPECT_EQ(TeammatesOf(st, 0), (std::vector<int32_t>{1, 2, 3}));
  // The only team does not list the shown player, so he has no teammates.
  EditorState alone = test::MakeState(21, {Visible(kShown, 5)}, {MakeTeam(70, u"A", {kKeeper})});
  ShowPlayerView(alone, 0);
  EXPECT_TRUE(TeammatesOf(alone, 0).empty());
}

// Holds only what varies by edition. Of the sleeves just the goalkeeper's vary here; the outfield
// teammate gets 2 everywhere.
struct Expected {
  int edition;
  uint8_t keeper_sleeves;
  uint8_t skin;
  uint32_t boots, gloves_id;
  uint8_t gloves;
};

TEST(FlagTools, SetFpcInvisibilityOnTeammatesPerEdition) {
  // Skin colour 7 is used up to PES17, special boots and gloves ids up to PES18, and the gloves
  // flag in PES18 alone. From PES19 on the ids stay at 40 and 5.
  const Expected cases[] = {
      {16, 1, 7, 55, 11, 0}, {17, 1, 7, 38, 12, 0}, {18, 2, 3, 38, 12, 1},
      {19, 2, 3, 40, 5, 0},  {20, 2, 3, 40, 5, 0},  {21, 2, 3, 40, 5, 0},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.edition);
    EditorState st = Squad(e.edition, FlagTool::SetFpcInvisibility);
    const std::vector<PlayerRecord> before = st.players;
    EXPECT_EQ(ApplyFlagToolToTeammates(st, 0, FlagTool::SetFpcInvisibility), 2);
    for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
      const PlayerRecord& p = st.players[i];
      EXPECT_EQ(p.sleeves, i == 1 ? e.keeper_sleeves : 2);
      EXPECT_EQ(p.skin_color, e.skin);
      EXPECT_EQ(p.boots_id, e.boots);
      EXPECT_EQ(p.gloves_id, e.gloves_id);
      EXPECT_EQ(p.gloves, e.gloves);
      EXPECT_EQ(p.socks, 2);
      EXPECT_EQ(p.shirttail, 0);
      EXPECT_EQ(p.wrist_taping, 0);
      EXPECT_EQ(p.ankle_taping, 0);
      EXPECT_EQ(p.inners, 0);
      EXPECT_EQ(p.undershorts, 2);  // the records keep their undershorts
      EXPECT_EQ(p.changed, 1);
    }
    // The shown player, the one at target, the later duplicate and the other team: untouched.
    for (std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{5}}) {
      EXPECT_TRUE(PlayersEqual(st.players[i], before[i])) << i;
      EXPECT_EQ(st.players[i].changed, before[i].changed) << i;
    }
  }
}

TEST(FlagTools, RemoveFpcInvisibilityOnTeammatesPerEdition) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    EditorState st = Squad(edition, FlagTool::RemoveFpcInvisibility);
    // Removal needs something to remove, so both teammates are made invisible first.
    ApplyFlagTool(st.players[1], FlagTool::SetFpcInvisibility, edition);
    ApplyFlagTool(st.players[2], FlagTool::SetFpcInvisibility, edition);
    // This must follow the set above, which would overwrite it in the editions that have special
    // ids.
    st.players[2].boots_id = 40;  // not the invisibility value: stays
    // The preparation marked the records, so the flags are cleared before the run that is being
    // tested.
    for (PlayerRecord& p : st.players) p.changed = 0;
    EXPECT_EQ(ApplyFlagToolToTeammates(st, 0, FlagTool::RemoveFpcInvisibility), 2);
    const std::optional<FpcInvisibleIds> ids = FpcInvisibleIdsOf(edition);
    const PlayerRecord& keeper = st.players[1];
    EXPECT_EQ(keeper.shirttail, 1);
    EXPECT_EQ(keeper.socks, 0);
    EXPECT_EQ(keeper.sleeves, 1);  // long became short; a keeper's short stays short
    // Where the edition has special ids, the set wrote them and removal turns them into 0.
    // Elsewhere the set left 40 and 5 alone, and so does removal.
    EXPECT_EQ(keeper.boots_id, ids ? 0u : 40u);
    EXPECT_EQ(keeper.gloves_id, ids ? 0u : 5u);
    EXPECT_EQ(keeper.gloves, 0);
    EXPECT_EQ(st.players[2].boots_id, 40u);
    EXPECT_EQ(st.players[2].gloves_id, ids ? 0u : 5u);
    EXPECT_EQ(st.players[3].changed, 0);
  }
}

TEST(FlagTools, ClearAndSetFlagsOnTeammatesPerEdition) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    EditorState st = Squad(edition, FlagTool::ClearVisualFlags);
    EXPECT_EQ(ApplyFlagToolToTeammates(st, 0, FlagTool::ClearVisualFlags), 2);
    for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
      const PlayerRecord& p = st.players[i];
      // The flags are unsigned, so a sum of 0 means that each of them is 0.
      EXPECT_EQ(p.edited_face + p.edited_hair + p.edited_physique + p.edited_strip, 0);
      EXPECT_EQ(p.changed, 1);
    }
    EXPECT_EQ(st.players[0].edited_face, 1);
    EXPECT_EQ(st.players[4].edited_face, 1);
    EXPECT_EQ(st.players[3].changed, 0);

    EditorState edited = Squad(edition, FlagTool::SetEdited);
    EXPECT_EQ(ApplyFlagToolToTeammates(edited, 0, FlagTool::SetEdited), 2);
    EXPECT_EQ(edited.players[1].edited, 1);
    EXPECT_EQ(edited.players[2].edited, 1);
    EXPECT_EQ(edited.players[0].edited, 0);
    EXPECT_EQ(edited.players[4].edited, 0);
    EXPECT_EQ(edited.players[3].changed, 0);
    // A second run finds every teammate already at the target and reports no change.
    EXPECT_EQ(ApplyFlagToolToTeammates(edited, 0, FlagTool::SetEdited), 0);
  }
}

TEST(FlagTools, APlayerWithoutATeamChangesNoRecord) {
  EditorState st = test::MakeState(21, {Visible(kShown, 5), Visible(kKeeper, 0)}, {MakeTeam(70, u"A", {kKeeper})});
  ShowPlayerView(st, 0);
  // The link of -1 is what marks a player without a team, and the tool must then find no one to
  // change.
  ASSERT_EQ(st.players[0].team_index, -1);
  EXPECT_EQ(ApplyFlagToolToTeammates(st, 0, FlagTool::SetEdited), 0);
  EXPECT_EQ(st.players[1].changed, 0);
}

// The shown player: what his controls show after the tool, per edition.
TEST(FlagTools, ShownPlayerInvisibilityPerEdition) {
  for (int edition = 16; edition <= 21; ++edition) {
    for (uint8_t reg_pos : {uint8_t{0}, uint8_t{9}}) {
      SCOPED_TRACE(testing::Message() << "PES" << edition << " reg_pos " << int{reg_pos});
      const PlayerRecord shown = Visible(kShown, reg_pos);
      // The tool reads and writes the controls, not the record. Its writes are put into these
      // values, and CollectPlayer turns them back into a record.
      std::vector<ControlValue> values = ShownValues(shown, edition);
      PutWrites(values, ShownPlayerFlagWrites(FlagTool::SetFpcInvisibility, edition, values));
      const PlayerRecord p = CollectPlayer(shown, values, edition);
      // Before PES18 the shown outfield player gets 1 and a shown goalkeeper 2, the reverse of
      // what the teammates get.
      EXPECT_EQ(p.sleeves, reg_pos != 0 && edition < 18 ? 1 : 2);
      EXPECT_EQ(p.skin_color, edition < 18 ? 7 : 3);
      const std::optional<FpcInvisibleIds> ids = FpcInvisibleIdsOf(edition);
      EXPECT_EQ(p.boots_id, ids ? ids->boots_id : 40u);
      EXPECT_EQ(p.gloves_id, ids ? ids->gloves_id : 5u);
      EXPECT_EQ(p.gloves, edition == 18 ? 1 : 0);
      EXPECT_EQ(p.socks, 2);
      EXPECT_EQ(p.shirttail, 0);
      EXPECT_EQ(p.wrist_taping, 0);
      EXPECT_EQ(p.ankle_taping, 0);
      EXPECT_EQ(p.inners, 0);
      // The shown player's undershorts become 0, whereas the teammates' records keep theirs.
      EXPECT_EQ(p.undershorts, 0);
    }
  }
}

TEST(FlagTools, ToggleTwiceRestoresAVisibleKit) {
  for (int edition = 16; edition <= 21; ++edition) {
    SCOPED_TRACE(edition);
    PlayerRecord shown = Visible(kShown, 9);
    // Sleeves and boots start at values that two toggles do not bring back everywhere: sleeves end
    // at 1, and boots at 0 in editions with special ids. What returns is a visible kit, not the
    // exact old one.
    shown.sleeves = 0;
    shown.boots_id = 41;
    std::vector<ControlValue> values = ShownValues(shown, edition);
    PutWrites(values, ToggleFpcWrites(edition, values));
    EXPECT_EQ(ValueOf(values, ViewPage::Appearance, 1454), ControlValue::Selection(2, 3));
    // The second toggle reads the values left by the first, finds the kit invisible and so removes
    // it.
    PutWrites(values, ToggleFpcWrites(edition, values));
    const PlayerRecord p = CollectPlayer(shown, values, edition);
    EXPECT_EQ(p.sleeves, 1);
    EXPECT_EQ(p.socks, 0);
    EXPECT_EQ(p.shirttail, 1);
    EXPECT_EQ(p.boots_id, FpcInvisibleIdsOf(edition) ? 0u : 41u);
    EXPECT_EQ(p.gloves_id, FpcInvisibleIdsOf(edition) ? 0u : 5u);
    EXPECT_EQ(p.gloves, 0);
  }
}

TEST(FlagTools, RemovalKeepsIdsThatAreNotTheInvisibilityValues) {
  PlayerRecord shown = Visible(kShown, 9);
  shown.boots_id = 40;
  shown.gloves_id = 12;
  std::vector<ControlValue> values = ShownValues(shown, 17);
  PutWrites(values, ShownPlayerFlagWrites(FlagTool::RemoveFpcInvisibility, 17, values));
  const PlayerRecord p = CollectPlayer(shown, values, 17);
  // Each id is judged on its own: 40 is not the PES17 boots value of 38 and stays, while gloves id
  // 12 is and becomes 0.
  EXPECT_EQ(p.boots_id, 40u);
  EXPECT_EQ(p.gloves_id, 0u);
}

TEST(FixDatabase, RepairsTheCopyBookkeepingAndClearsTheVisualFlags) {
  // The player's id is 50. A copy must point to another player's model, so a copy of 50 or of 0
  // stops being one, and a player who is no copy gets model 50. In the last row only the visual
  // flags call for a change.
  const struct {
    const char* what;
    uint8_t is_copy;
    uint32_t model_id;
    uint8_t visual;
    uint8_t is_copy_after;
    uint32_t model_after;
    bool changed;
  } cases[] = {
      {"no copy, model 0", 0, 0, 0, 0, 50, true},
      {"no copy, another model", 0, 77, 0, 0, 50, true},
      {"no copy, own model", 0, 50, 0, 0, 50, false},
      {"copy of itself", 1, 50, 0, 0, 50, true},
      {"copy of model 0", 1, 0, 0, 0, 50, true},
      {"copy of another player", 1, 77, 0, 1, 77, false},
      {"visual flags set", 1, 77, 1, 1, 77, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord r = MakePlayer(50, u"P");
    r.is_copy = c.is_copy;
    // Both copy flags start at 1 and must still add up to 2 afterwards, even where is_copy is
    // cleared.
    r.copy_flag1 = r.copy_flag7 = 1;
    r.model_id = c.model_id;
    r.edited_face = r.edited_hair = r.edited_physique = r.edited_strip = c.visual;
    std::vector<PlayerRecord> players = {r};
    // The result counts the records that were altered, so a record already in order gives 0 and
    // stays unmarked.
    EXPECT_EQ(FixDatabase(players), c.changed ? 1 : 0);
    EXPECT_EQ(players[0].is_copy, c.is_copy_after);
    EXPECT_EQ(players[0].model_id, c.model_after);
    EXPECT_EQ(players[0].copy_flag1 + players[0].copy_flag7, 2);
    EXPECT_EQ(players[0].edited_face + players[0].edited_hair + players[0].edited_physique + players[0].edited_strip, 0);
    EXPECT_EQ(players[0].changed, c.changed ? 1 : 0);
  }
}

}  // namespace
}  // namespace zem
