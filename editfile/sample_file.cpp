/*
 * Draws plausible random players and teams for an edition and encodes them into a blank decrypted
 * image. MakeSampleRecords draws the squad sizes, then the players, then the teams, which take
 * players in order and are linked with them both ways. BuildDecryptedImage writes the counts, then
 * the owner ids, then the tables. All randomness comes from one generator, so a draw added,
 * dropped or moved changes what is drawn after it.
 */
#include "editfile/sample_file.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "codecs/bit_cursor.h"
#include "codecs/player_tables.h"
#include "codecs/team_codec.h"
#include "codecs/team_tables.h"
#include "editfile/decode_image.h"
#include "editfile/edition_layout.h"

namespace zem {
namespace {

const char16_t* const kFirstNames[] = {
    u"José", u"Lukas", u"Mateo", u"Søren", u"Łukasz", u"Ömer", u"Jan", u"Kévin", u"Nuño", u"Đorđe",
    u"Tomás", u"Mikel", u"Jürgen", u"André", u"Zoltán", u"Eiður", u"Çağlar", u"Dmitri", u"Kwame", u"Hiro",
    u"Rafael", u"Ibrahim", u"Piotr", u"Anders", u"Luís", u"Matías", u"Stefan", u"Yusuf", u"Noé", u"Aurélien",
};
const char16_t* const kLastNames[] = {
    u"Alvarez", u"Müller", u"Nørgaard", u"Kowalczyk", u"Şahin", u"van Dijkstra", u"Dubois", u"Ibáñez",
    u"Petrović", u"Costa", u"Lindqvist", u"Horváth", u"Þórsson", u"Yılmaz", u"Novák", u"O'Connell",
    u"Ferreira", u"Mensah", u"Tanaka", u"Rossi", u"Schäfer", u"Wiśniewski", u"Eriksen", u"Moreau",
    u"García", u"Popescu", u"Kovačić", u"Hughes", u"Brandão", u"Ødegård",
};
const char16_t* const kTeamNames[] = {
    u"Northbridge Athletic", u"Real Valdora", u"FC Sankt Elmar", u"Dinamo Karsk", u"Atlético Marbena",
    u"Sporting Lumen", u"Olympique Varenne", u"AC Tessera", u"Görlitzer SV", u"Kristiansund Vikings",
    u"União Porto Alto", u"Świętochłowice United", u"Red Harbour", u"Ciudad Brava", u"Borussia Edelfeld",
    u"Hafnarfjörður", u"Crescent Rovers", u"Inter Valmora",
};

// `room` counts the terminator and must be at least 1, since room - 1 would wrap at 0. Longer text
// is cut to room - 1 units, and the zero fill ends it.
void SetText(char16_t* out, std::size_t room, const std::u16string& s) {
  const std::size_t n = std::min(room - 1, s.size());
  std::fill(out, out + room, u'\0');
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), out);
}

void SetBytes(char* out, std::size_t room, const std::string& s) {
  const std::size_t n = std::min(room - 1, s.size());
  std::fill(out, out + room, '\0');
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), out);
}

// Shirt names are printed in plain capitals: accented letters of the sample
// names lose their accents; anything else is left out.
char Upper(char16_t c) {
  // The two strings run in parallel: a letter prints as the one at the same index of `plain`, so a
  // new letter goes into both at the same place. Þ is in neither and gives 0, which MakePlayer
  // skips.
  static const std::u16string accented = u"ÁÀÂÄÅÃáàâäåãÇçĆćČčĐđÉÈÊËéèêëĞğÍÌÎÏíìîïıŁłÑñŃńÓÒÔÖØÕóòôöøõŘřŞşŚśŠšÚÙÛÜúùûüÝýŹźŻżŽž";
  static const std::string plain = "AAAAAAAAAAAACCCCCCDDEEEEEEEEGGIIIIIIIIILLNNNNOOOOOOOOOOOORRSSSSSSUUUUUUUUYYZZZZZZ";
  if (c >= u'a' && c <= u'z') return static_cast<char>(c - u'a' + 'A');
  if (c >= u'A' && c <= u'Z') return static_cast<char>(c);
  const std::size_t at = accented.find(c);
  return at == std::u16string::npos ? 0 : plain[at];
}

