// Team, squad and tactics entries of every edition, one entry at a time,
// through the table walks that the open and save sequences call.
#include <gtest/gtest.h>

#include "random_text.h"

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/team_codec.h"
#include "codecs/team_tables.h"

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;

enum class Table { Team, Squad, Tactics };

enum class Access {
  ReadWrite,
  SetOnly,    // decoded; written only as 1, a 0 leaves the bit as it is
  WriteOnly,  // written, but every team opens with it 0
};

// A field's expected place in an entry. Bits count from the lowest of the byte, and a field may
// run on into the next bytes: byte 24, bit 6, width 6 covers 24.6 to 25.3. The positions are
// spelled out here and not taken from the layouts, so a field that moves in a layout makes the
// tests fail.
struct Anchor {
  TeamField field;
  uint16_t byte;
  uint8_t bit, width;
  Access access = Access::ReadWrite;
};

// One table of one edition. The anchors have to cover each bit the codec reads or writes outside
// the texts, because the bit-by-bit tests expect the remaining bits to be ignored and preserved.
struct EntryCase {
  const char* label;
  Table table;
  int edition;
  uint32_t size;
  int name_at;  // -1: no texts
  int abbr_at;
  std::vector<Anchor> anchors;
};

std::vector<Anchor> Pes20TeamAnchors() {
  using F = TeamField;
  // The colours are not stored in order: 22.2 to 23.5 holds red and green of the first colour,
  // while its blue comes at 30.0, after green and blue of the second. Bit 23.7 belongs to no
  // field.
  return {{F::team_id, 0, 0, 32},      {F::manager_id, 4, 0, 32},    {F::stadium_id, 10, 0, 16},
          {F::color1_r, 22, 2, 6},     {F::color1_g, 23, 0, 6},      {F::name_edited, 23, 6, 1},
          {F::color2_g, 24, 0, 6},     {F::color2_b, 24, 6, 6},      {F::stadium_edited, 27, 6, 1},
          {F::color1_b, 30, 0, 6},     {F::color2_r, 30, 6, 6}};
}

// Differs from PES20 in two ways: color1_b and color2_r sit at byte 28 instead of 30, and
// stadium_edited is written but not read.
std::vector<Anchor> Pes19TeamAnchors() {
  using F = TeamField;
  return {{F::team_id, 0, 0, 32},  {F::manager_id, 4, 0, 32},  {F::stadium_id, 10, 0, 16},
          {F::color1_r, 22, 2, 6}, {F::color1_g, 23, 0, 6},    {F::name_edited, 23, 6, 1},
          {F::color2_g, 24, 0, 6}, {F::color2_b, 24, 6, 6},    {F::stadium_edited, 27, 6, 1, Access::WriteOnly},
          {F::color1_b, 28, 0, 6}, {F::color2_r, 28, 6, 6}};
}

// PES17 and PES18 share these. Six-bit colours cross byte boundaries, so color1_g lies in bytes 18
// and 19 and color2_b in 21 and 22. A save can set name_edited but not clear it.
std::vector<Anchor> Pes17TeamAnchors() {
  using F = TeamField;
  return {{F::team_id, 0, 0, 32},  {F::color1_r, 18, 0, 6}, {F::color1_g, 18, 6, 6},
          {F::color2_r, 20, 0, 6}, {F::color2_g, 20, 6, 6}, {F::color2_b, 21, 4, 6},
          {F::color1_b, 22, 2, 6}, {F::name_edited, 25, 4, 1, Access::SetOnly}};
}

std::vector<Anchor> Pes16TeamAnchors() {
  return {{TeamField::team_id, 0, 0, 32}, {TeamField::name_edited, 18, 7, 1, Access::SetOnly}};
}

// The player ids come first, then the shirt numbers. With 32 slots and one-byte numbers these
// start at 4 + 4 * 32 = 132 and end at 164, the entry size of PES16 to PES18. With 40 slots and
// two-byte numbers they start at 164 and end at 244, which fills a PES19 entry and leaves the last
// 40 bytes of a PES20 or PES21 entry without a field.
std::vector<Anchor> SquadAnchors(int slots, int shirt_bytes) {
  std::vector<Anchor> a = {{TeamField::team_id, 0, 0, 32}};
  for (int k = 0; k < slots; ++k) a.push_back({PlayerIdField(k), uint16_t(4 + 4 * k), 0, 32});
  for (int k = 0; k < slots; ++k) {
    a.push_back({ShirtNumberField(k), uint16_t(4 + 4 * slots + shirt_bytes * k), 0, uint8_t(8 * shirt_bytes)});
  }
  return a;
}

