// Checking an entry's field table: which row owns each bit of the entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zem {

class BitOwners {
 public:
  explicit BitOwners(std::size_t entry_bytes) : owner_(entry_bytes * 8, -1) {}

  // Claims `count` bits from bit `from` for row `who`; false when they reach
  // outside the entry or another row already owns one of them.
  bool Claim(std::size_t from, std::size_t count, int who) {
    if (from + count > owner_.size()) return false;
    for (std::size_t b = from; b < from + count; ++b) {
      if (owner_[b] != -1) return false;
      owner_[b] = who;
    }
    return true;
  }

 private:
  std::vector<int> owner_;
};

// The fault of one packed row (start bit, width, room in its record field, its
// bits inside the entry and owned by no other row), or empty.
inline std::string CheckPackedRow(const char* name, uint16_t byte, uint8_t bit, uint8_t width,
                                  std::size_t slot_bytes, BitOwners& owners, int row) {
  const std::string what = std::string(name) + " at " + std::to_string(byte) + "." + std::to_string(bit);
  if (bit > 7 || width < 1 || width > 32) return what + ": bad start bit or width";
  if (width > slot_bytes * 8) return what + ": wider than its record field";
  if (!owners.Claim(std::size_t{byte} * 8 + bit, width, row)) return what + ": outside the entry or overlapping another field";
  return {};
}

}  // namespace zem
