#include "views/player_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "view_fixture.h"

namespace zem {
namespace {

using test::FakeWindow;
using test::MakePlayer;
using test::MakeState;
using test::MakeTeam;

// Alpha (100): 1 "Émile Durand", 2 "Zoë Ödegaard", 3 "Ana Silva". Beta (200):
// 4 "Ivan Petrović", 5 "ANA SOUZA", 6 "Ștefan Ilie". Player 7 "Ana Lost" is in
// no squad, so no list shows it.
EditorState World() {
  const char16_t* names[] = {u"Émile Durand", u"Zoë Ödegaard", u"Ana Silva", u"Ivan Petrović",
                             u"ANA SOUZA",    u"Ștefan Ilie",  u"Ana Lost"};
  std::vector<PlayerRecord> players;
  for (uint32_t id = 1; id <= 7; ++id) players.push_back(MakePlayer(id * 1000 + 1, names[id - 1]));
  std::vector<TeamRecord> teams = {MakeTeam(100, u"Alpha", {1001, 2001, 3001}),
                                   MakeTeam(200, u"Beta", {4001, 5001, 6001})};
  return MakeState(21, std::move(players), std::move(teams));
}

// Which players a typed text matches, and which one the search finds next
// after the one on screen.
TEST(PlayerSearch, WhatATextMatchesAndWhichPlayerComesNext) {
  struct Case {
    const char* what;
    std::u16string typed;
    int32_t on_screen;          // index of the player on screen, -1 for nobody
    std::vector<int32_t> matches;  // indices of the players it matches
    int32_t next;               // FindNextPlayer, -1 for none
  };
  const Case cases[] = {
      {"a part of a name", u"Silva", 0, {2}, 2},
      {"case does not count", u"sIlVa", 0, {2}, 2},
      {"the next after the one on screen", u"ana", 2, {2, 4, 6}, 4},
      {"wrapping past the end", u"ana", 4, {2, 4, 6}, 2},
      {"from the first without anybody on screen", u"ana", -1, {2, 4, 6}, 2},
      {"the one on screen when it is the only one", u"durand", 0, {0}, 0},
      {"an accented capital typed small", u"émile", 3, {0}, 0},
      {"an accent must be typed", u"emile", 0, {}, -1},
      {"an accent typed where the name has none", u"Ána", 0, {}, -1},
      {"a letter of Latin Extended-A", u"PETROVIĆ", 0, {3}, 3},
      {"a letter of Latin Extended-B", u"ștefan", 0, {5}, 5},
      {"a diaeresis", u"ÖDEGAARD", 0, {1}, 1},
      {"spaces inside count", u"a s", 0, {2, 4}, 2},
      {"the player id", u"4001", 0, {3}, 3},
      {"the player id with spaces around", u"  5001 ", 0, {4}, 4},
      {"an id no player has", u"4002", 0, {}, -1},
      {"a part of an id is no id", u"400", 0, {}, -1},
      {"no match", u"Pelé", 0, {}, -1},
      {"an unlisted player is not found", u"Lost", 0, {6}, -1},
  };
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PlayerQuery> q = MakePlayerQuery(c.typed);
    ASSERT_TRUE(q.has_value());
    std::vector<int32_t> matched;
    for (int32_t p = 0; p < PlayerCount(st); ++p) {
      if (PlayerMatches(st.players[static_cast<std::size_t>(p)], *q)) matched.push_back(p);
    }
    EXPECT_EQ(matched, c.matches);
    st.currentRow = c.on_screen < 0 ? RowCount(st) : c.on_screen;  // "ALL": row r shows player r
    EXPECT_EQ(FindNextPlayer(st, *q).value_or(-1), c.next);
  }
}

TEST(PlayerSearch, AnEmptyOrBlankTextIsNoQuery) {
  for (const std::u16string typed : {u"", u" ", u"  \t ", u"\u00A0"}) {
    EXPECT_FALSE(MakePlayerQuery(typed).has_value()) << typed.size();
  }
  EXPECT_TRUE(MakePlayerQuery(u" a").has_value());
}

TEST(PlayerSearch, IdsBeyondThirtyTwoBitsOrWithOtherCharactersAreNoIds) {
  struct Case {
    std::u16string typed;
    std::optional<uint32_t> id;
  };
  const Case cases[] = {
      {u"0", 0u},          {u"4294967295", 4294967295u}, {u"4294967296", std::nullopt},
      {u"00000000001", std::nullopt},  // more than ten digits
      {u"12a", std::nullopt}, {u"-5", std::nullopt}, {u"1 2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MakePlayerQuery(c.typed)->id, c.id) << c.typed.size();
}

TEST(PlayerSearch, NextMatchAfterWrapsAndTriesTheStartLast) {
  struct Case {
    int32_t count;
    int32_t after;
    std::vector<int32_t> matching;
    int32_t next;
  };
  const Case cases[] = {
      {5, 1, {0, 3}, 3}, {5, 3, {0, 3}, 0}, {5, 3, {3}, 3}, {5, 4, {4}, 4}, {5, 0, {4}, 4},
      {5, -1, {0, 4}, 0}, {5, 7, {0, 4}, 0}, {5, 2, {}, -1}, {0, 0, {0}, -1},
  };
  for (const Case& c : cases) {
    const auto matches = [&](int32_t i) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, c.count);
      return std::find(c.matching.begin(), c.matching.end(), i) != c.matching.end();
    };
    EXPECT_EQ(NextMatchAfter(c.count, c.after, matches).value_or(-1), c.next) << c.count << " after " << c.after;
  }
}

TEST(PlayerSearch, FoldingPairsUpperAndLowerCaseLetters) {
  const std::pair<char16_t, char16_t> pairs[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'À', u'à'}, {u'Þ', u'þ'}, {u'Ÿ', u'ÿ'}, {u'Ā', u'ā'}, {u'Ł', u'ł'},
      {u'Ž', u'ž'}, {u'Ş', u'ş'}, {u'Ț', u'ț'}, {u'Ǎ', u'ǎ'}, {u'Ω', u'ω'}, {u'Ά', u'ά'}, {u'Ж', u'ж'},
      {u'Ё', u'ё'}, {u'Ạ', u'ạ'},
  };
  for (const auto& [upper, lower] : pairs) {
    EXPECT_EQ(FoldLetterCase(upper), lower) << static_cast<int>(upper);
    EXPECT_EQ(FoldLetterCase(lower), lower) << static_cast<int>(lower);
  }
  for (char16_t same : {u'×', u'ß', u'1', u' ', u'İ', u'ı', u'e', u'é'}) EXPECT_EQ(FoldLetterCase(same), same);
}

