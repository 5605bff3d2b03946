// Creation of the main window's controls and of its three pages from the
// catalogue. The main window's controls and the stats page are created with
// the window; the appearance and team pages when they are first needed.
// Every control is created where the present scale puts it.
#pragma once

#include <windows.h>

#include "ui/control_catalogue.h"

namespace zem {

struct App;
struct WindowState;

// The main-window controls, the tab control included (kept in tabControl).
void CreateMainWindowControls(App& app);
// The pages: child dialogs of the tab control on its display area, each with
// its controls. The stats page, shown, after the main window's controls.
void CreateStatsPage(App& app);
// The window of a page, created hidden if it does not exist yet, with the
// open file's page adjustments, its view controls bound to the mirror and the
// shown edition's appearance controls. The main window and the stats page
// always exist; null before the tab control exists.
HWND EnsurePage(App& app, Page page);

// The controls drawn first (WindowState::drawnFirst). The labels of `parent`
// drawn into its paint DC as each will draw itself (the numbers, boxes and
// up-downs are drawn by their page, with its numbers); and the windows of all
// of them made, each where it would have been created in Z order, bound to
// the views, the numbers and boxes drawn by their page as the others.
void DrawLabelsDrawnFirst(const WindowState& w, HWND parent, HDC dc);
void MakeControlsDrawnFirst(App& app);
// Whether the control with this id on the page is one drawn first, not made yet.
bool ControlToCome(const WindowState& w, Page page, int id);

}  // namespace zem