// Position of each squad place: 3 goalkeepers, then defenders, midfielders, forwards.
Position RoleOf(int place) {
  // Places count through the whole player list, not one squad, and wrap every 23. Goalkeepers
  // stand at 0, 17 and 21, so a run of 23 players holds three wherever it starts.
  static const Position roles[] = {kPosGK, kPosCB, kPosCB, kPosLB, kPosRB, kPosDMF, kPosCMF, kPosCMF,
                                   kPosLMF, kPosRMF, kPosAMF, kPosLWF, kPosRWF, kPosSS, kPosCF, kPosCF,
                                   kPosCB, kPosGK, kPosCMF, kPosLB, kPosRB, kPosGK, kPosCF};
  return roles[place % std::size(roles)];
}

// Registered-position code of a record position.
uint8_t RegPosOf(Position p) {
  const auto at = std::find(std::begin(kRegisteredPositions), std::end(kRegisteredPositions), p);
  return static_cast<uint8_t>(at - std::begin(kRegisteredPositions));
}

PlayerRecord MakePlayer(std::mt19937& rng, int edition, uint32_t id, Position role) {
  // Both ends are included: pick(165, 199) adds rng() % 35, so 0 to 34, to 165. `hi` must not be
  // below `lo`, or the modulus can reach zero, and must fit a byte.
  auto pick = [&](int lo, int hi) { return static_cast<uint8_t>(lo + static_cast<int>(rng() % (hi - lo + 1))); };
  PlayerRecord p = NewPlayer();
  p.player_id = id;
  p.nationality = 1 + rng() % 200;
  p.height = pick(165, 199);
  p.weight = pick(60, 95);
  p.age = pick(17, 37);
  for (uint8_t* stat : {&p.atk, &p.def, &p.gk, &p.drib, &p.finish, &p.lowpass, &p.loftpass, &p.header, &p.swerve,
                        &p.catching, &p.clearing, &p.reflex, &p.body_ctrl, &p.kick_pwr, &p.exp_pwr, &p.ball_ctrl,
                        &p.ball_win, &p.jump, &p.cover, &p.place_kick, &p.stamina, &p.speed}) {
    *stat = pick(40, 99);
  }
  // A field the edition lacks keeps its NewPlayer value and uses up no draw, so the same seed can
  // give different players in different editions.
  if (HoldsPhysicalContact(edition)) p.phys_cont = pick(40, 99);
  if (HoldsTightPossessionAndAggression(edition)) {
    p.tight_possession = pick(40, 99);
    p.aggression = pick(40, 99);
  }
  if (HoldsHandAttitudeAndDribbling(edition)) {
    p.playing_attitude = pick(0, 3);
    p.drib_motion = pick(0, 3);
    p.hand = pick(0, 1);
  }
  if (HoldsStarRating(edition)) p.star_rating = pick(0, 5);
  p.form = pick(0, 7);
  p.injury_resist = pick(0, 3);
  p.weak_foot_acc = pick(0, 3);
  p.weak_foot_use = pick(0, 3);
  p.strong_foot = rng() % 5 == 0;
  // Entries of kMotionChoices, drawn in the order the samples have always
  // drawn them, so that a seed keeps making the same file.
  for (int k : {5, 1, 3, 4, 0, 2, 6, 7, 8}) {
    const MotionChoice& m = kMotionChoices[k];
    SetField(p, m.field, static_cast<uint32_t>(pick(0, MostStoredMotion(m, edition))));
  }
  p.reg_pos = RegPosOf(role);
  // The wrap keeps the last position's neighbour inside the array, and the neighbour is not the
  // role itself, so the 2 stays.
  p.positions[role] = 2;
  p.positions[(role + 1) % kPositionCount] = pick(0, 1);
  p.play_style = pick(0, PlayStyleCount(edition) - 1);
  const int skills = SkillCountOf(edition);
  // The three draws may hit the same skill, so they set one to three skills.
  for (int k = 0; k < 3; ++k) p.skills[rng() % skills] = 1;
  p.com_styles[rng() % kComStyleCount] = rng() % 2;
  p.skin_color = pick(0, 6);
  p.eye_color = pick(0, 10);
  p.boots_id = rng() % 200;
  p.gloves_id = rng() % 50;
  p.model_id = 0;
  for (uint32_t* v : {&p.neck_length, &p.neck_size, &p.shoulder_height, &p.shoulder_width, &p.chest_size,
                      &p.waist_size, &p.arm_size, &p.arm_length, &p.thigh_size, &p.calf_size, &p.leg_length,
                      &p.head_length, &p.head_width, &p.head_depth}) {
    *v = pick(4, 10);
  }
  p.wrist_taping = pick(0, 3);
  p.sleeves = pick(0, 2);
  p.socks = pick(0, 2);
  p.shirttail = pick(0, 1);
  p.glasses_style = rng() % 20 == 0 ? pick(1, 7) : 0;
  p.glasses_color = p.glasses_style ? pick(0, 7) : 0;
  p.gloves = rng() % 10 == 0;

  const std::u16string first = kFirstNames[rng() % std::size(kFirstNames)];
  const std::u16string last = kLastNames[rng() % std::size(kLastNames)];
  SetText(p.name, kPlayerNameUnits, first + u" " + last);
  std::string shirt;
  for (char16_t c : last) {
    const char upper = Upper(c);
    // Letters beyond the edition's capacity are dropped. Müller becomes MULLER, O'Connell OCONNELL
    // and Þórsson ORSSON, where there is room.
    if (static_cast<int>(shirt.size()) < ShirtNameCapacity(edition) && upper != 0) shirt += upper;
  }
  SetBytes(p.shirt_name, kShirtNameBytes, shirt);
  p.listed = 0;
  return p;
}

}  // namespace

