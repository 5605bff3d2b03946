#include "ui/page_adjustments.h"

#include <windows.h>
#include <commctrl.h>

#include <cwchar>

#include "editfile/edition_layout.h"
#include "ui/control_catalogue.h"
#include "ui/ids.h"
#include "ui/view_binding.h"
#include "ui/window_state.h"

namespace zem {
namespace {

// Labels 1330, 1337, 1339, 1343, 1344, 1348 and 1352: the ability labels that
// editions rename.
constexpr int kAbilityLabelIds[7] = {kIdAttackingLabel,  kIdSwerveLabel,      kIdDefensiveLabel, kIdExplosiveLabel,
                                     kIdBodyControlLabel, kIdGoalkeepingLabel, kIdCoverageLabel};

// The edition's texts for those labels, in that order.
void AbilityLabelsOf(const PageAdjustments& p, const wchar_t* (&labels)[7]) {
  labels[0] = p.stat_labels[0];
  labels[1] = p.stat_labels[1];
  labels[2] = p.stat_labels[2];
  labels[3] = p.stat_labels[3];
  labels[4] = p.body_ctrl_label;
  labels[5] = p.stat_labels[4];
  labels[6] = p.stat_labels[5];
}

// The pages as created show PES17's labels and the motion ranges of PES16 to
// PES19.
const PageAdjustments& CreationState() { return LayoutOf(17)->pages; }

void Enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

// An ability row: its label, its edit and the edit's up-down, which would
// otherwise still change the disabled edit.
void EnableAbilityRow(HWND page, int label, int edit, int spin, bool on) {
  Enable(page, label, on);
  Enable(page, edit, on);
  Enable(page, spin, on);
}

// Every motion range is reversed ("up lowers"): the larger number is the
// up-down's minimum.
void SetMotionRanges(HWND page, std::span<const MotionRange> ranges) {
  for (const MotionRange& m : ranges) {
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

}  // namespace

void ApplyBasePageState(const WindowState& w) {
  HWND stats = w.statsPage;
  for (int id = kIdFirstNewSkill; id <= kIdLastSkill; ++id) {
    SendMessageW(GetDlgItem(stats, id), BM_SETCHECK, BST_UNCHECKED, 0);
    Enable(stats, id, false);
  }
  EnableAbilityRow(stats, kIdTightPossessionLabel, kIdTightPossessionEdit, kIdTightPossessionSpin, false);
  EnableAbilityRow(stats, kIdAggressionLabel, kIdAggressionEdit, kIdAggressionSpin, false);
  EnableAbilityRow(stats, kIdPhysicalContactLabel, kIdPhysicalContactEdit, kIdPhysicalContactSpin, true);
  HWND skin = GetDlgItem(w.appearancePage, kIdSkinColourCombo);
  const std::span<const wchar_t* const> skins = SkinColourItems();
  if (ItemIs(skin, 7, skins[7])) SendMessageW(skin, CB_DELETESTRING, 7, 0);
  const wchar_t* labels[7];
  AbilityLabelsOf(CreationState(), labels);
  for (int i = 0; i < 7; ++i) SetDlgItemTextW(stats, kAbilityLabelIds[i], labels[i]);
  SetMotionRanges(w.appearancePage, CreationState().motion_ranges);
  // The checks and the skin colour combo were set here, not through the mirror.
  ForgetViewValues(w);
}

namespace {

void ApplyEditionChanges(const WindowState& w, const PageAdjustments& c) {
  HWND stats = w.statsPage;
  HWND skin = GetDlgItem(w.appearancePage, kIdSkinColourCombo);
  if (c.custom_skin_colour && SendMessageW(skin, CB_GETCOUNT, 0, 0) < 8) {
    SendMessageW(skin, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SkinColourItems()[7]));
  }
  if (!c.physical_contact) {
    EnableAbilityRow(stats, kIdPhysicalContactLabel, kIdPhysicalContactEdit, kIdPhysicalContactSpin, false);
  }
  if (c.tight_possession_aggression) {
    EnableAbilityRow(stats, kIdTightPossessionLabel, kIdTightPossessionEdit, kIdTightPossessionSpin, true);
    EnableAbilityRow(stats, kIdAggressionLabel, kIdAggressionEdit, kIdAggressionSpin, true);
  }
  const wchar_t* labels[7];
  AbilityLabelsOf(c, labels);
  for (int i = 0; i < 7; ++i) SetDlgItemTextW(stats, kAbilityLabelIds[i], labels[i]);
  SetMotionRanges(w.appearancePage, c.motion_ranges);
  SetPlayingStyles(GetDlgItem(w.mainWindow, kIdStyleCombo), c.playing_styles);
  for (int id = kIdFirstNewSkill; id <= c.last_enabled_skill_id; ++id) Enable(stats, id, true);
}

}  // namespace

void ApplyPageAdjustments(const WindowState& window, int edition) {
  ApplyBasePageState(window);
  if (const EditionLayout* layout = LayoutOf(edition)) ApplyEditionChanges(window, layout->pages);
  ForgetViewValues(window);
}

}  // namespace zem
