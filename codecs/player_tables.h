// The player tables of an edition (16..21) as a whole, and the edition rules
// that the views and tools share with the codecs.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "codecs/player_codec.h"
#include "crypter/huge_pages.h"
#include "model/edition.h"
#include "model/player_record.h"

namespace zem {

// Entry sizes of the edition's player table and of its appearance table (72
// for 16, 0 for editions without one). Both are 0 outside 16..21.
uint32_t PlayerEntrySize(int edition);
uint32_t AppearanceEntrySize(int edition);

// The player table's layout for 16..21; outside that range an empty layout
// (entry size 0) that no table function accepts.
const PlayerEntryLayout& PlayerLayoutOf(int edition);
// The appearance table's layout, null for editions without one.
const PlayerEntryLayout* AppearanceLayoutOf(int edition);

// Decodes players.size() consecutive entries from table_offset (edition 16:
// then the appearance entries from appearance_offset, each record from both
// tables) into records the caller has already reset (NewPlayer()). Returns
// false, decoding nothing, if any table would reach outside `data` (or, in
// edition 16, the two tables overlap) or the edition is not 16..21.
// The records are split into runs decoded on up to `threads` threads (the
// caller's among them); 0 chooses: one thread per couple of thousand
// players, at most the machine's cores (and eight). The records come out the
// same for every number of threads.
bool DecodePlayerTable(int edition, std::span<const uint8_t> data, uint32_t table_offset,
                       uint32_t appearance_offset, std::span<PlayerRecord> players, unsigned threads = 0);

// Appends fresh records (NewPlayer()) to `players` until it holds `count`,
// a run at a time, each run written only once `memory` (brought in ahead
// over the records' reserved room) lets it; the size is published to `made`
// (when given) after every run, and the appending ends early once `stop`
// (when given) is set. Only within the capacity `players` has, so that no
// record moves.
void AppendFreshPlayers(std::vector<PlayerRecord>& players, std::size_t count, pesx::BringInAhead& memory,
                        std::atomic<std::size_t>* made = nullptr, const std::atomic<bool>* stop = nullptr);

// Work that MakeAndDecodePlayerTable does beside the decode: `once` (when
// given) once, on the caller's thread, while other threads make and decode
// the records; `then` (when given) on every run of decoded records,
// each record in exactly one run, none before `once` has returned. Runs go
// to several threads at once: `then` may only change the records it is given.
struct DecodeAlongside {
  std::function<void()> once;
  std::function<void(std::span<PlayerRecord>)> then;
};

// DecodePlayerTable into `count` new records (NewPlayer(), then decoded)
// appended to `players`, which must be empty; the records are made while the
// ones already made are decoded, and `side` is done beside. `players` may
// instead hold exactly `count` records made ahead, each NewPlayer(): they are
// decoded as they are. Returns false, making nothing and doing nothing of
// `side`, when `players` holds other records or DecodePlayerTable would
// return false. May throw std::bad_alloc before it makes anything (the
// records' room); `side` must not throw.
bool MakeAndDecodePlayerTable(int edition, std::span<const uint8_t> data, uint32_t table_offset,
                              uint32_t appearance_offset, std::size_t count, std::vector<PlayerRecord>& players,
                              const DecodeAlongside& side = {}, unsigned threads = 0);

// Encodes every record that the edition writes (17-21: `changed`; 16:
// `changed` and `listed`) over its own entry; all other bytes stay. Returns
// false, writing nothing, under the same conditions as DecodePlayerTable.
bool EncodePlayerTable(int edition, std::span<uint8_t> data, uint32_t table_offset,
                       uint32_t appearance_offset, std::span<const PlayerRecord> players);

// Whether the two records come out as the same bytes in the edition's entries
// (both tables in PES16): they differ in nothing the file stores. Fields the
// edition does not hold, the bookkeeping and the flags that decide whether a
// record is written do not count.
bool SameStoredPlayer(int edition, const PlayerRecord& a, const PlayerRecord& b);

// The bits the edition's entries (both tables in PES16) store for a field; a
// field they do not hold has the bits of its record slot.
int StoredFieldBits(int edition, PlayerField f);

// Longest texts an entry of the edition holds, terminator excluded: the name
// in UTF-8 bytes (45 up to PES19, 60 from PES20; also the most UTF-16 code
// units a name decodes to), the shirt name in bytes (15 in PES16, 17 in PES17
// to PES19, 20 from PES20). Longer texts are cut when they are written.
int NameCapacity(int edition);
int ShirtNameCapacity(int edition);

// The entry holds skills 0 .. SkillCountOf(edition) - 1 (model/edition.h); the
// others keep their values.

// The playing style as an entry of the edition's style list and back. PES16
// has no style code 16: its two goalkeeper styles are stored one above their
// list entries (stored 17 and 18 are entries 16 and 17). Elsewhere the stored
// value is the entry number.
int PlayStyleEntryOfStored(int edition, uint8_t stored);
uint8_t StoredPlayStyleOfEntry(int edition, int entry);  // truncated to 8 bits like every collected value

}  // namespace zem
