// PES17 player entry: 188 bytes.
//
// Bytes 4..9, 51, 116..119, 139..160, 162..179 and 181..187 belong to no field
// and are never written, nor are the bits 27.6, 33.2, 46.2, 46.4, 123.4-7,
// 138.4-7, 161.3-7 and 180.4-7 inside the bytes that hold fields: they keep
// their decrypted values. The entry holds skills 0..27 and no star_rating,
// drib_motion, tight_possession, aggression, playing_attitude or hand. This
// edition keeps the custom skin colour (7).
#include "codecs/player_codec.h"
#include "codecs/unrolled_fields.h"

namespace zem {
namespace {

using namespace player_rows;

// A row gives byte, start bit and width, and a field may run on into the following bytes. def
// starts at bit 7 of byte 16 with 7 bits, so it takes that bit plus bits 0..5 of byte 17, and gk
// goes on at 17.6. boots_id covers 120.4 to 122.1, which is why gloves_id starts at 122.2; its 10
// bits hold 0..1023 and end at 123.3. The reader made from this table and the writer that walks it
// follow the same rows, so moving a field here moves it for both; its new bits must not belong to
// another row or a text.
constexpr PackedField kFields[] = {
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
    {F::phys_cont, 28, 7, 7},
    {F::kick_pwr, 29, 6, 7},
    {F::exp_pwr, 30, 5, 7},
    {F::arm_drib_motion, 31, 4, 3},  // as in PES16, not where PES18 keeps it
    {F::copy_flag1, 31, 7, 1},
    {F::age, 32, 0, 6},
    {F::reg_pos, 32, 6, 4},
    {F::play_style, 33, 3, 5},
    {F::ball_ctrl, 34, 0, 7},
    {F::ball_win, 34, 7, 7},
    {F::weak_foot_acc, 35, 6, 2},
    {F::jump, 36, 0, 7},
    {F::arm_run_motion, 36, 7, 3},
    {F::corner_kick_motion, 37, 2, 3},
    {F::cover, 37, 5, 7},
    {F::weak_foot_use, 38, 4, 2},
    {P(kPosCF), 38, 6, 2},
    {P(kPosSS), 39, 0, 2},
    {P(kPosLWF), 39, 2, 2},
    {P(kPosRWF), 39, 4, 2},
    {P(kPosAMF), 39, 6, 2},
    {P(kPosDMF), 40, 0, 2},
    {P(kPosCMF), 40, 2, 2},
    {P(kPosLMF), 40, 4, 2},
    {P(kPosRMF), 40, 6, 2},
    {P(kPosCB), 41, 0, 2},
    {P(kPosLB), 41, 2, 2},
    {P(kPosRB), 41, 4, 2},
    {P(kPosGK), 41, 6, 2},
    {F::hunch_drib_motion, 42, 0, 2},
    {F::hunch_run_motion, 42, 2, 2},
    {F::penalty_kick_motion, 42, 4, 2},
    {F::place_kick, 42, 6, 7},
    {F::copy_flag2, 43, 5, 1},
    {F::copy_flag3, 43, 6, 1},
    {F::copy_flag4, 43, 7, 1},
    {F::stamina, 44, 0, 7},
    {F::speed, 44, 7, 7},
    {F::copy_flag5, 45, 6, 1},
    {F::copy_flag6, 45, 7, 1},
    {F::copy_flag7, 46, 0, 1},
    {F::is_copy, 46, 1, 1},
    {F::strong_foot, 46, 3, 1},
    {C(0), 46, 5, 1},  // Trickster
    {C(1), 46, 6, 1},  // Mazing Runner
    {C(2), 46, 7, 1},  // Speeding Bullet
    {C(3), 47, 0, 1},  // Incisive Run
    {C(4), 47, 1, 1},  // Long Ball Expert
    {C(5), 47, 2, 1},  // Early Cross
    {C(6), 47, 3, 1},  // Long Ranger
    {S(0), 47, 4, 1},  // Scissors Feint
    {S(1), 47, 5, 1},
    {S(2), 47, 6, 1},
    {S(3), 47, 7, 1},
    {S(4), 48, 0, 1},
    {S(5), 48, 1, 1},
    {S(6), 48, 2, 1},
    {S(7), 48, 3, 1},
    {S(8), 48, 4, 1},
    {S(9), 48, 5, 1},
    {S(10), 48, 6, 1},
    {S(11), 48, 7, 1},
    {S(12), 49, 0, 1},
    {S(13), 49, 1, 1},
    {S(14), 49, 2, 1},
    {S(15), 49, 3, 1},
    {S(16), 49, 4, 1},
    {S(17), 49, 5, 1},
    {S(18), 49, 6, 1},
    {S(19), 49, 7, 1},
    {S(20), 50, 0, 1},
    {S(21), 50, 1, 1},
    {S(22), 50, 2, 1},
    {S(23), 50, 3, 1},
    {S(24), 50, 4, 1},
    {S(25), 50, 5, 1},
    {S(26), 50, 6, 1},
    {S(27), 50, 7, 1},  // Fighting Spirit
    // name 52..97, shirt_name 98..115
    {F::edited_face, 120, 0, 1},
    {F::edited_hair, 120, 1, 1},
    {F::edited_physique, 120, 2, 1},
    {F::edited_strip, 120, 3, 1},
    {F::boots_id, 120, 4, 14},
    {F::gloves_id, 122, 2, 10},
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
    {F::eye_color, 180, 0, 4},};

// The texts sit between the skill bits and the appearance fields: name takes bytes 52..97 and
// decodes to at most 45 UTF-16 units, shirt_name takes 98..115 and decodes to at most 17
// characters. read_fields has to be built from the same table as fields, since the writer walks
// fields and a mismatch would put values back at other bits than they came from. The conversions
// stay null, so a skin colour of 7 passes through both ways. With owner_id_at left at -1 and
// writes_listed_only false, a set changed flag is enough for an entry to be written.
constexpr PlayerEntryLayout kLayout = {
    .label = "PES17",
    .entry_size = 188,
    .fields = kFields,
    .name = {52, 46},
    .shirt_name = {98, 18},
    .read_fields = ReadUnrolledFields<kFields>,
};

}  // namespace

// The layout has internal linkage, so other sources reach it through this function. It is a
// compile-time constant with static storage: the reference and the field span inside it stay valid
// for the whole run, even when asked for while other globals are being initialised.
const PlayerEntryLayout& Pes17PlayerLayout() { return kLayout; }

}  // namespace zem
