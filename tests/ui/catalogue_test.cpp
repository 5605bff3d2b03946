// The controls of the main window and its pages as they must be created: id,
// class, text, design rectangle and style on their own page, creation order,
// ranges, items, limits and initial state.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "harness.h"
#include "ui/behaviours.h"
#include "ui/ids.h"
#include "ui/page_adjustments.h"
#include "ui/view_binding.h"

namespace zem::test {
namespace {

// The kinds of control, as the window system must see them: class, and
// the style bits under a mask.
struct Kind {
  // Compared after both sides are lowercased, so the capitals here need not match the registered
  // class name.
  const wchar_t* className;
  // The style word is ANDed with this mask before it is compared, so a bit named here but absent
  // from style must be clear in the window, and a bit outside the mask goes unchecked. Style must
  // be a subset of the mask, or no window could match.
  DWORD mask;
  DWORD style;
  // Zero means no extended style is checked. Otherwise one matching bit is enough, unlike the
  // exact comparison of style under its mask.
  DWORD exStyle;
};
// SS_SIMPLE draws a single line that does not wrap. SS_NOPREFIX is part of the expected style
// because without it an ampersand in a caption would be taken as a mnemonic mark.
const Kind kLabel{L"Static", SS_TYPEMASK | SS_NOPREFIX, SS_SIMPLE | SS_NOPREFIX, 0};
// SS_LEFT is zero, so this kind is recognised by all the type bits being clear, which is what
// tells it from kLabel. It is the kind that wraps, as the two-line captions with a line break in
// their text require.
const Kind kWrap{L"Static", SS_TYPEMASK | SS_NOPREFIX, SS_LEFT | SS_NOPREFIX, 0};
// ES_NUMBER and ES_READONLY stand in the mask but not in the style, so the edit must take letters
// as well as digits and must be writable.
const Kind kEdit{L"Edit", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER | ES_READONLY, WS_TABSTOP | ES_AUTOHSCROLL,
                 WS_EX_CLIENTEDGE};
// Same mask as kEdit with ES_NUMBER now required, so the two kinds exclude each other: one window
// cannot satisfy both.
const Kind kNumber{L"Edit", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER | ES_READONLY,
                   WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, WS_EX_CLIENTEDGE};
// A digits-only edit that must not have ES_AUTOHSCROLL. That bit is in the mask and missing from
// the style, and it is the one difference from kNumber. Without it a single-line edit takes no
// more text than fits its width.
const Kind kPlain{L"Edit", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER | ES_READONLY, WS_TABSTOP | ES_NUMBER,
                  WS_EX_CLIENTEDGE};
// ES_AUTOHSCROLL is left out of this mask, so a read-only edit passes with or without it.
const Kind kReadOnly{L"Edit", WS_TABSTOP | ES_NUMBER | ES_READONLY, WS_TABSTOP | ES_READONLY, WS_EX_CLIENTEDGE};
// (The combo hands its vertical scroll bar on to its list, which shows it when needed.)
const Kind kCombo{L"ComboBox", 0x3 | WS_TABSTOP | CBS_SORT, CBS_DROPDOWNLIST | WS_TABSTOP, 0};
// The auto variant toggles its own check mark when clicked, so a parent that merely reads the
// state needs no click handling. The type is a number in the low bits, not a set of flags, which
// is why the whole BS_TYPEMASK is compared.
const Kind kCheck{L"Button", BS_TYPEMASK | WS_TABSTOP, BS_AUTOCHECKBOX | WS_TABSTOP, 0};
// BS_RADIOBUTTON is the non-automatic type: a click notifies the parent but does not change the
// mark, so the state shown is whatever the program sets.
const Kind kRadio{L"Button", BS_TYPEMASK | WS_TABSTOP, BS_RADIOBUTTON | WS_TABSTOP, 0};
// BS_PUSHBUTTON is zero, so the check here is that all type bits are clear. A button that had
// become a default push button, type 1, would fail.
const Kind kPush{L"Button", BS_TYPEMASK | WS_TABSTOP, BS_PUSHBUTTON | WS_TABSTOP, 0};
// A group box takes no focus, so WS_GROUP is checked here in place of WS_TABSTOP. That bit marks
// where a new group begins for arrow-key movement in a dialog.
const Kind kGroup{L"Button", BS_TYPEMASK | WS_GROUP, BS_GROUPBOX | WS_GROUP, 0};
// BS_OWNERDRAW makes the button ask its parent to paint it through WM_DRAWITEM; the control draws
// no face of its own.
const Kind kSwatch{L"Button", BS_TYPEMASK | WS_TABSTOP, BS_OWNERDRAW | WS_TABSTOP, 0};
// TBS_VERT and TBS_BOTH are in the mask and not in the style, so the bar must be horizontal and
// must not have the two-sided form.
const Kind kTrack{L"msctls_trackbar32", TBS_VERT | TBS_NOTICKS | TBS_TOP | TBS_BOTH | WS_TABSTOP,
                  TBS_NOTICKS | TBS_TOP | WS_TABSTOP, 0};
// LVS_OWNERDATA makes this a virtual list: it keeps a count of items and asks its parent for their
// text. The flag cannot be switched on after creation, so a list created without it could not be
// corrected later.
const Kind kList{L"SysListView32", LVS_TYPEMASK | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_TABSTOP,
                 LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE};
// WS_EX_CONTROLPARENT lets dialog keyboard navigation go down into the pages, which are children
// of the tab control. Without it the Tab key would stop at the tab strip.
const Kind kTabs{L"SysTabControl32", TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | WS_TABSTOP,
                 TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | WS_TABSTOP, WS_EX_CONTROLPARENT};
// The four UDS bits must all be clear. In particular, UDS_AUTOBUDDY would attach this up-down to
// the control created just before it, and here it has to stand alone.
const Kind kLoneSpin{L"msctls_updown32", WS_TABSTOP | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                     WS_TABSTOP, 0};
// Just the type bits are compared, so options such as centring are left open. SS_BITMAP means the
// control shows an image handle, not text.
const Kind kPicture{L"Static", SS_TYPEMASK, SS_BITMAP, 0};

// One expected control. The tests tell kinds apart by the address in the kind field, not by its
// contents, so a row has to point at one of the constants above; a copy with equal values would
// miss the special cases for combos, edits, up-downs and trackbars.
struct Row {
  Page page;
  // Not unique. Stats and Team both use 1310, and within a page an id can repeat: Team has 1310 as
  // both "Team Colors" and "Team Data", and Appearance has 1579 as both "Sock length:" and
  // "Undershorts:". Page, id and text together identify a row.
  int id;
  const Kind* kind;
  const wchar_t* text;  // caption, an edit's initial text, a combo's selected entry
  // Position and size, not two corners. The CF trackbar at 50, 43 with size 94 by 19 is expected
  // to have its right edge at 144 and its bottom at 62.
  int x, y, w, h;       // design rectangle; a combo's includes its list
};

// A selection of the controls, since runs of similar ones are represented by some of their
// members; the creation order test below lists the ids in full. Text is compared raw, so "Cut
// Behind && Turn*" keeps both ampersands although the button draws one. Two tests walk this table,
// one for appearance and one for initial state, so a new row is held to both.
const Row kRows[] = {
    // Main window
    {Page::Main, 1108, &kLabel, L"Select team:", 20, 24, 80, 20},
    {Page::Main, 1104, &kCombo, L"ALL", 100, 20, 170, 200},
    {Page::Main, 1103, &kList, L"", 20, 50, 250, 452},
    {Page::Main, 1142, &kLoneSpin, L"", 270, 470, 20, 33},
    {Page::Main, 1105, &kPush, L"Make Gold Medal", 20, 520, 250, 26},
    {Page::Main, 1106, &kPush, L"Make Silver Medal", 20, 552, 250, 26},
    {Page::Main, 1107, &kPush, L"Make Regular", 20, 584, 110, 26},
    {Page::Main, 1143, &kPush, L"Set Stats to:", 140, 584, 80, 26},
    {Page::Main, 1144, &kNumber, L"77", 230, 585, 40, 23},
    {Page::Main, 1111, &kGroup, L"General Info", 280, 9, 240, 433},
    {Page::Main, 1112, &kLabel, L"Player name:", 291, 33, 70, 17},
    {Page::Main, 1131, &kEdit, L"", 291, 50, 219, 23},
    {Page::Main, 1113, &kLabel, L"Player ID:", 291, 82, 53, 17},
    {Page::Main, 1129, &kReadOnly, L"", 291, 99, 88, 23},
    {Page::Main, 1114, &kLabel, L"Shirt name:", 385, 82, 70, 17},
    {Page::Main, 1130, &kEdit, L"", 385, 99, 125, 23},
    {Page::Main, 1115, &kLabel, L"Team name:", 291, 131, 70, 17},
    {Page::Main, 1128, &kEdit, L"", 291, 148, 219, 23},
    {Page::Main, 1116, &kLabel, L"Team ID:", 291, 180, 70, 17},
    {Page::Main, 1126, &kReadOnly, L"", 291, 197, 88, 23},
    {Page::Main, 1117, &kLabel, L"Team abbr.:", 385, 180, 70, 17},
    {Page::Main, 1127, &kEdit, L"", 385, 197, 125, 23},
    {Page::Main, 1120, &kLabel, L"Height (cm):", 291, 232, 70, 17},
    {Page::Main, 1132, &kNumber, L"", 376, 228, 35, 23},
    {Page::Main, 1121, &kLabel, L"Weight (kg):", 291, 264, 70, 17},
    {Page::Main, 1133, &kNumber, L"", 376, 260, 35, 23},
    {Page::Main, 1122, &kLabel, L"Age:", 291, 296, 70, 17},
    {Page::Main, 1134, &kNumber, L"", 376, 292, 35, 23},
    {Page::Main, 1119, &kLabel, L"Shirt #:", 430, 232, 70, 17},
    {Page::Main, 1135, &kNumber, L"", 475, 228, 35, 23},
    {Page::Main, 1118, &kLabel, L"Nation:", 430, 264, 70, 17},
    {Page::Main, 1136, &kNumber, L"", 475, 260, 35, 23},
    {Page::Main, 1146, &kRadio, L" Is Captain", 430, 292, 85, 26},
    {Page::Main, 1137, &kCheck, L"Edited/created player", 291, 324, 193, 17},
    {Page::Main, 1123, &kLabel, L"Stronger foot:", 291, 352, 105, 17},
    {Page::Main, 1138, &kCombo, L"Right foot", 376, 348, 134, 100},
    {Page::Main, 1124, &kLabel, L"Registered pos.:", 291, 382, 105, 17},
    {Page::Main, 1139, &kCombo, L"Goalkeeper", 376, 378, 134, 120},
    {Page::Main, 1125, &kLabel, L"Playing style:", 291, 412, 105, 17},
    {Page::Main, 1140, &kCombo, L"None", 376, 408, 134, 120},
    {Page::Main, 1141, &kPicture, L"", 310, 450, 180, 180},
    {Page::Main, 1102, &kTabs, L"", 530, 4, 699, 620},
    // Stats page
    {Page::Stats, 1310, &kGroup, L"Playable Positions", 10, 5, 141, 330},
    {Page::Stats, 1311, &kLabel, L"C", 54, 24, 18, 17},
    {Page::Stats, 1312, &kLabel, L"B", 93, 24, 18, 17},
    {Page::Stats, 1313, &kLabel, L"A", 130, 24, 10, 17},
    {Page::Stats, 1314, &kLabel, L"CF", 21, 44, 31, 17},
    {Page::Stats, 1319, &kLabel, L"LMF", 21, 154, 31, 17},
    {Page::Stats, 1326, &kLabel, L"GK", 21, 308, 31, 17},
    {Page::Stats, 1201, &kTrack, L"", 50, 43, 94, 19},    // CF
    {Page::Stats, 1205, &kTrack, L"", 50, 131, 94, 19},   // AMF
    {Page::Stats, 1208, &kTrack, L"", 50, 153, 94, 19},   // LMF
    {Page::Stats, 1209, &kTrack, L"", 50, 175, 94, 19},   // RMF
    {Page::Stats, 1207, &kTrack, L"", 50, 197, 94, 19},   // CMF
    {Page::Stats, 1206, &kTrack, L"", 50, 219, 94, 19},   // DMF
    {Page::Stats, 1211, &kTrack, L"", 50, 241, 94, 19},   // LB
    {Page::Stats, 1210, &kTrack, L"", 50, 285, 94, 19},   // CB
    {Page::Stats, 1213, &kTrack, L"", 50, 307, 94, 19},   // GK
    {Page::Stats, 1327, &kGroup, L"COM Playing Styles", 10, 345, 141, 164},
    {Page::Stats, 1214, &kCheck, L"Trickster", 21, 364, 123, 17},
    {Page::Stats, 1220, &kCheck, L"Long Ranger", 21, 484, 123, 17},
    {Page::Stats, 1355, &kLabel, L"Injury Resistance:", 10, 541, 114, 17},
    {Page::Stats, 1306, &kNumber, L"1", 116, 539, 35, 20},
    {Page::Stats, 1356, &kLabel, L"Form:", 10, 565, 100, 17},
    {Page::Stats, 1304, &kNumber, L"1", 116, 563, 35, 20},
    {Page::Stats, 1328, &kGroup, L"Player Skills", 168, 5, 299, 580},
    {Page::Stats, 1601, &kCheck, L"Scissors Feint*", 323, 24, 137, 17},
    {Page::Stats, 1605, &kCheck, L"Cut Behind && Turn*", 323, 104, 137, 17},
    {Page::Stats, 1606, &kCheck, L"Scotch Move*", 323, 124, 137, 17},
    {Page::Stats, 1607, &kCheck, L"Heading", 179, 24, 137, 17},
    {Page::Stats, 1616, &kCheck, L"Outside Curler", 179, 204, 137, 17},
    {Page::Stats, 1617, &kCheck, L"Rabona*", 323, 144, 137, 17},
    {Page::Stats, 1618, &kCheck, L"Low Lofted Pass", 179, 224, 137, 17},
    {Page::Stats, 1621, &kCheck, L"GK Long Throw", 179, 284, 137, 17},
    {Page::Stats, 1622, &kCheck, L"Malicia*", 323, 164, 137, 17},
    {Page::Stats, 1623, &kCheck, L"Man Marking", 179, 304, 137, 17},
    {Page::Stats, 1628, &kCheck, L"Fighting Spirit", 179, 404, 137, 17},
    {Page::Stats, 1629, &kCheck, L"Double Touch*", 323, 184, 137, 17},
    {Page::Stats, 1631, &kCheck, L"Step on Skill*", 323, 224, 137, 17},
    {Page::Stats, 1632, &kCheck, L"Chip Shot", 179, 424, 137, 17},
    {Page::Stats, 1634, &kCheck, L"Rising Shots", 179, 464, 137, 17},
    {Page::Stats, 1635, &kCheck, L"No Look Pass*", 323, 244, 137, 17},
    {Page::Stats, 1636, &kCheck, L"High Punt Trajectory", 179, 484, 137, 17},
    {Page::Stats, 1640, &kCheck, L"Long Range Shooting", 179, 564, 137, 17},
    {Page::Stats, 1641, &kCheck, L"Through Passing", 323, 304, 137, 17},
    {Page::Stats, 1329, &kGroup, L"Ability", 484, 5, 196, 580},
    {Page::Stats, 1330, &kLabel, L"Attacking Prowess:", 495, 24, 125, 17},
    {Page::Stats, 1344, &kLabel, L"Body Control:", 495, 332, 125, 17},
    {Page::Stats, 1345, &kWrap, L"Physical Contact:", 495, 354, 125, 17},
    {Page::Stats, 1346, &kLabel, L"Jump:", 495, 376, 125, 17},
    {Page::Stats, 1354, &kLabel, L"Aggression:", 495, 552, 125, 17},
    {Page::Stats, 1592, &kWrap, L"Weak Foot\nUsage:", 323, 518, 80, 34},
    {Page::Stats, 1593, &kWrap, L"Weak Foot\nAccuracy:", 323, 548, 80, 34},
    {Page::Stats, 1300, &kNumber, L"1", 413, 526, 44, 18},
    {Page::Stats, 1302, &kNumber, L"1", 413, 556, 44, 18},
    {Page::Stats, 1250, &kNumber, L"40", 625, 22, 44, 18},
    {Page::Stats, 1280, &kNumber, L"40", 625, 352, 44, 18},
    {Page::Stats, 1298, &kNumber, L"40", 625, 550, 44, 18},
    // Appearance page
    {Page::Appearance, 1550, &kGroup, L"Visual Settings", 10, 5, 158, 103},
    {Page::Appearance, 1401, &kCheck, L"Edited Face?", 21, 24, 140, 17},
    {Page::Appearance, 1404, &kCheck, L"Edited Strip Style?", 21, 84, 140, 17},
    {Page::Appearance, 1551, &kGroup, L"Copy Settings", 10, 118, 158, 94},
    {Page::Appearance, 1405, &kCheck, L"Is a copy?", 21, 137, 140, 17},
    {Page::Appearance, 1552, &kLabel, L"Model ID:", 21, 157, 114, 17},
    {Page::Appearance, 1406, &kPlain, L"", 21, 177, 114, 23},
    {Page::Appearance, 1553, &kGroup, L"Player Physique", 10, 222, 158, 347},
    {Page::Appearance, 1554, &kLabel, L"Head length:", 21, 243, 102, 17},
    {Page::Appearance, 1567, &kLabel, L"Leg length:", 21, 529, 102, 17},
    {Page::Appearance, 1407, &kPlain, L"0", 112, 241, 44, 18},
    {Page::Appearance, 1433, &kPlain, L"0", 112, 527, 44, 18},
    {Page::Appearance, 1568, &kGroup, L"Colors", 178, 5, 184, 80},
    {Page::Appearance, 1569, &kLabel, L"Skin color:", 189, 26, 65, 17},
    {Page::Appearance, 1570, &kLabel, L"Eye color:", 189, 54, 65, 17},
    {Page::Appearance, 1435, &kCombo, L"White/Def", 256, 22, 95, 120},
    {Page::Appearance, 1436, &kCombo, L"Black", 256, 50, 95, 120},
    {Page::Appearance, 1571, &kGroup, L"Strip Style", 178, 95, 358, 234},
    {Page::Appearance, 1572, &kLabel, L"Boots ID:", 189, 116, 102, 17},
    {Page::Appearance, 1576, &kLabel, L"Color:", 415, 200, 60, 17},
    {Page::Appearance, 1578, &kLabel, L"Inners:", 390, 228, 60, 17},
    {Page::Appearance, 1579, &kLabel, L"Sock length:", 189, 256, 102, 17},
    {Page::Appearance, 1579, &kLabel, L"Undershorts:", 390, 256, 102, 17},
    {Page::Appearance, 1580, &kLabel, L"Shirttail:", 189, 284, 102, 17},
    {Page::Appearance, 1437, &kPlain, L"", 266, 112, 62, 23},
    {Page::Appearance, 1438, &kPlain, L"", 266, 140, 62, 23},
    {Page::Appearance, 1439, &kCombo, L"None", 266, 168, 105, 120},
    {Page::Appearance, 1450, &kCombo, L"None", 266, 196, 140, 120},
    {Page::Appearance, 1451, &kCombo, L"White", 455, 196, 70, 120},
    {Page::Appearance, 1452, &kCombo, L"Seasonal", 266, 224, 105, 120},
    {Page::Appearance, 1453, &kCombo, L"None", 437, 224, 88, 120},
    {Page::Appearance, 1454, &kCombo, L"Standard", 266, 252, 105, 120},
    {Page::Appearance, 1459, &kCombo, L"S: Off / W: Off", 390, 280, 135, 120},
    {Page::Appearance, 1456, &kCombo, L"Tucked", 266, 280, 105, 120},
    {Page::Appearance, 1458, &kCheck, L"Gloves?", 415, 144, 102, 17},
    {Page::Appearance, 1457, &kCheck, L"Ankle taping?", 415, 172, 102, 17},
    {Page::Appearance, 1581, &kGroup, L"Motion", 178, 339, 358, 230},
    {Page::Appearance, 1582, &kLabel, L"Hunching (dribbling):", 189, 360, 160, 17},
    {Page::Appearance, 1590, &kLabel, L"Goal celebration 2:", 189, 536, 160, 17},
    {Page::Appearance, 1500, &kPlain, L"1", 344, 358, 50, 18},
    {Page::Appearance, 1512, &kPlain, L"1", 344, 490, 50, 18},
    {Page::Appearance, 1514, &kPlain, L"0", 344, 512, 50, 18},
    {Page::Appearance, 1516, &kPlain, L"0", 344, 534, 50, 18},
    {Page::Appearance, 1518, &kPush, L"Randomize", 420, 358, 88, 26},
    {Page::Appearance, 1591, &kLabel, L"Dribbling:", 420, 392, 60, 17},
    {Page::Appearance, 1519, &kPlain, L"0", 485, 390, 40, 18},
    {Page::Appearance, 1521, &kLabel, L"Hand:", 420, 416, 35, 17},
    {Page::Appearance, 1522, &kCombo, L"Right", 465, 412, 60, 100},
    {Page::Appearance, 1599, &kGroup, L"Misc", 372, 5, 164, 80},
    {Page::Appearance, 3000, &kWrap, L"Star rating:", 385, 26, 80, 17},
    {Page::Appearance, 3003, &kWrap, L"Playing Att:", 385, 54, 80, 17},
    {Page::Appearance, 3001, &kNumber, L"0", 454, 24, 40, 18},
    {Page::Appearance, 3004, &kNumber, L"0", 454, 52, 40, 18},
    // Team page
    {Page::Team, 1310, &kGroup, L"Team Colors", 10, 5, 207, 168},
    {Page::Team, 1701, &kNumber, L"", 100, 25, 44, 18},
    {Page::Team, 1591, &kLabel, L"Color 1 Red:", 20, 27, 80, 17},
    {Page::Team, 1703, &kNumber, L"", 100, 47, 44, 18},
    {Page::Team, 1593, &kLabel, L"Color 1 Blue:", 20, 71, 80, 17},
    {Page::Team, 1720, &kSwatch, L"", 155, 31, 50, 50},
    {Page::Team, 1707, &kNumber, L"", 100, 95, 44, 18},
    {Page::Team, 1594, &kLabel, L"Color 2 Red:", 20, 97, 80, 17},
    {Page::Team, 1711, &kNumber, L"", 100, 139, 44, 18},
    {Page::Team, 1596, &kLabel, L"Color 2 Blue:", 20, 141, 80, 17},
    {Page::Team, 1721, &kSwatch, L"", 155, 101, 50, 50},
    {Page::Team, 1310, &kGroup, L"Team Data", 10, 178, 207, 70},
    {Page::Team, 1722, &kNumber, L"", 100, 198, 44, 18},
    {Page::Team, 1597, &kLabel, L"Manager ID:", 20, 200, 80, 17},
    {Page::Team, 1723, &kNumber, L"", 100, 220, 44, 18},
    {Page::Team, 1598, &kLabel, L"Stadium ID:", 20, 222, 80, 17},
};

// Window class names are case-insensitive, so both sides of a comparison go through here. The
// string is taken by value, which leaves the caller's text as it was.
std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Supplies the page part of failure traces, needed because an id alone can be ambiguous. The
// switch has no default, so a compiler can warn when a new Page lacks a case; the question mark
// covers a value outside the listed ones.
const char* PageName(Page p) {
  switch (p) {
    case Page::Main: return "main";
    case Page::Stats: return "stats";
    case Page::Appearance: return "appearance";
    case Page::Team: return "team";
  }
  return "?";
}

using Catalogue = EditorWindowTest;

// Finds the window for each row of kRows and compares it field by field. Differences found with
// EXPECT are collected across rows, while a window or rectangle that is missing ends the test at
// that row, because the checks after it would have nothing to work on.
TEST_F(Catalogue, EveryControlHasItsClassTextStyleAndDesignRectangle) {
  for (const Row& row : kRows) {
    // Names the row in any failure inside this pass of the loop. Without it a mismatch would show
    // two values and not say which control they belong to.
    SCOPED_TRACE(testing::Message() << PageName(row.page) << " " << row.id);
    // A combo shows its selected entry; look it up by id alone.
    const bool byText = row.kind != &kCombo && row.kind != &kNumber && row.kind != &kPlain && row.kind != &kEdit;
    // Controls whose text is an initial value go by id; the others also pass their text, which is
    // what separates the two labels numbered 1579 or the two group boxes numbered 1310 on the Team
    // page.
    HWND w = Control(row.page, row.id, byText ? row.text : nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Lower(ClassOf(w)), Lower(row.kind->className));
    EXPECT_EQ(TextOf(w), row.text);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
    // The mask removes unrelated bits first. For kCheck that leaves the button type and
    // WS_TABSTOP, so a visible or clipped check box compares equal to the same constant. The full
    // style is printed in hexadecimal on failure.
    EXPECT_EQ(style & row.kind->mask, row.kind->style) << std::hex << style;
    EXPECT_TRUE(style & WS_VISIBLE);
    // The guard is needed because ANDing with an exStyle of zero gives zero, which EXPECT_TRUE
    // would report as a failure for kinds that ask for nothing.
    if (row.kind->exStyle) {
      EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & row.kind->exStyle);
    }
    const std::optional<RECT> design = ControlDesignRect(w);
    // The optional is dereferenced just below, so an absent rectangle has to stop the test here.
    ASSERT_TRUE(design.has_value());
    EXPECT_EQ(design->left, row.x);
    EXPECT_EQ(design->top, row.y);
    // Height comes from the two edges. For a combo this is the height with its list open, for
    // example 200 for id 1104, and not the height of the closed box.
    EXPECT_EQ(design->bottom - design->top, row.h);
    if (row.kind == &kLoneSpin) {
      // An up-down may narrow itself to the system's arrow width.
      EXPECT_LE(design->right - design->left, row.w);
    } else {
      // Width must match exactly for the other kinds, so a control placed correctly but stretched
      // or clipped still fails.
      EXPECT_EQ(design->right - design->left, row.w);
    }
    // Controls that draw text have the interface font.
    if (row.kind != &kLoneSpin && row.kind != &kTrack && row.kind != &kPicture) {
      // Compares handles, not font properties: the control must hold the window's own uiFont, and
      // another font of the same face and size would not pass. A control that was not sent
      // WM_SETFONT answers null here.
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)), app.window.uiFont);
    }
  }
}

