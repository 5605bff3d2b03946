// Resource ids shared by zemEditor.rc and the C++ code. The numbers are fixed:
// other parts of the program and saved habits (the shortcuts) name them.
#pragma once

// Menu, icons, bitmap
#define IDR_MAIN_MENU 102
#define IDI_APP 1010
#define IDI_APP_SMALL 1011
#define IDB_LOGO 1012

// Menu commands: File
#define IDM_EXIT 40001
#define IDM_OPEN_LATEST 40002  // Ctrl+O, not in the menu: opens a PES21 file
#define IDM_SAVE 40003
#define IDM_LOAD_16 40004
#define IDM_LOAD_17 40005
#define IDM_LOAD_18 40006
#define IDM_LOAD_19 40007
#define IDM_LOAD_20 40008
#define IDM_LOAD_21 40009
// The recent files, added below "E&xit" at run time: entry k (from 0) is
// IDM_RECENT_FILE_1 + k, one id for each of kRecentFileCount entries.
#define IDM_RECENT_FILE_1 40090
// Player
#define IDM_SET_ALL_STATS 40028
#define IDM_TOGGLE_FPC 40029
#define IDM_BUMP_ALL_STATS 40030
#define IDM_COPY_STATS 40031
#define IDM_SWAP_STATS 40032
#define IDM_FIND_PLAYER 40033  // Ctrl+Shift+F
#define IDM_FIND_NEXT 40034    // F3, not in the menu: the next match of the last text
#define IDM_REVERT_PLAYER 40035
// Team
#define IDM_CLEAR_VISUAL_FLAGS 40040
#define IDM_SET_EDITED_FLAG 40041
#define IDM_SET_FPC_INVISIBLE 40042
#define IDM_REMOVE_FPC_INVISIBLE 40043
#define IDM_SAVE_SQUAD 40044
#define IDM_LOAD_SQUAD 40045
#define IDM_REVERT_TEAM 40046
// Database
#define IDM_CHECK_CURRENT_TEAM 2002
#define IDM_CHECK_SELECTED_TEAMS 2003
#define IDM_COMPARE_EDITS 2005
#define IDM_OUTPUT_ROSTERS 40050
#define IDM_FIX_DATABASE 40051

// Page dialogs (empty templates; their controls are created in code)
#define IDD_STATS_PAGE 1200
#define IDD_APPEARANCE_PAGE 1400
#define IDD_TEAM_PAGE 1700

// Tool dialogs
#define IDD_RESULT 2000
#define IDD_SELECT_TEAMS 2100
#define IDD_BUMP_STATS 2111
#define IDD_COPY_STATS 2113
#define IDD_SWAP_STATS 2117
#define IDD_FIND_PLAYER 2120
#define IDD_IMPORT_SQUAD 2200
#define IDD_SET_STATS 30000

// Controls of the tool dialogs
#define IDC_DIALOG_LABEL 1001
#define IDC_RESULT_TEXT 2001
#define IDC_RESULT_BUTTON 2004
#define IDC_TEAM_LIST 2101
#define IDC_COPY_SOURCE 2114
#define IDC_COPY_DESTINATION 2115
#define IDC_SWAP_FIRST 2118
#define IDC_SWAP_SECOND 2119
#define IDC_FIND_TEXT 2121
#define IDC_IMPORT_GAMEPLAY 2201
#define IDC_IMPORT_AESTHETIC 2202
#define IDC_DIALOG_OK 30001
#define IDC_DIALOG_CANCEL 30002
#define IDC_STAT_VALUE 30003
#define IDC_STAT_SPIN 30004
