/*
 * Tests the decoding and encoding of whole player tables for editions 16 to 21 on synthetic
 * images. MakeImage fills a buffer with random bytes, plants known ids and texts and returns the
 * table offsets with it; the tests decode that buffer into records from Fresh, and some edit the
 * records, encode them back and compare bytes. Edition 16 spreads a player over two tables whose
 * entries are matched by id, so its image carries a second table, and two tests put a foreign id
 * there. Others pass offsets, counts and sizes that do not fit and check that neither records nor
 * data change.
 */
#include "codecs/player_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PlayerTables, EntrySizesAndLayoutsByEdition) {
  struct Case {
    int edition;
    uint32_t player, appearance;
    const PlayerEntryLayout* layout;
  };
  const Case cases[] = {
      {16, 112, 72, &Pes16PlayerLayout()}, {17, 188, 0, &Pes17PlayerLayout()}, {18, 188, 0, &Pes18PlayerLayout()},
      {19, 188, 0, &Pes19PlayerLayout()},  {20, 312, 0, &Pes20PlayerLayout()}, {21, 312, 0, &Pes20PlayerLayout()},
      {15, 0, 0, nullptr},                 {22, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    EXPECT_EQ(PlayerEntrySize(c.edition), c.player);
    EXPECT_EQ(AppearanceEntrySize(c.edition), c.appearance);
    // Editions 15 and 22 have no layout address to compare, but the size check below still calls
    // PlayerLayoutOf for them, so it has to return a layout whose entry_size is 0.
    if (c.layout) {
      EXPECT_EQ(&PlayerLayoutOf(c.edition), c.layout);
    }
    EXPECT_EQ(PlayerLayoutOf(c.edition).entry_size, c.player);
    EXPECT_EQ(AppearanceLayoutOf(c.edition), c.edition == 16 ? &Pes16AppearanceLayout() : nullptr);
  }
}

