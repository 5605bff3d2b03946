// Every roster of an EDIT file as one tab-separated text: the file "EDIT.tsv"
// that the editor writes for a league to publish.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

// The roster file's name; the editor writes it into the working folder.
inline constexpr std::string_view kRosterFileName = "EDIT.tsv";

// The bytes of the roster file for records of `edition`: UTF-8 with a
// byte-order mark, every line ending in CR LF. For each team in record order
// (listed or not): a line with its name, one line per squad slot whose id is
// not 0 and names a player (the first record with that id), then an empty
// line. A player line holds, separated by tabs: the shirt number, the name,
// the registered position's abbreviation, finishing, "(C)" in the captain's
// slot (else nothing), height, the playing style's name, then the name of each
// set skill the edition holds and of each set COM playing style. A position or
// style code outside its name table is written as its stored number.
std::string ExportRosters(int edition, std::span<const PlayerRecord> players, std::span<const TeamRecord> teams);

}  // namespace zem
