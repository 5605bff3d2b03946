#include "ui/crypter_startup.h"

#include "editfile/crypter_binding.h"
#include "editfile/editor_state.h"

namespace zem {

// Loads lib\libpesXcrypter.dll from the working folder (its absolute path, no
// search); the message is "Failed to load libpesXcrypter.dll" or
// "Failed to load <export>".
std::optional<std::string> BindCrypterAtStartup(CrypterLibrary& lib, EditorState& state) {
  std::optional<std::string> failure = BindCrypter(DefaultCrypterPath(), lib);
  state.crypter = failure ? nullptr : &lib;
  return failure;
}

// The open file's descriptor belongs to the library: it goes first.
void ReleaseCrypterAtClose(CrypterLibrary& lib, EditorState& state) {
  ReleaseFile(state);
  state.crypter = nullptr;
  UnbindCrypter(lib);
}

}  // namespace zem
