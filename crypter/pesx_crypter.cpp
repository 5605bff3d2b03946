// The exports of libpesXcrypter. Nothing here throws past an entry point:
// allocation uses malloc, and every entry point catches what could still come.
#include "crypter/pesx_crypter.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <random>

#include "crypter/chacha20.h"
#include "crypter/edit_image.h"
#include "crypter/huge_pages.h"

struct PesxFileDescriptor {
  uintptr_t magic;            // kDescriptorMagic while alive
  uintptr_t family;           // kOld or kNew
  uint8_t* encrypted;         // the last encrypted file (owned)
  uintptr_t encrypted_room;   // bytes allocated at `encrypted`
  uint8_t* data;              // the image; the one member callers read
  uintptr_t data_size;
  uint8_t* data_block;        // the allocation that holds the image (owned): `data`
                              //   itself, or the file room it was decrypted in
  uint8_t* room;              // room for a file to decrypt in place (owned), or null
  uintptr_t room_size;
};

// Callers find the image pointer at word 4 without knowing the rest.
static_assert(offsetof(PesxFileDescriptor, data) == 4 * sizeof(void*), "the image pointer is the fifth word");

namespace {

using pesx::ChaChaKey;
using pesx::OpenStatus;

constexpr uintptr_t kDescriptorMagic = 0x5a454d44;  // "ZEMD"
constexpr uintptr_t kOld = 0;
constexpr uintptr_t kNew = 1;

uintptr_t FamilyOfEdition(uint32_t edition) { return edition < 18 ? kOld : kNew; }

// Each edition's key is one ChaCha20 block of a fixed root key, taken at the
// edition's number: distinct per edition and fixed at build time.
constexpr PesxMasterKey MakeKey(int edition) {
  constexpr char kRoot[] = "zemEditor own crypter: root key.";  // 32 characters
  static_assert(sizeof kRoot == 33);
  pesx::ChaChaKey root{};
  for (int i = 0; i < 8; ++i) {
    root[i] = 0;
    for (int b = 0; b < 4; ++b) root[i] |= static_cast<uint32_t>(static_cast<unsigned char>(kRoot[4 * i + b])) << (8 * b);
  }
  const pesx::ChaChaNonce nonce = {0x74696465u /* "edit" */, 0x206e6f69u /* "ion " */, static_cast<uint32_t>(edition)};
  const pesx::ChaChaBlock block = pesx::ChaChaBlockWords(pesx::ChaChaState(root, 0, nonce));

  PesxMasterKey k{};
  constexpr char kLabel[] = "zemEditor PES";
  for (int i = 0; i < 13; ++i) k.label[i] = kLabel[i];
  k.label[13] = static_cast<char>('0' + edition / 10);
  k.label[14] = static_cast<char>('0' + edition % 10);
  k.label[15] = 0;
  k.edition = static_cast<uint32_t>(edition);
  for (int i = 0; i < 8; ++i)
    for (int b = 0; b < 4; ++b) k.key[4 * i + b] = static_cast<uint8_t>(block[i] >> (8 * b));
  return k;
}

}  // namespace

extern "C" {
constinit const PesxMasterKey MasterKeyPes16 = MakeKey(16);
constinit const PesxMasterKey MasterKeyPes17 = MakeKey(17);
constinit const PesxMasterKey MasterKeyPes18 = MakeKey(18);
constinit const PesxMasterKey MasterKeyPes19 = MakeKey(19);
constinit const PesxMasterKey MasterKeyPes20 = MakeKey(20);
constinit const PesxMasterKey MasterKeyPes21 = MakeKey(21);
}

