// The window part of the editor's state and the one object the program keeps
// for its whole run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editfile/crypter_binding.h"
#include "editfile/editor_state.h"
#include "editfile/recent_files.h"
#include "ui/seams.h"
#include "ui/view_mirror.h"
#include "views/view_text.h"

namespace zem {

struct App;
struct CatalogueEntry;

// A control of the window as it starts that its parent draws in its place
// until the control is made, with the start's first messages (FinishStart):
// the first paint does without what making it would cost. A label that no
// other control but a group box overlaps; a number or a check box of a page
// that looks as one made before it, and such a number's up-down, where an
// up-down made before it looks the same (see controls.cpp).
struct ControlDrawnFirst {
  HWND parent;
  ViewPage page;
  const CatalogueEntry* entry;
  HWND after;          // the window it follows in Z order (null: the first)
  bool afterPrevious;  // it follows the control before it in this list instead
  // A number, a box or an up-down (made beside the number just before it in
  // this list): the control made before it that it looks as. Null for a label.
  HWND model = nullptr;
  // Its page could not draw it as it looks: once made, it paints itself.
  bool drawnOtherwise = false;
};

// Handles and values that belong to the window, not to the open file. The
// window system owns the windows; this only names them.
struct WindowState {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  HWND scrollBar = nullptr;  // 1002, the horizontal scroll bar
  HWND tabControl = nullptr;  // 1102
  HWND playerList = nullptr;  // 1103
  HWND teamCombo = nullptr;  // 1104
  // The list's selected and focused rows as its notifications told them
  // (-1 for none).
  int32_t listSelected = -1;
  int32_t listFocused = -1;
  // The editor this window belongs to (set when the window is created), for
  // the code that holds only the window state and may have to create a page.
  App* owner = nullptr;
  HWND statsPage = nullptr;  // dialog 1200, tab 0
  // Dialogs 1400 (tab 1) and 1700 (tab 2) exist only once something needs
  // them (EnsurePage, controls.h): their tab is shown, or one of their
  // controls is asked for. Until then they are null.
  HWND appearancePage = nullptr;
  HWND teamPage = nullptr;
  // The tab control's display area for the design size of the tab control,
  // as it was when the window was created: every page's design rectangle.
  RECT pageDesignArea{};
  // What the page adjustments last applied (page_adjustments.h), so that a
  // page created afterwards gets the same: -1 nothing yet, 0 the base state,
  // otherwise that edition's changes on top of it.
  int pageAdjustmentEdition = -1;
  // The edition whose appearance controls ApplyEditionVisibility last showed
  // (0: none yet), for the appearance page when it is created later.
  int visibilityEdition = 0;
  HWND resultDialog = nullptr;  // modeless dialog 2000, created hidden
  // The control that had the keyboard focus when the window was last
  // deactivated; it gets the focus back when the window is activated again.
  HWND savedFocus = nullptr;
  bool titleRefreshPosted = false;  // a RefreshTitleMessage is on its way
  // Modeless tool dialogs 30000, 2111, 2113 and 2117; a command opens one
  // only while its handle names no existing window.
  HWND setStatsDialog = nullptr;
  HWND bumpStatsDialog = nullptr;
  HWND copyStatsDialog = nullptr;
  HWND swapStatsDialog = nullptr;
  // The modeless find dialog 2120 while it is open, and the last text searched
  // for (F3 searches it again, the dialog opens with it).
  HWND findDialog = nullptr;
  std::u16string lastFindText;
  HFONT uiFont = nullptr;  // the font of every control, owned; replaced when a re-layout changes its height
  int uiFontHeight = 0;
  HICON bigIcon = nullptr;  // owned: icon 1010 at 48 x 48
  HICON smallIcon = nullptr;  // owned: icon 1011 at 16 x 16
  HBITMAP logo = nullptr;  // owned: bitmap 1012 shown by picture 1141
  HBRUSH swatchBrushes[2] = {};  // owned: the last brush painted for swatch 1720 and 1721
  int32_t scrollOffset = 0;  // horizontal scroll position of the main window's content, in pixels
  // What the last re-layout pass placed the controls for; a pass for the same
  // scale, offset and font has nothing to move (a change of width only).
  float layoutScale = 0.0f;
  int32_t layoutOffset = -1;
  HFONT layoutFont = nullptr;
  // Where an up-down with a buddy places itself beside its buddy, in design
  // coordinates: left - buddy's right, top - buddy's top, its width, bottom -
  // buddy's bottom. Learnt from the first one created (0 width: not yet).
  RECT upDownBesideBuddy{};
  // The view controls and what they hold (a cache that reading the controls fills).
  ViewMirror mirror;
  // The text edits with a bound for the open file's edition, and what each takes
  // as it is typed (ApplyTextLimits).
  std::unordered_map<HWND, TextLimit> textLimits;
  int textLimitEdition = 0;  // the edition the bounds were last set for (0: none yet)
  HWND moveTooltip = nullptr;  // the tooltip of up-down 1142
  std::vector<ControlDrawnFirst> drawnFirst;  // in creation order
};

// The scale the controls are laid out for: that of the last re-layout pass,
// which the window sets before it creates its first control.
inline float LayoutScale(const WindowState& w) { return w.layoutScale > 0.0f ? w.layoutScale : 1.0f; }

// What the control behaviours and the pages hand on. The defaults are the
// editor's own verbs (commands.h); a test puts recorders in their place.
struct BehaviourActions {
  void (*shortcutKey)(App& app, UINT virtualKey);  // every key-down a behaviour passes on
  void (*trimSquad)(App& app);  // Ctrl+Shift+T in the team combo
  void (*randomizeMotion)(App& app);  // button 1518 on the appearance page
  void (*pickTeamColor)(App& app, int swatchId);  // a click on swatch 1720 or 1721
  void (*teamColorEdited)(App& app, int editId);  // a change of colour edit 1701 .. 1711
  // The brush that paints a swatch; null leaves the default drawing.
  HBRUSH (*swatchBrush)(App& app, int swatchId, HDC dc);
};

BehaviourActions DefaultBehaviourActions();

// The editor: one instance for the program's life, attached to the main
// window (GWLP_USERDATA) and to every control behaviour, and passed to the
// functions that need it. The open file's state (EditorState: edition,
// records, navigation) joins it here.
struct App {
  EditorState state;       // the open file and its navigation
  CrypterLibrary crypter;  // bound at start-up for the whole run
  WindowState window;
  UiSeams seams = Win32Seams();
  BehaviourActions actions = DefaultBehaviourActions();
  // The files opened last, as the File menu lists them, and the settings file
  // that keeps them between runs (none: they are kept for this run only).
  RecentFiles recentFiles;
  std::filesystem::path recentFilesPath;
};

}  // namespace zem
