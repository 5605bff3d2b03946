// The crypter library: binding it at start-up, and the calls that opening,
// saving and comparing files make through it.
//
// The library is loaded from one absolute path (DefaultCrypterPath: the file
// lib/libpesXcrypter.dll under the working folder; .so natively), never
// through the system's search order. It may be the project's own library or a
// user's own one that offers only the eight entry points:
//
//   createFileDescriptorOld/New()                     -> descriptor
//   destroyFileDescriptorOld/New(descriptor)
//   decryptWithKeyOld/New(descriptor, file, key)      the file's bytes, no length
//   encryptWithKeyOld/New(descriptor, &length, key)   -> encrypted bytes
//
// Editions 16 and 17 use the Old entry points, 18 to 21 the New ones
// (UsesOldCrypterApi, from the edition's facts). The
// program reads one member of a descriptor: the address of the decrypted
// data, its fifth pointer-sized word (byte 16 on 32-bit builds).
//
// The project's library also exports
//   getDecryptedLength(descriptor)                      -> length of the data
//   decryptWithKeyBounded(descriptor, file, length, key) -> status (0 = done)
//   setDecryptedData(descriptor, data, length)           -> status (0 = done)
//   reserveFileRoom(descriptor, length)                  -> room for a file
//   decryptFileRoomWithKey(descriptor, key)              -> status (0 = done)
// The session below hands such a library the file's length, so no read can
// pass the end of the file; a library without decryptWithKeyBounded gets the
// plain call. With the last two a file is read into the library's room and
// decrypted where it lies, one buffer of the file's size instead of two. Without getDecryptedLength the data's length is unknown and the
// caller bounds its reads by what the edition's layout needs.
//
// Everything runs on the caller's thread. Every call into the library is
// guarded: a C++ exception that comes out of it is caught and reported as
// CrypterFailure::LibraryException. (Faults that are not C++ exceptions, and
// exceptions that the toolchain cannot unwind across the library's boundary,
// cannot be caught here.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editfile/dynamic_library.h"
#include "model/edition.h"