namespace {

// Only the six objects above are keys: any other address is refused without
// being read.
const PesxMasterKey* KnownKey(const void* key) {
  static const PesxMasterKey* const kKeys[] = {&MasterKeyPes16, &MasterKeyPes17, &MasterKeyPes18,
                                               &MasterKeyPes19, &MasterKeyPes20, &MasterKeyPes21};
  for (const PesxMasterKey* k : kKeys)
    if (k == key) return k;
  return nullptr;
}

bool Alive(const PesxFileDescriptor* d) { return d != nullptr && d->magic == kDescriptorMagic; }

void DropImage(PesxFileDescriptor* d) {
  std::free(d->data_block);
  d->data = nullptr;
  d->data_size = 0;
  d->data_block = nullptr;
}

void DropRoom(PesxFileDescriptor* d) {
  std::free(d->room);
  d->room = nullptr;
  d->room_size = 0;
}

// Nonces: a counter run through ChaCha20 under a key seeded once per process
// from the system's random source, the clocks and an address. Unique per
// encryption within a process, unpredictable across processes.
class NonceSource {
 public:
  NonceSource() {
    uint32_t seed[8] = {};
    try {
      std::random_device device;
      for (uint32_t& w : seed) w = device();
    } catch (...) {
      // No random source: the clocks and the address below still differ.
    }
    const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto mono = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto where = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&seed));
    const uint64_t mix[3] = {wall, mono, where};
    for (int i = 0; i < 3; ++i) {
      seed[2 * i] ^= static_cast<uint32_t>(mix[i]);
      seed[2 * i + 1] ^= static_cast<uint32_t>(mix[i] >> 32);
    }
    for (int i = 0; i < 8; ++i) key_[i] = seed[i];
    // Spread the seed over the whole key.
    const pesx::ChaChaBlock spread = pesx::ChaChaBlockWords(pesx::ChaChaState(key_, 0, {0, 0, 0}));
    for (int i = 0; i < 8; ++i) key_[i] = spread[i];
  }

  void Next(uint8_t nonce[12]) {
    const uint64_t n = counter_.fetch_add(1, std::memory_order_relaxed);
    const pesx::ChaChaBlock b = pesx::ChaChaBlockWords(
        pesx::ChaChaState(key_, static_cast<uint32_t>(n), {static_cast<uint32_t>(n >> 32), 0x636e6f6eu, 0x31u}));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) nonce[4 * i + j] = static_cast<uint8_t>(b[i] >> (8 * j));
  }

 private:
  ChaChaKey key_{};
  std::atomic<uint64_t> counter_{1};
};

NonceSource& Nonces() {
  static NonceSource source;
  return source;
}

PesxFileDescriptor* Create(uintptr_t family) {
  auto* d = static_cast<PesxFileDescriptor*>(std::calloc(1, sizeof(PesxFileDescriptor)));
  if (d == nullptr) return nullptr;
  d->magic = kDescriptorMagic;
  d->family = family;
  return d;
}

void Destroy(PesxFileDescriptor* d) {
  // A descriptor given to the other family's destroy is freed all the same.
  if (!Alive(d)) return;
  std::free(d->encrypted);
  std::free(d->data_block);
  std::free(d->room);
  d->magic = 0;
  std::free(d);
}

int OpenInto(PesxFileDescriptor* d, const uint8_t* file, uint32_t length, const PesxMasterKey* k) {
  const std::span<const uint8_t> bytes(file, length);
  const int edition = static_cast<int>(k->edition);
  uint32_t size = 0;
  OpenStatus status = pesx::ReadHeader(bytes, edition, size);
  if (status != OpenStatus::Ok) return static_cast<int>(status);

  // Every byte of the image is written next: on huge pages, a full-size file
  // takes a handful of page faults instead of thousands.
  auto* image = static_cast<uint8_t*>(pesx::AllocateBig(size));
  if (image == nullptr) return PESX_OUT_OF_MEMORY;
  status = pesx::OpenImage(pesx::ChaChaKeyFromBytes(k->key), edition, bytes, image);
  if (status != OpenStatus::Ok) {
    std::free(image);
    return static_cast<int>(status);
  }
  d->data = image;
  d->data_size = size;
  d->data_block = image;
  return PESX_OK;
}

