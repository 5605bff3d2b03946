// PES19 player entry: 188 bytes.
//
// Bytes 4..7, 51, 116..119, 139..160, 162..179, 181..187 and bits 19.7, 23.7,
// 27.7, 32.4, 33.6, 45.0, 138.4-7, 161.3-7 and 180.4-7 belong to no field and
// are never written. The entry holds skills 0..38 and no is_copy, drib_motion,
// tight_possession, aggression, playing_attitude or hand.
#include "codecs/player_codec.h"
#include "codecs/unrolled_fields.h"

namespace zem {
namespace {

using namespace player_rows;

constexpr PackedField kFields[] = {
    {F::player_id, 0, 0, 32},
    {F::nationality, 8, 0, 16},
    {F::height, 10, 0, 8},
    {F::weight, 11, 0, 8},
    {F::celebration1, 12, 0, 8},
    {F::celebration2, 13, 0, 8},
    {F::atk, 14, 0, 7},
    {F::ball_ctrl, 14, 7, 7},
    {F::weak_foot_use, 15, 6, 2},
    {F::lowpass, 16, 0, 7},
    {F::loftpass, 16, 7, 7},
    {F::finish, 17, 6, 7},
    {F::place_kick, 18, 5, 7},
    {F::arm_drib_motion, 19, 4, 3},
    {F::header, 20, 0, 7},
    {F::def, 20, 7, 7},
    {F::ball_win, 21, 6, 7},
    {F::kick_pwr, 22, 5, 7},
    {F::arm_run_motion, 23, 4, 3},
    {F::exp_pwr, 24, 0, 7},
    {F::body_ctrl, 24, 7, 7},
    {F::phys_cont, 25, 6, 7},
    {F::jump, 26, 5, 7},
    {F::corner_kick_motion, 27, 4, 3},
    {F::catching, 28, 0, 7},
    {F::clearing, 28, 7, 7},
    {F::reflex, 29, 6, 7},
    {F::cover, 30, 5, 7},
    {F::form, 31, 4, 3},
    {F::edited, 31, 7, 1},
    {F::reg_pos, 32, 0, 4},
    {F::play_style, 32, 5, 5},
    {F::free_kick_motion, 33, 2, 4},
    {F::swerve, 33, 7, 7},
    {F::speed, 34, 6, 7},
    {F::star_rating, 35, 5, 3},
    {F::stamina, 36, 0, 7},
    {F::gk, 36, 7, 7},
    {F::penalty_kick_motion, 37, 6, 3},
    {F::drib, 38, 1, 7},
    {F::weak_foot_acc, 39, 0, 2},
    {F::injury_resist, 39, 2, 2},
    {P(kPosGK), 39, 4, 2},
    {P(kPosCB), 39, 6, 2},
    {P(kPosLB), 40, 0, 2},
    {P(kPosRB), 40, 2, 2},
    {P(kPosDMF), 40, 4, 2},
    {P(kPosCMF), 40, 6, 2},
    {P(kPosLMF), 41, 0, 2},
    {P(kPosRMF), 41, 2, 2},
    {P(kPosAMF), 41, 4, 2},
    {P(kPosLWF), 41, 6, 2},
    {P(kPosRWF), 42, 0, 2},
    {P(kPosSS), 42, 2, 2},
    {P(kPosCF), 42, 4, 2},
    {F::hunch_drib_motion, 42, 6, 2},
    {F::hunch_run_motion, 43, 0, 2},
    {F::age, 43, 2, 6},
    {F::aux_flag, 44, 0, 1},
    {F::copy_flag1, 44, 1, 1},
    {F::copy_flag2, 44, 2, 1},
    {F::copy_flag3, 44, 3, 1},
    {F::copy_flag4, 44, 4, 1},
    {F::copy_flag5, 44, 5, 1},
    {F::copy_flag6, 44, 6, 1},
    {F::copy_flag7, 44, 7, 1},
    {F::strong_foot, 45, 1, 1},
    {C(0), 45, 2, 1},  // Trickster
    {C(1), 45, 3, 1},  // Mazing Runner
    {C(2), 45, 4, 1},  // Speeding Bullet
    {C(3), 45, 5, 1},  // Incisive Run
    {C(4), 45, 6, 1},  // Long Ball Expert
    {C(5), 45, 7, 1},  // Early Cross
    {C(6), 46, 0, 1},  // Long Ranger
    // The skills added in this edition (28..38) lie between the older ones.
    {S(0), 46, 1, 1},   // Scissors Feint
    {S(28), 46, 2, 1},  // Double Touch
    {S(1), 46, 3, 1},   // Flip Flap
    {S(2), 46, 4, 1},   // Marseille Turn
    {S(3), 46, 5, 1},   // Sombrero
    {S(29), 46, 6, 1},  // Crossover Turn
    {S(4), 46, 7, 1},   // Cut Behind & Turn
    {S(5), 47, 0, 1},   // Scotch Move
    {S(30), 47, 1, 1},  // Step on Skill
    {S(6), 47, 2, 1},   // Heading
    {S(7), 47, 3, 1},   // Long Range Drive
    {S(31), 47, 4, 1},  // Chip Shot
    {S(8), 47, 5, 1},   // Knuckle Shot
    {S(32), 47, 6, 1},  // Dipping Shots
    {S(33), 47, 7, 1},  // Rising Shots
    {S(9), 48, 0, 1},   // Acrobatic Finishing
    {S(10), 48, 1, 1},  // Heel Trick
    {S(11), 48, 2, 1},  // First-time Shot
    {S(12), 48, 3, 1},  // One-touch Pass
    {S(13), 48, 4, 1},  // Weighted Pass
    {S(14), 48, 5, 1},  // Pinpoint Crossing
    {S(15), 48, 6, 1},  // Outside Curler
    {S(16), 48, 7, 1},  // Rabona
    {S(34), 49, 0, 1},  // No Look Pass
    {S(17), 49, 1, 1},  // Low Lofted Pass
    {S(18), 49, 2, 1},  // Low Punt Trajectory
    {S(35), 49, 3, 1},  // High Punt Trajectory
    {S(19), 49, 4, 1},  // Long Throw
    {S(20), 49, 5, 1},  // GK Long Throw
    {S(36), 49, 6, 1},  // Penalty Specialist
    {S(37), 49, 7, 1},  // GK Penalty Specialist
    {S(21), 50, 0, 1},  // Malicia
    {S(22), 50, 1, 1},  // Man Marking
    {S(23), 50, 2, 1},  // Track Back
    {S(38), 50, 3, 1},  // Interception
    {S(24), 50, 4, 1},  // Acrobatic Clear
    {S(25), 50, 5, 1},  // Captaincy
    {S(26), 50, 6, 1},  // Super-sub
    {S(27), 50, 7, 1},  // Fighting Spirit
    // name 52..97, shirt_name 98..115
    {F::edited_face, 120, 0, 1},
    {F::edited_hair, 120, 1, 1},
    {F::edited_physique, 120, 2, 1},
    {F::edited_strip, 120, 3, 1},
    {F::boots_id, 120, 4, 14},
    {F::gloves_id, 122, 2, 14},
    {F::model_id, 124, 0, 32},
    {F::neck_length, 128, 0, 4},
    {F::neck_size, 128, 4, 4},
    {F::shoulder_height, 129, 0, 4},
    {F::shoulder_width, 129, 4, 4},
    {F::chest_size, 130, 0, 4},
    {F::waist_size, 130, 4, 4},
    {F::arm_size, 131, 0, 4},
    {F::arm_length, 131, 4, 4},
    {F::thigh_size, 132, 0, 4},
    {F::calf_size, 132, 4, 4},
    {F::leg_length, 133, 0, 4},
    {F::head_length, 133, 4, 4},
    {F::head_width, 134, 0, 4},
    {F::head_depth, 134, 4, 4},
    {F::strip_extra1, 135, 0, 3},
    {F::strip_extra2, 135, 3, 3},
    {F::wrist_taping, 135, 6, 2},
    {F::glasses_color, 136, 0, 3},
    {F::glasses_style, 136, 3, 3},
    {F::sleeves, 136, 6, 2},
    {F::inners, 137, 0, 2},
    {F::socks, 137, 2, 2},
    {F::undershorts, 137, 4, 2},
    {F::shirttail, 137, 6, 1},
    {F::ankle_taping, 137, 7, 1},
    {F::gloves, 138, 0, 1},
    {F::strip_extra3, 138, 1, 3},
    {F::skin_color, 161, 0, 3},
    {F::eye_color, 180, 0, 4},
};

// No custom skin colour in this edition.
constexpr PlayerEntryLayout kLayout = {
    .label = "PES19",
    .entry_size = 188,
    .fields = kFields,
    .name = {52, 46},
    .shirt_name = {98, 18},
    .after_read = OpenCustomSkinAsZero,
    .before_write = WriteCustomSkinAsZero,
    .read_fields = ReadUnrolledFields<kFields>,
};

}  // namespace

const PlayerEntryLayout& Pes19PlayerLayout() { return kLayout; }

}  // namespace zem
