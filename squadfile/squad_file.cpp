/*
 * Turns a team's squad into the bytes of a squad file, and checks such bytes and applies them onto
 * a team. Export and import both take their players from SquadMembers, so blocks and players are
 * paired purely by position in record order, not by id. Bytes have to pass ParseSquadFile before
 * Block or ShirtNumbers is called, because those two compute addresses from the length without
 * checking it. The edition digits read there later steer the conversion of playing styles, whose
 * numbering differs between editions.
 */
#include "squadfile/squad_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "codecs/player_tables.h"
#include "editfile/file_io.h"
#include "model/edition.h"
#include "views/edition_pages.h"
#include "views/player_view.h"
#include "views/team_view.h"

namespace zem {
namespace {

// The playing-style list of a file's edition number: a number that names no
// edition reads in the numbering of the nearest one.
std::span<const wchar_t* const> StylesOf(int edition) {
  return EditionPagesOf(std::clamp(edition, kFirstEdition, kLastEdition))->playing_styles;
}

// An entry of list `from` carried by name into list `to`: None (entry 0) when
// `to` lacks the name; a number past the end of `from` keeps its value.
uint8_t Carry(uint8_t entry, std::span<const wchar_t* const> from, std::span<const wchar_t* const> to) {
  if (entry >= from.size()) return entry;
  const std::wstring_view name = from[entry];
  const auto at = std::find_if(to.begin(), to.end(), [name](const wchar_t* n) { return name == n; });
  return at == to.end() ? 0 : static_cast<uint8_t>(at - to.begin());
}

// What atoi makes of the two digit bytes: leading white space, a sign, digits.
int EditionOfDigits(const uint8_t* d) {
  std::size_t i = 0;
  const auto space = [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < 2 && space(d[i])) ++i;
  bool negative = false;
  if (i < 2 && (d[i] == '+' || d[i] == '-')) negative = d[i++] == '-';
  int value = 0;
  // Stops at the first byte that is not a digit: "19" gives 19, " 7" gives 7, "1x" gives 1 and
  // "x1" gives 0.
  for (; i < 2 && d[i] >= '0' && d[i] <= '9'; ++i) value = value * 10 + (d[i] - '0');
  return negative ? -value : value;
}

bool RefusedInFileName(unsigned char c) {
  // The byte is taken as unsigned so that values from 128 up don't compare as below 32.
  return c < 32 || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos;
}

// Names that Windows takes for a device whatever extension follows.
bool IsDeviceName(std::string_view name) {
  constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // The whole name has to match: "con" is a device name, "CONX" is not.
  return std::find(std::begin(kDevices), std::end(kDevices), upper) != std::end(kDevices);
}

}  // namespace

std::string SquadVersionErrorText() {
  return std::string("Invalid SQD file!\r\nPlease save a SQD for this team using a ") + kSquadFileTag +
         "-compatible version of zemEditor.";
}

int SquadRunLength(const TeamRecord& t) {
  // Ids 5, 9, 0, 7 give 2: a player behind a gap is not counted, and player_count is not
  // consulted.
  int n = 0;
  while (n < kSquadSlots && t.player_ids[n] != 0) ++n;
  return n;
}

std::vector<int32_t> SquadMembers(std::span<const PlayerRecord> players, const TeamRecord& t) {
  const int n0 = SquadRunLength(t);
  const uint32_t* first = t.player_ids;
  const uint32_t* last = t.player_ids + n0;
  std::vector<int32_t> members;
  // Walks the records rather than the slots, which gives the members the record order that the
  // file's blocks follow. An id without a record leaves the list shorter than the run.
  for (std::size_t p = 0; p < players.size() && members.size() < static_cast<std::size_t>(n0); ++p) {
    if (std::find(first, last, players[p].player_id) != last) members.push_back(static_cast<int32_t>(p));
  }
  return members;
}

std::vector<uint8_t> ExportSquad(int edition, std::span<const PlayerRecord> players, const TeamRecord& team) {
  const std::vector<int32_t> members = SquadMembers(players, team);
  // Sized by the members found, not by the run length, so the block count derived from the file's
  // length stays right when an id has no record.
  std::vector<uint8_t> out(SquadFileSize(members.size()), 0);
  std::memcpy(out.data(), kSquadFileTag, kSquadTagBytes);
  out[kSquadTagBytes] = static_cast<uint8_t>('0' + edition / 10 % 10);
  out[kSquadTagBytes + 1] = static_cast<uint8_t>('0' + edition % 10);
  const bool body_for_contact = !HoldsPhysicalContact(edition);
  uint8_t* at = out.data() + kSquadHeaderBytes;
  for (int32_t p : members) {
    PlayerRecord block = players[static_cast<std::size_t>(p)];
    if (body_for_contact) block.phys_cont = block.body_ctrl;
    SerializePlayerBlock(block, std::span<uint8_t, kPlayerBlockSize>(at, kPlayerBlockSize));
    at += kPlayerBlockSize;
  }
  // After the loop above, `at` stands just behind the last block. Each number goes low byte first:
  // 300 is stored as 2C 01.
  for (int s = 0; s < kSquadSlots; ++s) {
    at[2 * s] = static_cast<uint8_t>(team.shirt_numbers[s]);
    at[2 * s + 1] = static_cast<uint8_t>(team.shirt_numbers[s] >> 8);
  }
  return out;
}

std::string DefaultSquadFileName(const TeamRecord& t) {
  // The length is bounded because an abbreviation may fill its field without a terminator.
  const std::string_view abbr(t.abbr, strnlen(t.abbr, kAbbrBytes));
  std::string name = std::string(abbr) + ".sqd";
  constexpr std::size_t kExamined = 10;
  for (std::size_t i = 0; i < name.size() && i < kExamined; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == 0 || c >= 128) break;
    if (RefusedInFileName(c)) return "export.sqd";
  }
  // Compares the bare abbreviation, since the name with ".sqd" appended would never equal a table
  // entry.
  if (IsDeviceName(abbr)) return "export.sqd";
  return name;
}

