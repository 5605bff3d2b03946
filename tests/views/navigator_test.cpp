#include "views/navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_fixture.h"

namespace zem {
namespace {

using P = ViewPage;
using test::FakeWindow;
using test::MakePlayer;
using test::MakeState;
using test::MakeTeam;
using test::Name;

// Alpha (100): players 1, 2, 3. Beta (200): 4, 5. Ghost (300): slot 0 empty,
// so unlisted, holds 6 behind it. Empty (400): no squad, listed. Player 7 is
// in no squad.
EditorState World(int edition = 21) {
  std::vector<PlayerRecord> players;
  const char16_t* names[] = {u"Ann", u"Bob", u"Cid", u"Dan", u"Eve", u"Fay", u"Gus"};
  for (uint32_t id = 1; id <= 7; ++id) players.push_back(MakePlayer(id, names[id - 1]));
  std::vector<TeamRecord> teams = {MakeTeam(100, u"Alpha", {1, 2, 3}), MakeTeam(200, u"Beta", {4, 5}),
                                   MakeTeam(300, u"Ghost", {0, 6}), MakeTeam(400, u"Empty", {})};
  teams[3].listed = 1;  // a team no squad entry names stays listed
  return MakeState(edition, std::move(players), std::move(teams));
}

bool AnyChanged(const EditorState& st) {
  for (const PlayerRecord& p : st.players) {
    if (p.changed) return true;
  }
  for (const TeamRecord& t : st.teams) {
    if (t.changed) return true;
  }
  return false;
}

std::vector<std::u16string> Texts(std::initializer_list<const char16_t*> list) {
  return std::vector<std::u16string>(list.begin(), list.end());
}

TEST(Navigator, OpeningListsAllListedPlayersAndShowsTheFirst) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  EXPECT_EQ(w.combo, Texts({u"ALL", u"Alpha", u"Beta", u"Empty"}));
  EXPECT_EQ(w.comboSelection, 0);
  EXPECT_EQ(st.selectedTeam, -1);
  EXPECT_EQ(st.comboToTeam, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(st.teamToCombo, (std::vector<int32_t>{0, 1, -1, 2}));
  EXPECT_EQ(TeamOfComboPosition(st, 3), 3);
  EXPECT_FALSE(TeamOfComboPosition(st, 4));
  EXPECT_FALSE(TeamOfComboPosition(st, -1));
  // Player 6 sits behind Ghost's empty slot 0 but is linked, hence listed; 7 is not.
  EXPECT_EQ(w.rows, Texts({u"Ann", u"Bob", u"Cid", u"Dan", u"Eve", u"Fay"}));
  EXPECT_EQ(w.selectedRow, 0);
  EXPECT_EQ(w.ShownId(), 1u);
  EXPECT_EQ(w.Text(P::Main, 1128), u"Alpha");
  EXPECT_EQ(w.Text(P::Main, 1135), u"1");
  EXPECT_EQ(OnScreenPlayer(st), 0);
  EXPECT_FALSE(AnyChanged(st));  // the opening selection stores nothing
}

TEST(Navigator, AnEditIsStoredWhenAnotherRowIsChosen) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Type(P::Stats, 1250, u"88");
  w.Select(2);
  EXPECT_EQ(st.players[0].atk, 88);
  EXPECT_EQ(st.players[0].changed, 1);
  EXPECT_EQ(st.players[0].edited, 0);  // no rename
  EXPECT_EQ(w.ShownId(), 3u);
  EXPECT_EQ(st.currentRow, 2);
  // Leaving the next player untouched stores nothing.
  w.Select(1);
  EXPECT_EQ(st.players[2].changed, 0);
}

TEST(Navigator, ARenameSetsEditedAndTheRowText) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Select(1);
  w.Type(P::Main, 1131, u"Robert");
  w.Select(0);
  EXPECT_EQ(Name(st.players[1]), u"Robert");
  EXPECT_EQ(st.players[1].edited, 1);
  EXPECT_EQ(w.rows[1], u"Robert");
  EXPECT_EQ(RowText(st, 1), u"Robert");
}

