// TeamRecord: one team of an EDIT file, from its team entry, its squad entry
// (40 player-id slots with shirt numbers) and its tactics entry (the captain).
// One record type serves every edition; the team codecs fill what the
// edition's tables hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zem {

inline constexpr int kSquadSlots = 40;
inline constexpr int kTeamNameUnits = 70;  // UTF-16 code units, terminator included
inline constexpr int kAbbrBytes = 4;       // terminator included
inline constexpr int32_t kNoEntry = -1;    // a team that no squad / tactics entry names

// The fields that the team, squad and tactics entries store.
//
// TEAM_NUM(member, count, compared)   numbers and arrays of them
// TEAM_TEXT(member)                   NUL-terminated text, always compared
//
// compared: whether TeamsEqual looks at the field (the edited flags do not count).
#define ZEM_TEAM_FIELDS(TEAM_NUM, TEAM_TEXT) \
  TEAM_NUM(team_id, 1, 1)                    \
  TEAM_NUM(manager_id, 1, 1)                 \
  TEAM_NUM(stadium_id, 1, 1)                 \
  TEAM_TEXT(name)                            \
  TEAM_TEXT(abbr)                            \
  TEAM_NUM(player_ids, kSquadSlots, 1)       \
  TEAM_NUM(shirt_numbers, kSquadSlots, 1)    \
  TEAM_NUM(name_edited, 1, 0)                \
  TEAM_NUM(stadium_edited, 1, 0)             \
  TEAM_NUM(captain, 1, 1)                    \
  TEAM_NUM(color1_r, 1, 1)                   \
  TEAM_NUM(color1_b, 1, 1)                   \
  TEAM_NUM(color1_g, 1, 1)                   \
  TEAM_NUM(color2_r, 1, 1)                   \
  TEAM_NUM(color2_b, 1, 1)                   \
  TEAM_NUM(color2_g, 1, 1)

struct TeamRecord {
  uint32_t team_id;     // squad and tactics entries name their team by it
  uint32_t manager_id;  // PES19-21
  uint32_t stadium_id;  // PES19-21, 16 bits in the file
  char16_t name[kTeamNameUnits];  // NUL-terminated UTF-16 (UTF-8 in the file)
  char abbr[kAbbrBytes];          // NUL-terminated, only 0x21..0x5F survive decoding
  uint32_t player_ids[kSquadSlots];     // 0 = empty slot; PES16-18 files hold slots 0..31
  uint16_t shirt_numbers[kSquadSlots];  // one byte per slot in PES16-18 files
  uint8_t name_edited;     // the name or abbreviation was edited
  uint8_t stadium_edited;  // PES20-21; PES19 writes it but opens it as 0
  // Non-zero ids of every squad entry naming the team: a file with two entries
  // for one team can make it exceed kSquadSlots. Walk slots with
  // SquadSlotsToWalk(), print this.
  int32_t player_count;
  uint8_t captain;  // slot index into player_ids
  uint8_t color1_r;  // colour components 0..63, PES17-21
  uint8_t color1_b;
  uint8_t color1_g;
  uint8_t color2_r;
  uint8_t color2_b;
  uint8_t color2_g;
  uint8_t changed;  // must be encoded on save; a save does not clear it
  uint8_t listed;   // shown in the team combo
  // The squad and tactics table entries this team was decoded from (the first
  // entry naming its id), kNoEntry for none. Saving writes the team's squad and
  // captain back into exactly these entries, whatever order the file keeps.
  int32_t squad_entry = kNoEntry;
  int32_t tactics_entry = kNoEntry;
};

// Every number of the team fields, one value per array element; codec tables
// name fields by it. TeamField::player_ids + 5 is player_ids[5].
enum class TeamField : uint8_t {
#define ZEM_TEAM_ENUM_NUM(m, n, c) m, m##_last_ = m + (n) - 1,
#define ZEM_TEAM_ENUM_TEXT(m)
  ZEM_TEAM_FIELDS(ZEM_TEAM_ENUM_NUM, ZEM_TEAM_ENUM_TEXT)
#undef ZEM_TEAM_ENUM_NUM
#undef ZEM_TEAM_ENUM_TEXT
  count_
};
inline constexpr int kTeamFieldCount = static_cast<int>(TeamField::count_);

constexpr TeamField operator+(TeamField f, int i) { return static_cast<TeamField>(static_cast<int>(f) + i); }
constexpr TeamField PlayerIdField(int slot) { return TeamField::player_ids + slot; }
constexpr TeamField ShirtNumberField(int slot) { return TeamField::shirt_numbers + slot; }

// Where a TeamField lives inside TeamRecord.
struct TeamFieldSlot {
  uint16_t offset;  // byte offset in TeamRecord
  uint8_t size;     // 1, 2 or 4 bytes
};

TeamFieldSlot SlotOf(TeamField f);
const char* FieldName(TeamField f);  // record name, e.g. "color1_r"; arrays give their name
uint32_t GetField(const TeamRecord& t, TeamField f);
void SetField(TeamRecord& t, TeamField f, uint32_t value);  // truncated to the field's size

// A team as the open pipeline creates it: all zero, listed 1, no entries.
TeamRecord NewTeam();

// Clears manager, stadium, name, abbreviation, the edited flags, player_count,
// the colours and `changed`, and sets `listed`. The squad, shirt numbers,
// captain, team id and the remembered squad and tactics entries stay: the team
// page collects into a copy reset this way, and a stored copy must still save
// into the team's own entries.
TeamRecord& ResetTeam(TeamRecord& t);

// Compares team_id, manager_id, stadium_id, name and abbr (up to their
// terminators), all 40 player_ids and shirt_numbers, captain and the six
// colour components. The edited flags, player_count, changed, listed and the
// remembered entries do not count.
bool TeamsEqual(const TeamRecord& a, const TeamRecord& b);

// Puts a terminator inside `name` and `abbr` whatever they hold, cutting the
// name before a surrogate pair that the terminator would split. Anything that
// fills a record from outside (file bytes, controls) leaves it this way.
void TerminateTexts(TeamRecord& t);

// How many slots, from slot 0, a walk over the squad by player_count may take:
// player_count bounded to 0..kSquadSlots.
int SquadSlotsToWalk(const TeamRecord& t);

}  // namespace zem
