#include "codecs/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;

std::u16string Decode(const Bytes& field, std::size_t room) {
  std::vector<char16_t> out(room, u'#');
  DecodeUtf8Field(field, out);
  return std::u16string(out.data());
}

struct DecodeCase {
  const char* what;
  Bytes field;
  std::u16string text;
};

TEST(Utf8Field, DecodesValidAndInvalidText) {
  const DecodeCase cases[] = {
      {"ASCII up to the zero byte", {'M', 'e', 's', 0, 'x'}, u"Mes"},
      {"two, three and four byte forms", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0}, u"é€\U0001F600"},
      {"a lone continuation byte", {'a', 0x80, 'b', 0}, u"a\uFFFDb"},
      {"a sequence cut by the next character", {0xE2, 0x82, 'x', 0}, u"\uFFFDx"},
      {"a sequence cut by the terminator", {'a', 0xF0, 0x9F, 0}, u"a\uFFFD"},
      {"an overlong form", {0xC0, 0x80, 0}, u"\uFFFD\uFFFD"},
      {"an encoded surrogate", {0xED, 0xA0, 0x80, 0}, u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 0}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes that never start a sequence", {0xFF, 0xFE, 0}, u"\uFFFD\uFFFD"},
      {"no terminator: the field's end ends the text", {'a', 'b', 'c'}, u"abc"},
      {"no terminator, cut inside a sequence at the field's end", {'a', 0xC3}, u"a\uFFFD"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.field, 16), c.text) << c.what;
}

TEST(Utf8Field, DecodeCutsToTheRoomAndNeverSplitsAPair) {
  EXPECT_EQ(Decode({'a', 'b', 'c', 'd', 0}, 3), u"ab");
  EXPECT_EQ(Decode({'a', 0xF0, 0x9F, 0x98, 0x80, 0}, 3), u"a");  // the pair needs 2 units, 1 is left
  std::vector<char16_t> out(4, u'#');
  DecodeUtf8Field(Bytes{'a', 0}, out);
  EXPECT_EQ(out, (std::vector<char16_t>{u'a', 0, 0, 0}));  // nothing stale after the terminator
}

