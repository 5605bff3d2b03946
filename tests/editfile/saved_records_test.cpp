#include "editfile/saved_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"
#include "temp_folder.h"
#include "own_crypter.h"

namespace zem {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;

// Gives record `to` everything record `from` stores, as edits would; its id
// (read-only on screen, and what PES16's appearance entry names) and its
// bookkeeping stay.
void EditPlayerLike(EditorState& st, std::size_t to, std::size_t from) {
  PlayerRecord edited = st.players[from];
  const PlayerRecord& was = st.players[to];
  edited.player_id = was.player_id;
  edited.listed = was.listed;
  edited.team_index = was.team_index;
  edited.slot = was.slot;
  edited.changed = 1;
  st.players[to] = edited;
}

void EditTeamLike(EditorState& st, std::size_t to, std::size_t from) {
  TeamRecord edited = st.teams[from];
  const TeamRecord& was = st.teams[to];
  edited.team_id = was.team_id;  // the squad and tactics entries name it
  edited.squad_entry = was.squad_entry;
  edited.tactics_entry = was.tactics_entry;
  edited.listed = was.listed;
  edited.captain = static_cast<uint8_t>(was.captain == 1 ? 2 : 1);
  edited.changed = 1;
  st.teams[to] = edited;
}

int32_t Index(std::size_t i) { return static_cast<int32_t>(i); }

// A sample file of the edition with four teams and `players` players (0: as
// many as the squads need and a few more).
void WriteSample(const fs::path& path, int edition, int players) {
  SampleOptions o;
  o.edition = edition;
  o.teams = 4;
  o.players = players;
  const std::vector<uint8_t> image = BuildDecryptedImage(o.edition, MakeSampleRecords(o));
  const auto sealed = EncryptImage(test::OwnCrypter(), o.edition, image);
  ASSERT_TRUE(sealed.ok());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(sealed.value.data()), static_cast<std::streamsize>(sealed.value.size()));
}

class SavedRecords : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    st.crypter = &test::OwnCrypter();
    path = dir.path / "EDIT";
    ASSERT_NO_FATAL_FAILURE(WriteSample(path, GetParam(), 0));
    ASSERT_FALSE(OpenEditFile(st, path, GetParam()).has_value());
    saved_players = st.players;
    // Listed records: PES16 writes no other.
    for (int32_t i = 0; i < PlayerCount(st); ++i) {
      if (st.players[static_cast<std::size_t>(i)].listed) lp.push_back(static_cast<std::size_t>(i));
    }
    for (int32_t i = 0; i < TeamCount(st); ++i) {
      if (st.teams[static_cast<std::size_t>(i)].listed) lt.push_back(static_cast<std::size_t>(i));
    }
    ASSERT_GE(lp.size(), 3u);
    ASSERT_GE(lt.size(), 3u);
  }

  // What every record of the open file holds agrees with the data.
  void ExpectSavedRecordsAgreeWithTheData() {
    for (int32_t p = 0; p < PlayerCount(st); ++p) {
      const std::optional<PlayerRecord> r = SavedPlayerOf(st, p);
      ASSERT_TRUE(r.has_value()) << p;
      EXPECT_TRUE(SameStoredPlayer(st.edition, *r, saved_players[static_cast<std::size_t>(p)])) << p;
    }
    for (int32_t t = 0; t < TeamCount(st); ++t) {
      const std::optional<TeamRecord> r = SavedTeamOf(st, t);
      ASSERT_TRUE(r.has_value()) << t;
      EXPECT_TRUE(SameStoredTeam(st.edition, *r, st.savedTeams[static_cast<std::size_t>(t)])) << t;
    }
  }

  TempFolder dir;
  fs::path path;
  EditorState st;
  std::vector<std::size_t> lp, lt;  // indices of listed players and teams
  // The players as they were at the open or the last successful save.
  std::vector<PlayerRecord> saved_players;
};

