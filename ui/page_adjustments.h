// Adjusting the pages to the open file's edition: the labels, enabled rows and
// skills, skin colours, motion ranges and playing styles that differ between
// PES16 and PES21. Opening a file calls ApplyPageAdjustments after it has
// decoded the records and before it shows the first player.
#pragma once

#include <span>

namespace zem {

struct WindowState;

// What an edition changes, as data.
struct EditionPageChanges {
  bool customSkinColour;        // "Custom" is the eighth skin colour (PES16, PES17)
  bool physicalContact;         // the "Physical Contact:" row is enabled
  bool tightPossessionAggression;  // the "Tight Possession:" and "Aggression:" rows are enabled
  int lastEnabledSkill;         // check boxes 1629 .. this id are enabled; 1628: none
  // Labels 1330, 1337, 1339, 1343, 1344, 1348, 1352 in this order.
  const wchar_t* abilityLabels[7];
  bool wideMotionRanges;        // the PES20/PES21 motion ranges
  std::span<const wchar_t* const> playingStyles;
};

// The changes of edition 16..21; editions outside that range get the base state.
EditionPageChanges PageChangesOf(int edition);

// The three playing-style lists: A is the creation list (PES16-PES18), B is
// PES19's, C is PES20's and PES21's.
std::span<const wchar_t* const> PlayingStyleListA();
std::span<const wchar_t* const> PlayingStyleListB();
std::span<const wchar_t* const> PlayingStyleListC();

// Puts the pages into the base state, then applies the edition's changes, so
// that nothing of the previous file's edition survives.
void ApplyPageAdjustments(const WindowState& window, int edition);

}  // namespace zem
