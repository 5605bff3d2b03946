// The full-size file of the benchmarks: a PES21 sample with as many players
// and teams as the edition's tables have room for (30,000 and 766), and the
// crypter library (lib/ under the working folder, as the editor loads it)
// that writes it encrypted into the temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/edition_layout.h"
#include "editfile/file_io.h"
#include "editfile/open_save.h"
#include "editfile/sample_file.h"

namespace zem::bench {

inline constexpr int kFullEdition = 21;

inline SampleDatabase FullSampleRecords() {
  const EditionLayout& layout = *LayoutOf(kFullEdition);
  SampleOptions o;
  o.edition = kFullEdition;
  o.players = static_cast<int>(layout.player_room);
  o.teams = static_cast<int>(TeamRoomOf(layout));
  return MakeSampleRecords(o);
}

// The bound library and the files written with it, removed with this.
struct EncryptedFiles {
  CrypterLibrary lib;
  bool bound = false;
  std::vector<std::filesystem::path> written;

  EncryptedFiles() : bound(!BindCrypter(DefaultCrypterPath(), lib)) {}
  ~EncryptedFiles() {
    std::error_code ec;
    for (const auto& p : written) std::filesystem::remove(p, ec);
  }
  EncryptedFiles(const EncryptedFiles&) = delete;
  EncryptedFiles& operator=(const EncryptedFiles&) = delete;

  // A new file in the temporary folder, named from `stem`, that holds the
  // image encrypted; empty when the library is missing or the file cannot be
  // written.
  std::filesystem::path Write(const std::string& stem, const std::vector<uint8_t>& image) {
    if (!bound) return {};
    const auto sealed = EncryptImage(lib, kFullEdition, image);
    if (!sealed.ok()) return {};
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(std::random_device{}()));
    written.push_back(path);
    if (WriteFileReplacing(path, sealed.value) != FileIoError::None) return {};
    return path;
  }
  std::filesystem::path Write(const std::string& stem, const SampleDatabase& db) {
    return Write(stem, BuildDecryptedImage(kFullEdition, db));
  }
};

}  // namespace zem::bench
