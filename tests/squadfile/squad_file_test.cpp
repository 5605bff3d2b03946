// Squad settings files: the bytes an export writes, what an import does to the
// records, the playing-style conversion between the editions' numberings, the
// files that are refused, and export from every edition into every edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../editfile/temp_folder.h"
#include "codecs/player_tables.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/sample_file.h"
#include "squadfile/squad_file.h"
#include "views/edition_pages.h"
#include "views/view_text.h"

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;
using F = PlayerField;

// Block fields are numbered from 0 up to player_id, so the id's own number serves as their count.
// Loops below kBlockFields therefore never reach the id.
constexpr int kBlockFields = static_cast<int>(PlayerField::player_id);

// The settings group of every scalar of the block, from the block's own list.
std::array<char, kBlockFields> GroupOfField() {
  // The index i runs on through every expansion of the list, so the list must name its scalars in
  // PlayerField order and hold exactly kBlockFields of them.
  std::array<char, kBlockFields> g{};
  int i = 0;
// A member with n elements takes n consecutive entries. The group's name is turned into a string
// and its first letter kept, which is what the import test compares with 'G'.
#define ZEM_GROUP_NUM(m, n, grp, c) \
  for (int k = 0; k < (n); ++k) g[i++] = #grp[0];
// Texts have no PlayerField number, so they expand to nothing and must not advance i.
#define ZEM_GROUP_TEXT(m, grp)
  ZEM_PLAYER_BLOCK(ZEM_GROUP_NUM, ZEM_GROUP_TEXT)
#undef ZEM_GROUP_NUM
#undef ZEM_GROUP_TEXT
  return g;
}

// A record whose every block field holds a random value of its size (texts
// random and terminated), with this id.
PlayerRecord RandomPlayer(std::mt19937& rng, uint32_t id) {
  // The generator is the caller's, so records made one after another differ while a fixed seed
  // repeats the whole set. Only block fields are randomised; team_index, slot, listed and changed
  // stay as NewPlayer leaves them.
  PlayerRecord r = NewPlayer();
  for (int i = 0; i < kBlockFields; ++i) SetField(r, static_cast<F>(i), rng());
  // Lengths run from 0 to 39 here and from 0 to 14 for the shirt name, so empty texts occur too
  // and neither text fills its field.
  const std::size_t name_len = rng() % 40;
  for (std::size_t k = 0; k < name_len; ++k) r.name[k] = static_cast<char16_t>(u'A' + rng() % 26);
  const std::size_t shirt_len = rng() % 15;
  for (std::size_t k = 0; k < shirt_len; ++k) r.shirt_name[k] = static_cast<char>('A' + rng() % 26);
  r.player_id = id;
  return r;
}

Bytes BlockOf(const PlayerRecord& r) {
  // The serializer takes a span of fixed extent, so the vector must have its full size before the
  // span is made over it.
  Bytes b(kPlayerBlockSize);
  SerializePlayerBlock(r, std::span<uint8_t, kPlayerBlockSize>(b.data(), kPlayerBlockSize));
  return b;
}

Bytes BlockInFile(const Bytes& file, std::size_t k) {
  // Blocks lie back to back after the 5-byte header: block 2 starts at 5 + 2 * 356 = 717. The file
  // must really hold block k, since nothing here checks it.
  const auto at = file.begin() + static_cast<std::ptrdiff_t>(kSquadHeaderBytes + k * kPlayerBlockSize);
  return Bytes(at, at + kPlayerBlockSize);
}

TeamRecord TeamOf(std::initializer_list<uint32_t> ids) {
  TeamRecord t = NewTeam();
  // Ids fill the slots from the first one on, and a 0 in the list leaves an empty slot at that
  // place. At most kSquadSlots ids fit.
  int s = 0;
  for (uint32_t id : ids) t.player_ids[s++] = id;
  // Slots get the numbers 1 to 40, all different, so a shifted or swapped shirt number shows up in
  // a comparison.
  for (int k = 0; k < kSquadSlots; ++k) t.shirt_numbers[k] = static_cast<uint16_t>(k + 1);
  return t;
}

// Every field of the record, texts whole, and the bookkeeping: nothing may differ.
bool SameRecord(const PlayerRecord& a, const PlayerRecord& b) {
  // This runs over all fields, not just those of the block, so a change to the id is noticed as
  // well.
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    if (GetField(a, static_cast<F>(i)) != GetField(b, static_cast<F>(i))) return false;
  }
  // memcmp also covers the characters behind the terminator. The four bookkeeping members are
  // compared by name, and changed is among them, so a record that was merely marked as changed
  // counts as different.
  return std::memcmp(a.name, b.name, sizeof a.name) == 0 &&
         std::memcmp(a.shirt_name, b.shirt_name, sizeof a.shirt_name) == 0 && a.changed == b.changed &&
         a.listed == b.listed && a.team_index == b.team_index && a.slot == b.slot;
}

