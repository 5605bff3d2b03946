/*
 * Turns window events into changes of EditorState and returns what the window has to redraw. The
 * list is a table from row to player index, and the combo is a pair of maps between entries and
 * teams. A step that may leave or alter the player on screen first collects the pages through
 * CollectOnScreen, which needs currentRow and collectPending to still describe that player. It
 * then changes rows or records and shows a player through ShowPlayerView. If a rebuilt list is
 * empty, the old player is kept as pending so that a later step can still collect it.
 */
#include "views/navigator.h"

#include <algorithm>
#include <utility>

#include "codecs/player_tables.h"
#include "codecs/team_tables.h"
#include "views/control_ids.h"
#include "views/player_view.h"
#include "views/team_view.h"
#include "views/view_text.h"

namespace zem {
namespace {

constexpr std::u16string_view kAllTeams = u"ALL";
constexpr int kMostAfterTrim = 23;  // a trimmed squad keeps slots 0..22

bool ValidPlayer(const EditorState& st, int32_t p) { return p >= 0 && p < PlayerCount(st); }
bool ValidTeam(const EditorState& st, int32_t t) { return t >= 0 && t < TeamCount(st); }

// The squad: the ids from slot 0 up to the first empty slot.
std::vector<uint32_t> SquadIds(const TeamRecord& t) {
  std::vector<uint32_t> ids;
  // A zero id ends the squad, so ids behind a gap are not part of it.
  for (int s = 0; s < kSquadSlots && t.player_ids[s] != 0; ++s) ids.push_back(t.player_ids[s]);
  return ids;
}

// The player part and the team part for the player on screen, both from the
// same values; what changed on screen goes into `u`. Returns whether anything
// was stored.
bool CollectOnScreen(EditorState& st, const ViewValues& values, ViewUpdate& u) {
  const int32_t p = OnScreenPlayer(st);
  if (p < 0) return false;
  // Collecting starts from the stored record and yields a separate copy, which lets
  // StorePlayerCopy compare the two before anything is overwritten.
  const PlayerRecord copy = CollectPlayer(st.players[static_cast<std::size_t>(p)], values.player, st.edition);
  const bool player_stored = StorePlayerCopy(st, p, copy);
  if (player_stored) {
    // After a rebuild the rows no longer describe the old list: the player's
    // row is found by its id.
    const int32_t row = st.collectPending ? FirstRowOfPlayerId(st, copy.player_id) : st.currentRow;
    // The row is -1 when the pending player is not in the present list; there is then no row text
    // to renew.
    if (row >= 0) u.renamedRows.push_back(row);
  }
  // Runs even when the player part stored nothing, because team fields can change on their own.
  const TeamPartResult team = StoreTeamPart(st, p, values);
  if (team.comboPosition >= 0) u.renamedComboEntries.push_back(team.comboPosition);
  return player_stored || team.stored;
}

// After a rebuild: shows the first row, or, for an empty list, keeps the
// player that was on screen there with a collect pending.
void ShowFirstRow(EditorState& st, int32_t was_on_screen, ViewUpdate& u) {
  u.listRebuilt = true;
  u.renamedRows.clear();  // the rows are new
  if (RowCount(st) > 0) {
    // The callers have collected the old player by now, so nothing is left pending once a new one
    // is shown.
    st.collectPending = false;
    u.writes = ShowPlayerView(st, st.rowToPlayer[0]);
    u.selectRow = 0;
  } else if (was_on_screen >= 0) {
    st.collectPending = true;
    // The rebuilt list can no longer name this player, so its index is kept here for
    // OnScreenPlayer.
    st.pendingPlayer = was_on_screen;
  } else {
    st.collectPending = false;
  }
}

}  // namespace

ViewValues ReadViewValues(const ControlReader& read) {
  ViewValues v;
  // Values carry no control id and are matched by position, so they must be pushed in the order of
  // the control tables.
  for (const PlayerControl& c : PlayerViewControls()) v.player.push_back(read(c.page, c.id, ValueKindOf(c.conversion)));
  for (const TeamControl& c : TeamViewControls()) v.team.push_back(read(c.page, c.id, ValueKindOf(c.conversion)));
  return v;
}

int32_t OnScreenPlayer(const EditorState& st) {
  // Pending comes first: a rebuild has already reset currentRow to 0, which says nothing about the
  // player still on the pages.
  if (st.collectPending) return ValidPlayer(st, st.pendingPlayer) ? st.pendingPlayer : -1;
  if (st.currentRow < 0 || st.currentRow >= RowCount(st)) return -1;
  const int32_t p = st.rowToPlayer[static_cast<std::size_t>(st.currentRow)];
  return ValidPlayer(st, p) ? p : -1;
}

// --- The team combo -----------------------------------------------------------

void BuildTeamCombo(EditorState& st) {
  st.comboToTeam.clear();
  // Starts with -1 everywhere, so teams skipped below keep it. With teams 0 and 2 of three listed,
  // comboToTeam is {0, 2} and teamToCombo is {0, -1, 1}.
  st.teamToCombo.assign(st.teams.size(), -1);
  for (int32_t t = 0; t < TeamCount(st); ++t) {
    if (!st.teams[static_cast<std::size_t>(t)].listed) continue;
    st.teamToCombo[static_cast<std::size_t>(t)] = static_cast<int32_t>(st.comboToTeam.size());
    st.comboToTeam.push_back(t);
  }
  st.selectedTeam = -1;
}

int32_t TeamComboCount(const EditorState& st) { return static_cast<int32_t>(st.comboToTeam.size()) + 1; }

std::optional<int32_t> TeamOfComboPosition(const EditorState& st, int32_t position) {
  // A result of -1 is a valid answer, "ALL", and differs from nullopt, which callers treat as no
  // choice at all.
  if (position == 0) return -1;
  if (position < 0 || position >= TeamComboCount(st)) return std::nullopt;
  const int32_t team = st.comboToTeam[static_cast<std::size_t>(position - 1)];
  if (!ValidTeam(st, team)) return std::nullopt;
  return team;
}

std::u16string_view TeamComboText(const EditorState& st, int32_t position) {
  const std::optional<int32_t> team = TeamOfComboPosition(st, position);
  if (!team) return {};
  if (*team < 0) return kAllTeams;
  return TerminatedText(st.teams[static_cast<std::size_t>(*team)].name);
}

// --- The player list ---------------------------------------------------------

void ListAllPlayers(EditorState& st) {
  std::vector<int32_t> rows;
  for (int32_t p = 0; p < PlayerCount(st); ++p) {
    if (st.players[static_cast<std::size_t>(p)].listed) rows.push_back(p);
  }
  st.rowToPlayer = std::move(rows);
  // Set to 0 even when there are no rows, so currentRow must be checked against RowCount before it
  // is used as an index.
  st.currentRow = 0;
}

void ListTeamPlayers(EditorState& st, int32_t team) {
  std::vector<int32_t> rows;
  if (ValidTeam(st, team)) {
    const std::vector<uint32_t> squad = SquadIds(st.teams[static_cast<std::size_t>(team)]);
    // Walks the players rather than the slots, which gives array order, and stops once there are
    // as many rows as squad ids. The `listed` flag is not tested here, unlike in ListTrimmedSquad.
    for (int32_t p = 0; p < PlayerCount(st) && rows.size() < squad.size(); ++p) {
      const uint32_t id = st.players[static_cast<std::size_t>(p)].player_id;
      if (std::find(squad.begin(), squad.end(), id) != squad.end()) rows.push_back(p);
    }
  }
  st.rowToPlayer = std::move(rows);
  st.currentRow = 0;
}

void ListTrimmedSquad(EditorState& st, int32_t team) {
  std::vector<int32_t> rows;
  if (ValidTeam(st, team)) {
    for (uint32_t id : SquadIds(st.teams[static_cast<std::size_t>(team)])) {
      // An id without a listed player adds no row, and an id held by two slots gives two rows with
      // the same player index.
      const auto it = std::find_if(st.players.begin(), st.players.end(),
                                   [id](const PlayerRecord& p) { return p.listed && p.player_id == id; });
      if (it != st.players.end()) rows.push_back(static_cast<int32_t>(it - st.players.begin()));
    }
  }
  st.rowToPlayer = std::move(rows);
  st.currentRow = 0;
}

int32_t RowCount(const EditorState& st) { return static_cast<int32_t>(st.rowToPlayer.size()); }

std::u16string_view RowText(const EditorState& st, int32_t row) {
  if (row < 0 || row >= RowCount(st)) return {};
  const int32_t p = st.rowToPlayer[static_cast<std::size_t>(row)];
  return ValidPlayer(st, p) ? TerminatedText(st.players[static_cast<std::size_t>(p)].name) : std::u16string_view{};
}

int32_t FirstRowOfPlayerId(const EditorState& st, uint32_t player_id) {
  for (int32_t row = 0; row < RowCount(st); ++row) {
    const int32_t p = st.rowToPlayer[static_cast<std::size_t>(row)];
    if (ValidPlayer(st, p) && st.players[static_cast<std::size_t>(p)].player_id == player_id) return row;
  }
  return -1;
}

std::optional<int32_t> NeighbourRow(const EditorState& st, int step) {
  // Added in 64 bits so that no step can overflow before the range test.
  const int64_t row = int64_t{st.currentRow} + step;
  if (step == 0 || row < 0 || row >= RowCount(st)) return std::nullopt;
  return static_cast<int32_t>(row);
}

// --- Showing and collecting ------------------------------------------------------

std::vector<ControlWrite> ShowPlayerView(EditorState& st, int32_t player) {
  if (!ValidPlayer(st, player)) return {};
  PlayerRecord& r = st.players[static_cast<std::size_t>(player)];
  // Changes the record itself, before the writes are made from it, so the pages show the
  // normalised colour.
  NormaliseSkinColour(r, st.edition);
  std::vector<ControlWrite> writes = ShowPlayerWrites(r, st.edition);
  const std::optional<SquadPlace> place = FindSquadPlace(st.teams, r.player_id);
  if (!place) {
    // Clears a link left from an earlier showing; MovePlayer refuses players whose team_index is
    // negative.
    r.team_index = -1;
    return writes;
  }
  r.team_index = place->team;
  r.slot = place->slot;
  for (ControlWrite& w : ShowTeamWrites(st.teams[static_cast<std::size_t>(place->team)], place->slot, r.player_id,
                                        st.edition)) {
    writes.push_back(std::move(w));
  }
  return writes;
}

bool StorePlayerCopy(EditorState& st, int32_t player, PlayerRecord copy) {
  if (!ValidPlayer(st, player)) return false;
  PlayerRecord& stored = st.players[static_cast<std::size_t>(player)];
  // Compared before the flags below are set, since setting them first could make an unchanged copy
  // look different.
  if (PlayersEqual(copy, stored)) return false;
  // Only the text up to the terminator counts, so leftover characters behind it do not mark the
  // name as edited.
  if (TerminatedText(copy.name) != TerminatedText(stored.name)) copy.edited = 1;
  copy.changed = 1;
  stored = copy;
  return true;
}

TeamPartResult StoreTeamPart(EditorState& st, int32_t player, const ViewValues& values) {
  TeamRecord copy = NewTeam();
  // Without a collected team the default result goes back: nothing stored, team and combo position
  // both -1.
  if (!CollectTeam(st, player, values.team, copy)) return {};
  const int32_t team = st.players[static_cast<std::size_t>(player)].team_index;
  TeamRecord& stored = st.teams[static_cast<std::size_t>(team)];
  TeamPartResult result;
  result.team = team;
  if (TeamsEqual(copy, stored)) return result;
  stored = copy;
  result.stored = true;
  if (stored.listed && static_cast<std::size_t>(team) < st.teamToCombo.size()) {
    const int32_t k = st.teamToCombo[static_cast<std::size_t>(team)];
    // The entry must point back to this team before its position is reported. The 1 added below
    // skips "ALL", so entry 0 is position 1.
    if (k >= 0 && k < static_cast<int32_t>(st.comboToTeam.size()) && st.comboToTeam[static_cast<std::size_t>(k)] == team) {
      result.comboPosition = k + 1;
    }
  }
  return result;
}

void SwapPlayerData(PlayerRecord& a, PlayerRecord& b) {
  // Both copies are taken before either record is written; otherwise the second apply would read
  // data already replaced. Swapping model_id between the copies makes each apply write back the
  // record's own value.
  PlayerRecord data_of_a = a;
  PlayerRecord data_of_b = b;
  std::swap(data_of_a.model_id, data_of_b.model_id);  // each keeps its own
  ApplyPlayerData(a, data_of_b, kAllSettings);
  ApplyPlayerData(b, data_of_a, kAllSettings);
}

int TrimSquadSlots(TeamRecord& t) {
  int removed = 0;
  // Each slot is tested before it is cleared, so clearing does not end the loop early. With slots
  // 0 to 24 filled, slots 23 and 24 become 0 and the result is 2.
  for (int s = 0; s < kSquadSlots && t.player_ids[s] != 0; ++s) {
    if (s >= kMostAfterTrim) {
      t.player_ids[s] = 0;
      ++removed;
    }
  }
  // player_count is a field apart from the slots and may be lower than the number removed, hence
  // the floor at 0.
  t.player_count = std::max(0, t.player_count - removed);
  return removed;
}

// --- The steps -------------------------------------------------------------

ViewUpdate BeginBrowsing(EditorState& st) {
  ViewUpdate u;
  st.collectPending = false;  // nothing of an earlier file's pages is collected
  ListAllPlayers(st);
  // Also resets selectedTeam to -1, which matches the "ALL" rows just listed.
  BuildTeamCombo(st);
  u.comboRebuilt = true;
  u.listRebuilt = true;
  if (RowCount(st) > 0) {
    u.writes = ShowPlayerView(st, st.rowToPlayer[0]);
    u.selectRow = 0;
  }
  return u;
}

ViewUpdate SwitchPlayer(EditorState& st, int32_t row, const ViewValues& values) {
  ViewUpdate u;
  if (row < 0 || row >= RowCount(st)) return u;
  // The same row is let through while a collect is pending, because the pages then hold a player
  // other than the row's.
  if (!st.collectPending && row == st.currentRow) return u;
  // Must precede the two assignments below: they change what OnScreenPlayer returns, and the
  // values would be stored into the newly chosen player.
  CollectOnScreen(st, values, u);
  st.currentRow = row;
  st.collectPending = false;
  u.writes = ShowPlayerView(st, st.rowToPlayer[static_cast<std::size_t>(row)]);
  return u;
}

ViewUpdate CommitCurrentView(EditorState& st, const ViewValues& values) {
  ViewUpdate u;
  const int32_t p = OnScreenPlayer(st);
  if (p < 0) return u;
  // Showing again replaces typed text with what was really stored, such as a clamped number. With
  // nothing stored, the controls are left alone.
  if (CollectOnScreen(st, values, u)) u.writes = ShowPlayerView(st, p);
  return u;
}

bool ViewDiffersFromRecords(const EditorState& st, const ViewValues& values) {
  const int32_t p = OnScreenPlayer(st);
  if (p < 0) return false;
  const PlayerRecord& stored = st.players[static_cast<std::size_t>(p)];
  // Uses SameStoredPlayer instead of PlayersEqual, so a difference that the edition does not keep
  // is not reported.
  if (!SameStoredPlayer(st.edition, CollectPlayer(stored, values.player, st.edition), stored)) return true;
  TeamRecord copy = NewTeam();
  if (!CollectTeam(st, p, values.team, copy)) return false;
  return !SameStoredTeam(st.edition, copy, st.teams[static_cast<std::size_t>(stored.team_index)]);
}

ViewUpdate ChangeTeam(EditorState& st, int32_t position, const ViewValues& values) {
  ViewUpdate u;
  const std::optional<int32_t> team = TeamOfComboPosition(st, position);
  if (!team || *team == st.selectedTeam) return u;
  // Taken before the rebuild, which replaces the rows and resets currentRow; ShowFirstRow needs it
  // if the new list is empty.
  const int32_t on_screen = OnScreenPlayer(st);
  CollectOnScreen(st, values, u);
  if (*team < 0) {
    ListAllPlayers(st);
  } else {
    ListTeamPlayers(st, *team);
  }
  st.selectedTeam = *team;
  ShowFirstRow(st, on_screen, u);
  return u;
}

ViewUpdate MovePlayer(EditorState& st, int direction, const ViewValues& values) {
  ViewUpdate u;
  // A pending player has no current row, so there is no pair of rows to trade.
  if (st.collectPending || direction == 0) return u;
  const std::optional<int32_t> neighbour = NeighbourRow(st, direction < 0 ? -1 : 1);
  const int32_t a = OnScreenPlayer(st);
  if (!neighbour || a < 0) return u;
  const int32_t b = st.rowToPlayer[static_cast<std::size_t>(*neighbour)];
  // Two rows can hold the same player after a trim, and trading a record with itself is pointless.
  if (!ValidPlayer(st, b) || a == b) return u;
  const int32_t team = st.players[static_cast<std::size_t>(a)].team_index;
  if (team < 0 || team != st.players[static_cast<std::size_t>(b)].team_index) return u;

  // Edits still on the pages belong to player a and must be in its record before the trade, so
  // that they move along with its data.
  CollectOnScreen(st, values, u);
  SwapPlayerData(st.players[static_cast<std::size_t>(a)], st.players[static_cast<std::size_t>(b)]);
  // Replaces what the collect reported; nothing is lost, since that could only be the current row,
  // which is included here.
  u.renamedRows = {st.currentRow, *neighbour};
  u.writes = ShowPlayerView(st, a);
  u.selectRow = st.currentRow;
  return u;
}

ViewUpdate TrimSquad(EditorState& st, const ViewValues& values) {
  ViewUpdate u;
  // While "ALL" is chosen selectedTeam is -1, so the step ends before collecting anything.
  if (!ValidTeam(st, st.selectedTeam)) return u;
  const int32_t on_screen = OnScreenPlayer(st);
  // Comes before the trim because StoreTeamPart may replace the whole team record, which could
  // undo slots already emptied.
  CollectOnScreen(st, values, u);
  TeamRecord& t = st.teams[static_cast<std::size_t>(st.selectedTeam)];
  TrimSquadSlots(t);
  t.changed = 1;
  ListTrimmedSquad(st, st.selectedTeam);
  ShowFirstRow(st, on_screen, u);
  return u;
}

ViewUpdate SelectNeighbourRow(EditorState& st, int step, const ViewValues& values) {
  const std::optional<int32_t> row = NeighbourRow(st, step);
  if (!row) return {};
  ViewUpdate u = SwitchPlayer(st, *row, values);
  // SwitchPlayer leaves selectRow unset because its caller's list has already moved the selection;
  // here the list still has to follow.
  u.selectRow = *row;
  return u;
}

ViewUpdate MakeCaptain(EditorState& st) {
  ViewUpdate u;
  // An empty list shows nobody, even while the player that was on screen
  // before it still waits to be collected: there is no one to make captain.
  if (RowCount(st) == 0) return u;
  const std::optional<SquadPlace> link = TeamLinkOf(st, OnScreenPlayer(st));
  if (!link) return u;
  // Written even when the player is already captain, so the button ends up checked in both cases.
  u.writes.push_back({ViewPage::Main, kIdCaptainButton, ControlValue::Check(true)});
  TeamRecord& t = st.teams[static_cast<std::size_t>(link->team)];
  // Tested first so that repeating the command does not mark the team as changed.
  if (t.captain != link->slot) {
    t.captain = static_cast<uint8_t>(link->slot);
    t.changed = 1;
  }
  return u;
}

}  // namespace zem