TEST(PlayerTables, EditionRulesAgreeWithTheLayouts) {
  struct Case {
    int edition;
    int name, shirt, skills;
    bool custom_skin;
  };
  const Case cases[] = {
      {16, 45, 15, 28, true}, {17, 45, 17, 28, true}, {18, 45, 17, 28, false},
      {19, 45, 17, 39, false}, {20, 60, 20, 41, false}, {21, 60, 20, 41, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    EXPECT_EQ(NameCapacity(c.edition), c.name);
    EXPECT_EQ(ShirtNameCapacity(c.edition), c.shirt);
    EXPECT_EQ(SkillCountOf(c.edition), c.skills);
    EXPECT_EQ(KeepsCustomSkinColour(c.edition), c.custom_skin);
    std::set<int> skills;
    // Indexes go into a set, so a skill listed twice counts once. A size of n together with a
    // highest index of n - 1 proves that 0 to n - 1 are present without a gap: edition 19 needs 39
    // distinct indexes ending at 38.
    for (const PackedField& f : PlayerLayoutOf(c.edition).fields) {
      const int i = int(f.field) - int(PlayerField::skills);
      if (i >= 0 && i < kSkillCount) skills.insert(i);
    }
    // This has to stop the test on a mismatch, because the next line dereferences rbegin, which is
    // undefined for an empty set.
    ASSERT_EQ(int(skills.size()), c.skills);
    EXPECT_EQ(*skills.rbegin(), c.skills - 1);
  }
  EXPECT_EQ(SkillCountOf(22), 0);
  EXPECT_EQ(NameCapacity(15), 0);
}

TEST(PlayerTables, Pes16StoresItsGoalkeeperStylesOneHigher) {
  struct Case {
    int edition;
    uint8_t stored;
    int entry;
  };
  // In edition 16 the stored values 16 and 17 both show as entry 16, and 18 shows as 17. The rows
  // of the other editions map a value to itself.
  const Case shown[] = {
      {16, 0, 0}, {16, 15, 15}, {16, 16, 16}, {16, 17, 16}, {16, 18, 17},
      {17, 17, 17}, {19, 21, 21}, {20, 18, 18},
  };
  for (const Case& c : shown) {
    EXPECT_EQ(PlayStyleEntryOfStored(c.edition, c.stored), c.entry) << c.edition << " stored " << int(c.stored);
  }
  const Case collected[] = {
      {16, 0, 0}, {16, 15, 15}, {16, 17, 16}, {16, 18, 17}, {18, 16, 16}, {21, 21, 21},
  };
  for (const Case& c : collected) {
    EXPECT_EQ(StoredPlayStyleOfEntry(c.edition, c.entry), c.stored) << c.edition << " entry " << c.entry;
  }
  // Every style the game stores survives showing and collecting unchanged.
  for (int stored = 0; stored <= 18; ++stored) {
    // Stored 16 shows as entry 16, which is collected as 17, so it cannot come back unchanged.
    if (stored == 16) continue;
    EXPECT_EQ(StoredPlayStyleOfEntry(16, PlayStyleEntryOfStored(16, uint8_t(stored))), stored);
  }
}

// A decrypted image with a player table (and for PES16 an appearance table)
// of `count` random entries at odd offsets, with padding around them.
struct Image {
  int edition;
  // Byte offsets into data; appearance is 0 when the edition has no such table.
  uint32_t table, appearance;
  Bytes data;
};

Image MakeImage(int edition, std::size_t count, uint32_t seed) {
  Image im{edition, 13, 0, {}};
  const uint32_t p = PlayerEntrySize(edition), a = AppearanceEntrySize(edition);
  // Five filler bytes separate the tables and three follow the last one. With edition 16 and 3
  // entries the player table covers 13 to 348, the appearance table 354 to 569, and the buffer has
  // 573 bytes.
  im.appearance = a ? im.table + uint32_t(count) * p + 5 : 0;
  im.data.resize(a ? im.appearance + count * a + 3 : im.table + count * p + 3);
  std::mt19937 rng(seed);
  for (auto& b : im.data) b = static_cast<uint8_t>(rng());
  const PlayerEntryLayout& layout = PlayerLayoutOf(edition);
  for (std::size_t k = 0; k < count; ++k) {
    uint8_t* e = &im.data[im.table + k * p];
    WriteBitsAt(e, uint32_t(1000 + k), 0, 32);  // player ids 1000, 1001, ...
    // Five bytes include the terminator; the random bytes behind it stay in the field.
    std::memcpy(e + layout.name.offset, "Name", 5);
    // The field is cleared first because the five letters copied next bring no terminator of their
    // own.
    std::memset(e + layout.shirt_name.offset, 0, layout.shirt_name.size);
    std::memcpy(e + layout.shirt_name.offset, "SHIRT", 5);
    // The appearance entry gets the id of the player entry with the same index, which makes the
    // two belong together.
    if (a) WriteBitsAt(&im.data[im.appearance + k * a], uint32_t(1000 + k), 0, 32);
    if (!KeepsCustomSkinColour(edition)) {  // no record is corrected on opening
      for (const PackedField& f : layout.fields) {
        if (f.field == PlayerField::skin_color) WriteBitsAt(e + f.byte, 1, f.bit, f.width);
      }
    }
  }
  return im;
}

std::vector<PlayerRecord> Fresh(std::size_t n) { return std::vector<PlayerRecord>(n, NewPlayer()); }

TEST(PlayerTables, DecodesEachRecordFromItsOwnEntries) {
  for (const int edition : {16, 17, 18, 19, 20, 21}) {
    SCOPED_TRACE(edition);
    const Image im = MakeImage(edition, 3, uint32_t(edition));
    std::vector<PlayerRecord> players = Fresh(3);
    ASSERT_TRUE(DecodePlayerTable(edition, im.data, im.table, im.appearance, players));
    const uint32_t p = PlayerEntrySize(edition), a = AppearanceEntrySize(edition);
    for (std::size_t k = 0; k < 3; ++k) {
      // The expected record comes from the entry reader alone: the player entry first, then for
      // edition 16 the appearance entry into the same record. The table walk has to arrive at the
      // same bytes.
      PlayerRecord one = NewPlayer();
      BitCursor cur{int32_t(im.table + k * p)};
      ASSERT_TRUE(ReadPlayerEntry(PlayerLayoutOf(edition), im.data, cur, one));
      if (a) {
        BitCursor app{int32_t(im.appearance + k * a)};
        ASSERT_TRUE(ReadPlayerEntry(*AppearanceLayoutOf(edition), im.data, app, one));
      }
      EXPECT_EQ(players[k].player_id, 1000 + k);
      EXPECT_TRUE(PlayersEqual(players[k], one));
      EXPECT_EQ(std::memcmp(&players[k], &one, sizeof one), 0);
    }
  }
}

TEST(Pes16PlayerTable, AForeignAppearanceEntryLeavesItsPlayerAtInitialValuesOnly) {
  Image im = MakeImage(16, 3, 16);
  WriteBitsAt(&im.data[im.appearance + 72], 4242, 0, 32);  // entry 1 names another player
  std::vector<PlayerRecord> players = Fresh(3);
  ASSERT_TRUE(DecodePlayerTable(16, im.data, im.table, im.appearance, players));
  const PlayerRecord blank = NewPlayer();
  EXPECT_EQ(players[1].player_id, 1001u);
  EXPECT_STREQ(players[1].shirt_name, "SHIRT");  // its player entry is read
  // The loop relies on edited_face to eye_color being consecutive enumerators.
  for (int f = int(PlayerField::edited_face); f <= int(PlayerField::eye_color); ++f) {
    EXPECT_EQ(GetField(players[1], PlayerField(f)), GetField(blank, PlayerField(f))) << FieldName(PlayerField(f));
  }
  // The players after it still get their own appearance.
  PlayerRecord third = NewPlayer();
  third.player_id = 1002;
  BitCursor app{int32_t(im.appearance + 2 * 72)};
  ASSERT_TRUE(ReadPlayerEntry(Pes16AppearanceLayout(), im.data, app, third));
  EXPECT_EQ(players[2].model_id, third.model_id);
  EXPECT_EQ(players[2].eye_color, third.eye_color);
}

// Every record the edition writes is encoded over its own entry, the others'
// entries and every byte outside the tables stay.
TEST(PlayerTables, EncodesExactlyTheRecordsTheEditionWrites) {
  struct Case {
    int edition;
    bool writes_unlisted;
  };
  for (const Case c : {Case{16, false}, Case{17, true}, Case{18, true}, Case{19, true}, Case{20, true},
                       Case{21, true}}) {
    SCOPED_TRACE(c.edition);
    const Image im = MakeImage(c.edition, 4, 99);
    std::vector<PlayerRecord> players = Fresh(4);
    ASSERT_TRUE(DecodePlayerTable(c.edition, im.data, im.table, im.appearance, players));
    // 0: unchanged; 1: changed and listed; 2: changed, in no squad; 3: unchanged.
    for (PlayerRecord& r : players) {
      // Records 0 and 3 are edited too while their changed flag stays 0, so an encoder that
      // ignored the flag would fail. The checks below also need the random originals not to hold
      // these values already; that depends on the seed 99, and another seed could break them by
      // chance.
      r.height = 181;
      r.neck_length = 3;
      std::memcpy(r.shirt_name, "NEW", 4);
    }
    players[1].changed = 1;
    players[2].changed = 1;
    players[2].listed = 0;

    Bytes data = im.data;
    ASSERT_TRUE(EncodePlayerTable(c.edition, data, im.table, im.appearance, players));
    std::vector<PlayerRecord> back = Fresh(4);
    ASSERT_TRUE(DecodePlayerTable(c.edition, data, im.table, im.appearance, back));
    // Player 2 separates the editions: changed but not listed, it is skipped in 16 and written
    // from 17 on.
    const bool written[] = {false, true, c.writes_unlisted, false};
    const uint32_t p = PlayerEntrySize(c.edition), a = AppearanceEntrySize(c.edition);
    // With the written entries copied over, the final comparison proves that the other entries,
    // the gap between the tables and the padding are untouched. The content of written entries is
    // checked through the decoded records instead.
    Bytes expected = im.data;  // the bytes of the written entries are taken from the result
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(back[k].height == 181, written[k]) << "player " << k;
      EXPECT_EQ(std::string(back[k].shirt_name) == "NEW", written[k]) << "player " << k;
      EXPECT_EQ(back[k].neck_length == 3, written[k]) << "player " << k;
      if (written[k]) {
        std::copy_n(data.begin() + im.table + k * p, p, expected.begin() + im.table + k * p);
        if (a) std::copy_n(data.begin() + im.appearance + k * a, a, expected.begin() + im.appearance + k * a);
      }
    }
    EXPECT_EQ(data, expected);
  }
}

