/*
 * Fills a table of function pointers from a crypter library loaded at run time and runs encrypted
 * files through it, one descriptor per session. Open picks the Old or New family from the edition
 * and finds the key, and the later calls and Close pick by that same edition. The decrypt calls
 * and SetData share one final test, whether the descriptor now holds a data pointer; Data and
 * Encrypt then work from that pointer. Calls into the library sit in try blocks, so a C++
 * exception becomes a failure code or is dropped. EncryptImage and DecryptImage wrap a whole
 * session and return copies that outlive it.
 */
#include "editfile/crypter_binding.h"

#include <limits>
#include <system_error>
#include <utility>

// Only the status numbers: the library itself is loaded at run time.
#include "crypter/pesx_crypter.h"

namespace zem {
namespace {

// The eight entry points in the order they are looked up.
constexpr const char* kEntryPoints[8] = {
    "createFileDescriptorOld", "createFileDescriptorNew", "destroyFileDescriptorOld", "destroyFileDescriptorNew",
    "decryptWithKeyOld",       "decryptWithKeyNew",       "encryptWithKeyOld",        "encryptWithKeyNew",
};

#if defined(_WIN32)
constexpr char kCrypterFileName[] = "libpesXcrypter.dll";
#else
constexpr char kCrypterFileName[] = "libpesXcrypter.so";
#endif

// Lengths cross the library's boundary as uint32_t, so sizes are compared with this before they
// are narrowed. 4294967295 still passes; 4294967296 would be cast to 0 and is refused instead.
constexpr uint64_t kMaxLength = std::numeric_limits<uint32_t>::max();

}  // namespace

std::optional<std::string> BindCrypter(const std::filesystem::path& path, CrypterLibrary& lib) {
  UnbindCrypter(lib);
  if (!lib.module.Open(path)) return std::string(kCrypterLoadFailedMessage);

  // The addresses wait here until all eight are found, so lib never holds a partly filled set of
  // entry points.
  void* found[8];
  for (int i = 0; i < 8; ++i) {
    found[i] = lib.module.Symbol(kEntryPoints[i]);
    if (found[i] == nullptr) {
      // Unloading before the message is built does no harm: the name comes from this program's own
      // table, not from the library.
      UnbindCrypter(lib);
      return std::string("Failed to load ") + kEntryPoints[i];
    }
  }
  // The indexes follow kEntryPoints. The addresses are plain void pointers, so the compiler cannot
  // notice a wrong pairing: reordering the table without these lines would call a function with
  // another one's signature.
  lib.createFileDescriptorOld = FunctionFromSymbol<crypter_abi::CreateDescriptor>(found[0]);
  lib.createFileDescriptorNew = FunctionFromSymbol<crypter_abi::CreateDescriptor>(found[1]);
  lib.destroyFileDescriptorOld = FunctionFromSymbol<crypter_abi::DestroyDescriptor>(found[2]);
  lib.destroyFileDescriptorNew = FunctionFromSymbol<crypter_abi::DestroyDescriptor>(found[3]);
  lib.decryptWithKeyOld = FunctionFromSymbol<crypter_abi::Decrypt>(found[4]);
  lib.decryptWithKeyNew = FunctionFromSymbol<crypter_abi::Decrypt>(found[5]);
  lib.encryptWithKeyOld = FunctionFromSymbol<crypter_abi::Encrypt>(found[6]);
  lib.encryptWithKeyNew = FunctionFromSymbol<crypter_abi::Encrypt>(found[7]);

  // A missing export here does not fail the binding. The pointer stays null, and the session tests
  // it before use, either taking the plain call or answering Unsupported.
  lib.getDecryptedLength = FunctionFromSymbol<crypter_abi::DecryptedLength>(lib.module.Symbol("getDecryptedLength"));
  lib.decryptWithKeyBounded =
      FunctionFromSymbol<crypter_abi::DecryptBounded>(lib.module.Symbol("decryptWithKeyBounded"));
  lib.setDecryptedData = FunctionFromSymbol<crypter_abi::SetDecryptedData>(lib.module.Symbol("setDecryptedData"));
  lib.reserveFileRoom = FunctionFromSymbol<crypter_abi::ReserveFileRoom>(lib.module.Symbol("reserveFileRoom"));
  lib.decryptFileRoomWithKey =
      FunctionFromSymbol<crypter_abi::DecryptFileRoom>(lib.module.Symbol("decryptFileRoomWithKey"));
  return std::nullopt;
}

void UnbindCrypter(CrypterLibrary& lib) {
  lib.module.Close();
  // A session still open at this point would find its destroy pointer null and drop its descriptor
  // without destroying it, which is why sessions have to be closed first.
  lib = CrypterLibrary{};
}

std::filesystem::path DefaultCrypterPath() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  // When the working folder cannot be read no exception is thrown; the result is then the relative
  // path of lib and the file name.
  if (ec) folder.clear();
  std::filesystem::path path = folder / "lib" / kCrypterFileName;
  return path.make_preferred();
}