SquadFile Parsed(Bytes bytes) {
  SquadFile f;
  // An ASSERT needs a function returning void, so a refusal is only recorded as a failure here and
  // the caller goes on with f as the parser left it.
  EXPECT_EQ(ParseSquadFile(std::move(bytes), f), std::nullopt);
  return f;
}

// --- Export ---------------------------------------------------------------------

struct ExportCase {
  const char* what;
  std::vector<uint32_t> array_ids;  // player records in array order
  TeamRecord team;
  std::vector<uint32_t> block_ids;  // whose blocks the file holds, in order
};

// The expected order is that of the player array and not that of the slots: records 7, 5, 9 with
// slots 5, 7, 9 must give the blocks 7, 5, 9.
TEST(ExportSquad, WritesTheBlocksOfTheSquadRunInArrayOrder) {
  std::vector<uint32_t> twenty_three;
  for (uint32_t id = 100; id < 123; ++id) twenty_three.push_back(id);
  TeamRecord full = NewTeam();
  for (int s = 0; s < 23; ++s) full.player_ids[s] = twenty_three[static_cast<std::size_t>(s)];
  TeamRecord forty = NewTeam();
  std::vector<uint32_t> forty_ids;
  // The chained assignment puts the same id, 500 to 539, into the slot and into the list of
  // expected blocks.
  for (int s = 0; s < kSquadSlots; ++s) forty_ids.push_back(forty.player_ids[s] = 500 + static_cast<uint32_t>(s));

  const ExportCase cases[] = {
      {"a squad of 23", twenty_three, full, twenty_three},
      {"a full squad of 40", forty_ids, forty, forty_ids},
      {"slot 1's record first in the array", {7, 5, 9}, TeamOf({5, 7, 9}), {7, 5, 9}},
      {"slots after the first empty one left out", {1, 2, 3, 4}, TeamOf({1, 2, 0, 3, 4}), {1, 2}},
      {"a slot whose id has no record", {1, 3}, TeamOf({1, 2, 3}), {1, 3}},
      {"players outside the squad skipped", {8, 1, 9, 2}, TeamOf({2, 1}), {1, 2}},
      {"an empty squad", {1, 2}, TeamOf({}), {}},
      {"a record held twice is written once per record", {4, 4, 6}, TeamOf({4, 6}), {4, 4}},
  };
  // One generator serves all cases, so even the two records with id 4 have different contents and
  // their blocks can be told apart.
  std::mt19937 rng(7);
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PlayerRecord> players;
    for (uint32_t id : c.array_ids) players.push_back(RandomPlayer(rng, id));
    const Bytes file = ExportSquad(21, players, c.team);
    // The 85 bytes are the 5-byte header plus 40 shirt numbers of 2 bytes. The check must stop the
    // test on failure, because the block reads below rely on this size.
    ASSERT_EQ(file.size(), 85 + kPlayerBlockSize * c.block_ids.size());
    EXPECT_EQ(std::string(file.begin(), file.begin() + 5), "20a21");
    // Blocks follow the records in array order; a record held twice counts twice.
    std::size_t next = 0;
    // The index next only moves forward, passing over records that are not in the squad. For
    // records 8, 1, 9, 2 and blocks 1, 2 it stops at index 1 and then at index 3, so block_ids
    // must be listed in array order.
    for (std::size_t k = 0; k < c.block_ids.size(); ++k) {
      while (players[next].player_id != c.block_ids[k]) ++next;
      // Stepping past the match makes the second block of a repeated id compare with the second
      // record of that id.
      EXPECT_EQ(BlockInFile(file, k), BlockOf(players[next++])) << "block " << k;
    }
    for (int s = 0; s < kSquadSlots; ++s) {
      // Shirt numbers are found from the end of the file, since their start depends on the block
      // count. In a file of 8273 bytes slot 0 lies at 8193, low byte first.
      const std::size_t at = file.size() - 80 + 2 * static_cast<std::size_t>(s);
      EXPECT_EQ(file[at] | file[at + 1] << 8, c.team.shirt_numbers[s]) << "shirt number " << s;
    }
  }
}

// The sum is 5 + 23 * 356 + 80 = 8273. It is written as a plain number so that a changed block or
// header size fails here even if the constants still agree with each other.
TEST(ExportSquad, ASquadOf23IsAFileOf8273Bytes) {
  std::vector<PlayerRecord> players;
  TeamRecord t = NewTeam();
  for (uint32_t id = 1; id <= 23; ++id) {
    players.push_back(NewPlayer());
    players.back().player_id = t.player_ids[id - 1] = id;
  }
  EXPECT_EQ(ExportSquad(18, players, t).size(), 8273u);
}