// Creation order is Tab order. The trackbar ids do not follow the rows.
TEST_F(Catalogue, ControlsAreCreatedInTheDesignOrder) {
  // Appends the ids from the first to the last, both included, so range(stats, 1311, 1326) adds
  // sixteen.
  auto range = [](std::vector<int>& v, int from, int to, int step = 1) {
    for (int id = from; id <= to; id += step) v.push_back(id);
  };
  // Each spin control follows its edit directly, as 1145 follows 1144. An up-down with
  // UDS_AUTOBUDDY attaches to the window before it in z-order, so moving one in this sequence
  // would change both the Tab order and the edit it drives.
  std::vector<int> mainIds = {1002, 1108, 1104, 1103, 1142, 1105, 1106, 1107, 1143, 1144, 1145, 1111,
                              1112, 1131, 1113, 1129, 1114, 1130, 1115, 1128, 1116, 1126, 1117, 1127,
                              1120, 1132, 1121, 1133, 1122, 1134, 1119, 1135, 1118, 1136, 1146, 1137,
                              1123, 1138, 1124, 1139, 1125, 1140, 1141, 1102};
  std::vector<int> stats = {1310};
  range(stats, 1311, 1326);
  // Ordered by position from top to bottom, not by number: 1208 at y 153 comes before 1209 at 175,
  // 1207 at 197 and 1206 at 219. Sorting these ids would make Tab jump about the column.
  for (int id : {1201, 1202, 1203, 1204, 1205, 1208, 1209, 1207, 1206, 1211, 1212, 1210, 1213}) stats.push_back(id);
  stats.push_back(1327);
  range(stats, 1214, 1220);
  for (int id : {1355, 1306, 1307, 1356, 1304, 1305, 1328}) stats.push_back(id);
  range(stats, 1601, 1641);
  stats.push_back(1329);
  range(stats, 1330, 1354);
  for (int id : {1592, 1593, 1300, 1301, 1302, 1303}) stats.push_back(id);
  // Edits and their up-downs alternate here, as with 1250 and 1251 or 1298 and 1299. The fifty ids
  // make twenty-five pairs, one for each label from 1330 to 1354.
  range(stats, 1250, 1299);
  std::vector<int> appearance = {1550, 1401, 1402, 1403, 1404, 1551, 1405, 1552, 1406, 1553};
  range(appearance, 1554, 1567);
  // Twenty-eight ids in edit and up-down pairs, such as 1407 with 1408 and 1433 with 1434,
  // matching the fourteen labels just added.
  range(appearance, 1407, 1434);
  // 1579 stands twice on purpose, for two labels that share the id. Ids also run out of numeric
  // order near the end, where 1459 comes before 1456 and 1458 before 1457.
  for (int id : {1568, 1569, 1570, 1435, 1436, 1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578, 1579, 1579, 1580,
                 1437, 1438, 1439, 1450, 1451, 1452, 1453, 1454, 1459, 1456, 1458, 1457, 1581}) {
    appearance.push_back(id);
  }
  range(appearance, 1582, 1590);
  range(appearance, 1500, 1517);
  for (int id : {1518, 1591, 1519, 1520, 1521, 1522, 1599, 3000, 3003, 3001, 3002, 3004, 3005}) appearance.push_back(id);
  const std::vector<int> team = {1310, 1701, 1702, 1591, 1703, 1704, 1592, 1705, 1706, 1593, 1720, 1707, 1708,
                                 1594, 1709, 1710, 1595, 1711, 1712, 1596, 1721, 1310, 1722, 1597, 1723, 1598};
  // These two counts check the expected lists themselves, not the window. A wrong bound in one of
  // the range calls is reported here as a plain number before the long list comparison fails.
  EXPECT_EQ(stats.size(), 168u);
  EXPECT_EQ(appearance.size(), 121u);

  // Collects the ids of a window's direct children in the order ChildrenOf gives them. Comparing
  // whole vectors makes an extra, missing or misplaced control fail alike.
  auto idsOf = [](HWND parent) {
    std::vector<int> ids;
    for (HWND w : ChildrenOf(parent)) ids.push_back(GetDlgCtrlID(w));
    return ids;
  };
  // The controls of the pages do not appear in this list, because they are children of the page
  // windows, which in turn are children of the tab control 1102.
  EXPECT_EQ(idsOf(main), mainIds);
  EXPECT_EQ(idsOf(app.window.statsPage), stats);
  EXPECT_EQ(idsOf(PageWindow(Page::Appearance)), appearance);
  EXPECT_EQ(idsOf(PageWindow(Page::Team)), team);
  // Has to come after the two PageWindow calls above, since the Appearance and Team pages do not
  // exist until something needs them. The page dialogs have no id of their own, hence the zeros.
  EXPECT_EQ(idsOf(app.window.tabControl), (std::vector<int>{0, 0, 0}));  // the three pages
}

