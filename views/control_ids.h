// The ids of the controls that the code refers to, on the main window and its
// three pages. The numbers are fixed; a control is always looked up by id on
// its own page (some ids are used on more than one page). The full list of
// controls, labels and group boxes included, is the catalogue
// (ui/control_catalogue.cpp). Portable: the views name their controls with
// these as the window does.
#pragma once

namespace zem {

// --- Main window --------------------------------------------------------------
inline constexpr int kIdScrollBar = 1002;
inline constexpr int kIdTabControl = 1102;
inline constexpr int kIdPlayerList = 1103;
inline constexpr int kIdTeamCombo = 1104;
inline constexpr int kIdGoldPresetButton = 1105;
inline constexpr int kIdSilverPresetButton = 1106;
inline constexpr int kIdRegularPresetButton = 1107;
inline constexpr int kIdTeamIdEdit = 1126;  // read-only
inline constexpr int kIdTeamAbbrEdit = 1127;
inline constexpr int kIdTeamNameEdit = 1128;
inline constexpr int kIdPlayerIdEdit = 1129;  // read-only
inline constexpr int kIdShirtNameEdit = 1130;
inline constexpr int kIdPlayerNameEdit = 1131;
inline constexpr int kIdHeightEdit = 1132;
inline constexpr int kIdWeightEdit = 1133;
inline constexpr int kIdAgeEdit = 1134;
inline constexpr int kIdShirtNumberEdit = 1135;
inline constexpr int kIdNationEdit = 1136;
inline constexpr int kIdEditedPlayerCheck = 1137;
inline constexpr int kIdStrongFootCombo = 1138;
inline constexpr int kIdRegisteredPositionCombo = 1139;
inline constexpr int kIdStyleCombo = 1140;
inline constexpr int kIdLogo = 1141;
inline constexpr int kIdMoveUpDown = 1142;
inline constexpr int kIdSetStatsButton = 1143;  // "Set Stats to:" the value of edit 1144
inline constexpr int kIdSetStatsEdit = 1144;
inline constexpr int kIdCaptainButton = 1146;

// --- Stats page ---------------------------------------------------------------
// Trackbars 1201 .. 1213 in the record's position order ("CF" first, the
// page's first control).
inline constexpr int kIdFirstPositionTrackbar = 1201;
inline constexpr int kIdFirstComStyleCheck = 1214;  // 1214 .. 1220
// The 25 ability rows: edit 1250 + 2k with its up-down 1251 + 2k, label 1330 + k.
inline constexpr int kIdFirstAbilityEdit = 1250;
inline constexpr int kIdLastAbilityEdit = 1298;
inline constexpr int kAbilityRowCount = (kIdLastAbilityEdit - kIdFirstAbilityEdit) / 2 + 1;
inline constexpr int kIdFirstAbilityLabel = 1330;
inline constexpr int kIdWeakFootUseEdit = 1300;
inline constexpr int kIdWeakFootAccuracyEdit = 1302;
inline constexpr int kIdFormEdit = 1304;
inline constexpr int kIdInjuryResistanceEdit = 1306;
inline constexpr int kIdAttackingLabel = 1330;
inline constexpr int kIdSwerveLabel = 1337;
inline constexpr int kIdDefensiveLabel = 1339;
inline constexpr int kIdExplosiveLabel = 1343;
inline constexpr int kIdBodyControlLabel = 1344;
inline constexpr int kIdPhysicalContactLabel = 1345;
inline constexpr int kIdGoalkeepingLabel = 1348;
inline constexpr int kIdCoverageLabel = 1352;
// Skill check boxes 1601 + k for skill k.
inline constexpr int kIdFirstSkillCheck = 1601;
inline constexpr int kIdLastSkill = 1641;

// --- Appearance page ----------------------------------------------------------
inline constexpr int kIdEditedFaceCheck = 1401;  // the page's first control
inline constexpr int kIdEditedHairCheck = 1402;
inline constexpr int kIdEditedPhysiqueCheck = 1403;
inline constexpr int kIdEditedStripCheck = 1404;
inline constexpr int kIdIsCopyCheck = 1405;
inline constexpr int kIdModelIdEdit = 1406;
// Physique edits 1407 + 2k with their up-downs 1408 + 2k, k = 0 .. 13.
inline constexpr int kIdFirstPhysiqueEdit = 1407;
inline constexpr int kIdSkinColourCombo = 1435;
inline constexpr int kIdEyeColourCombo = 1436;
inline constexpr int kIdBootsIdEdit = 1437;
inline constexpr int kIdGlovesIdEdit = 1438;
inline constexpr int kIdWristTapingCombo = 1439;
inline constexpr int kIdGlassesStyleCombo = 1450;
inline constexpr int kIdGlassesColourCombo = 1451;
inline constexpr int kIdSleevesCombo = 1452;
inline constexpr int kIdInnersCombo = 1453;
inline constexpr int kIdSocksCombo = 1454;
inline constexpr int kIdShirttailCombo = 1456;
inline constexpr int kIdAnkleTapingCheck = 1457;
inline constexpr int kIdGlovesCheck = 1458;
inline constexpr int kIdUndershortsCombo = 1459;
// Motion edits 1500 + 2k with their up-downs 1501 + 2k, one per motion
// (kMotionChoices).
inline constexpr int kIdFirstMotionEdit = 1500;
inline constexpr int kIdRandomizeButton = 1518;
inline constexpr int kIdDribblingMotionEdit = 1519;
inline constexpr int kIdDribblingMotionSpin = 1520;
inline constexpr int kIdHandLabel = 1521;
inline constexpr int kIdHandCombo = 1522;
inline constexpr int kIdDribblingMotionLabel = 1591;
inline constexpr int kIdStarRatingLabel = 3000;
inline constexpr int kIdStarRatingEdit = 3001;
inline constexpr int kIdStarRatingSpin = 3002;
inline constexpr int kIdPlayingAttitudeLabel = 3003;
inline constexpr int kIdPlayingAttitudeEdit = 3004;
inline constexpr int kIdPlayingAttitudeSpin = 3005;

// --- Team page ----------------------------------------------------------------
// Colour edits 1701, 1703, .. 1711 (colour 1 red, green, blue, then colour 2)
// with their up-downs one above; the page's first control.
inline constexpr int kIdFirstColourEdit = 1701;
inline constexpr int kIdLastColourEdit = 1711;
inline constexpr int kIdColour1Swatch = 1720;
inline constexpr int kIdColour2Swatch = 1721;
inline constexpr int kIdManagerIdEdit = 1722;
inline constexpr int kIdStadiumIdEdit = 1723;

}  // namespace zem