TEST(Pes16PlayerTable, AForeignAppearanceEntryIsNotWrittenOver) {
  Image im = MakeImage(16, 2, 7);
  WriteBitsAt(&im.data[im.appearance + 72], 4242, 0, 32);  // entry 1 holds player 4242's appearance
  std::vector<PlayerRecord> players = Fresh(2);
  ASSERT_TRUE(DecodePlayerTable(16, im.data, im.table, im.appearance, players));
  for (PlayerRecord& r : players) {
    r.changed = 1;
    r.weight = 77;
    // In edition 16 weight lies in the player entry and model_id in the appearance entry, so the
    // two edits show separately which table was written.
    r.model_id = 0x12345678;
  }
  Bytes data = im.data;
  ASSERT_TRUE(EncodePlayerTable(16, data, im.table, im.appearance, players));
  // Entry 1 covers bytes 72 to 143 of the appearance table; none may change although player 1 is
  // marked as changed.
  EXPECT_TRUE(std::equal(data.begin() + im.appearance + 72, data.begin() + im.appearance + 144,
                         im.data.begin() + im.appearance + 72));
  EXPECT_EQ(ReadBitsAt(&data[im.appearance + 8], 0, 32), 0x12345678u);  // player 0's own entry is written
  EXPECT_EQ(data[im.table + 112 + 13], 77);                              // and player 1's player entry
}