std::vector<Anchor> TacticsAnchors(uint16_t captain_at) {
  return {{TeamField::team_id, 0, 0, 32}, {TeamField::captain, captain_at, 0, 8}};
}

const std::vector<EntryCase>& Cases() {
  // Built on first use and kept until the program ends, so references and pointers into it, such
  // as those from TeamCase and ReadOwner, stay valid.
  static const std::vector<EntryCase> cases = {
      {"PES16 team", Table::Team, 16, 456, 148, 218, Pes16TeamAnchors()},
      {"PES17 team", Table::Team, 17, 480, 152, 222, Pes17TeamAnchors()},
      {"PES18 team", Table::Team, 18, 480, 152, 222, Pes17TeamAnchors()},
      {"PES19 team", Table::Team, 19, 416, 88, 158, Pes19TeamAnchors()},
      {"PES20 team", Table::Team, 20, 588, 104, 174, Pes20TeamAnchors()},
      {"PES21 team", Table::Team, 21, 588, 104, 174, Pes20TeamAnchors()},
      {"PES16 squad", Table::Squad, 16, 164, -1, -1, SquadAnchors(32, 1)},
      {"PES17 squad", Table::Squad, 17, 164, -1, -1, SquadAnchors(32, 1)},
      {"PES18 squad", Table::Squad, 18, 164, -1, -1, SquadAnchors(32, 1)},
      {"PES19 squad", Table::Squad, 19, 244, -1, -1, SquadAnchors(40, 2)},
      {"PES20 squad", Table::Squad, 20, 284, -1, -1, SquadAnchors(40, 2)},
      {"PES21 squad", Table::Squad, 21, 284, -1, -1, SquadAnchors(40, 2)},
      {"PES16 tactics", Table::Tactics, 16, 520, -1, -1, TacticsAnchors(510)},
      {"PES17 tactics", Table::Tactics, 17, 628, -1, -1, TacticsAnchors(525)},
      {"PES18 tactics", Table::Tactics, 18, 628, -1, -1, TacticsAnchors(525)},
      {"PES19 tactics", Table::Tactics, 19, 628, -1, -1, TacticsAnchors(533)},
      {"PES20 tactics", Table::Tactics, 20, 628, -1, -1, TacticsAnchors(533)},
      {"PES21 tactics", Table::Tactics, 21, 628, -1, -1, TacticsAnchors(533)},
  };
  return cases;
}

const TeamEntryLayout* LayoutOf(const EntryCase& c) {
  switch (c.table) {
    case Table::Team: return TeamLayout(c.edition);
    case Table::Squad: return SquadLayout(c.edition);
    default: return TacticsLayout(c.edition);
  }
}

// Decodes one entry as the open sequence does: into a fresh team whose id is
// the entry's own, so that squad and tactics entries find it.
TeamRecord Decode(const EntryCase& c, const Bytes& e) {
  TeamRecord t = NewTeam();
  // The id has to be set before the walk, because squad and tactics entries are matched to teams
  // by id.
  t.team_id = ReadBitsAt(e.data(), 0, 32);
  bool ok = false;
  switch (c.table) {
    case Table::Team: ok = DecodeTeamTable(c.edition, e, 0, {&t, 1}); break;
    case Table::Squad: ok = DecodeSquadTable(c.edition, e, 0, 1, {&t, 1}); break;
    case Table::Tactics: ok = DecodeTacticsTable(c.edition, e, 0, 1, {&t, 1}); break;
  }
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile in
  // a function that returns one.
  EXPECT_TRUE(ok) << c.label;
  return t;
}