const char* Describe(SquadFileRefusal r) {
  switch (r) {
    case SquadFileRefusal::Unreadable: return "the file cannot be read";
    case SquadFileRefusal::TooLong: return "the file is longer than a squad of 40 players";
    case SquadFileRefusal::BadLength: return "the file's length is not that of whole player blocks";
    case SquadFileRefusal::WrongTag: return "the file does not start with the tag 20a";
  }
  return "unknown refusal";
}

std::size_t SquadFile::BlockCount() const {
  // The size test keeps the unsigned subtraction from wrapping when nothing has been parsed yet
  // and `bytes` is empty.
  return bytes.size() < SquadFileSize(0) ? 0 : (bytes.size() - SquadFileSize(0)) / kPlayerBlockSize;
}

std::span<const uint8_t, kPlayerBlockSize> SquadFile::Block(std::size_t k) const {
  // `k` must be below BlockCount(). Block 1, for example, starts at 5 + 356 = 361.
  return std::span<const uint8_t, kPlayerBlockSize>(bytes.data() + kSquadHeaderBytes + k * kPlayerBlockSize,
                                                    kPlayerBlockSize);
}

std::array<uint16_t, kSquadSlots> SquadFile::ShirtNumbers() const {
  std::array<uint16_t, kSquadSlots> numbers{};
  // Counted back from the end, so the number of blocks is not needed.
  const uint8_t* at = bytes.data() + bytes.size() - kSquadShirtNumberBytes;
  for (int s = 0; s < kSquadSlots; ++s) numbers[s] = static_cast<uint16_t>(at[2 * s] | at[2 * s + 1] << 8);
  return numbers;
}