TEST(Navigator, NotificationsOutsideTheListAreIgnored) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Type(P::Stats, 1250, u"88");
  for (int row : {-1, 6, 1000}) {
    EXPECT_TRUE(SwitchPlayer(st, row, w.Read()).Empty()) << row;
    EXPECT_EQ(st.currentRow, 0);
  }
  EXPECT_FALSE(AnyChanged(st));
  // The row being left is absorbed too.
  EXPECT_TRUE(SwitchPlayer(st, 0, w.Read()).Empty());
  EXPECT_FALSE(AnyChanged(st));
}

TEST(Navigator, AnEditBeforeATeamChangeLandsOnThePlayerShownBefore) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Select(4);  // Eve, of Beta
  w.Type(P::Main, 1131, u"Evelyn");
  w.Type(P::Stats, 1250, u"91");
  w.ChooseTeam(2);  // Beta
  EXPECT_EQ(st.selectedTeam, 1);
  EXPECT_EQ(Name(st.players[4]), u"Evelyn");
  EXPECT_EQ(st.players[4].atk, 91);
  EXPECT_EQ(st.players[4].edited, 1);
  EXPECT_EQ(w.rows, Texts({u"Dan", u"Evelyn"}));  // the new list shows the stored name
  EXPECT_EQ(w.ShownId(), 4u);
  EXPECT_EQ(st.players[3].changed, 0);
  EXPECT_FALSE(st.collectPending);
  // Choosing the team already shown does nothing.
  w.Type(P::Stats, 1250, u"50");
  EXPECT_TRUE(ChangeTeam(st, 2, w.Read()).Empty());
  EXPECT_EQ(st.players[3].changed, 0);
  w.ChooseTeam(0);
  EXPECT_EQ(st.selectedTeam, -1);
  EXPECT_EQ(w.rows.size(), 6u);
  EXPECT_EQ(st.players[3].atk, 50);
  EXPECT_TRUE(ChangeTeam(st, 0, w.Read()).Empty());
}

TEST(Navigator, ATeamListFollowsThePlayerArrayAndStopsAtTheFirstEmptySlot) {
  // Squad 5, 9, 0, 7: players 5 and 9, in array order (9 comes first).
  std::vector<PlayerRecord> players = {MakePlayer(7, u"Seven"), MakePlayer(9, u"Nine"), MakePlayer(3, u"Three"),
                                       MakePlayer(5, u"Five")};
  EditorState st = MakeState(20, std::move(players), {MakeTeam(1, u"T", {5, 9, 0, 7}), MakeTeam(2, u"U", {3, 99})});
  ListTeamPlayers(st, 0);
  EXPECT_EQ(st.rowToPlayer, (std::vector<int32_t>{1, 3}));
  // An id no player has gives no row, and rowToPlayer holds only filled rows.
  ListTeamPlayers(st, 1);
  EXPECT_EQ(st.rowToPlayer, (std::vector<int32_t>{2}));
  EXPECT_EQ(RowCount(st), 1);
  EXPECT_EQ(RowText(st, 1), u"");
  ListTeamPlayers(st, 7);
  EXPECT_EQ(RowCount(st), 0);
}

TEST(Navigator, ATeamRenameRenamesItsComboEntryAndKeepsTheSelection) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.ChooseTeam(2);  // Beta
  w.Type(P::Main, 1128, u"Beta United");
  w.Type(P::Main, 1127, u"btu");
  w.Select(1);
  EXPECT_EQ(TerminatedText(st.teams[1].name), u"Beta United");
  EXPECT_STREQ(st.teams[1].abbr, "BTU");
  EXPECT_EQ(st.teams[1].name_edited, 1);
  EXPECT_EQ(st.teams[1].changed, 1);
  EXPECT_EQ(w.combo, Texts({u"ALL", u"Alpha", u"Beta United", u"Empty"}));
  EXPECT_EQ(w.comboSelection, 2);
}

