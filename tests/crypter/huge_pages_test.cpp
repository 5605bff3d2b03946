#include "crypter/huge_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace pesx {
namespace {

constexpr std::size_t kPiece = BringInAhead::kPieceBytes;
constexpr uint8_t kUnwritten = 0xAA;

// Whether every byte of [from, to) still holds `value`.
bool Holds(const std::vector<uint8_t>& m, std::size_t from, std::size_t to, uint8_t value) {
  return std::all_of(m.begin() + static_cast<std::ptrdiff_t>(from), m.begin() + static_cast<std::ptrdiff_t>(to),
                     [value](uint8_t b) { return b == value; });
}

// Pieces are brought in from the back, one a call, and a piece the writer
// has reached is never written by another thread: those bytes keep what
// they hold.
TEST(BringInAhead, TakesPiecesFromTheBackAndLeavesTheWritersAlone) {
  std::vector<uint8_t> m(4 * kPiece + 100, kUnwritten);  // five pieces, the last a short one
  BringInAhead ahead(m.data(), m.size());

  ASSERT_TRUE(ahead.BringInOne());
  EXPECT_FALSE(Holds(m, 4 * kPiece, m.size(), kUnwritten));  // brought in: a zero in each page
  EXPECT_EQ(m.back(), 0);
  EXPECT_TRUE(Holds(m, 0, 4 * kPiece, kUnwritten));

  ahead.ReadyFor(2 * kPiece + 1);  // the writer's: pieces 0, 1 and 2
  for (std::size_t i = 0; i < 2 * kPiece + 1; ++i) m[i] = 0x55;

  ASSERT_TRUE(ahead.BringInOne());  // piece 3, still nobody's
  EXPECT_FALSE(Holds(m, 3 * kPiece, 4 * kPiece, kUnwritten));
  EXPECT_EQ(m[4 * kPiece - 1], 0);

  EXPECT_FALSE(ahead.BringInOne());  // piece 2 is the writer's
  EXPECT_TRUE(Holds(m, 0, 2 * kPiece + 1, 0x55));
  EXPECT_TRUE(Holds(m, 2 * kPiece + 1, 3 * kPiece, kUnwritten));
  EXPECT_FALSE(ahead.BringInOne());

  ahead.ReadyFor(m.size());  // pieces 3 and 4 are in: no waiting
}

// With threads bringing pieces in while the writer writes, nothing the
// writer wrote changes afterwards. The memory is fresh in every round (not
// cleared first), so that bringing a piece in takes long enough for the
// writer to reach it meanwhile.
TEST(BringInAhead, WhatTheWriterWritesStaysWhileOthersBringPiecesIn) {
  constexpr std::size_t kSize = 12 * kPiece + 4096 + 7;
  std::vector<uint8_t> written(kSize);
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i * 7 + 1);
  for (int round = 0; round < 4; ++round) {
    const std::unique_ptr<uint8_t[]> m(new uint8_t[kSize]);
    BringInAhead ahead(m.get(), kSize);
    std::vector<std::thread> others;
    for (int k = 0; k < 3; ++k) {
      others.emplace_back([&ahead] {
        while (ahead.BringInOne()) {
        }
      });
    }
    constexpr std::size_t kStep = 64 * 1024 + 3;
    for (std::size_t done = 0; done < kSize;) {
      const std::size_t end = std::min(kSize, done + kStep);
      ahead.ReadyFor(end);
      std::memcpy(m.get() + done, written.data() + done, end - done);
      done = end;
    }
    for (std::thread& t : others) t.join();
    ASSERT_EQ(std::memcmp(m.get(), written.data(), kSize), 0) << "round " << round;
  }
}

TEST(BringInAhead, NoMemoryHasNoPieces) {
  BringInAhead none(nullptr, 1000);
  EXPECT_FALSE(none.BringInOne());
  none.ReadyFor(1000);
  BringInAhead empty(reinterpret_cast<void*>(16), 0);
  EXPECT_FALSE(empty.BringInOne());
  empty.ReadyFor(0);
}

}  // namespace
}  // namespace pesx
