/*
 * Checks how a player record is created, compared, copied by settings group, and turned into the
 * bytes of a squad settings file and back. Distinct fills records whose values differ from seed to
 * seed, and BlockOf reduces a record to its bytes so that two can be compared in one step. Most
 * tests walk the fields by number through GetField and SetField and use FieldName to find them in
 * the tables of names. A field that is in none of those tables is therefore expected to count in
 * comparisons and to be copied as a gameplay setting.
 */
#include "model/player_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace zem {
namespace {

// A record in which every block field holds a value of its own.
PlayerRecord Distinct(uint32_t seed) {
  PlayerRecord r = NewPlayer();
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    // Both factors are odd, so values stay apart even when cut to one byte: the low byte moves by
    // 239 from field to field and by 67 from seed to seed. Field 0 is 1000004 for seed 1 (low byte
    // 68) and 2000007 for seed 2 (low byte 135). The copy tests need this, since a field equal in
    // source and target would hide a missed copy.
    SetField(r, static_cast<PlayerField>(i), seed * 1000003u + static_cast<uint32_t>(i) * 7919u + 1u);
  }
  const std::u16string name = u"Name " + std::u16string(1, char16_t(u'A' + seed % 26));
  // The added unit carries the terminator along. Seed 3 gives "Name D", six units and a zero at
  // index 6.
  std::memcpy(r.name, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  std::snprintf(r.shirt_name, sizeof r.shirt_name, "SHIRT%u", seed);
  return r;
}

std::array<uint8_t, kPlayerBlockSize> BlockOf(const PlayerRecord& r) {
  // Starting from zeros gives a defined value to a byte that SerializePlayerBlock does not write,
  // so comparing two blocks stays meaningful.
  std::array<uint8_t, kPlayerBlockSize> b{};
  SerializePlayerBlock(r, b);
  return b;
}

TEST(PlayerRecord, ANewRecordIsZeroButListedAndTeamless) {
  const PlayerRecord r = NewPlayer();
  for (int i = 0; i < kPlayerFieldCount; ++i) EXPECT_EQ(GetField(r, static_cast<PlayerField>(i)), 0u) << i;
  EXPECT_EQ(r.name[0], 0);
  EXPECT_EQ(r.shirt_name[0], 0);
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(r.listed, 1);
  EXPECT_EQ(r.team_index, -1);
  EXPECT_EQ(r.slot, 0);
}

// One edit to a copy of a record, and whether the copy must still equal the original.
struct EqualityCase {
  const char* what;
  std::function<void(PlayerRecord&)> edit;
  bool equal;
};

TEST(PlayersEqual, ComparesTheBlockButNotTheCopyFlagsOrBookkeeping) {
  const EqualityCase cases[] = {
      {"aux_flag", [](PlayerRecord& r) { r.aux_flag ^= 1; }, true},
      {"copy_flag1", [](PlayerRecord& r) { r.copy_flag1 ^= 1; }, true},
      {"copy_flag2", [](PlayerRecord& r) { r.copy_flag2 ^= 1; }, true},
      {"copy_flag3", [](PlayerRecord& r) { r.copy_flag3 ^= 1; }, true},
      {"copy_flag4", [](PlayerRecord& r) { r.copy_flag4 ^= 1; }, true},
      {"copy_flag5", [](PlayerRecord& r) { r.copy_flag5 ^= 1; }, true},
      {"copy_flag6", [](PlayerRecord& r) { r.copy_flag6 ^= 1; }, true},
      {"copy_flag7", [](PlayerRecord& r) { r.copy_flag7 ^= 1; }, true},
      {"changed", [](PlayerRecord& r) { r.changed ^= 1; }, true},
      {"listed", [](PlayerRecord& r) { r.listed ^= 1; }, true},
      {"team_index", [](PlayerRecord& r) { r.team_index = 7; }, true},
      {"slot", [](PlayerRecord& r) { r.slot = 39; }, true},
      {"name after its terminator", [](PlayerRecord& r) { r.name[50] = u'x'; }, true},
      {"shirt name after its terminator", [](PlayerRecord& r) { r.shirt_name[19] = 'x'; }, true},
      {"is_copy", [](PlayerRecord& r) { r.is_copy ^= 1; }, false},
      {"one skill", [](PlayerRecord& r) { r.skills[40] ^= 1; }, false},
      {"the last position", [](PlayerRecord& r) { r.positions[kPosGK] ^= 1; }, false},
      {"player_id", [](PlayerRecord& r) { r.player_id += 1; }, false},
      {"nationality", [](PlayerRecord& r) { r.nationality += 1; }, false},
      {"eye_color", [](PlayerRecord& r) { r.eye_color += 1; }, false},
      {"a name character", [](PlayerRecord& r) { r.name[0] = u'X'; }, false},
      {"a shorter name", [](PlayerRecord& r) { r.name[3] = 0; }, false},
      {"a shirt name character", [](PlayerRecord& r) { r.shirt_name[0] = 'Z'; }, false},
  };
  // Seed 3 gives "Name D" and "SHIRT3", both ending at index 6, so the edits at name[50] and
  // shirt_name[19] fall behind the terminators.
  const PlayerRecord base = Distinct(3);
  for (const EqualityCase& c : cases) {
    PlayerRecord other = base;
    c.edit(other);
    // Checked in both directions, so that the answer cannot depend on which record comes first.
    EXPECT_EQ(PlayersEqual(base, other), c.equal) << c.what;
    EXPECT_EQ(PlayersEqual(other, base), c.equal) << c.what;
  }
}

TEST(PlayersEqual, EveryComparedFieldCounts) {
  const std::set<std::string> ignored = {"aux_flag",   "copy_flag1", "copy_flag2", "copy_flag3",
                                         "copy_flag4", "copy_flag5", "copy_flag6", "copy_flag7"};
  const PlayerRecord base = Distinct(5);
  for (int i = 0; i < kPlayerFieldCount; ++i) {
    const auto f = static_cast<PlayerField>(i);
    PlayerRecord other = base;
    // Flipping the lowest bit changes the value whatever the width of the field, where adding a
    // large number could be cut off.
    SetField(other, f, GetField(base, f) ^ 1u);
    // Equal is expected exactly for the names in the ignored set. A new field fails here until
    // PlayersEqual compares it or its name joins the set.
    EXPECT_EQ(PlayersEqual(base, other), ignored.count(FieldName(f)) == 1) << FieldName(f);
  }
}

// The aesthetic settings, as users of squad settings files know them; every
// other block field is a gameplay setting.
const std::set<std::string> kAesthetic = {
    "nationality",     "celebration1",   "celebration2",     "arm_drib_motion", "age",
    "arm_run_motion",  "corner_kick_motion", "hunch_drib_motion", "hunch_run_motion",
    "penalty_kick_motion", "drib_motion", "copy_flag7",      "is_copy",         "edited_face",
    "edited_hair",     "edited_physique", "edited_strip",    "boots_id",        "gloves_id",
    "model_id",        "neck_length",    "neck_size",        "shoulder_height", "shoulder_width",
    "chest_size",      "waist_size",     "arm_size",         "arm_length",      "thigh_size",
    "calf_size",       "leg_length",     "head_length",      "head_width",      "head_depth",
    "strip_extra1",    "strip_extra2",   "wrist_taping",     "glasses_color",   "glasses_style",
    "sleeves",         "inners",         "socks",            "undershorts",     "shirttail",
    "ankle_taping",    "gloves",         "strip_extra3",     "skin_color",      "eye_color",
};

TEST(ApplyPlayerData, CopiesExactlyTheChosenGroups) {
  const PlayerRecord source = Distinct(1);
  const PlayerRecord target0 = Distinct(2);
  for (const SettingsGroups groups : {kNoSettings, kGameplaySettings, kAestheticSettings, kAllSettings}) {
    PlayerRecord target = target0;
    ApplyPlayerData(target, source, groups);
    // The loop stops before player_id, which no group may copy; it is checked on its own below.
    for (int i = 0; i < static_cast<int>(PlayerField::player_id); ++i) {
      const auto f = static_cast<PlayerField>(i);
      const bool aesthetic = kAesthetic.count(FieldName(f)) == 1;
      // The groups are bits, so kAllSettings passes both tests and kNoSettings neither. With
      // kGameplaySettings, height must come from the source while nationality keeps the target's
      // value.
      const bool copied = aesthetic ? (groups & kAestheticSettings) : (groups & kGameplaySettings);
      EXPECT_EQ(GetField(target, f), GetField(copied ? source : target0, f))
          << FieldName(f) << " with groups " << groups;
    }
    // The two texts are not numbered fields and so are missed by the loop; they travel with the
    // aesthetic group.
    const bool texts = groups & kAestheticSettings;
    EXPECT_EQ(std::u16string(target.name), std::u16string((texts ? source : target0).name));
    EXPECT_EQ(std::string(target.shirt_name), std::string((texts ? source : target0).shirt_name));
    EXPECT_EQ(target.changed, 1) << "changed is set whatever the groups";
    EXPECT_EQ(target.player_id, target0.player_id);
    EXPECT_EQ(target.listed, target0.listed);
    EXPECT_EQ(target.team_index, target0.team_index);
    EXPECT_EQ(target.slot, target0.slot);
  }
}

TEST(ApplyPlayerData, CopyThenApplyBothReproducesTheSourceBlock) {
  const PlayerRecord source = Distinct(8);
  PlayerRecord target = Distinct(9);
  target.team_index = 4;
  target.slot = 11;
  PlayerRecord carrier = NewPlayer();
  // Mind the argument order: CopyPlayerData takes the source first, ApplyPlayerData takes the
  // target first.
  CopyPlayerData(source, carrier);
  ApplyPlayerData(target, carrier, kAllSettings);
  EXPECT_EQ(BlockOf(target), BlockOf(source));
  // The block does not contain player_id, so the equal blocks above say nothing about it. Building
  // seed 9 again gives the id the target began with.
  EXPECT_EQ(target.player_id, Distinct(9).player_id);
  EXPECT_EQ(target.team_index, 4);
  EXPECT_EQ(target.slot, 11);
}

TEST(ApplyPlayerData, ASwapThroughACopyExchangesTwoBlocks) {
  PlayerRecord a = Distinct(10), b = Distinct(11);
  // Both blocks are taken before the swap, because the records themselves are about to change.
  const auto block_a = BlockOf(a), block_b = BlockOf(b);
  PlayerRecord saved = NewPlayer();
  // The copy of a has to come first: the next line overwrites a, and b could then only get its own
  // values back.
  CopyPlayerData(a, saved);
  CopyPlayerData(b, a);
  ApplyPlayerData(b, saved, kAllSettings);
  EXPECT_EQ(BlockOf(a), block_b);
  EXPECT_EQ(BlockOf(b), block_a);
}

// Where a field lies in the block. The sizes used are 1 and 4; for a field with several elements,
// the row gives the first one.
struct BlockSlot {
  const char* field;
  std::size_t offset;
  std::size_t size;
};

// Offsets of the squad settings file's player block.
const BlockSlot kBlockSlots[] = {
    {"nationality", 0, 4},     {"height", 4, 1},          {"celebration2", 7, 1},   {"free_kick_motion", 12, 1},
    {"aux_flag", 24, 1},       {"phys_cont", 26, 1},      {"copy_flag1", 30, 1},    {"age", 31, 1},
    {"play_style", 33, 1},     {"weak_foot_use", 41, 1},  {"positions", 42, 1},     {"hunch_drib_motion", 55, 1},
    {"star_rating", 59, 1},    {"playing_attitude", 63, 1}, {"copy_flag2", 64, 1},  {"copy_flag4", 66, 1},
    {"stamina", 67, 1},        {"copy_flag6", 70, 1},     {"copy_flag7", 71, 1},    {"is_copy", 72, 1},
    {"hand", 74, 1},           {"com_styles", 75, 1},     {"skills", 82, 1},        {"edited_face", 267, 1},
    {"edited_strip", 270, 1},  {"boots_id", 272, 4},      {"gloves_id", 276, 4},    {"model_id", 280, 4},
    {"neck_length", 284, 4},   {"leg_length", 324, 4},    {"head_length", 328, 4},  {"head_depth", 336, 4},
    {"strip_extra1", 340, 1},  {"wrist_taping", 342, 1},  {"shirttail", 349, 1},    {"strip_extra3", 352, 1},
    {"skin_color", 353, 1},    {"eye_color", 354, 1},
};

TEST(PlayerBlock, SerialisesAtTheFileOffsets) {
  PlayerRecord r = Distinct(4);
  // Two different bytes, so that the checks at 124 and 125 can tell the byte order.
  r.name[0] = 0x1234;
  const auto bytes = BlockOf(r);
  for (const BlockSlot& s : kBlockSlots) {
    // count_ stands for "not found", so a misspelt name in the table stops at the ASSERT below
    // instead of comparing the wrong field.
    PlayerField f = PlayerField::count_;
    for (int i = 0; i < kPlayerFieldCount; ++i) {
      if (FieldName(static_cast<PlayerField>(i)) == std::string(s.field)) {
        f = static_cast<PlayerField>(i);
        // Stops at the first field of that name: "skills" and "positions" mean element 0 here, and
        // their last elements are checked after the loop.
        break;
      }
    }
    ASSERT_NE(f, PlayerField::count_) << s.field;
    uint32_t stored = 0;
    // Puts the number together from its lowest byte up, independent of the machine's byte order:
    // 34 12 00 00 gives 0x1234.
    for (std::size_t b = 0; b < s.size; ++b) stored |= uint32_t{bytes[s.offset + b]} << (8 * b);
    const uint32_t mask = s.size == 4 ? 0xFFFFFFFFu : 0xFFu;
    // A one-byte slot is compared with the low byte of the field only.
    EXPECT_EQ(stored, GetField(r, f) & mask) << s.field;
  }
  EXPECT_EQ(bytes[82 + 40], r.skills[40]);
  EXPECT_EQ(bytes[42 + 12], r.positions[kPosGK]);
  EXPECT_EQ(bytes[124], 0x34);  // name: UTF-16 little-endian from 124
  EXPECT_EQ(bytes[125], 0x12);
  EXPECT_EQ(std::memcmp(&bytes[246], r.shirt_name, kShirtNameBytes), 0);
  // Byte 123 follows the last skill at 82 + 40 = 122, byte 271 lies between edited_strip at 270
  // and boots_id at 272, and byte 355 follows eye_color at 354.
  for (const std::size_t pad : {std::size_t{123}, std::size_t{271}, std::size_t{355}})
    EXPECT_EQ(bytes[pad], 0) << "pad byte " << pad;
}

TEST(PlayerBlock, ParsesBackWhatItSerialised) {
  const PlayerRecord r = Distinct(6);
  PlayerRecord back = NewPlayer();
  ParsePlayerBlock(BlockOf(r), back);
  // Compares bytes and not PlayersEqual, which would overlook a lost copy flag.
  EXPECT_EQ(BlockOf(back), BlockOf(r));
  EXPECT_EQ(back.player_id, 0u) << "player_id is not part of the block";
  EXPECT_EQ(back.listed, 1);
}

TEST(PlayerBlock, ParsedTextsAreAlwaysTerminated) {
  std::array<uint8_t, kPlayerBlockSize> bytes;
  // No byte is zero, so the terminators found below can only have been put there by
  // ParsePlayerBlock. Each takes the last place of its array, which leaves one character less than
  // the array holds.
  bytes.fill(0x41);
  PlayerRecord r = NewPlayer();
  ParsePlayerBlock(bytes, r);
  EXPECT_EQ(std::u16string(r.name).size(), std::size_t(kPlayerNameUnits - 1));
  EXPECT_EQ(std::string(r.shirt_name).size(), std::size_t(kShirtNameBytes - 1));
}

}  // namespace
}  // namespace zem
