// The crypter library's entry points on arbitrary bytes.
//
// Input: byte 0 picks the edition of the key (low seven bits) and the mode.
//   top bit set, "file": the rest is a file. It is opened with the edition's
//     key; if it opens, the image is as long as the header says and the file
//     is, less the overhead, and sealing that image again gives a file that
//     opens to the same image. If it does not, the descriptor holds no image.
//     Decrypted in the library's own room, where it lies, it gives the same
//     status and the same image.
//   top bit clear, "image": bytes 1..4 are a change, the rest an image. The
//     image is sealed and opens again to itself, and a second seal (a fresh
//     nonce) differs from the first; the sealed file changed by the change
//     (one byte altered, bytes cut or appended, another key) never opens.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "crypter/edit_image.h"
#include "crypter/pesx_crypter.h"
#include "fuzz/fuzz_support.h"

namespace {

using zem::fuzz::ExactBytes;

const PesxMasterKey* const kKeys[] = {&MasterKeyPes16, &MasterKeyPes17, &MasterKeyPes18,
                                      &MasterKeyPes19, &MasterKeyPes20, &MasterKeyPes21};
static_assert(std::size(kKeys) == zem::kEditionCount);

bool OldFamily(int edition) { return edition < 18; }

struct Family {
  PesxFileDescriptor* (*create)();
  void (*destroy)(PesxFileDescriptor*);
  const uint8_t* (*encrypt)(PesxFileDescriptor*, uint32_t*, const void*);
  void (*plain_decrypt)(PesxFileDescriptor*, const uint8_t*, const void*);
};

Family FamilyOf(int edition) {
  if (OldFamily(edition)) return {createFileDescriptorOld, destroyFileDescriptorOld, encryptWithKeyOld, decryptWithKeyOld};
  return {createFileDescriptorNew, destroyFileDescriptorNew, encryptWithKeyNew, decryptWithKeyNew};
}

// The image pointer callers read: the descriptor's fifth word.
const uint8_t* ImageOf(const PesxFileDescriptor* d) { return reinterpret_cast<const uint8_t* const*>(d)[4]; }

class Descriptor {
 public:
  explicit Descriptor(int edition) : family_(FamilyOf(edition)), d_(family_.create()) { FUZZ_CHECK(d_); }
  ~Descriptor() { family_.destroy(d_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  PesxFileDescriptor* get() const { return d_; }
  const Family& family() const { return family_; }

 private:
  Family family_;
  PesxFileDescriptor* d_;
};

void CheckHoldsNothing(const Descriptor& d) {
  FUZZ_CHECK(ImageOf(d.get()) == nullptr);
  FUZZ_CHECK(getDecryptedLength(d.get()) == 0);
}

void CheckHolds(const Descriptor& d, std::span<const uint8_t> image) {
  FUZZ_CHECK(getDecryptedLength(d.get()) == image.size());
  FUZZ_CHECK(ImageOf(d.get()) != nullptr);
  FUZZ_CHECK(image.empty() || std::memcmp(ImageOf(d.get()), image.data(), image.size()) == 0);
}

// Seals `image` with the edition's key; the file's bytes, copied.
std::vector<uint8_t> Seal(int edition, std::span<const uint8_t> image) {
  Descriptor d(edition);
  FUZZ_CHECK(setDecryptedData(d.get(), image.data(), static_cast<uint32_t>(image.size())) == PESX_OK);
  uint32_t length = 0;
  const uint8_t* file = d.family().encrypt(d.get(), &length, kKeys[edition - zem::kFirstEdition]);
  FUZZ_CHECK(file != nullptr && length == image.size() + pesx::kFileOverhead);
  CheckHolds(d, image);  // the image stays as it was
  return std::vector<uint8_t>(file, file + length);
}

// Opens an exact-size copy of `file` with `key` into a fresh descriptor of
// the edition's family; the status.
int Open(const Descriptor& d, std::span<const uint8_t> file, const PesxMasterKey* key) {
  const ExactBytes exact(file);
  return decryptWithKeyBounded(d.get(), exact.span().data(), static_cast<uint32_t>(exact.size()), key);
}

// Copies `file` into room reserved in the descriptor and decrypts it there; the status.
int OpenInRoom(const Descriptor& d, std::span<const uint8_t> file, const PesxMasterKey* key) {
  uint8_t* room = reserveFileRoom(d.get(), static_cast<uint32_t>(file.size()));
  FUZZ_CHECK(room != nullptr);
  if (!file.empty()) std::memcpy(room, file.data(), file.size());
  return decryptFileRoomWithKey(d.get(), key);
}

void FileMode(int edition, std::span<const uint8_t> file) {
  const Descriptor d(edition);
  const int status = Open(d, file, kKeys[edition - zem::kFirstEdition]);
  const Descriptor in_room(edition);
  FUZZ_CHECK(OpenInRoom(in_room, file, kKeys[edition - zem::kFirstEdition]) == status);
  if (status != PESX_OK) {
    CheckHoldsNothing(d);
    CheckHoldsNothing(in_room);
    return;
  }
  CheckHolds(in_room, std::span<const uint8_t>(ImageOf(d.get()), getDecryptedLength(d.get())));
  FUZZ_CHECK(file.size() >= pesx::kFileOverhead);
  const uint32_t announced = file[8] | file[9] << 8 | file[10] << 16 | static_cast<uint32_t>(file[11]) << 24;
  FUZZ_CHECK(getDecryptedLength(d.get()) == announced);
  FUZZ_CHECK(announced == file.size() - pesx::kFileOverhead);
  const std::vector<uint8_t> image(ImageOf(d.get()), ImageOf(d.get()) + announced);
  const std::vector<uint8_t> again = Seal(edition, image);
  const Descriptor reopened(edition);
  FUZZ_CHECK(Open(reopened, again, kKeys[edition - zem::kFirstEdition]) == PESX_OK);
  CheckHolds(reopened, image);
  // The plain decrypt gets no length and drops the image it held.
  d.family().plain_decrypt(d.get(), file.data(), kKeys[edition - zem::kFirstEdition]);
  CheckHoldsNothing(d);
}

void ImageMode(int edition, const uint8_t change[4], std::span<const uint8_t> image) {
  const PesxMasterKey* key = kKeys[edition - zem::kFirstEdition];
  const std::vector<uint8_t> file = Seal(edition, image);
  const std::vector<uint8_t> other = Seal(edition, image);
  FUZZ_CHECK(other != file);
  {
    const Descriptor d(edition);
    FUZZ_CHECK(Open(d, file, key) == PESX_OK);
    CheckHolds(d, image);
    FUZZ_CHECK(Open(d, other, key) == PESX_OK);
    CheckHolds(d, image);
  }

  std::vector<uint8_t> changed = file;
  const uint32_t at = (change[1] | change[2] << 8) % file.size();
  const uint8_t value = change[3] ? change[3] : 1;
  const PesxMasterKey* open_key = key;
  int edition_of_descriptor = edition;
  switch (change[0] % 4) {
    case 0: changed[at] ^= value; break;
    case 1: changed.resize(file.size() - 1 - at % file.size()); break;
    case 2: changed.insert(changed.begin() + at, value % 8 + 1u, value); break;
    case 3: {
      // Another edition's key; of the other family, the descriptor is of that family too.
      const int other_edition = zem::fuzz::EditionOf(static_cast<uint8_t>(edition - zem::kFirstEdition + 1 + value % 5));
      open_key = kKeys[other_edition - zem::kFirstEdition];
      edition_of_descriptor = other_edition;
      break;
    }
  }
  const Descriptor d(edition_of_descriptor);
  // A descriptor that held an image loses it on a failed open.
  FUZZ_CHECK(setDecryptedData(d.get(), image.data(), static_cast<uint32_t>(image.size())) == PESX_OK);
  FUZZ_CHECK(Open(d, changed, open_key) != PESX_OK);
  CheckHoldsNothing(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int edition = zem::fuzz::EditionOf(data[0] & 0x7f);
  if (data[0] & 0x80) {
    FileMode(edition, {data + 1, size - 1});
  } else if (size >= 5) {
    ImageMode(edition, data + 1, {data + 5, size - 5});
  }
  return 0;
}