// Each record goes back to what the open read, the others keep their edits,
// and with every edit reverted nothing is unsaved.
TEST_P(SavedRecords, RevertingPutsBackTheOpenedRecordsAndOnlyThem) {
  const std::vector<PlayerRecord> opened_players = st.players;
  const std::vector<TeamRecord> opened_teams = st.teams;
  EditPlayerLike(st, lp[1], lp[2]);
  EditPlayerLike(st, lp[2], lp[0]);
  EditTeamLike(st, lt[1], lt[2]);
  EditTeamLike(st, lt[2], lt[0]);
  ASSERT_TRUE(RecordsUnsaved(st));

  ASSERT_TRUE(RevertPlayer(st, Index(lp[1])));
  ASSERT_TRUE(RevertTeam(st, Index(lt[1])));
  EXPECT_TRUE(PlayersEqual(st.players[lp[1]], opened_players[lp[1]]));
  EXPECT_TRUE(SameStoredPlayer(st.edition, st.players[lp[1]], opened_players[lp[1]]));
  EXPECT_EQ(st.players[lp[1]].player_id, opened_players[lp[1]].player_id);
  EXPECT_EQ(st.players[lp[1]].changed, opened_players[lp[1]].changed);
  EXPECT_EQ(st.players[lp[1]].team_index, opened_players[lp[1]].team_index);
  EXPECT_EQ(st.players[lp[1]].slot, opened_players[lp[1]].slot);
  EXPECT_TRUE(TeamsEqual(st.teams[lt[1]], opened_teams[lt[1]]));
  EXPECT_TRUE(SameStoredTeam(st.edition, st.teams[lt[1]], opened_teams[lt[1]]));
  EXPECT_EQ(st.teams[lt[1]].captain, opened_teams[lt[1]].captain);
  EXPECT_EQ(st.teams[lt[1]].player_count, opened_teams[lt[1]].player_count);
  EXPECT_EQ(st.teams[lt[1]].squad_entry, opened_teams[lt[1]].squad_entry);
  EXPECT_EQ(st.teams[lt[1]].tactics_entry, opened_teams[lt[1]].tactics_entry);
  // The other edits stay.
  EXPECT_FALSE(SameStoredPlayer(st.edition, st.players[lp[2]], opened_players[lp[2]]));
  EXPECT_FALSE(SameStoredTeam(st.edition, st.teams[lt[2]], opened_teams[lt[2]]));
  EXPECT_TRUE(RecordsUnsaved(st));

  ASSERT_TRUE(RevertPlayer(st, Index(lp[2])));
  ASSERT_TRUE(RevertTeam(st, Index(lt[2])));
  EXPECT_FALSE(RecordsUnsaved(st));
}

// After a save the data is what was saved: a revert gives the saved record,
// not the opened one, and every saved record agrees with the data. A save
// that fails leaves the data as the file on disk has it.
TEST_P(SavedRecords, TheDataFollowsASuccessfulSaveAndNotAFailedOne) {
  ExpectSavedRecordsAgreeWithTheData();
  EditPlayerLike(st, lp[0], lp[2]);
  EditTeamLike(st, lt[0], lt[1]);
  const PlayerRecord saved_player = st.players[lp[0]];
  const TeamRecord saved_team = st.teams[lt[0]];
  ASSERT_FALSE(SaveEditFile(st, path).has_value());
  saved_players = st.players;
  const auto on_disk = DecryptImage(test::OwnCrypter(), st.edition, [&] {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }());
  ASSERT_TRUE(on_disk.ok());
  EXPECT_EQ(std::vector<uint8_t>(st.data.begin(), st.data.end()), on_disk.value);
  ExpectSavedRecordsAgreeWithTheData();

  EditPlayerLike(st, lp[0], lp[1]);
  EditTeamLike(st, lt[0], lt[2]);
  const std::vector<uint8_t> before(st.data.begin(), st.data.end());
  ASSERT_TRUE(SaveEditFile(st, dir.path / "no such folder" / "EDIT").has_value());
  EXPECT_EQ(std::vector<uint8_t>(st.data.begin(), st.data.end()), before);
  ExpectSavedRecordsAgreeWithTheData();

  ASSERT_TRUE(RevertPlayer(st, Index(lp[0])));
  ASSERT_TRUE(RevertTeam(st, Index(lt[0])));
  EXPECT_TRUE(PlayersEqual(st.players[lp[0]], saved_player));
  EXPECT_TRUE(SameStoredPlayer(st.edition, st.players[lp[0]], saved_player));
  EXPECT_TRUE(TeamsEqual(st.teams[lt[0]], saved_team));
  EXPECT_TRUE(SameStoredTeam(st.edition, st.teams[lt[0]], saved_team));
  EXPECT_FALSE(RecordsUnsaved(st));
}

