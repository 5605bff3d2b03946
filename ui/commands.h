// What reaches the main window as a command, a notification or a key, and the
// verbs that the control behaviours hand on. The navigator, the views and the
// tools give most of these their actions; until then they are reached and do
// nothing.
#pragma once

#include <windows.h>

#include <filesystem>


namespace zem {

struct App;

// WM_COMMAND of the main window: id and notification code.
void OnCommand(App& app, int id, int code);
// WM_NOTIFY of the main window.
void OnNotify(App& app, NMHDR& header);
// Opens an EDIT file of `edition` into the window (the Load commands after
// their dialog): on success the pages are adjusted to the edition, "ALL" is
// listed and the first listed player shown; on failure the message with the
// failure's code is shown and list and combo are emptied.
void OpenInWindow(App& app, const std::filesystem::path& path, int edition);
// The same for a file of an edition not known: each edition's key is tried,
// newest first, and the pages follow the edition found.
void OpenAnyEditionInWindow(App& app, const std::filesystem::path& path);
// The Save command: the save dialog, then the view committed and the file
// saved with its backup; failures are shown. True when the file was saved.
bool SaveOpenFile(App& app);
// Whether a menu command works on the open file (and is greyed while none is
// open): every command but the Load commands and Exit.
bool CommandNeedsOpenFile(int id);
// Greys or enables every item of the menu bar whose command needs an open
// file, for whether one is open now. Run when a menu opens and after an open.
void RefreshMenuState(App& app);
// A key-down on the main window itself: the shortcut table's.
void OnMainKeyDown(App& app, UINT virtualKey);

// The shortcut handler: every key-down that a control behaviour passes on.
// It reads the Ctrl and Shift states itself.
void ShortcutKey(App& app, UINT virtualKey);
// Ctrl+Shift+T in the team combo: trims the chosen team's squad to 23.
void TrimSquadCommand(App& app);
// Button 1518 "Randomize" on the appearance page.
void RandomizeMotionCommand(App& app);
// A click on swatch 1720 or 1721; a change of a colour edit 1701 .. 1711.
void PickTeamColor(App& app, int swatchId);
void TeamColorEdited(App& app, int editId);
// The brush of a swatch, or null for the default drawing.
HBRUSH SwatchBrush(App& app, int swatchId, HDC dc);

// Shows or hides the page of the tab that is selected now.
void ShowSelectedPage(App& app, bool show);
// The page of tab 0, 1 or 2, and the control that Tab from the tab strip
// focuses on it.
HWND PageOfTab(const App& app, int tab);
HWND FirstControlOfTab(const App& app, int tab);

}  // namespace zem
