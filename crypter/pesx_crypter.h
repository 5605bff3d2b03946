/* libpesXcrypter: decrypts and encrypts EDIT files of PES16 to PES21.
 *
 * Plain C entry points (cdecl, undecorated names). Two families serve the
 * editions: the "Old" entry points editions 16 and 17, the "New" ones 18 to
 * 21. A descriptor holds one file: create it, decrypt a file into it (or set
 * an image), encrypt as often as needed, destroy it with its own family.
 *
 * The descriptor is opaque except for one member: its fifth pointer-sized word
 * (byte 16 on 32-bit targets, byte 32 on 64-bit ones) is the address of the
 * decrypted image, or null when the descriptor holds none (never decrypted, or
 * the last decrypt failed). The image belongs to the descriptor; the caller
 * may change its bytes in place (that is how a save edits the file) but never
 * frees it.
 *
 * Keys are the addresses of the six objects MasterKeyPes16 .. MasterKeyPes21.
 * Every entry point accepts null and unknown pointers as failures and never
 * lets an exception or a crash escape. */
#ifndef PESX_CRYPTER_H
#define PESX_CRYPTER_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(PESX_BUILDING)
#    define PESX_API __declspec(dllexport)
#  else
#    define PESX_API __declspec(dllimport)
#  endif
#else
#  define PESX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PesxFileDescriptor PesxFileDescriptor;

/* A key object. Its content is fixed per edition; only its address is used. */
typedef struct PesxMasterKey {
  char label[16];   /* "zemEditor PESnn", for a reader of a memory dump */
  uint32_t edition; /* 16 .. 21 */
  uint8_t key[32];  /* the edition's ChaCha20 key */
} PesxMasterKey;

PESX_API extern const PesxMasterKey MasterKeyPes16;
PESX_API extern const PesxMasterKey MasterKeyPes17;
PESX_API extern const PesxMasterKey MasterKeyPes18;
PESX_API extern const PesxMasterKey MasterKeyPes19;
PESX_API extern const PesxMasterKey MasterKeyPes20;
PESX_API extern const PesxMasterKey MasterKeyPes21;

/* Decrypt status (decryptWithKeyBounded, setDecryptedData). */
enum {
  PESX_OK = 0,
  PESX_BAD_ARGUMENT = 1,    /* null descriptor or bytes, or not a descriptor of this library */
  PESX_BAD_KEY = 2,         /* not one of the six key objects, or a key of the other family */
  PESX_TOO_SHORT = 3,       /* the file is shorter than its header and tag */
  PESX_NOT_EDIT_FILE = 4,   /* the file was not made by this library */
  PESX_UNKNOWN_VERSION = 5, /* made by a later version of this library */
  PESX_WRONG_EDITION = 6,   /* made for another edition than the key's */
  PESX_LENGTH_MISMATCH = 7, /* truncated, or bytes appended */
  PESX_DAMAGED = 8,         /* the integrity check failed: changed bytes */
  PESX_OUT_OF_MEMORY = 9,
  PESX_LENGTH_REQUIRED = 10, /* the plain decrypt entry points: see below */
  PESX_INTERNAL = 11
};

PESX_API PesxFileDescriptor* createFileDescriptorOld(void);
PESX_API PesxFileDescriptor* createFileDescriptorNew(void);
/* Frees the descriptor, its image and its last encrypted file. Null is ignored. */
PESX_API void destroyFileDescriptorOld(PesxFileDescriptor* descriptor);
PESX_API void destroyFileDescriptorNew(PesxFileDescriptor* descriptor);

/* The plain decrypt entry points get no length, so no decryptor can know where
 * the caller's bytes end; this library never guesses from the file's own
 * header. They leave the descriptor without an image (null data pointer).
 * Decrypt through decryptWithKeyBounded. */
PESX_API void decryptWithKeyOld(PesxFileDescriptor* descriptor, const uint8_t* file, const void* key);
PESX_API void decryptWithKeyNew(PesxFileDescriptor* descriptor, const uint8_t* file, const void* key);

/* Encrypts the descriptor's image with `key` and returns the file's bytes,
 * setting *length to their number. The bytes belong to the descriptor and stay
 * valid until the next encrypt or the destroy; the image is left unchanged.
 * Every call uses a fresh nonce. On failure: null, and *length is 0. */
PESX_API const uint8_t* encryptWithKeyOld(PesxFileDescriptor* descriptor, uint32_t* length, const void* key);
PESX_API const uint8_t* encryptWithKeyNew(PesxFileDescriptor* descriptor, uint32_t* length, const void* key);

/* Length in bytes of the descriptor's image; 0 when it holds none. */
PESX_API uint32_t getDecryptedLength(const PesxFileDescriptor* descriptor);

/* Decrypts the `length` bytes at `file` with `key` into the descriptor,
 * replacing its image; the family of the key must be the descriptor's. Reads
 * nothing outside those bytes. The whole file is checked before any image is
 * kept: on any status but PESX_OK the data pointer is null. */
PESX_API int decryptWithKeyBounded(PesxFileDescriptor* descriptor, const uint8_t* file, uint32_t length,
                                   const void* key);

/* Makes a copy of `length` bytes the descriptor's image, as if a file holding
 * them had been decrypted: the way to build a new file. */
PESX_API int setDecryptedData(PesxFileDescriptor* descriptor, const uint8_t* data, uint32_t length);

/* Decrypting a file without a second buffer of its size. reserveFileRoom
 * gives `length` bytes of room owned by the descriptor (any earlier room goes;
 * the image stays): the caller puts the whole file there, then
 * decryptFileRoomWithKey decrypts it where it lies. The room is used up either
 * way. On PESX_OK the image is the file's bytes from offset 24 on, as
 * decryptWithKeyBounded would have made it (same data pointer rules, same
 * getDecryptedLength); on any other status (those of decryptWithKeyBounded,
 * PESX_BAD_ARGUMENT when no room was reserved) the data pointer is null.
 * reserveFileRoom returns null when out of memory or not given a descriptor. */
PESX_API uint8_t* reserveFileRoom(PesxFileDescriptor* descriptor, uint32_t length);
PESX_API int decryptFileRoomWithKey(PesxFileDescriptor* descriptor, const void* key);

#ifdef __cplusplus
}
#endif

#endif
