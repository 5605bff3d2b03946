/*
 * Pins down how text from an edit control becomes a stored value and how stored text is shown
 * again. Numbers take two steps, a saturating 64-bit parse and then a cut to the field's width;
 * byte text is upper-cased on request, mapped to code page 1252 and terminated inside its field.
 * UTF-16 text is bounded in units and in UTF-8 bytes, both when stored and while it is typed. Most
 * tests run a table of cases through non-fatal checks, so one failing row does not hide the rest,
 * and the tests share no state.
 */
#include "views/view_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "codecs/player_tables.h"

namespace zem {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Digits are read until the first character that is not one, and a text without digits gives 0
// rather than an error. Saturation matters for the cut that follows: a number one past kMax stays
// kMax instead of wrapping to a negative value.
TEST(ParseNumber, FollowsTheCGrammarAndSaturatesIn64Bits) {
  struct Case {
    const char16_t* text;
    int64_t value;
  };
  const Case cases[] = {
      {u"42", 42},
      {u" 42abc", 42},
      {u"\t\n\v\f\r 7", 7},
      {u"-5", -5},
      {u"+12", 12},
      {u"007", 7},
      {u"", 0},
      {u"abc", 0},
      {u"-", 0},
      {u"- 5", 0},  // no blank between sign and digits
      {u"0x1F", 0},  // base 10 only
      {u"1 2", 1},
      {u"\u00A05", 0},  // only the C locale's blanks are skipped
      {u"9223372036854775807", kMax},
      {u"9223372036854775808", kMax},
      {u"99999999999999999999", kMax},
      {u"-9223372036854775808", kMin},
      {u"-99999999999999999999", kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

// The cut is modulo 2 to the width: 300 in 8 bits is 300 - 256 = 44, and -5 is 256 - 5 = 251.
// Saturated input follows the same rule, so kMax, whose low bits are all ones, fills the field,
// while kMin, whose low 32 bits are zero, stores 0.
TEST(ParseNumber, CutToAFieldKeepsTheLowBits) {
  struct Case {
    const char16_t* text;
    int width;
    uint32_t stored;
  };
  const Case cases[] = {
      {u"99999999999999999999", 8, 0xFF},
      {u"99999999999999999999", 16, 0xFFFF},
      {u"99999999999999999999", 32, 0xFFFFFFFF},
      {u"-99999999999999999999", 32, 0},
      {u"-5", 8, 251},
      {u"-5", 32, 4294967291u},
      {u"300", 8, 44},
      {u"4294967296", 32, 0},
      {u"4294967295", 32, 4294967295u},
      {u" 42abc", 8, 42},
      {u"65537", 16, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutToWidth(ParseNumber(c.text), c.width), c.stored) << c.width << " " << c.stored;
  }
}

TEST(CodePage1252, EveryByteReadsAsACharacterAndWritesBackAsItself) {
  // Starts at 1 because a zero byte ends a byte text and so is never a character of it.
  for (int b = 1; b < 256; ++b) {
    const char16_t c = CharOfByte(static_cast<uint8_t>(b));
    ASSERT_EQ(ByteOfChar(c), std::optional<uint8_t>(static_cast<uint8_t>(b))) << b;
  }
  EXPECT_EQ(CharOfByte(0x80), u'\u20AC');
  EXPECT_EQ(CharOfByte(0x8A), u'\u0160');
  EXPECT_EQ(CharOfByte(0x9F), u'\u0178');
  EXPECT_EQ(CharOfByte(0x81), u'\u0081');  // undefined in the code page
  EXPECT_EQ(CharOfByte(0xE9), u'\u00E9');
}

// U+0080 has no byte because byte 0x80 already reads as the euro sign. U+2015 resembles the dash
// U+2014, which the code page does hold, but no look-alike is substituted.
TEST(CodePage1252, CharactersOutsideItHaveNoByte) {
  for (char32_t c : {U'\u0080', U'\u0100', U'\u03A9', U'\u4E2D', U'\U0001F600', U'\u2015'}) {
    EXPECT_FALSE(ByteOfChar(c).has_value()) << uint32_t(c);
  }
}

TEST(CodePage1252, UpperCaseStaysInTheCodePage) {
  struct Case {
    char32_t in, out;
  };
  const Case cases[] = {
      {U'a', U'A'},       {U'z', U'Z'},       {U'A', U'A'},           {U'5', U'5'},           {U' ', U' '},
      {U'\u00E9', U'\u00C9'} /* é */, {U'\u00FE', U'\u00DE'} /* þ */, {U'\u00F7', U'\u00F7'} /* ÷ */,
      {U'\u00FF', U'\u0178'} /* ÿ */, {U'\u0161', U'\u0160'} /* š */, {U'\u0153', U'\u0152'} /* œ */,
      {U'\u017E', U'\u017D'} /* ž */, {U'\u00DF', U'\u00DF'} /* ß */, {U'\u00B5', U'\u00B5'} /* µ */,
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCaseChar(c.in), c.out) << uint32_t(c.in);
    // The capital must still have a byte, or collecting a name in upper case would turn a storable
    // letter into "?". That is why the micro sign stays as it is: its Unicode capital is a Greek
    // letter outside the code page.
    EXPECT_TRUE(ByteOfChar(UpperCaseChar(c.in)).has_value()) << uint32_t(c.in);
  }
}

std::string Collected(std::u16string_view text, std::size_t capacity, LetterCase letter_case = LetterCase::Upper) {
  std::array<char, 21> field;
  // The filler makes bytes that the call leaves untouched visible; with a zeroed array the check
  // of the tail would pass unearned.
  field.fill('#');
  CollectByteText(text, capacity, letter_case, field);
  // Terminated inside the field, zeros after it.
  const std::size_t len = std::string(field.data(), field.size()).find('\0');
  EXPECT_NE(len, std::string::npos);
  for (std::size_t i = len; i < field.size(); ++i) EXPECT_EQ(field[i], 0) << i;
  return std::string(field.data(), len);
}

TEST(CollectByteText, UpperCasesConvertsAndTerminates) {
  EXPECT_EQ(Collected(u"van dijk 4", 20), "VAN DIJK 4");
  EXPECT_EQ(Collected(u"m\u00FCller", 20), "M\xDCLLER");            // ü -> Ü
  EXPECT_EQ(Collected(u"\u03A9mega", 20), "?MEGA");                 // no Greek in the code page
  EXPECT_EQ(Collected(u"a\U0001F600b", 20), "A?B");                 // one character, one "?"
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Collected(u"a\xD800" u"b", 20), "A?B");                 // an unpaired surrogate
  EXPECT_EQ(Collected(u"\u20AC", 20), "\x80");                      // the euro sign has its byte
  EXPECT_EQ(Collected(u"abc", 20, LetterCase::Keep), "abc");
  EXPECT_EQ(Collected(u"", 20), "");
}

TEST(CollectByteText, TakesAtMostTheEditionsCapacity) {
  // Longer than the capacity of every edition listed, so the length of the result is the capacity
  // itself.
  const std::u16string long_name(30, u'x');
  struct Case {
    int edition;
    std::size_t length;
  };
  const Case cases[] = {{16, 15}, {17, 17}, {18, 17}, {19, 17}, {20, 20}, {21, 20}};
  for (const Case& c : cases) {
    const std::size_t capacity = static_cast<std::size_t>(ShirtNameCapacity(c.edition));
    EXPECT_EQ(capacity, c.length) << c.edition;
    EXPECT_EQ(Collected(long_name, capacity), std::string(c.length, 'X')) << c.edition;
  }
  // A capacity beyond the field still leaves room for the terminator.
  EXPECT_EQ(Collected(long_name, 100), std::string(20, 'X'));
  // The abbreviation's three.
  EXPECT_EQ(Collected(u"abcd", 3), "ABC");
}

// The B behind the zero must not appear, and the second array has no zero at all, so only its size
// can end the read.
TEST(ShowByteText, StopsAtTheTerminatorOrTheEnd) {
  const char with_nul[5] = {'A', '\x80', 0, 'B', 0};
  EXPECT_EQ(ShowByteText(with_nul), u"A\u20AC");
  const char full[3] = {'X', 'Y', 'Z'};
  EXPECT_EQ(ShowByteText(full), u"XYZ");
}

// Both bounds apply and the tighter one decides: three é at 2 bytes each under a limit of 5 keep
// two, since a third would need 6. A zero unit also ends the text, which is why the last case is
// built with an explicit length.
TEST(CutText, BoundsUnitsAndUtf8BytesWithoutSplittingAPair) {
  struct Case {
    std::u16string text;
    std::size_t units, bytes;
    std::u16string cut;
  };
  const Case cases[] = {
      {std::u16string(50, u'a'), 45, 45, std::u16string(45, u'a')},
      {u"abc", 45, 45, u"abc"},
      {u"\u00E9\u00E9\u00E9", 10, 5, u"\u00E9\u00E9"},                     // 2 bytes each
      {u"ab\U0001F600", 3, 100, u"ab"},                                      // the pair does not fit
      {u"ab\U0001F600", 4, 100, u"ab\U0001F600"},
      {u"ab\U0001F600", 4, 5, u"ab"},                                        // 4 UTF-8 bytes
      {u"a\xDC00z", 10, 4, u"a\xDC00"},                                      // an unpaired one: 3 bytes
      {std::u16string(u"ab\0cd", 5), 10, 10, u"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(CutText(c.text, c.units, c.bytes), c.cut);
}

TEST(StoreText, TerminatesAndZeroFills) {
  std::array<char16_t, 6> field;
  field.fill(u'#');
  StoreText(u"abcdefgh", field);
  EXPECT_EQ(TerminatedText(field), u"abcde");
  EXPECT_EQ(field[5], 0);
  // Stored over the longer text from before, so the old c, d and e have to be cleared as well.
  StoreText(u"ab", field);
  EXPECT_EQ(TerminatedText(field), u"ab");
  for (std::size_t i = 2; i < field.size(); ++i) EXPECT_EQ(field[i], 0);
  StoreText(u"abcd\U0001F600", field);  // the pair would need units 4 and 5
  EXPECT_EQ(TerminatedText(field), u"abcd");
}

// What an edit takes of a typed or pasted text: the room left in units and
// in UTF-8 bytes, never half a pair, and only the characters accepted.
TEST(FitTypedText, KeepsToTheRoomLeftAndTheAcceptedCharacters) {
  // It captures nothing, so the unary plus in the table can turn it into a plain function pointer
  // for the limit.
  const auto digitsOnly = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  struct Case {
    TextLimit limit;
    const char16_t* kept;
    const char16_t* inserted;
    const char16_t* taken;
  };
  // A bound of 0 means no bound. Refused characters are skipped and use no room: with 4 units and
  // "1" kept, "a2b3c4d5" gives 2, 3 and 4, and the 5 no longer fits.
  const Case cases[] = {
      {{5, 5}, u"abc", u"defg", u"de"},
      {{5, 5}, u"abcde", u"f", u""},
      {{5, 5}, u"abcdef", u"g", u""},  // already beyond the bound
      {{10, 6}, u"ab", u"\u00E9\u00E9 \u00E9", u"\u00E9\u00E9"},  // 2 + 2 x 2 bytes
      {{10, 7}, u"ab", u"\u00E9\u00E9\u00E9", u"\u00E9\u00E9"},  // a third would need 8
      {{10, 7}, u"ab", u"\u00E9\u00E9x\u00E9", u"\u00E9\u00E9x"},
      {{10, 6}, u"abcd", u"\U0001F600", u""},
      {{10, 8}, u"abcd", u"\U0001F600x", u"\U0001F600"},
      {{3, 0}, u"a", u"\U0001F600\U0001F600", u"\U0001F600"},  // units: the second pair would make 5
      {{2, 0}, u"a", u"\U0001F600", u""},                      // never half a pair
      {{0, 0}, u"", u"any length at all", u"any length at all"},
      {{0, 4}, u"", u"\u00E9\u00E9\u00E9", u"\u00E9\u00E9"},
      {{4, 0, +digitsOnly}, u"1", u"a2b3c4d5", u"234"},
      {{0, 0, +digitsOnly}, u"", u"x", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitTypedText(c.limit, c.kept, c.inserted), std::u16string(c.taken))
        << c.limit.units << " " << c.limit.utf8_bytes << " " << std::u16string_view(c.kept).size();
  }
}

}  // namespace
}  // namespace zem
