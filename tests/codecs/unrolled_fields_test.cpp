// The readers made at compile time for each field table against the loop over
// the same table: on every table of every edition, the two give the very same
// record, byte for byte, from entries of every kind of byte pattern and into
// records that already hold other values.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codecs/player_codec.h"
#include "codecs/player_tables.h"
#include "codecs/unrolled_fields.h"
#include "model/edition.h"

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;

struct Table {
  std::string name;
  const PlayerEntryLayout* layout;
};

void PrintTo(const Table& t, std::ostream* os) { *os << t.name; }

using F = PlayerField;

// Rows of every reach (1 to 5 bytes) and of start bits the editions' tables
// do not all have, one after another, the last ending at the entry's last
// byte: a row loaded from too few or too many bytes differs, or reads past
// the entry.
constexpr PackedField kEveryReach[] = {
    {F::height, 0, 0, 8},  // 1 byte
    {F::weight, 1, 7, 1},
    {F::atk, 2, 3, 5},
    {F::def, 3, 7, 2},  // 2 bytes
    {F::gk, 5, 1, 8},
    {F::drib, 7, 6, 7},
    {F::nationality, 9, 0, 16},
    {F::boots_id, 11, 7, 9},
    {F::gloves_id, 13, 4, 14},  // 3 bytes
    {F::model_id, 16, 1, 23},
    {F::neck_length, 19, 0, 24},
    {F::neck_size, 22, 7, 17},
    {F::shoulder_height, 25, 1, 31},  // 4 bytes
    {F::shoulder_width, 29, 0, 32},
    {F::chest_size, 33, 7, 26},  // 5 bytes
    {F::waist_size, 38, 5, 28},
    {F::arm_size, 43, 1, 32},
    {F::player_id, 48, 7, 32},
};

constexpr PlayerEntryLayout kEveryReachLayout = {
    .label = "every reach",
    .entry_size = 53,
    .fields = kEveryReach,
    .name = {0, 0},
    .shirt_name = {0, 0},
    .read_fields = ReadUnrolledFields<kEveryReach>,
};

TEST(UnrolledFieldsFixture, EveryReachIsASoundLayoutThatFillsItsEntry) {
  EXPECT_EQ(CheckLayout(kEveryReachLayout), "");
  const PackedField& last = kEveryReach[std::size(kEveryReach) - 1];
  EXPECT_EQ(last.byte + (last.bit + last.width + 7) / 8, kEveryReachLayout.entry_size);
}

// Every table the editions decode: each player table, and the appearance
// table of an edition that has one; and the rows of every reach.
std::vector<Table> AllTables() {
  std::vector<Table> tables{{"EveryReach", &kEveryReachLayout}};
  for (int e = kFirstEdition; e <= kLastEdition; ++e) {
    tables.push_back({"PES" + std::to_string(e), &PlayerLayoutOf(e)});
    if (const PlayerEntryLayout* a = AppearanceLayoutOf(e)) tables.push_back({"PES" + std::to_string(e) + "appearance", a});
  }
  return tables;
}

// How the bytes of a random entry are drawn: each bit set with the given
// chance in 256ths, or every byte one value.
struct Pattern {
  const char* name;
  int ones_in_256;  // -1: every byte `fill`
  uint8_t fill;
};

constexpr Pattern kPatterns[] = {
    {"uniform", 128, 0}, {"sparse", 24, 0}, {"dense", 232, 0}, {"all ones", -1, 0xFF}, {"all zeros", -1, 0x00},
};

Bytes RandomEntry(std::mt19937& rng, std::size_t size, const Pattern& p) {
  Bytes e(size, p.fill);
  if (p.ones_in_256 < 0) return e;
  for (auto& b : e) {
    b = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (static_cast<int>(rng() % 256) < p.ones_in_256) b = static_cast<uint8_t>(b | 1u << bit);
    }
  }
  return e;
}

// A record that was not fresh: every byte random, texts included (the
// readers must terminate them themselves).
PlayerRecord UsedRecord(std::mt19937& rng) {
  PlayerRecord r;
  auto* p = reinterpret_cast<unsigned char*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) p[i] = static_cast<unsigned char>(rng());
  return r;
}

