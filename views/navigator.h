// The navigator: the team combo (1104) and the player list (1103), which
// player the pages show, and the steps that collect the pages into the
// records (switching players, committing, changing team, moving a player's
// data, trimming a squad, the captain command).
//
// The window binds it in one pattern. For each event it reads its controls
// into ViewValues (ReadViewValues), calls the step here, which changes
// EditorState and the records and returns a ViewUpdate, and mirrors that
// update into its controls (see ViewUpdate for the order). Everything a step
// needs is in the state and the values it was given: no step relies on a
// notification that the window's mirroring may raise, and a notification that
// comes back while mirroring finds the state complete and is absorbed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "editfile/editor_state.h"
#include "views/control_value.h"

namespace zem {

// What the controls of the player and team views hold: one value per row of
// PlayerViewControls() and of TeamViewControls().
struct ViewValues {
  std::vector<ControlValue> player;
  std::vector<ControlValue> team;
};

// Reads one control: the window looks the control up on its page and returns
// its value as `kind` (a trackbar with its moved flag).
using ControlReader = std::function<ControlValue(ViewPage page, int id, ValueKind kind)>;
ViewValues ReadViewValues(const ControlReader& read);

// What the window must do after a step, in this order:
//  1. comboRebuilt: empty combo 1104, add TeamComboText(st, p) for every
//     position p < TeamComboCount(st), select position 0.
//  2. renamedComboEntries: replace each position's text with
//     TeamComboText(st, p) (delete and insert at the same place), keeping the
//     combo's selection as it was.
//  3. listRebuilt: the list holds RowCount(st) rows, row r reading
//     RowText(st, r); no row is selected.
//  4. renamedRows: rows whose text is now RowText(st, r) (a list that draws
//     its rows from the records only redraws them).
//  5. writes: values for controls (a shown player, the captain check).
//  6. selectRow: select that row and scroll it into view. Done last: the
//     item-changed notification it raises reaches SwitchPlayer with the row
//     already current, which does nothing.
struct ViewUpdate {
  bool comboRebuilt = false;
  std::vector<int32_t> renamedComboEntries;
  bool listRebuilt = false;
  std::vector<int32_t> renamedRows;
  std::vector<ControlWrite> writes;
  std::optional<int32_t> selectRow;