// Records made and decoded at once come out byte for byte as records reset
// and then decoded on one thread, for every edition, on one thread, on more
// threads than there are runs of records and on fewer, with a last run cut
// short and with fewer players than threads; and the work beside them is
// done once, and on every record exactly once, only after that.
TEST(PlayerTables, MakingAndDecodingAtOnceGivesTheRecordsOfOneThread) {
  for (const int edition : {16, 17, 18, 19, 20, 21}) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{256}, std::size_t{5000}}) {
      const Image im = MakeImage(edition, count, uint32_t(edition * 7 + count));
      std::vector<PlayerRecord> one = Fresh(count);
      ASSERT_TRUE(DecodePlayerTable(edition, im.data, im.table, im.appearance, one, 1));
      for (const unsigned threads : {1u, 2u, 8u, 0u}) {
        SCOPED_TRACE(testing::Message() << "PES" << edition << ", " << count << " players, " << threads << " threads");
        std::atomic<int> onces{0};
        std::atomic<bool> once_returned{false};
        std::atomic<int> early{0};  // runs before `once` returned, and records of no entry
        // Sized once and not resized later, since atomics can be neither copied nor moved. Each
        // counter starts at 0.
        std::vector<std::atomic<int>> visits(count);
        DecodeAlongside side;
        side.once = [&] {
          ++onces;
          // A slow `once` (only to let the other threads decode runs
          // meanwhile, which are then done in the second round): the
          // results do not depend on how slow.
          if (threads != 1 && count > 256) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          once_returned = true;
        };
        side.then = [&](std::span<PlayerRecord> run) {
          if (!once_returned) ++early;
          for (const PlayerRecord& r : run) {
            const std::size_t k = r.player_id - 1000u;  // decoded already: the entry's own id
            // An id below 1000 wraps round to a huge unsigned k and, like an id past the end, is
            // counted in early instead of indexing outside visits.
            ++(k < count ? visits[k] : early);
          }
        };
        std::vector<PlayerRecord> made;
        ASSERT_TRUE(MakeAndDecodePlayerTable(edition, im.data, im.table, im.appearance, count, made, side, threads));
        ASSERT_EQ(made.size(), count);
        for (std::size_t k = 0; k < count; ++k) {
          ASSERT_EQ(std::memcmp(&made[k], &one[k], sizeof one[k]), 0) << "player " << k;
          ASSERT_EQ(visits[k], 1) << "player " << k;
        }
        // This also holds for a count of 0: once has to run even when there is no record to
        // decode.
        EXPECT_EQ(onces, 1);
        EXPECT_EQ(early, 0);
      }
    }
  }
}

