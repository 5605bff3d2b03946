// Writes a seed corpus for every fuzz target, each in its target's input
// format, from the sample databases: zem_fuzz_seeds OUT makes OUT/<target>/.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "crypter/pesx_crypter.h"
#include "editfile/sample_file.h"
#include "fuzz/compact_layout.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using zem::EditionLayout;
using zem::TableSpec;

// Set once by main before the first SeedsOf call; Write builds each path from it.
fs::path out_root;

// Creates the target's directory on demand and replaces a file of the same name, so names must
// differ within one target. A failed open or write ends the run through FUZZ_CHECK.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = out_root / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

// The head holds the selector bytes that a target reads before its payload.
Bytes Cat(std::initializer_list<uint8_t> head, std::span<const uint8_t> tail) {
  Bytes b(head);
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// `count` entries of a table of the image, from entry `from`.
std::span<const uint8_t> Entries(const Bytes& image, const TableSpec& t, std::size_t from, std::size_t count) {
  // The result is a view into the image, which must outlive it. The subspan has no range check, so
  // the caller must ask only for entries that lie inside the image.
  return std::span<const uint8_t>(image).subspan(t.offset + from * t.entry_size, count * t.entry_size);
}

std::string Name(int edition, const std::string& what) { return "pes" + std::to_string(edition) + "-" + what; }

// The sample image moved into a compact layout of `shape`: the bytes before
// the player table as they are, then as many entries of each table as the
// rooms hold, and the counts cut to them.
Bytes CompactImage(const EditionLayout& real, const Bytes& image, const zem::fuzz::CompactShape& shape) {
  const EditionLayout l = zem::fuzz::CompactLayout(real, shape);
  // Zero-filled, so gaps between tables and entries beyond the copied counts, such as the extra
  // squad entries, stay zero.
  Bytes out(zem::fuzz::CompactImageSize(l, shape), 0);
  std::copy(image.begin(), image.begin() + real.players.offset, out.begin());
  // A negative player_space lowers the limit, a positive one does not raise it: room 4 with space
  // -1 copies at most 3 entries, which end at the next table, while room 5 with space 1 still
  // copies at most 5.
  const uint32_t players = std::min<uint32_t>(image[real.player_count_offset] | image[real.player_count_offset + 1] << 8,
                                              shape.player_room + std::min(shape.player_space, 0));
  const uint32_t teams = std::min<uint32_t>(image[real.team_count_offset] | image[real.team_count_offset + 1] << 8,
                                            shape.team_room);
  auto move = [&](const TableSpec& from, const TableSpec& to, uint32_t count) {
    // An offset of zero marks a table the edition lacks; CompactLayout gives it no place either.
    if (!from.offset) return;
    const auto src = Entries(image, from, 0, count);
    std::copy(src.begin(), src.end(), out.begin() + to.offset);
  };
  move(real.players, l.players, players);
  move(real.appearance, l.appearance, players);
  move(real.teams, l.teams, teams);
  move(real.squads, l.squads, teams);
  move(real.tactics, l.tactics, teams);
  // Written after the leading bytes are copied, so the cut counts are the ones that stay. The
  // rooms are at most 16 players and 8 teams, so the low byte holds each count and the high byte
  // is zero.
  out[l.player_count_offset] = static_cast<uint8_t>(players);
  out[l.player_count_offset + 1] = 0;
  out[l.team_count_offset] = static_cast<uint8_t>(teams);
  out[l.team_count_offset + 1] = 0;
  return out;
}

Bytes Sealed(int edition, std::span<const uint8_t> image) {
  const bool old = edition < 18;
  PesxFileDescriptor* d = old ? createFileDescriptorOld() : createFileDescriptorNew();
  FUZZ_CHECK(d);
  FUZZ_CHECK(setDecryptedData(d, image.data(), static_cast<uint32_t>(image.size())) == PESX_OK);
  const PesxMasterKey* const keys[] = {&MasterKeyPes16, &MasterKeyPes17, &MasterKeyPes18,
                                       &MasterKeyPes19, &MasterKeyPes20, &MasterKeyPes21};
  // The array is in edition order, starting at kFirstEdition.
  const PesxMasterKey* key = keys[edition - zem::kFirstEdition];
  uint32_t length = 0;
  const uint8_t* file = old ? encryptWithKeyOld(d, &length, key) : encryptWithKeyNew(d, &length, key);
  FUZZ_CHECK(file);
  // Copied before the descriptor is destroyed, since the encrypt call returns a pointer that the
  // caller does not free.
  Bytes bytes(file, file + length);
  if (old) destroyFileDescriptorOld(d); else destroyFileDescriptorNew(d);
  return bytes;
}

void SeedsOf(int edition) {
  const EditionLayout& l = *zem::LayoutOf(edition);
  zem::SampleOptions options;
  options.edition = edition;
  options.teams = 8;  // as many as the largest compact shape has room for
  options.seed = static_cast<uint32_t>(edition);
  const Bytes image = zem::BuildDecryptedImage(edition, zem::MakeSampleRecords(options));
  // Every seed below is cut from this image, and Entries would reach outside an empty one.
  FUZZ_CHECK(!image.empty());
  // The top bit is clear here, which the crypter target reads as its image mode; the file seeds
  // below set it.
  const uint8_t e = zem::fuzz::EditionByte(edition);

  for (std::size_t n : {1, 3}) {
    Write("player_entry", Name(edition, std::to_string(n)), Cat({e}, Entries(image, l.players, 0, n)));
    Write("team_table", Name(edition, std::to_string(n)), Cat({e}, Entries(image, l.teams, 0, n)));
  }
  // Starts at the second entry and ends with five bytes that belong to no entry.
  Bytes tail = Cat({e}, Entries(image, l.players, 1, 2));
  tail.insert(tail.end(), {1, 2, 3, 4, 5});
  Write("player_entry", Name(edition, "tail"), tail);
  if (l.appearance.offset) {
    Write("appearance_entry", Name(edition, "own"), Cat({0xff}, Entries(image, l.appearance, 0, 3)));
    Write("appearance_entry", Name(edition, "mixed"), Cat({0x05}, Entries(image, l.appearance, 0, 3)));
  }
  // Team records naming the first entries, one of them twice and one an id no entry holds.
  for (const char* table : {"squad_table", "tactics_table"}) {
    const TableSpec& t = std::string(table) == "squad_table" ? l.squads : l.tactics;
    Write(table, Name(edition, "2"), Cat({e, 2, 0, 1}, Entries(image, t, 0, 2)));
    Write(table, Name(edition, "mixed"), Cat({e, 4, 1, 0, 1, 0x80}, Entries(image, t, 0, 3)));
  }

  // Each shape must survive packing into two bytes, because the image target rebuilds it with
  // ShapeOf. For example {5, 2, true, 1, 0, 3} packs to 4 + 16 + 128 = 148 and 1 + 48 = 49, giving
  // the name part 148-49.
  const zem::fuzz::CompactShape shapes[] = {
      {16, 8, true, 0, 0, 0}, {16, 3, false, 0, 2, 1}, {5, 2, true, 1, 0, 3}, {4, 3, false, -1, 1, 0}, {1, 1, false}};
  for (const auto& shape : shapes) {
    const uint8_t b = zem::fuzz::ShapeByte(shape), c = zem::fuzz::ShapeByte2(shape);
    // The zero after the shape bytes sets both count modes to 0, so the target keeps the counts
    // stored in the image.
    Write("image", Name(edition, std::to_string(b) + "-" + std::to_string(c)), Cat({e, b, c, 0}, CompactImage(l, image, shape)));
  }

  const auto head = std::span<const uint8_t>(image).first(std::min<std::size_t>(image.size(), 400));
  // Four zero change bytes select case 0 at offset 0, where a zero value becomes 1, so the target
  // flips the lowest bit of the sealed file's first byte.
  Write("crypter", Name(edition, "image"), Cat({e, 0, 0, 0, 0}, head));
  Write("crypter", Name(edition, "file"), Cat({static_cast<uint8_t>(e | 0x80)}, Sealed(edition, head)));
  // Sealing an empty image leaves a file of overhead alone, the shortest one that can open.
  Write("crypter", Name(edition, "empty-file"), Cat({static_cast<uint8_t>(e | 0x80)}, Sealed(edition, {})));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zem_fuzz_seeds OUT\n");
    return 2;
  }
  out_root = argv[1];
  // Both bounds are included. A failed check aborts the run and leaves the seeds written so far.
  for (int edition = zem::kFirstEdition; edition <= zem::kLastEdition; ++edition) SeedsOf(edition);
  return 0;
}
