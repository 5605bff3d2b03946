#include "codecs/player_tables.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "crypter/huge_pages.h"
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

// The threads take runs of this many records in turn, each the next one no
// thread has taken: a thread that starts late (a new thread often waits for
// the core of the thread that started it until that one blocks) takes fewer
// runs instead of holding up the end. Small enough to share the work evenly,
// big enough that taking a run costs nothing beside decoding it.
constexpr std::size_t kPlayersPerPiece = 256;

std::size_t PiecesOf(std::size_t count) { return (count + kPlayersPerPiece - 1) / kPlayersPerPiece; }

std::span<PlayerRecord> Piece(PlayerRecord* records, std::size_t count, std::size_t piece) {
  const std::size_t begin = piece * kPlayersPerPiece;
  return {records + begin, std::min(kPlayersPerPiece, count - begin)};
}

void Wait(const std::atomic<bool>& flag) {
  while (!flag.load(std::memory_order_acquire)) std::this_thread::yield();
}

unsigned DecodeThreads(unsigned threads, std::size_t count) {
  if (threads == 0) threads = pesx::ThreadsWorth(count, kPlayersPerThread);
  return static_cast<unsigned>(std::clamp<std::size_t>(count, 1, std::min(threads, pesx::kMaxRunThreads)));
}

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
  // Every record comes from its own entries alone, so runs of records decode
  // independently. Threads of their own, not RunOnPool's: with the decode on
  // kept threads the soak's resident memory rose by a third.
  const std::size_t pieces = PiecesOf(players.size());
  std::atomic<std::size_t> next{0};
  pesx::RunOnThreads(DecodeThreads(threads, players.size()), [&](unsigned) {
    for (std::size_t p; (p = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
      DecodeRun(t, data, table_offset, appearance_offset, p * kPlayersPerPiece,
                Piece(players.data(), players.size(), p));
    }
  });
  return true;
}

bool MakeAndDecodePlayerTable(int edition, std::span<const uint8_t> data, uint32_t table_offset,
                              uint32_t appearance_offset, std::size_t count, std::vector<PlayerRecord>& players,
                              const DecodeAlongside& side, unsigned threads) {
  Tables t;
  const bool made_ahead = !players.empty();
  if ((made_ahead && players.size() != count) ||
      !CheckTables(edition, data.size(), table_offset, appearance_offset, count, t)) {
    return false;
  }
  pesx::ReserveBig(players, count);
  // One thread makes the records a run at a time, and the others decode
  // every run made so far: the records are written by the making and by the
  // decode at once instead of one after the other. Appending within the
  // capacity moves no record, so the decoding threads keep writing through
  // `records`, and they touch no record that is not made yet. The first of
  // the started threads to run makes them (the caller's thread when none
  // has by the time it is done with side.once). Before decoding, the others
  // bring in the records' fresh memory from the back, ahead of the maker, so
  // that its pages are cleared on several cores rather than at the maker's
  // first writes.
  PlayerRecord* const records = players.data();
  pesx::BringInAhead fresh_memory(records, made_ahead ? 0 : count * sizeof(PlayerRecord));
  const unsigned runs = DecodeThreads(threads, count);
  const std::size_t pieces = PiecesOf(count);
  std::atomic<bool> making_taken{made_ahead};
  std::atomic<std::size_t> made{players.size()};
  std::atomic<std::size_t> next{0};
  const auto make = [&] { AppendFreshPlayers(players, count, fresh_memory, &made); };
  // side.once on the caller's thread while the records are made (what it
  // allocates is then the caller's, as when it is done alone); side.then on
  // every piece, right after its decode when side.once has returned by then,
  // else in a second round over the pieces. A piece is 0 until decoded, then
  // 1, or 2 once side.then has had it.
  std::atomic<bool> once_done{!side.once};
  std::atomic<std::size_t> next_then{side.then ? 0 : pieces};
  const std::unique_ptr<std::atomic<uint8_t>[]> state(side.then ? new std::atomic<uint8_t>[pieces]() : nullptr);
  pesx::RunOnThreads(runs, [&](unsigned k) {
    if (k > 0) {
      if (!making_taken.exchange(true, std::memory_order_relaxed)) {
        make();
      } else {
        while (fresh_memory.BringInOne()) {
        }
      }
    } else {
      if (side.once) {
        side.once();
        once_done.store(true, std::memory_order_release);
      }
      if (!making_taken.exchange(true, std::memory_order_relaxed)) make();
    }
    for (std::size_t p; (p = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
      const std::span<PlayerRecord> piece = Piece(records, count, p);
      while (made.load(std::memory_order_acquire) < p * kPlayersPerPiece + piece.size()) std::this_thread::yield();
      DecodeRun(t, data, table_offset, appearance_offset, p * kPlayersPerPiece, piece);
      if (!side.then) continue;
      const bool then_now = once_done.load(std::memory_order_acquire);
      if (then_now) side.then(piece);
      state[p].store(then_now ? 2 : 1, std::memory_order_release);
    }
    if (next_then.load(std::memory_order_relaxed) >= pieces) return;
    Wait(once_done);
    for (std::size_t p; (p = next_then.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
      uint8_t s;
      while ((s = state[p].load(std::memory_order_acquire)) == 0) std::this_thread::yield();
      if (s == 1) side.then(Piece(records, count, p));
    }
  });
  return true;
}

void AppendFreshPlayers(std::vector<PlayerRecord>& players, std::size_t count, pesx::BringInAhead& memory,
                        std::atomic<std::size_t>* made, const std::atomic<bool>* stop) {
  const PlayerRecord fresh = NewPlayer();
  while (players.size() < count && (stop == nullptr || !stop->load(std::memory_order_relaxed))) {
    const std::size_t n = std::min(kPlayersPerPiece, count - players.size());
    memory.ReadyFor((players.size() + n) * sizeof(PlayerRecord));
    players.insert(players.end(), n, fresh);
    if (made != nullptr) made->store(players.size(), std::memory_order_release);
  }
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
