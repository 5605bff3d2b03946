// Opening an EDIT file whose edition is not known (a file given on the
// command line, dropped on the window, chosen from the recent files): each
// edition's key is tried in turn, newest first. The crypter refuses a file of
// another edition, so the first edition that opens the file is its own.
#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "editfile/editor_state.h"
#include "editfile/load_error.h"
#include "editfile/open_save.h"
#include "model/edition.h"

namespace zem {

// The editions in the order an open of an unknown edition tries them.
std::array<int, kEditionCount> EditionsNewestFirst();

struct EditionFound {
  // The edition that opened the file. On failure the edition whose refusal is
  // reported, or 0 when the file could not be read at all.
  int edition = 0;
  // The edition's key decrypted the file (it opened, or its tables then failed).
  bool decrypted = false;
  std::optional<LoadError> error;  // none: the file is open in `st`
};

// OpenEditFile with each edition, newest first, until one opens the file.
// When none does, the most telling refusal is returned: a file that one key
// decrypted but whose tables are broken over any decrypt failure; a file the
// crypter calls cut short, damaged or foreign over "another edition"; either
// over a library that lacks a key. Ties go to the newer edition. A file that
// cannot be read is reported at once (every edition would say the same).
// On failure the state is released and keeps the reported edition.
// The file is read once for all the editions tried.
EditionFound OpenEditFileAnyEdition(EditorState& st, const std::filesystem::path& path);

// The same on a file that may have been read already; afterwards `file`
// holds its bytes (when they could be read), for a caller that needs them too.
EditionFound OpenEditFileAnyEdition(EditorState& st, EditFileBytes& file);

}  // namespace zem