// Encodes a team as the save sequence does, with the entry as its own.
void Encode(const EntryCase& c, Bytes& e, TeamRecord t, bool changed = true) {
  t.changed = changed;
  t.listed = 1;
  // The buffer holds a single entry, hence index 0. Squad and tactics saves have to reach the
  // entry through these indexes and not through the id, since the writer test changes the id
  // before encoding. t is a copy, so the caller's record keeps its own flags.
  t.squad_entry = 0;
  t.tactics_entry = 0;
  bool ok = false;
  switch (c.table) {
    case Table::Team: ok = EncodeTeamTable(c.edition, e, 0, {&t, 1}); break;
    case Table::Squad: ok = EncodeSquadTable(c.edition, e, 0, 1, {&t, 1}); break;
    case Table::Tactics: ok = EncodeTacticsTable(c.edition, e, 0, 1, {&t, 1}); break;
  }
  EXPECT_TRUE(ok) << c.label;
}

// Every decoded value of a team, the texts as their code units.
std::vector<uint32_t> Values(const TeamRecord& t) {
  // The order matters to FieldsSitWhereTheGameKeepsThem, which finds listed by position: fields,
  // name units, abbreviation bytes, player_count, then listed.
  std::vector<uint32_t> v;
  for (int i = 0; i < kTeamFieldCount; ++i) v.push_back(GetField(t, static_cast<TeamField>(i)));
  for (char16_t u : t.name) v.push_back(u);
  // char may be signed; without the cast a byte such as 0xC9 would be sign-extended.
  for (char b : t.abbr) v.push_back(static_cast<uint8_t>(b));
  v.push_back(static_cast<uint32_t>(t.player_count));
  v.push_back(t.listed);
  v.push_back(t.changed);
  v.push_back(static_cast<uint32_t>(t.squad_entry));
  v.push_back(static_cast<uint32_t>(t.tactics_entry));
  return v;
}

bool InText(const EntryCase& c, std::size_t byte) {
  // Name and abbreviation lie next to each other, 70 and 4 bytes long, so one range covers both:
  // 148 to 221 in PES16.
  return c.name_at >= 0 && byte >= std::size_t(c.name_at) && byte < std::size_t(c.abbr_at) + 4;
}

// The anchor that owns a bit for the reader (set-only bits are read too), or null.
const Anchor* ReadOwner(const EntryCase& c, std::size_t bitpos) {
  // PES19's write-only bit 27.6 gets no owner here, so the tests expect the reader to ignore it.
  // WriteOwner does return its anchor.
  for (const Anchor& a : c.anchors) {
    const std::size_t from = std::size_t{a.byte} * 8 + a.bit;
    if (a.access != Access::WriteOnly && bitpos >= from && bitpos < from + a.width) return &a;
  }
  return nullptr;
}

const Anchor* WriteOwner(const EntryCase& c, std::size_t bitpos) {
  for (const Anchor& a : c.anchors) {
    const std::size_t from = std::size_t{a.byte} * 8 + a.bit;
    if (bitpos >= from && bitpos < from + a.width) return &a;
  }
  return nullptr;
}