// Checks the tab strip first, then that each page is a child dialog filling the area the tab
// control leaves below its tabs.
TEST_F(Catalogue, PagesAreDialogsOnTheTabDisplayArea) {
  HWND tabs = app.window.tabControl;
  ASSERT_EQ(tabs, GetDlgItem(main, kIdTabControl));
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
  const wchar_t* const kTabs[] = {L"Stats", L"Appearance", L"Team"};
  for (int i = 0; i < 3; ++i) {
    wchar_t text[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The size is in characters, counting the terminating null, so it must not exceed the length
    // of the buffer above.
    item.cchTextMax = 32;
    SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, kTabs[i]);
  }
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
  // Starts from the size of the tab control in kRows, 699 by 620, with its origin at zero because
  // pages are placed relative to their parent. TCM_ADJUSTRECT with FALSE turns this window
  // rectangle into the display area in place.
  RECT area{0, 0, 699, 620};
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  for (HWND page : {app.window.statsPage, PageWindow(Page::Appearance), PageWindow(Page::Team)}) {
    ASSERT_TRUE(IsWindow(page));
    EXPECT_EQ(GetParent(page), tabs);
    // This is the system's class name for dialog boxes.
    EXPECT_EQ(ClassOf(page), L"#32770");
    // The page needs this bit as well as the tab control: keyboard navigation descends one level
    // at a time, and a level without it would hide the controls below it.
    EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    const std::optional<RECT> design = ControlDesignRect(page);
    ASSERT_TRUE(design.has_value());
    EXPECT_TRUE(EqualRect(&*design, &area));
  }
  // Reads the page's own visible bit. IsWindowVisible would also depend on the parents being
  // shown, so a false result from it would not prove that the page itself is hidden.
  EXPECT_TRUE(GetWindowLongW(app.window.statsPage, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongW(PageWindow(Page::Appearance), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongW(PageWindow(Page::Team), GWL_STYLE) & WS_VISIBLE);
}

// Switching tabs as a click does: the old page hides before the new one shows.
TEST_F(Catalogue, TabSwitchShowsOnlyThePageOfTheSelectedTab) {
  // Indexed by tab number, so the order must match the tabs: Stats, Appearance, Team.
  HWND pages[] = {app.window.statsPage, PageWindow(Page::Appearance), PageWindow(Page::Team)};
  for (int tab : {2, 1, 0, 2}) {
    // For a tab control without button style this message also changes the selection and sends the
    // parent its change notifications, which is what makes the pages switch. TCM_SETCURSEL would
    // move the selection without them.
    SendMessageW(app.window.tabControl, TCM_SETCURFOCUS, tab, 0);
    // Checks all three pages after each step, so a page left showing behind the new one is caught.
    // The sequence 2, 1, 0, 2 leaves the first page, returns to it and leaves it again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IsWindowVisible(pages[i]) != FALSE, i == tab) << "tab " << tab;
  }
}

// Up-down ranges as set: an "up lowers" range has the larger number as its
// minimum, and 1142 keeps the control's own default.
TEST_F(Catalogue, UpDownRangesIncludingTheReversedOnes) {
  struct Range {
    Page page;
    int id;
    // In the order the control reports them, not sorted. For id 1408 the pair is 7 and -7, and
    // swapping the two would reverse the direction of its arrows.
    int minimum, maximum;
  };
  const Range kRanges[] = {
      {Page::Main, 1145, 40, 99},         {Page::Stats, 1307, 1, 4},           {Page::Stats, 1305, 1, 8},
      {Page::Stats, 1301, 1, 4},          {Page::Stats, 1303, 1, 4},           {Page::Stats, 1251, 40, 99},
      {Page::Stats, 1299, 40, 99},        {Page::Appearance, 1408, 7, -7},     {Page::Appearance, 1434, 7, -7},
      {Page::Appearance, 1501, 3, 1},     {Page::Appearance, 1503, 8, 1},      {Page::Appearance, 1505, 3, 1},
      {Page::Appearance, 1507, 8, 1},     {Page::Appearance, 1509, 6, 1},      {Page::Appearance, 1511, 16, 1},
      {Page::Appearance, 1513, 4, 1},     {Page::Appearance, 1515, 122, 0},    {Page::Appearance, 1517, 122, 0},
      {Page::Appearance, 1520, 3, 0},     {Page::Appearance, 3002, 0, 7},      {Page::Appearance, 3005, 0, 3},
      {Page::Team, 1702, 0, 63},          {Page::Team, 1712, 0, 63},
  };
  for (const Range& r : kRanges) {
    SCOPED_TRACE(testing::Message() << PageName(r.page) << " " << r.id);
    HWND spin = Control(r.page, r.id);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(Lower(ClassOf(spin)), L"msctls_updown32");
    int low = 0, high = 0;
    // The 32-bit form writes both limits through pointers as signed integers, so negative ones
    // such as -7 arrive intact.
    SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, r.minimum);
    EXPECT_EQ(high, r.maximum);
    // Attached to the edit created just before it, and sitting on its right edge.
    HWND buddy = reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0));
    ASSERT_NE(buddy, nullptr);
    // GW_HWNDPREV gives the sibling just before the up-down in z-order, which is the one
    // UDS_AUTOBUDDY picks. A control created between the two would have been taken as the buddy
    // instead.
    EXPECT_EQ(GetWindow(spin, GW_HWNDPREV), buddy);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(spin, GWL_STYLE));
    const DWORD kStyles = UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
    // All four bits must be present, so the masked value is compared with the mask itself; testing
    // for non-zero would accept a single one. UDS_SETBUDDYINT writes the number into the edit, and
    // UDS_ARROWKEYS lets the arrow keys work there.
    EXPECT_EQ(style & kStyles, kStyles);
    EXPECT_TRUE(ControlDesignRect(spin).has_value());
  }
  int low = 0, high = 0;
  HWND lone = GetDlgItem(main, kIdMoveUpDown);
  SendMessageW(lone, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 100);  // the default: its up arrow reports a negative change
  EXPECT_EQ(high, 0);
  // With no buddy the control has no edit to write to, so its clicks matter only through the
  // notifications it sends.
  EXPECT_EQ(SendMessageW(lone, UDM_GETBUDDY, 0, 0), 0);
}

