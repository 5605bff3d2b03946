#include "editfile/open_save.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "editfile/fault_seam.h"
#include "editfile/file_io.h"
#include "crypter/huge_pages.h"

namespace zem {
namespace {

LoadError Fail(LoadErrorKind kind, std::string detail) { return LoadError{kind, std::move(detail)}; }

// A decrypt that left no data is reported once, with the library's own
// reason where it gives one.
LoadError FromCrypter(CrypterFailure f, std::optional<int> decrypt_status = std::nullopt) {
  switch (f) {
    case CrypterFailure::NullDescriptor: return Fail(LoadErrorKind::NoDescriptor, "");
    case CrypterFailure::KeyNotFound: return Fail(LoadErrorKind::KeyNotFound, "");
    case CrypterFailure::NullData:
      return LoadError{LoadErrorKind::DecryptFailed, DecryptReason(decrypt_status), decrypt_status};
    case CrypterFailure::InputTooLarge: return Fail(LoadErrorKind::FileTooLarge, DescribeCrypterFailure(f));
    case CrypterFailure::EmptyEncryptResult: return Fail(LoadErrorKind::EncryptFailed, DescribeCrypterFailure(f));
    case CrypterFailure::LibraryException:
    case CrypterFailure::Unsupported: break;
  }
  return Fail(LoadErrorKind::CrypterFault, DescribeCrypterFailure(f));
}

// A failed file step: what failed, why (the system's words, when known) and on which file.
LoadError FromFileIo(LoadErrorKind kind, FileIoError e, const std::filesystem::path& path,
                     const std::string& reason = {}) {
  std::string detail = Describe(e);
  if (!reason.empty()) detail += " (" + reason + ")";
  return Fail(kind, detail + ": " + path.string());
}

// The decrypted bytes as a span. When the library tells their length, all of
// them. Otherwise only what is known to be there counts, and of it no more
// than the tables of the file's counts need: the decoders then refuse a file
// whose tables would reach past it. A library that tells no length and keeps
// its data where the session cannot see its end gives nothing to bound a read
// by, so its file is refused rather than read.
std::optional<LoadError> ReachData(EditorState& st, const EditionLayout& layout) {
  const DecryptedData d = st.session.Data();
  if (d.data == nullptr) return Fail(LoadErrorKind::DecryptFailed, "no decrypted data");
  if (d.length) {
    st.data = d.bytes();
    return std::nullopt;
  }
  if (d.provable == 0) {
    return Fail(LoadErrorKind::DataLengthUnknown,
                "its data lies outside the file it was given; a library that exports getDecryptedLength is needed");
  }
  std::span<uint8_t> known = d.provable_bytes();
  if (const std::optional<FileCounts> counts = ReadCounts(layout, known)) {
    const uint64_t need = DataSizeNeeded(layout, counts->players, counts->teams);
    if (need < known.size()) known = known.first(static_cast<std::size_t>(need));
  }
  st.data = known;
  return std::nullopt;
}

// A file that cannot be read, as the open reports it.
LoadError Unreadable(FileIoError e, const std::filesystem::path& path) {
  return FromFileIo(e == FileIoError::TooLarge     ? LoadErrorKind::FileTooLarge
                    : e == FileIoError::OutOfMemory ? LoadErrorKind::OutOfMemory
                                                    : LoadErrorKind::FileUnreadable,
                    e, path);
}

// Reads the file and decrypts it in the open session: into the library's
// room when it has one, else handed over whole.
std::optional<LoadError> ReadAndDecrypt(EditorState& st, const std::filesystem::path& path) {
  if (st.session.DecryptsInRoom()) {
    // The file is read into the library's room and decrypted where it lies:
    // one buffer of its size, not two.
    std::optional<CrypterFailure> room_failure;
    const auto room = [&](uint64_t size) -> std::span<uint8_t> {
      CrypterResult<std::span<uint8_t>> r = st.session.ReserveFileRoom(size);
      if (!r.ok()) room_failure = r.failure;
      return r.ok() ? r.value : std::span<uint8_t>();
    };
    const FileIoError e = ReadWholeFileInto(path, kMaxEditFileSize, room);
    if (room_failure) return FromCrypter(*room_failure);
    if (e != FileIoError::None) return Unreadable(e, path);
    if (auto f = st.session.DecryptFileRoom()) return FromCrypter(*f, st.session.decrypt_status());
  } else {
    std::vector<uint8_t> file;
    if (const FileIoError e = ReadWholeFile(path, kMaxEditFileSize, file); e != FileIoError::None) {
      return Unreadable(e, path);
    }
    if (auto f = st.session.Decrypt(std::move(file))) return FromCrypter(*f, st.session.decrypt_status());
  }
  return std::nullopt;
}

// The same from bytes read once for several opens.
std::optional<LoadError> DecryptBytes(EditorState& st, EditFileBytes& file) {
  if (!file.read) {
    file.read = true;
    // Into memory of its own, every byte of which the read writes: no
    // zeroing first, and huge pages where the system has them.
    std::size_t got = 0;
    const auto room = [&file, &got](uint64_t size) -> std::span<uint8_t> {
      file.block.reset(static_cast<uint8_t*>(pesx::AllocateBig(static_cast<std::size_t>(size))));
      if (!file.block) return {};
      got = static_cast<std::size_t>(size);
      return std::span<uint8_t>(file.block.get(), got);
    };
    if (const FileIoError e = ReadWholeFileInto(file.path, kMaxEditFileSize, room); e != FileIoError::None) {
      file.block.reset();
      file.error = Unreadable(e, file.path);
    } else {
      file.bytes = std::span<const uint8_t>(file.block.get(), got);
    }
  }
  if (file.error) return file.error;
  if (auto f = st.session.DecryptCopyOf(file.bytes)) return FromCrypter(*f, st.session.decrypt_status());
  return std::nullopt;
}

std::optional<LoadError> Open(EditorState& st, const std::filesystem::path& path, EditFileBytes* bytes,
                              const EditionLayout& layout, DecodedDatabase& db) {
  if (st.crypter == nullptr) return Fail(LoadErrorKind::NoDescriptor, "no crypter library is bound");
  if (auto f = st.session.Open(*st.crypter, layout.edition)) return FromCrypter(*f);
  // A file read and decrypted here gets its player records made meanwhile.
  std::optional<RecordsMadeAhead> ahead;
  if (bytes == nullptr) ahead.emplace(layout);
  if (auto e = bytes != nullptr ? DecryptBytes(st, *bytes) : ReadAndDecrypt(st, path)) return e;
  if (auto e = ReachData(st, layout)) return e;

  if (auto e = DecodeImage(layout, st.data, db, ahead ? &*ahead : nullptr)) return e;
  st.players = std::move(db.players);
  st.teams = std::move(db.teams);
  return std::nullopt;
}

// Either open: from the file at `path`, or from `bytes` when given.
std::optional<LoadError> OpenFrom(EditorState& st, const std::filesystem::path& path, EditFileBytes* bytes,
                                  int edition) {
  ReleaseFile(st);
  st.edition = edition;
  const EditionLayout* layout = LayoutOf(edition);
  if (layout == nullptr) return Fail(LoadErrorKind::UnknownEdition, "edition " + std::to_string(edition));
  std::optional<LoadError> e;
  DecodedDatabase db;
  try {
    e = Open(st, path, bytes, *layout, db);
  } catch (const std::bad_alloc&) {
    e = Fail(LoadErrorKind::OutOfMemory, "not enough memory for the file");
  }
  if (e) {
    ReleaseFile(st);
  } else {
    MarkSaved(st, path, std::move(db.player_changed), std::move(db.teams_copy));
  }
  return e;
}

}  // namespace

std::optional<LoadError> OpenEditFile(EditorState& st, const std::filesystem::path& path, int edition) {
  return OpenFrom(st, path, nullptr, edition);
}

std::optional<LoadError> OpenEditFile(EditorState& st, EditFileBytes& file, int edition) {
  return OpenFrom(st, file.path, &file, edition);
}

namespace {

// Decrypts a copy of `file` in a session of its own and requires `data` back,
// byte for byte: bytes that would not open again never replace a file.
std::optional<LoadError> CheckDecryptsBack(const CrypterLibrary& lib, int edition, std::span<const uint8_t> file,
                                           std::span<const uint8_t> data) {
  const auto differ = [](std::string why) { return Fail(LoadErrorKind::SavedBytesDiffer, std::move(why)); };
  CrypterSession check;
  if (auto f = check.Open(lib, edition)) return differ(DescribeCrypterFailure(*f));
  std::optional<CrypterFailure> f = CrypterFailure::NullData;
  if (FaultAt(FaultCall::VerifyDecrypt) == FaultAction::None) f = check.Decrypt({file.begin(), file.end()});
  if (f) {
    std::string why = std::string("they could not be decrypted: ") + DescribeCrypterFailure(*f);
    const char* reason = DecryptReason(check.decrypt_status());
    if (*reason != '\0') why += std::string(" (") + reason + ")";
    return differ(why);
  }
  const std::span<const uint8_t> back = check.Data().provable_bytes();
  if (back.size() < data.size()) {
    return differ("they decrypt to " + std::to_string(back.size()) + " known bytes of the " +
                  std::to_string(data.size()) + " saved");
  }
  if (data.empty() || std::memcmp(back.data(), data.data(), data.size()) == 0) return std::nullopt;
  const auto at = std::mismatch(data.begin(), data.end(), back.begin()).first - data.begin();
  return differ("they decrypt to other bytes, the first at offset " + std::to_string(at));
}

// Encodes every changed record into the data, encrypts it, checks the bytes
// and writes them; MarkSaved once they are on disk.
std::optional<LoadError> EncodeAndWrite(EditorState& st, const EditionLayout& layout,
                                         const std::filesystem::path& path) {
  if (auto e = EncodeImage(layout, st.data, st.players, st.teams)) return e;
  CrypterResult<std::span<const uint8_t>> encrypted;
  if (FaultAt(FaultCall::Encrypt) == FaultAction::None) {
    encrypted = st.session.Encrypt();
  } else {
    encrypted.failure = CrypterFailure::EmptyEncryptResult;
  }
  if (!encrypted.ok()) {
    LoadError e = FromCrypter(*encrypted.failure);
    if (e.kind == LoadErrorKind::DecryptFailed) e.kind = LoadErrorKind::EncryptFailed;
    return e;
  }
  if (encrypted.value.empty()) return Fail(LoadErrorKind::EncryptFailed, "the crypter library returned no bytes");
  // What is checked is what is written: a copy, out of the library's hands.
  const std::vector<uint8_t> file(encrypted.value.begin(), encrypted.value.end());
  if (st.crypter == nullptr) return Fail(LoadErrorKind::NoDescriptor, "no crypter library is bound");
  if (auto e = CheckDecryptsBack(*st.crypter, st.edition, file, st.data)) return e;
  std::string reason;
  if (const FileIoError e = WriteFileReplacing(path, file, &reason); e != FileIoError::None) {
    return FromFileIo(LoadErrorKind::WriteFailed, e, path, reason);
  }
  MarkSaved(st, path);
  return std::nullopt;
}

}  // namespace

std::optional<LoadError> SaveEditFile(EditorState& st, const std::filesystem::path& path) {
  if (!FileIsOpen(st)) return Fail(LoadErrorKind::NoFileOpen, "");
  const EditionLayout* layout = LayoutOf(st.edition);
  if (layout == nullptr) return Fail(LoadErrorKind::UnknownEdition, "edition " + std::to_string(st.edition));
  // The decrypted data stays what the file on disk holds: a save that fails
  // after encoding puts the bytes back as they were.
  const std::vector<uint8_t> before(st.data.begin(), st.data.end());
  std::optional<LoadError> e = EncodeAndWrite(st, *layout, path);
  if (e) std::copy(before.begin(), before.end(), st.data.begin());
  return e;
}

std::filesystem::path BackupPathOf(const std::filesystem::path& path) {
  std::filesystem::path backup = path;
  backup += ".BACKUP";
  return backup;
}

SaveOutcome SaveWithBackup(EditorState& st, const std::filesystem::path& path, WhenBackupFails when_backup_fails) {
  SaveOutcome outcome;
  std::error_code ec;
  if (FileIsOpen(st) && st.backupPending && std::filesystem::exists(path, ec)) {
    std::vector<uint8_t> old;
    std::string reason;
    const std::filesystem::path backup = BackupPathOf(path);
    if (const FileIoError e = ReadWholeFile(path, kMaxEditFileSize, old, &reason); e != FileIoError::None) {
      outcome.backup = FromFileIo(LoadErrorKind::BackupFailed, e, path, reason);
      // The copy keeps the file's permissions: a private file has a private backup.
    } else if (const FileIoError w = WriteFileReplacing(backup, old, &reason, &path); w != FileIoError::None) {
      outcome.backup = FromFileIo(LoadErrorKind::BackupFailed, w, backup, reason);
    } else {
      st.backupPending = false;
    }
  }
  if (outcome.backup && when_backup_fails == WhenBackupFails::DoNotSave) {
    outcome.save = Fail(LoadErrorKind::BackupFailed, outcome.backup->detail + "; " + path.string() +
                                                          " was not written, so it keeps its only copy");
    return outcome;
  }
  outcome.save = SaveEditFile(st, path);
  return outcome;
}

}  // namespace zem