// The address points at the key object inside the loaded module, so it is good only until the
// library is unloaded.
const void* FindKey(const CrypterLibrary& lib, int edition) {
  const char* name = KeySymbolOf(edition);
  return name != nullptr ? lib.module.Symbol(name) : nullptr;
}

const char* DescribeCrypterFailure(CrypterFailure failure) {
  // There is no default case, so compilers that check enum switches can point at a new failure
  // kind that lacks a text. The return after the switch serves values outside the enumeration.
  switch (failure) {
    case CrypterFailure::NullDescriptor: return "the crypter library gave no file descriptor";
    case CrypterFailure::KeyNotFound: return "the crypter library has no key object for this edition";
    case CrypterFailure::NullData: return "the file could not be decrypted (another edition, or damaged)";
    case CrypterFailure::EmptyEncryptResult: return "the crypter library gave no encrypted bytes";
    case CrypterFailure::LibraryException: return "the crypter library failed with an exception";
    case CrypterFailure::InputTooLarge: return "the data is too large for the crypter library";
    case CrypterFailure::Unsupported: return "the crypter library lacks an entry point this needs";
  }
  return "unknown crypter failure";
}

const char* DescribeDecryptStatus(int status) {
  switch (status) {
    case PESX_BAD_ARGUMENT: return "the crypter library refused its arguments";
    case PESX_BAD_KEY: return "the crypter library refused the key";
    case PESX_TOO_SHORT: return "the file is too short to be an EDIT file";
    case PESX_NOT_EDIT_FILE: return "the file is not an encrypted EDIT file";
    case PESX_UNKNOWN_VERSION: return "the file was made by a later version of the crypter library";
    case PESX_WRONG_EDITION: return "the file is an EDIT file of another edition";
    case PESX_LENGTH_MISMATCH: return "the file's length does not match its header (cut short, or bytes appended)";
    case PESX_DAMAGED: return "the file is damaged (its integrity check failed)";
    case PESX_OUT_OF_MEMORY: return "the crypter library ran out of memory";
    case PESX_LENGTH_REQUIRED: return "the crypter library needs the file's length";
    case PESX_INTERNAL: return "the crypter library failed";
  }
  return nullptr;
}

CrypterSession::~CrypterSession() { Close(); }

// Emptying the other session's descriptor keeps its destructor from destroying it a second time.
// Moving inputs_ hands over the vectors without moving the file bytes, so addresses the library
// took into them still hold.
CrypterSession::CrypterSession(CrypterSession&& other) noexcept
    : lib_(std::exchange(other.lib_, nullptr)),
      edition_(std::exchange(other.edition_, 0)),
      descriptor_(std::exchange(other.descriptor_, nullptr)),
      key_(std::exchange(other.key_, nullptr)),
      inputs_(std::move(other.inputs_)),
      decrypt_status_(std::exchange(other.decrypt_status_, std::nullopt)) {}

