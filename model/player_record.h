// PlayerRecord: one player of an EDIT file, the union of the fields that any
// edition (PES16 to PES21) stores. Values are kept in the game's own coding;
// display offsets belong to the player view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace zem {

// Player data block: every field from `nationality` to `eye_color`, in this
// order. Squad settings files store it byte for byte (see SerializePlayerBlock).
//
// BLOCK_NUM(member, count, group, compared)  numbers, flags and arrays of them
// BLOCK_TEXT(member, group)                  NUL-terminated text
//
// group: G = "gameplay settings", A = "aesthetic settings". The memberships are
// fixed; some look odd (age and copy_flag7 are aesthetic, hand is gameplay) but
// squad settings files and users rely on them.
// compared: whether PlayersEqual looks at the field (aux_flag and the seven
// copy-settings flags do not count).
#define ZEM_PLAYER_BLOCK(BLOCK_NUM, BLOCK_TEXT)        \
  BLOCK_NUM(nationality, 1, A, 1)                      \
  BLOCK_NUM(height, 1, G, 1)                           \
  BLOCK_NUM(weight, 1, G, 1)                           \
  BLOCK_NUM(celebration1, 1, A, 1)                     \
  BLOCK_NUM(celebration2, 1, A, 1)                     \
  BLOCK_NUM(atk, 1, G, 1)                              \
  BLOCK_NUM(def, 1, G, 1)                              \
  BLOCK_NUM(gk, 1, G, 1)                               \
  BLOCK_NUM(drib, 1, G, 1)                             \
  BLOCK_NUM(free_kick_motion, 1, G, 1)                 \
  BLOCK_NUM(finish, 1, G, 1)                           \
  BLOCK_NUM(lowpass, 1, G, 1)                          \
  BLOCK_NUM(loftpass, 1, G, 1)                         \
  BLOCK_NUM(header, 1, G, 1)                           \
  BLOCK_NUM(form, 1, G, 1)                             \
  BLOCK_NUM(edited, 1, G, 1)                           \
  BLOCK_NUM(swerve, 1, G, 1)                           \
  BLOCK_NUM(catching, 1, G, 1)                         \
  BLOCK_NUM(clearing, 1, G, 1)                         \
  BLOCK_NUM(reflex, 1, G, 1)                           \
  BLOCK_NUM(injury_resist, 1, G, 1)                    \
  BLOCK_NUM(aux_flag, 1, G, 0)                         \
  BLOCK_NUM(body_ctrl, 1, G, 1)                        \
  BLOCK_NUM(phys_cont, 1, G, 1)                        \
  BLOCK_NUM(kick_pwr, 1, G, 1)                         \
  BLOCK_NUM(exp_pwr, 1, G, 1)                          \
  BLOCK_NUM(arm_drib_motion, 1, A, 1)                  \
  BLOCK_NUM(copy_flag1, 1, G, 0)                       \
  BLOCK_NUM(age, 1, A, 1)                              \
  BLOCK_NUM(reg_pos, 1, G, 1)                          \
  BLOCK_NUM(play_style, 1, G, 1)                       \
  BLOCK_NUM(ball_ctrl, 1, G, 1)                        \
  BLOCK_NUM(ball_win, 1, G, 1)                         \
  BLOCK_NUM(weak_foot_acc, 1, G, 1)                    \
  BLOCK_NUM(jump, 1, G, 1)                             \
  BLOCK_NUM(arm_run_motion, 1, A, 1)                   \
  BLOCK_NUM(corner_kick_motion, 1, A, 1)               \
  BLOCK_NUM(cover, 1, G, 1)                            \
  BLOCK_NUM(weak_foot_use, 1, G, 1)                    \
  BLOCK_NUM(positions, 13, G, 1)                       \
  BLOCK_NUM(hunch_drib_motion, 1, A, 1)                \
  BLOCK_NUM(hunch_run_motion, 1, A, 1)                 \
  BLOCK_NUM(penalty_kick_motion, 1, A, 1)              \
  BLOCK_NUM(place_kick, 1, G, 1)                       \
  BLOCK_NUM(star_rating, 1, G, 1)                      \
  BLOCK_NUM(drib_motion, 1, A, 1)                      \
  BLOCK_NUM(tight_possession, 1, G, 1)                 \
  BLOCK_NUM(aggression, 1, G, 1)                       \
  BLOCK_NUM(playing_attitude, 1, G, 1)                 \
  BLOCK_NUM(copy_flag2, 1, G, 0)                       \
  BLOCK_NUM(copy_flag3, 1, G, 0)                       \
  BLOCK_NUM(copy_flag4, 1, G, 0)                       \
  BLOCK_NUM(stamina, 1, G, 1)                          \
  BLOCK_NUM(speed, 1, G, 1)                            \
  BLOCK_NUM(copy_flag5, 1, G, 0)                       \
  BLOCK_NUM(copy_flag6, 1, G, 0)                       \
  BLOCK_NUM(copy_flag7, 1, A, 0)                       \
  BLOCK_NUM(is_copy, 1, A, 1)                          \
  BLOCK_NUM(strong_foot, 1, G, 1)                      \
  BLOCK_NUM(hand, 1, G, 1)                             \
  BLOCK_NUM(com_styles, 7, G, 1)                       \
  BLOCK_NUM(skills, 41, G, 1)                          \
  BLOCK_TEXT(name, A)                                  \
  BLOCK_TEXT(shirt_name, A)                            \
  BLOCK_NUM(edited_face, 1, A, 1)                      \
  BLOCK_NUM(edited_hair, 1, A, 1)                      \
  BLOCK_NUM(edited_physique, 1, A, 1)                  \
  BLOCK_NUM(edited_strip, 1, A, 1)                     \
  BLOCK_NUM(boots_id, 1, A, 1)                         \
  BLOCK_NUM(gloves_id, 1, A, 1)                        \
  BLOCK_NUM(model_id, 1, A, 1)                         \
  BLOCK_NUM(neck_length, 1, A, 1)                      \
  BLOCK_NUM(neck_size, 1, A, 1)                        \
  BLOCK_NUM(shoulder_height, 1, A, 1)                  \
  BLOCK_NUM(shoulder_width, 1, A, 1)                   \
  BLOCK_NUM(chest_size, 1, A, 1)                       \
  BLOCK_NUM(waist_size, 1, A, 1)                       \
  BLOCK_NUM(arm_size, 1, A, 1)                         \
  BLOCK_NUM(arm_length, 1, A, 1)                       \
  BLOCK_NUM(thigh_size, 1, A, 1)                       \
  BLOCK_NUM(calf_size, 1, A, 1)                        \
  BLOCK_NUM(leg_length, 1, A, 1)                       \
  BLOCK_NUM(head_length, 1, A, 1)                      \
  BLOCK_NUM(head_width, 1, A, 1)                       \
  BLOCK_NUM(head_depth, 1, A, 1)                       \
  BLOCK_NUM(strip_extra1, 1, A, 1)                     \
  BLOCK_NUM(strip_extra2, 1, A, 1)                     \
  BLOCK_NUM(wrist_taping, 1, A, 1)                     \
  BLOCK_NUM(glasses_color, 1, A, 1)                    \
  BLOCK_NUM(glasses_style, 1, A, 1)                    \
  BLOCK_NUM(sleeves, 1, A, 1)                          \
  BLOCK_NUM(inners, 1, A, 1)                           \
  BLOCK_NUM(socks, 1, A, 1)                            \
  BLOCK_NUM(undershorts, 1, A, 1)                      \
  BLOCK_NUM(shirttail, 1, A, 1)                        \
  BLOCK_NUM(ankle_taping, 1, A, 1)                     \
  BLOCK_NUM(gloves, 1, A, 1)                           \
  BLOCK_NUM(strip_extra3, 1, A, 1)                     \
  BLOCK_NUM(skin_color, 1, A, 1)                       \
  BLOCK_NUM(eye_color, 1, A, 1)

