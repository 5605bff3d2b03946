// Every row of every player table, against a statement of the entry written
// here as the game lays it out: runs of fields in bit order, each field right
// after the one before it, with the bits of no field as gaps. Two fields of
// one width trading places keep every round trip and every bit owned, so each
// field is checked on its own: its value alone in an empty entry (and its
// complement alone in a full one) must decode into that field and no other,
// and writing that field alone must give exactly those bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codecs/player_codec.h"
#include "codecs/player_tables.h"

namespace zem {
namespace {

using Bytes = std::vector<uint8_t>;
using F = PlayerField;

struct Row {
  PlayerField field;
  int byte, bit, width;
};

// Writes the rows of a statement run by run: At() starts a run at a byte and
// bit, each field then takes the bits right after the previous one.
class Stream {
 public:
  Stream& At(int byte, int bit) {
    pos_ = byte * 8 + bit;
    return *this;
  }
  Stream& operator()(PlayerField f, int width) {
    rows_.push_back({f, pos_ / 8, pos_ % 8, width});
    pos_ += width;
    return *this;
  }
  Stream& Gap(int bits) {
    pos_ += bits;
    return *this;
  }
  // One bit each, in the order given.
  Stream& Flags(std::initializer_list<PlayerField> fields) {
    for (PlayerField f : fields) (*this)(f, 1);
    return *this;
  }
  Stream& ComStyles() {
    for (int i = 0; i < kComStyleCount; ++i) (*this)(ComStyleField(i), 1);
    return *this;
  }
  Stream& Skills(std::initializer_list<int> in_file_order) {
    for (int s : in_file_order) (*this)(SkillField(s), 1);
    return *this;
  }
  Stream& SkillsUpTo(int last) {
    for (int s = 0; s <= last; ++s) (*this)(SkillField(s), 1);
    return *this;
  }
  // Two bits each, in the order given.
  Stream& Positions(std::initializer_list<Position> in_file_order) {
    for (Position p : in_file_order) (*this)(PositionField(p), 2);
    return *this;
  }
  // The appearance block every edition keeps in one piece, from edited_face to
  // strip_extra3; the gloves id is 10 bits up to PES18, 14 from PES19.
  Stream& Appearance(int byte, int gloves_width) {
    At(byte, 0).Flags({F::edited_face, F::edited_hair, F::edited_physique, F::edited_strip});
    (*this)(F::boots_id, 14)(F::gloves_id, gloves_width).Gap(14 - gloves_width)(F::model_id, 32);
    for (PlayerField f : {F::neck_length, F::neck_size, F::shoulder_height, F::shoulder_width, F::chest_size,
                          F::waist_size, F::arm_size, F::arm_length, F::thigh_size, F::calf_size, F::leg_length,
                          F::head_length, F::head_width, F::head_depth}) {
      (*this)(f, 4);
    }
    (*this)(F::strip_extra1, 3)(F::strip_extra2, 3)(F::wrist_taping, 2);
    (*this)(F::glasses_color, 3)(F::glasses_style, 3)(F::sleeves, 2);
    (*this)(F::inners, 2)(F::socks, 2)(F::undershorts, 2)(F::shirttail, 1)(F::ankle_taping, 1);
    return (*this)(F::gloves, 1)(F::strip_extra3, 3);
  }
  // Id, nation, height, weight and the two celebrations.
  Stream& Identity(int nationality_at) {
    At(0, 0)(F::player_id, 32);
    return At(nationality_at, 0)(F::nationality, 16)(F::height, 8)(F::weight, 8)(F::celebration1, 8)(F::celebration2, 8);
  }
  std::vector<Row> rows() const { return rows_; }

