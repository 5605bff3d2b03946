#include "editfile/decode_image.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <string>
#include <system_error>
#include <vector>

#include "codecs/bit_cursor.h"
#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "crypter/huge_pages.h"

namespace zem {
namespace {

uint64_t End(const TableSpec& t, uint64_t count) { return TableEnd(t.offset, count, t.entry_size); }

LoadError Fail(LoadErrorKind kind, std::string detail) { return LoadError{kind, std::move(detail)}; }

struct TableStep {
  const char* name;
  const TableSpec* table;
  uint64_t count;
  const TableSpec* next;  // the table that must start after this one ends; null for the last
};

// The tables of an edition in file order, with the counts of a file. Tables
// the edition lacks (offset 0) are left out.
template <class F>
void ForEachTable(const EditionLayout& l, uint32_t players, uint32_t teams, F&& f) {
  const bool appearance = l.appearance.offset != 0;
  const TableStep steps[] = {
      {"player", &l.players, players, appearance ? &l.appearance : &l.teams},
      {"appearance", &l.appearance, players, &l.teams},
      {"team", &l.teams, teams, &l.squads},
      {"squad", &l.squads, teams, &l.tactics},
      {"tactics", &l.tactics, teams, nullptr},
  };
  for (const TableStep& s : steps) {
    if (s.table->offset != 0) f(s);
  }
}

// Every table must end before the next one starts and inside the data; an
// empty table must still start inside it.
std::optional<LoadError> CheckExtents(const EditionLayout& l, uint64_t size, uint32_t players, uint32_t teams) {
  if (players > l.player_room)
    return Fail(LoadErrorKind::CountBeyondRoom, "player count " + std::to_string(players) + " exceeds the room of " +
                                                    std::to_string(l.player_room));
  std::optional<LoadError> failure;
  ForEachTable(l, players, teams, [&](const TableStep& s) {
    if (failure) return;
    const uint64_t end = End(*s.table, s.count);
    if (s.count > 0 && s.next && end > s.next->offset) {
      failure = Fail(LoadErrorKind::TableBeyondNext, std::string(s.name) + " table of " + std::to_string(s.count) +
                                                         " entries reaches into the next table");
    } else if (end > size) {
      failure = Fail(LoadErrorKind::TableBeyondData,
                     s.count == 0 ? std::string(s.name) + " table starts at byte " + std::to_string(s.table->offset) +
                                        ", past the " + std::to_string(size) + " decrypted bytes"
                                  : std::string(s.name) + " table ends at byte " + std::to_string(end) + " of " +
                                        std::to_string(size) + " decrypted bytes");
    }
  });
  return failure;
}

}  // namespace

uint64_t DataSizeNeeded(const EditionLayout& l, uint32_t players, uint32_t teams) {
  uint64_t need = uint64_t{std::max(l.player_count_offset, l.team_count_offset)} + 2;
  ForEachTable(l, players, teams, [&](const TableStep& s) { need = std::max(need, End(*s.table, s.count)); });
  return need;
}

std::optional<FileCounts> ReadCounts(const EditionLayout& l, std::span<const uint8_t> data) {
  if (data.size() < uint64_t{l.team_count_offset} + 2 || data.size() < uint64_t{l.player_count_offset} + 2)
    return std::nullopt;
  return FileCounts{ReadLE16(data, l.player_count_offset), ReadLE16(data, l.team_count_offset)};
}

void WriteCounts(const EditionLayout& l, std::span<uint8_t> data, FileCounts counts) {
  WriteLE16(data, l.player_count_offset, counts.players);
  WriteLE16(data, l.team_count_offset, counts.teams);
}

namespace {

// The first squad slot of every id, in an open-addressing table filled in
// search order (team by team, slot by slot) that keeps the first position an
// id meets. One allocation, where a hash map took a node per squad id.
class SquadIndex {
  using Cell = SquadIndexCell;

 public:
  // The cells of the index of `teams` teams: a power of two, at least
  // twice the squad slots (and 16).
  static std::size_t CellsFor(std::size_t teams) {
    std::size_t cells = 16;
    while (cells < teams * kSquadSlots * 2) cells *= 2;
    return cells;
  }

