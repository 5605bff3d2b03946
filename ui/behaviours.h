// Per-control behaviours: every control of the main window and its pages
// keeps its design rectangle, re-lays itself out on RelayoutMessage, and
// passes its key-downs on to the shortcut handler before or instead of its own
// handling. A few add keys of their own (Tab through the style combo and the
// tab strip, Ctrl+Shift+T in the team combo) or commands (the pages).
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "ui/control_catalogue.h"

namespace zem {

struct App;

// Attaches a behaviour to a control that has just been created (an up-down
// once it has attached itself to its buddy) and records its design
// rectangle, in its parent's client coordinates at the design size. A combo's
// includes its dropped-down list; `placedHeight` is the height with the list
// that it has been given now (the combo itself reports only the closed height
// on some systems).
void AttachBehaviour(App& app, HWND control, Behaviour behaviour, const RECT& design, int placedHeight = 0);

// Where a control is now: its window rectangle in its parent's client
// coordinates.
RECT WindowRectInParent(HWND control);

// Moves the control to its design rectangle at scale s (and gives it the
// interface font) unless it is there already: what RelayoutAll does to each
// control.
void RelayoutControl(HWND control, float s);

// Lets a page (a window with a behaviour) draw its numbers (edits with a
// behaviour among its children) and check boxes, once they all exist, while
// they do not have the focus: the page paints all of them at once, which is
// far cheaper than each control painting itself. A control stays a real,
// visible window in its place (id, text or check, Tab order, clicks,
// keyboard, messages); with the focus it paints itself, and so does a box
// under the pointer while the visual style shows it hot. A box is drawn from
// the look it drew itself in that state. `pageChildren` are all of the
// page's children in Z order, top first: the order they were created in.
// `repaint`: a shown page draws them again (not if it drew them already, as
// controls to come).
void DrawNumbersOnPage(HWND page, const std::vector<HWND>& pageChildren, const std::vector<HWND>& numbers,
                       bool repaint = true);

// How many looks of its boxes the page has drawn from their parts (the
// page's background, the visual style's glyph, the text) rather than by each
// box itself: all but the first box of a size, style, font and state, where
// that first box's own look is the same drawn so.
int BoxLooksDrawnFromParts(HWND page);

// Whether a check box with `text`, made later beside `model` (a box of the
// same size and styles made now), can be drawn by its page as the model
// draws: the visual style draws both from the same parts, neither text has a
// mnemonic, and both or neither are cut off at the box's edge.
bool BoxDrawableAs(HWND model, const wchar_t* text);

// Sets a control's text as WM_SETTEXT does. A number that its page draws
// takes it without a message (it would pass through its up-down's subclass
// on the way, which costs a round trip to the window system).
void SetControlText(HWND control, const wchar_t* text);

// Tells a number (an edit with a behaviour) that the up-down `spin` is
// attached to it. The up-down lies over the number's right end, as their
// design rectangles place them, below it in Z order: each time the number
// paints, the up-down is painted again after it, so that a new value never
// hides the arrows.
void NoteSpinOfNumber(HWND spin, HWND number);

// The rectangle recorded by AttachBehaviour; nothing for a window without a
// behaviour.
std::optional<RECT> ControlDesignRect(HWND control);

// The re-layout pass at scale s: RelayoutMessage to every descendant of the
// main window, then every descendant and the main window invalidated.
void RelayoutAll(App& app, float s);

// What a key-down does in a control of the given behaviour.
// Shift+Tab leads back the way Tab leads: from the tab strip to the style
// combo (FocusStyleCombo), from the style combo to the tab stop before it
// (FocusBeforeStyleCombo), and from the first control of the shown page to
// the tab strip.
enum class KeyExtra { None, FocusTabStrip, FocusPage, TrimSquad, FocusStyleCombo, FocusBeforeStyleCombo };
struct KeyRoute {
  bool shortcut = false;     // the shortcut handler gets the key first
  bool ownHandling = false;  // then the control handles it as it would anyway
  KeyExtra extra = KeyExtra::None;
};
KeyRoute RouteKeyDown(Behaviour behaviour, UINT virtualKey, bool ctrl, bool shift);

// Whether a control of this behaviour claims the message that a WM_GETDLGCODE
// query names (null: nothing is named) for itself: the style combo claims Tab
// key-downs and Tab characters, the tab strip Tab key-downs, with or without
// Shift (their way back is their own too, see KeyExtra).
bool ClaimsTab(Behaviour behaviour, const MSG* queried);

}  // namespace zem
