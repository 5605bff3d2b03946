// Random decrypted images of every edition through the decoders and encoders.
//
// Input: byte 0 picks the edition (and, with its top bit, a cut of the image),
// bytes 1 and 2 the player and team counts, the rest is cycled over every
// table. The image must decode or fail cleanly, never read outside itself.
// What decodes is encoded back: the first round may normalise (a name whose
// replacement characters no longer fit its field, a custom skin colour), but
// from then on encode -> decode must change neither the bytes nor the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"

namespace {

constexpr uint32_t kMaxPlayers = 48;
constexpr uint32_t kMaxTeams = 12;

void Fill(std::vector<uint8_t>& image, const zem::TableSpec& t, uint32_t entries, const uint8_t* p, size_t n) {
  if (t.entry_size == 0) return;
  const size_t from = t.offset, to = t.offset + size_t{t.entry_size} * entries;
  for (size_t i = from; i < to && i < image.size(); ++i) image[i] = n ? p[(i - from) % n] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int edition = zem::kFirstEdition + data[0] % 6;
  const bool cut = data[0] & 0x80;
  const zem::EditionLayout& l = *zem::LayoutOf(edition);
  const uint32_t players = data[1] % (kMaxPlayers + 1);
  const uint32_t teams = data[2] % (kMaxTeams + 1);
  const uint8_t* payload = data + 3;
  const size_t n = size - 3;

  static std::vector<uint8_t> images[6];
  std::vector<uint8_t>& image = images[edition - zem::kFirstEdition];
  image.assign(l.tactics.offset + size_t{l.tactics.entry_size} * kMaxTeams, 0);
  Fill(image, l.players, kMaxPlayers, payload, n);
  Fill(image, l.appearance, kMaxPlayers, payload, n);
  Fill(image, l.teams, kMaxTeams, payload, n);
  Fill(image, l.squads, kMaxTeams, payload, n);
  Fill(image, l.tactics, kMaxTeams, payload, n);
  image[l.player_count_offset] = static_cast<uint8_t>(players);
  image[l.player_count_offset + 1] = 0;
  image[l.team_count_offset] = static_cast<uint8_t>(teams);
  image[l.team_count_offset + 1] = 0;
  size_t length = l.tactics.offset + size_t{l.tactics.entry_size} * teams;
  if (cut && n > 0) length -= std::min<size_t>(length, payload[0] * 4099u);

  // An exact-size copy, so that the sanitizer sees any read past its end.
  std::vector<uint8_t> exact(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
  zem::DecodedDatabase db;
  if (zem::DecodeImage(l, exact, db)) return 0;

  auto encode = [&](zem::DecodedDatabase& records, std::vector<uint8_t>& bytes) {
    for (auto& p : records.players) p.changed = 1;
    for (auto& t : records.teams) t.changed = 1;
    if (zem::EncodeImage(l, bytes, records.players, records.teams)) std::abort();
  };
  std::vector<uint8_t> once = exact;
  encode(db, once);
  zem::DecodedDatabase first;
  if (zem::DecodeImage(l, once, first)) std::abort();
  std::vector<uint8_t> twice = once;
  encode(first, twice);
  if (twice != once) std::abort();
  zem::DecodedDatabase second;
  if (zem::DecodeImage(l, twice, second)) std::abort();
  for (size_t i = 0; i < first.players.size(); ++i) {
    if (!zem::PlayersEqual(first.players[i], second.players[i])) std::abort();
    if (first.players[i].team_index != db.players[i].team_index) std::abort();
  }
  for (size_t i = 0; i < first.teams.size(); ++i) {
    if (!zem::TeamsEqual(first.teams[i], second.teams[i])) std::abort();
    if (first.teams[i].player_count != db.teams[i].player_count) std::abort();
  }
  return 0;
}
