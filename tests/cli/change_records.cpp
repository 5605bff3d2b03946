// Test helper for zemedit's contract: opens an EDIT file through the core,
// changes a few records as an editing session would and saves the result, so
// that `zemedit compare` has known differences to find.
//
//   change_records CRYPTER EDITION IN OUT
//
// Changes: the dribbling of team 0's player in slot 2 becomes 1, the name of
// team 1's player in slot 0 becomes "Zmieniony Ńame", and the last member of
// team 2's squad leaves it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editfile/open_save.h"
#include "views/view_text.h"

namespace {

zem::PlayerRecord* PlayerInSlot(zem::EditorState& st, int team, int slot) {
  for (zem::PlayerRecord& p : st.players) {
    if (p.player_id == st.teams[team].player_ids[slot]) return &p;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: change_records CRYPTER EDITION IN OUT\n");
    return 2;
  }
  zem::CrypterLibrary lib;
  if (auto failure = zem::BindCrypter(argv[1], lib)) {
    std::fprintf(stderr, "change_records: %s\n", failure->c_str());
    return 1;
  }
  zem::EditorState st;
  st.crypter = &lib;
  const int edition = std::atoi(argv[2]);
  if (auto e = zem::OpenEditFile(st, argv[3], edition)) {
    std::fprintf(stderr, "change_records: failure code %d\n", e->code());
    return 1;
  }
  zem::PlayerRecord* dribbler = st.teams.size() >= 3 ? PlayerInSlot(st, 0, 2) : nullptr;
  zem::PlayerRecord* renamed = st.teams.size() >= 3 ? PlayerInSlot(st, 1, 0) : nullptr;
  zem::TeamRecord* smaller = st.teams.size() >= 3 && st.teams[2].player_count > 0 ? &st.teams[2] : nullptr;
  if (!dribbler || !renamed || !smaller) {
    std::fprintf(stderr, "change_records: the file needs three teams with squads\n");
    return 1;
  }
  dribbler->drib = 1;
  dribbler->changed = 1;
  zem::StoreText(u"Zmieniony Ńame", renamed->name);
  renamed->changed = 1;
  smaller->player_ids[smaller->player_count - 1] = 0;
  smaller->changed = 1;
  if (auto e = zem::SaveEditFile(st, argv[4])) {
    std::fprintf(stderr, "change_records: failure code %d\n", e->code());
    return 1;
  }
  return 0;
}
