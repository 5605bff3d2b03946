// Unsaved work: whether the open file has changes that are not on disk, the
// title bar that shows it, and the question asked before they would be lost.
#pragma once

#include <string>

namespace zem {

struct App;

// A record differs from what the file held at the open or the last successful
// save, or the pages hold an edit that a commit would store. No file: false.
bool HasUnsavedChanges(App& app);

// "NAME* - <program title>" while unsaved, "NAME - <program title>" while a
// file is open, the program's title alone without one.
std::wstring MainWindowTitleNow(App& app);
// Sets the main window's title to MainWindowTitleNow when it differs.
void RefreshTitle(App& app);
// Posts one RefreshTitleMessage (none while one is on its way): the title
// follows after whatever is being handled now has finished.
void ScheduleTitleRefresh(App& app);

// Before the open file is closed (the window closes, Exit, another open): with
// unsaved changes asks "Save changes to NAME?" (Yes / No / Cancel). Yes saves
// through the Save command; true when the caller may go on: nothing unsaved,
// No, or Yes and the save succeeded.
bool MayDiscardOpenFile(App& app);

}  // namespace zem