// Shifting a 32-bit value by 32 is undefined, so the full width is a case of its own. Mask(6) is
// 0x3F.
uint32_t Mask(int width) { return width == 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

// Position 222, for example, is byte 27, bit 6.
bool Bit(const Bytes& e, std::size_t bitpos) { return (e[bitpos / 8] >> (bitpos % 8)) & 1; }

// Puts a short valid name and abbreviation into an entry that has texts.
void PutTexts(const EntryCase& c, Bytes& e) {
  // A save alters texts that are invalid or unterminated, so the writer test needs proper ones.
  // Both copies below include the terminator.
  if (c.name_at < 0) return;
  std::memcpy(&e[c.name_at], "Zem FC", 7);
  std::memcpy(&e[c.abbr_at], "ZFC", 4);
}

TEST(TeamEntries, LayoutsAreSoundAndSizedAsTheTablesSay) {
  for (const EntryCase& c : Cases()) {
    const TeamEntryLayout* layout = LayoutOf(c);
    ASSERT_NE(layout, nullptr) << c.label;
    EXPECT_EQ(CheckLayout(*layout), "") << c.label;
    EXPECT_EQ(layout->entry_size, c.size) << c.label;
    const uint32_t size = c.table == Table::Team    ? TeamEntrySize(c.edition)
                          : c.table == Table::Squad ? SquadEntrySize(c.edition)
                                                    : TacticsEntrySize(c.edition);
    EXPECT_EQ(size, c.size) << c.label;
  }
  for (int edition : {0, 15, 22}) {
    EXPECT_EQ(TeamLayout(edition), nullptr);
    EXPECT_EQ(TeamEntrySize(edition), 0u);
    EXPECT_EQ(SquadEntrySize(edition), 0u);
    EXPECT_EQ(TacticsEntrySize(edition), 0u);
  }
}

TEST(TeamEntries, FieldsSitWhereTheGameKeepsThem) {
  for (const EntryCase& c : Cases()) {
    const std::vector<uint32_t> base = Values(Decode(c, Bytes(c.size, 0)));
    for (std::size_t i = 0; i < c.anchors.size(); ++i) {
      const Anchor& a = c.anchors[i];
      if (a.access == Access::WriteOnly) continue;
      // The factor i + 1 varies the pattern from anchor to anchor. A masked result of 0 would look
      // like the empty entry, so it becomes 1: for a one-bit field at an odd i the factor is even
      // and the low bit is 0.
      uint32_t value = (0x5A3C96E1u * static_cast<uint32_t>(i + 1)) & Mask(a.width);
      if (value == 0) value = 1;
      Bytes e(c.size, 0);
      WriteBitsAt(e.data() + a.byte, value, a.bit, a.width);
      const TeamRecord t = Decode(c, e);
      EXPECT_EQ(GetField(t, a.field), value) << c.label << " " << FieldName(a.field) << " at " << a.byte;
      // With the tested field put back to 0, the remaining values must equal those of the empty
      // entry, which shows that the bits reached no second field.
      TeamRecord others = t;
      SetField(others, a.field, 0);
      others.player_count = 0;  // a squad slot also counts its player
      others.listed = base[kTeamFieldCount + kTeamNameUnits + kAbbrBytes + 1];
      std::vector<uint32_t> got = Values(others);
      EXPECT_EQ(got, base) << c.label << " " << FieldName(a.field) << " at " << a.byte << " leaked";
    }
  }
}

// Each bit outside the texts is decoded exactly when a field owns it.
TEST(TeamEntries, EveryBitOfAFieldIsDecodedAndNoOther) {
  for (const EntryCase& c : Cases()) {
    const std::vector<uint32_t> base = Values(Decode(c, Bytes(c.size, 0)));
    for (std::size_t bitpos = 0; bitpos < std::size_t{c.size} * 8; ++bitpos) {
      // Text bytes have decoding rules of their own, which the normalisation tests cover.
      if (InText(c, bitpos / 8)) continue;
      Bytes e(c.size, 0);
      e[bitpos / 8] = static_cast<uint8_t>(1u << (bitpos % 8));
      const bool decoded = Values(Decode(c, e)) != base;
      ASSERT_EQ(decoded, ReadOwner(c, bitpos) != nullptr) << c.label << " bit " << bitpos / 8 << "." << bitpos % 8;
    }
  }
}

// Writing touches the bits of the fields and nothing else, also inside the
// bytes it rewrites; set-only bits are never cleared.
TEST(TeamEntries, TheWriterChangesOnlyTheBitsOfItsFields) {
  for (const EntryCase& c : Cases()) {
    // The two fills are complements: over 0x00 each field is set to all ones, over 0xFF to zero.
    // So a bit that a field owns has to flip, and a bit without an owner has to stay.
    for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
      Bytes e(c.size, fill);
      PutTexts(c, e);
      const Bytes before = e;
      TeamRecord t = Decode(c, e);
      for (const Anchor& a : c.anchors) SetField(t, a.field, fill ? 0u : Mask(a.width));
      Encode(c, e, t);
      for (std::size_t bitpos = 0; bitpos < std::size_t{c.size} * 8; ++bitpos) {
        const Anchor* a = WriteOwner(c, bitpos);
        bool expected = Bit(before, bitpos);
        // The exception is a set-only bit over 0xFF: the record says 0, but the bit stays 1.
        if (a && !(a->access == Access::SetOnly && fill)) expected = !fill;
        ASSERT_EQ(Bit(e, bitpos), expected) << c.label << " fill " << int(fill) << " bit " << bitpos / 8 << "."
                                            << bitpos % 8;
      }
    }
  }
}