// A player outside the chosen team's list: "ALL" is chosen, the player on
// screen collected (an edit still only on screen is kept) and the found player
// selected and shown.
TEST(PlayerSearch, GoingToAPlayerOfAnotherTeamChoosesAll) {
  EditorState st = World();
  FakeWindow w(st);
  w.Open();
  w.ChooseTeam(1);  // Alpha: rows 0..2 are players 0..2
  w.Select(1);
  w.Type(ViewPage::Main, 1131, u"Zoe Renamed");
  const std::optional<PlayerQuery> q = MakePlayerQuery(u"souza");
  const std::optional<int32_t> found = FindNextPlayer(st, *q);
  ASSERT_EQ(found, 4);
  w.Mirror(GoToPlayer(st, *found, w.Read()));
  EXPECT_EQ(st.selectedTeam, -1);
  EXPECT_EQ(RowCount(st), 6);
  EXPECT_EQ(st.currentRow, 4);
  EXPECT_EQ(w.selectedRow, 4);
  EXPECT_FALSE(st.collectPending);
  EXPECT_EQ(w.ShownId(), 5001u);
  EXPECT_EQ(test::Name(st.players[1]), u"Zoe Renamed");
  EXPECT_EQ(w.rows[1], u"Zoe Renamed");
  // Nothing of the found player was collected from the values of the other.
  EXPECT_EQ(test::Name(st.players[4]), u"ANA SOUZA");
  EXPECT_FALSE(st.players[4].changed);
  EXPECT_FALSE(st.players[0].changed);  // the first row of "ALL" was not collected either

  // In the list shown, the row is selected without a change of team.
  w.Mirror(GoToPlayer(st, 2, w.Read()));
  EXPECT_EQ(st.selectedTeam, -1);
  EXPECT_EQ(w.selectedRow, 2);
  EXPECT_EQ(w.ShownId(), 3001u);
  w.ChooseTeam(2);  // Beta
  w.Mirror(GoToPlayer(st, 5, w.Read()));
  EXPECT_EQ(st.selectedTeam, 1);
  EXPECT_EQ(w.selectedRow, 2);
  EXPECT_EQ(w.ShownId(), 6001u);
  // A player no list shows is not gone to.
  EXPECT_TRUE(GoToPlayer(st, 6, w.Read()).Empty());
  EXPECT_TRUE(GoToPlayer(st, 99, w.Read()).Empty());
  EXPECT_EQ(st.selectedTeam, 1);
}

}  // namespace
}  // namespace zem
