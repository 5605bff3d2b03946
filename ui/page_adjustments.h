// Adjusting the pages to the open file's edition: the labels, enabled rows and
// skills, skin colours, motion ranges and playing styles that differ between
// PES16 and PES21. Opening a file puts the pages into the base state before
// it reads the file, and applies the edition's changes after it has decoded
// the records and before it shows the first player.
#pragma once

#include "views/control_value.h"

namespace zem {

struct WindowState;

// What each edition changes is data of the views: EditionPagesOf and the
// player view's `enabled` column (views/), KeepsCustomSkinColour.

// The pages as a file of no particular edition needs them: the newer skills
// unchecked and disabled, the rows and labels of the creation state, no
// "Custom" skin colour, the creation motion ranges. Opening starts with it.
void ApplyBasePageState(WindowState& window);

// Applies the edition's changes to pages in the base state. An open calls
// ApplyBasePageState first, so that nothing of the previous file's edition
// survives.
void ApplyEditionAdjustments(WindowState& window, int edition);

// A page created after the adjustments ran gets what they last applied (the
// base state, and the edition's changes if they came after it). Nothing for
// a page they never touched.
void AdjustNewPage(WindowState& window, ViewPage page);

}  // namespace zem
