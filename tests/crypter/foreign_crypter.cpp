// A stand-in for a user's own crypter library: the eight entry points and
// nothing more, so the binding has to work without lengths. Its "file" is
//   bytes 0..3  N, little-endian
//   byte  4     a behaviour (below)
//   then N bytes, each XOR 0x5A
// Decrypt works in place, as such libraries may: the data pointer addresses
// the caller's buffer. Built also with exports left out (ZEM_OMIT_*), as a
// library that the binding must refuse.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(_WIN32)
#define ZEM_EXPORT __declspec(dllexport)
#else
#define ZEM_EXPORT __attribute__((visibility("default")))
#endif

namespace {

enum Behaviour : uint8_t {
  kNormal = 0,
  kDecryptThrows = 1,
  kDecryptLeavesNoData = 2,
  kEncryptThrows = 3,
  kEncryptGivesNothing = 4,
  // Encrypts wrongly, for the check that a save makes before it replaces a file:
  kEncryptHalfLength = 5,    // gives half the file's length; the header tells the data that fits in it
  kEncryptFlipsAByte = 6,    // one data byte of the file is wrong
  kEncryptUndecryptable = 7, // the file's behaviour byte says its decrypt leaves no data
  kDecryptIntoOwnBuffer = 8, // the data goes into a buffer of the library's, not the caller's
};

struct Descriptor {
  void* words[4];     // nothing the program reads
  uint8_t* data;      // word 4: the decrypted bytes, inside the caller's buffer
  uint32_t size;
  uint8_t behaviour;
  uint8_t* encrypted;
  uint8_t* own;       // kDecryptIntoOwnBuffer: the library's copy of the data
};

uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void Decrypt(void* descriptor, uint8_t* file) {
  auto* d = static_cast<Descriptor*>(descriptor);
  d->data = nullptr;
  d->behaviour = file[4];
  if (d->behaviour == kDecryptThrows) throw std::runtime_error("cannot decrypt");
  if (d->behaviour == kDecryptLeavesNoData) return;
  d->size = Load32(file);
  for (uint32_t i = 0; i < d->size; ++i) file[5 + i] ^= 0x5a;
  d->data = file + 5;
  if (d->behaviour == kDecryptIntoOwnBuffer) {
    std::free(d->own);
    d->own = static_cast<uint8_t*>(std::malloc(d->size + 1));
    std::memcpy(d->own, file + 5, d->size);
    d->data = d->own;
  }
}

const uint8_t* Encrypt(void* descriptor, uint32_t* length) {
  auto* d = static_cast<Descriptor*>(descriptor);
  if (d->behaviour == kEncryptThrows) throw std::runtime_error("cannot encrypt");
  if (d->behaviour == kEncryptGivesNothing || d->data == nullptr) return nullptr;
  std::free(d->encrypted);
  d->encrypted = static_cast<uint8_t*>(std::malloc(d->size + 5));
  for (int i = 0; i < 4; ++i) d->encrypted[i] = static_cast<uint8_t>(d->size >> (8 * i));
  d->encrypted[4] = d->behaviour == kEncryptUndecryptable ? kDecryptLeavesNoData : kNormal;
  for (uint32_t i = 0; i < d->size; ++i) d->encrypted[5 + i] = d->data[i] ^ 0x5a;
  *length = d->size + 5;
  if (d->behaviour == kEncryptFlipsAByte && d->size > 0) d->encrypted[5 + d->size / 2] ^= 0x01;
  if (d->behaviour == kEncryptHalfLength) {
    *length /= 2;
    const uint32_t fits = *length > 5 ? *length - 5 : 0;  // this decrypt reads no further than it is told
    for (int i = 0; i < 4; ++i) d->encrypted[i] = static_cast<uint8_t>(fits >> (8 * i));
  }
  return d->encrypted;
}

void Destroy(void* descriptor) {
  auto* d = static_cast<Descriptor*>(descriptor);
  if (d == nullptr) return;
  std::free(d->encrypted);
  std::free(d->own);
  delete d;
}

}  // namespace

extern "C" {

// No key for edition 19; editions 16 and 17 get no descriptor at all.
ZEM_EXPORT extern const int MasterKeyPes16 = 16;
ZEM_EXPORT extern const int MasterKeyPes17 = 17;
ZEM_EXPORT extern const int MasterKeyPes18 = 18;
ZEM_EXPORT extern const int MasterKeyPes20 = 20;
ZEM_EXPORT extern const int MasterKeyPes21 = 21;

#ifndef ZEM_OMIT_CREATE_OLD
ZEM_EXPORT void* createFileDescriptorOld() { return nullptr; }
#endif
ZEM_EXPORT void* createFileDescriptorNew() { return new Descriptor{}; }
ZEM_EXPORT void destroyFileDescriptorOld(void* d) { Destroy(d); }
ZEM_EXPORT void destroyFileDescriptorNew(void* d) { Destroy(d); }
ZEM_EXPORT void decryptWithKeyOld(void* d, uint8_t* file, const void*) { Decrypt(d, file); }
#ifndef ZEM_OMIT_DECRYPT_NEW
ZEM_EXPORT void decryptWithKeyNew(void* d, uint8_t* file, const void*) { Decrypt(d, file); }
#endif
#ifndef ZEM_OMIT_ENCRYPT_OLD
ZEM_EXPORT const uint8_t* encryptWithKeyOld(void* d, uint32_t* length, const void*) { return Encrypt(d, length); }
#endif
#ifndef ZEM_OMIT_ENCRYPT_NEW
ZEM_EXPORT const uint8_t* encryptWithKeyNew(void* d, uint32_t* length, const void*) { return Encrypt(d, length); }
#endif

}  // extern "C"
