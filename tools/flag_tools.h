// The flag tools of the "&Team" menu and the database fix. The four team
// tools change the shown player through the page controls (the record follows
// at the next collect) and each teammate's record at once; the toggle changes
// the shown player's controls only; the fix changes every record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editfile/editor_state.h"
#include "views/control_value.h"

namespace zem {

enum class FlagTool : uint8_t {
  ClearVisualFlags,       // the four "Edited ...?" flags cleared
  SetEdited,              // "Edited/created player" set
  SetFpcInvisibility,     // the strip values that hide a player's kit details
  RemoveFpcInvisibility,  // back to visible ones
};

// The boots and goalkeeper gloves ids that make up FPC invisibility in the
// editions whose tools change them (before PES19); none from PES19 on.
struct FpcInvisibleIds {
  uint32_t boots_id;
  uint32_t gloves_id;
};
std::optional<FpcInvisibleIds> FpcInvisibleIdsOf(int edition);
// PES18 shows invisibility with the "Gloves?" flag as well.
bool FpcUsesGlovesFlag(int edition);

// The teammates of a player, by the team link that showing him set: for each
// slot of that team, in slot order, whose id is neither 0 nor the player's
// own, the first record with that id (a slot without a record is skipped).
// None when the player has no team (team_index -1) or is no record.
std::vector<int32_t> TeammatesOf(const EditorState& st, int32_t player);

// A teammate's change by the tool in the edition. A value already at its
// target is left alone; any change sets `changed`. Returns whether it changed.
bool ApplyFlagTool(PlayerRecord& r, FlagTool tool, int edition);
// ApplyFlagTool on every teammate of `player`; returns how many changed.
int ApplyFlagToolToTeammates(EditorState& st, int32_t player, FlagTool tool);

// The shown player's part of a tool: the control writes, from what the player
// view's controls hold now (`player_values`, one per row of
// PlayerViewControls()).
std::vector<ControlWrite> ShownPlayerFlagWrites(FlagTool tool, int edition, std::span<const ControlValue> player_values);
// The toggle: the removal when the sock-length combo shows "Short", else the
// invisibility.
std::vector<ControlWrite> ToggleFpcWrites(int edition, std::span<const ControlValue> player_values);

// The database fix of one record: a player that is no copy gets his own id as
// model id; a copy whose model id is his own id or 0 stops being one (the
// copy-settings flags stay); the four visual-edit flags are cleared. Any
// change sets `changed`; returns whether it changed.
bool FixPlayerRecord(PlayerRecord& r);
// FixPlayerRecord on every record in array order; returns how many changed.
int FixDatabase(std::span<PlayerRecord> players);

}  // namespace zem