// The unsaved-changes answer after each step of an editing session: edits,
// an edit undone by hand, reverts, a failed save and successful ones. Once
// with a few players marked changed, once with every player of a file large
// enough that the whole table is decoded for the check.
void ExpectUnsavedFollowsEditsRevertsAndSaves(EditorState& st, const fs::path& path, const fs::path& nowhere,
                                              const std::vector<std::size_t>& lp, const std::vector<std::size_t>& lt) {
  const PlayerRecord opened = st.players[lp[0]];
  // The first player given back what it had at the open, still marked changed.
  const auto giveOpened = [&] {
    st.players[lp[0]] = opened;
    st.players[lp[0]].changed = 1;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool unsaved;
  };
  const Step steps[] = {
      {"the open", [] {}, false},
      {"an edit", [&] { EditPlayerLike(st, lp[0], lp[1]); }, true},
      {"the edit undone by hand, the record still marked changed", giveOpened, false},
      {"another edit", [&] { EditPlayerLike(st, lp[0], lp[2]); }, true},
      {"a failed save", [&] { ASSERT_TRUE(SaveEditFile(st, nowhere).has_value()); }, true},
      {"a save", [&] { ASSERT_FALSE(SaveEditFile(st, path).has_value()); }, false},
      {"an edit of another player", [&] { EditPlayerLike(st, lp[1], lp[0]); }, true},
      {"its revert", [&] { ASSERT_TRUE(RevertPlayer(st, Index(lp[1]))); }, false},
      {"the saved player reverted", [&] { ASSERT_TRUE(RevertPlayer(st, Index(lp[0]))); }, false},
      {"the saved player given what it had at the open", giveOpened, true},
      {"a team edited", [&] { EditTeamLike(st, lt[0], lt[1]); }, true},
      {"a save of both", [&] { ASSERT_FALSE(SaveEditFile(st, path).has_value()); }, false},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(RecordsUnsaved(st), s.unsaved) << "after " << s.what;
  }
}

TEST_P(SavedRecords, UnsavedFollowsEditsRevertsAndSaves) {
  ExpectUnsavedFollowsEditsRevertsAndSaves(st, path, dir.path / "no such folder" / "EDIT", lp, lt);
}

TEST_P(SavedRecords, UnsavedFollowsEditsRevertsAndSavesWithEveryPlayerMarked) {
  const int players = static_cast<int>(kDecodeAllSavedPlayersFrom) + 100;
  const fs::path big = dir.path / "BIG";
  ASSERT_NO_FATAL_FAILURE(WriteSample(big, GetParam(), players));
  EditorState many;
  many.crypter = &test::OwnCrypter();
  ASSERT_FALSE(OpenEditFile(many, big, GetParam()).has_value());
  ASSERT_GE(static_cast<std::size_t>(PlayerCount(many)), kDecodeAllSavedPlayersFrom);
  for (PlayerRecord& p : many.players) p.changed = 1;
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < many.players.size() && listed.size() < 3; ++i) {
    if (many.players[i].listed) listed.push_back(i);
  }
  std::vector<std::size_t> listed_teams;
  for (std::size_t i = 0; i < many.teams.size(); ++i) {
    if (many.teams[i].listed) listed_teams.push_back(i);
  }
  ASSERT_EQ(listed.size(), 3u);
  ASSERT_GE(listed_teams.size(), 2u);
  ExpectUnsavedFollowsEditsRevertsAndSaves(many, big, dir.path / "no such folder" / "BIG", listed, listed_teams);
}

// A revert gives the `changed` flag the record had at the open or the last
// save: a record saved while marked keeps its mark.
TEST_P(SavedRecords, ARevertKeepsTheMarkOfTheOpenOrTheLastSave) {
  const uint8_t at_open = st.players[lp[1]].changed;
  EditPlayerLike(st, lp[0], lp[2]);
  EditPlayerLike(st, lp[1], lp[2]);
  ASSERT_TRUE(RevertPlayer(st, Index(lp[1])));
  EXPECT_EQ(st.players[lp[1]].changed, at_open);
  ASSERT_FALSE(SaveEditFile(st, path).has_value());
  EditPlayerLike(st, lp[0], lp[1]);
  ASSERT_TRUE(RevertPlayer(st, Index(lp[0])));
  EXPECT_EQ(st.players[lp[0]].changed, 1);
  ASSERT_TRUE(SaveEditFile(st, dir.path / "no such folder" / "EDIT").has_value());
  ASSERT_TRUE(RevertPlayer(st, Index(lp[0])));
  EXPECT_EQ(st.players[lp[0]].changed, 1);
}