SampleDatabase MakeSampleRecords(const SampleOptions& options) {
  SampleDatabase db;
  const EditionLayout* layout = LayoutOf(options.edition);
  if (!layout) return db;
  std::mt19937 rng(options.seed);

  const uint32_t team_room = TeamRoomOf(*layout);
  const int team_count = std::clamp(options.teams, 0, static_cast<int>(team_room));
  std::vector<int> squad_sizes;
  int squad_total = 0;
  for (int t = 0; t < team_count; ++t) {
    // 23 plus 0 to 7. The sizes are drawn before the players because their sum decides how many
    // players to make.
    squad_sizes.push_back(23 + static_cast<int>(rng() % 8));
    squad_total += squad_sizes.back();
  }
  const int room = static_cast<int>(layout->player_room);
  // Without a given number, 8 teams get their squads and max(3, 4) = 4 spare players. A given
  // number is taken as it is: one below squad_total can leave the last squads short or empty.
  const int wanted = options.players > 0 ? options.players : squad_total + std::max(3, team_count / 2);
  const int player_count = std::clamp(wanted, 0, room);

  for (int i = 0; i < player_count; ++i) {
    db.players.push_back(MakePlayer(rng, options.edition, 100000u + static_cast<uint32_t>(i) * 7u, RoleOf(i)));
  }

  int next = 0;
  for (int t = 0; t < team_count; ++t) {
    TeamRecord team = NewTeam();
    // Entry t of the squad and tactics tables belongs to team t.
    team.squad_entry = t;
    team.tactics_entry = t;
    team.team_id = 100u + static_cast<uint32_t>(t);
    const std::u16string base = kTeamNames[t % std::size(kTeamNames)];
    // The 18 is the length of kTeamNames and must follow it. Team 18 reuses the first name with 18
    // / 18 = 1, so "Northbridge Athletic B"; team 36 gets C.
    const std::u16string name = t < static_cast<int>(std::size(kTeamNames))
                                    ? base
                                    : base + u" " + std::u16string(1, static_cast<char16_t>(u'A' + t / 18 % 26));
    SetText(team.name, std::size(team.name), name);
    std::string abbr;
    for (char16_t c : name) {
      // Takes the first three plain capitals: FC Sankt Elmar gives FCS. Real Valdora gives only
      // RV, so the loop below draws one random letter.
      if (abbr.size() < 3 && c >= u'A' && c <= u'Z') abbr += static_cast<char>(c);
    }
    while (abbr.size() < 3) abbr += static_cast<char>('A' + rng() % 26);
    SetBytes(team.abbr, std::size(team.abbr), abbr);
    if (HoldsManagerAndStadium(options.edition)) {
      team.manager_id = 5000u + static_cast<uint32_t>(t);
      team.stadium_id = static_cast<uint32_t>(rng() % 2000);
    }
    if (HoldsTeamColours(options.edition)) {
      for (uint8_t* c : {&team.color1_r, &team.color1_g, &team.color1_b, &team.color2_r, &team.color2_g,
                         &team.color2_b}) {
        *c = static_cast<uint8_t>(rng() % 64);
      }
    }
    // The squad may be larger than the file's slots. The players left over are not skipped: `next`
    // only moves when a slot is filled, so the following team takes them.
    const int slots = std::min(squad_sizes[static_cast<std::size_t>(t)], SquadSlotsInFile(options.edition));
    std::vector<uint16_t> numbers;
    for (uint16_t n = 1; n <= 99; ++n) numbers.push_back(n);
    // Taking numbers from the front of a shuffled 1..99 keeps them distinct within a team. How
    // std::shuffle draws is left to the standard library, so another library may give other teams.
    std::shuffle(numbers.begin(), numbers.end(), rng);
    int filled = 0;
    for (int s = 0; s < slots && next < player_count; ++s, ++next) {
      PlayerRecord& p = db.players[static_cast<std::size_t>(next)];
      team.player_ids[s] = p.player_id;
      team.shirt_numbers[s] = numbers[static_cast<std::size_t>(s)];
      p.listed = 1;
      p.team_index = t;
      p.slot = s;
      ++filled;
    }
    team.player_count = filled;
    team.listed = filled > 0;
    // The captain is a slot of the squad; an empty squad gets 0 without a draw, which also avoids
    // a modulo by zero.
    team.captain = static_cast<uint8_t>(filled ? rng() % filled : 0);
    db.teams.push_back(team);
  }
  return db;
}

