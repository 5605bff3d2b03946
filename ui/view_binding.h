// The window side of the views: reading and writing the controls that show a
// player and its team, and mirroring a navigator step's ViewUpdate into the
// team combo, the player list and the pages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "views/control_value.h"
#include "views/navigator.h"

namespace zem {

struct App;
struct WindowState;

// The window of a page (the main window for ViewPage::Main).
HWND PageWindowOf(const WindowState& window, ViewPage page);
// The control with this id on its page, or null.
HWND ViewControl(const WindowState& window, ViewPage page, int id);

// Reads one control as `kind`. A missing control, or one of another kind,
// reads as the kind's "says nothing" value (no selection, an unmoved
// trackbar), so the stored value is kept.
ControlValue ReadControl(const WindowState& window, ViewPage page, int id, ValueKind kind);
// Writes one value into its control. A trackbar keeps the write's moved flag
// until the user moves it.
void WriteControl(const WindowState& window, const ControlWrite& write);
// Every control of the player and team views, read now.
ViewValues ReadWindowValues(const App& app);

// Marks a trackbar as moved by the user (its parent's WM_HSCROLL).
void MarkTrackbarMoved(HWND trackbar);

// Mirrors `update` in the order ViewUpdate describes: combo, renamed combo
// entries, list, renamed rows, control writes, the row selection last.
void MirrorUpdate(App& app, const ViewUpdate& update);

// Shows the appearance controls the edition has and hides those it lacks:
// star rating (3000-3002), playing attitude (3003-3005), dribbling (1591,
// 1519, 1520) and hand (1521, 1522), each group as its value control's row
// in the player view says. Showing a player applies it again, so what
// Ctrl+Shift+H changed lasts until the next player is shown.
void ApplyEditionVisibility(const WindowState& window, int edition);

// Empties list 1103 and combo 1104 (not even "ALL" remains).
void EmptyNavigator(App& app);

// The text of a row of the owner-data list (LVN_GETDISPINFO).
void FillRowText(const App& app, NMLVDISPINFOW& info);

}  // namespace zem
