// Creation of the main window's controls and of its three pages from the
// catalogue, in four steps that run in this order.
#pragma once

namespace zem {

struct App;

// The main-window controls, the tab control included (kept in tabControl).
void CreateMainWindowControls(App& app);
// The pages: child dialogs of the tab control on its display area, each with
// its controls; the appearance and team pages start hidden.
void CreateStatsPage(App& app);
void CreateAppearancePage(App& app);
void CreateTeamPage(App& app);

}  // namespace zem
