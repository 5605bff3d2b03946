#include "editfile/open_any_edition.h"

#include "crypter/pesx_crypter.h"
#include "editfile/open_save.h"

namespace zem {
namespace {

// How much a refusal tells about the file; the higher, the more.
enum class Telling {
  Library = 1,       // the library could not try (no key, no descriptor, its own fault)
  AnotherEdition,    // the file is another edition's, or the library does not say why it refused
  AboutTheFile,      // cut short, damaged, not an EDIT file, a later format
  Decrypted,         // the key fits; the file's tables are broken
};

Telling HowTelling(const LoadError& e) {
  switch (e.kind) {
    case LoadErrorKind::CountBeyondRoom:
    case LoadErrorKind::TableBeyondNext:
    case LoadErrorKind::TableBeyondData:
    case LoadErrorKind::DataLengthUnknown: return Telling::Decrypted;
    case LoadErrorKind::DecryptFailed:
      if (!e.decrypt_status) return Telling::AnotherEdition;
      switch (*e.decrypt_status) {
        case PESX_WRONG_EDITION: return Telling::AnotherEdition;
        case PESX_TOO_SHORT:
        case PESX_NOT_EDIT_FILE:
        case PESX_UNKNOWN_VERSION:
        case PESX_LENGTH_MISMATCH:
        case PESX_DAMAGED: return Telling::AboutTheFile;
        default: return Telling::Library;
      }
    default: return Telling::Library;
  }
}

// Failures that come before any key is used: every edition would give the same.
bool SameForEveryEdition(const LoadError& e) {
  return e.kind == LoadErrorKind::FileUnreadable || e.kind == LoadErrorKind::FileTooLarge ||
         e.kind == LoadErrorKind::OutOfMemory;
}

}  // namespace

std::array<int, kEditionCount> EditionsNewestFirst() {
  std::array<int, kEditionCount> order{};
  for (int i = 0; i < kEditionCount; ++i) order[static_cast<std::size_t>(i)] = kEditions[kEditionCount - 1 - i].edition;
  return order;
}

EditionFound OpenEditFileAnyEdition(EditorState& st, const std::filesystem::path& path) {
  EditFileBytes file(path);
  return OpenEditFileAnyEdition(st, file);
}

EditionFound OpenEditFileAnyEdition(EditorState& st, EditFileBytes& file) {
  EditionFound best;
  // The file is read once, by the first edition that gets as far as reading
  // it; every other key is tried on the same bytes.
  for (const int edition : EditionsNewestFirst()) {
    std::optional<LoadError> e = OpenEditFile(st, file, edition);
    if (!e) return {edition, true, std::nullopt};
    if (SameForEveryEdition(*e)) {
      best = {0, false, std::move(e)};
      break;
    }
    if (!best.error || HowTelling(*e) > HowTelling(*best.error)) {
      best = {edition, HowTelling(*e) == Telling::Decrypted, std::move(e)};
    }
  }
  ReleaseFile(st);
  if (best.edition != 0) st.edition = best.edition;
  return best;
}

}  // namespace zem
