// Comparisons of team records shared by the team, squad and tactics targets.
#pragma once

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "model/team_record.h"

namespace zem::fuzz {

// Everything a decode sets: the compared fields, the remembered entries, the
// squad count and `listed`.
inline bool SameDecode(const TeamRecord& a, const TeamRecord& b) {
  return TeamsEqual(a, b) && a.squad_entry == b.squad_entry && a.tactics_entry == b.tactics_entry &&
         a.player_count == b.player_count && a.listed == b.listed;
}

// The texts are terminated inside their arrays and the abbreviation keeps only
// the bytes it can show.
inline void CheckTexts(const TeamRecord& t) {
  bool name_ends = false;
  for (char16_t c : t.name) name_ends = name_ends || c == 0;
  FUZZ_CHECK(name_ends);
  const std::size_t abbr = strnlen(t.abbr, kAbbrBytes);
  FUZZ_CHECK(abbr < kAbbrBytes);
  for (std::size_t i = 0; i < abbr; ++i) FUZZ_CHECK(t.abbr[i] >= 0x21 && t.abbr[i] <= 0x5F);
}

}  // namespace zem::fuzz
