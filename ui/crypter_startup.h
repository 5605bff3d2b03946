// Binding the crypter library at start-up and releasing it at close: the one
// place where the editor meets the crypter binding of editfile/.
#pragma once

#include <optional>
#include <string>

namespace zem {

struct App;

// Nothing on success, else the message to show.
std::optional<std::string> BindCrypterAtStartup(App& app);
void ReleaseCrypterAtClose(App& app);

}  // namespace zem