// The up arrow of an "up lowers" up-down decreases the number; that of a
// stat up-down increases it.
TEST_F(Catalogue, UpArrowLowersWhereTheDesignSaysSo) {
  struct Case {
    Page page;
    int edit;
    const wchar_t* before;
    const wchar_t* after;
  };
  const Case kCases[] = {
      {Page::Appearance, 1407, L"0", L"-1"},   // physique
      {Page::Appearance, 1502, L"5", L"4"},    // motion
      {Page::Appearance, 1519, L"2", L"1"},    // dribbling
      {Page::Stats, 1250, L"40", L"41"},       // ability stat
      {Page::Main, 1144, L"77", L"78"},        // "Set Stats to:" value
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.edit);
    HWND edit = Control(c.page, c.edit);
    // Gives a known start inside the range and short of its maximum, so that one step up can be
    // seen. The up-down takes its position from the text of its buddy, so setting the text is
    // enough.
    SetWindowTextW(edit, c.before);
    // Goes to the edit, not to the up-down: UDS_ARROWKEYS makes the up-down subclass its buddy and
    // act on the arrow keys there. The message is sent synchronously, so the new text is in place
    // when the call returns.
    SendMessageW(edit, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(TextOf(edit), c.after);
  }
}

// The order of entries is part of what is checked, because a selection is read and set by index.
// The first entries here are also the texts kRows expects the combos to show.
TEST_F(Catalogue, CombosHoldTheirEntriesWithTheFirstSelected) {
  struct Items {
    Page page;
    int id;
    std::vector<std::wstring> entries;
  };
  const Items kCombos[] = {
      {Page::Main, 1104, {L"ALL"}},
      {Page::Main, 1138, {L"Right foot", L"Left foot"}},
      {Page::Main, 1139, {L"Goalkeeper", L"Center Back", L"Left Back", L"Right Back", L"Defensive Midfielder",
                          L"Center Midfielder", L"Left Midfielder", L"Right Midfielder", L"Attacking Midfielder",
                          L"Left Wing Forward", L"Right Wing Forward", L"Second Striker", L"Centre Forward"}},
      {Page::Main, 1140, {L"None", L"Goal Poacher", L"Dummy Runner", L"Fox in the Box", L"Prolific Winger",
                          L"Classic No. 10", L"Hole Player", L"Box to Box", L"Anchor Man", L"The Destroyer",
                          L"Extra Frontman", L"Offensive Fullback", L"Defensive Fullback", L"Target Man",
                          L"Creative Playmaker", L"Build Up", L"Offensive Goalkeeper", L"Defensive Goalkeeper"}},
      {Page::Appearance, 1435, {L"White/Def", L"Light", L"Fair", L"Medium", L"Olive", L"Brown", L"Black", L"Custom"}},
      {Page::Appearance, 1436, {L"Black", L"Dark brown", L"Brown", L"Sable", L"Navy blue", L"Charcoal", L"Gray",
                                L"Blue", L"Sienna", L"Green", L"Violet"}},
      {Page::Appearance, 1439, {L"None", L"Right", L"Left", L"Both"}},
      {Page::Appearance, 1450, {L"None", L"Rectangle (rimless)", L"Rectangle (half frame)", L"Rectangle (full frame)",
                                L"Oval (rimless)", L"Oval (half frame)", L"Oval (full frame)", L"Round (full frame)"}},
      {Page::Appearance, 1451, {L"White", L"Black", L"Red", L"Blue", L"Yellow", L"Green", L"Pink", L"Turquoise"}},
      {Page::Appearance, 1452, {L"Seasonal", L"Short", L"Long"}},
      {Page::Appearance, 1453, {L"None", L"Normal", L"Turtleneck"}},
      {Page::Appearance, 1454, {L"Standard", L"Long", L"Short"}},
      {Page::Appearance, 1456, {L"Tucked", L"Untucked"}},
      {Page::Appearance, 1459, {L"S: Off / W: Off", L"S: Short / W: Short", L"S: Off / W: Long", L"S: Short / W: Long"}},
      {Page::Appearance, 1522, {L"Right", L"Left"}},
  };
  for (const Items& c : kCombos) {
    SCOPED_TRACE(c.id);
    HWND combo = Control(c.page, c.id);
    ASSERT_NE(combo, nullptr);
    std::vector<std::wstring> entries;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // CB_GETLBTEXT takes no buffer size, so the buffer must hold the longest entry and its null.
      // The longest expected one has 22 characters; a much longer entry would need a larger array.
      wchar_t buf[64] = {};
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
      entries.push_back(buf);
    }
    // Compares number, spelling and order at once. "Right foot" before "Left foot" would be
    // reversed if the combo sorted its list.
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  }
}