inline constexpr int kPositionCount = 13;
inline constexpr int kComStyleCount = 7;
inline constexpr int kSkillCount = 41;
inline constexpr int kPlayerNameUnits = 61;  // UTF-16 code units, terminator included
inline constexpr int kShirtNameBytes = 21;   // terminator included

// Order of `positions` in the record.
enum Position : int {
  kPosCF, kPosSS, kPosLWF, kPosRWF, kPosAMF, kPosDMF, kPosCMF,
  kPosLMF, kPosRMF, kPosCB, kPosLB, kPosRB, kPosGK
};

// `reg_pos` numbers the positions in another order: code k names the position
// kRegisteredPositions[k] of `positions`. Code 0 is the goalkeeper.
inline constexpr Position kRegisteredPositions[kPositionCount] = {
    kPosGK, kPosCB, kPosLB, kPosRB, kPosDMF, kPosCMF, kPosLMF, kPosRMF, kPosAMF, kPosLWF, kPosRWF, kPosSS, kPosCF};
inline constexpr uint8_t kRegisteredGoalkeeper = 0;
static_assert(kRegisteredPositions[kRegisteredGoalkeeper] == kPosGK);

struct PlayerRecord {
  uint32_t nationality;  // nation id, 16 bits in every file
  uint8_t height;        // cm
  uint8_t weight;        // kg
  uint8_t celebration1;
  uint8_t celebration2;
  uint8_t atk;
  uint8_t def;
  uint8_t gk;
  uint8_t drib;
  uint8_t free_kick_motion;  // 0-based
  uint8_t finish;
  uint8_t lowpass;
  uint8_t loftpass;
  uint8_t header;
  uint8_t form;  // 0..7
  uint8_t edited;
  uint8_t swerve;
  uint8_t catching;
  uint8_t clearing;
  uint8_t reflex;
  uint8_t injury_resist;  // 0..3
  uint8_t aux_flag;       // kept and written back, no control shows it
  uint8_t body_ctrl;
  uint8_t phys_cont;
  uint8_t kick_pwr;
  uint8_t exp_pwr;
  uint8_t arm_drib_motion;  // 0-based
  uint8_t copy_flag1;
  uint8_t age;
  uint8_t reg_pos;     // 0..12: GK, CB, LB, RB, DMF, CMF, LMF, RMF, AMF, LWF, RWF, SS, CF
  uint8_t play_style;  // entry number in the edition's playing-style list
  uint8_t ball_ctrl;
  uint8_t ball_win;
  uint8_t weak_foot_acc;  // 0..3
  uint8_t jump;
  uint8_t arm_run_motion;      // 0-based
  uint8_t corner_kick_motion;  // 0-based
  uint8_t cover;
  uint8_t weak_foot_use;  // 0..3
  uint8_t positions[kPositionCount];  // 0 = C, 1 = B, 2 = A; order of Position
  uint8_t hunch_drib_motion;    // 0-based
  uint8_t hunch_run_motion;     // 0-based
  uint8_t penalty_kick_motion;  // 0-based
  uint8_t place_kick;
  uint8_t star_rating;
  uint8_t drib_motion;
  uint8_t tight_possession;
  uint8_t aggression;
  uint8_t playing_attitude;
  uint8_t copy_flag2;
  uint8_t copy_flag3;
  uint8_t copy_flag4;
  uint8_t stamina;
  uint8_t speed;
  uint8_t copy_flag5;
  uint8_t copy_flag6;
  uint8_t copy_flag7;
  uint8_t is_copy;
  uint8_t strong_foot;  // 0 right, 1 left
  uint8_t hand;         // 0 right, 1 left
  uint8_t com_styles[kComStyleCount];
  uint8_t skills[kSkillCount];
  char16_t name[kPlayerNameUnits];  // NUL-terminated UTF-16
  char shirt_name[kShirtNameBytes];  // NUL-terminated 8-bit text
  uint8_t edited_face;
  uint8_t edited_hair;
  uint8_t edited_physique;
  uint8_t edited_strip;
  uint32_t boots_id;
  uint32_t gloves_id;
  uint32_t model_id;
  uint32_t neck_length;  // physique values 0..14, shown as value - 7
  uint32_t neck_size;
  uint32_t shoulder_height;
  uint32_t shoulder_width;
  uint32_t chest_size;
  uint32_t waist_size;
  uint32_t arm_size;
  uint32_t arm_length;
  uint32_t thigh_size;
  uint32_t calf_size;
  uint32_t leg_length;
  uint32_t head_length;
  uint32_t head_width;
  uint32_t head_depth;
  uint8_t strip_extra1;  // kept and written back, no control shows it
  uint8_t strip_extra2;
  uint8_t wrist_taping;
  uint8_t glasses_color;
  uint8_t glasses_style;
  uint8_t sleeves;
  uint8_t inners;
  uint8_t socks;
  uint8_t undershorts;
  uint8_t shirttail;
  uint8_t ankle_taping;
  uint8_t gloves;
  uint8_t strip_extra3;
  uint8_t skin_color;  // 0..7, 7 = custom
  uint8_t eye_color;
  // Not part of the player data block.
  uint32_t player_id;
  uint8_t changed;   // must be encoded on save
  uint8_t listed;    // held by some squad, shown in the player list
  int32_t team_index;  // team whose squad holds the player, -1 for none
  int32_t slot;        // slot in that team's player_ids
};

