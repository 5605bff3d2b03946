/*
 * Checks the codec for one 312-byte player entry in both directions: bytes to PlayerRecord through
 * Decode, and record to bytes through Encode. Both helpers start a cursor at 0 and expect it to
 * end at 312, so the tests built on them also check the entry size. Values flattens a record into
 * a list of numbers, which lets tests compare whole records and notice a bit landing in the wrong
 * field. The later tests cover texts, the skin colour 7, bits owned by no field, and cursor
 * positions, calling the read and write functions directly where the helpers would hide the
 * changed flag or the cursor.
 */
#include <gtest/gtest.h>

#include "random_text.h"

#include <array>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codecs/player_codec.h"

namespace zem {
namespace {

constexpr std::size_t kEntry = 312;
using Entry = std::array<uint8_t, kEntry>;

const PlayerEntryLayout& Layout() { return Pes20PlayerLayout(); }

// Starts from a fresh NewPlayer, so a field the layout lacks keeps its initial value. The checks
// are EXPECT because ASSERT cannot be used in a function that returns a value.
PlayerRecord Decode(const Entry& e) {
  PlayerRecord r = NewPlayer();
  BitCursor cur{0};
  EXPECT_TRUE(ReadPlayerEntry(Layout(), e, cur, r));
  EXPECT_EQ(cur.pos, 312);
  return r;
}

// Takes the record by value: setting changed stays in the copy. Without that flag the write would
// succeed but leave the entry as it was.
void Encode(Entry& e, PlayerRecord r) {
  r.changed = 1;
  BitCursor cur{0};
  EXPECT_TRUE(WritePlayerEntry(Layout(), e, cur, r));
  EXPECT_EQ(cur.pos, 312);
}

// Every decoded value of a record, the texts as their code units.
std::vector<uint32_t> Values(const PlayerRecord& r) {
  std::vector<uint32_t> v;
  // Both text loops run over the whole arrays, so units after a terminator count in comparisons
  // too.
  for (int i = 0; i < kPlayerFieldCount; ++i) v.push_back(GetField(r, static_cast<PlayerField>(i)));
  for (char16_t c : r.name) v.push_back(c);
  for (char c : r.shirt_name) v.push_back(static_cast<uint8_t>(c));
  return v;
}

TEST(Pes20Player, LayoutIsSound) { EXPECT_EQ(CheckLayout(Layout()), ""); }

// The bits that belong to no field; everything else outside the texts belongs
// to exactly one.
bool IsFreeBit(std::size_t byte, int bit) {
  auto in = [&](std::size_t a, std::size_t b) { return byte >= a && byte <= b; };
  if (in(4, 7) || in(136, 243) || in(263, 284) || in(286, 303) || in(305, 311)) return true;
  if ((byte == 34 && bit == 1) || (byte == 47 && bit == 4) || (byte == 53 && bit == 7)) return true;
  // Byte 262 is free from bit 4 and byte 285 from bit 3, since strip_extra3 ends at 262.3 and
  // skin_color at 285.2.
  if ((byte == 262 || byte == 285) && bit >= (byte == 262 ? 4 : 3)) return true;
  if (byte == 304 && bit >= 4) return true;
  return false;
}

TEST(Pes20Player, EveryBitOutsideTheFreeOnesIsDecoded) {
  const Entry zero{};
  const std::vector<uint32_t> base = Values(Decode(zero));
  for (std::size_t byte = 0; byte < kEntry; ++byte) {
    if (byte >= 54 && byte <= 135) continue;  // name and shirt name
    for (int bit = 0; bit < 8; ++bit) {
      // With a single bit set, skin_color can be 1, 2 or 4 but not 7, which would decode as 0 and
      // make an owned bit look free.
      Entry e{};
      e[byte] = static_cast<uint8_t>(1u << bit);
      const bool decoded = Values(Decode(e)) != base;
      EXPECT_EQ(decoded, !IsFreeBit(byte, bit)) << "bit " << byte << "." << bit;
    }
  }
}

struct Anchor {
  PlayerField field;
  std::size_t byte;
  int bit, width;
  uint32_t value;
};

TEST(Pes20Player, FieldsSitWhereTheGameKeepsThem) {
  // Bits count from the least significant, and a field may cross bytes: ball_ctrl at 14.7 with 7
  // bits takes the top bit of byte 14 and the low six of byte 15.
  const Anchor anchors[] = {
      {PlayerField::player_id, 0, 0, 32, 0xDEADBEEF},
      {PlayerField::nationality, 8, 0, 16, 0xBEEF},
      {PlayerField::ball_ctrl, 14, 7, 7, 99},
      {PlayerField::finish, 18, 5, 7, 77},
      {PlayerField::edited, 31, 7, 1, 1},
      {PlayerField::age, 32, 7, 6, 39},
      {PlayerField::free_kick_motion, 34, 7, 5, 19},
      {PlayerField::aux_flag, 35, 7, 1, 1},
      {PlayerField::injury_resist, 40, 7, 2, 3},
      {PositionField(kPosGK), 41, 5, 2, 2},
      {PositionField(kPosCB), 41, 7, 2, 3},
      {PositionField(kPosLWF), 46, 4, 2, 2},
      {PositionField(kPosCF), 44, 4, 2, 1},
      {PlayerField::reflex, 44, 6, 7, 88},
      {PlayerField::strong_foot, 47, 5, 1, 1},
      {ComStyleField(0), 47, 7, 1, 1},
      {SkillField(0), 48, 6, 1, 1},
      {SkillField(28), 48, 7, 1, 1},
      {SkillField(39), 50, 2, 1, 1},
      {SkillField(40), 51, 2, 1, 1},
      {SkillField(27), 53, 6, 1, 1},
      {PlayerField::boots_id, 244, 4, 14, 0x3ABC},
      {PlayerField::gloves_id, 246, 2, 14, 0x2DEF},
      {PlayerField::model_id, 248, 0, 32, 0x89ABCDEF},
      {PlayerField::head_depth, 258, 4, 4, 14},
      {PlayerField::strip_extra3, 262, 1, 3, 5},
      {PlayerField::skin_color, 285, 0, 3, 6},
      {PlayerField::eye_color, 304, 0, 4, 10},
  };
  for (const Anchor& a : anchors) {
    Entry e{};
    WriteBitsAt(e.data() + a.byte, a.value, a.bit, a.width);
    const PlayerRecord r = Decode(e);
    EXPECT_EQ(GetField(r, a.field), a.value) << FieldName(a.field);
    PlayerRecord others = r;
    // Clearing the field must leave the record of an all-zero entry; any difference is a bit that
    // also reached another field.
    SetField(others, a.field, 0);
    EXPECT_EQ(Values(others), Values(Decode(Entry{}))) << FieldName(a.field) << " leaked into another field";
  }
}

using test::RandomUtf8;

// Random bytes everywhere, with texts the game writes: valid UTF-8 and a
// terminated shirt name, random bytes after each terminator; no custom skin.
Entry RandomEntry(std::mt19937& rng) {
  Entry e;
  for (auto& b : e) b = static_cast<uint8_t>(rng());
  const auto name = RandomUtf8(rng, 60);
  std::copy(name.begin(), name.end(), e.begin() + 54);
  e[54 + name.size()] = 0;
  // The length is 0 to 20, so the terminator lands between bytes 115 and 135, inside the field.
  const std::size_t shirt = rng() % 21;
  // The values are 1 to 255, as a zero here would end the name early.
  for (std::size_t i = 0; i < shirt; ++i) e[115 + i] = static_cast<uint8_t>(1 + rng() % 255);
  e[115 + shirt] = 0;
  // Skin 7 becomes 0 to 6 because reading 7 sets changed and loses the value, which would break
  // the round trip.
  if ((e[285] & 7) == 7) e[285] = static_cast<uint8_t>((e[285] & ~7) | (rng() % 7));
  return e;
}

TEST(Pes20Player, TenThousandRandomEntriesRoundTrip) {
  std::mt19937 rng(20);
  for (int n = 0; n < 10000; ++n) {
    const Entry original = RandomEntry(rng);
    const PlayerRecord r = Decode(original);
    ASSERT_EQ(r.changed, 0);

    // Unchanged records are not written at all.
    Entry untouched = original;
    BitCursor cur{0};
    ASSERT_TRUE(WritePlayerEntry(Layout(), untouched, cur, r));
    ASSERT_EQ(untouched, original);

    // Scramble every field with another entry's values, then write the record
    // back: the entry must come back bit for bit.
    Entry e = original;
    PlayerRecord other = Decode(RandomEntry(rng));
    // The texts stay the same because a longer one would overwrite the random bytes after the
    // terminator, which the record does not hold and could not restore.
    std::memcpy(other.name, r.name, sizeof r.name);
    std::memcpy(other.shirt_name, r.shirt_name, sizeof r.shirt_name);
    Encode(e, other);
    Encode(e, r);
    ASSERT_EQ(e, original) << "entry " << n;
  }
}

TEST(Pes20Player, ACustomSkinColourOpensAsZeroAndIsCorrected) {
  Entry e{};
  e[285] = 0xF8 | 7;  // skin 7, the free bits 285.3-7 set
  PlayerRecord r = Decode(e);
  EXPECT_EQ(r.skin_color, 0);
  EXPECT_EQ(r.changed, 1);
  // Encode would set changed itself; the direct call shows that the flag set by reading is enough
  // to get the correction written.
  BitCursor cur{0};
  ASSERT_TRUE(WritePlayerEntry(Layout(), e, cur, r));
  EXPECT_EQ(e[285], 0xF8);

  r.skin_color = 7;  // a record that holds 7 is written as 0 and keeps its value
  e[285] = 0xFF;
  Encode(e, r);
  EXPECT_EQ(e[285], 0xF8);
  EXPECT_EQ(r.skin_color, 7);
}

TEST(Pes20Player, InvalidUtf8InANameBecomesReplacementCharacters) {
  Entry e{};
  // The lone 0xFF and the cut-off sequence 0xE2 0x82 each become one U+FFFD, so the five text
  // bytes grow to eight when written back.
  const uint8_t name[] = {'A', 0xFF, 'B', 0xE2, 0x82, 0};
  std::memcpy(&e[54], name, sizeof name);
  const PlayerRecord r = Decode(e);
  EXPECT_EQ(std::u16string(r.name), u"A\uFFFDB\uFFFD");
  Encode(e, r);
  const uint8_t written[] = {'A', 0xEF, 0xBF, 0xBD, 'B', 0xEF, 0xBF, 0xBD, 0};
  EXPECT_EQ(std::memcmp(&e[54], written, sizeof written), 0);
}

TEST(Pes20Player, TextsWithoutTerminatorGetOneAtTheFieldsLastByte) {
  Entry e{};
  std::memset(&e[54], 'n', 61);   // 61 bytes, no zero
  std::memset(&e[115], 'S', 21);  // 21 bytes, no zero
  const PlayerRecord r = Decode(e);
  EXPECT_EQ(std::u16string(r.name), std::u16string(60, u'n'));
  EXPECT_EQ(std::string(r.shirt_name), std::string(20, 'S'));
  Encode(e, r);
  Entry expected{};
  std::memset(&expected[54], 'n', 60);
  std::memset(&expected[115], 'S', 20);
  EXPECT_EQ(e, expected);  // bytes 114 and 135 become terminators, nothing else moves
}

TEST(Pes20Player, TwentyCharacterShirtNameFillsItsField) {
  Entry e;
  e.fill(0xEE);
  PlayerRecord r = Decode(e);
  // The 21 bytes are the twenty letters and their terminator.
  std::memcpy(r.shirt_name, "ABCDEFGHIJKLMNOPQRST", 21);
  Encode(e, r);
  EXPECT_EQ(std::memcmp(&e[115], "ABCDEFGHIJKLMNOPQRST", 20), 0);
  EXPECT_EQ(e[135], 0);
  EXPECT_EQ(e[136], 0xEE);
}

TEST(Pes20Player, ANameTooLongForTheFieldIsCutAtACharacter) {
  Entry e;
  e.fill(0xEE);
  PlayerRecord r = Decode(e);
  // 31 two-byte characters need 62 bytes; 30 fit with the terminator.
  for (int i = 0; i < 31; ++i) r.name[i] = u'é';
  r.name[31] = 0;
  // The 31st character would start at byte 114, the last of the field, leaving no room for its
  // second byte or the terminator.
  Encode(e, r);
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(e[54 + 2 * i], 0xC3);
    ASSERT_EQ(e[55 + 2 * i], 0xA9);
  }
  EXPECT_EQ(e[114], 0);
  EXPECT_EQ(e[115], 0xEE);
  EXPECT_EQ(std::u16string(Decode(e).name), std::u16string(30, u'é'));
}

// This layout has no row for is_copy, so reading leaves it 0 even when the bit is set, and
// repeated writes must not carry it into byte 47.
TEST(Pes20Player, Bit47Point4SurvivesWhateverIsCopySays) {
  for (const uint8_t is_copy : {0, 1}) {
    for (const uint8_t bit : {0, 1}) {
      Entry e{};
      e[47] = static_cast<uint8_t>(bit << 4);
      PlayerRecord r = Decode(e);
      EXPECT_EQ(r.is_copy, 0);
      r.is_copy = is_copy;
      for (int save = 0; save < 3; ++save) Encode(e, r);
      EXPECT_EQ(e[47], bit << 4);
    }
  }
}

TEST(Pes20Player, AnEntryPastTheDataIsNeitherReadNorWritten) {
  std::vector<uint8_t> data(kEntry + 100, 0xAB);
  PlayerRecord r = NewPlayer();
  // The buffer holds 412 bytes and 101 + 312 is 413, so the entry misses by a single byte; 100
  // would be the last position that fits.
  BitCursor cur{101};
  EXPECT_FALSE(ReadPlayerEntry(Layout(), data, cur, r));
  EXPECT_EQ(cur.pos, 101);
  EXPECT_EQ(r.player_id, 0u);
  r.changed = 1;
  EXPECT_FALSE(WritePlayerEntry(Layout(), data, cur, r));
  EXPECT_EQ(data, std::vector<uint8_t>(kEntry + 100, 0xAB));
  // From -1 the entry would end at 311, inside the buffer, so a check of the end alone would let
  // it through.
  cur.pos = -1;
  EXPECT_FALSE(ReadPlayerEntry(Layout(), data, cur, r));
}

TEST(Pes20Player, ConsecutiveEntriesAdvanceTheCursor) {
  std::mt19937 rng(7);
  std::vector<uint8_t> data;
  std::vector<Entry> entries;
  for (int i = 0; i < 3; ++i) {
    entries.push_back(RandomEntry(rng));
    data.insert(data.end(), entries.back().begin(), entries.back().end());
  }
  // One cursor serves all three reads, moving through 312 and 624 to 936, and each record must
  // match its entry decoded alone.
  BitCursor cur{0};
  for (int i = 0; i < 3; ++i) {
    PlayerRecord r = NewPlayer();
    ASSERT_TRUE(ReadPlayerEntry(Layout(), data, cur, r));
    EXPECT_EQ(Values(r), Values(Decode(entries[i])));
  }
  EXPECT_EQ(cur.pos, 3 * 312);
}

}  // namespace
}  // namespace zem