  // May throw std::bad_alloc. The cells go into `room`'s memory when it has
  // enough.
  explicit SquadIndex(std::span<const TeamRecord> teams, std::vector<Cell> room = {}) : table_(std::move(room)) {
    table_.assign(CellsFor(teams.size()), Cell{});
    mask_ = table_.size() - 1;
    while ((std::size_t{1} << bits_) < table_.size()) ++bits_;
    for (std::size_t t = 0; t < teams.size(); ++t) {
      for (int32_t s = 0; s < kSquadSlots; ++s) {
        const uint32_t id = teams[t].player_ids[s];
        Cell& cell = CellOf(id);
        if (cell.position == 0) cell = Cell{id, static_cast<uint32_t>(t * kSquadSlots + s + 1)};
      }
    }
  }

  // LinkPlayersToTeams for these players; only reads the index, so several
  // threads may link players of their own at once.
  void Link(std::span<PlayerRecord> players) const {
    for (PlayerRecord& p : players) {
      const Cell& cell = CellOf(p.player_id);
      if (cell.position == 0) {
        p.team_index = -1;
        p.listed = 0;
      } else {
        const uint32_t position = cell.position - 1;
        p.team_index = static_cast<int32_t>(position / kSquadSlots);
        p.slot = static_cast<int32_t>(position % kSquadSlots);
      }
    }
  }