  bool Empty() const {
    return !comboRebuilt && renamedComboEntries.empty() && !listRebuilt && renamedRows.empty() && writes.empty() &&
           !selectRow;
  }
};

// --- Who is on screen -------------------------------------------------------

// The player whose values the pages hold: pendingPlayer while a collect is
// pending after a rebuild, else the player of currentRow while the list has
// rows, else nobody (-1). Only this player is ever collected.
int32_t OnScreenPlayer(const EditorState& st);

// --- The team combo -----------------------------------------------------------

// FillTeamCombo's state: comboToTeam holds the listed teams in array order
// (entry k is combo position k + 1; position 0 is "ALL"), teamToCombo maps a
// listed team to its k and every other team to -1; selectedTeam becomes -1.
void BuildTeamCombo(EditorState& st);
int32_t TeamComboCount(const EditorState& st);  // "ALL" and one entry per listed team
// "ALL" for position 0, else the team's name; empty outside the combo.
std::u16string_view TeamComboText(const EditorState& st, int32_t position);
// The team of a combo position: -1 for "ALL", none outside the combo.
std::optional<int32_t> TeamOfComboPosition(const EditorState& st, int32_t position);

// --- The player list ---------------------------------------------------------

// The rows of "ALL": every listed player in array order. currentRow becomes 0.
void ListAllPlayers(EditorState& st);
// The rows of a team: its squad is the run of non-zero ids from slot 0 to the
// first empty slot; the rows are the players holding those ids, in array
// order, as many as the squad has at most. currentRow becomes 0.
void ListTeamPlayers(EditorState& st, int32_t team);
// The rows after a trim: for each squad slot in slot order the first listed
// player holding its id, each slot looked up on its own. currentRow becomes 0.
void ListTrimmedSquad(EditorState& st, int32_t team);

// rowToPlayer always holds exactly one valid player index per row.
int32_t RowCount(const EditorState& st);
std::u16string_view RowText(const EditorState& st, int32_t row);  // the row's player name
// The first row showing a player with this id, or -1.
int32_t FirstRowOfPlayerId(const EditorState& st, uint32_t player_id);
// The row one step (-1 up, +1 down) from currentRow, when the list has it.
std::optional<int32_t> NeighbourRow(const EditorState& st, int step);

// --- Showing ---------------------------------------------------------------

// ShowPlayer without the window: normalises the stored record (skin colour),
// renews the player's team link (the first team holding its id, or -1) and
// returns the values of every control the edition shows, then those of the
// team controls when the player has a team (without one they keep the
// previous team's values).
std::vector<ControlWrite> ShowPlayerView(EditorState& st, int32_t player);

// --- Collecting --------------------------------------------------------------

// The player part: stores `copy` over the player's record when the two differ
// (PlayersEqual), setting the copy's `edited` flag when its name changed.
// Returns whether it stored.
bool StorePlayerCopy(EditorState& st, int32_t player, PlayerRecord copy);
// The team part: collects the player's team from the values into a reset
// scratch copy and stores it when it differs (TeamsEqual). Returns the combo
// position whose text changed (the team is listed), -1 otherwise.
struct TeamPartResult {
  bool stored = false;
  int32_t team = -1;
  int32_t comboPosition = -1;
};
TeamPartResult StoreTeamPart(EditorState& st, int32_t player, const ViewValues& values);

// --- The steps -------------------------------------------------------------

// After a successful open: "ALL" and the combo are built, the first listed
// player is shown (nobody when no player is listed).
ViewUpdate BeginBrowsing(EditorState& st);

// An item-changed notification of the list for `row` becoming selected. The
// window passes on only those (LVIS_SELECTED in the new state, not in the
// old): the notification of the row being left would, once a step here has
// made another row current, switch back to it. A row outside the list is
// ignored, as is the current row unless a collect is pending. Otherwise the
// player on screen is collected (player part, then team part, both from
// `values`), `row` becomes current and its player is shown.
ViewUpdate SwitchPlayer(EditorState& st, int32_t row, const ViewValues& values);

// Collects the player on screen and its team and stores what differs; when
// anything was stored the player is shown again so the pages hold the stored
// values. Commands run it before they read the records.
ViewUpdate CommitCurrentView(EditorState& st, const ViewValues& values);

// Whether CommitCurrentView would store anything the file keeps: the player on
// screen or its team, collected from `values` as it collects them, differs
// from its record in what the edition's entries store. Nothing is stored.
bool ViewDiffersFromRecords(const EditorState& st, const ViewValues& values);

// The team combo's selection change to `position`. Choosing the team already
// shown does nothing. Otherwise the player on screen is collected now, the
// list is rebuilt for the chosen team (or "ALL") and its first player shown.
// When the new list is empty the collected player stays on screen with a
// collect pending, so later edits still reach it.
ViewUpdate ChangeTeam(EditorState& st, int32_t position, const ViewValues& values);

// The up-down 1142: direction < 0 moves up, > 0 down. The current row's player
// and the neighbour row's player (both of one team) trade their player data,
// each keeping its player_id and model_id. The player part and the team part
// are collected first. The selection stays on the current row.
ViewUpdate MovePlayer(EditorState& st, int direction, const ViewValues& values);

// Ctrl+Shift+T while a team is chosen: collects the player on screen, empties
// the chosen team's squad slots from the 24th on (up to the first empty
// slot), marks the team changed and lists the trimmed squad.
ViewUpdate TrimSquad(EditorState& st, const ViewValues& values);
// The squad part of TrimSquad: returns how many slots it emptied.
int TrimSquadSlots(TeamRecord& t);

// Page Up (-1) / Page Down (+1): switches to the neighbour row, if any.
ViewUpdate SelectNeighbourRow(EditorState& st, int step, const ViewValues& values);

// The " Is Captain" command: for the player on screen with a team link (none
// while the list is empty), the button is checked and the team's captain becomes the player's slot (the
// team marked changed when that is a change).
ViewUpdate MakeCaptain(EditorState& st);

// Trades the player data of two records (CopyPlayerData / ApplyPlayerData
// with both groups), each keeping its own model_id; both are marked changed.
void SwapPlayerData(PlayerRecord& a, PlayerRecord& b);

}  // namespace zem