using test::RandomUtf8;

// Random bytes everywhere, with texts as the game writes them (a valid,
// terminated name; up to three abbreviation characters 0x21..0x5F and a
// terminator; random bytes after each terminator) and write-only bits clear.
Bytes RandomEntry(const EntryCase& c, std::mt19937& rng) {
  Bytes e(c.size);
  for (auto& b : e) b = static_cast<uint8_t>(rng());
  if (c.name_at >= 0) {
    // At most 69 bytes, which leaves the last of the field's 70 for the terminator.
    const Bytes name = RandomUtf8(rng, 69);
    std::copy(name.begin(), name.end(), e.begin() + c.name_at);
    e[c.name_at + name.size()] = 0;
    const std::size_t n = rng() % 4;
    // The remainder has 63 values, giving 0x21 to 0x5F. Other bytes would end the text on opening,
    // and a save would put a terminator there, so the entry would not round trip.
    for (std::size_t i = 0; i < n; ++i) e[c.abbr_at + i] = static_cast<uint8_t>(0x21 + rng() % (0x60 - 0x21));
    e[c.abbr_at + n] = 0;
  }
  for (const Anchor& a : c.anchors) {
    // An opened team has 0 in such a field and a save writes that 0, so a random 1 would not come
    // back.
    if (a.access == Access::WriteOnly) WriteBitsAt(e.data() + a.byte, 0, a.bit, a.width);
  }
  return e;
}

TEST(TeamEntries, RandomEntriesRoundTripInEveryTableAndEdition) {
  std::mt19937 rng(2016);
  for (const EntryCase& c : Cases()) {
    for (int n = 0; n < 2000; ++n) {
      const Bytes original = RandomEntry(c, rng);
      const TeamRecord t = Decode(c, original);
      ASSERT_EQ(t.changed, 0) << c.label;

      // A team that is not changed is not written.
      Bytes untouched = original;
      Encode(c, untouched, t, /*changed=*/false);
      ASSERT_EQ(untouched, original) << c.label;

      // Scramble every field with another entry's values, then write the team
      // back: the entry must come back bit for bit. Texts stay (bytes after a
      // terminator are kept, not restored) and so do set-only bits.
      TeamRecord other = Decode(c, RandomEntry(c, rng));
      std::memcpy(other.name, t.name, sizeof t.name);
      std::memcpy(other.abbr, t.abbr, sizeof t.abbr);
      for (const Anchor& a : c.anchors) {
        // A 1 from the other entry would be saved over a 0, and the second save could not take it
        // back.
        if (a.access == Access::SetOnly) SetField(other, a.field, GetField(t, a.field));
      }
      Bytes e = original;
      Encode(c, e, other);
      Encode(c, e, t);
      ASSERT_EQ(e, original) << c.label << " entry " << n;
    }
  }
}

// --- Normalisations, each with the exact bytes it changes ---------------------

// The text cases fill the rest of the entry with 0xAA: its bit 6 is clear, so
// PES19's bit 27.6 (cleared by every save) does not change.
struct TeamTexts {
  int edition;
  int name_at;
  int abbr_at;
};
// In each edition the abbreviation starts 70 bytes after the name, which is the size of the name
// field.
constexpr TeamTexts kTeamTexts[] = {{16, 148, 218}, {17, 152, 222}, {18, 152, 222},
                                    {19, 88, 158},  {20, 104, 174}, {21, 104, 174}};

const EntryCase& TeamCase(int edition) {
  for (const EntryCase& c : Cases()) {
    if (c.table == Table::Team && c.edition == edition) return c;
  }
  // Reached when Cases has no team table for the edition; the exception then fails the test that
  // asked for it.
  throw std::logic_error("no such case");
}

