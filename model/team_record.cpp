/*
 * Reads and writes team fields by number, compares teams and puts records into a defined state.
 * One field list is expanded twice: into a constant table of offsets, sizes and names, and into
 * the member-by-member comparison. Resetting and terminating texts name their members directly, so
 * a change to the list does not reach them.
 */
#include "model/team_record.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "model/field_values.h"

namespace zem {
namespace {

struct Tables {
  TeamFieldSlot slot[kTeamFieldCount];
  const char* name[kTeamFieldCount];
};

// The running index i must agree with the numbering of TeamField, since look-ups use the enum
// value as the index. A number array takes one entry per element, all under the array's name;
// texts take none and do not advance i.
constexpr Tables BuildTables() {
  Tables t{};
  int i = 0;
#define ZEM_TEAM_TABLE_NUM(m, n, c)                                                  \
  {                                                                                  \
    constexpr std::size_t es = sizeof(std::remove_all_extents_t<decltype(TeamRecord::m)>); \
    for (int k = 0; k < (n); ++k, ++i) {                                             \
      t.slot[i] = {static_cast<uint16_t>(offsetof(TeamRecord, m) + k * es),          \
                   static_cast<uint8_t>(es)};                                        \
      t.name[i] = #m;                                                                \
    }                                                                                \
  }
#define ZEM_TEAM_TABLE_TEXT(m)
  ZEM_TEAM_FIELDS(ZEM_TEAM_TABLE_NUM, ZEM_TEAM_TABLE_TEXT)
#undef ZEM_TEAM_TABLE_NUM
#undef ZEM_TEAM_TABLE_TEXT
  return t;
}

constexpr Tables kTables = BuildTables();

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

TeamFieldSlot SlotOf(TeamField f) { return kTables.slot[static_cast<int>(f)]; }

const char* FieldName(TeamField f) { return kTables.name[static_cast<int>(f)]; }

uint32_t GetField(const TeamRecord& t, TeamField f) {
  const TeamFieldSlot s = SlotOf(f);
  const auto* p = reinterpret_cast<const unsigned char*>(&t) + s.offset;
  switch (s.size) {
    case 1: return *p;
    case 2: { uint16_t v; std::memcpy(&v, p, sizeof v); return v; }
    default: { uint32_t v; std::memcpy(&v, p, sizeof v); return v; }
  }
}

void SetField(TeamRecord& t, TeamField f, uint32_t value) {
  const TeamFieldSlot s = SlotOf(f);
  auto* p = reinterpret_cast<unsigned char*>(&t) + s.offset;
  switch (s.size) {
    case 1: *p = static_cast<unsigned char>(value); break;
    // Only the low 16 bits are kept: 70000 is stored as 4464.
    case 2: { const auto v = static_cast<uint16_t>(value); std::memcpy(p, &v, sizeof v); break; }
    default: std::memcpy(p, &value, sizeof value); break;
  }
}

TeamRecord NewTeam() {
  TeamRecord t{};
  t.listed = 1;
  return t;
}

// Unlike NewTeam, this leaves members it does not name as they were. The squad is emptied through
// player_count alone; no slot is cleared.
TeamRecord& ResetTeam(TeamRecord& t) {
  t.manager_id = 0;
  t.stadium_id = 0;
  std::fill(std::begin(t.name), std::end(t.name), char16_t{0});
  std::fill(std::begin(t.abbr), std::end(t.abbr), char{0});
  t.name_edited = 0;
  t.stadium_edited = 0;
  t.player_count = 0;
  t.color1_r = t.color1_b = t.color1_g = 0;
  t.color2_r = t.color2_b = t.color2_g = 0;
  t.changed = 0;
  t.listed = 1;
  return t;
}

bool TeamsEqual(const TeamRecord& a, const TeamRecord& b) {
#define ZEM_TEAM_EQ_NUM(m, n, c) \
  if ((c) && !SameNumbers(a.m, b.m)) return false;
#define ZEM_TEAM_EQ_TEXT(m) \
  if (!SameText(a.m, b.m)) return false;
  ZEM_TEAM_FIELDS(ZEM_TEAM_EQ_NUM, ZEM_TEAM_EQ_TEXT)
#undef ZEM_TEAM_EQ_NUM
#undef ZEM_TEAM_EQ_TEXT
  return true;
}

// A name is cut only when its last unit is in use. If the cut splits a surrogate pair, the name
// loses one unit more, as a lone half is not valid UTF-16.
void TerminateTexts(TeamRecord& t) {
  constexpr int last = kTeamNameUnits - 1;
  if (t.name[last] != 0) {
    t.name[last] = 0;
    // The unit before the terminator must not be the first half of a pair.
    if (IsHighSurrogate(t.name[last - 1])) t.name[last - 1] = 0;
  }
  t.abbr[kAbbrBytes - 1] = 0;
}

// A count of -1 gives 0 and one above kSquadSlots gives kSquadSlots, so the result can bound a
// loop over the slots.
int SquadSlotsToWalk(const TeamRecord& t) { return std::clamp<int32_t>(t.player_count, 0, kSquadSlots); }

}  // namespace zem
