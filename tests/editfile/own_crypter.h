// The project's own crypter library, bound once for every test of the
// program that asks for it.
#pragma once

#include <gtest/gtest.h>

#include "editfile/crypter_binding.h"

namespace zem::test {

inline const CrypterLibrary& OwnCrypter() {
  static CrypterLibrary lib;
  static const bool bound = [] {
    auto failure = BindCrypter(DefaultCrypterPath(), lib);
    EXPECT_FALSE(failure.has_value()) << *failure;
    return !failure;
  }();
  (void)bound;
  return lib;
}

}  // namespace zem::test
