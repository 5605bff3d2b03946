// The player entries of every edition, one case per table kind: which bits
// each table owns, where its fields sit, what the writer changes, and that
// random entries come back byte for byte except for the named normalisations.
#include <gtest/gtest.h>

#include "random_text.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/player_codec.h"
#include "codecs/player_tables.h"

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;
using F = PlayerField;

struct Anchor {
  PlayerField field;
  std::size_t byte;
  int bit, width;
  uint32_t value;
};

struct TableKind {
  const char* name;
  const PlayerEntryLayout& (*layout)();
  std::size_t size;
  // Bytes ("4-9", "51") and bits ("27.6", "31.4-6") that belong to no field.
  const char* free;
  TextSlot name_slot, shirt_slot;  // size 0: none
  int owner_id_at;                 // -1: none
  int skin_byte;                   // -1: the table holds no appearance
  bool keeps_custom_skin;
  // Fields of the player data block that the table does not hold, besides the
  // appearance fields (from edited_face on) that PES16 keeps apart.
  std::vector<PlayerField> missing;
  bool appearance_apart;  // the PES16 player table
  bool appearance_only;   // the PES16 appearance table
  std::vector<Anchor> anchors;
};

std::vector<PlayerField> Skills(int from, int to) {
  std::vector<PlayerField> v;
  for (int i = from; i <= to; ++i) v.push_back(SkillField(i));
  return v;
}