std::vector<uint8_t> BuildDecryptedImage(int edition, const SampleDatabase& db) {
  const EditionLayout* layout = LayoutOf(edition);
  if (!layout || db.players.size() > layout->player_room) return {};
  // The image ends after the last team's tactics entry, which relies on the tactics table lying
  // behind the others. The sum is taken in 64 bits so that it cannot wrap at 32.
  const uint64_t size = uint64_t{layout->tactics.offset} + uint64_t{layout->tactics.entry_size} * db.teams.size();
  std::vector<uint8_t> image(static_cast<std::size_t>(size), 0);
  WriteCounts(*layout, image, {static_cast<uint32_t>(db.players.size()), static_cast<uint32_t>(db.teams.size())});

  // Every record is written: the encoders skip records that are not changed
  // (and, in PES16, not listed), which here would leave zero entries behind.
  std::vector<PlayerRecord> players = db.players;
  for (PlayerRecord& p : players) {
    p.changed = 1;
    p.listed = 1;
  }
  std::vector<TeamRecord> teams = db.teams;
  for (TeamRecord& t : teams) {
    t.changed = 1;
    t.listed = 1;
  }
  // A PES16 appearance entry names its player and is only written over an
  // entry that names the same player.
  const PlayerEntryLayout* appearance = AppearanceLayoutOf(edition);
  // An offset of 0 means no appearance table, a negative owner_id_at that its entries name no
  // player. The ids must be in place before EncodePlayerTable runs, since the blank image holds 0
  // there.
  if (layout->appearance.offset && appearance && appearance->owner_id_at >= 0) {
    for (std::size_t k = 0; k < players.size(); ++k) {
      const std::size_t at = layout->appearance.offset + k * layout->appearance.entry_size + appearance->owner_id_at;
      WriteBitsAt(image.data() + at, players[k].player_id, 0, 32);
    }
  }
  const auto count = static_cast<uint32_t>(teams.size());
  // The squad and tactics entries written are those named by squad_entry and tactics_entry, which
  // MakeSampleRecords sets to the team's index. The chain stops at the first failure, and a partly
  // written image is not returned.
  const bool ok = EncodePlayerTable(edition, image, layout->players.offset, layout->appearance.offset, players) &&
                  EncodeTeamTable(edition, image, layout->teams.offset, teams) &&
                  EncodeSquadTable(edition, image, layout->squads.offset, count, teams) &&
                  EncodeTacticsTable(edition, image, layout->tactics.offset, count, teams);
  if (!ok) return {};
  return image;
}

}  // namespace zem
