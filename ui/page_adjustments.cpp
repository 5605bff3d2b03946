#include "ui/page_adjustments.h"

#include <windows.h>
#include <commctrl.h>

#include <cwchar>

#include "ui/control_catalogue.h"
#include "ui/ids.h"
#include "ui/window_state.h"

namespace zem {
namespace {

constexpr const wchar_t* kStylesA[] = {
    L"None",           L"Goal Poacher",       L"Dummy Runner",       L"Fox in the Box",       L"Prolific Winger",
    L"Classic No. 10", L"Hole Player",        L"Box to Box",         L"Anchor Man",           L"The Destroyer",
    L"Extra Frontman", L"Offensive Fullback", L"Defensive Fullback", L"Target Man",           L"Creative Playmaker",
    L"Build Up",       L"Offensive Goalkeeper", L"Defensive Goalkeeper",
};
constexpr const wchar_t* kStylesB[] = {
    L"None",           L"Goal Poacher",        L"Dummy Runner",        L"Fox in the Box",     L"Target Man",
    L"Creative Playmaker", L"Prolific Winger", L"Roaming Flank",       L"Crossing Specialist", L"Classic No. 10",
    L"Hole Player",    L"Box to Box",          L"The Destroyer",       L"Orchestrator",       L"Anchor Man",
    L"Build Up",       L"Offensive Fullback",  L"Fullback Finisher",   L"Defensive Fullback", L"Extra Frontman",
    L"Offensive Goalkeeper", L"Defensive Goalkeeper",
};
// List B with "Build Up" moved behind "Defensive Fullback".
constexpr const wchar_t* kStylesC[] = {
    L"None",           L"Goal Poacher",        L"Dummy Runner",        L"Fox in the Box",     L"Target Man",
    L"Creative Playmaker", L"Prolific Winger", L"Roaming Flank",       L"Crossing Specialist", L"Classic No. 10",
    L"Hole Player",    L"Box to Box",          L"The Destroyer",       L"Orchestrator",       L"Anchor Man",
    L"Offensive Fullback", L"Fullback Finisher", L"Defensive Fullback", L"Build Up",          L"Extra Frontman",
    L"Offensive Goalkeeper", L"Defensive Goalkeeper",
};

constexpr int kAbilityLabelIds[7] = {kIdAttackingLabel,  kIdSwerveLabel,      kIdDefensiveLabel, kIdExplosiveLabel,
                                     kIdBodyControlLabel, kIdGoalkeepingLabel, kIdCoverageLabel};

constexpr int kNoNewSkills = kIdFirstNewSkill - 1;

// Motion up-downs, all "up lowers": the larger number is the minimum.
struct MotionRange {
  int updown;
  int largestBase, largestWide;  // the minimum, in editions 16-19 and in 20-21
  int smallest;                  // the maximum
};
constexpr MotionRange kMotionRanges[] = {
    {1501, 3, 5, 1},  {1503, 8, 10, 1}, {1505, 3, 5, 1},     {1507, 8, 10, 1},     {1509, 6, 10, 1},
    {1511, 16, 20, 1}, {1513, 4, 7, 1}, {1515, 122, 162, 0}, {1517, 122, 162, 0},
};

const EditionPageChanges kBase = {
    false, true, false, kNoNewSkills,
    {L"Attacking Prowess:", L"Swerve:", L"Defensive Prowess:", L"Explosive Power:", L"Body Control:",
     L"Goalkeeping:", L"Coverage:"},
    false, kStylesA};

EditionPageChanges ChangesOf(int edition) {
  EditionPageChanges c = kBase;
  switch (edition) {
    case 16:
      c.customSkinColour = true;
      c.physicalContact = false;
      c.abilityLabels[4] = L"Body Balance:";
      break;
    case 17: c.customSkinColour = true; break;
    case 18: c.abilityLabels[4] = L"Strength on Ball:"; break;
    case 19:
      c.abilityLabels[4] = L"Unwavering Balance:";
      c.playingStyles = kStylesB;
      c.lastEnabledSkill = kIdLastPes19Skill;
      break;
    case 20:
    case 21:
      c.tightPossessionAggression = true;
      c.abilityLabels[0] = L"Offensive Awareness:";
      c.abilityLabels[1] = L"Curl:";
      c.abilityLabels[2] = L"Defensive Awareness:";
      c.abilityLabels[3] = L"Acceleration:";
      c.abilityLabels[4] = L"Balance:";
      c.abilityLabels[5] = L"GK Awareness:";
      c.abilityLabels[6] = L"GK Reach:";
      c.wideMotionRanges = true;
      c.playingStyles = kStylesC;
      c.lastEnabledSkill = kIdLastSkill;
      break;
    default: break;
  }
  return c;
}

void Enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

// An ability row: its label, its edit and the edit's up-down, which would
// otherwise still change the disabled edit.
void EnableAbilityRow(HWND page, int label, int edit, int spin, bool on) {
  Enable(page, label, on);
  Enable(page, edit, on);
  Enable(page, spin, on);
}

void SetMotionRanges(HWND page, bool wide) {
  for (const MotionRange& m : kMotionRanges) {
    const int minimum = wide ? m.largestWide : m.largestBase;
    SendMessageW(GetDlgItem(page, m.updown), UDM_SETRANGE, 0,
                 MAKELPARAM(static_cast<short>(m.smallest), static_cast<short>(minimum)));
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

void ApplyBaseState(const WindowState& w) {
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
  for (int i = 0; i < 7; ++i) SetDlgItemTextW(stats, kAbilityLabelIds[i], kBase.abilityLabels[i]);
  SetMotionRanges(w.appearancePage, false);
}

void ApplyEditionChanges(const WindowState& w, const EditionPageChanges& c) {
  HWND stats = w.statsPage;
  HWND skin = GetDlgItem(w.appearancePage, kIdSkinColourCombo);
  if (c.customSkinColour && SendMessageW(skin, CB_GETCOUNT, 0, 0) < 8) {
    SendMessageW(skin, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SkinColourItems()[7]));
  }
  if (!c.physicalContact) {
    EnableAbilityRow(stats, kIdPhysicalContactLabel, kIdPhysicalContactEdit, kIdPhysicalContactSpin, false);
  }
  if (c.tightPossessionAggression) {
    EnableAbilityRow(stats, kIdTightPossessionLabel, kIdTightPossessionEdit, kIdTightPossessionSpin, true);
    EnableAbilityRow(stats, kIdAggressionLabel, kIdAggressionEdit, kIdAggressionSpin, true);
  }
  for (int i = 0; i < 7; ++i) SetDlgItemTextW(stats, kAbilityLabelIds[i], c.abilityLabels[i]);
  if (c.wideMotionRanges) SetMotionRanges(w.appearancePage, true);
  SetPlayingStyles(GetDlgItem(w.mainWindow, kIdStyleCombo), c.playingStyles);
  for (int id = kIdFirstNewSkill; id <= c.lastEnabledSkill; ++id) Enable(stats, id, true);
}

}  // namespace

EditionPageChanges PageChangesOf(int edition) { return ChangesOf(edition); }

std::span<const wchar_t* const> PlayingStyleListA() { return kStylesA; }
std::span<const wchar_t* const> PlayingStyleListB() { return kStylesB; }
std::span<const wchar_t* const> PlayingStyleListC() { return kStylesC; }

void ApplyPageAdjustments(const WindowState& window, int edition) {
  ApplyBaseState(window);
  ApplyEditionChanges(window, ChangesOf(edition));
}

}  // namespace zem
