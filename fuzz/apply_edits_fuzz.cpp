// Random JSON edits of `zemedit apply` over a small sample database of every
// edition.
//
// Input: byte 0 picks the edition, the rest is the edits' text. A refused
// edit must leave every record exactly as it was; an accepted one must leave
// records that keep their texts terminated and still encode into the
// edition's layout. Nothing may read or write outside the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cli/json_edits.h"
#include "editfile/edition_layout.h"
#include "editfile/sample_file.h"

namespace {

bool Same(const zem::PlayerRecord& a, const zem::PlayerRecord& b) {
  for (int f = 0; f < zem::kPlayerFieldCount; ++f) {
    if (zem::GetField(a, static_cast<zem::PlayerField>(f)) != zem::GetField(b, static_cast<zem::PlayerField>(f))) {
      return false;
    }
  }
  return std::memcmp(a.name, b.name, sizeof a.name) == 0 && std::memcmp(a.shirt_name, b.shirt_name, sizeof a.shirt_name) == 0 &&
         a.changed == b.changed && a.listed == b.listed && a.team_index == b.team_index && a.slot == b.slot;
}

bool Same(const zem::TeamRecord& a, const zem::TeamRecord& b) {
  for (int f = 0; f < zem::kTeamFieldCount; ++f) {
    if (zem::GetField(a, static_cast<zem::TeamField>(f)) != zem::GetField(b, static_cast<zem::TeamField>(f))) {
      return false;
    }
  }
  return std::memcmp(a.name, b.name, sizeof a.name) == 0 && std::memcmp(a.abbr, b.abbr, sizeof a.abbr) == 0 &&
         a.changed == b.changed && a.listed == b.listed && a.player_count == b.player_count;
}

template <std::size_t N, class C>
bool Terminated(const C (&text)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text[i] == 0) return true;
  }
  return false;
}

const zem::EditorState& Pristine(int edition) {
  static zem::EditorState states[6];
  zem::EditorState& st = states[edition - zem::kFirstEdition];
  if (st.edition == 0) {
    zem::SampleOptions options;
    options.edition = edition;
    options.teams = 3;
    zem::SampleDatabase db = zem::MakeSampleRecords(options);
    st.edition = edition;
    st.players = std::move(db.players);
    st.teams = std::move(db.teams);
  }
  return st;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int edition = zem::kFirstEdition + data[0] % 6;
  const zem::EditorState& before = Pristine(edition);
  zem::EditorState st;
  st.edition = before.edition;
  st.players = before.players;
  st.teams = before.teams;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  if (zem::ApplyJsonEdits(st, text)) {
    for (std::size_t i = 0; i < st.players.size(); ++i) {
      if (!Same(st.players[i], before.players[i])) std::abort();
    }
    for (std::size_t i = 0; i < st.teams.size(); ++i) {
      if (!Same(st.teams[i], before.teams[i])) std::abort();
    }
    return 0;
  }
  if (st.players.size() != before.players.size() || st.teams.size() != before.teams.size()) std::abort();
  for (const zem::PlayerRecord& p : st.players) {
    if (!Terminated(p.name) || !Terminated(p.shirt_name)) std::abort();
  }
  for (const zem::TeamRecord& t : st.teams) {
    if (!Terminated(t.name) || !Terminated(t.abbr)) std::abort();
  }
  zem::SampleDatabase edited{st.players, st.teams};
  if (zem::BuildDecryptedImage(edition, edited).empty()) std::abort();
  return 0;
}
