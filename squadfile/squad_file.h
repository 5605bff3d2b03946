// Squad settings files (.sqd): one team's player data blocks and shirt numbers,
// carried from an EDIT file of one edition onto a team of any edition.
//
// Layout (little-endian):
//   0   3          the tag "20a"
//   3   2          the source edition as two decimal digits ("16" .. "21")
//   5   356 x N    N player data blocks (SerializePlayerBlock), in the order the
//                  exported players' records stand in the source file
//   ..  80         the team's 40 shirt numbers, 16 bits each, slot 0 first
// The file holds no count: N follows from its length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

inline constexpr char kSquadFileTag[] = "20a";  // stored without its terminator
inline constexpr std::size_t kSquadTagBytes = sizeof kSquadFileTag - 1;
inline constexpr std::size_t kSquadHeaderBytes = kSquadTagBytes + 2;  // the tag and the edition digits
inline constexpr std::size_t kSquadShirtNumberBytes = kSquadSlots * sizeof(uint16_t);

constexpr std::size_t SquadFileSize(std::size_t blocks) {
  return kSquadHeaderBytes + blocks * kPlayerBlockSize + kSquadShirtNumberBytes;
}
// A squad has at most kSquadSlots players: nothing longer is a squad file.
inline constexpr std::size_t kMostSquadFileBytes = SquadFileSize(kSquadSlots);

// The message a refused file gets, in the window and from zemedit.
inline constexpr char kSquadVersionErrorCaption[] = "Version Error!";
std::string SquadVersionErrorText();

// --- The squad as the file counts it --------------------------------------------

// The number of slots from slot 0 before the first empty one.
int SquadRunLength(const TeamRecord& t);
// The players, in array order, whose id is in one of those slots; at most as
// many as the run is long.
std::vector<int32_t> SquadMembers(std::span<const PlayerRecord> players, const TeamRecord& t);

// --- Export -----------------------------------------------------------------------

// The bytes of the team's squad settings file from a file of `edition`. An
// edition whose entry holds no physical contact (PES16) writes body control
// into that byte; the records stay as they are.
std::vector<uint8_t> ExportSquad(int edition, std::span<const PlayerRecord> players, const TeamRecord& team);

// The name the save dialog proposes, as 8-bit text: the team's abbreviation and
// ".sqd", or "export.sqd" when that would not be a usable file name (a control
// character, one of < > : " / \ | ? *, or a device name such as CON).
std::string DefaultSquadFileName(const TeamRecord& t);

// --- Reading ----------------------------------------------------------------------

enum class SquadFileRefusal {
  Unreadable,  // missing, no access, or not a regular file
  TooLong,     // longer than a file of kSquadSlots players
  BadLength,   // not the header, whole blocks and the shirt numbers
  WrongTag,    // not "20a"
};
const char* Describe(SquadFileRefusal r);

struct SquadFile {
  int source_edition = 0;  // the digits as a decimal number; 0 when they are none
  std::vector<uint8_t> bytes;  // the whole file

  std::size_t BlockCount() const;
  std::span<const uint8_t, kPlayerBlockSize> Block(std::size_t k) const;
  std::array<uint16_t, kSquadSlots> ShirtNumbers() const;  // the file's last 80 bytes
};

// Accepts a file that is at least the header and the shirt numbers long, holds
// whole blocks between them, is no longer than kMostSquadFileBytes and starts
// with the tag.
std::optional<SquadFileRefusal> ParseSquadFile(std::vector<uint8_t> bytes, SquadFile& out);
// Reads the whole file (nothing beyond kMostSquadFileBytes) and parses it.
std::optional<SquadFileRefusal> ReadSquadFile(const std::filesystem::path& path, SquadFile& out);

// --- Import -----------------------------------------------------------------------

// A stored playing style of edition `source` in the numbering of `target`,
// carried by name; a style the target's list lacks becomes None (0). A PES16
// value is read through, and stored back into, PES16's numbering of its two
// goalkeeper styles. Any source number is accepted: below 19 it counts as
// the PES16-PES18 numbering.
uint8_t ConvertPlayStyle(uint8_t stored, int source, int target);

struct SquadImportResult {
  int players = 0;              // players that received a block
  bool shirt_numbers = false;   // the team received the file's shirt numbers
};

// Applies the file onto `team` of a file of `edition`. The k-th member
// (SquadMembers) receives the k-th block with the chosen settings groups
// (ApplyPlayerData; `changed` is set also with no group); members beyond the
// file's blocks receive nothing. With the aesthetic settings, editions without
// a custom skin colour turn 7 into 0, and the team takes the shirt numbers
// (PES16-PES18 hold none above 231) and is marked changed. With the gameplay
// settings the playing style is converted from the file's edition.
SquadImportResult ImportSquad(const SquadFile& file, int edition, std::span<PlayerRecord> players, TeamRecord& team,
                              SettingsGroups groups);

}  // namespace zem