TEST(TeamEntryNormalisation, AbbrBytesOutsideCapitalsAndSymbolsBecomeTerminators) {
  struct Case {
    const char* what;
    uint8_t field[4];
    const char* decoded;
    uint8_t written[4];  // after saving the team unedited
  };
  // Reading stops at the first byte outside 0x21 to 0x5F, and a save writes the text read plus a
  // terminator. So 'a', 'b', 'c' opens as an empty text and its first byte becomes 0, while 'b'
  // and 'c' stay. Four capitals leave no room for a terminator, and the fourth is given up.
  const Case cases[] = {
      {"three capitals", {'A', 'B', 'C', 0}, "ABC", {'A', 'B', 'C', 0}},
      {"symbols and digits", {'!', '9', '_', 0}, "!9_", {'!', '9', '_', 0}},
      {"three lower-case letters", {'a', 'b', 'c', 0}, "", {0, 'b', 'c', 0}},
      {"a lower-case first letter", {'a', 'B', 'C', 0}, "", {0, 'B', 'C', 0}},
      {"a space", {'A', ' ', 'C', 0}, "A", {'A', 0, 'C', 0}},
      {"a grave accent (0x60)", {'A', 0x60, 0, 0x55}, "A", {'A', 0, 0, 0x55}},
      {"a byte above 0x7F", {0xC9, 'B', 0, 0}, "", {0, 'B', 0, 0}},
      {"no terminator", {'A', 'B', 'C', 'D'}, "ABC", {'A', 'B', 'C', 0}},
  };
  for (const TeamTexts& x : kTeamTexts) {
    const EntryCase& ec = TeamCase(x.edition);
    for (const Case& c : cases) {
      Bytes e(ec.size, 0xAA);
      // A valid, terminated name keeps the save from altering the name field, so a difference can
      // be traced to the abbreviation.
      std::memcpy(&e[x.name_at], "N", 2);
      std::memcpy(&e[x.abbr_at], c.field, 4);
      const TeamRecord t = Decode(ec, e);
      EXPECT_EQ(std::string(t.abbr), c.decoded) << ec.label << ": " << c.what;
      EXPECT_EQ(t.abbr[3], 0) << ec.label << ": " << c.what;
      Bytes expected = e;
      std::memcpy(&expected[x.abbr_at], c.written, 4);
      Encode(ec, e, t);
      EXPECT_EQ(e, expected) << ec.label << ": " << c.what;
    }
  }
}

TEST(TeamEntryNormalisation, InvalidUtf8InANameBecomesReplacementCharacters) {
  for (const TeamTexts& x : kTeamTexts) {
    const EntryCase& ec = TeamCase(x.edition);
    Bytes e(ec.size, 0xAA);
    // 0xFF cannot begin a UTF-8 sequence, and 0xE2 0x82 lacks its third byte; each of the two
    // turns into one U+FFFD. Saved, U+FFFD takes the three bytes 0xEF 0xBF 0xBD, so the text with
    // its terminator grows from 6 to 9 bytes and covers three bytes of filler.
    const uint8_t name[] = {'A', 0xFF, 'B', 0xE2, 0x82, 0};
    std::memcpy(&e[x.name_at], name, sizeof name);
    std::memcpy(&e[x.abbr_at], "AB", 3);
    const TeamRecord t = Decode(ec, e);
    EXPECT_EQ(std::u16string(t.name), u"A\uFFFDB\uFFFD") << ec.label;
    Bytes expected = e;
    const uint8_t written[] = {'A', 0xEF, 0xBF, 0xBD, 'B', 0xEF, 0xBF, 0xBD, 0};
    std::memcpy(&expected[x.name_at], written, sizeof written);
    Encode(ec, e, t);
    EXPECT_EQ(e, expected) << ec.label;
  }
}