int Decrypt(PesxFileDescriptor* d, const uint8_t* file, uint32_t length, const void* key) {
  if (!Alive(d)) return PESX_BAD_ARGUMENT;
  // The old image goes in every case, but only after the new one is made: the
  // file's bytes may be anywhere, even inside it.
  uint8_t* const old_image = d->data_block;
  d->data = nullptr;
  d->data_size = 0;
  d->data_block = nullptr;
  int status = PESX_BAD_ARGUMENT;
  const PesxMasterKey* k = KnownKey(key);
  if (k == nullptr || FamilyOfEdition(k->edition) != d->family) {
    status = PESX_BAD_KEY;
  } else if (file != nullptr) {
    status = OpenInto(d, file, length, k);
  }
  std::free(old_image);
  return status;
}

const uint8_t* Encrypt(PesxFileDescriptor* d, uintptr_t family, uint32_t* length, const void* key) {
  if (length != nullptr) *length = 0;
  if (!Alive(d) || d->family != family || length == nullptr || d->data == nullptr) return nullptr;
  const PesxMasterKey* k = KnownKey(key);
  if (k == nullptr || FamilyOfEdition(k->edition) != family) return nullptr;
  if (d->data_size > pesx::kMaxImageSize) return nullptr;

  const std::size_t file_size = d->data_size + pesx::kFileOverhead;
  if (d->encrypted_room < file_size) {
    auto* room = static_cast<uint8_t*>(pesx::AllocateBig(file_size));
    if (room == nullptr) return nullptr;
    std::free(d->encrypted);
    d->encrypted = room;
    d->encrypted_room = file_size;
  }
  uint8_t nonce[12];
  Nonces().Next(nonce);
  pesx::SealImage(pesx::ChaChaKeyFromBytes(k->key), static_cast<int>(k->edition), nonce,
                  std::span<const uint8_t>(d->data, d->data_size), d->encrypted);
  *length = static_cast<uint32_t>(file_size);
  return d->encrypted;
}

int SetData(PesxFileDescriptor* d, const uint8_t* data, uint32_t length) {
  if (!Alive(d) || (data == nullptr && length > 0)) return PESX_BAD_ARGUMENT;
  auto* image = static_cast<uint8_t*>(pesx::AllocateBig(length));
  if (image == nullptr) return PESX_OUT_OF_MEMORY;
  if (length > 0) std::memcpy(image, data, length);
  DropImage(d);
  d->data = image;
  d->data_size = length;
  d->data_block = image;
  return PESX_OK;
}

uint8_t* ReserveRoom(PesxFileDescriptor* d, uint32_t length) {
  if (!Alive(d)) return nullptr;
  DropRoom(d);
  // The caller is about to write all of it: on huge pages where they exist.
  auto* room = static_cast<uint8_t*>(pesx::AllocateBig(length));
  if (room == nullptr) return nullptr;
  d->room = room;
  d->room_size = length;
  return room;
}

// The image is decrypted over the encrypted bytes it comes from (the cipher
// reads each piece before it writes it, the authenticator reads the encrypted
// bytes before they are), so the room becomes the image's allocation.
int DecryptRoom(PesxFileDescriptor* d, const void* key) {
  if (!Alive(d)) return PESX_BAD_ARGUMENT;
  DropImage(d);
  uint8_t* const room = d->room;
  const auto length = static_cast<uint32_t>(d->room_size);
  d->room = nullptr;
  d->room_size = 0;
  const PesxMasterKey* k = KnownKey(key);
  int status = PESX_BAD_ARGUMENT;
  if (k == nullptr || FamilyOfEdition(k->edition) != d->family) {
    status = PESX_BAD_KEY;
  } else if (room != nullptr) {
    status = static_cast<int>(pesx::OpenImage(pesx::ChaChaKeyFromBytes(k->key), static_cast<int>(k->edition),
                                              std::span<const uint8_t>(room, length), room + pesx::kHeaderSize));
  }
  if (status != PESX_OK) {
    std::free(room);
    return status;
  }
  d->data = room + pesx::kHeaderSize;
  d->data_size = length - pesx::kFileOverhead;
  d->data_block = room;
  return PESX_OK;
}