TEST(Navigator, AnEmptySquadKeepsThePlayerOnScreenUntilTheNextList) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Select(1);  // Bob
  w.Type(P::Stats, 1250, u"61");
  w.ChooseTeam(3);  // Empty
  EXPECT_EQ(w.rows.size(), 0u);
  EXPECT_EQ(st.players[1].atk, 61);  // stored at the change
  EXPECT_TRUE(st.collectPending);
  EXPECT_EQ(st.pendingPlayer, 1);
  EXPECT_EQ(OnScreenPlayer(st), 1);
  // Edits made while the list is empty still reach the player on screen.
  w.Type(P::Stats, 1250, u"62");
  w.Commit();
  EXPECT_EQ(st.players[1].atk, 62);
  EXPECT_TRUE(st.collectPending);
  w.Type(P::Stats, 1250, u"63");
  w.ChooseTeam(2);  // Beta
  EXPECT_EQ(st.players[1].atk, 63);
  EXPECT_FALSE(st.collectPending);
  EXPECT_EQ(w.ShownId(), 4u);
  EXPECT_EQ(st.players[3].changed, 0);
}

TEST(Navigator, APendingCollectIsDroppedWithTheFile) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Select(1);
  w.ChooseTeam(3);  // Empty: Bob stays on screen, pending
  w.Type(P::Main, 1129, u"2");
  ASSERT_TRUE(st.collectPending);
  ReleaseFile(st);
  EXPECT_EQ(OnScreenPlayer(st), -1);
  // Another file: its first player is shown, nobody is collected.
  EditorState next = World();
  st.edition = next.edition;
  st.players = next.players;
  st.teams = next.teams;
  w.Type(P::Stats, 1250, u"99");
  w.Open();
  EXPECT_FALSE(AnyChanged(st));
  EXPECT_EQ(w.ShownId(), 1u);
}

TEST(Navigator, NobodyOnScreenIsNeverCollected) {
  // A file with no listed player shows nobody: the controls still hold what
  // they held, and choosing a team must not store them into player 0.
  std::vector<PlayerRecord> players = {MakePlayer(1, u"Ann"), MakePlayer(2, u"Bob")};
  std::vector<TeamRecord> teams = {MakeTeam(100, u"Alpha", {1, 2})};
  EditorState st = MakeState(20, players, teams);
  for (PlayerRecord& p : st.players) p.listed = 0;
  FakeWindow w(st);
  w.Type(P::Main, 1129, u"555");
  w.Type(P::Main, 1131, u"Old file's player");
  w.Open();
  EXPECT_EQ(w.rows.size(), 0u);
  EXPECT_EQ(OnScreenPlayer(st), -1);
  w.Commit();
  w.Captain();
  w.Page(1);
  w.ChooseTeam(1);
  EXPECT_EQ(st.players[0].player_id, 1u);
  EXPECT_EQ(Name(st.players[0]), u"Ann");
  EXPECT_FALSE(st.players[0].changed);
  EXPECT_EQ(w.ShownId(), 1u);  // the team's list shows its first player
}