TEST(TeamEntryNormalisation, ANameWithoutTerminatorIsCutInsideItsField) {
  for (const TeamTexts& x : kTeamTexts) {
    const EntryCase& ec = TeamCase(x.edition);
    // 70 one-byte letters: 69 of them and a terminator at the field's last byte.
    Bytes e(ec.size, 0xAA);
    std::memset(&e[x.name_at], 'n', 70);
    std::memcpy(&e[x.abbr_at], "AB", 3);
    TeamRecord t = Decode(ec, e);
    EXPECT_EQ(std::u16string(t.name), std::u16string(69, u'n')) << ec.label;
    Bytes expected = e;
    expected[x.name_at + 69] = 0;
    Encode(ec, e, t);
    EXPECT_EQ(e, expected) << ec.label;

    // 35 two-byte letters fill the field: 34 fit with the terminator; the
    // field's last byte keeps its value, after the terminator.
    e.assign(ec.size, 0xAA);
    for (int i = 0; i < 35; ++i) {
      e[x.name_at + 2 * i] = 0xC3;
      e[x.name_at + 2 * i + 1] = 0xA9;
    }
    std::memcpy(&e[x.abbr_at], "AB", 3);
    t = Decode(ec, e);
    // Opening still yields 35 letters, the whole field. The loss comes with the save: 34 letters
    // take 68 bytes, the terminator goes to offset 68, and offset 69 keeps 0xA9.
    EXPECT_EQ(std::u16string(t.name), std::u16string(35, u'é')) << ec.label;
    expected = e;
    expected[x.name_at + 68] = 0;
    Encode(ec, e, t);
    EXPECT_EQ(e, expected) << ec.label;
    EXPECT_EQ(std::u16string(Decode(ec, e).name), std::u16string(34, u'é')) << ec.label;
  }
}

TEST(TeamEntryNormalisation, ANameTooLongForTheFieldIsCutAtACodePoint) {
  struct Case {
    const char* what;
    std::u16string name;
    Bytes written;  // the field's bytes from its start
    std::size_t terminator_at;
  };
  // 34 * 2 and 17 * 4 are both 68 bytes. One more character of either kind would bring the text to
  // 70 or 72 bytes and leave no room for the terminator, so both end at offset 68 and offset 69
  // keeps its filler.
  Bytes accents, smileys;
  for (int i = 0; i < 34; ++i) accents.insert(accents.end(), {0xC3, 0xA9});
  for (int i = 0; i < 17; ++i) smileys.insert(smileys.end(), {0xF0, 0x9F, 0x98, 0x80});
  std::u16string pairs;
  for (int i = 0; i < 18; ++i) pairs += u"\U0001F600";
  const Case cases[] = {
      {"69 two-byte letters", std::u16string(69, u'é'), accents, 68},
      {"18 surrogate pairs", pairs, smileys, 68},
      {"69 one-byte letters", std::u16string(69, u'x'), Bytes(69, 'x'), 69},
  };
  for (const TeamTexts& x : kTeamTexts) {
    const EntryCase& ec = TeamCase(x.edition);
    for (const Case& c : cases) {
      Bytes e(ec.size, 0xAA);
      std::memcpy(&e[x.name_at], "N", 2);
      std::memcpy(&e[x.abbr_at], "AB", 3);
      TeamRecord t = Decode(ec, e);
      // The name is cleared first because the copy below brings no terminator; the longest one
      // here has 69 units.
      std::memset(t.name, 0, sizeof t.name);
      std::memcpy(t.name, c.name.data(), c.name.size() * sizeof(char16_t));
      Bytes expected = e;
      std::copy(c.written.begin(), c.written.end(), expected.begin() + x.name_at);
      expected[x.name_at + c.terminator_at] = 0;
      Encode(ec, e, t);
      EXPECT_EQ(e, expected) << ec.label << ": " << c.what;
    }
  }
}

TEST(TeamEntryNormalisation, Pes19OpensTheStadiumAsUneditedAndSavesTheRecordsFlag) {
  const EntryCase& ec = TeamCase(19);
  struct Case {
    uint8_t byte27;
    int edited_after_open;  // -1: leave as opened
    uint8_t byte27_after_save;
  };
  // Only bit 6, 0x40, may differ after the save: 0xFF becomes 0xBF when the flag is 0, and 0xBF
  // becomes 0xFF when it is 1. The other seven bits come from the entry.
  const Case cases[] = {
      {0xFF, -1, 0xBF},  // a changed team whose stadium was not edited clears 27.6
      {0x40, -1, 0x00},
      {0x00, 1, 0x40},   // an edited stadium sets it
      {0xBF, 1, 0xFF},
  };
  for (const Case& c : cases) {
    Bytes e(ec.size, 0);
    std::memcpy(&e[88], "N", 2);
    e[27] = c.byte27;
    TeamRecord t = Decode(ec, e);
    EXPECT_EQ(t.stadium_edited, 0) << int(c.byte27);
    if (c.edited_after_open >= 0) t.stadium_edited = static_cast<uint8_t>(c.edited_after_open);
    Bytes expected = e;
    expected[27] = c.byte27_after_save;
    Encode(ec, e, t);
    EXPECT_EQ(e, expected) << int(c.byte27);
  }
  // PES20 and PES21 read the same bit.
  Bytes e(TeamCase(20).size, 0);
  e[27] = 0x40;
  EXPECT_EQ(Decode(TeamCase(20), e).stadium_edited, 1);
}