std::optional<SquadFileRefusal> ParseSquadFile(std::vector<uint8_t> bytes, SquadFile& out) {
  if (bytes.size() > kMostSquadFileBytes) return SquadFileRefusal::TooLong;
  // The minimum is tested first, or the subtraction would wrap. 85 bytes is a valid file with no
  // blocks, 441 holds one block, and 440 is refused.
  if (bytes.size() < SquadFileSize(0) || (bytes.size() - SquadFileSize(0)) % kPlayerBlockSize != 0) {
    return SquadFileRefusal::BadLength;
  }
  if (std::memcmp(bytes.data(), kSquadFileTag, kSquadTagBytes) != 0) return SquadFileRefusal::WrongTag;
  // `out` is written only after every check, so a refused file leaves it as it was. The digits
  // have to be read before the bytes are moved away.
  out.source_edition = EditionOfDigits(bytes.data() + kSquadTagBytes);
  out.bytes = std::move(bytes);
  return std::nullopt;
}

std::optional<SquadFileRefusal> ReadSquadFile(const std::filesystem::path& path, SquadFile& out) {
  std::vector<uint8_t> bytes;
  switch (ReadWholeFile(path, kMostSquadFileBytes, bytes)) {
    case FileIoError::None: break;
    case FileIoError::TooLarge: return SquadFileRefusal::TooLong;
    default: return SquadFileRefusal::Unreadable;
  }
  return ParseSquadFile(std::move(bytes), out);
}

uint8_t ConvertPlayStyle(uint8_t stored, int source, int target) {
  if (source == target) return stored;
  uint8_t v = source == 16 ? static_cast<uint8_t>(PlayStyleEntryOfStored(16, stored)) : stored;
  // Edition by edition from the source's list to the target's, as each
  // edition's list came from the one before it.
  const int first = std::clamp(source, kFirstEdition, kLastEdition);
  const int last = std::clamp(target, kFirstEdition, kLastEdition);
  const int step = last > first ? 1 : -1;
  // Going from 18 to 21 takes three steps. A style missing from a list on the way becomes 0 there
  // and is not recovered, even if the target's list has it. Numbers that clamp to the same edition
  // take no step.
  for (int e = first; e != last; e += step) {
    v = Carry(v, StylesOf(e), StylesOf(e + step));
  }
  return target == 16 ? StoredPlayStyleOfEntry(16, v) : v;
}

SquadImportResult ImportSquad(const SquadFile& file, int edition, std::span<PlayerRecord> players, TeamRecord& team,
                              SettingsGroups groups) {
  SquadImportResult result;
  const bool gameplay = groups & kGameplaySettings;
  const bool aesthetic = groups & kAestheticSettings;
  const std::vector<int32_t> members = SquadMembers(players, team);
  // Five members and three blocks update three players; surplus blocks are ignored.
  const std::size_t blocks = std::min(members.size(), file.BlockCount());
  for (std::size_t k = 0; k < blocks; ++k) {
    PlayerRecord& r = players[static_cast<std::size_t>(members[k])];
    // The block is parsed into a scratch record, so that only the chosen groups reach the player.
    PlayerRecord block = NewPlayer();
    ParsePlayerBlock(file.Block(k), block);
    ApplyPlayerData(r, block, groups);
    if (aesthetic) NormaliseSkinColour(r, edition);
    // Has to follow ApplyPlayerData, when the field holds the file's number. Without the gameplay
    // group it still holds the player's own style, already in this edition's numbering, and must
    // not be converted.
    if (gameplay) r.play_style = ConvertPlayStyle(r.play_style, file.source_edition, edition);
    ++result.players;
  }
  if (aesthetic) {
    const std::array<uint16_t, kSquadSlots> numbers = file.ShirtNumbers();
    // Covers all 40 slots, however many players received a block.
    for (int s = 0; s < kSquadSlots; ++s) {
      uint16_t n = numbers[s];
      // Numbers above the edition's limit are lowered to it: with a limit of 231, 300 becomes 231.
      if (n > MostTypedShirtNumber(edition)) n = MostTypedShirtNumber(edition);
      team.shirt_numbers[s] = n;
    }
    team.changed = 1;
    result.shirt_numbers = true;
  }
  return result;
}

}  // namespace zem