CrypterSession& CrypterSession::operator=(CrypterSession&& other) noexcept {
  if (this != &other) {
    // This must come before the members are overwritten: Close needs the old lib_ and edition_ to
    // find the matching destroy function. The self-assignment test above keeps it from destroying
    // the very descriptor being moved.
    Close();
    lib_ = std::exchange(other.lib_, nullptr);
    edition_ = std::exchange(other.edition_, 0);
    descriptor_ = std::exchange(other.descriptor_, nullptr);
    key_ = std::exchange(other.key_, nullptr);
    inputs_ = std::move(other.inputs_);
    decrypt_status_ = std::exchange(other.decrypt_status_, std::nullopt);
  }
  return *this;
}

std::optional<CrypterFailure> CrypterSession::Open(const CrypterLibrary& lib, int edition) {
  Close();
  const bool old_api = UsesOldCrypterApi(edition);
  const crypter_abi::CreateDescriptor create = old_api ? lib.createFileDescriptorOld : lib.createFileDescriptorNew;
  if (create == nullptr) return CrypterFailure::NullDescriptor;
  void* descriptor = nullptr;
  try {
    descriptor = create();
  } catch (...) {
    return CrypterFailure::LibraryException;
  }
  if (descriptor == nullptr) return CrypterFailure::NullDescriptor;
  // The members are set before the key lookup so that Close, on a missing key, has the library,
  // edition and descriptor it needs to destroy what was just created.
  lib_ = &lib;
  edition_ = edition;
  descriptor_ = descriptor;
  key_ = FindKey(lib, edition);
  if (key_ == nullptr) {
    Close();
    return CrypterFailure::KeyNotFound;
  }
  return std::nullopt;
}

std::optional<CrypterFailure> CrypterSession::Decrypt(std::vector<uint8_t> file) {
  if (descriptor_ == nullptr) return CrypterFailure::NullDescriptor;
  // Decrypt and DecryptCopyOf hand over to each other on opposite outcomes of this same test, so
  // they cannot call each other in a loop. On this path the file's bytes are freed when Decrypt
  // returns.
  if (lib_->decryptWithKeyBounded != nullptr) return DecryptCopyOf(file);
  decrypt_status_.reset();
  if (file.size() > kMaxLength) return CrypterFailure::InputTooLarge;
  // Nothing to hand over: no library gets a pointer to an empty buffer.
  if (file.empty()) return CrypterFailure::NullData;
  try {
    // The file is stored first and its address taken afterwards, from the kept copy. If the outer
    // vector grows, the inner vectors are moved and their bytes stay put, so addresses from
    // earlier calls survive. The bytes are kept even when the library throws.
    inputs_.push_back(std::move(file));
    const crypter_abi::Decrypt decrypt = UsesOldCrypterApi(edition_) ? lib_->decryptWithKeyOld : lib_->decryptWithKeyNew;
    decrypt(descriptor_, inputs_.back().data(), key_);
  } catch (...) {
    return CrypterFailure::LibraryException;
  }
  // The plain decrypt call returns nothing, so the descriptor's data pointer is the one sign of
  // its outcome.
  if (DescriptorData(descriptor_) == nullptr) return CrypterFailure::NullData;
  return std::nullopt;
}

// The callers clear decrypt_status_ beforehand, so after an exception it stays empty. A nonzero
// status is stored before the failure is returned, which lets the caller read the reason. Status 0
// with no data still counts as NullData, and DecryptReason then has no words for it.
template <class Call>
std::optional<CrypterFailure> CrypterSession::DecryptByStatus(const Call& call) {
  try {
    const int status = call();
    decrypt_status_ = status;
    if (status != 0) return CrypterFailure::NullData;
  } catch (...) {
    return CrypterFailure::LibraryException;
  }
  if (DescriptorData(descriptor_) == nullptr) return CrypterFailure::NullData;
  return std::nullopt;
}

