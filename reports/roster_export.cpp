/*
 * Builds the whole roster file in one string and returns it; nothing is written to disk here.
 * ExportRosters walks the teams and their slots, resolves each id through a PlayerLookup and hands
 * team, slot and player to AppendPlayerLine, whose helpers append to the same string. The columns
 * up to the playing style are fixed, while skills and COM styles are added only when set, so lines
 * differ in length.
 */
#include "reports/roster_export.h"

#include <charconv>
#include <iterator>

#include "codecs/player_tables.h"
#include "codecs/text.h"
#include "editfile/edition_layout.h"
#include "model/player_lookup.h"
#include "views/edition_pages.h"

namespace zem {
namespace {

// The roster's own texts; the skill names are not the check-box labels.
constexpr const char* kPositionAbbreviations[] = {"GK",  "CB",  "LB",  "RB",  "DMF", "CMF", "LMF",
                                                  "RMF", "AMF", "LWF", "RWF", "SS",  "CF"};
// Checks the length only. The order matters as well, because reg_pos indexes the table directly.
static_assert(std::size(kPositionAbbreviations) == kPositionCount);

// Entry k names the flag skills[k], so the order must follow the record's array.
constexpr const char* kSkillNames[] = {
    "Scissors Feint",     "Flip Flap",          "Marseille Turn",          "Sombrero",
    "Cut Behind & Turn",  "Scotch Move",        "Heading",                 "Long Range Drive",
    "Knuckle Shot",       "Acro Finishing",     "Heel Trick",              "First Time Shot",
    "One Touch Pass",     "Weighted Pass",      "Pinpoint Crossing",       "Outside Curler",
    "Rabona",             "Low Lofted Pass",    "Low Punt Trajectory",     "Long Throw",
    "GK Long Throw",      "Malicia",            "Man Marking",             "Track Back",
    "Acro Clear",         "Captaincy",          "Super Sub",               "Fighting Spirit",
    "Double Touch",       "Crossover Turn",     "Step on Skill",           "Chip Shot",
    "Dipping Shots",      "Rising Shots",       "No Look Pass",            "GK High Punt Trajectory",
    "Penalty Specialist", "GK Penalty Specialist", "Interception",         "Long Range Shooting",
    "Through Passing",
};
static_assert(std::size(kSkillNames) == kSkillCount);

constexpr const char* kComStyleNames[] = {"Trickster",        "Mazing Runner", "Speeding Bullet", "Incisive Run",
                                          "Long Ball Expert", "Early Cross",   "Long Ranger"};
static_assert(std::size(kComStyleNames) == kComStyleCount);

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

void AppendNumber(std::string& out, uint32_t n) {
  // Ten digits hold the largest uint32_t, 4294967295. to_chars writes no terminator, hence the
  // append by range.
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

template <std::size_t N>
void AppendUtf8(std::string& out, const char16_t (&text)[N]) {
  // A UTF-16 unit needs at most three bytes in UTF-8, as a surrogate pair takes four for its two
  // units. A team name of 70 units gets 211 bytes.
  uint8_t buf[N * 3 + 1];
  const std::size_t n = EncodeUtf8Field(std::span<const char16_t>(text, N), buf);
  out.append(reinterpret_cast<const char*>(buf), n);
}

// The names of the edition's playing styles (ASCII), by list entry.
void AppendStyle(std::string& out, int edition, uint8_t stored) {
  const EditionPages* pages = EditionPagesOf(edition);
  const int entry = PlayStyleEntryOfStored(edition, stored);
  if (pages == nullptr || entry < 0 || static_cast<std::size_t>(entry) >= pages->playing_styles.size()) {
    AppendNumber(out, stored);
    return;
  }
  for (const wchar_t* c = pages->playing_styles[static_cast<std::size_t>(entry)]; *c; ++c) {
    // One byte per character is enough only because the names are ASCII; a wider character would
    // lose its upper bits.
    out.push_back(static_cast<char>(*c));
  }
}

void AppendPlayerLine(std::string& out, int edition, const TeamRecord& team, int slot, const PlayerRecord& p) {
  AppendNumber(out, team.shirt_numbers[slot]);
  out += '\t';
  AppendUtf8(out, p.name);
  out += '\t';
  if (p.reg_pos < std::size(kPositionAbbreviations)) {
    out += kPositionAbbreviations[p.reg_pos];
  } else {
    AppendNumber(out, p.reg_pos);
  }
  out += '\t';
  AppendNumber(out, p.finish);
  out += '\t';
  // The tab that follows is written for every player, so the later columns stay in place when the
  // mark is absent.
  if (team.captain == slot) out += "(C)";
  out += '\t';
  AppendNumber(out, p.height);
  out += '\t';
  AppendStyle(out, edition, p.play_style);
  for (int k = 0; k < SkillCountOf(edition); ++k) {
    // The inner += returns the string itself, so the tab and then the name go to `out`.
    if (p.skills[k]) (out += '\t') += kSkillNames[k];
  }
  for (int k = 0; k < kComStyleCount; ++k) {
    if (p.com_styles[k]) (out += '\t') += kComStyleNames[k];
  }
  out += kLineEnd;
}

}  // namespace

std::string ExportRosters(int edition, std::span<const PlayerRecord> players, std::span<const TeamRecord> teams) {
  const PlayerLookup first(players);

  std::string out;
  // An estimate that saves reallocations, not a limit: 20 teams reserve 40963 bytes, and the
  // string grows if they need more.
  out.reserve(teams.size() * 2048 + kByteOrderMark.size());
  out += kByteOrderMark;
  for (const TeamRecord& team : teams) {
    AppendUtf8(out, team.name);
    out += kLineEnd;
    // Goes through all 40 slots and not player_count, so a gap in the squad does not hide the
    // players after it.
    for (int s = 0; s < kSquadSlots; ++s) {
      if (team.player_ids[s] == 0) continue;
      if (const PlayerRecord* p = first.Find(team.player_ids[s])) AppendPlayerLine(out, edition, team, s, *p);
    }
    out += kLineEnd;
  }
  return out;
}

}  // namespace zem
