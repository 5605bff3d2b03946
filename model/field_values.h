// Comparing the fields of the records: numbers and arrays of them compare
// whole, texts up to their terminator (what follows it is not part of the text).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace zem {

template <class T>
bool SameNumbers(const T& x, const T& y) {
  if constexpr (std::is_array_v<T>) {
    return std::equal(std::begin(x), std::end(x), std::begin(y));
  } else {
    return x == y;
  }
}

template <class C, std::size_t N>
bool SameText(const C (&x)[N], const C (&y)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (x[i] != y[i]) return false;
    if (x[i] == 0) return true;
  }
  return true;
}

}  // namespace zem
