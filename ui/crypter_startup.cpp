#include "ui/crypter_startup.h"

#include "editfile/crypter_binding.h"
#include "editfile/editor_state.h"

#include <filesystem>

namespace zem {

// Loads lib\libpesXcrypter.dll from the working folder (its absolute path, no
// search); the message is "Failed to load libpesXcrypter.dll" or
// "Failed to load <export>", then a line with the path that was tried, so the
// user sees which folder the library is wanted in.
std::optional<std::string> BindCrypterAtStartup(CrypterLibrary& lib, EditorState& state) {
  const std::filesystem::path path = DefaultCrypterPath();
  std::optional<std::string> failure = BindCrypter(path, lib);
  state.crypter = failure ? nullptr : &lib;
  if (failure) {
    const std::u8string where = path.u8string();
    *failure += "\nLooked for: " + std::string(where.begin(), where.end());
  }
  return failure;
}

// The open file's descriptor belongs to the library: it goes first.
void ReleaseCrypterAtClose(CrypterLibrary& lib, EditorState& state) {
  ReleaseFile(state);
  state.crypter = nullptr;
  UnbindCrypter(lib);
}

}  // namespace zem
