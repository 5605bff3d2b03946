// Records as JSON, one key per record field (the field names exactly).
#pragma once

#include <nlohmann/json.hpp>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "model/player_record.h"
#include "model/team_record.h"
#include "rulecheck/team_check.h"

namespace zem {

nlohmann::ordered_json PlayerToJson(const PlayerRecord& p);
nlohmann::ordered_json TeamToJson(const TeamRecord& t);
nlohmann::ordered_json DatabaseToJson(int edition, std::span<const PlayerRecord> players,
                                      std::span<const TeamRecord> teams);

// The bytes of DatabaseToJson(...).dump(1), written as they are made: no
// document is built, so memory stays small whatever the file holds.
void WriteDatabaseJson(std::ostream& os, int edition, std::span<const PlayerRecord> players,
                       std::span<const TeamRecord> teams);


// One checked team for `zemedit check --json`: its index in the file, id,
// name, error count, caption and report, the findings of each checked player
// and the team-wide findings, each as the report words it.
nlohmann::ordered_json TeamCheckToJson(int index, const TeamRecord& team, std::span<const PlayerRecord> players,
                                       const TeamCheck& check);

}  // namespace zem
