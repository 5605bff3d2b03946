// Opening an EDIT file into the editor state and saving it back: the steps that
// need no window. The window adds its dialogs, the page adjustments and the
// list and combo around these.
#pragma once

#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "editfile/load_error.h"
#include "editfile/editor_state.h"

namespace zem {

// Files above this size are refused before anything is allocated for them.
inline constexpr uint64_t kMaxEditFileSize = uint64_t{256} << 20;

// Releases the open file, sets the edition, creates the edition's descriptor,
// reads and decrypts the file, checks every table against its room, the next
// table and the decrypted data, decodes all tables and links the players to
// their squads. On failure the state is released (no file open) and the
// failure returned; `edition` keeps the requested value.
std::optional<LoadError> OpenEditFile(EditorState& st, const std::filesystem::path& path, int edition);

// A file that several opens try in turn (each edition's, when the edition is
// not known): read once, by the first open that gets as far as reading it,
// and kept for the others, which hand the same bytes to the crypter library
// (CrypterSession::DecryptCopyOf). A failed read is kept too.
struct EditFileBytes {
  explicit EditFileBytes(std::filesystem::path file) : path(std::move(file)) {}
  std::filesystem::path path;
  bool read = false;               // the file has been read (or its read failed)
  std::span<const uint8_t> bytes;  // the whole file, once read (in `block`)
  std::optional<LoadError> error;  // why it could not be read
  struct Free {
    void operator()(uint8_t* p) const noexcept { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> block;  // on huge pages where there are any
};

// OpenEditFile on the file's bytes, read at most once for all the opens
// given the same EditFileBytes. Failures and the state afterwards as there.
std::optional<LoadError> OpenEditFile(EditorState& st, EditFileBytes& file, int edition);

// Encodes every changed record over its own entry of the decrypted data,
// encrypts the data, decrypts the encrypted bytes back in a session of their
// own and requires exactly the data again (SavedBytesDiffer otherwise), and
// writes them to `path` through a temporary file that replaces the target only
// when all bytes are on disk (see WriteFileReplacing: links are followed,
// permissions kept). On failure the file at `path` and the decrypted data
// are as they were; a failed write's detail gives the system's reason.
std::optional<LoadError> SaveEditFile(EditorState& st, const std::filesystem::path& path);

struct SaveOutcome {
  std::optional<LoadError> backup;  // the backup copy failed
  std::optional<LoadError> save;    // the save failed or was not made; the old file is intact
};

// What a save does when the backup it owes could not be made. The window
// saves anyway (the user has chosen the file and sees the failure); a script
// must not overwrite a file that no longer has a copy.
enum class WhenBackupFails { SaveAnyway, DoNotSave };

// The save command without its dialog: when `path` exists and a backup is due,
// copies it to `path` + ".BACKUP" first (clearing backupPending only when the
// copy is made), then saves; with DoNotSave a failed backup leaves `path`
// unwritten and `save` says so. The backup keeps the permissions of the file
// it copies.
SaveOutcome SaveWithBackup(EditorState& st, const std::filesystem::path& path,
                           WhenBackupFails when_backup_fails = WhenBackupFails::SaveAnyway);

std::filesystem::path BackupPathOf(const std::filesystem::path& path);

}  // namespace zem