TEST(TeamEntryNormalisation, Pes16To18NameEditedBitIsOnlyEverSet) {
  struct Where {
    int edition;
    std::size_t byte;
    uint8_t bit;
  };
  const Where wheres[] = {{16, 18, 7}, {17, 25, 4}, {18, 25, 4}};
  struct Case {
    bool bit_before;
    uint8_t name_edited;
    bool bit_after;
  };
  // The bit after a save is the old bit or the record's flag, so with the bit set and the flag 0
  // it remains set.
  const Case cases[] = {{false, 0, false}, {false, 1, true}, {true, 0, true}, {true, 1, true}};
  for (const Where& w : wheres) {
    const EntryCase& ec = TeamCase(w.edition);
    for (const Case& c : cases) {
      Bytes e(ec.size, 0x5A);
      std::memcpy(&e[ec.name_at], "N", 2);
      std::memcpy(&e[ec.abbr_at], "AB", 3);
      // The bit is cleared and then set as the case asks, because the filler 0x5A has bit 4 set
      // but bit 7 clear.
      e[w.byte] = static_cast<uint8_t>((e[w.byte] & ~(1u << w.bit)) | (c.bit_before << w.bit));
      TeamRecord t = Decode(ec, e);
      EXPECT_EQ(t.name_edited, c.bit_before) << ec.label;
      t.name_edited = c.name_edited;
      Bytes expected = e;
      // Computed from e before the save, so the other seven bits of the byte have to survive it.
      expected[w.byte] = static_cast<uint8_t>((e[w.byte] & ~(1u << w.bit)) | (c.bit_after << w.bit));
      Encode(ec, e, t);
      EXPECT_EQ(e, expected) << ec.label << " before " << c.bit_before << " name_edited " << int(c.name_edited);
    }
  }
}

TEST(TeamEntries, Pes17ColoursKeepTheFreeHighBitsOfByte19) {
  for (int edition : {17, 18}) {
    const EntryCase& ec = TeamCase(edition);
    Bytes e(ec.size, 0);
    std::memcpy(&e[ec.name_at], "N", 2);
    e[19] = 0xA0;  // bits 19.4-19.7: no field
    TeamRecord t = Decode(ec, e);
    // All ones here fill 18.0 to 18.5. color1_g adds 18.6 to 19.3, so byte 19 gets 0x0F beside the
    // kept 0xA0, which makes 0xAF.
    t.color1_r = 0x3F;
    t.color1_g = 0x3F;  // 18.6-19.3
    t.color2_r = 0x15;
    t.color2_g = 0x2A;
    t.color2_b = 0x3F;
    t.color1_b = 0x01;
    Encode(ec, e, t);
    EXPECT_EQ(e[18], 0xFF) << edition;
    EXPECT_EQ(e[19], 0xAF) << edition;
    EXPECT_EQ(e[20], 0x95) << edition;  // 0x15 | low two bits of 0x2A at 20.6
    EXPECT_EQ(e[21], 0xFA) << edition;  // 0x2A >> 2 | low four bits of 0x3F at 21.4
    EXPECT_EQ(e[22], 0x07) << edition;  // 0x3F >> 4 | 0x01 at 22.2
    const TeamRecord back = Decode(ec, e);
    // The colours that cross a byte boundary, color1_g, color2_g and color2_b, must come back
    // whole.
    EXPECT_TRUE(TeamsEqual(back, t)) << edition;
  }
}

}  // namespace
}  // namespace zem
