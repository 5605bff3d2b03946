// Helpers shared by the crypter tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

namespace zem::crypter_test {

// A stand-in library built beside the tests; `relative` is under the working folder.
inline std::filesystem::path TestLibrary(const char* relative) {
  return (std::filesystem::current_path() / relative).make_preferred();
}

inline std::vector<uint8_t> RandomBytes(std::size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < n; i += 4) {
    const uint32_t r = rng();
    for (std::size_t j = i; j < n && j < i + 4; ++j) v[j] = static_cast<uint8_t>(r >> (8 * (j - i)));
  }
  return v;
}

}  // namespace zem::crypter_test