TEST_P(SavedRecords, NothingIsRevertedOutsideTheFileOrWithoutOne) {
  const std::vector<PlayerRecord> players = st.players;
  EXPECT_FALSE(RevertPlayer(st, -1));
  EXPECT_FALSE(RevertPlayer(st, PlayerCount(st)));
  EXPECT_FALSE(RevertTeam(st, -1));
  EXPECT_FALSE(RevertTeam(st, TeamCount(st)));
  ReleaseFile(st);
  EXPECT_FALSE(RevertPlayer(st, 0));
  EXPECT_FALSE(RevertTeam(st, 0));
  EXPECT_FALSE(SavedPlayerOf(st, 0).has_value());
  EXPECT_FALSE(SavedTeamOf(st, 0).has_value());
}

// A player whose entry the open corrects (a custom skin colour where the
// edition has none) opens marked changed, and the open keeps that mark with
// the other players' and the teams: an edit reverted leaves it marked, so the
// next save still writes the correction, and nothing else is unsaved.
TEST(SavedRecordsAtOpen, KeepEveryPlayersMarkAndTheTeamsAsOpened) {
  int corrected = 0;
  for (int edition = kFirstEdition; edition <= kLastEdition; ++edition) {
    SCOPED_TRACE(edition);
    SampleOptions o;
    o.edition = edition;
    o.teams = 4;
    std::vector<uint8_t> image = BuildDecryptedImage(edition, MakeSampleRecords(o));
    // The colour's field, in the player table or (PES16) the appearance table.
    const EditionLayout& l = *LayoutOf(edition);
    const bool in_players = AppearanceLayoutOf(edition) == nullptr;
    const PlayerEntryLayout& codec = in_players ? PlayerLayoutOf(edition) : *AppearanceLayoutOf(edition);
    const auto& table = in_players ? l.players : l.appearance;
    const auto skin = std::find_if(codec.fields.begin(), codec.fields.end(),
                                   [](const PackedField& f) { return f.field == PlayerField::skin_color; });
    ASSERT_NE(skin, codec.fields.end());
    constexpr std::size_t kCorrected = 2;
    WriteBitsAt(image.data() + table.offset + kCorrected * table.entry_size + skin->byte, 7, skin->bit, skin->width);
    TempFolder dir;
    const auto sealed = EncryptImage(test::OwnCrypter(), edition, image);
    ASSERT_TRUE(sealed.ok());
    ASSERT_EQ(WriteFileReplacing(dir.path / "EDIT", sealed.value), FileIoError::None);
    EditorState st;
    st.crypter = &test::OwnCrypter();
    ASSERT_FALSE(OpenEditFile(st, dir.path / "EDIT", edition).has_value());

    ASSERT_EQ(st.savedPlayerChanged.size(), st.players.size());
    for (std::size_t i = 0; i < st.players.size(); ++i) EXPECT_EQ(st.savedPlayerChanged[i], st.players[i].changed) << i;
    ASSERT_EQ(st.savedTeams.size(), st.teams.size());
    for (std::size_t t = 0; t < st.teams.size(); ++t) {
      EXPECT_EQ(std::memcmp(&st.savedTeams[t], &st.teams[t], sizeof(TeamRecord)), 0) << t;
    }
    EXPECT_FALSE(RecordsUnsaved(st));
    if (!st.players[kCorrected].changed) continue;  // the edition keeps the colour
    ++corrected;
    EditPlayerLike(st, kCorrected, kCorrected + 1);
    ASSERT_TRUE(RevertPlayer(st, Index(kCorrected)));
    EXPECT_EQ(st.players[kCorrected].changed, 1);
    EXPECT_FALSE(RecordsUnsaved(st));
  }
  EXPECT_GT(corrected, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, SavedRecords, ::testing::Range(kFirstEdition, kLastEdition + 1),
                         [](const auto& info) { return "PES" + std::to_string(info.param); });

}  // namespace
}  // namespace zem