 private:
  // The cell that holds `id`, or the empty one where it would go.
  const Cell& CellOf(uint32_t id) const {
    std::size_t i = static_cast<std::size_t>((uint64_t{id} * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
    while (table_[i].position != 0 && table_[i].id != id) i = (i + 1) & mask_;
    return table_[i];
  }
  Cell& CellOf(uint32_t id) { return const_cast<Cell&>(std::as_const(*this).CellOf(id)); }

  int bits_ = 4;
  std::size_t mask_ = 0;
  std::vector<Cell> table_;
};

}  // namespace

RecordsMadeAhead::RecordsMadeAhead(const EditionLayout& layout) {
  try {
    pesx::ReserveBig(made_.players, layout.player_room);
    fresh_memory_ =
        std::make_unique<pesx::BringInAhead>(made_.players.data(), layout.player_room * sizeof(PlayerRecord));
    // Allocated here, on the caller's thread, as a decode's are; only
    // written on the others.
    team_room_ = TeamRoomOf(layout);
    made_.teams.reserve(team_room_);
    made_.teams_copy.reserve(team_room_);
    made_.index.reserve(SquadIndex::CellsFor(team_room_));
  } catch (const std::bad_alloc&) {
    made_ = {};
    fresh_memory_.reset();
    team_room_ = 0;
    return;  // Take() gives nothing: the decode makes its records itself
  }
  player_room_ = layout.player_room;
  try {
    maker_ = std::thread([this] { MakePlayers(); });
    for (std::thread& h : helpers_) {
      const bool first = &h == &helpers_[0];
      h = std::thread([this, first] {
        if (first) MakeTeams();
        while (!stop_.load(std::memory_order_relaxed) && fresh_memory_->BringInOne()) {
        }
      });
    }
  } catch (const std::system_error&) {
    // Fewer threads: what theirs would have made, Take() makes.
  }
}

RecordsMadeAhead::~RecordsMadeAhead() {
  stop_.store(true, std::memory_order_relaxed);
  if (maker_.joinable()) maker_.join();
  for (std::thread& h : helpers_) {
    if (h.joinable()) h.join();
  }
}

// Fresh players until the room is full or the object stops.
void RecordsMadeAhead::MakePlayers() {
  AppendFreshPlayers(made_.players, player_room_, *fresh_memory_, nullptr, &stop_);
}

// The teams, their copy's room and the index, within what was reserved.
void RecordsMadeAhead::MakeTeams() {
  made_.teams.assign(team_room_, NewTeam());
  made_.teams_copy.assign(team_room_, NewTeam());
  made_.index.assign(SquadIndex::CellsFor(team_room_), SquadIndexCell{});
  teams_made_ = true;
}

RecordsMadeAhead::Records RecordsMadeAhead::Take() {
  if (maker_.joinable()) maker_.join();
  if (helpers_[0].joinable()) helpers_[0].join();
  if (player_room_ == 0) return {};
  MakePlayers();  // the rest, if the maker could not start
  if (!teams_made_) MakeTeams();
  stop_.store(true, std::memory_order_relaxed);
  for (std::thread& h : helpers_) {
    if (h.joinable()) h.join();
  }
  player_room_ = 0;
  return std::move(made_);
}

void LinkPlayersToTeams(std::span<PlayerRecord> players, std::span<const TeamRecord> teams) {
  SquadIndex(teams).Link(players);
}

std::optional<LoadError> DecodeImage(const EditionLayout& l, std::span<const uint8_t> data, DecodedDatabase& out,
                                     RecordsMadeAhead* ahead) {
  out = {};
  const std::optional<FileCounts> counts = ReadCounts(l, data);
  if (!counts) return Fail(LoadErrorKind::TableBeyondData, "the decrypted data ends before its counts");
  const uint32_t player_count = counts->players;
  const uint32_t team_count = counts->teams;
  if (auto e = CheckExtents(l, data.size(), player_count, team_count)) return e;

  RecordsMadeAhead::Records made;
  try {
    if (ahead != nullptr) made = ahead->Take();
    out.players = std::move(made.players);
    if (out.players.size() >= player_count) {
      // Made ahead for the edition's room: the file's count of them, and the
      // memory of the rest back to the system.
      out.players.resize(player_count);
      pesx::ReleaseUnused(out.players.data(), player_count * sizeof(PlayerRecord),
                          out.players.capacity() * sizeof(PlayerRecord));
    } else {
      out.players.clear();
    }
    pesx::ReserveBig(out.players, player_count);
    out.player_changed.resize(player_count);
  } catch (const std::bad_alloc&) {
    out = {};
    return Fail(LoadErrorKind::OutOfMemory, "no room for the records");
  }
  // The teams are made and their team, squad and tactics tables decoded, the
  // squads indexed and the teams copied while the player decode's other
  // threads decode players; every run of decoded players is then linked, and
  // its flags noted, on the thread that has it. What that throws (no memory)
  // is thrown here once the decode is done.
  bool teams_ok = false;
  std::optional<SquadIndex> index;
  std::exception_ptr thrown;
  DecodeAlongside side;
  side.once = [&] {
    try {
      if (made.teams.size() >= team_count) {
        out.teams = std::move(made.teams);
        out.teams.resize(team_count);
      } else {
        out.teams.assign(team_count, NewTeam());
      }
      teams_ok = DecodeTeamTable(l.edition, data, l.teams.offset, out.teams) &&
                 DecodeSquadTable(l.edition, data, l.squads.offset, team_count, out.teams) &&
                 DecodeTacticsTable(l.edition, data, l.tactics.offset, team_count, out.teams);
      index.emplace(out.teams, std::move(made.index));
      out.teams_copy = std::move(made.teams_copy);
      out.teams_copy = out.teams;
    } catch (...) {
      thrown = std::current_exception();
    }
  };
  const PlayerRecord* const first = out.players.data();
  side.then = [&index, &out, first](std::span<PlayerRecord> run) {
    if (index) index->Link(run);
    uint8_t* changed = out.player_changed.data() + (run.data() - first);
    for (const PlayerRecord& p : run) *changed++ = p.changed;
  };
  const bool players_ok = MakeAndDecodePlayerTable(l.edition, data, l.players.offset, l.appearance.offset,
                                                   player_count, out.players, side);
  if (thrown) {
    out = {};
    std::rethrow_exception(thrown);
  }
  if (!players_ok || !teams_ok) {
    out = {};
    return Fail(LoadErrorKind::TableBeyondData, "a table reaches past the decrypted data");
  }
  return std::nullopt;
}

std::optional<LoadError> EncodeImage(const EditionLayout& l, std::span<uint8_t> data,
                                     std::span<const PlayerRecord> players, std::span<const TeamRecord> teams) {
  const auto team_count = static_cast<uint32_t>(teams.size());
  if (auto e = CheckExtents(l, data.size(), static_cast<uint32_t>(players.size()), team_count)) {
    return Fail(LoadErrorKind::EncodeFailed, e->detail);
  }
  const bool ok = EncodePlayerTable(l.edition, data, l.players.offset, l.appearance.offset, players) &&
                  EncodeTeamTable(l.edition, data, l.teams.offset, teams) &&
                  EncodeSquadTable(l.edition, data, l.squads.offset, team_count, teams) &&
                  EncodeTacticsTable(l.edition, data, l.tactics.offset, team_count, teams);
  if (!ok) return Fail(LoadErrorKind::EncodeFailed, "a table reaches past the decrypted data");
  return std::nullopt;
}

}  // namespace zem
