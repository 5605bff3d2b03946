/*
 * Walks two sets of records in step, by team index and squad slot, and keeps each difference twice
 * in one Comparison: as report text and as data. CompareEditFiles loads the second file into a
 * temporary state and passes both sets to CompareDatabases, which resolves the ids of a slot
 * through one lookup per side. When PlayersEqual tells a pair apart, DifferingFields collects the
 * rows of kRows that differ, limited to the fields HeldBy finds for the edition. ReportWriter then
 * turns them into text before the change is stored, so text and data keep the same order.
 */
#include "reports/edit_comparison.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "codecs/player_tables.h"
#include "codecs/text.h"
#include "editfile/open_save.h"
#include "model/player_lookup.h"

namespace zem {
namespace {

// Selects how DifferingFields reads a row: Number and Group go through GetField, while the two
// text kinds read the record's arrays directly and ignore `field` and `items`.
enum class Kind { Number, Name, ShirtName, Group };

// One row of the report's field table. Groups print one line per differing
// item, numbered from 1 in the record's order of the array.
struct ReportRow {
  // Holds the whole prefix of a plain line, colon included. A group's label stops before the item
  // number, which PlayerLine adds together with the colon.
  const char16_t* label;
  Kind kind;
  PlayerField field;  // the value, or a group's first item
  int items;          // a group's size
};

using F = PlayerField;
// The order here is the order of the field lines. A field without a row can still make
// PlayersEqual fail, and the player line then stands without a field line for it.
constexpr ReportRow kRows[] = {
    {u"\tName: ", Kind::Name, F::player_id, 0},
    {u"\tShirt Name: ", Kind::ShirtName, F::player_id, 0},
    {u"\tPlayerID: ", Kind::Number, F::player_id, 0},
    {u"\tAge: ", Kind::Number, F::age, 0},
    {u"\tHeight: ", Kind::Number, F::height, 0},
    {u"\tWeight: ", Kind::Number, F::weight, 0},
    {u"\tatk: ", Kind::Number, F::atk, 0},
    {u"\tball_ctrl: ", Kind::Number, F::ball_ctrl, 0},
    {u"\tball_win: ", Kind::Number, F::ball_win, 0},
    {u"\tbody_ctrl: ", Kind::Number, F::body_ctrl, 0},
    {u"\tcatching: ", Kind::Number, F::catching, 0},
    {u"\tclearing: ", Kind::Number, F::clearing, 0},
    {u"\tcover: ", Kind::Number, F::cover, 0},
    {u"\tdef: ", Kind::Number, F::def, 0},
    {u"\tdrib: ", Kind::Number, F::drib, 0},
    {u"\texp_pwr: ", Kind::Number, F::exp_pwr, 0},
    {u"\tfinish: ", Kind::Number, F::finish, 0},
    {u"\tgk: ", Kind::Number, F::gk, 0},
    {u"\theader: ", Kind::Number, F::header, 0},
    {u"\tjump: ", Kind::Number, F::jump, 0},
    {u"\tkick_pwr: ", Kind::Number, F::kick_pwr, 0},
    {u"\tloftpass: ", Kind::Number, F::loftpass, 0},
    {u"\tlowpass: ", Kind::Number, F::lowpass, 0},
    {u"\tphys_cont: ", Kind::Number, F::phys_cont, 0},
    {u"\tplace_kick: ", Kind::Number, F::place_kick, 0},
    {u"\tplay_style: ", Kind::Number, F::play_style, 0},
    {u"\treflex: ", Kind::Number, F::reflex, 0},
    {u"\treg_pos: ", Kind::Number, F::reg_pos, 0},
    {u"\tspeed: ", Kind::Number, F::speed, 0},
    {u"\tstamina: ", Kind::Number, F::stamina, 0},
    {u"\tstrong_foot: ", Kind::Number, F::strong_foot, 0},
    {u"\tswerve: ", Kind::Number, F::swerve, 0},
    {u"\taggression: ", Kind::Number, F::aggression, 0},
    {u"\tForm: ", Kind::Number, F::form, 0},
    {u"\tInjury resist: ", Kind::Number, F::injury_resist, 0},
    {u"\tWeak foot acc: ", Kind::Number, F::weak_foot_acc, 0},
    {u"\tWeak foot use: ", Kind::Number, F::weak_foot_use, 0},
    {u"\tPlayable position ", Kind::Group, F::positions, kPositionCount},
    {u"\tCOM style ", Kind::Group, F::com_styles, kComStyleCount},
    {u"\tPlayer skill ", Kind::Group, F::skills, kSkillCount},
};

// The fields the edition's player entries hold: a field they do not hold is
// never reported (PES16 has no physical contact, skills past the edition's
// count are not in its entry). The texts are in every entry.
using HeldFields = std::bitset<kPlayerFieldCount>;

// Joins the fields of the player layout and, where the edition has one, the appearance layout. The
// bit number is the PlayerField value, so one test answers for a plain field or a single group
// item.
HeldFields HeldBy(int edition) {
  HeldFields held;
  auto add = [&](const PlayerEntryLayout* layout) {
    if (layout == nullptr) return;
    for (const PackedField& f : layout->fields) held.set(static_cast<std::size_t>(f.field));
  };
  add(&PlayerLayoutOf(edition));
  add(AppearanceLayoutOf(edition));
  return held;
}

// Gives a view into the record itself, ending at the first NUL or after N units if there is none.
// Whatever must outlive the record has to copy it, as DifferingFields does.
template <std::size_t N>
std::u16string_view TextOf(const char16_t (&text)[N]) {
  return {text, static_cast<std::size_t>(std::find(text, text + N, u'\0') - text)};
}

// 8-bit text, each byte widened to the character of the same code.
template <std::size_t N>
std::u16string WidenedOf(const char (&text)[N]) {
  std::u16string out;
  // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended where char is
  // signed: 0xE9 becomes 0x00E9, not 0xFFE9.
  for (std::size_t i = 0; i < N && text[i] != 0; ++i) out.push_back(static_cast<unsigned char>(text[i]));
  return out;
}

void Append(std::u16string& out, uint64_t n) {
  // Twenty digits hold the largest 64-bit value, 18446744073709551615. They are stored lowest
  // first and read back in reverse: 407 is stored as 7, 0, 4.
  char16_t digits[20];
  int k = 0;
  // The body runs once even for zero, which therefore prints as "0" and not as nothing.
  do {
    digits[k++] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (k > 0) out.push_back(digits[--k]);
}

void Append(std::u16string& out, int64_t n) {
  if (n < 0) {
    out.push_back(u'-');
    // Adding 1 before negating keeps the smallest int64_t from overflowing. For -5: -(-5 + 1) is
    // 4, and 4 + 1 gives 5.
    Append(out, static_cast<uint64_t>(-(n + 1)) + 1);
  } else {
    Append(out, static_cast<uint64_t>(n));
  }
}

void Append(std::u16string& out, const ReportedValue& v, bool is_text) {
  if (is_text) {
    out += v.text;
  } else {
    // The widening is needed to choose an overload: a plain uint32_t converts equally well to
    // int64_t and uint64_t, and the call would be ambiguous.
    Append(out, uint64_t{v.number});
  }
}

// The tabled fields in which a and b differ, in table order.
void DifferingFields(const PlayerRecord& a, const PlayerRecord& b, const HeldFields& held,
                     std::vector<FieldDifference>& out) {
  for (const ReportRow& row : kRows) {
    switch (row.kind) {
      case Kind::Name:
        if (TextOf(a.name) != TextOf(b.name)) {
          out.push_back({row.label, "name", 0, true, {0, std::u16string(TextOf(a.name))},
                         {0, std::u16string(TextOf(b.name))}});
        }
        break;
      case Kind::ShirtName: {
        std::u16string x = WidenedOf(a.shirt_name), y = WidenedOf(b.shirt_name);
        if (x != y) out.push_back({row.label, "shirt_name", 0, true, {0, std::move(x)}, {0, std::move(y)}});
        break;
      }
      case Kind::Number: {
        // This break leaves only the switch, so the loop goes on with the next row.
        if (!held.test(static_cast<std::size_t>(row.field))) break;
        const uint32_t x = GetField(a, row.field), y = GetField(b, row.field);
        if (x != y) out.push_back({row.label, FieldName(row.field), 0, false, {x, {}}, {y, {}}});
        break;
      }
      case Kind::Group:
        for (int k = 0; k < row.items; ++k) {
          const PlayerField f = row.field + k;
          // Tested per item, because an edition may hold just the first part of a group; the items
          // it lacks are skipped and the rest still compared.
          if (!held.test(static_cast<std::size_t>(f))) continue;
          const uint32_t x = GetField(a, f), y = GetField(b, f);
          if (x != y) out.push_back({row.label, FieldName(row.field), k + 1, false, {x, {}}, {y, {}}});
        }
        break;
    }
  }
}

class ReportWriter {
 public:
  explicit ReportWriter(Comparison& c) : c_(c) {}

  // Takes signed numbers because player_count is signed and is printed as decoded. The line is
  // built apart from the report so that the list gets it without the line break.
  void Warning(const char16_t* what, int64_t a, int64_t b) {
    std::u16string line = u"WARNING: ";
    line += what;
    line += u", A: ";
    Append(line, a);
    line += u", B: ";
    Append(line, b);
    c_.report += line;
    c_.report += u"\r\n";
    // Moved only after the report has taken its copy.
    c_.warnings.push_back(std::move(line));
  }

  // Slot 0 prints as "Player 1". A difference in item 3 of the skills, unset in A and set in B,
  // prints as "Player skill 3: 0 / 1" after its tab.
  void PlayerLine(const SlotChange& change) {
    c_.report += u"    Player ";
    Append(c_.report, int64_t{change.slot} + 1);
    c_.report += u" (PID ";
    Append(c_.report, uint64_t{change.player_id});
    c_.report += u")\r\n";
    for (const FieldDifference& d : change.fields) {
      c_.report += d.label;
      if (d.item != 0) {
        Append(c_.report, int64_t{d.item});
        c_.report += u": ";
      }
      Append(c_.report, d.a, d.is_text);
      c_.report += u" / ";
      Append(c_.report, d.b, d.is_text);
      c_.report += u"\r\n";
    }
  }

  std::u16string& Text() { return c_.report; }

 private:
  Comparison& c_;
};

}  // namespace

Comparison CompareDatabases(int edition, std::span<const PlayerRecord> a_players, std::span<const TeamRecord> a_teams,
                            std::span<const PlayerRecord> b_players, std::span<const TeamRecord> b_teams) {
  Comparison c;
  ReportWriter out(c);
  const HeldFields held = HeldBy(edition);
  const PlayerLookup a_index(a_players), b_index(b_players);

  if (a_teams.size() != b_teams.size()) {
    // This line alone makes the report non-empty, so files with unequal team counts count as
    // different even if the shared teams match.
    out.Warning(u"Number of teams differs", static_cast<int64_t>(a_teams.size()), static_cast<int64_t>(b_teams.size()));
  }
  const std::size_t teams = std::min(a_teams.size(), b_teams.size());
  for (std::size_t t = 0; t < teams; ++t) {
    // Teams are paired by index, not by team_id, and the heading carries A's name.
    const TeamRecord& ta = a_teams[t];
    const TeamRecord& tb = b_teams[t];
    const std::size_t block_start = out.Text().size();
    out.Text() += u"Changes for ";
    out.Text() += TextOf(ta.name);
    out.Text() += u":\r\n";
    // The heading is written before it is known whether anything follows. Any warning or player
    // line makes the text longer than this mark.
    const std::size_t heading_end = out.Text().size();

    if (ta.player_count != tb.player_count) out.Warning(u"Size of squad differs", ta.player_count, tb.player_count);
    // The warning above prints the raw counts, the walk uses the bounded ones: with counts 43 and
    // 23 it prints both numbers and compares 23 slots.
    const int slots = std::min(SquadSlotsToWalk(ta), SquadSlotsToWalk(tb));
    for (int s = 0; s < slots; ++s) {
      const PlayerRecord* pa = a_index.Find(ta.player_ids[s]);
      const PlayerRecord* pb = b_index.Find(tb.player_ids[s]);
      // Covers empty slots as well as ids without a record, even when the two ids differ.
      if (pa == nullptr && pb == nullptr) continue;
      if (pa != nullptr && pb != nullptr && PlayersEqual(*pa, *pb)) continue;
      SlotChange change{static_cast<int32_t>(t), s, ta.player_ids[s], {}};
      // With a player on one side only there is nothing to compare, and `fields` stays empty.
      if (pa != nullptr && pb != nullptr) DifferingFields(*pa, *pb, held, change.fields);
      // Must come before the push_back, which moves the change away.
      out.PlayerLine(change);
      c.changes.push_back(std::move(change));
    }

    if (out.Text().size() == heading_end) {
      out.Text().resize(block_start);  // nothing below the heading: no block
    } else {
      out.Text() += u"\r\n";
    }
  }

  // Decided before the message is put in, since that text would make the report non-empty too.
  c.differences = !c.report.empty();
  if (!c.differences) c.report = kNoChangesFound;
  return c;
}

std::variant<Comparison, LoadError> CompareEditFiles(const EditorState& open, const std::filesystem::path& b) {
  // B gets a state of its own: its descriptor, records and links live only
  // until this returns, and the open file's state is only read.
  EditorState other;
  // Set before the load, so that B is opened with the same crypter as the open file.
  other.crypter = open.crypter;
  if (std::optional<LoadError> e = OpenEditFile(other, b, open.edition)) return *e;
  Comparison c = CompareDatabases(open.edition, open.players, open.teams, other.players, other.teams);
  // The result holds its own copies of texts and numbers and no pointer into B's records, so B can
  // be released before it is returned.
  ReleaseFile(other);
  return c;
}

}  // namespace zem
