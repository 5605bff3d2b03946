#include "ui/crypter_startup.h"

#include "editfile/crypter_binding.h"
#include "ui/window_state.h"

namespace zem {

// Loads lib\libpesXcrypter.dll from the working folder (its absolute path, no
// search); the message is "Failed to load libpesXcrypter.dll" or
// "Failed to load <export>".
std::optional<std::string> BindCrypterAtStartup(App& app) {
  std::optional<std::string> failure = BindCrypter(DefaultCrypterPath(), app.crypter);
  app.state.crypter = failure ? nullptr : &app.crypter;
  return failure;
}

// The open file's descriptor belongs to the library: it goes first.
void ReleaseCrypterAtClose(App& app) {
  ReleaseFile(app.state);
  app.state.crypter = nullptr;
  UnbindCrypter(app.crypter);
}

}  // namespace zem
