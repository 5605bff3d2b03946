/*
 * Checks reading and writing of bit fields that may straddle bytes, against worked values and by
 * writing back what was read. The cursor counts whole bytes only; the caller passes the start bit
 * within the current byte, and a call moves the cursor by (start + width) / 8.
 */
#include "codecs/bit_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;

struct ReadCase {
  const char* what;
  Bytes bytes;
  int start, width;
  uint32_t value;
  int moves;
};

TEST(BitCursor, ReadsTheWorkedExamples) {
  // Bits count from the low end and later bytes are more significant. In the first case 0x3CB5
  // shifted right by 3 and cut to 7 bits is 22, and 3 + 7 = 10 bits move the cursor one byte.
  const ReadCase cases[] = {
      {"start 3 width 7 spans two bytes", {0xB5, 0x3C, 0x81}, 3, 7, 22, 1},
      {"continues at bit 2 of the next byte", {0x3C, 0x81}, 2, 6, 15, 1},
      {"16 bits little-endian", {0xB5, 0x3C}, 0, 16, 15541, 2},
      {"start 4 width 9", {0xB5, 0x3C}, 4, 9, 459, 1},
      {"32 bits at bit 0", {0x78, 0x56, 0x34, 0x12}, 0, 32, 0x12345678u, 4},
      {"32 bits at bit 7 reach a fifth byte", {0x80, 0xFF, 0xFF, 0xFF, 0x7F}, 7, 32, 0xFFFFFFFFu, 4},
      {"1 bit at bit 7 ends its byte", {0x80}, 7, 1, 1, 1},
      {"1 bit at bit 6 stays in its byte", {0x40}, 6, 1, 1, 0},
  };
  for (const ReadCase& c : cases) {
    BitCursor cur{0};
    const Bytes before = c.bytes;
    EXPECT_EQ(ReadBits(c.start, c.width, cur, c.bytes), c.value) << c.what;
    EXPECT_EQ(cur.pos, c.moves) << c.what;
    EXPECT_EQ(c.bytes, before) << c.what;
  }
}

// Each start is where the previous field ended: 3 + 7 = 10 gives byte 1 bit 2, and 2 + 6 = 8 gives
// byte 2 bit 0.
TEST(BitCursor, ConsecutiveFieldsFormOneStream) {
  const Bytes data = {0xB5, 0x3C, 0x81};
  BitCursor cur{0};
  EXPECT_EQ(ReadBits(3, 7, cur, data), 22u);
  EXPECT_EQ(ReadBits(2, 6, cur, data), 15u);
  EXPECT_EQ(ReadBits(0, 8, cur, data), 0x81u);
  EXPECT_EQ(cur.pos, 3);
}

struct WriteCase {
  const char* what;
  Bytes before;
  uint32_t value;
  int start, width;
  Bytes after;
  int moves;
};

// In the first case 0101 lands at bits 6 and 7 and the next byte's bits 0 and 1, so 0xFF becomes
// 0x7F and 0x00 becomes 0x01.
TEST(BitCursor, WritesTheWorkedExamples) {
  const WriteCase cases[] = {
      {"only the low 4 bits of 0x55 land, neighbours kept", {0xFF, 0x00}, 0x55, 6, 4, {0x7F, 0x01}, 1},
      {"100 at bit 5 over zeros", {0x00, 0x00, 0x00}, 100, 5, 7, {0x80, 0x0C, 0x00}, 1},
      {"32 bits at bit 0", {0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, 0x01020304, 0, 32, {0x04, 0x03, 0x02, 0x01, 0xAA}, 4},
      {"a wider value keeps the bits around the field", {0xFF, 0xFF}, 0xFFFF0000u, 3, 6, {0x07, 0xFE}, 1},
  };
  for (const WriteCase& c : cases) {
    Bytes data = c.before;
    BitCursor cur{0};
    WriteBits(c.value, c.start, c.width, cur, data);
    EXPECT_EQ(data, c.after) << c.what;
    EXPECT_EQ(cur.pos, c.moves) << c.what;
  }
}

TEST(BitCursor, WriteTouchesOnlyTheBytesItReaches) {
  // The view ends where the field ends: a write that loaded or stored one byte
  // too many would be caught by the sanitizers and by the sentinel.
  std::vector<uint8_t> buffer = {0x00, 0x00, 0xEE};
  std::span<uint8_t> view(buffer.data(), 2);
  BitCursor cur{0};
  // 7 + 9 = 16 bits fill the view exactly.
  WriteBits(0x1FF, 7, 9, cur, view);
  EXPECT_EQ(buffer, (Bytes{0x80, 0xFF, 0xEE}));
  EXPECT_EQ(cur.pos, 2);
}

TEST(BitCursor, ReadingAndWritingBackChangesNothing) {
  // From byte 5 the widest reach is 7 + 32 = 39 bits, bytes 5 to 9, well inside the buffer.
  Bytes data(64);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  const Bytes before = data;
  for (int start = 0; start < 8; ++start) {
    for (int width = 1; width <= 32; ++width) {
      BitCursor r{5}, w{5};
      const uint32_t v = ReadBits(start, width, r, data);
      WriteBits(v, start, width, w, data);
      EXPECT_EQ(r.pos, w.pos);
      // Stops at the first mismatch, because the same bytes carry over into the next round.
      ASSERT_EQ(data, before) << "start " << start << " width " << width;
    }
  }
}

}  // namespace
}  // namespace zem
