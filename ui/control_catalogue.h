// The controls of the main window and its three pages, as data: id, kind,
// text, design rectangle, limits, ranges and items, in creation order. The
// creation code (controls.cpp) walks these lists; nothing here needs a window.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "views/control_value.h"

namespace zem {

// The main window and its three pages, as the views name them.
using Page = ViewPage;

enum class ControlKind {
  Label,            // "Static", one line, no "&" prefixes
  WrapLabel,        // "Static", left-aligned multi-line text, no "&" prefixes
  Edit,             // "EDIT", client edge, tab stop, automatic horizontal scroll
  NumberEdit,       // as Edit, digits only
  PlainNumberEdit,  // digits only, client edge, tab stop, no automatic scroll
  ReadOnlyEdit,     // "EDIT", client edge, tab stop, read-only
  UpDown,           // attaches to the control created just before it and writes its number there
  LoneUpDown,       // 1142: tab stop, no buddy, no other styles; only its notifications are used
  Combo,            // drop-down list (no typing), vertical scroll bar, tab stop
  CheckBox,         // automatic check box, tab stop
  RadioButton,      // not automatic: the program sets its state
  PushButton,
  GroupBox,         // starts a group
  Trackbar,         // horizontal, no ticks, thumb pointing up, tab stop
  ListView,         // the player list
  TabControl,       // owner-drawn fixed-width tabs, a control parent
  Picture,          // the logo bitmap
  Swatch,           // owner-drawn button without text, tab stop
};

struct CatalogueEntry {
  int id;
  ControlKind kind;
  const wchar_t* text = nullptr;  // caption, or an edit's initial text
  int x = 0, y = 0, w = 0, h = 0;  // design rectangle in the parent's client area; a combo's includes its list
  int limit = 0;  // characters an edit accepts; 0: no limit
  // Up-down and trackbar range as set on the control. An up-down whose
  // minimum is the larger number ("up lowers") decreases on its up arrow.
  bool hasRange = false;
  int minimum = 0;
  int maximum = 0;
  std::span<const wchar_t* const> items{};  // combo entries
  bool itemsAfterPage = false;  // entries are added once every control of the page exists
};

// Its design rectangle.
inline RECT DesignRectOf(const CatalogueEntry& c) { return RECT{c.x, c.y, c.x + c.w, c.y + c.h}; }

// The controls of one page (or of the main window) in creation order, which is
// also their Tab order.
const std::vector<CatalogueEntry>& Catalogue(Page page);

// Dialog template of a page (1200, 1400, 1700); 0 for the main window.
int PageTemplate(Page page);

struct WindowClassStyle {
  const wchar_t* className;
  DWORD style;  // without WS_CHILD | WS_VISIBLE, which every control has
  DWORD exStyle;
};
WindowClassStyle ClassAndStyleOf(ControlKind kind);

// How a control reacts to keys (behaviours.cpp); every control re-lays itself out.
enum class Behaviour {
  Default,
  List,        // the player list
  TeamCombo,   // 1104
  StyleCombo,  // 1140: Tab goes to the tab strip
  Tab,         // 1102: Tab goes into the visible page
  Combo,       // every other combo
  AppearancePage,
  TeamPage,
};
Behaviour BehaviourOf(const CatalogueEntry& control);

// Items of the combos, shared with the page adjustments and the views.
std::span<const wchar_t* const> SkinColourItems();  // eight, the last "Custom"

}  // namespace zem
