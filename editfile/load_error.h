// Why an EDIT file could not be opened or saved. Each kind has a stable number
// that the editor's failure message and zemedit's error output show; numbers
// are never reused or renumbered.
#pragma once

#include <optional>
#include <string>

namespace zem {

// X(name, code, text)
#define ZEM_LOAD_ERRORS(X)                                                                  \
  X(FileUnreadable, 1, "the file cannot be opened or read")                                \
  X(FileTooLarge, 2, "the file is too large to be an EDIT file")                           \
  X(OutOfMemory, 3, "not enough memory")                                                   \
  X(NoDescriptor, 4, "the crypter library could not create a descriptor")                  \
  X(KeyNotFound, 5, "the crypter library has no key for this edition")                     \
  X(DecryptFailed, 6, "the file could not be decrypted (another edition, or damaged)")     \
  X(CrypterFault, 7, "the crypter library failed")                                         \
  X(CountBeyondRoom, 8, "a count in the file is larger than its table's room")             \
  X(TableBeyondNext, 9, "a table reaches into the next table")                             \
  X(TableBeyondData, 10, "a table reaches past the end of the decrypted data")             \
  X(UnknownEdition, 11, "the edition is not one of PES16 to PES21")                        \
  X(DataLengthUnknown, 12, "the crypter library does not tell how long the decrypted data is") \
  X(NoFileOpen, 20, "no file is open")                                                     \
  X(EncodeFailed, 21, "the records could not be encoded into the file's tables")           \
  X(EncryptFailed, 22, "the crypter library could not encrypt the file")                   \
  X(WriteFailed, 23, "the file could not be written; the old file is unchanged")           \
  X(BackupFailed, 24, "the backup copy could not be made")                                 \
  X(SavedBytesDiffer, 25, "the saved bytes did not decrypt back to the data; the old file is unchanged")

enum class LoadErrorKind {
#define ZEM_LOAD_ERROR_ENUM(name, code, text) name = code,
  ZEM_LOAD_ERRORS(ZEM_LOAD_ERROR_ENUM)
#undef ZEM_LOAD_ERROR_ENUM
};

struct LoadError {
  LoadErrorKind kind;
  std::string detail;  // what exactly failed, for the user and for logs of zemedit
  // DecryptFailed from a library that gives a reason: its decrypt status
  // (another edition, cut short, damaged, ...; see DescribeDecryptStatus).
  std::optional<int> decrypt_status = std::nullopt;

  int code() const { return static_cast<int>(kind); }
};

const char* DescribeLoadError(LoadErrorKind kind);

}  // namespace zem