TEST(PlayerTables, MakingAndDecodingRefusesRecordsAlreadyThereAndTablesOutsideTheData) {
  const Image im = MakeImage(21, 3, 21);
  int calls = 0;
  DecodeAlongside side;
  side.once = [&] { ++calls; };
  side.then = [&](std::span<PlayerRecord>) { ++calls; };
  std::vector<PlayerRecord> there = Fresh(1);
  EXPECT_FALSE(MakeAndDecodePlayerTable(21, im.data, im.table, im.appearance, 3, there, side));
  EXPECT_EQ(there.size(), 1u);
  std::vector<PlayerRecord> none;
  // A fourth entry would end at 13 + 4 * 312 = 1261, past the 952 bytes of the image.
  EXPECT_FALSE(MakeAndDecodePlayerTable(21, im.data, im.table, im.appearance, 4, none, side));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(calls, 0);
}

TEST(PlayerTables, TablesReachingOutsideTheDataAreNeitherReadNorWritten) {
  struct Case {
    const char* what;
    int edition;
    std::size_t count;
    uint32_t table, appearance;
    std::size_t size;
    bool ok;
  };
  // Offset plus table length may equal the data's size but not exceed it. In the 4 GiB case 32-bit
  // arithmetic would give 0xFFFFFFF0 + 2 * 188 = 360, seemingly inside 4096. In the overlap case
  // the appearance table ends at 344 of 400 bytes, but it starts at 200 while the players run up
  // to 224.
  const Case cases[] = {
      {"ends exactly at the data's end", 19, 3, 10, 0, 10 + 3 * 188, true},
      {"one byte short", 19, 3, 10, 0, 10 + 3 * 188 - 1, false},
      {"no entries at the data's end", 20, 0, 50, 0, 50, true},
      {"offset past the data", 20, 0, 51, 0, 50, false},
      {"an offset near 4 GiB does not wrap", 18, 2, 0xFFFFFFF0u, 0, 4096, false},
      {"the appearance offset only counts in PES16", 17, 1, 0, 0xFFFFFFFFu, 188, true},
      {"PES16 with both tables inside", 16, 2, 0, 224, 224 + 144, true},
      {"PES16 appearance table one byte short", 16, 2, 0, 224, 224 + 143, false},
      {"PES16 tables overlapping", 16, 2, 0, 200, 400, false},
      {"no such edition", 15, 1, 0, 0, 4096, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data(c.size, 0xAB);
    std::vector<PlayerRecord> players = Fresh(c.count);
    // Marking the records as changed gives the encoder something to write; without it a refused
    // table and an unchanged one would look alike.
    for (PlayerRecord& r : players) {
      r.changed = 1;
      r.height = 99;
    }
    const std::vector<PlayerRecord> before = players;
    EXPECT_EQ(DecodePlayerTable(c.edition, data, c.table, c.appearance, players), c.ok);
    if (!c.ok) {
      for (std::size_t k = 0; k < c.count; ++k) {
        EXPECT_EQ(std::memcmp(&players[k], &before[k], sizeof before[k]), 0);
      }
    }
    // Encoding uses the copy taken before decoding, so the changed flag and the height of 99 are
    // still there after a successful decode.
    EXPECT_EQ(EncodePlayerTable(c.edition, data, c.table, c.appearance, before), c.ok);
    if (!c.ok) {
      EXPECT_EQ(data, Bytes(c.size, 0xAB));
    }
  }
}

}  // namespace
}  // namespace zem