// A run of ASCII of every length around the eight-byte steps the decoder
// takes it in, then what ends the run: a longer form, an ill-formed byte, the
// terminator inside a step, or the field's end; every room from one unit to
// more than the text. The text is the run and the tail's code points, cut
// before the first one that does not fit, and the rest of the room is zero.
TEST(Utf8Field, AsciiRunsOfEveryLengthEndAndCutAsTheirCodePointsDo) {
  struct Piece {
    Bytes bytes;
    std::u16string units;  // empty: the terminator
  };
  struct Tail {
    const char* what;
    std::vector<Piece> pieces;
  };
  const Tail tails[] = {
      {"the field's end", {}},
      {"a two-byte form", {{{0xC3, 0xA9}, u"é"}, {{'z'}, u"z"}}},
      {"a four-byte form", {{{0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"}, {{'z'}, u"z"}}},
      {"an ill-formed byte", {{{0xFF}, u"\uFFFD"}, {{'z'}, u"z"}}},
      {"the terminator", {{{0}, u""}, {{'z'}, u"z"}}},
  };
  for (const Tail& t : tails) {
    for (std::size_t run = 0; run <= 20; ++run) {
      std::vector<Piece> pieces;
      for (std::size_t k = 0; k < run; ++k) pieces.push_back({{uint8_t('a' + k)}, {char16_t('a' + k)}});
      pieces.insert(pieces.end(), t.pieces.begin(), t.pieces.end());
      Bytes field;
      for (const Piece& p : pieces) field.insert(field.end(), p.bytes.begin(), p.bytes.end());
      for (std::size_t size = 1; size <= field.size() + 2; ++size) {
        std::u16string text;
        for (const Piece& p : pieces) {
          if (p.units.empty() || text.size() + p.units.size() > size - 1) break;
          text += p.units;
        }
        std::vector<char16_t> want(text.begin(), text.end());
        want.resize(size, 0);
        std::vector<char16_t> out(size, u'#');
        DecodeUtf8Field(field, out);
        EXPECT_EQ(out, want) << t.what << ", run " << run << ", room " << size;
      }
    }
  }
}

Bytes Encode(const std::u16string& text, std::size_t size, uint8_t fill = 0xEE) {
  Bytes field(size, fill);
  EncodeUtf8Field(std::span<const char16_t>(text.c_str(), text.size() + 1), field);
  return field;
}

TEST(Utf8Field, EncodesWithTerminatorAndKeepsTheBytesAfterIt) {
  EXPECT_EQ(Encode(u"é€", 8), (Bytes{0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0, 0xEE, 0xEE}));
  EXPECT_EQ(Encode(u"\U0001F600", 6), (Bytes{0xF0, 0x9F, 0x98, 0x80, 0, 0xEE}));
  EXPECT_EQ(Encode(u"", 3), (Bytes{0, 0xEE, 0xEE}));
}

TEST(Utf8Field, EncodeCutsAtACodePointBoundary) {
  // 4 bytes of room: "é" (2) fits, the next "é" would end at byte 5.
  EXPECT_EQ(Encode(u"aéé", 5), (Bytes{'a', 0xC3, 0xA9, 0, 0xEE}));
  EXPECT_EQ(Encode(u"a\U0001F600", 5), (Bytes{'a', 0, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(Encode(u"abcdef", 4), (Bytes{'a', 'b', 'c', 0}));
}

TEST(Utf8Field, EncodeReplacesUnpairedSurrogates) {
  const std::u16string lone_high = {u'a', char16_t(0xD83D), u'b'};
  const std::u16string lone_low = {char16_t(0xDE00)};
  EXPECT_EQ(Encode(lone_high, 8), (Bytes{'a', 0xEF, 0xBF, 0xBD, 'b', 0, 0xEE, 0xEE}));
  EXPECT_EQ(Encode(lone_low, 4), (Bytes{0xEF, 0xBF, 0xBD, 0}));
}

TEST(Utf8Field, EncodeStopsAtTheEndOfAnUnterminatedText) {
  const char16_t text[3] = {u'x', u'y', u'z'};
  Bytes field(8, 0xEE);
  EXPECT_EQ(EncodeUtf8Field(text, field), 3u);
  EXPECT_EQ(field, (Bytes{'x', 'y', 'z', 0, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(ByteTextField, CopiesUpToTheTerminatorWithinBothSizes) {
  char out[4];
  DecodeByteTextField(Bytes{'A', 'B', 0, 'C'}, out);
  EXPECT_EQ(std::string(out), "AB");
  EXPECT_EQ(out[3], 0);
  DecodeByteTextField(Bytes{'A', 'B', 'C', 'D', 'E'}, out);  // no terminator: cut to fit one
  EXPECT_EQ(std::string(out), "ABC");
  const struct {
    Bytes field;
    std::size_t size;
    std::string text;
  } cases[] = {
      {{'A', 'B'}, 5, "AB"},               // no terminator: the field's end ends the text
      {{}, 3, ""},                         // no field at all
      {{0, 'A'}, 3, ""},                   // the terminator first
      {{'A', 'B', 'C'}, 1, ""},            // room for the terminator only
      {{'A', 'B', 'C', 0, 'D'}, 4, "ABC"}, // the terminator just fits
  };
  for (const auto& c : cases) {
    std::vector<char> room(c.size, '#');
    DecodeByteTextField(c.field, room);
    std::vector<char> want(c.text.begin(), c.text.end());
    want.resize(c.size, 0);
    EXPECT_EQ(room, want) << c.text << " in " << c.size;
  }

  Bytes field(4, 0xEE);
  EXPECT_EQ(EncodeByteTextField(std::span<const char>("XY", 3), field), 2u);
  EXPECT_EQ(field, (Bytes{'X', 'Y', 0, 0xEE}));
  EXPECT_EQ(EncodeByteTextField(std::span<const char>("LONGER", 7), field), 3u);
  EXPECT_EQ(field, (Bytes{'L', 'O', 'N', 0}));
}

}  // namespace
}  // namespace zem