namespace zem {

// The entry points as the program calls them (plain C, cdecl).
namespace crypter_abi {
using CreateDescriptor = void* (*)();
using DestroyDescriptor = void (*)(void* descriptor);
using Decrypt = void (*)(void* descriptor, uint8_t* file, const void* key);
using Encrypt = const uint8_t* (*)(void* descriptor, uint32_t* length, const void* key);
using DecryptedLength = uint32_t (*)(const void* descriptor);
using DecryptBounded = int (*)(void* descriptor, const uint8_t* file, uint32_t length, const void* key);
using SetDecryptedData = int (*)(void* descriptor, const uint8_t* data, uint32_t length);
using ReserveFileRoom = uint8_t* (*)(void* descriptor, uint32_t length);
using DecryptFileRoom = int (*)(void* descriptor, const void* key);
}  // namespace crypter_abi

// The bound library: bound for the whole run. It must outlive every session
// made with it and stay at its address (sessions keep a pointer to it).
struct CrypterLibrary {
  DynamicLibrary module;
  // The eight entry points: all set after a successful BindCrypter.
  crypter_abi::CreateDescriptor createFileDescriptorOld = nullptr;
  crypter_abi::CreateDescriptor createFileDescriptorNew = nullptr;
  crypter_abi::DestroyDescriptor destroyFileDescriptorOld = nullptr;
  crypter_abi::DestroyDescriptor destroyFileDescriptorNew = nullptr;
  crypter_abi::Decrypt decryptWithKeyOld = nullptr;
  crypter_abi::Decrypt decryptWithKeyNew = nullptr;
  crypter_abi::Encrypt encryptWithKeyOld = nullptr;
  crypter_abi::Encrypt encryptWithKeyNew = nullptr;
  // Optional: null when the library does not export them (a user's library).
  crypter_abi::DecryptedLength getDecryptedLength = nullptr;
  crypter_abi::DecryptBounded decryptWithKeyBounded = nullptr;
  crypter_abi::SetDecryptedData setDecryptedData = nullptr;
  crypter_abi::ReserveFileRoom reserveFileRoom = nullptr;
  crypter_abi::DecryptFileRoom decryptFileRoomWithKey = nullptr;
};

inline constexpr char kCrypterLoadFailedMessage[] = "Failed to load libpesXcrypter.dll";

// Loads the library from `path` (made absolute if it is not; no search) and
// looks up the eight entry points in the order above (create Old, create New,
// destroy Old, destroy New, decrypt Old, decrypt New, encrypt Old, encrypt
// New), stopping at the first one that is missing; then the optional ones.
// Unbinds `lib` first. Returns std::nullopt on success, else the message to
// show: kCrypterLoadFailedMessage when the file cannot be loaded, or
// "Failed to load " + the missing export's name, after unloading the library.
std::optional<std::string> BindCrypter(const std::filesystem::path& path, CrypterLibrary& lib);

// Unloads the library and clears every entry point. Sessions made with it must
// be closed first. Harmless when nothing is bound.
void UnbindCrypter(CrypterLibrary& lib);

// <working folder>/lib/libpesXcrypter.dll (lib/libpesXcrypter.so natively), absolute.
std::filesystem::path DefaultCrypterPath();

// The key object MasterKeyPes16 .. MasterKeyPes21 of `edition`, looked up by
// name; null when the library does not export it or the edition is not 16..21.
const void* FindKey(const CrypterLibrary& lib, int edition);

// Where a descriptor keeps the address of its decrypted data.
inline constexpr std::size_t kDescriptorDataOffset = 4 * sizeof(void*);

// The descriptor's data pointer, as it is now. Null descriptor: null.
inline uint8_t* DescriptorData(const void* descriptor) {
  if (descriptor == nullptr) return nullptr;
  uint8_t* data;
  std::memcpy(&data, static_cast<const unsigned char*>(descriptor) + kDescriptorDataOffset, sizeof data);
  return data;
}

// Why a crypter call failed. The numbers are stable; an open or save failure
// maps each kind to its own load-failure code.
enum class CrypterFailure {
  NullDescriptor = 1,      // create gave no descriptor (or the session is not open)
  KeyNotFound = 2,         // the library exports no key object for the edition
  NullData = 3,            // no decrypted data after decrypt (another edition, a damaged or foreign file),
                           //   or none to encrypt
  EmptyEncryptResult = 4,  // encrypt gave no bytes (null or a zero length)
  LibraryException = 5,    // a C++ exception came out of the library
  InputTooLarge = 6,       // the file or image does not fit the library's 32-bit lengths
  Unsupported = 7,         // the call needs an optional entry point that the library lacks
};

// A short English description, for zemedit's output and for logs of tests.
const char* DescribeCrypterFailure(CrypterFailure failure);

template <class T>
struct CrypterResult {
  T value{};                              // meaningful only when ok()
  std::optional<CrypterFailure> failure;  // set when the call failed
  std::optional<int> decrypt_status;      // DecryptImage: the library's status, where it gives one
  bool ok() const { return !failure.has_value(); }
};

// The decrypted data of a descriptor. It belongs to the descriptor: valid
// until the session decrypts again or is closed; the caller may change the
// bytes in place (a save encodes records into them) but never frees them.
struct DecryptedData {
  uint8_t* data = nullptr;
  std::optional<uint32_t> length;  // std::nullopt: the library cannot tell (no getDecryptedLength)
  // How many bytes from `data` are known to be there: `length` when the
  // library tells it; for a library that decrypted in place, up to the end of
  // the file's bytes that the session handed it; 0 when nothing is known (the
  // data lies somewhere the session never saw, and its end is anyone's guess).
  std::size_t provable = 0;

  // The data as a span when its length is known; empty otherwise.
  std::span<uint8_t> bytes() const { return data != nullptr && length ? std::span<uint8_t>(data, *length) : std::span<uint8_t>(); }
  // The bytes known to be there; empty when nothing is known.
  std::span<uint8_t> provable_bytes() const { return data != nullptr ? std::span<uint8_t>(data, provable) : std::span<uint8_t>(); }
};

// Why the project's library refused a file (its decrypt status), in words;
// null for 0 and for statuses it does not define.
const char* DescribeDecryptStatus(int status);

// The library's reason for a failed decrypt, in words; "" when it gave none.
inline const char* DecryptReason(std::optional<int> status) {
  const char* reason = status ? DescribeDecryptStatus(*status) : nullptr;
  return reason != nullptr ? reason : "";
}

// One descriptor of one edition, destroyed with the family that created it.
// Calling order: Open, then Decrypt (or SetData), then any number of Encrypt,
// then Close (or destruction). Move-only.
class CrypterSession {
 public:
  CrypterSession() = default;
  ~CrypterSession();
  CrypterSession(CrypterSession&& other) noexcept;
  CrypterSession& operator=(CrypterSession&& other) noexcept;
  CrypterSession(const CrypterSession&) = delete;
  CrypterSession& operator=(const CrypterSession&) = delete;

