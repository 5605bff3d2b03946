// Comparing two EDIT files of one edition: the open file (A) and another file
// (B), team by team and squad slot by squad slot. The result is the report the
// editor's dialog shows and the same differences as data for zemedit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "codecs/text.h"
#include "editfile/load_error.h"
#include "editfile/editor_state.h"
#include "model/player_record.h"
#include "model/team_record.h"

namespace zem {

// What the report says when nothing differs.
inline constexpr std::u16string_view kNoChangesFound = u"No changes found!";

// One value of a reported field: a number, or the text of `name` and
// `shirt_name` (shirt name bytes widened one to one).
struct ReportedValue {
  uint32_t number = 0;
  std::u16string text;
};

// One field line of the report.
struct FieldDifference {
  const char16_t* label;  // the report's label ("\tdrib: ", "\tPlayer skill ")
  const char* field;  // record field name ("drib", "positions", "name", ...)
  int item;           // 1-based item of a numbered group (positions, com_styles, skills); 0 for a plain field
  bool is_text;       // the values are `text`, otherwise `number`
  ReportedValue a, b;
};

// One "    Player " line and the field lines under it.
struct SlotChange {
  int32_t team;        // index of the team in both files' team records
  int32_t slot;        // index into player_ids (the report prints slot + 1)
  uint32_t player_id;  // A's id in that slot
  std::vector<FieldDifference> fields;  // empty when only one side resolves, or no tabled field differs
};

struct Comparison {
  // The dialog's text: UTF-16 with CRLF line breaks; kNoChangesFound when
  // nothing differs.
  std::u16string report;
  bool differences = false;         // false exactly when the report is kNoChangesFound
  std::vector<SlotChange> changes;  // in report order
  std::vector<std::u16string> warnings;  // the WARNING lines without their line break, in report order
};

// Compares the records of A and B of `edition`. Only the first min(A, B)
// teams are compared, and in each team the first min(A, B) squad slots by
// player_count, never more than the 40 a squad has; the warnings print the
// counts as decoded. A slot's player on each side is the first record with
// that slot's id. A slot whose id resolves on neither side is passed over; one
// that resolves on one side only gets its player line and no field lines. A
// field that the edition's player entry does not hold is never reported.
Comparison CompareDatabases(int edition, std::span<const PlayerRecord> a_players, std::span<const TeamRecord> a_teams,
                            std::span<const PlayerRecord> b_players, std::span<const TeamRecord> b_teams);

// Loads B exactly as the open file was loaded (its edition and crypter
// library; a descriptor, records and links of its own), compares the open
// file's records with B's and releases B. Nothing of `open` is changed. A
// failure while reading, decrypting or decoding B is returned as it is.
std::variant<Comparison, LoadError> CompareEditFiles(const EditorState& open, const std::filesystem::path& b);

}  // namespace zem
