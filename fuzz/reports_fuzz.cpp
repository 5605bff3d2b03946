// The comparison and the roster export on random decrypted images that decode.
//
// Input: byte 0 picks the edition, bytes 1 and 2 the player and team counts,
// byte 3 how many of the trailing 4-byte edits turn image A into image B
// (3 bytes of position within the tables, 1 byte XORed there); the rest is
// cycled over every table of A. Whatever the records hold:
// - a file against itself is "No changes found!", with no changes and no
//   warnings;
// - A against B and B against A agree on whether something differs, and a
//   report without differences has no changes or warnings;
// - the roster text starts with its byte-order mark and every team block ends
//   in an empty line (names may hold any character, line breaks too);
// and nothing is read outside the records (the records are exact-size heap
// arrays under AddressSanitizer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"
#include "reports/edit_comparison.h"
#include "reports/roster_export.h"

namespace {

constexpr uint32_t kMaxPlayers = 64;
constexpr uint32_t kMaxTeams = 12;

void Fill(std::vector<uint8_t>& image, const zem::TableSpec& t, uint32_t entries, const uint8_t* p, size_t n) {
  if (t.entry_size == 0) return;
  const size_t from = t.offset, to = t.offset + size_t{t.entry_size} * entries;
  for (size_t i = from; i < to && i < image.size(); ++i) image[i] = n ? p[(i - from) % n] : 0;
}

void CheckComparison(const zem::Comparison& c) {
  if (c.differences != (c.report != zem::kNoChangesFound)) std::abort();
  if (!c.differences && (!c.changes.empty() || !c.warnings.empty())) std::abort();
}

void CheckRoster(const std::string& text, std::size_t teams) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") != 0) std::abort();
  if (teams > 0 && (text.size() < 7 || text.compare(text.size() - 4, 4, "\r\n\r\n") != 0)) std::abort();
  if (teams == 0 && text.size() != 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int edition = zem::kFirstEdition + data[0] % 6;
  const zem::EditionLayout& l = *zem::LayoutOf(edition);
  const uint32_t players = data[1] % (kMaxPlayers + 1);
  const uint32_t teams = data[2] % (kMaxTeams + 1);
  size_t edits = data[3];
  const uint8_t* payload = data + 4;
  size_t n = size - 4;
  edits = std::min(edits, n / 4);
  const uint8_t* edit = payload + (n - edits * 4);
  n -= edits * 4;

  const size_t length = l.tactics.offset + size_t{l.tactics.entry_size} * teams;
  std::vector<uint8_t> a(length, 0);
  Fill(a, l.players, players, payload, n);
  Fill(a, l.appearance, players, payload, n);
  Fill(a, l.teams, teams, payload, n);
  Fill(a, l.squads, teams, payload, n);
  Fill(a, l.tactics, teams, payload, n);
  a[l.player_count_offset] = static_cast<uint8_t>(players);
  a[l.team_count_offset] = static_cast<uint8_t>(teams);

  // B: A with a few bytes of its tables changed (the counts stay).
  std::vector<uint8_t> b = a;
  const size_t first = l.players.offset;
  for (size_t k = 0; k < edits; ++k) {
    const size_t at = first + (size_t{edit[4 * k]} | size_t{edit[4 * k + 1]} << 8 | size_t{edit[4 * k + 2]} << 16) %
                                  (length - first);
    b[at] ^= edit[4 * k + 3];
  }

  zem::DecodedDatabase da, db;
  if (zem::DecodeImage(l, a, da)) return 0;
  const zem::Comparison self = zem::CompareDatabases(edition, da.players, da.teams, da.players, da.teams);
  if (self.report != zem::kNoChangesFound || self.differences || !self.changes.empty() || !self.warnings.empty()) {
    std::abort();
  }
  CheckRoster(zem::ExportRosters(edition, da.players, da.teams), da.teams.size());

  if (zem::DecodeImage(l, b, db)) return 0;
  const zem::Comparison ab = zem::CompareDatabases(edition, da.players, da.teams, db.players, db.teams);
  const zem::Comparison ba = zem::CompareDatabases(edition, db.players, db.teams, da.players, da.teams);
  CheckComparison(ab);
  CheckComparison(ba);
  if (ab.differences != ba.differences) std::abort();
  CheckRoster(zem::ExportRosters(edition, db.players, db.teams), db.teams.size());
  return 0;
}