  // Closes what the session held, creates a descriptor with the edition's
  // family and looks up the edition's key. Failures: NullDescriptor,
  // KeyNotFound, LibraryException; the session is then closed (a descriptor
  // created before the key lookup failed is destroyed again).
  // `edition` is 16..21; `lib` must be bound and outlive the session.
  std::optional<CrypterFailure> Open(const CrypterLibrary& lib, int edition);

  // Decrypts a whole file. The session takes the bytes and keeps them until it
  // is closed, because a user's library may decrypt in place or keep
  // addresses into its input; the project's library copies, and the bytes are
  // released at once. Failures: NullDescriptor (not open), NullData (an empty
  // file, or the library left no data: another edition's file, a damaged or a
  // foreign one), InputTooLarge, LibraryException. After a NullData failure
  // from a library that gives a status, decrypt_status() tells the reason.
  std::optional<CrypterFailure> Decrypt(std::vector<uint8_t> file);

  // Decrypt on bytes that stay the caller's and are not changed: a library
  // with decryptWithKeyBounded reads them where they are (its file is
  // const), any other is handed a copy, kept as Decrypt keeps it. So the same
  // bytes can be tried with one edition's key after another.
  std::optional<CrypterFailure> DecryptCopyOf(std::span<const uint8_t> file);

  // The status of the last Decrypt from a library that returns one (the
  // project's: 0 done, else its reason, see DescribeDecryptStatus); nullopt
  // for a library that returns none, or before any Decrypt.
  std::optional<int> decrypt_status() const { return decrypt_status_; }

  // Whether the library decrypts a file in room of its own (the project's
  // does): then ReserveFileRoom and DecryptFileRoom may be used instead of
  // Decrypt.
  bool DecryptsInRoom() const;

  // Room for a file of `length` bytes, owned by the descriptor, to be filled
  // with the whole file and then decrypted by DecryptFileRoom. Failures:
  // NullDescriptor (not open), NullData (an empty file, which no library
  // gets), InputTooLarge, Unsupported (not DecryptsInRoom), LibraryException;
  // an empty span without a failure when the library has no memory for it.
  CrypterResult<std::span<uint8_t>> ReserveFileRoom(uint64_t length);

  // Decrypts the file in the room where it lies; afterwards as Decrypt.
  // The room is used up either way.
  std::optional<CrypterFailure> DecryptFileRoom();

  // Makes a copy of `image` the descriptor's decrypted data, as if a file
  // holding it had been decrypted: how samples, tests and zemedit build new
  // files. Needs setDecryptedData (Unsupported otherwise); also
  // NullDescriptor, InputTooLarge, LibraryException.
  std::optional<CrypterFailure> SetData(std::span<const uint8_t> image);

  // The descriptor's decrypted data, read from it at each call. Empty when
  // the session is not open or holds no data.
  DecryptedData Data() const;

  // Encrypts the decrypted data as it is now, leaving it intact. The bytes
  // belong to the library and stay valid until the next Encrypt or Close.
  // Failures: NullDescriptor, NullData (nothing decrypted), EmptyEncryptResult,
  // LibraryException.
  CrypterResult<std::span<const uint8_t>> Encrypt();

  // Destroys the descriptor with its family (exceptions swallowed) and
  // forgets the key and the kept file bytes. Harmless when closed.
  void Close();

  bool open() const { return descriptor_ != nullptr; }
  int edition() const { return edition_; }    // 0 when closed
  void* descriptor() const { return descriptor_; }
  const void* key() const { return key_; }    // the edition's key object

 private:
  // A decrypt call of the library that returns a status (0: done): the status
  // kept, a library's exception caught, and data required afterwards.
  template <class Call>
  std::optional<CrypterFailure> DecryptByStatus(const Call& call);

  const CrypterLibrary* lib_ = nullptr;
  int edition_ = 0;
  void* descriptor_ = nullptr;
  const void* key_ = nullptr;
  // Files handed to a user's library, kept alive until Close.
  std::vector<std::vector<uint8_t>> inputs_;
  std::optional<int> decrypt_status_;
};

// A whole file of `edition` holding `image`, in a session of its own (needs
// setDecryptedData). For sample builders, tests and zemedit.
CrypterResult<std::vector<uint8_t>> EncryptImage(const CrypterLibrary& lib, int edition,
                                                 std::span<const uint8_t> image);

// A copy of the decrypted data of `file`, in a session of its own (needs
// getDecryptedLength: Unsupported otherwise).
CrypterResult<std::vector<uint8_t>> DecryptImage(const CrypterLibrary& lib, int edition, std::vector<uint8_t> file);

}  // namespace zem
