// Control ids and private messages of the main window and its three pages.
// The numbers are fixed; controls are always looked up by id on their own
// page (some ids are used on more than one page). The full list of controls is
// the catalogue (control_catalogue.cpp); the ids named here are the ones the
// code refers to.
#pragma once

#include <windows.h>

namespace zem {

// Main window
inline constexpr int kIdScrollBar = 1002;
inline constexpr int kIdTabControl = 1102;
inline constexpr int kIdPlayerList = 1103;
inline constexpr int kIdTeamCombo = 1104;
inline constexpr int kIdGoldPresetButton = 1105;
inline constexpr int kIdSilverPresetButton = 1106;
inline constexpr int kIdRegularPresetButton = 1107;
inline constexpr int kIdSetStatsButton = 1143;  // "Set Stats to:" the value of edit 1144
inline constexpr int kIdSetStatsEdit = 1144;
inline constexpr int kIdStyleCombo = 1140;
inline constexpr int kIdLogo = 1141;
inline constexpr int kIdMoveUpDown = 1142;

// Stats page
inline constexpr int kIdFirstPositionTrackbar = 1201;  // "CF", the page's first control
inline constexpr int kIdPhysicalContactEdit = 1280;
inline constexpr int kIdPhysicalContactSpin = 1281;
inline constexpr int kIdTightPossessionEdit = 1296;
inline constexpr int kIdTightPossessionSpin = 1297;
inline constexpr int kIdAggressionEdit = 1298;
inline constexpr int kIdAggressionSpin = 1299;
inline constexpr int kIdAttackingLabel = 1330;
inline constexpr int kIdSwerveLabel = 1337;
inline constexpr int kIdDefensiveLabel = 1339;
inline constexpr int kIdExplosiveLabel = 1343;
inline constexpr int kIdBodyControlLabel = 1344;
inline constexpr int kIdPhysicalContactLabel = 1345;
inline constexpr int kIdGoalkeepingLabel = 1348;
inline constexpr int kIdCoverageLabel = 1352;
inline constexpr int kIdTightPossessionLabel = 1353;
inline constexpr int kIdAggressionLabel = 1354;
inline constexpr int kIdFirstNewSkill = 1629;  // "Double Touch*": skills 1629.. exist from PES19 on
inline constexpr int kIdLastPes19Skill = 1639;
inline constexpr int kIdLastSkill = 1641;

// Appearance page
inline constexpr int kIdEditedFaceCheck = 1401;  // the page's first control
inline constexpr int kIdSkinColourCombo = 1435;
inline constexpr int kIdRandomizeButton = 1518;

// Team page
inline constexpr int kIdFirstColourEdit = 1701;  // colour edits 1701, 1703, .. 1711; the page's first control
inline constexpr int kIdLastColourEdit = 1711;
inline constexpr int kIdColour1Swatch = 1720;
inline constexpr int kIdColour2Swatch = 1721;

// Private messages. The list posts FitColumnMessage to itself after a size
// change; the main window sends RelayoutMessage to every descendant with a
// pointer to the float scale in lParam.
inline constexpr UINT kFitColumnMessage = 5000;
inline constexpr UINT kRelayoutMessage = 5001;

}  // namespace zem
