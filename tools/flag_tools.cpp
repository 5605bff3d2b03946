/*
 * Carries out each flag tool in two forms that share the same constants and edition rules. The
 * record form goes through Set and Replace, which report real changes, so that ApplyFlagTool marks
 * a record only when a value moved. The control form reads what the controls hold now and returns
 * a list of writes, leaving it to the caller to apply them. The database fix works on records
 * alone and shares the clearing of the visual-edit flags.
 */
#include "tools/flag_tools.h"

#include "codecs/player_tables.h"
#include "model/team_record.h"
#include "tools/copy_stats.h"
#include "tools/view_fields.h"
#include "views/view_text.h"

namespace zem {
namespace {

using F = PlayerField;

constexpr uint8_t kGoalkeeper = 0;  // reg_pos and the registered-position combo entry
constexpr uint8_t kShortSleeves = 1, kLongSleeves = 2;
constexpr uint8_t kStandardSocks = 0, kShortSocks = 2;
constexpr uint8_t kTucked = 0, kUntucked = 1;
constexpr uint8_t kCustomSkin = 7;

// Goalkeepers wore short sleeves under invisibility until PES18.
bool BeforePes18(int edition) { return edition < 18; }

// Sets a field to its target; returns whether that was a change.
bool Set(PlayerRecord& r, PlayerField f, uint32_t target) {
  if (GetField(r, f) == target) return false;
  SetField(r, f, target);
  return true;
}
// Sets a field to `to` where it holds `from`.
bool Replace(PlayerRecord& r, PlayerField f, uint32_t from, uint32_t to) {
  // Set runs only when the field holds `from`; with `from` equal to `to` the result is false, as
  // nothing changes.
  return GetField(r, f) == from && Set(r, f, to);
}

// Each result is joined with |=, which does not short-circuit, so every field is still set after
// an earlier one has changed. Using || here would stop at the first change.
bool SetInvisibility(PlayerRecord& r, int edition) {
  bool changed = Set(r, F::shirttail, kTucked);
  const bool keeper_short = r.reg_pos == kGoalkeeper && BeforePes18(edition);
  changed |= Set(r, F::sleeves, keeper_short ? kShortSleeves : kLongSleeves);
  if (KeepsCustomSkinColour(edition)) changed |= Set(r, F::skin_color, kCustomSkin);
  if (const std::optional<FpcInvisibleIds> ids = FpcInvisibleIdsOf(edition)) {
    changed |= Set(r, F::boots_id, ids->boots_id);
    changed |= Set(r, F::gloves_id, ids->gloves_id);
  }
  changed |= Set(r, F::socks, kShortSocks);
  changed |= Set(r, F::wrist_taping, 0);
  changed |= Set(r, F::ankle_taping, 0);
  changed |= Set(r, F::inners, 0);
  if (FpcUsesGlovesFlag(edition)) changed |= Set(r, F::gloves, 1);
  return changed;
}

// Undoes only values that still match the invisible ones, so a deliberate other choice survives:
// in edition 17 boots_id 38 becomes 0, while 40 stays. Skin colour, tapings and inners are left
// alone, since their earlier values were not kept.
bool RemoveInvisibility(PlayerRecord& r, int edition) {
  bool changed = Replace(r, F::shirttail, kTucked, kUntucked);
  changed |= Replace(r, F::sleeves, kLongSleeves, kShortSleeves);
  if (const std::optional<FpcInvisibleIds> ids = FpcInvisibleIdsOf(edition)) {
    changed |= Replace(r, F::boots_id, ids->boots_id, 0);
    changed |= Replace(r, F::gloves_id, ids->gloves_id, 0);
  }
  changed |= Replace(r, F::socks, kShortSocks, kStandardSocks);
  if (FpcUsesGlovesFlag(edition)) changed |= Replace(r, F::gloves, 1, 0);
  return changed;
}

constexpr PlayerField kVisualEditFlags[] = {F::edited_face, F::edited_hair, F::edited_physique, F::edited_strip};

bool ClearVisualEditFlags(PlayerRecord& r) {
  bool changed = false;
  for (PlayerField f : kVisualEditFlags) changed |= Set(r, f, 0);
  return changed;
}

// Writes for the shown player, each as its control shows the value.
struct Writes {
  int edition;
  std::vector<ControlWrite> out;
  // A field that no control shows adds nothing to the list, so callers need not check for one.
  void Put(PlayerField f, uint32_t value) {
    if (std::optional<ControlWrite> w = FieldWrite(f, value, edition)) out.push_back(std::move(*w));
  }
};

// False as well when the value is missing, is of another kind or has no selection.
bool ShowsSelection(const std::optional<ControlValue>& v, int entry) {
  return v && v->kind == ValueKind::Selection && v->hasSelection && v->index == entry;
}

// Compares characters, not numbers: the edit must hold exactly what FormatNumber gives for the
// value.
bool TextShows(const std::optional<ControlValue>& v, uint32_t value) {
  return v && v->kind == ValueKind::Text && v->text == FormatNumber(value);
}

std::vector<ControlWrite> ShownInvisibility(int edition, std::span<const ControlValue> values) {
  Writes w{edition, {}};
  if (KeepsCustomSkinColour(edition)) w.Put(F::skin_color, kCustomSkin);
  w.Put(F::wrist_taping, 0);
  const bool keeper = ShowsSelection(FieldValueNow(F::reg_pos, values), kGoalkeeper);
  w.Put(F::sleeves, !keeper && BeforePes18(edition) ? kShortSleeves : kLongSleeves);
  w.Put(F::socks, kShortSocks);
  w.Put(F::shirttail, kTucked);
  w.Put(F::ankle_taping, 0);
  w.Put(F::inners, 0);
  w.Put(F::undershorts, 0);
  if (const std::optional<FpcInvisibleIds> ids = FpcInvisibleIdsOf(edition)) {
    w.Put(F::boots_id, ids->boots_id);
    w.Put(F::gloves_id, ids->gloves_id);
  }
  if (FpcUsesGlovesFlag(edition)) w.Put(F::gloves, 1);
  // The move is explicit because `out` is a member of a local, which a plain return would copy.
  return std::move(w.out);
}

// Sleeves, socks and shirttail are written whatever their controls show. The ids are reset only
// where the edit still shows the invisible one: in edition 16 a boots edit showing 55 gets 0, and
// other text stays.
std::vector<ControlWrite> ShownRemoval(int edition, std::span<const ControlValue> values) {
  Writes w{edition, {}};
  w.Put(F::sleeves, kShortSleeves);
  w.Put(F::socks, kStandardSocks);
  w.Put(F::shirttail, kUntucked);
  if (const std::optional<FpcInvisibleIds> ids = FpcInvisibleIdsOf(edition)) {
    if (TextShows(FieldValueNow(F::boots_id, values), ids->boots_id)) w.Put(F::boots_id, 0);
    if (TextShows(FieldValueNow(F::gloves_id, values), ids->gloves_id)) w.Put(F::gloves_id, 0);
  }
  if (FpcUsesGlovesFlag(edition)) w.Put(F::gloves, 0);
  return std::move(w.out);
}

}  // namespace

// Edition 16 has its own pair, 17 and 18 share one, and every other edition, 15 included, gives
// none. Callers then leave both ids alone.
std::optional<FpcInvisibleIds> FpcInvisibleIdsOf(int edition) {
  if (edition == 16) return FpcInvisibleIds{55, 11};
  if (edition >= 17 && edition <= 18) return FpcInvisibleIds{38, 12};
  return std::nullopt;
}

bool FpcUsesGlovesFlag(int edition) { return edition == 18; }

// `player` and the results are indexes into st.players, not player ids. An id that fills two slots
// gives its index twice.
std::vector<int32_t> TeammatesOf(const EditorState& st, int32_t player) {
  std::vector<int32_t> mates;
  if (player < 0 || player >= PlayerCount(st)) return mates;
  const PlayerRecord& shown = st.players[static_cast<std::size_t>(player)];
  // Also catches a team_index of -1, which the cast below would turn into a huge index.
  if (shown.team_index < 0 || shown.team_index >= TeamCount(st)) return mates;
  const TeamRecord& team = st.teams[static_cast<std::size_t>(shown.team_index)];
  for (int s = 0; s < kSquadSlots; ++s) {
    const uint32_t id = team.player_ids[s];
    if (id == 0 || id == shown.player_id) continue;
    if (const std::optional<std::size_t> p = FirstPlayerWithId(st.players, id)) mates.push_back(static_cast<int32_t>(*p));
  }
  return mates;
}

bool ApplyFlagTool(PlayerRecord& r, FlagTool tool, int edition) {
  bool changed = false;
  switch (tool) {
    case FlagTool::ClearVisualFlags: changed = ClearVisualEditFlags(r); break;
    case FlagTool::SetEdited: changed = Set(r, F::edited, 1); break;
    case FlagTool::SetFpcInvisibility: changed = SetInvisibility(r, edition); break;
    case FlagTool::RemoveFpcInvisibility: changed = RemoveInvisibility(r, edition); break;
  }
  // Only ever set here, never cleared, so a mark left by an earlier edit survives a tool that
  // changes nothing.
  if (changed) r.changed = 1;
  return changed;
}

// A record listed twice still counts once, because the second pass finds its values already at
// their targets.
int ApplyFlagToolToTeammates(EditorState& st, int32_t player, FlagTool tool) {
  int n = 0;
  for (int32_t mate : TeammatesOf(st, player)) {
    if (ApplyFlagTool(st.players[static_cast<std::size_t>(mate)], tool, st.edition)) ++n;
  }
  return n;
}

std::vector<ControlWrite> ShownPlayerFlagWrites(FlagTool tool, int edition, std::span<const ControlValue> values) {
  Writes w{edition, {}};
  switch (tool) {
    case FlagTool::ClearVisualFlags:
      for (PlayerField f : kVisualEditFlags) w.Put(f, 0);
      return std::move(w.out);
    case FlagTool::SetEdited:
      w.Put(F::edited, 1);
      return std::move(w.out);
    case FlagTool::SetFpcInvisibility: return ShownInvisibility(edition, values);
    case FlagTool::RemoveFpcInvisibility: return ShownRemoval(edition, values);
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return {};
}

// The sock length alone decides. If that combo has no value or no selection, the invisibility is
// written.
std::vector<ControlWrite> ToggleFpcWrites(int edition, std::span<const ControlValue> values) {
  const bool invisible = ShowsSelection(FieldValueNow(F::socks, values), kShortSocks);
  return invisible ? ShownRemoval(edition, values) : ShownInvisibility(edition, values);
}

// With player_id 500, a copy whose model_id is 500 or 0 becomes an ordinary player with model_id
// 500; a copy with model_id 700 stays a copy. The visual-edit flags are cleared in either case.
bool FixPlayerRecord(PlayerRecord& r) {
  bool changed = false;
  if (!r.is_copy) {
    changed |= Set(r, F::model_id, r.player_id);
  } else if (r.model_id == r.player_id || r.model_id == 0) {
    // Written directly rather than through Set, since ending the copy is a change even when
    // model_id already equals player_id.
    r.is_copy = 0;
    r.model_id = r.player_id;
    changed = true;
  }
  changed |= ClearVisualEditFlags(r);
  if (changed) r.changed = 1;
  return changed;
}

int FixDatabase(std::span<PlayerRecord> players) {
  int n = 0;
  for (PlayerRecord& r : players) n += FixPlayerRecord(r) ? 1 : 0;
  return n;
}

}  // namespace zem