std::optional<CrypterFailure> CrypterSession::DecryptCopyOf(std::span<const uint8_t> file) {
  if (descriptor_ == nullptr) return CrypterFailure::NullDescriptor;
  // A library without the bounded call may decrypt in place or keep the
  // bytes' address: it gets a copy of its own.
  if (lib_->decryptWithKeyBounded == nullptr) return Decrypt(std::vector<uint8_t>(file.begin(), file.end()));
  decrypt_status_.reset();
  if (file.size() > kMaxLength) return CrypterFailure::InputTooLarge;
  if (file.empty()) return CrypterFailure::NullData;
  return DecryptByStatus([&] {
    return lib_->decryptWithKeyBounded(descriptor_, file.data(), static_cast<uint32_t>(file.size()), key_);
  });
}

// False on a closed session as well, since lib_ is null then.
bool CrypterSession::DecryptsInRoom() const {
  // Only with the length export: data decrypted in the library's room has no
  // other known end.
  return lib_ != nullptr && lib_->reserveFileRoom != nullptr && lib_->decryptFileRoomWithKey != nullptr &&
         lib_->getDecryptedLength != nullptr;
}

CrypterResult<std::span<uint8_t>> CrypterSession::ReserveFileRoom(uint64_t length) {
  CrypterResult<std::span<uint8_t>> r;
  if (descriptor_ == nullptr) {
    r.failure = CrypterFailure::NullDescriptor;
  } else if (!DecryptsInRoom()) {
    r.failure = CrypterFailure::Unsupported;
  } else if (length > kMaxLength) {
    r.failure = CrypterFailure::InputTooLarge;
  } else if (length == 0) {
    r.failure = CrypterFailure::NullData;
  }
  // A refused request returns before the last decrypt status is cleared and before the library is
  // called.
  if (r.failure) return r;
  decrypt_status_.reset();
  try {
    uint8_t* room = lib_->reserveFileRoom(descriptor_, static_cast<uint32_t>(length));
    // A null room leaves the span empty with no failure set, so callers have to test the span as
    // well as ok().
    if (room != nullptr) r.value = std::span<uint8_t>(room, static_cast<std::size_t>(length));
  } catch (...) {
    r.failure = CrypterFailure::LibraryException;
  }
  return r;
}

std::optional<CrypterFailure> CrypterSession::DecryptFileRoom() {
  if (descriptor_ == nullptr) return CrypterFailure::NullDescriptor;
  if (!DecryptsInRoom()) return CrypterFailure::Unsupported;
  decrypt_status_.reset();
  // The call passes neither address nor length, so the library works on what this descriptor
  // holds. The session keeps no note of a reserved room: reserving and filling it on this same
  // session has to come first.
  return DecryptByStatus([&] { return lib_->decryptFileRoomWithKey(descriptor_, key_); });
}

std::optional<CrypterFailure> CrypterSession::SetData(std::span<const uint8_t> image) {
  if (descriptor_ == nullptr) return CrypterFailure::NullDescriptor;
  if (lib_->setDecryptedData == nullptr) return CrypterFailure::Unsupported;
  if (image.size() > kMaxLength) return CrypterFailure::InputTooLarge;
  try {
    // The status is only compared with 0 and not stored; decrypt_status() keeps speaking of the
    // last decrypt.
    if (lib_->setDecryptedData(descriptor_, image.data(), static_cast<uint32_t>(image.size())) != 0)
      return CrypterFailure::NullData;
  } catch (...) {
    return CrypterFailure::LibraryException;
  }
  if (DescriptorData(descriptor_) == nullptr) return CrypterFailure::NullData;
  return std::nullopt;
}

DecryptedData CrypterSession::Data() const {
  DecryptedData d;
  d.data = DescriptorData(descriptor_);
  // This return also covers a closed session, whose null descriptor gives null data, so lib_ is
  // not dereferenced below while it is null.
  if (d.data == nullptr) return d;
  if (lib_->getDecryptedLength != nullptr) {
    try {
      d.length = lib_->getDecryptedLength(descriptor_);
    } catch (...) {
      // With no length from the library, the search through the kept files below still gets its
      // chance to find a bound.
      d.length.reset();
    }
  }
  if (d.length) {
    d.provable = *d.length;
    return d;
  }
  // A library that decrypts in place leaves the data inside a file the
  // session keeps: it cannot run past that file's end. (Compared as integers:
  // a pointer into another object may not be ordered against these.)
  const auto at = reinterpret_cast<uintptr_t>(d.data);
  for (const std::vector<uint8_t>& input : inputs_) {
    const auto begin = reinterpret_cast<uintptr_t>(input.data());
    if (at >= begin && at < begin + input.size()) {
      // For a kept file of 1000 bytes at address 5000 and data at 5320, the provable part is 5000
      // + 1000 - 5320 = 680 bytes.
      d.provable = static_cast<std::size_t>(begin + input.size() - at);
      break;
    }
  }
  return d;
}

