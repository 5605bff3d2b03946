// Scripted edits of an open file's records from JSON, for `zemedit apply`:
// the same fields as `zemedit dump` writes, the tier presets, copying and
// swapping gameplay settings and the database fix, through the tools the
// editor window uses.
//
//   {"players": [{...}, ...], "teams": [{...}, ...], "fix_database": true}
//
// A player object selects its record by "index" (0-based file order) or else
// by "player_id" (the first record with that id); a team object by "index" or
// else "team_id". Every other key sets a field of dump's shape with its stored
// value ("name" as UTF-8, "shirt_name" and "abbr" as dump writes them, arrays
// whole), or is one of "preset" ("gold", "silver", "regular"),
// "copy_stats_from" and "swap_stats_with" (player ids). Dump's bookkeeping
// keys (changed, listed, team_index, slot, player_count) and a top-level
// "edition" equal to the file's are accepted and ignored, so an edited dump
// applies back. Keys apply in the order they are written, the objects in
// array order, "fix_database" last.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editfile/editor_state.h"

namespace zem {

struct EditsRefusal {
  std::string path;     // JSON pointer of the offending value ("" for the document)
  std::string message;  // what is wrong with it
};

// Applies the edits to the records of `st` (its edition's fields, ranges and
// text capacities). All or nothing: on a refusal (malformed JSON, an unknown
// key, a value outside the bits the edition's entry stores for the field, a
// text longer than its field holds, a selector or id that matches no record)
// the records are left exactly as they were. A record whose values end up as
// they were keeps its `changed` flag as it was; every other one is marked
// changed.
std::optional<EditsRefusal> ApplyJsonEdits(EditorState& st, std::string_view json_text);

}  // namespace zem