// The fields whose values differ, by name and number, for the failure message.
std::string FieldsThatDiffer(const PlayerRecord& a, const PlayerRecord& b) {
  std::string out;
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    const auto f = static_cast<PlayerField>(i);
    if (GetField(a, f) != GetField(b, f)) out += std::string(" ") + FieldName(f) + "#" + std::to_string(i);
  }
  if (std::memcmp(a.name, b.name, sizeof a.name) != 0) out += " name";
  if (std::memcmp(a.shirt_name, b.shirt_name, sizeof a.shirt_name) != 0) out += " shirt_name";
  return out;
}

class UnrolledFields : public ::testing::TestWithParam<Table> {
 protected:
  const PlayerEntryLayout& L() const { return *GetParam().layout; }

  // The same layout read by the loop over its table.
  PlayerEntryLayout Looped() const {
    PlayerEntryLayout l = L();
    l.read_fields = nullptr;
    return l;
  }
};

// Without its own reader a table would only be compared with itself below.
TEST_P(UnrolledFields, EveryTableHasItsOwnReader) { EXPECT_NE(L().read_fields, nullptr); }

TEST_P(UnrolledFields, GivesTheLoopsRecordOnRandomEntries) {
  const PlayerEntryLayout looped = Looped();
  std::mt19937 rng(1621);
  int other_owner = 0;
  for (const Pattern& p : kPatterns) {
    SCOPED_TRACE(p.name);
    for (int k = 0; k < 400; ++k) {
      // Two entries side by side, the second read: a reader that reached
      // outside its own entry would read the first one's bytes.
      Bytes data = RandomEntry(rng, std::size_t{L().entry_size} * 2, p);
      const std::span<const uint8_t> entry(data.data() + L().entry_size, L().entry_size);
      PlayerRecord before = UsedRecord(rng);
      // Most appearance entries name the record's player; the others belong to
      // another one and leave the record as it was.
      if (L().owner_id_at >= 0 && k % 4 != 0) before.player_id = ReadBitsAt(&entry[L().owner_id_at], 0, 32);
      if (L().owner_id_at >= 0 && before.player_id != ReadBitsAt(&entry[L().owner_id_at], 0, 32)) ++other_owner;

      PlayerRecord unrolled = before, loop = before;
      BitCursor a{L().entry_size}, b{L().entry_size};
      ASSERT_TRUE(ReadPlayerEntry(L(), data, a, unrolled));
      ASSERT_TRUE(ReadPlayerEntry(looped, data, b, loop));
      EXPECT_EQ(a.pos, b.pos);
      ASSERT_EQ(std::memcmp(&unrolled, &loop, sizeof loop), 0)
          << "entry " << k << ", fields that differ:" << FieldsThatDiffer(unrolled, loop);
    }
  }
  if (L().owner_id_at >= 0) {
    EXPECT_GT(other_owner, 0);
  }
}

// Each row on its own: an entry whose only set bits are one row's, and one
// whose only clear bits are one row's, into records of all ones and all
// zeros. A row read from the wrong bits, into the wrong slot, too narrow or
// not at all shows here by its name.
TEST_P(UnrolledFields, GivesTheLoopsRecordForEachRowAlone) {
  const PlayerEntryLayout looped = Looped();
  for (std::size_t i = 0; i < L().fields.size(); ++i) {
    const PackedField& f = L().fields[i];
    for (const bool set : {true, false}) {
      Bytes e(L().entry_size, set ? 0x00 : 0xFF);
      WriteBitsAt(&e[f.byte], set ? 0xFFFFFFFFu : 0u, f.bit, f.width);
      for (const unsigned char fill : {0x00, 0xFF}) {
        PlayerRecord before;
        std::memset(&before, fill, sizeof before);
        if (L().owner_id_at >= 0) before.player_id = ReadBitsAt(&e[L().owner_id_at], 0, 32);
        PlayerRecord unrolled = before, loop = before;
        BitCursor a{0}, b{0};
        ASSERT_TRUE(ReadPlayerEntry(L(), e, a, unrolled));
        ASSERT_TRUE(ReadPlayerEntry(looped, e, b, loop));
        EXPECT_EQ(std::memcmp(&unrolled, &loop, sizeof loop), 0)
            << "row " << i << " (" << FieldName(f.field) << (set ? " set" : " clear") << ", record filled with "
            << int(fill) << "), fields that differ:" << FieldsThatDiffer(unrolled, loop);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, UnrolledFields, ::testing::ValuesIn(AllTables()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zem
