// The six editions an EDIT file can be (PES16 to PES21) and what each one
// holds: one row per edition, and the named questions that the codecs, the
// crypter binding, the views, the page adjustments and the sample files ask
// of it. Where a file keeps its tables is the edition's layout
// (editfile/edition_layout.h); how its entries pack the fields are the codec
// tables.
#pragma once

#include <cstdint>
#include <span>

#include "model/player_record.h"

namespace zem {

inline constexpr int kFirstEdition = 16;
inline constexpr int kLastEdition = 21;
inline constexpr int kEditionCount = kLastEdition - kFirstEdition + 1;

constexpr bool IsEdition(int edition) { return edition >= kFirstEdition && edition <= kLastEdition; }

enum class CrypterFamily { Old, New };  // the crypter entry points that open the edition's files

// One edition's row; a column left out of a row is false (or none).
struct EditionFacts {
  int edition = 0;
  CrypterFamily family = CrypterFamily::New;
  const char* key_symbol = nullptr;  // the crypter library's key object for the edition
  int skill_count = 0;               // the entry holds skills 0 .. skill_count - 1
  int play_style_count = 0;          // entries of the edition's playing-style list
  bool custom_skin_colour = false;   // skin colour 7 ("Custom") is kept
  bool physical_contact = false;     // the physical-contact ability
  bool tight_possession_aggression = false;  // the two abilities added in PES20
  bool star_rating = false;
  bool hand_attitude_dribbling = false;  // hand, playing attitude and dribbling motion
  bool more_motions = false;             // the larger motion counts of PES20 (MotionChoice)
  bool team_colours = false;             // the team entry holds the two colours
  bool manager_and_stadium = false;      // the team entry holds the manager and stadium ids
  uint16_t most_typed_shirt_number = 0xFFFF;  // a newly typed shirt number above it is stored as it
  bool saves_listed_only = false;             // a save writes only records that are changed and listed
};

inline constexpr EditionFacts kEditions[kEditionCount] = {
    {.edition = 16, .family = CrypterFamily::Old, .key_symbol = "MasterKeyPes16", .skill_count = 28,
     .play_style_count = 18, .custom_skin_colour = true, .most_typed_shirt_number = 231, .saves_listed_only = true},
    {.edition = 17, .family = CrypterFamily::Old, .key_symbol = "MasterKeyPes17", .skill_count = 28,
     .play_style_count = 18, .custom_skin_colour = true, .physical_contact = true, .team_colours = true,
     .most_typed_shirt_number = 231},
    {.edition = 18, .family = CrypterFamily::New, .key_symbol = "MasterKeyPes18", .skill_count = 28,
     .play_style_count = 18, .physical_contact = true, .team_colours = true, .most_typed_shirt_number = 231},
    {.edition = 19, .family = CrypterFamily::New, .key_symbol = "MasterKeyPes19", .skill_count = 39,
     .play_style_count = 22, .physical_contact = true, .star_rating = true, .team_colours = true,
     .manager_and_stadium = true},
    {.edition = 20, .family = CrypterFamily::New, .key_symbol = "MasterKeyPes20", .skill_count = kSkillCount,
     .play_style_count = 22, .physical_contact = true, .tight_possession_aggression = true, .star_rating = true,
     .hand_attitude_dribbling = true, .more_motions = true, .team_colours = true, .manager_and_stadium = true},
    {.edition = 21, .family = CrypterFamily::New, .key_symbol = "MasterKeyPes21", .skill_count = kSkillCount,
     .play_style_count = 22, .physical_contact = true, .tight_possession_aggression = true, .star_rating = true,
     .hand_attitude_dribbling = true, .more_motions = true, .team_colours = true, .manager_and_stadium = true},
};
static_assert([] {
  for (int i = 0; i < kEditionCount; ++i) {
    if (kEditions[i].edition != kFirstEdition + i) return false;
  }
  return true;
}(), "one row per edition, in order");

// The row of an edition 16..21; null for any other number.
constexpr const EditionFacts* EditionFactsOf(int edition) {
  return IsEdition(edition) ? &kEditions[edition - kFirstEdition] : nullptr;
}

// The named questions; every one answers 0 or false outside 16..21.
constexpr int SkillCountOf(int edition) { return IsEdition(edition) ? EditionFactsOf(edition)->skill_count : 0; }
constexpr int PlayStyleCount(int edition) {
  return IsEdition(edition) ? EditionFactsOf(edition)->play_style_count : 0;
}
// Whether the edition keeps the custom skin colour 7 (PES16 and PES17). The
// later editions have none: their codecs and views turn it into 0.
constexpr bool KeepsCustomSkinColour(int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->custom_skin_colour;
}
constexpr bool HoldsPhysicalContact(int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->physical_contact;
}
constexpr bool HoldsTightPossessionAndAggression(int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->tight_possession_aggression;
}
constexpr bool HoldsStarRating(int edition) { return IsEdition(edition) && EditionFactsOf(edition)->star_rating; }
constexpr bool HoldsHandAttitudeAndDribbling(int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->hand_attitude_dribbling;
}
constexpr bool HoldsTeamColours(int edition) { return IsEdition(edition) && EditionFactsOf(edition)->team_colours; }
constexpr bool HoldsManagerAndStadium(int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->manager_and_stadium;
}
constexpr uint16_t MostTypedShirtNumber(int edition) {
  return IsEdition(edition) ? EditionFactsOf(edition)->most_typed_shirt_number : uint16_t{0xFFFF};
}
constexpr bool SavesListedOnly(int edition) { return IsEdition(edition) && EditionFactsOf(edition)->saves_listed_only; }
// True for the editions opened with the Old crypter entry points (16, 17).
constexpr bool UsesOldCrypterApi(int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->family == CrypterFamily::Old;
}
// "MasterKeyPes16" .. "MasterKeyPes21"; null outside 16..21.
constexpr const char* KeySymbolOf(int edition) {
  return IsEdition(edition) ? EditionFactsOf(edition)->key_symbol : nullptr;
}

// The motions of a player, in the order of their edits on the appearance
// page, and how many each offers. Zero-based fields store motion k as k - 1;
// the celebrations store the motion's own number, and 0 as well.
struct MotionChoice {
  PlayerField field;
  bool zero_based;
  uint8_t count;            // before PES20
  uint8_t count_more;       // in the editions with more_motions
};
inline constexpr MotionChoice kMotionChoices[] = {
    {PlayerField::hunch_drib_motion, true, 3, 5},    {PlayerField::arm_drib_motion, true, 8, 10},
    {PlayerField::hunch_run_motion, true, 3, 5},     {PlayerField::arm_run_motion, true, 8, 10},
    {PlayerField::corner_kick_motion, true, 6, 10},  {PlayerField::free_kick_motion, true, 16, 20},
    {PlayerField::penalty_kick_motion, true, 4, 7},  {PlayerField::celebration1, false, 122, 162},
    {PlayerField::celebration2, false, 122, 162},
};
constexpr int MotionCountOf(const MotionChoice& m, int edition) {
  return IsEdition(edition) && EditionFactsOf(edition)->more_motions ? m.count_more : m.count;
}
// The largest value the field stores for the edition.
constexpr int MostStoredMotion(const MotionChoice& m, int edition) {
  return MotionCountOf(m, edition) - (m.zero_based ? 1 : 0);
}

}  // namespace zem
