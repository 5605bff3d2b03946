// PES16 keeps a player in two tables with one entry per player, in the same
// order: the player table (112 bytes) with the ability and identity fields and
// the texts, and the appearance table (72 bytes) from edited_face on. Only
// players that are both changed and listed are written, the decision taken
// once for both entries. The edition keeps the custom skin colour (7).
//
// Player entry: bytes 4..9 belong to no field and are never written, nor are
// the bits 27.6, 32.4 and 45.2: they keep their decrypted values. The entry
// holds skills 0..27 and no phys_cont, star_rating, drib_motion,
// tight_possession, aggression, playing_attitude or hand. The shirt name field
// is written whole: the text, then zero bytes.
//
// Appearance entry: bytes 0..3 hold the id of the player the entry belongs
// to; an entry that names another player is neither decoded nor written (its
// bytes are that player's appearance). Bytes 23..44, 46..63 and 65..71 and the
// bits 7.4-7, 22.4-7, 45.3-7 and 64.4-7 belong to no field and keep their
// values.
#include "codecs/player_codec.h"
#include "codecs/unrolled_fields.h"

namespace zem {
namespace {

using namespace player_rows;

constexpr PackedField kPlayerFields[] = {
    {F::player_id, 0, 0, 32},
    {F::nationality, 10, 0, 16},
    {F::height, 12, 0, 8},
    {F::weight, 13, 0, 8},
    {F::celebration1, 14, 0, 8},
    {F::celebration2, 15, 0, 8},
    {F::atk, 16, 0, 7},
    {F::def, 16, 7, 7},
    {F::gk, 17, 6, 7},
    {F::drib, 18, 5, 7},
    {F::free_kick_motion, 19, 4, 4},
    {F::finish, 20, 0, 7},
    {F::lowpass, 20, 7, 7},
    {F::loftpass, 21, 6, 7},
    {F::header, 22, 5, 7},
    {F::form, 23, 4, 3},
    {F::edited, 23, 7, 1},
    {F::swerve, 24, 0, 7},
    {F::catching, 24, 7, 7},
    {F::clearing, 25, 6, 7},
    {F::reflex, 26, 5, 7},
    {F::injury_resist, 27, 4, 2},
    {F::aux_flag, 27, 7, 1},
    {F::body_ctrl, 28, 0, 7},
    {F::kick_pwr, 28, 7, 7},
    {F::exp_pwr, 29, 6, 7},
    {F::jump, 30, 5, 7},
    {F::arm_drib_motion, 31, 4, 3},
    {F::copy_flag1, 31, 7, 1},
    {F::reg_pos, 32, 0, 4},
    {F::play_style, 32, 5, 5},  // stored as the game keeps it, see StoredPlayStyleOfEntry
    {F::ball_ctrl, 33, 2, 7},
    {F::ball_win, 34, 1, 7},
    {F::cover, 35, 0, 7},
    {F::copy_flag2, 35, 7, 1},
    {F::arm_run_motion, 36, 0, 3},
    {F::corner_kick_motion, 36, 3, 3},
    {F::weak_foot_acc, 36, 6, 2},
    {F::weak_foot_use, 37, 0, 2},
    {P(kPosCF), 37, 2, 2},
    {P(kPosSS), 37, 4, 2},
    {P(kPosLWF), 37, 6, 2},
    {P(kPosRWF), 38, 0, 2},
    {P(kPosAMF), 38, 2, 2},
    {P(kPosDMF), 38, 4, 2},
    {P(kPosCMF), 38, 6, 2},
    {P(kPosLMF), 39, 0, 2},
    {P(kPosRMF), 39, 2, 2},
    {P(kPosCB), 39, 4, 2},
    {P(kPosLB), 39, 6, 2},
    {P(kPosRB), 40, 0, 2},
    {P(kPosGK), 40, 2, 2},
    {F::hunch_drib_motion, 40, 4, 2},
    {F::hunch_run_motion, 40, 6, 2},
    {F::penalty_kick_motion, 41, 0, 2},
    {F::place_kick, 41, 2, 7},
    {F::speed, 42, 1, 7},
    {F::age, 43, 0, 6},
    {F::copy_flag3, 43, 6, 1},
    {F::copy_flag4, 43, 7, 1},
    {F::stamina, 44, 0, 7},
    {F::copy_flag5, 44, 7, 1},
    {F::copy_flag6, 45, 0, 1},
    {F::copy_flag7, 45, 1, 1},
    {F::is_copy, 45, 3, 1},
    {F::strong_foot, 45, 4, 1},
    {C(0), 45, 5, 1},  // Trickster
    {C(1), 45, 6, 1},  // Mazing Runner
    {C(2), 45, 7, 1},  // Speeding Bullet
    {C(3), 46, 0, 1},  // Incisive Run
    {C(4), 46, 1, 1},  // Long Ball Expert
    {C(5), 46, 2, 1},  // Early Cross
    {C(6), 46, 3, 1},  // Long Ranger
    {S(0), 46, 4, 1},  // Scissors Feint
    {S(1), 46, 5, 1},
    {S(2), 46, 6, 1},
    {S(3), 46, 7, 1},
    {S(4), 47, 0, 1},
    {S(5), 47, 1, 1},
    {S(6), 47, 2, 1},
    {S(7), 47, 3, 1},
    {S(8), 47, 4, 1},
    {S(9), 47, 5, 1},
    {S(10), 47, 6, 1},
    {S(11), 47, 7, 1},
    {S(12), 48, 0, 1},
    {S(13), 48, 1, 1},
    {S(14), 48, 2, 1},
    {S(15), 48, 3, 1},
    {S(16), 48, 4, 1},
    {S(17), 48, 5, 1},
    {S(18), 48, 6, 1},
    {S(19), 48, 7, 1},
    {S(20), 49, 0, 1},
    {S(21), 49, 1, 1},
    {S(22), 49, 2, 1},
    {S(23), 49, 3, 1},
    {S(24), 49, 4, 1},
    {S(25), 49, 5, 1},
    {S(26), 49, 6, 1},
    {S(27), 49, 7, 1},  // Fighting Spirit
    // name 50..95, shirt_name 96..111
};

constexpr PackedField kAppearanceFields[] = {
    // bytes 0..3: the id of the player the entry belongs to
    {F::edited_face, 4, 0, 1},
    {F::edited_hair, 4, 1, 1},
    {F::edited_physique, 4, 2, 1},
    {F::edited_strip, 4, 3, 1},
    {F::boots_id, 4, 4, 14},
    {F::gloves_id, 6, 2, 10},
    {F::model_id, 8, 0, 32},
    {F::neck_length, 12, 0, 4},
    {F::neck_size, 12, 4, 4},
    {F::shoulder_height, 13, 0, 4},
    {F::shoulder_width, 13, 4, 4},
    {F::chest_size, 14, 0, 4},
    {F::waist_size, 14, 4, 4},
    {F::arm_size, 15, 0, 4},
    {F::arm_length, 15, 4, 4},
    {F::thigh_size, 16, 0, 4},
    {F::calf_size, 16, 4, 4},
    {F::leg_length, 17, 0, 4},
    {F::head_length, 17, 4, 4},
    {F::head_width, 18, 0, 4},
    {F::head_depth, 18, 4, 4},
    {F::strip_extra1, 19, 0, 3},
    {F::strip_extra2, 19, 3, 3},
    {F::wrist_taping, 19, 6, 2},
    {F::glasses_color, 20, 0, 3},
    {F::glasses_style, 20, 3, 3},
    {F::sleeves, 20, 6, 2},
    {F::inners, 21, 0, 2},
    {F::socks, 21, 2, 2},
    {F::undershorts, 21, 4, 2},
    {F::shirttail, 21, 6, 1},
    {F::ankle_taping, 21, 7, 1},
    {F::gloves, 22, 0, 1},
    {F::strip_extra3, 22, 1, 3},
    {F::skin_color, 45, 0, 3},
    {F::eye_color, 64, 0, 4},};

constexpr PlayerEntryLayout kPlayerLayout = {
    .label = "PES16",
    .entry_size = 112,
    .fields = kPlayerFields,
    .name = {50, 46},
    .shirt_name = {96, 16, true},
    .writes_listed_only = true,
    .read_fields = ReadUnrolledFields<kPlayerFields>,
};

constexpr PlayerEntryLayout kAppearanceLayout = {
    .label = "PES16 appearance",
    .entry_size = 72,
    .fields = kAppearanceFields,
    .name = {0, 0},
    .shirt_name = {0, 0},
    .owner_id_at = 0,
    .writes_listed_only = true,
    .read_fields = ReadUnrolledFields<kAppearanceFields>,
};

}  // namespace

const PlayerEntryLayout& Pes16PlayerLayout() { return kPlayerLayout; }
const PlayerEntryLayout& Pes16AppearanceLayout() { return kAppearanceLayout; }

}  // namespace zem