TEST(Navigator, MovePlayerTradesDataWithinATeamAndKeepsTheSelection) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.ChooseTeam(1);  // Alpha: Ann, Bob, Cid
  w.Select(1);      // Bob
  w.Type(P::Stats, 1250, u"77");
  w.Type(P::Main, 1128, u"Alpha FC");  // a team edit not yet stored
  const uint32_t bob_model = st.players[1].model_id;
  const uint32_t ann_model = st.players[0].model_id;
  w.Move(-1);
  // Bob's edited data now belongs to Ann's record, and the other way round.
  EXPECT_EQ(Name(st.players[0]), u"Bob");
  EXPECT_EQ(st.players[0].atk, 77);
  EXPECT_EQ(Name(st.players[1]), u"Ann");
  EXPECT_EQ(st.players[0].player_id, 1u);
  EXPECT_EQ(st.players[1].player_id, 2u);
  EXPECT_EQ(st.players[0].model_id, ann_model);
  EXPECT_EQ(st.players[1].model_id, bob_model);
  EXPECT_EQ(st.players[0].changed, 1);
  EXPECT_EQ(st.players[1].changed, 1);
  EXPECT_EQ(TerminatedText(st.teams[0].name), u"Alpha FC");  // collected before the pages were rewritten
  EXPECT_EQ(w.combo[1], u"Alpha FC");
  EXPECT_EQ(w.rows, Texts({u"Bob", u"Ann", u"Cid"}));
  EXPECT_EQ(st.currentRow, 1);
  EXPECT_EQ(w.selectedRow, 1);
  EXPECT_EQ(w.Text(P::Main, 1131), u"Ann");  // the pages show the row's new data
  EXPECT_EQ(w.ShownId(), 2u);
  // The squads are untouched.
  EXPECT_EQ(st.teams[0].player_ids[0], 1u);
  EXPECT_EQ(st.teams[0].player_ids[1], 2u);

  w.Move(1);  // down: Cid
  EXPECT_EQ(Name(st.players[1]), u"Cid");
  EXPECT_EQ(Name(st.players[2]), u"Ann");
  EXPECT_EQ(w.rows, Texts({u"Bob", u"Cid", u"Ann"}));
}

TEST(Navigator, MovePlayerDoesNothingAtTheEndsOrAcrossTeams) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.ChooseTeam(1);
  const std::vector<PlayerRecord> before = st.players;
  w.Move(-1);  // row 0 up
  w.Select(2);
  w.Move(1);  // last row down
  w.Move(0);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(PlayersEqual(st.players[i], before[i])) << i;
  EXPECT_FALSE(AnyChanged(st));
  // In "ALL", Cid (Alpha) and Dan (Beta) are neighbours of different teams.
  w.ChooseTeam(0);
  w.Select(2);
  EXPECT_TRUE(MovePlayer(st, 1, w.Read()).Empty());
  EXPECT_EQ(Name(st.players[2]), u"Cid");
  // Neighbours of one team in "ALL" do trade.
  w.Move(-1);
  EXPECT_EQ(Name(st.players[1]), u"Cid");
  EXPECT_EQ(Name(st.players[2]), u"Bob");
}

// A team of 30 players whose squad order is the reverse of the array order.
EditorState ThirtyPlayers() {
  std::vector<PlayerRecord> players;
  std::vector<uint32_t> squad;
  for (uint32_t id = 1; id <= 30; ++id) {
    players.push_back(MakePlayer(id, u"P" + std::u16string(1, char16_t(u'A' + id - 1))));
    squad.insert(squad.begin(), id);
  }
  players.push_back(MakePlayer(99, u"Other"));
  return MakeState(19, std::move(players), {MakeTeam(1, u"Big", squad), MakeTeam(2, u"Small", {99})});
}

TEST(Navigator, TrimSquadKeeps23PlayersAndListsThemInSlotOrder) {
  EditorState st = ThirtyPlayers();
  FakeWindow w(st);
  w.Open();
  w.ChooseTeam(1);
  ASSERT_EQ(w.rows.size(), 30u);
  EXPECT_EQ(w.rows[0], u"PA");  // array order
  w.Select(3);
  w.Type(P::Stats, 1250, u"44");
  const uint32_t edited_id = st.players[static_cast<std::size_t>(st.rowToPlayer[3])].player_id;
  w.Trim();
  const TeamRecord& t = st.teams[0];
  for (int s = 0; s < 23; ++s) EXPECT_EQ(t.player_ids[s], uint32_t(30 - s)) << s;
  for (int s = 23; s < 40; ++s) EXPECT_EQ(t.player_ids[s], 0u) << s;
  EXPECT_EQ(t.changed, 1);
  EXPECT_EQ(t.player_count, 23);
  EXPECT_EQ(st.players[edited_id - 1].atk, 44);  // collected before the trim
  // Every slot's player is looked up on its own: all 23 rows, in slot order.
  ASSERT_EQ(w.rows.size(), 23u);
  EXPECT_EQ(w.rows[0], u"P" + std::u16string(1, char16_t(u'A' + 29)));
  EXPECT_EQ(w.rows[22], u"PH");
  EXPECT_EQ(st.currentRow, 0);
  EXPECT_EQ(w.comboSelection, 1);
  EXPECT_EQ(w.ShownId(), 30u);
  // A trimmed player shown in "ALL" has no team any more.
  w.ChooseTeam(0);
  w.Select(0);  // id 1, trimmed
  EXPECT_EQ(st.players[0].team_index, -1);
  TeamRecord copy = NewTeam();
  EXPECT_FALSE(CollectTeam(st, 0, w.Read().team, copy));
}

