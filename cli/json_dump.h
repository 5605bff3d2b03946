// Records as JSON, one key per record field (the field names exactly).
#pragma once

#include <nlohmann/json.hpp>
#include <span>

#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

nlohmann::ordered_json PlayerToJson(const PlayerRecord& p);
nlohmann::ordered_json TeamToJson(const TeamRecord& t);
nlohmann::ordered_json DatabaseToJson(int edition, std::span<const PlayerRecord> players,
                                      std::span<const TeamRecord> teams);

}  // namespace zem