// Every scalar of the player data block, one value per array element; the
// codec tables and the views name fields by it. Array elements follow their
// first value: PlayerField::skills + 28 is skills[28] (see Skill()).
enum class PlayerField : uint16_t {
#define ZEM_ENUM_NUM(m, n, g, c) m, m##_last_ = m + (n) - 1,
#define ZEM_ENUM_TEXT(m, g)
  ZEM_PLAYER_BLOCK(ZEM_ENUM_NUM, ZEM_ENUM_TEXT)
#undef ZEM_ENUM_NUM
#undef ZEM_ENUM_TEXT
  player_id,
  count_
};
inline constexpr int kPlayerFieldCount = static_cast<int>(PlayerField::count_);

constexpr PlayerField operator+(PlayerField f, int i) {
  return static_cast<PlayerField>(static_cast<int>(f) + i);
}
constexpr PlayerField PositionField(Position p) { return PlayerField::positions + p; }
constexpr PlayerField ComStyleField(int i) { return PlayerField::com_styles + i; }
constexpr PlayerField SkillField(int i) { return PlayerField::skills + i; }

// Where a PlayerField lives inside PlayerRecord.
struct PlayerFieldSlot {
  uint16_t offset;  // byte offset in PlayerRecord
  uint8_t size;     // 1 or 4 bytes
};

