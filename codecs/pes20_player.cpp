// PES20 and PES21 player entry: 312 bytes.
//
// Bytes 4..7, 136..243, 263..284, 286..303, 305..311 and bits 34.1, 47.4,
// 53.7, 262.4-7, 285.3-7 and 304.4-7 belong to no field and are never written.
// The entry holds no is_copy.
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
    {F::tight_possession, 16, 0, 7},
    {F::lowpass, 16, 7, 7},
    {F::loftpass, 17, 6, 7},
    {F::finish, 18, 5, 7},
    {F::arm_drib_motion, 19, 4, 4},
    {F::place_kick, 20, 0, 7},
    {F::swerve, 20, 7, 7},
    {F::speed, 21, 6, 7},
    {F::exp_pwr, 22, 5, 7},
    {F::arm_run_motion, 23, 4, 4},
    {F::jump, 24, 0, 7},
    {F::phys_cont, 24, 7, 7},
    {F::body_ctrl, 25, 6, 7},
    {F::stamina, 26, 5, 7},
    {F::corner_kick_motion, 27, 4, 4},
    {F::ball_win, 28, 0, 7},
    {F::aggression, 28, 7, 7},
    {F::gk, 29, 6, 7},
    {F::catching, 30, 5, 7},
    {F::form, 31, 4, 3},
    {F::edited, 31, 7, 1},
    {F::cover, 32, 0, 7},
    {F::age, 32, 7, 6},
    {F::reg_pos, 33, 5, 4},
    {F::play_style, 34, 2, 5},
    {F::free_kick_motion, 34, 7, 5},
    {F::star_rating, 35, 4, 3},
    {F::aux_flag, 35, 7, 1},
    {F::def, 36, 0, 7},
    {F::clearing, 36, 7, 7},
    {F::header, 37, 6, 7},
    {F::hunch_drib_motion, 38, 5, 3},
    {F::hunch_run_motion, 39, 0, 3},
    {F::penalty_kick_motion, 39, 3, 3},
    {F::weak_foot_acc, 39, 6, 2},
    {F::drib, 40, 0, 7},
    {F::injury_resist, 40, 7, 2},
    {F::playing_attitude, 41, 1, 2},
    {F::drib_motion, 41, 3, 2},
    {P(kPosGK), 41, 5, 2},
    {P(kPosCB), 41, 7, 2},
    {P(kPosLB), 42, 1, 2},
    {P(kPosRB), 42, 3, 2},
    {P(kPosDMF), 42, 5, 2},
    {P(kPosCMF), 42, 7, 2},
    {P(kPosLMF), 43, 1, 2},
    {P(kPosRMF), 43, 3, 2},
    {P(kPosAMF), 43, 5, 2},
    {F::copy_flag1, 43, 7, 1},
    {P(kPosRWF), 44, 0, 2},
    {P(kPosSS), 44, 2, 2},
    {P(kPosCF), 44, 4, 2},
    {F::reflex, 44, 6, 7},
    {F::kick_pwr, 45, 5, 7},
    {P(kPosLWF), 46, 4, 2},
    {F::copy_flag2, 46, 6, 1},
    {F::copy_flag3, 46, 7, 1},
    {F::copy_flag4, 47, 0, 1},
    {F::copy_flag5, 47, 1, 1},
    {F::copy_flag6, 47, 2, 1},
    {F::copy_flag7, 47, 3, 1},
    {F::strong_foot, 47, 5, 1},
    {F::hand, 47, 6, 1},
    {C(0), 47, 7, 1},  // Trickster
    {C(1), 48, 0, 1},  // Mazing Runner
    {C(2), 48, 1, 1},  // Speeding Bullet
    {C(3), 48, 2, 1},  // Incisive Run
    {C(4), 48, 3, 1},  // Long Ball Expert
    {C(5), 48, 4, 1},  // Early Cross
    {C(6), 48, 5, 1},  // Long Ranger
    // The skills added after PES18 (28..40) lie between the older ones.
    {S(0), 48, 6, 1},   // Scissors Feint
    {S(28), 48, 7, 1},  // Double Touch
    {S(1), 49, 0, 1},   // Flip Flap
    {S(2), 49, 1, 1},   // Marseille Turn
    {S(3), 49, 2, 1},   // Sombrero
    {S(29), 49, 3, 1},  // Crossover Turn
    {S(4), 49, 4, 1},   // Cut Behind & Turn
    {S(5), 49, 5, 1},   // Scotch Move
    {S(30), 49, 6, 1},  // Step on Skill
    {S(6), 49, 7, 1},   // Heading
    {S(7), 50, 0, 1},   // Long Range Drive
    {S(31), 50, 1, 1},  // Chip Shot
    {S(39), 50, 2, 1},  // Long Range Shooting
    {S(8), 50, 3, 1},   // Knuckle Shot
    {S(32), 50, 4, 1},  // Dipping Shots
    {S(33), 50, 5, 1},  // Rising Shots
    {S(9), 50, 6, 1},   // Acrobatic Finishing
    {S(10), 50, 7, 1},  // Heel Trick
    {S(11), 51, 0, 1},  // First-time Shot
    {S(12), 51, 1, 1},  // One-touch Pass
    {S(40), 51, 2, 1},  // Through Passing
    {S(13), 51, 3, 1},  // Weighted Pass
    {S(14), 51, 4, 1},  // Pinpoint Crossing
    {S(15), 51, 5, 1},  // Outside Curler
    {S(16), 51, 6, 1},  // Rabona
    {S(34), 51, 7, 1},  // No Look Pass
    {S(17), 52, 0, 1},  // Low Lofted Pass
    {S(18), 52, 1, 1},  // Low Punt Trajectory
    {S(35), 52, 2, 1},  // High Punt Trajectory
    {S(19), 52, 3, 1},  // Long Throw
    {S(20), 52, 4, 1},  // GK Long Throw
    {S(36), 52, 5, 1},  // Penalty Specialist
    {S(37), 52, 6, 1},  // GK Penalty Specialist
    {S(21), 52, 7, 1},  // Malicia
    {S(22), 53, 0, 1},  // Man Marking
    {S(23), 53, 1, 1},  // Track Back
    {S(38), 53, 2, 1},  // Interception
    {S(24), 53, 3, 1},  // Acrobatic Clear
    {S(25), 53, 4, 1},  // Captaincy
    {S(26), 53, 5, 1},  // Super-sub
    {S(27), 53, 6, 1},  // Fighting Spirit
    // name 54..114, shirt_name 115..135
    {F::edited_face, 244, 0, 1},
    {F::edited_hair, 244, 1, 1},
    {F::edited_physique, 244, 2, 1},
    {F::edited_strip, 244, 3, 1},
    {F::boots_id, 244, 4, 14},
    {F::gloves_id, 246, 2, 14},
    {F::model_id, 248, 0, 32},
    {F::neck_length, 252, 0, 4},
    {F::neck_size, 252, 4, 4},
    {F::shoulder_height, 253, 0, 4},
    {F::shoulder_width, 253, 4, 4},
    {F::chest_size, 254, 0, 4},
    {F::waist_size, 254, 4, 4},
    {F::arm_size, 255, 0, 4},
    {F::arm_length, 255, 4, 4},
    {F::thigh_size, 256, 0, 4},
    {F::calf_size, 256, 4, 4},
    {F::leg_length, 257, 0, 4},
    {F::head_length, 257, 4, 4},
    {F::head_width, 258, 0, 4},
    {F::head_depth, 258, 4, 4},
    {F::strip_extra1, 259, 0, 3},
    {F::strip_extra2, 259, 3, 3},
    {F::wrist_taping, 259, 6, 2},
    {F::glasses_color, 260, 0, 3},
    {F::glasses_style, 260, 3, 3},
    {F::sleeves, 260, 6, 2},
    {F::inners, 261, 0, 2},
    {F::socks, 261, 2, 2},
    {F::undershorts, 261, 4, 2},
    {F::shirttail, 261, 6, 1},
    {F::ankle_taping, 261, 7, 1},
    {F::gloves, 262, 0, 1},
    {F::strip_extra3, 262, 1, 3},
    {F::skin_color, 285, 0, 3},
    {F::eye_color, 304, 0, 4},
};

// This edition has no custom skin colour: a 7 opens as 0 and marks the record
// changed, so that the next save corrects the file.
constexpr PlayerEntryLayout kLayout = {
    .label = "PES20/PES21",
    .entry_size = 312,
    .fields = kFields,
    .name = {54, 61},
    .shirt_name = {115, 21},
    .after_read = OpenCustomSkinAsZero,
    .before_write = WriteCustomSkinAsZero,
    .read_fields = ReadUnrolledFields<kFields>,
};

}  // namespace

const PlayerEntryLayout& Pes20PlayerLayout() { return kLayout; }

}  // namespace zem
