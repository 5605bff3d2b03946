// The window side of the bulk editing tools: the tier preset buttons, "Set
// Stats to:", the modeless set, bump, copy and swap dialogs, the flag tools
// of the "&Team" menu, the FPC toggle and the database fix.
#pragma once

#include <windows.h>

#include <cstdint>

namespace zem {

struct App;
enum class Tier : uint8_t;
enum class FlagTool : uint8_t;

// Buttons 1105 .. 1107 and 1143: control texts only.
void TierPresetButton(App& app, Tier tier);
void SetStatsButton(App& app);

// Commands 40028, 40030, 40031 and 40032: each opens its modeless dialog,
// unless it is open already (the copy and swap dialogs also need players).
void OpenSetStatsDialog(App& app);
void OpenBumpStatsDialog(App& app);
void OpenCopyStatsDialog(App& app);
void OpenSwapStatsDialog(App& app);

// Commands 40040 .. 40043 (need players), 40029 (controls only) and 40051.
void FlagToolCommand(App& app, FlagTool tool);
void ToggleFpcCommand(App& app);
void FixDatabaseCommand(App& app);

// Gives an open tool dialog its keyboard navigation (Tab, Enter, Esc);
// returns whether the message was its.
bool RouteToolDialogMessage(App& app, MSG& msg);

}  // namespace zem