void RefusePlainDecrypt(PesxFileDescriptor* d) {
  if (Alive(d)) DropImage(d);
}

}  // namespace

extern "C" {

PesxFileDescriptor* createFileDescriptorOld(void) {
  try {
    return Create(kOld);
  } catch (...) {
    return nullptr;
  }
}

PesxFileDescriptor* createFileDescriptorNew(void) {
  try {
    return Create(kNew);
  } catch (...) {
    return nullptr;
  }
}

void destroyFileDescriptorOld(PesxFileDescriptor* descriptor) {
  try {
    Destroy(descriptor);
  } catch (...) {
  }
}

void destroyFileDescriptorNew(PesxFileDescriptor* descriptor) {
  try {
    Destroy(descriptor);
  } catch (...) {
  }
}

void decryptWithKeyOld(PesxFileDescriptor* descriptor, const uint8_t*, const void*) {
  try {
    RefusePlainDecrypt(descriptor);
  } catch (...) {
  }
}

void decryptWithKeyNew(PesxFileDescriptor* descriptor, const uint8_t*, const void*) {
  try {
    RefusePlainDecrypt(descriptor);
  } catch (...) {
  }
}

const uint8_t* encryptWithKeyOld(PesxFileDescriptor* descriptor, uint32_t* length, const void* key) {
  try {
    return Encrypt(descriptor, kOld, length, key);
  } catch (...) {
    return nullptr;
  }
}

const uint8_t* encryptWithKeyNew(PesxFileDescriptor* descriptor, uint32_t* length, const void* key) {
  try {
    return Encrypt(descriptor, kNew, length, key);
  } catch (...) {
    return nullptr;
  }
}

uint32_t getDecryptedLength(const PesxFileDescriptor* descriptor) {
  try {
    return Alive(descriptor) && descriptor->data != nullptr ? static_cast<uint32_t>(descriptor->data_size) : 0;
  } catch (...) {
    return 0;
  }
}

int decryptWithKeyBounded(PesxFileDescriptor* descriptor, const uint8_t* file, uint32_t length, const void* key) {
  try {
    return Decrypt(descriptor, file, length, key);
  } catch (...) {
    return PESX_INTERNAL;
  }
}

int setDecryptedData(PesxFileDescriptor* descriptor, const uint8_t* data, uint32_t length) {
  try {
    return SetData(descriptor, data, length);
  } catch (...) {
    return PESX_INTERNAL;
  }
}

uint8_t* reserveFileRoom(PesxFileDescriptor* descriptor, uint32_t length) {
  try {
    return ReserveRoom(descriptor, length);
  } catch (...) {
    return nullptr;
  }
}

int decryptFileRoomWithKey(PesxFileDescriptor* descriptor, const void* key) {
  try {
    return DecryptRoom(descriptor, key);
  } catch (...) {
    return PESX_INTERNAL;
  }
}

}  // extern "C"

static_assert(static_cast<int>(pesx::OpenStatus::TooShort) == PESX_TOO_SHORT &&
                  static_cast<int>(pesx::OpenStatus::NotEditFile) == PESX_NOT_EDIT_FILE &&
                  static_cast<int>(pesx::OpenStatus::UnknownVersion) == PESX_UNKNOWN_VERSION &&
                  static_cast<int>(pesx::OpenStatus::WrongEdition) == PESX_WRONG_EDITION &&
                  static_cast<int>(pesx::OpenStatus::LengthMismatch) == PESX_LENGTH_MISMATCH &&
                  static_cast<int>(pesx::OpenStatus::Damaged) == PESX_DAMAGED,
              "file statuses are the library's decrypt statuses");