 private:
  int pos_ = 0;
  std::vector<Row> rows_;
};

constexpr std::initializer_list<Position> kCentreForwardFirst = {kPosCF, kPosSS,  kPosLWF, kPosRWF, kPosAMF,
                                                                 kPosDMF, kPosCMF, kPosLMF, kPosRMF, kPosCB,
                                                                 kPosLB, kPosRB,  kPosGK};

std::vector<Row> Pes16Player() {
  Stream s;
  s.Identity(10);
  s.At(16, 0)(F::atk, 7)(F::def, 7)(F::gk, 7)(F::drib, 7)(F::free_kick_motion, 4);
  s(F::finish, 7)(F::lowpass, 7)(F::loftpass, 7)(F::header, 7)(F::form, 3)(F::edited, 1);
  s(F::swerve, 7)(F::catching, 7)(F::clearing, 7)(F::reflex, 7)(F::injury_resist, 2).Gap(1)(F::aux_flag, 1);
  s(F::body_ctrl, 7)(F::kick_pwr, 7)(F::exp_pwr, 7)(F::jump, 7)(F::arm_drib_motion, 3)(F::copy_flag1, 1);
  s(F::reg_pos, 4).Gap(1)(F::play_style, 5)(F::ball_ctrl, 7)(F::ball_win, 7)(F::cover, 7)(F::copy_flag2, 1);
  s(F::arm_run_motion, 3)(F::corner_kick_motion, 3)(F::weak_foot_acc, 2)(F::weak_foot_use, 2);
  s.Positions(kCentreForwardFirst);
  s(F::hunch_drib_motion, 2)(F::hunch_run_motion, 2)(F::penalty_kick_motion, 2)(F::place_kick, 7)(F::speed, 7);
  s(F::age, 6)(F::copy_flag3, 1)(F::copy_flag4, 1)(F::stamina, 7)(F::copy_flag5, 1)(F::copy_flag6, 1);
  s(F::copy_flag7, 1).Gap(1)(F::is_copy, 1)(F::strong_foot, 1).ComStyles().SkillsUpTo(27);
  return s.rows();
}

std::vector<Row> Pes16Appearance() {
  Stream s;
  s.Appearance(4, 10);
  s.At(45, 0)(F::skin_color, 3);
  s.At(64, 0)(F::eye_color, 4);
  return s.rows();
}

std::vector<Row> Pes17() {
  Stream s;
  s.Identity(10);
  s.At(16, 0)(F::atk, 7)(F::def, 7)(F::gk, 7)(F::drib, 7)(F::free_kick_motion, 4);
  s(F::finish, 7)(F::lowpass, 7)(F::loftpass, 7)(F::header, 7)(F::form, 3)(F::edited, 1);
  s(F::swerve, 7)(F::catching, 7)(F::clearing, 7)(F::reflex, 7)(F::injury_resist, 2).Gap(1)(F::aux_flag, 1);
  s(F::body_ctrl, 7)(F::phys_cont, 7)(F::kick_pwr, 7)(F::exp_pwr, 7)(F::arm_drib_motion, 3)(F::copy_flag1, 1);
  s(F::age, 6)(F::reg_pos, 4).Gap(1)(F::play_style, 5);
  s(F::ball_ctrl, 7)(F::ball_win, 7)(F::weak_foot_acc, 2);
  s(F::jump, 7)(F::arm_run_motion, 3)(F::corner_kick_motion, 3)(F::cover, 7)(F::weak_foot_use, 2);
  s.Positions(kCentreForwardFirst);
  s(F::hunch_drib_motion, 2)(F::hunch_run_motion, 2)(F::penalty_kick_motion, 2)(F::place_kick, 7);
  s.Flags({F::copy_flag2, F::copy_flag3, F::copy_flag4});
  s(F::stamina, 7)(F::speed, 7).Flags({F::copy_flag5, F::copy_flag6, F::copy_flag7, F::is_copy});
  s.Gap(1)(F::strong_foot, 1).Gap(1).ComStyles().SkillsUpTo(27);
  s.Appearance(120, 10);
  s.At(161, 0)(F::skin_color, 3);
  s.At(180, 0)(F::eye_color, 4);
  return s.rows();
}

std::vector<Row> Pes18() {
  Stream s;
  s.Identity(10);
  s.At(16, 0)(F::atk, 7)(F::def, 7)(F::gk, 7)(F::drib, 7)(F::free_kick_motion, 4);
  s(F::finish, 7)(F::lowpass, 7)(F::loftpass, 7)(F::header, 7)(F::form, 3)(F::edited, 1);
  s(F::swerve, 7)(F::catching, 7)(F::clearing, 7)(F::reflex, 7)(F::injury_resist, 2).Gap(1)(F::aux_flag, 1);
  s(F::body_ctrl, 7)(F::phys_cont, 7)(F::kick_pwr, 7)(F::exp_pwr, 7).Gap(3)(F::copy_flag1, 1);
  s(F::age, 6)(F::reg_pos, 4).Gap(1)(F::play_style, 5);
  s(F::ball_ctrl, 7)(F::ball_win, 7)(F::weak_foot_acc, 2);
  s(F::jump, 7)(F::arm_drib_motion, 3)(F::arm_run_motion, 3)(F::corner_kick_motion, 3);
  s(F::cover, 7)(F::weak_foot_use, 2).Positions({kPosCF, kPosSS, kPosLWF})(F::copy_flag2, 1);
  s.Positions({kPosAMF, kPosDMF, kPosCMF, kPosLMF, kPosRMF, kPosCB, kPosLB, kPosRB, kPosGK});
  s(F::hunch_drib_motion, 2)(F::hunch_run_motion, 2)(F::penalty_kick_motion, 2)(F::place_kick, 7)(F::copy_flag3, 1);
  s(F::stamina, 7).Positions({kPosRWF})(F::speed, 7);
  s.Flags({F::copy_flag4, F::copy_flag5, F::copy_flag6, F::copy_flag7, F::is_copy});
  s.Gap(1)(F::strong_foot, 1).Gap(1).ComStyles().SkillsUpTo(27);
  s.Appearance(120, 10);
  s.At(161, 0)(F::skin_color, 3);
  s.At(180, 0)(F::eye_color, 4);
  return s.rows();
}

std::vector<Row> Pes19() {
  Stream s;
  s.Identity(8);
  s(F::atk, 7)(F::ball_ctrl, 7)(F::weak_foot_use, 2);
  s(F::lowpass, 7)(F::loftpass, 7)(F::finish, 7)(F::place_kick, 7)(F::arm_drib_motion, 3).Gap(1);
  s(F::header, 7)(F::def, 7)(F::ball_win, 7)(F::kick_pwr, 7)(F::arm_run_motion, 3).Gap(1);
  s(F::exp_pwr, 7)(F::body_ctrl, 7)(F::phys_cont, 7)(F::jump, 7)(F::corner_kick_motion, 3).Gap(1);
  s(F::catching, 7)(F::clearing, 7)(F::reflex, 7)(F::cover, 7)(F::form, 3)(F::edited, 1);
  s(F::reg_pos, 4).Gap(1)(F::play_style, 5)(F::free_kick_motion, 4).Gap(1);
  s(F::swerve, 7)(F::speed, 7)(F::star_rating, 3);
  s(F::stamina, 7)(F::gk, 7)(F::penalty_kick_motion, 3)(F::drib, 7);
  s(F::weak_foot_acc, 2)(F::injury_resist, 2);
  s.Positions({kPosGK, kPosCB, kPosLB, kPosRB, kPosDMF, kPosCMF, kPosLMF, kPosRMF, kPosAMF, kPosLWF, kPosRWF, kPosSS,
               kPosCF});
  s(F::hunch_drib_motion, 2)(F::hunch_run_motion, 2)(F::age, 6);
  s.Flags({F::aux_flag, F::copy_flag1, F::copy_flag2, F::copy_flag3, F::copy_flag4, F::copy_flag5, F::copy_flag6,
           F::copy_flag7});
  s.Gap(1)(F::strong_foot, 1).ComStyles();
  s.Skills({0, 28, 1, 2, 3, 29, 4, 5, 30, 6, 7, 31, 8, 32, 33, 9, 10, 11, 12, 13, 14, 15, 16, 34, 17, 18, 35, 19, 20,
            36, 37, 21, 22, 23, 38, 24, 25, 26, 27});
  s.Appearance(120, 14);
  s.At(161, 0)(F::skin_color, 3);
  s.At(180, 0)(F::eye_color, 4);
  return s.rows();
}

std::vector<Row> Pes20() {
  Stream s;
  s.Identity(8);
  s(F::atk, 7)(F::ball_ctrl, 7)(F::weak_foot_use, 2);
  s(F::tight_possession, 7)(F::lowpass, 7)(F::loftpass, 7)(F::finish, 7)(F::arm_drib_motion, 4);
  s(F::place_kick, 7)(F::swerve, 7)(F::speed, 7)(F::exp_pwr, 7)(F::arm_run_motion, 4);
  s(F::jump, 7)(F::phys_cont, 7)(F::body_ctrl, 7)(F::stamina, 7)(F::corner_kick_motion, 4);
  s(F::ball_win, 7)(F::aggression, 7)(F::gk, 7)(F::catching, 7)(F::form, 3)(F::edited, 1);
  s(F::cover, 7)(F::age, 6)(F::reg_pos, 4).Gap(1)(F::play_style, 5)(F::free_kick_motion, 5)(F::star_rating, 3);
  s(F::aux_flag, 1);
  s(F::def, 7)(F::clearing, 7)(F::header, 7)(F::hunch_drib_motion, 3)(F::hunch_run_motion, 3);
  s(F::penalty_kick_motion, 3)(F::weak_foot_acc, 2);
  s(F::drib, 7)(F::injury_resist, 2)(F::playing_attitude, 2)(F::drib_motion, 2);
  s.Positions({kPosGK, kPosCB, kPosLB, kPosRB, kPosDMF, kPosCMF, kPosLMF, kPosRMF, kPosAMF})(F::copy_flag1, 1);
  s.Positions({kPosRWF, kPosSS, kPosCF})(F::reflex, 7)(F::kick_pwr, 7).Positions({kPosLWF});
  s.Flags({F::copy_flag2, F::copy_flag3, F::copy_flag4, F::copy_flag5, F::copy_flag6, F::copy_flag7});
  s.Gap(1)(F::strong_foot, 1)(F::hand, 1).ComStyles();
  s.Skills({0, 28, 1, 2, 3, 29, 4, 5, 30, 6, 7, 31, 39, 8, 32, 33, 9, 10, 11, 12, 40, 13, 14, 15, 16, 34, 17, 18, 35,
            19, 20, 36, 37, 21, 22, 23, 38, 24, 25, 26, 27});
  s.Appearance(244, 14);
  s.At(285, 0)(F::skin_color, 3);
  s.At(304, 0)(F::eye_color, 4);
  return s.rows();
}

struct Statement {
  const char* name;
  const PlayerEntryLayout* layout;
  std::vector<Row> rows;
};

void PrintTo(const Statement& s, std::ostream* os) { *os << s.name; }

std::vector<Statement> Statements() {
  return {
      {"PES16", &PlayerLayoutOf(16), Pes16Player()},  {"PES16appearance", AppearanceLayoutOf(16), Pes16Appearance()},
      {"PES17", &PlayerLayoutOf(17), Pes17()},        {"PES18", &PlayerLayoutOf(18), Pes18()},
      {"PES19", &PlayerLayoutOf(19), Pes19()},        {"PES20", &PlayerLayoutOf(20), Pes20()},
      {"PES21", &PlayerLayoutOf(21), Pes20()},
  };
}

uint32_t Mask(int width) { return width == 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

// A value that sets the field's lowest and highest bit and alternates between,
// so that a field read one bit off, or a bit too narrow or too wide, differs.
// Three bits give 5, not the custom skin colour 7 that later editions change.
uint32_t Probe(int width) { return (0x55555555u | 1u | (1u << (width - 1))) & Mask(width); }

// Bit by bit, least significant first, from the row's byte and bit.
void Put(Bytes& e, const Row& r, uint32_t v) {
  for (int i = 0; i < r.width; ++i) {
    const int at = r.byte * 8 + r.bit + i;
    const auto m = static_cast<uint8_t>(1u << (at % 8));
    e[std::size_t(at / 8)] = (v >> i & 1) ? (e[std::size_t(at / 8)] | m) : (e[std::size_t(at / 8)] & ~m);
  }
}

class PlayerRows : public ::testing::TestWithParam<Statement> {
 protected:
  const PlayerEntryLayout& L() const { return *GetParam().layout; }

  // As a table walk decodes: an appearance entry into a record that holds
  // the id the entry names.
  PlayerRecord Decode(const Bytes& e) const {
    PlayerRecord r = NewPlayer();
    if (L().owner_id_at >= 0) std::memcpy(&r.player_id, &e[std::size_t(L().owner_id_at)], 4);
    BitCursor cur{0};
    EXPECT_TRUE(ReadPlayerEntry(L(), e, cur, r));
    return r;
  }

  Bytes Encode(Bytes e, PlayerRecord r) const {
    r.changed = 1;
    r.listed = 1;
    BitCursor cur{0};
    EXPECT_TRUE(WritePlayerEntry(L(), e, cur, r));
    return e;
  }

  // Every bit set but the texts, which are empty (the PES16 shirt name field
  // all zero, as the game writes it), and a skin colour that no edition changes.
  Bytes Full() const {
    Bytes e(L().entry_size, 0xFF);
    if (L().name.size) e[L().name.offset] = 0;
    if (L().shirt_name.size) {
      std::fill_n(e.begin() + L().shirt_name.offset, L().shirt_name.zero_tail ? L().shirt_name.size : 1, 0);
    }
    for (const Row& r : GetParam().rows) {
      if (r.field == F::skin_color) Put(e, r, 6);
    }
    return e;
  }
};

// The fields other than `except` whose values differ, by name and element.
std::string OtherFieldsThatDiffer(const PlayerRecord& a, const PlayerRecord& b, PlayerField except) {
  std::string out;
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    const auto f = static_cast<PlayerField>(i);
    if (f != except && GetField(a, f) != GetField(b, f)) out += std::string(" ") + FieldName(f) + "#" + std::to_string(i);
  }
  return out;
}

// The statement names each row of the table once, and nothing else; its runs
// stay inside the entry and do not overlap.
TEST_P(PlayerRows, TheStatementCoversEveryRowOfTheTable) {
  std::vector<int> stated, tabled;
  std::vector<int> owner(std::size_t{L().entry_size} * 8, -1);
  for (const Row& r : GetParam().rows) {
    stated.push_back(int(r.field));
    for (int b = 0; b < r.width; ++b) {
      const std::size_t at = std::size_t(r.byte) * 8 + std::size_t(r.bit) + std::size_t(b);
      ASSERT_LT(at, owner.size()) << FieldName(r.field);
      ASSERT_EQ(owner[at], -1) << FieldName(r.field) << " overlaps another stated field";
      owner[at] = int(r.field);
    }
  }
  for (const PackedField& f : L().fields) tabled.push_back(int(f.field));
  std::sort(stated.begin(), stated.end());
  std::sort(tabled.begin(), tabled.end());
  EXPECT_TRUE(std::adjacent_find(stated.begin(), stated.end()) == stated.end()) << "a field stated twice";
  EXPECT_EQ(stated, tabled);
}

TEST_P(PlayerRows, EachFieldAloneDecodesIntoItselfAndWritesOnlyItsBits) {
  struct Background {
    const char* name;
    Bytes bytes;
    bool invert;  // the field's bits take the complement of the probe
  };
  const Background backgrounds[] = {{"empty entry", Bytes(L().entry_size, 0), false}, {"full entry", Full(), true}};
  for (const Background& bg : backgrounds) {
    const PlayerRecord base = Decode(bg.bytes);
    for (const Row& r : GetParam().rows) {
      const std::string where = std::string(bg.name) + ": " + FieldName(r.field) + " (field " +
                                std::to_string(int(r.field)) + ") at " + std::to_string(r.byte) + "." +
                                std::to_string(r.bit) + ", " + std::to_string(r.width) + " bits";
      const uint32_t v = bg.invert ? ~Probe(r.width) & Mask(r.width) : Probe(r.width);
      Bytes e = bg.bytes;
      Put(e, r, v);

      const PlayerRecord got = Decode(e);
      EXPECT_EQ(GetField(got, r.field), v) << where;
      EXPECT_EQ(OtherFieldsThatDiffer(got, base, r.field), "") << where << ": other fields took its bits";
      EXPECT_EQ(std::u16string(got.name), std::u16string(base.name)) << where;
      EXPECT_EQ(std::string(got.shirt_name), std::string(base.shirt_name)) << where;

      PlayerRecord only = base;
      SetField(only, r.field, v);
      EXPECT_EQ(Encode(bg.bytes, only), e) << where << ": written elsewhere";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, PlayerRows, ::testing::ValuesIn(Statements()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zem