TEST(Navigator, TrimSquadNeedsATeam) {
  EditorState st = ThirtyPlayers();
  FakeWindow w(st);
  w.Open();
  EXPECT_TRUE(TrimSquad(st, w.Read()).Empty());
  EXPECT_EQ(st.teams[0].player_ids[29], 1u);
  EXPECT_FALSE(AnyChanged(st));
  // A squad of 23 or fewer loses nothing (the team is still marked).
  TeamRecord small = MakeTeam(1, u"S", {1, 2, 0, 4});
  EXPECT_EQ(TrimSquadSlots(small), 0);
  EXPECT_EQ(small.player_ids[3], 4u);
}

TEST(Navigator, CommitStoresThePlayerAndTeamAndShowsThemAgain) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Type(P::Main, 1130, u"ann");
  w.Type(P::Main, 1127, u"alp");
  w.Type(P::Team, 1723, u"1000");
  w.Commit();
  EXPECT_STREQ(st.players[0].shirt_name, "ANN");
  EXPECT_STREQ(st.teams[0].abbr, "ALP");
  EXPECT_EQ(st.teams[0].stadium_id, 1000u);
  EXPECT_EQ(st.teams[0].stadium_edited, 1);
  // The pages show the stored values, not what was typed.
  EXPECT_EQ(w.Text(P::Main, 1130), u"ANN");
  EXPECT_EQ(w.Text(P::Main, 1127), u"ALP");
  // A second commit with nothing new stores nothing and shows nothing.
  st.players[0].changed = 0;
  st.teams[0].changed = 0;
  EXPECT_TRUE(CommitCurrentView(st, w.Read()).Empty());
  EXPECT_FALSE(AnyChanged(st));
}

TEST(Navigator, PageUpAndDownSwitchPlayersAndStopAtTheEnds) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Page(-1);
  EXPECT_EQ(st.currentRow, 0);
  w.Type(P::Stats, 1250, u"70");
  w.Page(1);
  EXPECT_EQ(st.currentRow, 1);
  EXPECT_EQ(w.selectedRow, 1);
  EXPECT_EQ(st.players[0].atk, 70);
  EXPECT_EQ(w.ShownId(), 2u);
  for (int i = 0; i < 10; ++i) w.Page(1);
  EXPECT_EQ(st.currentRow, 5);
  EXPECT_FALSE(NeighbourRow(st, 1));
  EXPECT_EQ(NeighbourRow(st, -1), 4);
}

TEST(Navigator, TheCaptainCommandMovesTheCaptaincy) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  EXPECT_EQ(w.At(P::Main, 1146), ControlValue::Check(true));  // Ann in slot 0, the captain
  w.Captain();
  EXPECT_EQ(st.teams[0].changed, 0);
  w.Select(2);  // Cid, slot 2
  EXPECT_EQ(w.At(P::Main, 1146), ControlValue::Check(false));
  w.Captain();
  EXPECT_EQ(st.teams[0].captain, 2);
  EXPECT_EQ(st.teams[0].changed, 1);
  EXPECT_EQ(w.At(P::Main, 1146), ControlValue::Check(true));
  // The next collect keeps the new captain.
  w.Select(0);
  EXPECT_EQ(st.teams[0].captain, 2);
  EXPECT_EQ(w.At(P::Main, 1146), ControlValue::Check(false));
}

