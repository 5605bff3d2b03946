// The league's squad rules ("QELM"): checks one team of the open file and
// writes the report that the result dialog shows. Reads the records, never
// changes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/player_lookup.h"
#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

// One run of the report: `length` UTF-16 code units from `begin`.
struct ReportSpan {
  uint32_t begin = 0;
  uint32_t length = 0;
};

// A squad slot whose player was checked (a "• Checking" line of the report).
struct CheckedPlayer {
  int32_t slot = 0;
  int32_t player = 0;  // index into the player records
  uint32_t first_finding = 0;  // into TeamCheck::findings
  uint32_t finding_count = 0;
};

struct TeamCheck {
  // The report, UTF-16 with CRLF line breaks: the first report_length units
  // of the buffer (the rest is room kept for the next check).
  std::vector<char16_t> report_buffer;
  std::size_t report_length = 0;
  int errors = 0;  // every finding, players' and team-wide
  std::vector<CheckedPlayer> players;  // in slot order
  // Every finding's text in the report: each checked player's in turn, then
  // the team-wide ones from first_team_finding on.
  std::vector<ReportSpan> findings;
  uint32_t first_team_finding = 0;

  std::u16string_view Report() const { return std::u16string_view(report_buffer.data(), report_length); }
  std::u16string_view Text(const ReportSpan& s) const { return Report().substr(s.begin, s.length); }
  std::span<const ReportSpan> FindingsOf(const CheckedPlayer& p) const {
    return std::span<const ReportSpan>(findings).subspan(p.first_finding, p.finding_count);
  }
  std::span<const ReportSpan> TeamFindings() const {
    return std::span<const ReportSpan>(findings).subspan(first_team_finding);
  }
};

// The caption of the result dialog's button after a check.
std::u16string_view CheckCaption(const TeamCheck& check);  // "PRESS ALL THE BUTTONS" or "Engineer Gaming!"

// Checks teams[team] (0 <= team < teams.size()) of a file of `edition`
// against the squad rules. Walks the squad slots from 0 up to the team's
// player_count, never past the 40 slots; a slot whose id is 0 or names no
// player record is passed over (no line, no finding, no count), so the
// team-wide findings show the shortfall. `lookup`, when given, must be built
// from `players`; without it every slot walks the records. `out` is refilled
// (its buffers keep their room for the next check).
void CheckTeam(int edition, std::span<const PlayerRecord> players, std::span<const TeamRecord> teams, int team,
               TeamCheck& out, const PlayerLookup* lookup = nullptr);
TeamCheck CheckTeam(int edition, std::span<const PlayerRecord> players, std::span<const TeamRecord> teams, int team);

}  // namespace zem
