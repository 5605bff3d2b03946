// Small open files built in code, and a stand-in for the window that mirrors
// the navigator's updates the way the editor window does: it holds one value
// per control, a list of row texts with a selection, and the team combo. A
// selection change delivers the list's item-changed notifications (the row
// chosen) straight back into SwitchPlayer, as the list view does inside the
// message that changed the selection. Like the window it passes on only the
// notification of a row becoming selected, not that of the row being left.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editfile/decode_image.h"
#include "editfile/editor_state.h"
#include "views/navigator.h"
#include "views/player_view.h"
#include "views/team_view.h"
#include "views/view_text.h"

namespace zem::test {

inline PlayerRecord MakePlayer(uint32_t id, std::u16string_view name) {
  PlayerRecord p = NewPlayer();
  p.player_id = id;
  StoreText(name, p.name);
  p.height = 180;
  p.atk = static_cast<uint8_t>(40 + id % 50);
  p.model_id = 1000 + id;
  return p;
}

inline TeamRecord MakeTeam(uint32_t id, std::u16string_view name, const std::vector<uint32_t>& squad) {
  TeamRecord t = NewTeam();
  t.team_id = id;
  StoreText(name, t.name);
  for (std::size_t s = 0; s < squad.size() && s < kSquadSlots; ++s) {
    t.player_ids[s] = squad[s];
    t.shirt_numbers[s] = static_cast<uint16_t>(s + 1);
    if (squad[s] != 0) ++t.player_count;
  }
  t.listed = !squad.empty() && squad[0] != 0;
  t.color1_r = 10;
  t.color1_g = 20;
  t.color1_b = 30;
  return t;
}

// An open file as the open pipeline leaves it: records linked to squads.
inline EditorState MakeState(int edition, std::vector<PlayerRecord> players, std::vector<TeamRecord> teams) {
  EditorState st;
  st.edition = edition;
  st.players = std::move(players);
  st.teams = std::move(teams);
  LinkPlayersToTeams(st.players, st.teams);
  return st;
}

inline std::u16string Name(const PlayerRecord& p) { return std::u16string(TerminatedText(p.name)); }

class FakeWindow {
 public:
  explicit FakeWindow(EditorState& st) : st_(st) {}

  // --- What the window holds ---
  std::map<std::pair<ViewPage, int>, ControlValue> controls;
  std::vector<std::u16string> rows;
  int selectedRow = -1;
  std::vector<std::u16string> combo;
  int comboSelection = -1;
  int notifications = 0;

  ViewValues Read() const {
    return ReadViewValues([this](ViewPage page, int id, ValueKind kind) {
      const auto it = controls.find({page, id});
      if (it != controls.end()) return it->second;
      ControlValue v;
      v.kind = kind;
      return v;
    });
  }

  const ControlValue& At(ViewPage page, int id) { return controls[{page, id}]; }
  std::u16string Text(ViewPage page, int id) { return At(page, id).text; }

  void Mirror(const ViewUpdate& u) {
    if (u.comboRebuilt) {
      combo.clear();
      for (int32_t p = 0; p < TeamComboCount(st_); ++p) combo.emplace_back(TeamComboText(st_, p));
      comboSelection = 0;
    }
    for (int32_t p : u.renamedComboEntries) {
      ASSERT_GE(p, 1);
      ASSERT_LT(p, static_cast<int32_t>(combo.size()));
      combo[static_cast<std::size_t>(p)] = std::u16string(TeamComboText(st_, p));
    }
    if (u.listRebuilt) {
      rows.clear();
      for (int32_t r = 0; r < RowCount(st_); ++r) rows.emplace_back(RowText(st_, r));
      selectedRow = -1;
    }
    for (int32_t r : u.renamedRows) {
      ASSERT_GE(r, 0);
      ASSERT_LT(r, static_cast<int32_t>(rows.size()));
      rows[static_cast<std::size_t>(r)] = std::u16string(RowText(st_, r));
    }
    for (const ControlWrite& w : u.writes) controls[{w.page, w.id}] = w.value;
    if (u.selectRow) Select(*u.selectRow);
  }

  // --- What a user does ---
  void Open() { Mirror(BeginBrowsing(st_)); }
  void Select(int row) {
    if (row == selectedRow) return;
    selectedRow = row;
    Notify(row);
  }
  void Notify(int row) {
    ++notifications;
    Mirror(SwitchPlayer(st_, row, Read()));
  }
  void Type(ViewPage page, int id, std::u16string text) { controls[{page, id}] = ControlValue::Text(std::move(text)); }
  void Choose(ViewPage page, int id, int entry) { controls[{page, id}] = ControlValue::Selection(entry, 100); }
  void ChooseTeam(int position) {
    comboSelection = position;
    Mirror(ChangeTeam(st_, position, Read()));
  }
  void Commit() { Mirror(CommitCurrentView(st_, Read())); }
  void Move(int direction) { Mirror(MovePlayer(st_, direction, Read())); }
  void Trim() { Mirror(TrimSquad(st_, Read())); }
  void Page(int step) { Mirror(SelectNeighbourRow(st_, step, Read())); }
  void Captain() { Mirror(MakeCaptain(st_)); }

  // The player whose id the pages show.
  uint32_t ShownId() { return static_cast<uint32_t>(ParseNumber(Text(ViewPage::Main, 1129))); }

 private:
  EditorState& st_;
};

}  // namespace zem::test
