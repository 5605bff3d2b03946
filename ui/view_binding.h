// The window side of the views: reading and writing the controls that show a
// player and its team, and mirroring a navigator step's ViewUpdate into the
// team combo, the player list and the pages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "views/control_value.h"
#include "views/navigator.h"
#include "views/view_text.h"

namespace zem {

struct App;
struct WindowState;

// The window of a page (the main window for ViewPage::Main); null for a page
// not created yet.
HWND PageWindowOf(const WindowState& window, ViewPage page);
// The window of a page, created first if it does not exist yet.
HWND EnsurePageWindow(WindowState& window, ViewPage page);
// The control with this id on its page, or null. A page not created yet is
// created first.
HWND ViewControl(WindowState& window, ViewPage page, int id);

// Finds every control of the player and team views once the main window's
// controls exist (see ViewMirror); until then reads and writes ask the
// controls directly. The controls of a page created later are found when it
// is created (BindPageControls): meanwhile writes to them wait in the mirror
// as for any hidden page, and a read finds what the control will be created
// with, without creating the page.
void BindViewControls(WindowState& window);
void BindPageControls(WindowState& window, ViewPage page);
// A control just created on its page (the main window's or a tab's): found
// by its id from then on without asking the window system. Of controls that
// share an id, the first created is the one kept, as GetDlgItem would find it.
void NoteCreatedControl(WindowState& window, ViewPage page, int id, HWND control);
// Forgets what the view controls hold: the next read asks each of them. For
// code that sets them other than through WriteControl.
void ForgetViewValues(WindowState& window);
// A control's change notification (WM_COMMAND or WM_HSCROLL from it): what it
// holds is asked again at the next read; `moved` marks a trackbar as moved by
// the user. The notification of a write of WriteControl's own is ignored.
void NoteControlChanged(WindowState& window, HWND control, bool moved);

// Puts the written values that waited for the page into its controls (the
// page is created first if it does not exist yet); the window calls it just
// before it shows the page.
void ShowPageValues(WindowState& window, ViewPage page);

// Reads one control as `kind`. A missing control, or one of another kind,
// reads as the kind's "says nothing" value (no selection, an unmoved
// trackbar), so the stored value is kept.
ControlValue ReadControl(WindowState& window, ViewPage page, int id, ValueKind kind);
// Writes one value into its control, when it holds another; into a control of
// a page that is not shown, once the page is shown (reads return the value at
// once). A trackbar keeps the write's moved flag until the user moves it.
// Every write into a view control goes through here (or is followed by
// ForgetViewValues).
void WriteControl(WindowState& window, const ControlWrite& write);
// The text a window holds.
std::u16string WindowText(HWND w);
// Every control of the player and team views: what they hold now.
ViewValues ReadWindowValues(App& app);

// Mirrors `update` in the order ViewUpdate describes: combo, renamed combo
// entries, list, renamed rows, control writes, the row selection last.
void MirrorUpdate(App& app, const ViewUpdate& update);
// Writes each of `writes` into its control (WriteControl).
void WriteAll(App& app, const std::vector<ControlWrite>& writes);
// Stores what the controls show into the shown player and team
// (CommitCurrentView) and mirrors what that changed.
void CommitView(App& app);
// Whether the open file has players (none before the first open).
bool PlayersLoaded(const App& app);

// Shows the appearance controls the edition has and hides those it lacks:
// star rating (3000-3002), playing attitude (3003-3005), dribbling (1591,
// 1519, 1520) and hand (1521, 1522), each group as its value control's row
// in the player view says. Showing a player applies it again, so what
// Ctrl+Shift+H changed lasts until the next player is shown.
void ApplyEditionVisibility(WindowState& window, int edition);

// Bounds every text edit of the views to what the edition stores
// (EM_LIMITTEXT, and TextLimitOf's bytes and characters as the user types or
// pastes): run when a file is opened, so the bounds follow its edition.
void ApplyTextLimits(WindowState& window, int edition);
// What the control takes as it is typed; null for a control without a bound.
const TextLimit* TextLimitOfControl(const WindowState& window, HWND control);

// Keeps WindowState's listSelected and listFocused up to date from an
// item-changed notification of the list.
void NoteListChange(WindowState& window, const NMLISTVIEW& change);
// Called just before the list itself moves its selection to `target` (a
// click, an arrow key): the selected row is unselected first, by name. A list
// of tens of thousands of rows may otherwise search every row for the
// selection it must clear, which some list implementations do slowly.
void UnselectBeforeListMove(App& app, int32_t target);
// The row an arrow, Home or End key moves the list's focus to, or -1.
int32_t ListKeyTarget(const App& app, UINT key);

// Empties list 1103 and combo 1104 (not even "ALL" remains).
void EmptyNavigator(App& app);

// The text of a row of the owner-data list (LVN_GETDISPINFO).
void FillRowText(const App& app, NMLVDISPINFOW& info);

}  // namespace zem
