#include "rulecheck/team_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "codecs/player_tables.h"
#include "editfile/edition_layout.h"
#include "model/league_tiers.h"
#include "model/skills.h"

namespace zem {
namespace {

using F = PlayerField;

// --- The league's numbers ---------------------------------------------------

inline constexpr int kSquadSize = 23;
inline constexpr int kMinAge = 15;
inline constexpr int kMaxAge = 50;
inline constexpr int kMaxSkillCards = 10;
inline constexpr int kMinOutfieldCards = 6;
inline constexpr int kMinGoalkeeperCards = 1;
inline constexpr int kFreeComCards = 2;
inline constexpr int kWeakFootRuleAbove = 175;  // Regular players taller than this need a weak foot of 4
inline constexpr int kGradeA = 2;
inline constexpr int kGradeC = 0;

// The tiers in report order, and the tier presets' values of each
// (model/league_tiers.h): the rules hold a player to what his tier's preset
// writes.
enum TierIndex { kRegular, kSilver, kGold, kTierCount };
constexpr Tier kPresetOf[kTierCount] = {Tier::Regular, Tier::Silver, Tier::Gold};

// Every tier's preset writes the same height, weak foot and injury resistance.
constexpr int SameInEveryTier(PlayerField f) {
  for (Tier t : kTiers) {
    if (TierValue(f, t) != TierValue(f, Tier::Regular)) throw "the tiers differ";
  }
  return TierValue(f, Tier::Regular);
}
inline constexpr int kLegalHeight = SameInEveryTier(F::height);
inline constexpr int kWeakFootShown = SameInEveryTier(F::weak_foot_use);
static_assert(kWeakFootShown == SameInEveryTier(F::weak_foot_acc));
inline constexpr int kInjuryShown = SameInEveryTier(F::injury_resist);

// The card limit L: base cards, and what comes free on top of them.
struct CardRule {
  int cards;
  bool free_com_cards;        // up to kFreeComCards COM cards
  bool free_second_position;  // one rated position beyond the first
  bool free_starred_skills;
};

// A tier starts at its preset's Place Kicking, its base value (the Regular
// tier takes everything below Silver's).
struct TierRule {
  int base;        // the value the stat rules compare with
  int quota;       // players of the tier in a legal squad
  int form_shown;  // 1..8
  bool medal;      // the weak foot, too-many, goalkeeper and injury rules of the medals
  CardRule cards;
};
constexpr TierRule RuleOf(TierIndex tier, int quota, bool medal, CardRule cards) {
  const Tier preset = kPresetOf[tier];
  return {TierValue(F::place_kick, preset), quota, TierValue(F::form, preset), medal, cards};
}
constexpr TierRule kTierRules[kTierCount] = {
    RuleOf(kRegular, 18, false, {9, true, true, true}),
    RuleOf(kSilver, 3, true, {8, true, true, true}),
    RuleOf(kGold, 2, true, {8, true, false, true}),
};
// A Regular goalkeeper gets neither free COM cards nor free starred skills.
constexpr CardRule kRegularGoalkeeperCards = {3, false, false, false};

static_assert(kTierRules[kRegular].quota + kTierRules[kSilver].quota + kTierRules[kGold].quota == kSquadSize);

TierIndex TierOf(const PlayerRecord& p) {
  if (p.place_kick >= kTierRules[kGold].base) return kGold;
  if (p.place_kick >= kTierRules[kSilver].base) return kSilver;
  return kRegular;
}

// The ability stat rules, in report order. An exact rule allows the tier's
// base value and `allowed[tier]`; an "at most" rule allows up to `allowed[tier]`.
inline constexpr int kExempt = -1;  // the tier is not checked

// Where a rule's `allowed[tier]` comes from.
enum class Allowed : uint8_t {
  Exempt,   // the tier is not checked
  Preset,   // the tier preset's value (where that is the base, the base alone)
  Regular,  // the Regular preset's value: a medal keeps a Regular's goalkeeping and the like
};

struct StatRule {
  std::u16string_view label;
  PlayerField field;
  bool at_most;
  int allowed[kTierCount];
};
constexpr StatRule Rule(std::u16string_view label, PlayerField field, bool at_most, Allowed regular, Allowed silver,
                        Allowed gold) {
  StatRule r{label, field, at_most, {}};
  const Allowed by_tier[kTierCount] = {regular, silver, gold};
  for (int t = 0; t < kTierCount; ++t) {
    r.allowed[t] = by_tier[t] == Allowed::Exempt  ? kExempt
                   : by_tier[t] == Allowed::Preset ? TierValue(field, kPresetOf[t])
                                                   : TierValue(field, Tier::Regular);
  }
  return r;
}
using A = Allowed;
constexpr StatRule kStatRules[] = {
    Rule(u"Dribbling is ", F::drib, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Goalkeeping is ", F::gk, false, A::Preset, A::Regular, A::Regular),
    Rule(u"Finishing is ", F::finish, false, A::Preset, A::Preset, A::Exempt),
    Rule(u"Low Pass is ", F::lowpass, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Lofted Pass is ", F::loftpass, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Header is ", F::header, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Swerve is ", F::swerve, false, A::Preset, A::Preset, A::Exempt),
    Rule(u"Catching is ", F::catching, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Clearing is ", F::clearing, false, A::Preset, A::Regular, A::Regular),
    Rule(u"Reflexes is ", F::reflex, false, A::Preset, A::Regular, A::Regular),
    Rule(u"Body Control is ", F::body_ctrl, false, A::Preset, A::Preset, A::Exempt),
    Rule(u"Physical Contact is ", F::phys_cont, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Kicking Power is ", F::kick_pwr, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Explosive Power is ", F::exp_pwr, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Ball Control is ", F::ball_ctrl, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Ball winning is ", F::ball_win, false, A::Preset, A::Preset, A::Exempt),
    Rule(u"Jump is ", F::jump, false, A::Preset, A::Regular, A::Regular),
    Rule(u"Coverage is ", F::cover, false, A::Preset, A::Regular, A::Regular),
    Rule(u"Place Kicking is ", F::place_kick, false, A::Preset, A::Preset, A::Preset),
    Rule(u"Stamina is ", F::stamina, false, A::Preset, A::Exempt, A::Exempt),
    Rule(u"Speed is ", F::speed, false, A::Preset, A::Preset, A::Exempt),
    Rule(u"Attacking Prowess is ", F::atk, true, A::Preset, A::Preset, A::Exempt),
    Rule(u"Defensive Prowess is ", F::def, true, A::Preset, A::Preset, A::Preset),
    Rule(u"Tight Possession is ", F::tight_possession, false, A::Preset, A::Regular, A::Regular),
    Rule(u"Aggression is ", F::aggression, false, A::Preset, A::Regular, A::Regular),
};
constexpr int kStatRuleCount = static_cast<int>(std::size(kStatRules));
constexpr bool AllStatsAreBytes() {
  for (const StatRule& r : kStatRules) {
    if (SlotOf(r.field).size != 1) return false;
  }
  return true;
}
static_assert(AllStatsAreBytes(), "StatOf reads one byte");

uint8_t StatOf(const PlayerRecord& p, PlayerField f) {
  uint8_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + SlotOf(f).offset, 1);
  return v;
}

// A stat rule applies where the edition's player entry holds the stat: PES16
// has no physical contact, tight possession and aggression come with PES20.
struct EditionRules {
  int skill_count;
  bool stat_held[kStatRuleCount];
};

EditionRules RulesFromLayout(int edition) {
  EditionRules r{};
  r.skill_count = std::min(SkillCountOf(edition), kSkillCount);
  const std::span<const PackedField> fields = PlayerLayoutOf(edition).fields;
  for (int i = 0; i < kStatRuleCount; ++i) {
    r.stat_held[i] = std::any_of(fields.begin(), fields.end(),
                                 [&](const PackedField& f) { return f.field == kStatRules[i].field; });
  }
  return r;
}

// Looked up once per edition; an unknown edition holds no skills and no stats.
const EditionRules& RulesOf(int edition) {
  constexpr std::size_t kKnown = kLastEdition - kFirstEdition + 1;
  static const auto kRules = [] {
    std::array<EditionRules, kKnown + 1> rules{};
    for (std::size_t e = 0; e < kKnown; ++e) rules[e] = RulesFromLayout(kFirstEdition + static_cast<int>(e));
    rules[kKnown] = RulesFromLayout(0);
    return rules;
  }();
  const bool known = edition >= kFirstEdition && edition <= kLastEdition;
  return kRules[known ? static_cast<std::size_t>(edition - kFirstEdition) : kKnown];
}

// --- Writing the report -------------------------------------------------------

// Writes into the check's report buffer without a check of room per piece:
// Reserve() makes room for the longest text that may follow (a player's
// lines, the team's lines) before it is written.
class ReportWriter {
 public:
  explicit ReportWriter(TeamCheck& out) : out_(out) {}

  void Reserve(std::size_t units) {
    std::vector<char16_t>& b = out_.report_buffer;
    if (b.size() - out_.report_length >= units) return;
    b.resize(std::max(b.size() * 2, out_.report_length + units));
  }
  std::size_t Length() const { return out_.report_length; }
  void Cut(std::size_t length) { out_.report_length = length; }

  ReportWriter& operator<<(std::u16string_view text) { return Put(text.data(), text.size()); }
  template <std::size_t N>
  ReportWriter& operator<<(const char16_t (&literal)[N]) {
    return Put(literal, N - 1);
  }
  ReportWriter& operator<<(int n) {
    unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    int digits = 1;
    for (unsigned rest = v / 10; rest; rest /= 10) ++digits;
    char16_t* at = out_.report_buffer.data() + out_.report_length;
    if (n < 0) *at++ = u'-';
    out_.report_length = static_cast<std::size_t>(at - out_.report_buffer.data()) + static_cast<std::size_t>(digits);
    for (char16_t* d = at + digits; d != at; v /= 10) *--d = static_cast<char16_t>(u'0' + v % 10);
    return *this;
  }
  // Text up to its terminator, never past the array.
  template <std::size_t N>
  ReportWriter& Name(const char16_t (&text)[N]) {
    const char16_t* end = std::find(text, text + N, u'\0');
    return Put(text, static_cast<std::size_t>(end - text));
  }

  // One finding: its text is written, recorded and counted.
  template <class... Parts>
  void Finding(const Parts&... parts) {
    const auto begin = static_cast<uint32_t>(out_.report_length);
    (*this << ... << parts);
    out_.findings.push_back({begin, static_cast<uint32_t>(out_.report_length) - begin});
    ++out_.errors;
  }

 private:
  ReportWriter& Put(const char16_t* text, std::size_t n) {
    std::copy_n(text, n, out_.report_buffer.data() + out_.report_length);
    out_.report_length += n;
    return *this;
  }

  TeamCheck& out_;
};

// Room reserved before a player's lines (his name and at most 40 findings of
// at most 120 units) and before the team's own lines.
inline constexpr std::size_t kPlayerLinesRoom = 8192;
inline constexpr std::size_t kTeamLinesRoom = 1024;

constexpr std::u16string_view kLineEnd = u"\r\n";

// --- One player -----------------------------------------------------------------

struct Counters {
  int height_ok = 0;
  int tier[kTierCount] = {};
};

struct Cards {
  int skills = 0;     // S: skill flags within the edition's range
  int com = 0;        // C: COM playing styles
  int total = 0;      // T = S + C
  int starred = 0;    // F: starred skills within the range
  int rated = 0;      // R: positions graded B or A
  int captain = 0;    // K
  int limit = 0;      // L
};

Cards CountCards(const PlayerRecord& p, const TeamRecord& team, const EditionRules& rules, const CardRule& rule) {
  Cards c;
  static constexpr auto kStarred = [] {
    std::array<bool, kSkillCount> starred{};
    for (int k = 0; k < kSkillCount; ++k) starred[static_cast<std::size_t>(k)] = IsStarredSkill(k);
    return starred;
  }();
  for (int k = 0; k < rules.skill_count; ++k) {
    const bool set = p.skills[k] != 0;
    c.skills += set;
    c.starred += set && kStarred[static_cast<std::size_t>(k)];
  }
  for (uint8_t style : p.com_styles) c.com += style != 0;
  c.total = c.skills + c.com;
  for (uint8_t grade : p.positions) c.rated += grade != kGradeC;
  if (team.captain < kSquadSlots && team.player_ids[team.captain] == p.player_id) {
    c.captain = 1 + (p.skills[kCaptaincySkill] != 0);
  }
  const int position_allowance = c.rated > 1 ? 1 - c.rated : 0;
  c.limit = rule.cards + position_allowance + c.captain;
  if (rule.free_com_cards) c.limit += std::min(c.com, kFreeComCards);
  if (rule.free_second_position) c.limit += std::min(c.rated - 1, 1);
  if (rule.free_starred_skills) c.limit += c.starred;
  return c;
}

void CheckPlayer(const PlayerRecord& p, const TeamRecord& team, const EditionRules& rules, Counters& counters,
                 ReportWriter& w) {
  const bool goalkeeper = p.reg_pos == kRegisteredGoalkeeper;
  const TierIndex tier = TierOf(p);
  const TierRule& rule = kTierRules[tier];
  const Cards cards = CountCards(p, team, rules, tier == kRegular && goalkeeper ? kRegularGoalkeeperCards : rule.cards);
  const int height = p.height;

  if (p.reg_pos < kPositionCount && p.positions[kRegisteredPositions[p.reg_pos]] != kGradeA) {
    w.Finding(u"Doesn't have A in registered position; ");
  }
  if (cards.rated > 1 && goalkeeper) w.Finding(u"GK doesn't get second A positions; ");
  if (cards.rated > 1 && p.positions[kPosGK] == kGradeA) w.Finding(u"Has GK as second A position; ");
  if (height != kLegalHeight) {
    w.Finding(u"Illegal height (", height, u" cm); ");
  } else {
    ++counters.height_ok;
  }
  if (p.age < kMinAge || p.age > kMaxAge) w.Finding(u"Age out of range (15,50); ");
  const int lightest = std::max(30, height - 129), heaviest = height - 81;
  if (p.weight < lightest || p.weight > heaviest) {
    w.Finding(u"Weight out of range (", lightest, u",", heaviest, u"); ");
  }

  // The tier's own rules.
  const int count = ++counters.tier[tier];
  const bool weak_use = p.weak_foot_use + 1 != kWeakFootShown, weak_acc = p.weak_foot_acc + 1 != kWeakFootShown;
  if (!rule.medal) {
    if (height > kWeakFootRuleAbove) {
      if (weak_use) w.Finding(u"Weak foot usage should be 4; ");
      if (weak_acc) w.Finding(u"Weak foot accuracy should be 4; ");
    }
  } else {
    if (weak_use) w.Finding(u"Weak foot usage is not 4; ");
    if (weak_acc) w.Finding(u"Weak foot accuracy is not 4; ");
    if (count > rule.quota) {
      w.Finding(tier == kSilver ? std::u16string_view(u"Too many Silver medals; ") : u"Too many Gold medals; ");
    }
  }
  if (p.form + 1 != rule.form_shown) {
    w.Finding(u"Form is ", p.form + 1, u", should be ", rule.form_shown, u"; ");
  }
  if (rule.medal && goalkeeper) w.Finding(u"Medals cannot play as GK; ");
  if (cards.total > cards.limit) {
    w.Finding(u"Has ", cards.total, u" cards, only allowed ", cards.limit, u"; ");
  }
  if (rule.medal && p.injury_resist + 1 != kInjuryShown) {
    w.Finding(u"Injury resist is ", p.injury_resist + 1, u", should be ", kInjuryShown, u"; ");
  }

  if (cards.skills > kMaxSkillCards) {
    w.Finding(u"Has ", cards.skills,
              u" skill cards, PES limit is 10, please swap to COM cards or trade for additional A positions; ");
  }
  if (!goalkeeper && cards.total < kMinOutfieldCards) {
    w.Finding(u"Has ", cards.total, u" cards, needs 6 at minimum (Com Styles count towards this) ; ");
  }
  if (goalkeeper && cards.total < kMinGoalkeeperCards) {
    w.Finding(u"Has ", cards.total, u" cards, hey you can add more, dummy ; ");
  }

  for (int i = 0; i < kStatRuleCount; ++i) {
    const StatRule& s = kStatRules[i];
    const int allowed = s.allowed[tier];
    if (!rules.stat_held[i] || allowed == kExempt) continue;
    const int value = StatOf(p, s.field);
    if (s.at_most) {
      if (value > allowed) w.Finding(s.label, value, u", should be ", allowed, u" or less; ");
    } else if (value != rule.base && value != allowed) {
      w.Finding(s.label, value, u", should be ", rule.base, u"; ");
    }
  }
}

const PlayerRecord* FindLinear(std::span<const PlayerRecord> players, uint32_t id) {
  for (const PlayerRecord& p : players) {
    if (p.player_id == id) return &p;
  }
  return nullptr;
}

}  // namespace

std::u16string_view CheckCaption(const TeamCheck& check) {
  return check.errors > 0 ? u"PRESS ALL THE BUTTONS" : u"Engineer Gaming!";
}

void CheckTeam(int edition, std::span<const PlayerRecord> players, std::span<const TeamRecord> teams, int team,
               TeamCheck& out, const PlayerLookup* lookup) {
  out.report_length = 0;
  out.errors = 0;
  out.players.clear();
  out.findings.clear();
  const TeamRecord& t = teams[static_cast<std::size_t>(team)];
  const EditionRules& rules = RulesOf(edition);
  ReportWriter w(out);
  Counters counters;

  w.Reserve(kTeamLinesRoom);
  w << u"Team: ";
  w.Name(t.name) << kLineEnd;
  const int slots = SquadSlotsToWalk(t);
  for (int slot = 0; slot < slots; ++slot) {
    const uint32_t id = t.player_ids[slot];
    if (id == 0) continue;
    const PlayerRecord* p = lookup ? lookup->Find(id) : FindLinear(players, id);
    if (!p) continue;
    CheckedPlayer checked;
    checked.slot = slot;
    checked.player = static_cast<int32_t>(p - players.data());
    checked.first_finding = static_cast<uint32_t>(out.findings.size());
    w.Reserve(kPlayerLinesRoom);
    w << u"\u2022 Checking ";
    w.Name(p->name) << kLineEnd;
    const std::size_t tab = w.Length();
    w << u"\t";
    CheckPlayer(*p, t, rules, counters, w);
    checked.finding_count = static_cast<uint32_t>(out.findings.size()) - checked.first_finding;
    if (checked.finding_count == 0) {
      w.Cut(tab);
    } else {
      w << kLineEnd;
    }
    out.players.push_back(checked);
  }

  out.first_team_finding = static_cast<uint32_t>(out.findings.size());
  w.Reserve(kTeamLinesRoom);
  w << u"Checking heights..." << kLineEnd;
  if (counters.height_ok != kSquadSize) {
    w.Finding(u"Has ", kSquadSize - counters.height_ok, u" incorect height players (185cm for outfield, 189cm for GK); ");
    w << kLineEnd;
  }
  constexpr std::u16string_view kQuotaLabels[kTierCount] = {u"Number of Regular players is ",
                                                        u"Number of Silver medals is ", u"Number of Gold medals is "};
  bool quota_finding = false;
  for (int tier = 0; tier < kTierCount; ++tier) {
    if (counters.tier[tier] == kTierRules[tier].quota) continue;
    w.Finding(kQuotaLabels[tier], counters.tier[tier], u", should be ", kTierRules[tier].quota, u"; ");
    quota_finding = true;
  }
  if (quota_finding) w << kLineEnd;
  w << kLineEnd << u"Errors: " << out.errors << kLineEnd;
}

TeamCheck CheckTeam(int edition, std::span<const PlayerRecord> players, std::span<const TeamRecord> teams, int team) {
  TeamCheck out;
  CheckTeam(edition, players, teams, team, out);
  return out;
}

}  // namespace zem