TEST(ExportSquad, WritesEachEditionsDigitsAndPes16sBodyControlAsPhysicalContact) {
  // The two fields get different values, 71 and 55, so the byte at this offset tells which of them
  // was written.
  const std::size_t contact = BlockOffsetOf(F::phys_cont);
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE(e);
    PlayerRecord p = NewPlayer();
    p.player_id = 1;
    p.body_ctrl = 71;
    p.phys_cont = 55;
    const PlayerRecord before = p;
    const Bytes file = ExportSquad(e, std::vector<PlayerRecord>{p}, TeamOf({1}));
    // The edition's two digits follow the three characters of the tag.
    EXPECT_EQ(std::string(file.begin() + 3, file.begin() + 5), std::to_string(e));
    // Only a PES16 export puts body_ctrl into the phys_cont place; body_ctrl's own place holds 71
    // in every edition.
    EXPECT_EQ(file[kSquadHeaderBytes + contact], e == 16 ? 71 : 55);
    EXPECT_EQ(file[kSquadHeaderBytes + BlockOffsetOf(F::body_ctrl)], 71);
    EXPECT_TRUE(SameRecord(p, before));
  }
}

// --- Default name ---------------------------------------------------------------

TEST(DefaultSquadFileName, IsTheAbbreviationUnlessThatMakesNoFileName) {
  // Control characters, characters Windows forbids in file names and its device names in any
  // letter case fall back to "export". Mere beginnings of device names, spaces, bytes above 0x7F
  // and the empty abbreviation are kept. A slash is refused in "A/B" but accepted right after the
  // byte 0x80.
  struct Case {
    const char* abbr;
    const char* name;
  } const cases[] = {
      {"ABC", "ABC.sqd"}, {"", ".sqd"},           {"A/B", "export.sqd"}, {"A\x01", "export.sqd"},
      {"\x1f", "export.sqd"}, {"<", "export.sqd"}, {">", "export.sqd"}, {":", "export.sqd"},
      {"\"", "export.sqd"}, {"\\", "export.sqd"}, {"|", "export.sqd"}, {"?", "export.sqd"},
      {"*", "export.sqd"},  {"CON", "export.sqd"}, {"con", "export.sqd"}, {"Prn", "export.sqd"},
      {"AUX", "export.sqd"}, {"nUl", "export.sqd"}, {"CO", "CO.sqd"},     {"COM", "COM.sqd"},
      {"NU", "NU.sqd"},     {"A B", "A B.sqd"},     {" ", " .sqd"},        {"\x80/", "\x80/.sqd"},
      {"A\xE9", "A\xE9.sqd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abbr);
    TeamRecord t = NewTeam();
    // strncpy fills the rest with zeros but leaves the last byte of abbr as NewTeam set it.
    std::strncpy(t.abbr, c.abbr, kAbbrBytes - 1);
    EXPECT_EQ(DefaultSquadFileName(t), c.name);
  }
}

// --- Reading --------------------------------------------------------------------

Bytes FileBytes(std::size_t size, const char* start = "20a18") {
  // Bytes beyond the start text are zero. The copy is cut to the size asked for, so FileBytes(3)
  // holds just "20a" and FileBytes(0) would copy nothing.
  Bytes b(size, 0);
  std::memcpy(b.data(), start, std::min<std::size_t>(size, std::strlen(start)));
  return b;
}

TEST(ParseSquadFile, RefusesWhatIsNoSquadFile) {
  // The longest accepted file has 5 + 40 * 356 + 80 = 14325 bytes.
  const std::size_t most = kSquadHeaderBytes + kSquadSlots * kPlayerBlockSize + 80;
  // The rows with a wrong tag have valid lengths, and the rows with a wrong length have a right
  // tag or are empty, so each row has one reason to be refused. Forty-one blocks are a whole
  // number of blocks and still TooLong.
  struct Case {
    const char* what;
    Bytes bytes;
    std::optional<SquadFileRefusal> refusal;
  } const cases[] = {
      {"empty", {}, SquadFileRefusal::BadLength},
      {"the tag alone", FileBytes(3), SquadFileRefusal::BadLength},
      {"one byte short of no blocks", FileBytes(84), SquadFileRefusal::BadLength},
      {"no blocks", FileBytes(85), std::nullopt},
      {"a byte beyond no blocks", FileBytes(86), SquadFileRefusal::BadLength},
      {"a byte short of one block", FileBytes(85 + 355), SquadFileRefusal::BadLength},
      {"one block", FileBytes(85 + 356), std::nullopt},
      {"a byte beyond one block", FileBytes(85 + 357), SquadFileRefusal::BadLength},
      {"forty blocks", FileBytes(most), std::nullopt},
      {"a byte longer than forty blocks", FileBytes(most + 1), SquadFileRefusal::TooLong},
      {"forty-one blocks", FileBytes(most + 356), SquadFileRefusal::TooLong},
      {"tag 20b", FileBytes(85 + 356, "20b18"), SquadFileRefusal::WrongTag},
      {"tag 21a", FileBytes(85, "21a21"), SquadFileRefusal::WrongTag},
      {"tag in lower case", FileBytes(85, "20A18"), SquadFileRefusal::WrongTag},
      {"any edition digits", FileBytes(85, "20a99"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SquadFile f;
    // The table's bytes are const, so the parser gets a copy of them.
    EXPECT_EQ(ParseSquadFile(c.bytes, f), c.refusal);
    if (!c.refusal) {
      // A file of 441 bytes gives (441 - 85) / 356 = 1 block.
      EXPECT_EQ(f.BlockCount(), (c.bytes.size() - 85) / 356);
    }
  }
}

// The rules are those of atoi: leading space and a sign are taken, reading stops at the first
// character that is no digit, and text without a number gives 0. Such digits never cause a
// refusal, so source_edition may be 0 or negative.
TEST(ParseSquadFile, ReadsTheEditionDigitsAsTheCLibraryDoes) {
  const struct {
    const char* digits;
    int edition;
  } cases[] = {{"16", 16}, {"21", 21}, {"99", 99}, {"ab", 0}, {"1x", 1}, {" 7", 7}, {"-3", -3}, {"+4", 4}, {"x1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    Bytes b = FileBytes(85);
    // Only the two digit characters are overwritten; the tag before them stays valid.
    std::memcpy(b.data() + 3, c.digits, 2);
    EXPECT_EQ(Parsed(b).source_edition, c.edition);
  }
}

TEST(ReadSquadFile, RefusesAMissingFileAndOneLongerThanFortyPlayers) {
  test::TempFolder dir;
  SquadFile f;
  EXPECT_EQ(ReadSquadFile(dir.path / "none.sqd", f), SquadFileRefusal::Unreadable);
  // A folder exists as a path but cannot be read as a file, so it gets the same refusal as a
  // missing file.
  EXPECT_EQ(ReadSquadFile(dir.path, f), SquadFileRefusal::Unreadable);
  const auto write = [&](const char* name, const Bytes& b) {
    // The stream is a temporary that is destroyed at the end of this statement. That closes the
    // file, so its bytes are on disk before the path is handed to the reader.
    std::ofstream(dir.path / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                           static_cast<std::streamsize>(b.size()));
    return dir.path / name;
  };
  // One block beyond the limit keeps the length a whole number of blocks, so only the limit can
  // refuse it.
  EXPECT_EQ(ReadSquadFile(write("long.sqd", FileBytes(kMostSquadFileBytes + kPlayerBlockSize)), f),
            SquadFileRefusal::TooLong);
  EXPECT_EQ(ReadSquadFile(write("b.sqd", FileBytes(85, "20b18")), f), SquadFileRefusal::WrongTag);
  // The same f served the refused files above, so the count and edition checked next must come
  // from this read.
  ASSERT_EQ(ReadSquadFile(write("ok.sqd", FileBytes(85 + 2 * 356, "20a17")), f), std::nullopt);
  EXPECT_EQ(f.BlockCount(), 2u);
  EXPECT_EQ(f.source_edition, 17);
}

// --- Import ---------------------------------------------------------------------

// A team of three squad players (ids 1..3, records in the order 2, 9, 1, 3),
// an outsider (9), and a file of three other players' blocks.
struct ImportFixture {
  std::vector<PlayerRecord> players;
  // Slots run 1, 2, 3 while the records run 2, 9, 1, 3, so handing out blocks by slot would give a
  // different result from handing them out by array order.
  TeamRecord team = TeamOf({1, 2, 3});
  std::vector<PlayerRecord> sources;
  Bytes file;

  explicit ImportFixture(int source_edition = 21, std::size_t blocks = 3) {
    // The seed is fixed, so every fixture starts from the same players and sources and a test can
    // build a new one for each case.
    std::mt19937 rng(11);
    for (uint32_t id : {2u, 9u, 1u, 3u}) players.push_back(RandomPlayer(rng, id));
    for (uint32_t id : {71u, 72u, 73u}) sources.push_back(RandomPlayer(rng, id));
    // A random colour could be the custom one, 7, which some editions do not keep. The value 3
    // passes through every import unchanged.
    for (PlayerRecord& s : sources) s.skin_color = 3;
    std::vector<PlayerRecord> some(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(blocks));
    TeamRecord from = NewTeam();
    // The slots name the sources in their array order, so block k of the file is always the block
    // of sources[k].
    for (std::size_t k = 0; k < some.size(); ++k) from.player_ids[k] = some[k].player_id;
    // The file's numbers are 60 to 99 and the team's own are 1 to 40, so the two sets share no
    // value in any slot. All lie below the limit of 231.
    for (int s = 0; s < kSquadSlots; ++s) from.shirt_numbers[s] = static_cast<uint16_t>(60 + s);
    file = ExportSquad(source_edition, some, from);
  }
  // The k-th squad member in array order: records 0 (id 2), 2 (id 1), 3 (id 3).
  static constexpr std::size_t kMember[] = {0, 2, 3};
};

// File and target are both PES21, so no playing style is converted and fields can be compared
// directly with the source.
TEST(ImportSquad, AppliesTheChosenGroupsToTheMembersInArrayOrder) {
  const auto group = GroupOfField();
  const struct {
    SettingsGroups groups;
    bool gameplay, aesthetic;
  } cases[] = {
      {kAllSettings, true, true},
      {kGameplaySettings, true, false},
      {kAestheticSettings, false, true},
      {kNoSettings, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gameplay " << c.gameplay << ", aesthetic " << c.aesthetic);
    ImportFixture fx;
    // The import works in place, so the old state has to be copied first.
    const std::vector<PlayerRecord> before = fx.players;
    const TeamRecord team_before = fx.team;
    const SquadImportResult r = ImportSquad(Parsed(fx.file), 21, fx.players, fx.team, c.groups);
    // The count is of members that were given a block, so it is 3 even when no settings group is
    // chosen.
    EXPECT_EQ(r.players, 3);
    EXPECT_EQ(r.shirt_numbers, c.aesthetic);
    for (std::size_t k = 0; k < 3; ++k) {
      const PlayerRecord& got = fx.players[ImportFixture::kMember[k]];
      const PlayerRecord& old = before[ImportFixture::kMember[k]];
      const PlayerRecord& src = fx.sources[k];
      for (int i = 0; i < kBlockFields; ++i) {
        const auto f = static_cast<F>(i);
        // A block field has its source's value if its group was chosen and its old value
        // otherwise. Anything that is not 'G' counts as aesthetic.
        const bool taken = group[static_cast<std::size_t>(i)] == 'G' ? c.gameplay : c.aesthetic;
        EXPECT_EQ(GetField(got, f), GetField(taken ? src : old, f)) << "member " << k << " " << FieldName(f) << " " << i;
      }
      // Both texts go with the aesthetic settings. They are compared up to the terminator only.
      EXPECT_EQ(TerminatedText(got.name), TerminatedText(c.aesthetic ? src.name : old.name));
      EXPECT_STREQ(got.shirt_name, c.aesthetic ? src.shirt_name : old.shirt_name);
      // Each member that gets a block is marked as changed, even with kNoSettings, where no field
      // differs.
      EXPECT_EQ(got.changed, 1);
      EXPECT_EQ(got.player_id, old.player_id);
      EXPECT_EQ(got.team_index, old.team_index);
      EXPECT_EQ(got.listed, old.listed);
    }
    EXPECT_TRUE(SameRecord(fx.players[1], before[1])) << "the player outside the squad";
    for (int s = 0; s < kSquadSlots; ++s) {
      EXPECT_EQ(fx.team.shirt_numbers[s], c.aesthetic ? 60 + s : team_before.shirt_numbers[s]);
    }
    // The team is marked only when its shirt numbers were taken, unlike the players above.
    EXPECT_EQ(fx.team.changed, c.aesthetic ? 1 : 0);
    EXPECT_TRUE(std::equal(std::begin(fx.team.player_ids), std::end(fx.team.player_ids),
                           std::begin(team_before.player_ids)));
  }
}

// With one block, only record 0 (id 2) receives settings; records 2 and 3 must stay as they were,
// down to the changed flag.
TEST(ImportSquad, GivesBlocksOnlyWhileTheFileHasThem) {
  for (std::size_t blocks : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(blocks);
    ImportFixture fx(21, blocks);
    const std::vector<PlayerRecord> before = fx.players;
    const SquadImportResult r = ImportSquad(Parsed(fx.file), 21, fx.players, fx.team, kAllSettings);
    EXPECT_EQ(r.players, static_cast<int>(blocks));
    for (std::size_t k = 0; k < 3; ++k) {
      const PlayerRecord& got = fx.players[ImportFixture::kMember[k]];
      if (k < blocks) {
        EXPECT_EQ(BlockOf(got), BlockOf(fx.sources[k])) << "member " << k;
      } else {
        EXPECT_TRUE(SameRecord(got, before[ImportFixture::kMember[k]])) << "member " << k << " got something";
      }
    }
    // The shirt numbers are the file's last 80 bytes, whatever the count.
    EXPECT_EQ(fx.team.shirt_numbers[0], 60);
    // The last slot holds 60 + 39 = 99.
    EXPECT_EQ(fx.team.shirt_numbers[39], 99);
  }
}

TEST(ImportSquad, MoreBlocksThanMembersLeaveTheRestUnread) {
  ImportFixture fx;
  fx.team = TeamOf({3, 2});  // members: record 0 (id 2), record 3 (id 3)
  const std::vector<PlayerRecord> before = fx.players;
  EXPECT_EQ(ImportSquad(Parsed(fx.file), 21, fx.players, fx.team, kAllSettings).players, 2);
  // The slots say 3, 2 but the first block goes to id 2, whose record comes first in the array.
  // The third block finds no member.
  EXPECT_EQ(BlockOf(fx.players[0]), BlockOf(fx.sources[0]));
  EXPECT_EQ(BlockOf(fx.players[3]), BlockOf(fx.sources[1]));
  EXPECT_TRUE(SameRecord(fx.players[2], before[2]));
  EXPECT_EQ(fx.team.shirt_numbers[0], 60);
}

TEST(ImportSquad, TerminatesTextsThatFillTheirFields) {
  ImportFixture fx(21, 1);
  // Offsets within a block need the 5 header bytes added. The 122 bytes make 61 UTF-16 units,
  // which leaves no room for a terminator; the 21 bytes below do the same to the shirt name.
  std::fill(fx.file.begin() + 5 + BlockOffsetOfName(), fx.file.begin() + 5 + BlockOffsetOfName() + 122, 'x');
  std::fill(fx.file.begin() + 5 + BlockOffsetOfShirtName(), fx.file.begin() + 5 + BlockOffsetOfShirtName() + 21, 'Y');
  ImportSquad(Parsed(fx.file), 21, fx.players, fx.team, kAestheticSettings);
  const PlayerRecord& got = fx.players[0];
  // The import must give up the last character of each text for the terminator, hence the lengths
  // of one less than the field.
  EXPECT_EQ(TerminatedText(got.name).size(), static_cast<std::size_t>(kPlayerNameUnits - 1));
  EXPECT_EQ(std::strlen(got.shirt_name), static_cast<std::size_t>(kShirtNameBytes - 1));
}

TEST(ImportSquad, ShirtNumbersAbove231OnlyFromPes19On) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    SCOPED_TRACE(e);
    const struct {
      uint16_t in, before19;
    } numbers[] = {{250, 231}, {232, 231}, {231, 231}, {230, 230}, {0, 0}, {65535, 231}};
    // A file without blocks has its shirt numbers right after the header, at byte 5. Its digits
    // stay at 21 throughout, so the limit can only come from the target edition.
    Bytes b = FileBytes(85, "20a21");
    for (std::size_t s = 0; s < std::size(numbers); ++s) {
      // Low byte first: 250 is stored as 250, 0 and 65535 as 255, 255.
      b[5 + 2 * s] = static_cast<uint8_t>(numbers[s].in);
      b[6 + 2 * s] = static_cast<uint8_t>(numbers[s].in >> 8);
    }
    TeamRecord t = TeamOf({});
    std::vector<PlayerRecord> none;
    ImportSquad(Parsed(b), e, none, t, kAestheticSettings);
    for (std::size_t s = 0; s < std::size(numbers); ++s) {
      // Into PES18 a 250 becomes 231, into PES19 it stays 250. Values up to 231 are the same
      // everywhere.
      EXPECT_EQ(t.shirt_numbers[s], e < 19 ? numbers[s].before19 : numbers[s].in) << numbers[s].in;
    }
  }
}

TEST(ImportSquad, CustomSkinColourBecomesZeroWhereTheEditionHasNone) {
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    for (SettingsGroups g : {kAllSettings, kAestheticSettings, kGameplaySettings}) {
      SCOPED_TRACE(testing::Message() << "PES" << e << " groups " << g);
      ImportFixture fx(17, 1);
      // This replaces the fixture's 3 in the file with the custom colour, while the target player
      // starts with 2, so the three possible results 2, 7 and 0 are distinct.
      fx.file[5 + BlockOffsetOf(F::skin_color)] = 7;
      fx.players[0].skin_color = 2;
      ImportSquad(Parsed(fx.file), e, fx.players, fx.team, g);
      // Without the aesthetic settings the old 2 stays. With them, PES16 and PES17 keep the 7 and
      // later editions get 0.
      const int want = !(g & kAestheticSettings) ? 2 : e <= 17 ? 7 : 0;
      EXPECT_EQ(fx.players[0].skin_color, want);
    }
  }
}

// --- Playing styles ---------------------------------------------------------------

std::span<const wchar_t* const> StylesOf(int edition) { return EditionPagesOf(edition)->playing_styles; }

TEST(ConvertPlayStyle, CarriesEveryStyleByNameBetweenEveryPairOfEditions) {
  for (int s = kFirstEdition; s <= kLastEdition; ++s) {
    for (int e = kFirstEdition; e <= kLastEdition; ++e) {
      const auto from = StylesOf(s), to = StylesOf(e);
      // Each style goes from list entry to stored number, through the conversion, and back from
      // stored number to entry. The names at both ends decide, because entry positions and stored
      // numbers differ between editions.
      for (std::size_t entry = 0; entry < from.size(); ++entry) {
        const std::wstring name = from[entry];
        SCOPED_TRACE(testing::Message() << "PES" << s << " -> PES" << e << ": " << std::string(name.begin(), name.end()));
        const uint8_t stored = StoredPlayStyleOfEntry(s, static_cast<int>(entry));
        const int got = PlayStyleEntryOfStored(e, ConvertPlayStyle(stored, s, e));
        // The entry must be known to lie within the target's list before its name is looked up.
        ASSERT_GE(got, 0);
        ASSERT_LT(static_cast<std::size_t>(got), to.size());
        const bool target_has_it = std::find(to.begin(), to.end(), name) != to.end();
        EXPECT_EQ(std::wstring(to[static_cast<std::size_t>(got)]), target_has_it ? name : L"None");
      }
    }
  }
}

TEST(ConvertPlayStyle, StoredNumbersOfTheFileFormat) {
  // These numbers are written out because the test above uses the same entry functions on both
  // sides. PES18's 11 becomes 15 in PES21 and 15 goes back to 11, while PES21's 7 has no match in
  // PES18 and becomes 0.
  const struct {
    int source, target;
    uint8_t in, out;
  } cases[] = {
      {18, 21, 11, 15}, {18, 21, 15, 18}, {21, 18, 7, 0},   {21, 18, 15, 11}, {19, 19, 13, 13},
      {18, 19, 13, 4},  {19, 20, 18, 17}, {20, 19, 17, 18}, {19, 17, 19, 10},
      // PES16 stores its goalkeepers at 17 and 18.
      {16, 21, 17, 20}, {16, 21, 18, 21}, {21, 16, 20, 17}, {21, 16, 21, 18}, {16, 17, 17, 16},
      {16, 17, 18, 17}, {17, 16, 16, 17}, {17, 16, 17, 18}, {16, 16, 17, 17}, {16, 16, 16, 16},
      {16, 18, 15, 15}, {18, 16, 15, 15},
      // Digits that name no edition count as the oldest numbering.
      {0, 21, 13, 4},   {99, 21, 13, 13}, {0, 18, 13, 13},
      // A number past the end of the source's list keeps its value.
      {18, 19, 18, 18}, {21, 18, 22, 22}, {19, 17, 22, 22},
  };
  for (const auto& c : cases) {
    // A uint8_t would print as a character, so it is turned into an int for the message.
    EXPECT_EQ(ConvertPlayStyle(c.in, c.source, c.target), c.out) << c.source << " -> " << c.target << ": " << int(c.in);
  }
}

TEST(ImportSquad, ConvertsThePlayingStyleOnlyWithTheGameplaySettings) {
  for (SettingsGroups g : {kAllSettings, kGameplaySettings, kAestheticSettings, kNoSettings}) {
    SCOPED_TRACE(g);
    ImportFixture fx(18, 1);
    // The number is put into the finished file, so it is read as PES18's whatever the random
    // source held.
    fx.file[5 + BlockOffsetOf(F::play_style)] = 11;  // Offensive Fullback in PES18
    fx.players[0].play_style = 13;  // a PES21 number that a PES18 conversion would change
    ImportSquad(Parsed(fx.file), 21, fx.players, fx.team, g);
    // Without the gameplay settings the player's own 13 must not go through the conversion, which
    // would treat it as a PES18 number.
    EXPECT_EQ(fx.players[0].play_style, (g & kGameplaySettings) ? 15 : 13);
  }
}

// --- Every edition into every edition ---------------------------------------------

struct Opened {
  // The image is kept beside the decoded records because a save writes the records back into it.
  int edition;
  DecodedDatabase db;
  Bytes image;
};

// A sample file of the edition as an open gives its records.
Opened OpenSample(int edition, uint32_t seed) {
  SampleOptions o;
  o.edition = edition;
  o.teams = 2;
  o.seed = seed;
  // The sample records go through an image and are decoded again, so db holds just what a file of
  // this edition can store.
  Opened out{edition, {}, BuildDecryptedImage(edition, MakeSampleRecords(o))};
  EXPECT_EQ(DecodeImage(*LayoutOf(edition), out.image, out.db), std::nullopt);
  return out;
}

// The save and the next open of the records.
DecodedDatabase SaveAndReopen(Opened& f) {
  // The encoding changes f.image in place. Decoding it into an empty database then shows only what
  // really reached the image.
  EXPECT_EQ(EncodeImage(*LayoutOf(f.edition), f.image, f.db.players, f.db.teams), std::nullopt);
  DecodedDatabase again;
  EXPECT_EQ(DecodeImage(*LayoutOf(f.edition), f.image, again), std::nullopt);
  return again;
}

// The edition's entry width of a field, 0 when the entry does not hold it.
int WidthIn(int edition, PlayerField field) {
  int width = 0;
  // A field may sit in the player entry or in the appearance entry, and an edition without a
  // separate appearance layout gives null here.
  for (const PlayerEntryLayout* l : {&PlayerLayoutOf(edition), AppearanceLayoutOf(edition)}) {
    if (!l) continue;
    for (const PackedField& p : l->fields) {
      if (p.field == field) width = p.width;
    }
  }
  return width;
}

std::size_t Utf8Length(std::u16string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A surrogate pair is one character of 4 bytes, so its second half is skipped. A lead
    // surrogate at the very end counts 3, like any other unit from 0x800 up.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      n += 4;
      ++i;
    } else {
      n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
  }
  return n;
}

std::wstring StyleName(int edition, uint8_t stored) {
  const auto list = StylesOf(edition);
  const int entry = PlayStyleEntryOfStored(edition, stored);
  // A number outside the list gives "?", which no edition has as a name, so the round trip expects
  // "None" for it.
  return entry >= 0 && static_cast<std::size_t>(entry) < list.size() ? list[static_cast<std::size_t>(entry)] : L"?";
}

TEST(SquadFileRoundTrip, EveryEditionIntoEveryEditionCarriesWhatBothHold) {
  for (int s = kFirstEdition; s <= kLastEdition; ++s) {
    // The imports only read the source, so one serves every target. The target is opened anew for
    // each pair because import and save change it.
    Opened source = OpenSample(s, 3);
    const TeamRecord& from = source.db.teams[0];
    // These are indices into the player array in array order, the same order in which the blocks
    // are written.
    const std::vector<int32_t> exported = SquadMembers(source.db.players, from);
    const Bytes bytes = ExportSquad(s, source.db.players, from);
    for (int e = kFirstEdition; e <= kLastEdition; ++e) {
      SCOPED_TRACE(testing::Message() << "PES" << s << " -> PES" << e);
      Opened target = OpenSample(e, 4);
      const std::vector<int32_t> members = SquadMembers(target.db.players, target.db.teams[0]);
      const SquadImportResult r = ImportSquad(Parsed(bytes), e, target.db.players, target.db.teams[0], kAllSettings);
      const std::size_t n = std::min(exported.size(), members.size());
      ASSERT_EQ(static_cast<std::size_t>(r.players), n);
      // With no shared members the loop below would check nothing and still pass.
      ASSERT_GT(n, 0u);
      const DecodedDatabase reopened = SaveAndReopen(target);
      for (std::size_t k = 0; k < n; ++k) {
        const PlayerRecord& a = source.db.players[static_cast<std::size_t>(exported[k])];
        // The indices were taken before the save and are used on the reopened records, so save and
        // open must keep the record order.
        const PlayerRecord& b = reopened.players[static_cast<std::size_t>(members[k])];
        for (int i = 0; i < kBlockFields; ++i) {
          const auto f = static_cast<F>(i);
          const int ws = WidthIn(s, f), we = WidthIn(e, f);
          // Style and skin colour may be converted and have their own checks below. A field that
          // either edition does not store has nothing to compare.
          if (f == F::play_style || f == F::skin_color || ws == 0 || we == 0) continue;
          const uint32_t v = GetField(a, f);
          // Shifting a 32-bit value by 32 is undefined, hence the first test. With a 6-bit field,
          // 70 >> 6 is 1 and the value is skipped, while 40 >> 6 is 0 and it is compared.
          if (we < 32 && v >> we) continue;  // beyond what the target's field holds
          EXPECT_EQ(GetField(b, f), v) << "member " << k << " " << FieldName(f);
        }
        const std::wstring style = StyleName(s, a.play_style);
        const auto to = StylesOf(e);
        const bool has = std::find(to.begin(), to.end(), style) != to.end();
        EXPECT_EQ(StyleName(e, b.play_style), has ? style : L"None") << "member " << k;
        // The condition covers the whole "or": only a 7 going into an edition that does not keep
        // it becomes 0.
        EXPECT_EQ(b.skin_color, KeepsCustomSkinColour(e) || a.skin_color != 7 ? a.skin_color : 0);
        const std::u16string_view an = TerminatedText(a.name), bn = TerminatedText(b.name);
        // The capacity counts UTF-8 bytes, not characters. A longer name may be cut anywhere as
        // long as what remains is its beginning, so the exact length is not checked.
        if (Utf8Length(an) <= static_cast<std::size_t>(NameCapacity(e))) {
          EXPECT_EQ(bn, an) << "member " << k;
        } else {
          EXPECT_EQ(bn, an.substr(0, bn.size())) << "member " << k;
        }
        const std::string as = a.shirt_name, bs = b.shirt_name;
        // The shirt name is checked more strictly: it must be cut at exactly the target's
        // capacity.
        EXPECT_EQ(bs, as.substr(0, std::min<std::size_t>(as.size(), ShirtNameCapacity(e))));
      }
      // Slots both editions' squads hold.
      const TeamRecord& t = reopened.teams[0];
      for (int slot = 0; slot < kSquadSlots; ++slot) {
        const uint16_t want = from.shirt_numbers[slot] > 231 && e < 19 ? 231 : from.shirt_numbers[slot];
        if ((s < 19 || e < 19) && slot >= 32) continue;  // PES16-PES18 squads hold 32 slots
        EXPECT_EQ(t.shirt_numbers[slot], want) << "slot " << slot;
      }
    }
  }
}

}  // namespace
}  // namespace zem