// Checks text limits from the table below first, then uses kRows to check that boxes are
// unchecked, trackbars are at zero and controls are enabled.
TEST_F(Catalogue, EditsAcceptTheirLengthsAndOtherControlsStartClear) {
  struct Limit {
    Page page;
    int id;
    int characters;  // 0: the edit's own limit
  };
  const Limit kLimits[] = {
      {Page::Main, 1144, 2},  {Page::Main, 1127, 3},  {Page::Main, 1132, 3},  {Page::Main, 1133, 3},
      {Page::Main, 1134, 2},  {Page::Main, 1135, 3},  {Page::Main, 1136, 3},  {Page::Main, 1131, 0},
      {Page::Main, 1130, 0},  {Page::Stats, 1306, 1}, {Page::Stats, 1304, 1}, {Page::Stats, 1300, 1},
      {Page::Stats, 1302, 1}, {Page::Stats, 1250, 2}, {Page::Stats, 1298, 2}, {Page::Appearance, 1406, 0},
      {Page::Appearance, 1407, 0}, {Page::Appearance, 1500, 0}, {Page::Appearance, 3001, 1},
      {Page::Appearance, 3004, 1}, {Page::Team, 1701, 2}, {Page::Team, 1711, 2}, {Page::Team, 1722, 0},
      {Page::Team, 1723, 0},
  };
  // An edit that has had no limit set, used to learn the default from the system instead of
  // writing it as a constant. It is created without WS_VISIBLE and destroyed before the checks, so
  // it does not stay among the main window's children.
  HWND unlimited = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, main, nullptr, nullptr, nullptr);
  const LRESULT ownLimit = SendMessageW(unlimited, EM_GETLIMITTEXT, 0, 0);
  DestroyWindow(unlimited);
  for (const Limit& l : kLimits) {
    // Zero in the table selects the default measured above: 1131 must report ownLimit, while 1127
    // must report 3.
    EXPECT_EQ(SendMessageW(Control(l.page, l.id), EM_GETLIMITTEXT, 0, 0), l.characters ? l.characters : ownLimit)
        << l.id;
  }
  for (const Row& row : kRows) {
    // Passes the text for each row, so of two controls with the same id on a page both get
    // checked.
    HWND w = Control(row.page, row.id, row.text);
    if (row.kind == &kCheck || row.kind == &kRadio) {
      EXPECT_EQ(SendMessageW(w, BM_GETCHECK, 0, 0), BST_UNCHECKED) << row.id;
    }
    if (row.kind == &kTrack) {
      EXPECT_EQ(SendMessageW(w, TBM_GETPOS, 0, 0), 0) << row.id;
      EXPECT_EQ(SendMessageW(w, TBM_GETRANGEMIN, 0, 0), 0) << row.id;
      // Three positions, 0 to 2, for the three headings above the bars: C, B and A stand at x 54,
      // 93 and 130 over a bar that runs from 50 to 144. The starting position 0 is therefore the
      // one under C.
      EXPECT_EQ(SendMessageW(w, TBM_GETRANGEMAX, 0, 0), 2) << row.id;
    }
    // IsWindowEnabled is false for a null handle, so a row whose control was not found fails here
    // too.
    EXPECT_TRUE(IsWindowEnabled(w)) << row.id;
  }
}

