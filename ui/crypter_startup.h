// Binding the crypter library at start-up and releasing it at close: the one
// place where the editor meets the crypter binding of editfile/.
#pragma once

#include <optional>
#include <string>

namespace zem {

struct CrypterLibrary;
struct EditorState;

// Nothing on success, else the message to show.
std::optional<std::string> BindCrypterAtStartup(CrypterLibrary& lib, EditorState& state);
void ReleaseCrypterAtClose(CrypterLibrary& lib, EditorState& state);

}  // namespace zem