// A team with no squad empties the list while Ann still waits to be
// collected: the captain command then has nobody to make captain.
TEST(Navigator, TheCaptainCommandDoesNothingWhileTheListIsEmpty) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.Select(1);  // Bob, slot 1 of Alpha, whose captain is slot 0
  int empty = 1;
  while (empty < TeamComboCount(st) && TeamOfComboPosition(st, empty) != 3) ++empty;
  ASSERT_LT(empty, TeamComboCount(st));
  w.ChooseTeam(empty);  // Empty
  ASSERT_EQ(w.rows.size(), 0u);
  ASSERT_TRUE(st.collectPending);
  const ControlValue button = w.At(P::Main, 1146);
  const std::vector<TeamRecord> before = st.teams;
  w.Captain();
  for (std::size_t t = 0; t < st.teams.size(); ++t) {
    EXPECT_EQ(st.teams[t].captain, before[t].captain) << t;
    EXPECT_EQ(st.teams[t].changed, before[t].changed) << t;
  }
  EXPECT_EQ(w.At(P::Main, 1146), button);
}

TEST(Navigator, ShowingRenewsTheTeamLinkAndNormalisesTheSkinColour) {
  EditorState st = World(18);
  st.players[1].skin_color = 7;
  st.players[1].team_index = 3;  // stale
  const std::vector<ControlWrite> writes = ShowPlayerView(st, 1);
  EXPECT_EQ(st.players[1].team_index, 0);
  EXPECT_EQ(st.players[1].slot, 1);
  EXPECT_EQ(st.players[1].skin_color, 0);
  EXPECT_EQ(st.players[1].changed, 1);
  bool team_written = false;
  for (const ControlWrite& wr : writes) team_written |= wr.id == 1128;
  EXPECT_TRUE(team_written);
  // In no squad: the team controls are left alone.
  const std::vector<ControlWrite> alone = ShowPlayerView(st, 6);
  EXPECT_EQ(st.players[6].team_index, -1);
  for (const ControlWrite& wr : alone) EXPECT_NE(wr.id, 1128);
  EXPECT_TRUE(ShowPlayerView(st, 7).empty());
}

TEST(Navigator, APlayerListedInTwoSquadsShowsTheFirstTeam) {
  std::vector<PlayerRecord> players = {MakePlayer(1, u"Ann"), MakePlayer(2, u"Bob")};
  EditorState st = MakeState(20, players, {MakeTeam(100, u"First", {1}), MakeTeam(200, u"Second", {2, 1})});
  FakeWindow w(st);
  w.Open();
  w.ChooseTeam(2);  // Second: Ann and Bob
  EXPECT_EQ(w.ShownId(), 1u);
  EXPECT_EQ(w.Text(P::Main, 1128), u"First");
}

TEST(Navigator, ReadViewValuesAsksForEachControlsKind) {
  int asked = 0;
  const ViewValues v = ReadViewValues([&](ViewPage page, int id, ValueKind kind) {
    ++asked;
    if (page == P::Stats && id == 1201) {
      EXPECT_EQ(kind, ValueKind::Position);
    }
    if (page == P::Main && id == 1139) {
      EXPECT_EQ(kind, ValueKind::Selection);
    }
    if (page == P::Main && id == 1146) {
      EXPECT_EQ(kind, ValueKind::Check);
    }
    ControlValue value;
    value.kind = kind;
    return value;
  });
  EXPECT_EQ(v.player.size(), PlayerViewControls().size());
  EXPECT_EQ(v.team.size(), TeamViewControls().size());
  EXPECT_EQ(asked, static_cast<int>(v.player.size() + v.team.size()));
}

}  // namespace
}  // namespace zem
