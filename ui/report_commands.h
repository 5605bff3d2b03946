// The comparison of the open file with another EDIT file (command 2005) and
// the roster export (command 40050).
#pragma once

#include <windows.h>

namespace zem {

struct App;

// Commits the view, asks for B (the dialog has no owner window), shows the
// report in a modal dialog 2000, or the failure message when B cannot be
// loaded. Nothing is compared when the window, the open file or its edition
// changed while the file dialog was up.
void CompareEditsCommand(App& app);

// Writes "EDIT.tsv" into the working folder from the records as they are (no
// commit first); a file that cannot be written is reported.
void OutputRostersCommand(App& app);

// The comparison's dialog 2000; `param` of WM_INITDIALOG is the comparison's
// request (report_commands.cpp). Only button 2004 ends it, with 2004.
INT_PTR CALLBACK ComparisonDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

}  // namespace zem
