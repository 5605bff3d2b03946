#include "ui/crypter_startup.h"

#include "ui/window_state.h"

namespace zem {

// The crypter binding (editfile/crypter_binding.h) is wired here:
//   return BindCrypter(DefaultCrypterPath(), <the state's CrypterLibrary>);
// It loads "lib\libpesXcrypter.dll" relative to the working folder and returns
// "Failed to load libpesXcrypter.dll" or "Failed to load <export>". Until it
// is wired, start-up goes on without a library.
std::optional<std::string> BindCrypterAtStartup(App&) { return std::nullopt; }

// ... and unloaded here when the main window closes.
void ReleaseCrypterAtClose(App&) {}

}  // namespace zem