// The appearance and team pages are created when something first needs them.
// Until then a read through the view mirror finds what a control will be
// created with; a look-up by id creates the page (hidden, as it would have
// been), whose controls the mirror then asks.
TEST_F(Catalogue, AControlOfAPageNotCreatedYetIsReachedThroughTheMirrorOrItsPage) {
  // The rest of the test depends on this start: if creating the main window had already created
  // the pages, the first reads would be answered by real controls and prove nothing about the
  // mirror.
  ASSERT_EQ(app.window.appearancePage, nullptr);
  ASSERT_EQ(app.window.teamPage, nullptr);
  const int motion = 1500;
  const wchar_t* created = nullptr;  // what the catalogue creates the edit with
  // The zem qualifier is needed because the fixture alias Catalogue in this namespace hides the
  // function of the same name. The expected text is taken from the catalogue itself, so changing
  // the default there does not break this test.
  for (const CatalogueEntry& c : zem::Catalogue(Page::Appearance)) {
    if (c.id == motion) created = c.text;
  }
  ASSERT_NE(created, nullptr);
  // An empty default would look the same as a read that found nothing, so the check below would
  // mean little.
  ASSERT_NE(std::wstring(created), L"");
  // Used both before and after the page exists, so the same call is seen to answer from the
  // catalogue first and from the live control later. The text is widened one character at a time,
  // which suits the digits used here.
  const auto read = [&] {
    const ControlValue v = ReadControl(app.window, ViewPage::Appearance, motion, ValueKind::Text);
    return std::wstring(v.text.begin(), v.text.end());
  };
  EXPECT_EQ(read(), created);
  const ControlValue skin = ReadControl(app.window, ViewPage::Appearance, kIdSkinColourCombo, ValueKind::Selection);
  // A combo without a window must still report a selection, and hasSelection keeps a real index 0
  // apart from a result with nothing selected.
  EXPECT_TRUE(skin.hasSelection);
  EXPECT_EQ(skin.index, 0);
  // The order matters: this follows the reads and precedes the first look-up, so it shows that
  // reading alone did not create the page.
  EXPECT_EQ(app.window.appearancePage, nullptr);

  // The turning point of the test. Asking for a window handle cannot be answered from the
  // catalogue, so this call brings the page into being.
  HWND edit = ViewControl(app.window, ViewPage::Appearance, motion);
  ASSERT_NE(app.window.appearancePage, nullptr);
  EXPECT_FALSE(GetWindowLongW(app.window.appearancePage, GWL_STYLE) & WS_VISIBLE);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetParent(edit), app.window.appearancePage);
  // The real edit must start with the same text the mirror gave before, or a value would change
  // merely because its page was created.
  EXPECT_EQ(TextOf(edit), created);
  // The page's controls are bound: what the user types is what the next read finds.
  SetWindowTextW(edit, L"7");
  EXPECT_EQ(read(), L"7");

  // The same for the other late page, this time through Control. The page pointer is looked at
  // after the call because the look-up is what creates it.
  HWND manager = Control(Page::Team, kIdManagerIdEdit);
  ASSERT_NE(app.window.teamPage, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetParent(manager), app.window.teamPage);
}

TEST_F(Catalogue, ListAndLogo) {
  HWND list = GetDlgItem(main, kIdPlayerList);
  EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
  RECT client{};
  GetClientRect(list, &client);
  // The column must be as wide as the client area, which leaves out the border and any visible
  // scroll bar. A wider column would bring up a horizontal scroll bar, and a narrower one would
  // leave a strip beside the names.
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), client.right);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 0);  // one column only

  HWND logo = GetDlgItem(main, kIdLogo);
  // STM_GETIMAGE hands back the handle the control is using and does not pass on ownership, so it
  // must not be deleted here.
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(logo, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  // GetObjectW returns zero on failure, in which case bm would still hold zeros and the size
  // checks would mislead.
  ASSERT_TRUE(GetObjectW(bitmap, sizeof bm, &bm));
  // Matches the 180 by 180 rectangle of row 1141. An SS_BITMAP static normally sizes itself to its
  // image, so a bitmap of another size would alter the layout as well.
  EXPECT_EQ(bm.bmWidth, 180);
  EXPECT_EQ(bm.bmHeight, 180);
}

}  // namespace
}  // namespace zem::test