inline constexpr std::size_t kPlayerBlockSize = 356;

namespace player_detail {
template <class T>
constexpr std::size_t kElemSize = sizeof(std::remove_all_extents_t<T>);

struct FieldTables {
  PlayerFieldSlot slot[kPlayerFieldCount];
  const char* name[kPlayerFieldCount];
  uint16_t block_offset[kPlayerFieldCount];
  uint16_t name_offset;
  uint16_t shirt_name_offset;
  uint16_t block_size;
};

constexpr std::size_t AlignUp(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

// One walk over the block list gives the record slots and the file offsets;
// the block is laid out in field order with each value aligned to its size.
constexpr FieldTables BuildTables() {
  FieldTables t{};
  int i = 0;
  std::size_t off = 0;
#define ZEM_TABLE_NUM(m, n, g, c)                                                  \
  {                                                                                \
    constexpr std::size_t es = kElemSize<decltype(PlayerRecord::m)>;               \
    off = AlignUp(off, es);                                                        \
    for (int k = 0; k < (n); ++k, ++i) {                                           \
      t.slot[i] = {static_cast<uint16_t>(offsetof(PlayerRecord, m) + k * es),      \
                   static_cast<uint8_t>(es)};                                      \
      t.name[i] = #m;                                                              \
      t.block_offset[i] = static_cast<uint16_t>(off + k * es);                     \
    }                                                                              \
    off += (n) * es;                                                               \
  }
#define ZEM_TABLE_TEXT(m, g)                                                       \
  {                                                                                \
    constexpr std::size_t es = kElemSize<decltype(PlayerRecord::m)>;               \
    off = AlignUp(off, es);                                                        \
    t.m##_offset = static_cast<uint16_t>(off);                                     \
    off += sizeof(PlayerRecord::m);                                                \
  }
  ZEM_PLAYER_BLOCK(ZEM_TABLE_NUM, ZEM_TABLE_TEXT)
#undef ZEM_TABLE_NUM
#undef ZEM_TABLE_TEXT
  t.slot[i] = {static_cast<uint16_t>(offsetof(PlayerRecord, player_id)), 4};
  t.name[i] = "player_id";
  t.block_offset[i] = 0;  // not part of the block
  t.block_size = static_cast<uint16_t>(AlignUp(off, 4));
  return t;
}

inline constexpr FieldTables kTables = BuildTables();

static_assert(kTables.block_size == kPlayerBlockSize);
}  // namespace player_detail

constexpr PlayerFieldSlot SlotOf(PlayerField f) { return player_detail::kTables.slot[static_cast<int>(f)]; }
const char* FieldName(PlayerField f);  // record name, e.g. "ball_ctrl"; arrays give their name
uint32_t GetField(const PlayerRecord& r, PlayerField f);
void SetField(PlayerRecord& r, PlayerField f, uint32_t value);  // truncated to the field's size

// A new record as the open pipeline creates it: all zero, listed 1, team_index -1.
void ResetPlayer(PlayerRecord& r);
PlayerRecord NewPlayer();

// Compares the player data block (except aux_flag and copy_flag1..7) and
// player_id; texts up to their terminators.
bool PlayersEqual(const PlayerRecord& a, const PlayerRecord& b);

// Copies the whole player data block; player_id and the bookkeeping fields of
// the destination stay.
PlayerRecord& CopyPlayerData(const PlayerRecord& source, PlayerRecord& destination);

enum SettingsGroups : unsigned {
  kNoSettings = 0,
  kGameplaySettings = 1,
  kAestheticSettings = 2,
  kAllSettings = 3,
};
// Copies the chosen settings groups of `block` into `target` and marks it
// changed (also when no group is chosen). `block` is taken by value so that a
// record may be applied onto itself or swapped through a copy.
void ApplyPlayerData(PlayerRecord& target, PlayerRecord block, SettingsGroups groups);

// The player data block as a file layout (kPlayerBlockSize bytes): little-endian,
// UTF-16 code units of 2 bytes, pad bytes written as 0.
void SerializePlayerBlock(const PlayerRecord& r, std::span<uint8_t, kPlayerBlockSize> out);
// Fills the block fields of `r` from the bytes; texts are terminated inside
// their arrays whatever the bytes hold. Other fields of `r` stay.
void ParsePlayerBlock(std::span<const uint8_t, kPlayerBlockSize> in, PlayerRecord& r);

// Byte offset of a field (or of the first element of an array) in the block.
std::size_t BlockOffsetOf(PlayerField f);
std::size_t BlockOffsetOfName();
std::size_t BlockOffsetOfShirtName();

}  // namespace zem
