#include "codecs/player_tables.h"

#include <algorithm>
#include <vector>

#include "crypter/parallel_runs.h"

namespace zem {
namespace {

constexpr int kPes16MissingStyle = 16;  // PES16 has no style code 16

constexpr PlayerEntryLayout kNoLayout = {.label = "none", .entry_size = 0, .fields = {}, .name = {0, 0},
                                         .shirt_name = {0, 0}};

// Both tables of the edition, with their extents checked against the data
// once, in 64-bit, before any entry is touched.
struct Tables {
  const PlayerEntryLayout* player = nullptr;
  const PlayerEntryLayout* appearance = nullptr;  // edition 16 only
};

// Inside the data and within reach of a BitCursor's 32-bit position.
bool Fits(uint64_t offset, uint64_t count, uint64_t entry_size, std::size_t data_size) {
  return TableFits(offset, count, entry_size, data_size) && TableEnd(offset, count, entry_size) <= INT32_MAX;
}

bool Overlap(uint64_t a, uint64_t a_size, uint64_t b, uint64_t b_size) {
  return a_size != 0 && b_size != 0 && a < b + b_size && b < a + a_size;
}

bool CheckTables(int edition, std::size_t data_size, uint32_t table_offset, uint32_t appearance_offset,
                 std::size_t count, Tables& t) {
  if (!IsEdition(edition)) return false;
  t.player = &PlayerLayoutOf(edition);
  t.appearance = AppearanceLayoutOf(edition);
  const uint64_t n = count;
  if (!Fits(table_offset, n, t.player->entry_size, data_size)) return false;
  if (t.appearance) {
    if (!Fits(appearance_offset, n, t.appearance->entry_size, data_size)) return false;
    // Entries of one table written over the other would corrupt both.
    if (Overlap(table_offset, n * t.player->entry_size, appearance_offset, n * t.appearance->entry_size))
      return false;
  }
  return true;
}

// Entries [begin, begin + records.size()) of both tables into `records`.
void DecodeRun(const Tables& t, std::span<const uint8_t> data, uint32_t table_offset, uint32_t appearance_offset,
               std::size_t begin, std::span<PlayerRecord> records) {
  // Inside the checked tables, so within a cursor's reach.
  BitCursor cur{static_cast<int32_t>(table_offset + begin * t.player->entry_size)};
  BitCursor app{static_cast<int32_t>(t.appearance ? appearance_offset + begin * t.appearance->entry_size : 0)};
  for (PlayerRecord& r : records) {
    ReadPlayerEntry(*t.player, data, cur, r);
    if (t.appearance) ReadPlayerEntry(*t.appearance, data, app, r);
  }
}

// Below this many players a thread's start costs about what it saves.
constexpr std::size_t kPlayersPerThread = 2048;

}  // namespace

uint32_t PlayerEntrySize(int edition) { return IsEdition(edition) ? PlayerLayoutOf(edition).entry_size : 0; }

uint32_t AppearanceEntrySize(int edition) {
  const PlayerEntryLayout* a = AppearanceLayoutOf(edition);
  return a ? a->entry_size : 0;
}

const PlayerEntryLayout& PlayerLayoutOf(int edition) {
  switch (edition) {
    case 16: return Pes16PlayerLayout();
    case 17: return Pes17PlayerLayout();
    case 18: return Pes18PlayerLayout();
    case 19: return Pes19PlayerLayout();
    case 20:
    case 21: return Pes20PlayerLayout();
    default: return kNoLayout;
  }
}

const PlayerEntryLayout* AppearanceLayoutOf(int edition) {
  return edition == 16 ? &Pes16AppearanceLayout() : nullptr;
}

bool DecodePlayerTable(int edition, std::span<const uint8_t> data, uint32_t table_offset,
                       uint32_t appearance_offset, std::span<PlayerRecord> players, unsigned threads) {
  Tables t;
  if (!CheckTables(edition, data.size(), table_offset, appearance_offset, players.size(), t)) return false;
  if (threads == 0) threads = pesx::ThreadsWorth(players.size(), kPlayersPerThread);
  threads = static_cast<unsigned>(std::clamp<std::size_t>(players.size(), 1, std::min(threads, pesx::kMaxRunThreads)));
  // Every record comes from its own entries alone, so runs of records decode
  // independently, one a thread. Threads of their own, not RunOnPool's: with
  // the decode on kept threads the soak's resident memory rose by a third.
  const std::size_t per_run = (players.size() + threads - 1) / threads;
  pesx::RunOnThreads(threads, [&](unsigned k) {
    const std::size_t begin = std::min(players.size(), k * per_run);
    DecodeRun(t, data, table_offset, appearance_offset, begin,
              players.subspan(begin, std::min(per_run, players.size() - begin)));
  });
  return true;
}

bool EncodePlayerTable(int edition, std::span<uint8_t> data, uint32_t table_offset, uint32_t appearance_offset,
                       std::span<const PlayerRecord> players) {
  Tables t;
  if (!CheckTables(edition, data.size(), table_offset, appearance_offset, players.size(), t)) return false;
  BitCursor cur{static_cast<int32_t>(table_offset)};
  BitCursor app{static_cast<int32_t>(appearance_offset)};
  for (const PlayerRecord& r : players) {
    WritePlayerEntry(*t.player, data, cur, r);
    if (t.appearance) WritePlayerEntry(*t.appearance, data, app, r);
  }
  return true;
}

namespace {
// The record written alone into a zeroed entry that names its player.
std::vector<uint8_t> EntryBytes(const PlayerEntryLayout& layout, PlayerRecord r) {
  std::vector<uint8_t> entry(layout.entry_size, 0);
  if (layout.owner_id_at >= 0 && static_cast<std::size_t>(layout.owner_id_at) + 4 <= entry.size()) {
    for (int k = 0; k < 4; ++k) entry[static_cast<std::size_t>(layout.owner_id_at + k)] = static_cast<uint8_t>(r.player_id >> (8 * k));
  }
  r.changed = 1;
  r.listed = 1;
  BitCursor cursor{0};
  WritePlayerEntry(layout, entry, cursor, r);
  return entry;
}
}  // namespace

bool SameStoredPlayer(int edition, const PlayerRecord& a, const PlayerRecord& b) {
  if (!IsEdition(edition)) return false;
  if (EntryBytes(PlayerLayoutOf(edition), a) != EntryBytes(PlayerLayoutOf(edition), b)) return false;
  const PlayerEntryLayout* appearance = AppearanceLayoutOf(edition);
  return !appearance || EntryBytes(*appearance, a) == EntryBytes(*appearance, b);
}

int StoredFieldBits(int edition, PlayerField f) {
  // One table of every field's bits per edition, found at the first call.
  struct Bits {
    int of[kEditionCount][kPlayerFieldCount] = {};
  };
  static const Bits kBits = [] {
    Bits b;
    for (int e = kFirstEdition; e <= kLastEdition; ++e) {
      int* bits = b.of[e - kFirstEdition];
      const auto note = [bits](const PlayerEntryLayout& layout) {
        for (const PackedField& p : layout.fields) {
          int& n = bits[static_cast<std::size_t>(p.field)];
          n = std::max<int>(n, p.width);
        }
      };
      note(PlayerLayoutOf(e));
      if (const PlayerEntryLayout* a = AppearanceLayoutOf(e)) note(*a);
    }
    return b;
  }();
  const int k = static_cast<int>(f);
  const int slot = SlotOf(f).size * 8;
  if (!IsEdition(edition) || k < 0 || k >= kPlayerFieldCount) return slot;
  const int bits = kBits.of[edition - kFirstEdition][k];
  return bits ? bits : slot;
}

int NameCapacity(int edition) { return IsEdition(edition) ? PlayerLayoutOf(edition).name.size - 1 : 0; }

int ShirtNameCapacity(int edition) { return IsEdition(edition) ? PlayerLayoutOf(edition).shirt_name.size - 1 : 0; }

int PlayStyleEntryOfStored(int edition, uint8_t stored) {
  if (edition == 16 && stored > kPes16MissingStyle) return stored - 1;
  return stored;
}

uint8_t StoredPlayStyleOfEntry(int edition, int entry) {
  if (edition == 16 && entry >= kPes16MissingStyle) return static_cast<uint8_t>(entry + 1);
  return static_cast<uint8_t>(entry);
}

}  // namespace zem
