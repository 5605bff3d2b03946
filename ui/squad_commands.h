// Commands 40044 "&Save squad" and 40045 "&Load squad": a team's squad to a
// squad settings file and back, with dialog 2200 choosing what an import takes.
#pragma once

#include <windows.h>

#include "views/navigator.h"

namespace zem {

struct App;

// The export of the team chosen in the team combo: the on-screen edits are
// stored first, the save dialog proposes the team's abbreviation. A file that
// cannot be written is named in an "Error!" box; an older file there stays.
void ExportSquad(App& app, HWND owner);

// The import onto the team chosen in the team combo: a file that is no squad
// settings file is refused with the "Version Error!" box before anything
// changes; dialog 2200 chooses the settings groups. The on-screen edits are
// discarded: the pages show the stored records again.
void ImportSquad(App& app, HWND owner);

// Dialog 2200; its parameter is the EditorState whose importGameplay and
// importAesthetic it shows and, with "&OK", stores.
INT_PTR CALLBACK ImportOptionsDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

// After an import: every row's text again, the first row shown and selected.
ViewUpdate ShowImportedSquad(EditorState& st);

}  // namespace zem
