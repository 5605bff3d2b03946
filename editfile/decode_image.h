// Decrypted EDIT data to records and back, without the crypter: the part of
// opening and saving that works on the decrypted bytes alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "crypter/huge_pages.h"
#include "editfile/edition_layout.h"
#include "editfile/load_error.h"
#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

struct DecodedDatabase {
  std::vector<PlayerRecord> players;
  std::vector<TeamRecord> teams;
  // What an open keeps of the records as the file holds them, made beside
  // the decode: every player's `changed` flag, and a copy of the teams.
  std::vector<uint8_t> player_changed;
  std::vector<TeamRecord> teams_copy;
};

struct FileCounts {
  uint32_t players = 0;
  uint32_t teams = 0;
};

// The 16-bit player and team counts of the data; nullopt when it ends before them.
std::optional<FileCounts> ReadCounts(const EditionLayout& layout, std::span<const uint8_t> data);
// Writes the counts (each cut to 16 bits) into data that holds them.
void WriteCounts(const EditionLayout& layout, std::span<uint8_t> data, FileCounts counts);

// The bytes that data with these counts must hold: the counts and every
// table of the edition, up to the end of the last entry (an empty table up
// to its start).
uint64_t DataSizeNeeded(const EditionLayout& layout, uint32_t players, uint32_t teams);

// One cell of the index of squad slots a decode links players by: a player
// id and its first position (team * slots + slot, plus 1; 0 for none).
struct SquadIndexCell {
  uint32_t id;
  uint32_t position;
};

// Records made ahead of a decode, while the file is still being read and
// decrypted: as many fresh records (NewPlayer(), NewTeam()) as the edition
// has room for, room for the copy of the teams an open keeps and for the
// squad index, made on threads of their own that start with the object.
// Their memory is fresh, and bringing fresh memory in is much of a decode's
// work; none of it needs anything of the file. What a file does not need (a
// file with fewer players) is given back to the system once the decode has
// its counts.
class RecordsMadeAhead {
 public:
  explicit RecordsMadeAhead(const EditionLayout& layout);
  // Stops the making if it still runs.
  ~RecordsMadeAhead();
  RecordsMadeAhead(const RecordsMadeAhead&) = delete;
  RecordsMadeAhead& operator=(const RecordsMadeAhead&) = delete;

  struct Records {
    std::vector<PlayerRecord> players;   // the edition's room of fresh players
    std::vector<TeamRecord> teams;       // the edition's room of fresh teams
    std::vector<TeamRecord> teams_copy;  // as many again, room for the copy
    std::vector<SquadIndexCell> index;   // empty cells for a file full of teams
  };
  // The records, once every one is made (on this thread, what no thread
  // could be started for); empty vectors where there was no memory, and all
  // of them once taken.
  Records Take();

 private:
  void MakePlayers();
  void MakeTeams();

  Records made_;
  uint32_t player_room_ = 0;
  uint32_t team_room_ = 0;
  std::unique_ptr<pesx::BringInAhead> fresh_memory_;
  std::atomic<bool> stop_{false};
  bool teams_made_ = false;  // by MakeTeams, read after its thread is joined
  std::thread maker_;
  std::thread helpers_[2];  // the first makes the teams, then both bring in the players' memory
};

// Reads the counts, checks every table against its room, the next table and the
// end of `data` (before anything is read), decodes the player, team, squad and
// tactics tables and links every player to the first squad slot naming it.
// On failure `out` is left empty. The records, and the room for the teams'
// copy and the index, come from `ahead` when given (made for the same
// edition), else they are made here.
std::optional<LoadError> DecodeImage(const EditionLayout& layout, std::span<const uint8_t> data,
                                     DecodedDatabase& out, RecordsMadeAhead* ahead = nullptr);

// Encodes every record that the edition writes over its own entries of `data`.
std::optional<LoadError> EncodeImage(const EditionLayout& layout, std::span<uint8_t> data,
                                     std::span<const PlayerRecord> players, std::span<const TeamRecord> teams);

// Sets team_index, slot and listed of every player: the first team in team
// order, and in it the first of the 40 slots in slot order, whose id equals the
// player's. Players no slot names get team_index -1 and listed 0.
void LinkPlayersToTeams(std::span<PlayerRecord> players, std::span<const TeamRecord> teams);

}  // namespace zem