std::vector<PlayerField> Join(std::vector<PlayerField> a, const std::vector<PlayerField>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<PlayerField> kNoLaterFields = {F::drib_motion, F::tight_possession, F::aggression,
                                                  F::playing_attitude, F::hand};

const TableKind kKinds[] = {
    {"Pes16Player", Pes16PlayerLayout, 112, "4-9 27.6 32.4 45.2", {50, 46}, {96, 16, true}, -1, -1, true,
     Join(Join({F::phys_cont, F::star_rating}, kNoLaterFields), Skills(28, 40)), true, false,
     {
         {F::player_id, 0, 0, 32, 0xDEADBEEF},
         {F::nationality, 10, 0, 16, 0xBEEF},
         {F::kick_pwr, 28, 7, 7, 99},
         {F::arm_drib_motion, 31, 4, 3, 5},
         {F::play_style, 32, 5, 5, 17},
         {F::ball_ctrl, 33, 2, 7, 88},
         {PositionField(kPosCF), 37, 2, 2, 2},
         {PositionField(kPosGK), 40, 2, 2, 2},
         {F::speed, 42, 1, 7, 77},
         {F::age, 43, 0, 6, 39},
         {F::is_copy, 45, 3, 1, 1},
         {ComStyleField(0), 45, 5, 1, 1},
         {SkillField(27), 49, 7, 1, 1},
     }},
    {"Pes16Appearance", Pes16AppearanceLayout, 72, "23-44 46-63 65-71 7.4-7 22.4-7 45.3-7 64.4-7", {0, 0}, {0, 0},
     0, 45, true, {}, false, true,
     {
         {F::edited_face, 4, 0, 1, 1},
         {F::boots_id, 4, 4, 14, 0x3ABC},
         {F::gloves_id, 6, 2, 10, 0x3EF},
         {F::model_id, 8, 0, 32, 0x89ABCDEF},
         {F::head_depth, 18, 4, 4, 14},
         {F::strip_extra3, 22, 1, 3, 5},
         {F::skin_color, 45, 0, 3, 7},
         {F::eye_color, 64, 0, 4, 10},
     }},
    {"Pes17", Pes17PlayerLayout, 188, "4-9 51 116-119 139-160 162-179 181-187 27.6 33.2 46.2 46.4 123.4-7 138.4-7 161.3-7 180.4-7",
     {52, 46}, {98, 18}, -1, 161, true, Join(Join({F::star_rating}, kNoLaterFields), Skills(28, 40)), false, false,
     {
         {F::nationality, 10, 0, 16, 0xBEEF},
         {F::arm_drib_motion, 31, 4, 3, 6},
         {F::reg_pos, 32, 6, 4, 12},
         {F::arm_run_motion, 36, 7, 3, 6},      // 36.7 = 0, 37.0 and 37.1 = 1
         {F::corner_kick_motion, 37, 2, 3, 5},  // 37.2 .. 37.4 = 1, 0, 1
         {F::cover, 37, 5, 7, 99},
         {PositionField(kPosCF), 38, 6, 2, 2},
         {PositionField(kPosRWF), 39, 4, 2, 1},
         {PositionField(kPosGK), 41, 6, 2, 2},
         {F::place_kick, 42, 6, 7, 77},
         {F::is_copy, 46, 1, 1, 1},
         {SkillField(27), 50, 7, 1, 1},
         {F::gloves_id, 122, 2, 10, 0x3EF},
         {F::skin_color, 161, 0, 3, 7},
         {F::eye_color, 180, 0, 4, 10},
     }},
    {"Pes18", Pes18PlayerLayout, 188,
     "4-9 116-119 139-160 162-179 181-187 27.6 31.4-6 33.2 46.5 46.7 51.3-7 123.4-7 138.4-7 161.3-7 180.4-7", {52, 46},
     {98, 18}, -1, 161, false, Join(Join({F::star_rating}, kNoLaterFields), Skills(28, 40)), false, false,
     {
         {F::exp_pwr, 30, 5, 7, 99},
         {F::age, 32, 0, 6, 39},
         {F::arm_drib_motion, 36, 7, 3, 5},  // 36.7 = 1, 37.0 = 0, 37.1 = 1
         {F::arm_run_motion, 37, 2, 3, 6},
         {F::corner_kick_motion, 37, 5, 3, 5},
         {F::weak_foot_use, 38, 7, 2, 3},
         {F::copy_flag2, 39, 7, 1, 1},
         {PositionField(kPosGK), 42, 0, 2, 2},
         {PositionField(kPosRWF), 44, 7, 2, 3},
         {F::speed, 45, 1, 7, 88},
         {F::strong_foot, 46, 6, 1, 1},
         {SkillField(27), 51, 2, 1, 1},
         {F::gloves_id, 122, 2, 10, 0x3EF},
         {F::skin_color, 161, 0, 3, 6},
     }},
    {"Pes19", Pes19PlayerLayout, 188,
     "4-7 51 116-119 139-160 162-179 181-187 19.7 23.7 27.7 32.4 33.6 45.0 138.4-7 161.3-7 180.4-7", {52, 46}, {98, 18},
     -1, 161, false, Join({F::is_copy}, Join(kNoLaterFields, Skills(39, 40))), false, false,
     {
         {F::nationality, 8, 0, 16, 0xBEEF},
         {F::arm_drib_motion, 19, 4, 3, 7},
         {F::play_style, 32, 5, 5, 21},
         {F::free_kick_motion, 33, 2, 4, 15},
         {F::star_rating, 35, 5, 3, 5},
         {F::penalty_kick_motion, 37, 6, 3, 5},  // 37.6 .. 38.0
         {F::drib, 38, 1, 7, 99},
         {PositionField(kPosGK), 39, 4, 2, 2},
         {PositionField(kPosCF), 42, 4, 2, 1},
         {F::age, 43, 2, 6, 39},
         {F::aux_flag, 44, 0, 1, 1},
         {F::strong_foot, 45, 1, 1, 1},
         {SkillField(28), 46, 2, 1, 1},
         {SkillField(38), 50, 3, 1, 1},
         {F::gloves_id, 122, 2, 14, 0x2DEF},
         {F::skin_color, 161, 0, 3, 6},
     }},
    {"Pes20", Pes20PlayerLayout, 312, "4-7 136-243 263-284 286-303 305-311 34.1 47.4 53.7 262.4-7 285.3-7 304.4-7",
     {54, 61}, {115, 21}, -1, 285, false, {F::is_copy}, false, false,
     {
         {F::free_kick_motion, 34, 7, 5, 19},
         {PositionField(kPosLWF), 46, 4, 2, 2},
         {SkillField(40), 51, 2, 1, 1},
         {F::gloves_id, 246, 2, 14, 0x2DEF},
     }},
};

void PrintTo(const TableKind& k, std::ostream* os) { *os << k.name; }

class EditionPlayer : public ::testing::TestWithParam<TableKind> {
 protected:
  const TableKind& K() const { return GetParam(); }
  const PlayerEntryLayout& L() const { return K().layout(); }

  bool InText(std::size_t byte) const {
    auto in = [&](TextSlot s) { return s.size && byte >= s.offset && byte < s.offset + s.size; };
    return in(K().name_slot) || in(K().shirt_slot);
  }
  bool InOwnerId(std::size_t byte) const {
    return K().owner_id_at >= 0 && byte >= std::size_t(K().owner_id_at) && byte < std::size_t(K().owner_id_at) + 4;
  }

  // One mask byte per entry byte, its set bits the bits of no field.
  Bytes FreeMask() const {
    Bytes mask(K().size, 0);
    std::istringstream in(K().free);
    std::string tok;
    while (in >> tok) {
      const auto dot = tok.find('.');
      const auto dash = tok.find('-');
      if (dot == std::string::npos) {
        const std::size_t a = std::stoul(tok), b = dash == std::string::npos ? a : std::stoul(tok.substr(dash + 1));
        for (std::size_t i = a; i <= b; ++i) mask[i] = 0xFF;
      } else {
        const std::size_t byte = std::stoul(tok);
        const int a = std::stoi(tok.substr(dot + 1)), b = dash == std::string::npos ? a : std::stoi(tok.substr(dash + 1));
        for (int bit = a; bit <= b; ++bit) mask[byte] |= uint8_t(1u << bit);
      }
    }
    return mask;
  }

  // The record a table walk gives: an appearance entry is read into a record
  // that already holds its player's id, as the player table left it.
  PlayerRecord Decode(const Bytes& e, PlayerRecord r = NewPlayer()) const {
    if (K().owner_id_at >= 0) r.player_id = ReadBitsAt(&e[K().owner_id_at], 0, 32);
    BitCursor cur{0};
    EXPECT_TRUE(ReadPlayerEntry(L(), e, cur, r));
    EXPECT_EQ(cur.pos, int(K().size));
    return r;
  }

  void Encode(Bytes& e, PlayerRecord r) const {
    r.changed = 1;
    r.listed = 1;
    BitCursor cur{0};
    EXPECT_TRUE(WritePlayerEntry(L(), e, cur, r));
    EXPECT_EQ(cur.pos, int(K().size));
  }

  // Random bytes, with texts as the game writes them (valid UTF-8 and a
  // terminated shirt name; random bytes after the terminators, zeros after
  // the PES16 shirt name) and no skin colour the edition would correct.
  Bytes RandomEntry(std::mt19937& rng) const;
};

std::vector<uint32_t> Values(const PlayerRecord& r) {
  std::vector<uint32_t> v;
  for (int i = 0; i < kPlayerFieldCount; ++i) v.push_back(GetField(r, static_cast<PlayerField>(i)));
  for (char16_t c : r.name) v.push_back(c);
  for (char c : r.shirt_name) v.push_back(static_cast<uint8_t>(c));
  return v;
}

using test::RandomUtf8;

Bytes EditionPlayer::RandomEntry(std::mt19937& rng) const {
  Bytes e(K().size);
  for (auto& b : e) b = static_cast<uint8_t>(rng());
  if (const TextSlot s = K().name_slot; s.size) {
    const auto name = RandomUtf8(rng, s.size - 1);
    std::copy(name.begin(), name.end(), e.begin() + s.offset);
    e[s.offset + name.size()] = 0;
  }
  if (const TextSlot s = K().shirt_slot; s.size) {
    const std::size_t n = rng() % s.size;
    for (std::size_t i = 0; i < n; ++i) e[s.offset + i] = static_cast<uint8_t>(1 + rng() % 255);
    e[s.offset + n] = 0;
    if (s.zero_tail) std::fill(e.begin() + s.offset + n, e.begin() + s.offset + s.size, uint8_t{0});
  }
  if (K().skin_byte >= 0 && !K().keeps_custom_skin && (e[K().skin_byte] & 7) == 7) e[K().skin_byte] &= 0xF8;
  return e;
}

TEST_P(EditionPlayer, LayoutIsSoundAndMatchesTheTableKind) {
  EXPECT_EQ(CheckLayout(L()), "");
  EXPECT_EQ(L().entry_size, K().size);
  EXPECT_EQ(L().name.offset, K().name_slot.offset);
  EXPECT_EQ(L().name.size, K().name_slot.size);
  EXPECT_EQ(L().shirt_name.offset, K().shirt_slot.offset);
  EXPECT_EQ(L().shirt_name.size, K().shirt_slot.size);
  EXPECT_EQ(L().shirt_name.zero_tail, K().shirt_slot.zero_tail);
  EXPECT_EQ(L().owner_id_at, K().owner_id_at);
}

// The table holds exactly the fields its edition stores.
TEST_P(EditionPlayer, HoldsExactlyTheFieldsOfItsEdition) {
  std::set<int> expected;
  for (int i = 0; i <= int(F::player_id); ++i) {
    const auto f = static_cast<PlayerField>(i);
    const bool appearance = i >= int(F::edited_face) && i <= int(F::eye_color);
    if (K().appearance_only ? !appearance : (K().appearance_apart && appearance)) continue;
    if (std::find(K().missing.begin(), K().missing.end(), f) != K().missing.end()) continue;
    expected.insert(i);
  }
  std::set<int> held;
  for (const PackedField& f : L().fields) held.insert(int(f.field));
  EXPECT_EQ(held, expected);
}

// Each bit outside the texts (and the owner id) changes the decoded record
// exactly when it is not one of the bits that belong to no field.
TEST_P(EditionPlayer, EveryBitOutsideTheFreeOnesIsDecoded) {
  const Bytes free = FreeMask();
  const Bytes zero(K().size, 0);
  const std::vector<uint32_t> base = Values(Decode(zero));
  for (std::size_t byte = 0; byte < K().size; ++byte) {
    if (InText(byte) || InOwnerId(byte)) continue;
    for (int bit = 0; bit < 8; ++bit) {
      Bytes e(K().size, 0);
      e[byte] = static_cast<uint8_t>(1u << bit);
      const bool decoded = Values(Decode(e)) != base;
      EXPECT_EQ(decoded, !(free[byte] >> bit & 1)) << "bit " << byte << "." << bit;
    }
  }
}

TEST_P(EditionPlayer, FieldsSitWhereTheGameKeepsThem) {
  const std::vector<uint32_t> zero = Values(Decode(Bytes(K().size, 0)));
  for (const Anchor& a : K().anchors) {
    Bytes e(K().size, 0);
    WriteBitsAt(e.data() + a.byte, a.value, a.bit, a.width);
    const PlayerRecord r = Decode(e);
    EXPECT_EQ(GetField(r, a.field), a.value) << FieldName(a.field);
    PlayerRecord others = r;
    SetField(others, a.field, 0);
    if (K().owner_id_at >= 0) others.player_id = 0;
    EXPECT_EQ(Values(others), zero) << FieldName(a.field) << " leaked into another field";

    // Writing the value alone into an empty entry sets exactly those bits.
    Bytes written(K().size, 0);
    PlayerRecord only = Decode(written);
    SetField(only, a.field, a.value);
    Encode(written, only);
    EXPECT_EQ(written, e) << FieldName(a.field);
  }
}

// What a write does, bit by bit: the fields get the record's values, the texts
// theirs up to the terminator; every bit of no field, every byte after a
// terminator (zeros after the PES16 shirt name) and the owner id stay.
TEST_P(EditionPlayer, WritingChangesTheFieldsAndTextsOnly) {
  const Bytes free = FreeMask();
  std::mt19937 rng(1601);
  for (int n = 0; n < 500; ++n) {
    const Bytes target = RandomEntry(rng);
    const Bytes source = RandomEntry(rng);
    PlayerRecord r = Decode(source);
    if (K().owner_id_at >= 0) r.player_id = ReadBitsAt(&target[K().owner_id_at], 0, 32);
    Bytes e = target;
    Encode(e, r);

    Bytes expected(K().size);
    for (std::size_t i = 0; i < K().size; ++i) {
      expected[i] = InOwnerId(i) ? target[i] : uint8_t((target[i] & free[i]) | (source[i] & ~free[i]));
    }
    for (const TextSlot s : {K().name_slot, K().shirt_slot}) {
      if (!s.size) continue;
      std::size_t len = 0;
      while (source[s.offset + len] != 0) ++len;
      for (std::size_t i = 0; i < s.size; ++i) {
        const std::size_t at = s.offset + i;
        expected[at] = i <= len ? source[at] : s.zero_tail ? 0 : target[at];
      }
    }
    ASSERT_EQ(e, expected) << "entry " << n;
  }
}

TEST_P(EditionPlayer, TenThousandRandomEntriesRoundTrip) {
  std::mt19937 rng(std::hash<std::string>{}(K().name));
  for (int n = 0; n < 10000; ++n) {
    const Bytes original = RandomEntry(rng);
    const PlayerRecord r = Decode(original);
    ASSERT_EQ(r.changed, 0);

    Bytes untouched = original;  // unchanged records are not written
    BitCursor cur{0};
    ASSERT_TRUE(WritePlayerEntry(L(), untouched, cur, r));
    ASSERT_EQ(untouched, original);

    // Scramble every field with another entry's values, then write the
    // record back: the entry must come back bit for bit.
    Bytes e = original;
    // (Texts are kept: bytes after a terminator are not the record's.)
    PlayerRecord other = Decode(RandomEntry(rng));
    other.player_id = r.player_id;
    std::memcpy(other.name, r.name, sizeof r.name);
    std::memcpy(other.shirt_name, r.shirt_name, sizeof r.shirt_name);
    Encode(e, other);
    Encode(e, r);
    ASSERT_EQ(e, original) << "entry " << n;
  }
}

// A record from a table walk holds no stale values: a record filled with
// other values before decoding keeps them only in the fields the table does
// not hold.
TEST_P(EditionPlayer, FieldsTheTableDoesNotHoldKeepTheirValues) {
  std::mt19937 rng(77);
  const Bytes e = RandomEntry(rng);
  PlayerRecord filled = NewPlayer();
  for (int i = 0; i < int(F::player_id); ++i) SetField(filled, static_cast<PlayerField>(i), 1);
  std::fill(std::begin(filled.name), std::end(filled.name), u'#');
  std::fill(std::begin(filled.shirt_name), std::end(filled.shirt_name), '#');
  const PlayerRecord from_zero = Decode(e);
  const PlayerRecord from_filled = Decode(e, filled);
  std::set<int> held;
  for (const PackedField& f : L().fields) held.insert(int(f.field));
  for (int i = 0; i < int(F::player_id); ++i) {
    const auto f = static_cast<PlayerField>(i);
    EXPECT_EQ(GetField(from_filled, f), held.count(i) ? GetField(from_zero, f) : 1u) << FieldName(f);
  }
  // Texts the table holds are replaced whole, terminator and all.
  if (K().name_slot.size) {
    EXPECT_TRUE(std::equal(std::begin(from_zero.name), std::end(from_zero.name), from_filled.name));
  }
  if (K().shirt_slot.size) {
    EXPECT_EQ(std::memcmp(from_zero.shirt_name, from_filled.shirt_name, kShirtNameBytes), 0);
  }

  // And writing leaves the entry alone in those fields.
  Bytes a = e, b = e;
  PlayerRecord r = from_zero, changed = from_zero;
  for (int i = 0; i < int(F::player_id); ++i) {
    if (!held.count(i)) SetField(changed, static_cast<PlayerField>(i), 1);
  }
  Encode(a, r);
  Encode(b, changed);
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Tables, EditionPlayer, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Normalisations: the only bytes a decode and re-encode changes. ----

struct PlayerTable {
  const char* name;
  const PlayerEntryLayout& (*layout)();
};
const PlayerTable kPlayerTables[] = {
    {"PES16", Pes16PlayerLayout}, {"PES17", Pes17PlayerLayout}, {"PES18", Pes18PlayerLayout},
    {"PES19", Pes19PlayerLayout}, {"PES20", Pes20PlayerLayout},
};

// An entry of `fill` bytes whose texts are empty (the PES16 shirt name
// field all zero), so that only the bytes under test change on a write.
Bytes Filled(const PlayerEntryLayout& layout, uint8_t fill) {
  Bytes e(layout.entry_size, fill);
  if (layout.name.size) e[layout.name.offset] = 0;
  if (layout.shirt_name.size) {
    e[layout.shirt_name.offset] = 0;
    if (layout.shirt_name.zero_tail) std::fill_n(e.begin() + layout.shirt_name.offset, layout.shirt_name.size, 0);
  }
  return e;
}

PlayerRecord DecodeWith(const PlayerEntryLayout& layout, const Bytes& e, PlayerRecord r = NewPlayer()) {
  BitCursor cur{0};
  EXPECT_TRUE(ReadPlayerEntry(layout, e, cur, r));
  return r;
}

void EncodeWith(const PlayerEntryLayout& layout, Bytes& e, PlayerRecord r) {
  r.changed = 1;
  r.listed = 1;
  BitCursor cur{0};
  EXPECT_TRUE(WritePlayerEntry(layout, e, cur, r));
}

TEST(PlayerNormalisation, CustomSkinColourBecomesZeroFromPes18On) {
  struct Case {
    const char* name;
    const PlayerEntryLayout& (*layout)();
    std::size_t skin_byte;
  };
  for (const Case& c : {Case{"PES18", Pes18PlayerLayout, 161}, Case{"PES19", Pes19PlayerLayout, 161},
                        Case{"PES20", Pes20PlayerLayout, 285}}) {
    SCOPED_TRACE(c.name);
    const PlayerEntryLayout& layout = c.layout();
    Bytes e = Filled(layout, 0x5A);
    e[c.skin_byte] = 0xF8 | 7;  // skin 7, the free bits above it set
    PlayerRecord r = DecodeWith(layout, e);
    EXPECT_EQ(r.skin_color, 0);
    EXPECT_EQ(r.changed, 1);

    Bytes expected = e;
    expected[c.skin_byte] = 0xF8;  // bits .0-.2 cleared, nothing else
    BitCursor cur{0};
    ASSERT_TRUE(WritePlayerEntry(layout, e, cur, r));
    EXPECT_EQ(e, expected);

    r.skin_color = 7;  // a record holding 7 is written as 0 and keeps its value
    e[c.skin_byte] = 0xFF;
    EncodeWith(layout, e, r);
    EXPECT_EQ(e, expected);
    EXPECT_EQ(r.skin_color, 7);
  }
}

TEST(PlayerNormalisation, CustomSkinColourIsKeptInPes16AndPes17) {
  struct Case {
    const char* name;
    const PlayerEntryLayout& (*layout)();
    std::size_t skin_byte;
  };
  for (const Case& c : {Case{"PES16", Pes16AppearanceLayout, 45}, Case{"PES17", Pes17PlayerLayout, 161}}) {
    SCOPED_TRACE(c.name);
    const PlayerEntryLayout& layout = c.layout();
    Bytes e(layout.entry_size, 0);
    e[c.skin_byte] = 0xA8 | 7;
    const PlayerRecord r = DecodeWith(layout, e);
    EXPECT_EQ(r.skin_color, 7);
    EXPECT_EQ(r.changed, 0);
    Bytes written(layout.entry_size, 0);
    written[c.skin_byte] = 0xA8;
    EncodeWith(layout, written, r);
    EXPECT_EQ(written, e);
  }
}

// Texts without a zero byte keep what fits besides a terminator; writing them
// back puts the terminator into the field's last byte and changes nothing else.
TEST(PlayerNormalisation, UnterminatedTextsEndAtTheFieldsLastByte) {
  for (const PlayerTable& t : kPlayerTables) {
    SCOPED_TRACE(t.name);
    const PlayerEntryLayout& layout = t.layout();
    const TextSlot name = layout.name, shirt = layout.shirt_name;
    Bytes e(layout.entry_size, 0);
    std::fill_n(e.begin() + name.offset, name.size, uint8_t{'n'});
    std::fill_n(e.begin() + shirt.offset, shirt.size, uint8_t{'S'});
    const PlayerRecord r = DecodeWith(layout, e);
    EXPECT_EQ(std::u16string(r.name), std::u16string(name.size - 1u, u'n'));
    EXPECT_EQ(std::string(r.shirt_name), std::string(shirt.size - 1u, 'S'));

    Bytes expected = e;
    expected[name.offset + name.size - 1] = 0;
    expected[shirt.offset + shirt.size - 1] = 0;
    EncodeWith(layout, e, r);
    EXPECT_EQ(e, expected);
  }
}

TEST(PlayerNormalisation, InvalidUtf8InANameIsWrittenAsReplacementCharacters) {
  for (const PlayerTable& t : kPlayerTables) {
    SCOPED_TRACE(t.name);
    const PlayerEntryLayout& layout = t.layout();
    Bytes e = Filled(layout, 0xEE);
    const Bytes name = {'A', 0xFF, 'B', 0xE2, 0x82, 0};
    std::copy(name.begin(), name.end(), e.begin() + layout.name.offset);
    const PlayerRecord r = DecodeWith(layout, e);
    EXPECT_EQ(std::u16string(r.name), u"A\uFFFDB\uFFFD");

    Bytes expected = e;
    const Bytes written = {'A', 0xEF, 0xBF, 0xBD, 'B', 0xEF, 0xBF, 0xBD, 0};
    std::copy(written.begin(), written.end(), expected.begin() + layout.name.offset);
    EncodeWith(layout, e, r);
    EXPECT_EQ(e, expected);
  }
}

TEST(PlayerNormalisation, Pes16WritesZerosAfterTheShirtName) {
  const PlayerEntryLayout& layout = Pes16PlayerLayout();
  Bytes e(112, 0);
  const char stored[] = "AB\0CDEFGHIJKLMN";  // 16 bytes, text after the terminator
  std::memcpy(&e[96], stored, 16);
  const PlayerRecord r = DecodeWith(layout, e);
  EXPECT_EQ(std::string(r.shirt_name), "AB");
  Bytes expected = e;
  std::fill(expected.begin() + 99, expected.end(), 0);  // bytes 99..111
  EncodeWith(layout, e, r);
  EXPECT_EQ(e, expected);
}

// ---- Text capacities ----

TEST(PlayerText, AShirtNameLongerThanItsFieldIsCutToFit) {
  struct Case {
    const char* name;
    const PlayerEntryLayout& (*layout)();
    std::size_t first, terminator;
  };
  for (const Case& c : {Case{"PES16", Pes16PlayerLayout, 96, 111}, Case{"PES17", Pes17PlayerLayout, 98, 115},
                        Case{"PES18", Pes18PlayerLayout, 98, 115}, Case{"PES19", Pes19PlayerLayout, 98, 115},
                        Case{"PES20", Pes20PlayerLayout, 115, 135}}) {
    SCOPED_TRACE(c.name);
    const PlayerEntryLayout& layout = c.layout();
    Bytes e = Filled(layout, 0xEE);
    PlayerRecord r = DecodeWith(layout, e);
    std::memcpy(r.shirt_name, "ABCDEFGHIJKLMNOPQRST", 21);  // 20 characters
    EncodeWith(layout, e, r);
    const std::size_t n = c.terminator - c.first;
    EXPECT_EQ(std::memcmp(&e[c.first], "ABCDEFGHIJKLMNOPQRST", n), 0);
    EXPECT_EQ(e[c.terminator], 0);
    if (c.terminator + 1 < layout.entry_size) {
      EXPECT_EQ(e[c.terminator + 1], 0xEE);
    }
    EXPECT_EQ(e[c.first - 1], 0xEE);  // the name's last byte
    EXPECT_EQ(std::string(DecodeWith(layout, e).shirt_name), std::string("ABCDEFGHIJKLMNOPQRST", n));
  }
}

TEST(PlayerText, ANameLongerThanItsFieldIsCutBeforeTheCharacterThatDoesNotFit) {
  for (const PlayerTable& t : kPlayerTables) {
    SCOPED_TRACE(t.name);
    const PlayerEntryLayout& layout = t.layout();
    const std::size_t text = layout.name.size - 1u;
    struct Case {
      std::u16string name;
      std::size_t bytes_kept;
    };
    const Case cases[] = {
        // A surrogate pair (4 bytes) that would end two bytes past the room.
        {std::u16string(text - 2, u'a') + u"\U0001F600", text - 2},
        // A three-byte character that would end one byte past it.
        {std::u16string(text - 2, u'a') + u"€", text - 2},
        // Exactly the room.
        {std::u16string(text - 3, u'a') + u"€", text},
    };
    for (const Case& c : cases) {
      Bytes e = Filled(layout, 0xEE);
      PlayerRecord r = DecodeWith(layout, e);
      std::fill(std::begin(r.name), std::end(r.name), u'\0');
      std::copy(c.name.begin(), c.name.end(), r.name);
      EncodeWith(layout, e, r);
      EXPECT_EQ(e[layout.name.offset + c.bytes_kept], 0);
      if (c.bytes_kept < text) {
        EXPECT_EQ(e[layout.name.offset + c.bytes_kept + 1], 0xEE);
      }
      const std::u16string back = DecodeWith(layout, e).name;
      EXPECT_EQ(back, c.name.substr(0, c.bytes_kept == text ? c.name.size() : text - 2));
    }
  }
}

// A record whose texts fill their arrays without a terminator (as a damaged
// squad settings block could leave them) is written cut to the field, with a
// terminator, and nothing outside the fields changes.
TEST(PlayerText, RecordTextsWithoutTerminatorStayInsideTheirFields) {
  for (const PlayerTable& t : kPlayerTables) {
    SCOPED_TRACE(t.name);
    const PlayerEntryLayout& layout = t.layout();
    const Bytes before = Filled(layout, 0xEE);
    Bytes e = before;
    PlayerRecord r = DecodeWith(layout, e);
    std::fill(std::begin(r.name), std::end(r.name), u'x');
    std::fill(std::begin(r.shirt_name), std::end(r.shirt_name), 'Y');
    EncodeWith(layout, e, r);
    Bytes expected = before;
    std::fill_n(expected.begin() + layout.name.offset, layout.name.size - 1, uint8_t{'x'});
    expected[layout.name.offset + layout.name.size - 1] = 0;
    std::fill_n(expected.begin() + layout.shirt_name.offset, layout.shirt_name.size - 1, uint8_t{'Y'});
    expected[layout.shirt_name.offset + layout.shirt_name.size - 1] = 0;
    EXPECT_EQ(e, expected);
  }
}

// ---- The PES16 appearance table ----

TEST(Pes16Appearance, AnEntryOfAnotherPlayerIsNeitherDecodedNorWritten) {
  const PlayerEntryLayout& layout = Pes16AppearanceLayout();
  Bytes e(72);
  std::mt19937 rng(16);
  for (auto& b : e) b = static_cast<uint8_t>(rng());
  WriteBitsAt(&e[0], 1001, 0, 32);

  PlayerRecord r = NewPlayer();
  r.player_id = 1002;
  BitCursor cur{0};
  ASSERT_TRUE(ReadPlayerEntry(layout, e, cur, r));
  EXPECT_EQ(cur.pos, 72);
  EXPECT_EQ(Values(r), [] { PlayerRecord n = NewPlayer(); n.player_id = 1002; return Values(n); }());

  // Its bytes are the other player's appearance: saving this player leaves them.
  const Bytes before = e;
  r.changed = 1;
  r.neck_length = 14;
  cur.pos = 0;
  ASSERT_TRUE(WritePlayerEntry(layout, e, cur, r));
  EXPECT_EQ(cur.pos, 72);
  EXPECT_EQ(e, before);

  r.player_id = 1001;  // its own entry is written
  cur.pos = 0;
  ASSERT_TRUE(WritePlayerEntry(layout, e, cur, r));
  EXPECT_EQ(e[12] & 0x0F, 14);
}

TEST(Pes16Appearance, WholeBytesKeepTheirBitsOfNoField) {
  const PlayerEntryLayout& layout = Pes16AppearanceLayout();
  Bytes e(72, 0);
  e[7] = 0xF0;   // 7.4-7
  e[22] = 0xF0;  // 22.4-7
  e[45] = 0xF8;  // 45.3-7
  e[64] = 0xF0;  // 64.4-7
  PlayerRecord r = DecodeWith(layout, e);
  r.gloves_id = 0x3FF;
  r.strip_extra3 = 7;
  r.gloves = 1;
  r.skin_color = 5;
  r.eye_color = 9;
  EncodeWith(layout, e, r);
  EXPECT_EQ(e[7], 0xFF);
  EXPECT_EQ(e[22], 0xFF);
  EXPECT_EQ(e[45], 0xF8 | 5);
  EXPECT_EQ(e[64], 0xF0 | 9);
}

}  // namespace
}  // namespace zem
