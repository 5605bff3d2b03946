// Decrypted EDIT data to records and back, without the crypter: the part of
// opening and saving that works on the decrypted bytes alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// Reads the counts, checks every table against its room, the next table and the
// end of `data` (before anything is read), decodes the player, team, squad and
// tactics tables and links every player to the first squad slot naming it.
// On failure `out` is left empty.
std::optional<LoadError> DecodeImage(const EditionLayout& layout, std::span<const uint8_t> data,
                                     DecodedDatabase& out);

// Encodes every record that the edition writes over its own entries of `data`.
std::optional<LoadError> EncodeImage(const EditionLayout& layout, std::span<uint8_t> data,
                                     std::span<const PlayerRecord> players, std::span<const TeamRecord> teams);

// Sets team_index, slot and listed of every player: the first team in team
// order, and in it the first of the 40 slots in slot order, whose id equals the
// player's. Players no slot names get team_index -1 and listed 0.
void LinkPlayersToTeams(std::span<PlayerRecord> players, std::span<const TeamRecord> teams);

}  // namespace zem