CrypterResult<std::span<const uint8_t>> CrypterSession::Encrypt() {
  CrypterResult<std::span<const uint8_t>> r;
  if (descriptor_ == nullptr) {
    r.failure = CrypterFailure::NullDescriptor;
    return r;
  }
  if (DescriptorData(descriptor_) == nullptr) {
    r.failure = CrypterFailure::NullData;
    return r;
  }
  const crypter_abi::Encrypt encrypt = UsesOldCrypterApi(edition_) ? lib_->encryptWithKeyOld : lib_->encryptWithKeyNew;
  // Starting from 0 means a library that returns bytes but writes no length is reported as
  // EmptyEncryptResult.
  uint32_t length = 0;
  const uint8_t* bytes = nullptr;
  try {
    bytes = encrypt(descriptor_, &length, key_);
  } catch (...) {
    r.failure = CrypterFailure::LibraryException;
    return r;
  }
  if (bytes == nullptr || length == 0) {
    r.failure = CrypterFailure::EmptyEncryptResult;
    return r;
  }
  r.value = std::span<const uint8_t>(bytes, length);
  return r;
}

void CrypterSession::Close() {
  if (descriptor_ != nullptr) {
    const crypter_abi::DestroyDescriptor destroy =
        UsesOldCrypterApi(edition_) ? lib_->destroyFileDescriptorOld : lib_->destroyFileDescriptorNew;
    // Close runs in the destructor and in the noexcept move assignment, where an escaping
    // exception would end the program.
    try {
      if (destroy != nullptr) destroy(descriptor_);
    } catch (...) {
      // The descriptor is gone either way; nothing more can be done with it.
    }
  }
  lib_ = nullptr;
  edition_ = 0;
  descriptor_ = nullptr;
  key_ = nullptr;
  // The kept files go only after the descriptor is destroyed, because a library may hold addresses
  // into them until then.
  inputs_.clear();
  decrypt_status_.reset();
}

CrypterResult<std::vector<uint8_t>> EncryptImage(const CrypterLibrary& lib, int edition,
                                                 std::span<const uint8_t> image) {
  CrypterResult<std::vector<uint8_t>> r;
  CrypterSession session;
  r.failure = session.Open(lib, edition);
  if (!r.failure) r.failure = session.SetData(image);
  if (r.failure) return r;
  const CrypterResult<std::span<const uint8_t>> file = session.Encrypt();
  if (!file.ok()) {
    r.failure = file.failure;
    return r;
  }
  // The span points into the library's memory, which the session's destructor gives up on return,
  // so the bytes are copied here.
  r.value.assign(file.value.begin(), file.value.end());
  return r;
}

CrypterResult<std::vector<uint8_t>> DecryptImage(const CrypterLibrary& lib, int edition, std::vector<uint8_t> file) {
  CrypterResult<std::vector<uint8_t>> r;
  // Tested before any work: without a length, bytes() would be empty even after a good decrypt.
  if (lib.getDecryptedLength == nullptr) {
    r.failure = CrypterFailure::Unsupported;
    return r;
  }
  CrypterSession session;
  r.failure = session.Open(lib, edition);
  if (!r.failure) {
    r.failure = session.Decrypt(std::move(file));
    // Copied before the failure test, so a refused file's result carries the library's reason too.
    r.decrypt_status = session.decrypt_status();
  }
  if (r.failure) return r;
  const std::span<uint8_t> data = session.Data().bytes();
  r.value.assign(data.begin(), data.end());
  return r;
}

}  // namespace zem
