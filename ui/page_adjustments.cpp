#include "ui/page_adjustments.h"

#include <windows.h>
#include <commctrl.h>

#include <cwchar>

#include "model/edition.h"
#include "ui/control_catalogue.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"
#include "views/edition_pages.h"
#include "views/player_view.h"

namespace zem {
namespace {

void Enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

// The stats page rows that not every edition enables, as the player view's
// `enabled` column says: a skill's check box, or an ability row (its label,
// its edit and the edit's up-down, which would otherwise still change the
// disabled edit).
void EnableRowsOf(HWND stats, int edition) {
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.page != ViewPage::Stats || c.enabled.Contains(kEveryEdition)) continue;
    const bool on = c.enabled.Has(edition);
    Enable(stats, c.id, on);
    if (c.conversion != Conversion::Check) {
      Enable(stats, kIdFirstAbilityLabel + (c.id - kIdFirstAbilityEdit) / 2, on);
      Enable(stats, c.id + 1, on);
    }
  }
}

void SetAbilityLabels(HWND stats, const EditionPages& pages) {
  for (int i = 0; i < kRenamedAbilityLabelCount; ++i) {
    SetDlgItemTextW(stats, kRenamedAbilityLabels[i], RenamedAbilityLabel(pages, i));
  }
}

// Every motion range is reversed ("up lowers"): the larger number is the
// up-down's minimum.
void SetMotionRanges(HWND page, int edition) {
  for (const MotionRange& m : MotionRangesOf(edition)) {
    SendMessageW(GetDlgItem(page, m.updown_id), UDM_SETRANGE, 0,
                 MAKELPARAM(static_cast<short>(m.low), static_cast<short>(m.high)));
  }
}

void SetPlayingStyles(HWND combo, std::span<const wchar_t* const> styles) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const wchar_t* s : styles) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

bool ItemIs(HWND combo, int index, const wchar_t* text) {
  const LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
  if (n == CB_ERR || n > 63) return false;
  wchar_t buf[64] = {};
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buf));
  return std::wcscmp(buf, text) == 0;
}

// The base state, page by page, without forgetting what the view controls
// hold. A page that does not exist yet gets it when it is created.
void SetStatsBaseState(WindowState& w) {
  HWND stats = w.statsPage;
  // Unticked through the mirror: on a hidden page a tick that an earlier
  // file's player left waiting to be shown would otherwise come back when the
  // page is shown, on a box that the next edition neither shows nor disables
  // before it is seen.
  for (const PlayerControl& c : PlayerViewControls()) {
    if (c.page == ViewPage::Stats && c.conversion == Conversion::Check && !c.enabled.Contains(kEveryEdition)) {
      WriteControl(w, {ViewPage::Stats, c.id, ControlValue::Check(false)});
    }
  }
  EnableRowsOf(stats, kCreationEdition);
  SetAbilityLabels(stats, *EditionPagesOf(kCreationEdition));
}

void SetAppearanceBaseState(HWND appearance) {
  HWND skin = GetDlgItem(appearance, kIdSkinColourCombo);
  const std::span<const wchar_t* const> skins = SkinColourItems();
  if (ItemIs(skin, 7, skins[7])) SendMessageW(skin, CB_DELETESTRING, 7, 0);
  SetMotionRanges(appearance, kCreationEdition);
}

void SetBaseState(WindowState& w) {
  w.pageAdjustmentEdition = 0;
  SetStatsBaseState(w);
  if (w.appearancePage) SetAppearanceBaseState(w.appearancePage);
}

// What the edition changes on pages in the base state.
void SetAppearanceEditionChanges(HWND appearance, int edition) {
  HWND skin = GetDlgItem(appearance, kIdSkinColourCombo);
  if (KeepsCustomSkinColour(edition) && SendMessageW(skin, CB_GETCOUNT, 0, 0) < 8) {
    SendMessageW(skin, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SkinColourItems()[7]));
  }
  SetMotionRanges(appearance, edition);
}

void SetEditionChanges(WindowState& w, int edition) {
  w.pageAdjustmentEdition = edition;
  const EditionPages* pages = EditionPagesOf(edition);
  if (!pages) return;
  if (w.appearancePage) SetAppearanceEditionChanges(w.appearancePage, edition);
  EnableRowsOf(w.statsPage, edition);
  SetAbilityLabels(w.statsPage, *pages);
  SetPlayingStyles(GetDlgItem(w.mainWindow, kIdStyleCombo), pages->playing_styles);
}

}  // namespace

void ApplyBasePageState(WindowState& w) {
  SetBaseState(w);
  // The skin colour combo was set here, not through the mirror.
  ForgetViewValues(w);
}

void ApplyEditionAdjustments(WindowState& window, int edition) {
  SetEditionChanges(window, edition);
  ForgetViewValues(window);
}

}  // namespace zem

namespace zem {

void AdjustNewPage(WindowState& window, ViewPage page) {
  const int edition = window.pageAdjustmentEdition;
  if (page != ViewPage::Appearance || !window.appearancePage || edition < 0) return;
  SetAppearanceBaseState(window.appearancePage);
  if (edition > 0 && EditionPagesOf(edition)) SetAppearanceEditionChanges(window.appearancePage, edition);
}

}  // namespace zem
