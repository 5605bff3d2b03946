/*
 * Builds four fixed lists of controls, one for the main window and one for each of three pages,
 * and maps each control kind to a window class, styles and key behaviour. Each list is filled
 * through a small builder on the first request for any of them and is read from then on by the
 * creation code, which makes the windows in list order. That order carries meaning: it is the Tab
 * order, and an up-down belongs to the entry just before it. Entries hold bare pointers to texts
 * and items, so whatever they point to must last as long as the lists.
 */
#include "ui/control_catalogue.h"

#include <commctrl.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "model/player_record.h"
#include "resources/resource.h"
#include "model/skills.h"
#include "ui/ids.h"
#include "views/edition_pages.h"

namespace zem {
namespace {

using K = ControlKind;

// The team combo's first content. FillCombo selects entry 0 after adding the items, so "ALL" is
// the selection from the start.
constexpr const wchar_t* kAll[] = {L"ALL"};
constexpr const wchar_t* kFeet[] = {L"Right foot", L"Left foot"};
// The combo style has no sorting, so an entry's index in the combo is its index here: "Goalkeeper"
// is 0 and "Centre Forward" is 12. Reordering these lines changes which index each name stands at.
constexpr const wchar_t* kRegisteredPositions[] = {
    L"Goalkeeper",           L"Center Back",       L"Left Back",        L"Right Back",
    L"Defensive Midfielder", L"Center Midfielder", L"Left Midfielder",  L"Right Midfielder",
    L"Attacking Midfielder", L"Left Wing Forward", L"Right Wing Forward", L"Second Striker",
    L"Centre Forward",
};
constexpr const wchar_t* kSkinColours[] = {L"White/Def", L"Light", L"Fair",  L"Medium",
                                           L"Olive",     L"Brown", L"Black", L"Custom"};
constexpr const wchar_t* kEyeColours[] = {L"Black", L"Dark brown", L"Brown", L"Sable",  L"Navy blue", L"Charcoal",
                                          L"Gray",  L"Blue",       L"Sienna", L"Green", L"Violet"};
constexpr const wchar_t* kWristTaping[] = {L"None", L"Right", L"Left", L"Both"};
constexpr const wchar_t* kGlassesStyles[] = {
    L"None",           L"Rectangle (rimless)", L"Rectangle (half frame)", L"Rectangle (full frame)",
    L"Oval (rimless)", L"Oval (half frame)",   L"Oval (full frame)",      L"Round (full frame)",
};
constexpr const wchar_t* kGlassesColours[] = {L"White",  L"Black", L"Red",  L"Blue",
                                              L"Yellow", L"Green", L"Pink", L"Turquoise"};
constexpr const wchar_t* kSleeves[] = {L"Seasonal", L"Short", L"Long"};
constexpr const wchar_t* kInners[] = {L"None", L"Normal", L"Turtleneck"};
constexpr const wchar_t* kSockLengths[] = {L"Standard", L"Long", L"Short"};
constexpr const wchar_t* kUndershorts[] = {L"S: Off / W: Off", L"S: Short / W: Short", L"S: Off / W: Long",
                                           L"S: Short / W: Long"};
constexpr const wchar_t* kShirttails[] = {L"Tucked", L"Untucked"};
constexpr const wchar_t* kHands[] = {L"Right", L"Left"};

// The skill check boxes show the core's skill labels; a check box shows "&&"
// as one ampersand.
const std::vector<std::wstring>& SkillCheckLabels() {
  // Built once, on the first call, and not changed afterwards. The catalogue keeps c_str()
  // pointers into these strings, and a short string may hold its characters inside the string
  // object itself, so adding to or rearranging the vector later would leave those pointers
  // dangling.
  static const std::vector<std::wstring> labels = [] {
    std::vector<std::wstring> out;
    for (std::string_view name : kSkillLabels) {
      std::wstring label;
      for (char c : name) {
        // An ampersand is written twice, so a name such as "A&B" becomes "A&&B". Left single, a
        // button would swallow it and underline the next letter as its access key.
        if (c == '&') label += L'&';
        // Going through unsigned char keeps a byte above 127 from being sign-extended into a wrong
        // wide character. Each byte becomes one character, so multi-byte text would not be
        // converted properly.
        label += static_cast<wchar_t>(static_cast<unsigned char>(c));
      }
      out.push_back(label);
    }
    return out;
  }();
  return labels;
}

// A small builder so that the lists below read as one line per control.
class Builder {
 public:
  // Only a reference is kept: the vector must outlive the builder.
  explicit Builder(std::vector<CatalogueEntry>& out) : out_(out) {}

  // Appends one entry and returns a reference to it in the vector, so that the other methods can
  // fill in further fields. The next Add may reallocate the vector and invalidate the reference,
  // so it must be used before anything else is added. The text pointer is stored as it is, not
  // copied.
  CatalogueEntry& Add(int id, K kind, const wchar_t* text, int x, int y, int w, int h) {
    CatalogueEntry c{id, kind};
    c.text = text;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    out_.push_back(c);
    return out_.back();
  }
  void Label(int id, const wchar_t* text, int x, int y, int w, int h) { Add(id, K::Label, text, x, y, w, h); }
  void WrapLabel(int id, const wchar_t* text, int x, int y, int w, int h) { Add(id, K::WrapLabel, text, x, y, w, h); }
  void Group(int id, const wchar_t* text, int x, int y, int w, int h) { Add(id, K::GroupBox, text, x, y, w, h); }
  void Check(int id, const wchar_t* text, int x, int y, int w, int h) { Add(id, K::CheckBox, text, x, y, w, h); }
  // A limit of 0 means that CreateControl sends no EM_SETLIMITTEXT, which leaves the edit
  // control's own default in force. `initial` becomes the window text at creation; null leaves the
  // edit empty.
  CatalogueEntry& Edit(int id, K kind, int x, int y, int w, int h, int limit, const wchar_t* initial = nullptr) {
    CatalogueEntry& c = Add(id, kind, initial, x, y, w, h);
    c.limit = limit;
    return c;
  }
  // An up-down attached to the control before it. "Up lowers" ranges are
  // written with the larger number first.
  void Spin(int id, int minimum, int maximum) {
    // The rectangle stays empty because an up-down's place comes from its buddy: CreateControl
    // either lets it place itself or computes the place from the buddy's design rectangle. Call
    // this directly after the Edit it belongs to; an entry in between would become the buddy
    // instead.
    CatalogueEntry& c = Add(id, K::UpDown, nullptr, 0, 0, 0, 0);
    c.hasRange = true;
    c.minimum = minimum;
    c.maximum = maximum;
  }
  // `items` is a view, so the array behind it must have static lifetime. `h` covers the
  // dropped-down list as well as the closed box. With `later` set, CreateControls fills the combo
  // only after its loop over the page has ended.
  void Combo(int id, int x, int y, int w, int h, std::span<const wchar_t* const> items, bool later = false) {
    CatalogueEntry& c = Add(id, K::Combo, nullptr, x, y, w, h);
    c.items = items;
    c.itemsAfterPage = later;
  }

 private:
  std::vector<CatalogueEntry>& out_;
};

// The main window's list. Inserting a line here also inserts a stop in the Tab order if the
// control has the tab stop style, and must not separate a number from its Spin.
std::vector<CatalogueEntry> MainControls() {
  std::vector<CatalogueEntry> v;
  Builder b(v);
  b.Label(1108, L"Select team:", 20, 24, 80, 20);
  b.Combo(kIdTeamCombo, 100, 20, 170, 200, kAll);
  b.Add(kIdPlayerList, K::ListView, nullptr, 20, 50, 250, 452);
  b.Add(kIdMoveUpDown, K::LoneUpDown, nullptr, 270, 470, 20, 33);
  b.Add(1105, K::PushButton, L"Make Gold Medal", 20, 520, 250, 26);
  b.Add(1106, K::PushButton, L"Make Silver Medal", 20, 552, 250, 26);
  b.Add(1107, K::PushButton, L"Make Regular", 20, 584, 110, 26);
  b.Add(1143, K::PushButton, L"Set Stats to:", 140, 584, 80, 26);
  // "77" is the edit's initial text and lies within the 40 to 99 of the up-down that follows. The
  // limit of 2 characters matches the two digits of that range.
  b.Edit(1144, K::NumberEdit, 230, 585, 40, 23, 2, L"77");
  b.Spin(1145, 40, 99);
  b.Group(1111, L"General Info", 280, 9, 240, 433);
  b.Label(1112, L"Player name:", 291, 33, 70, 17);
  b.Edit(kIdPlayerNameEdit, K::Edit, 291, 50, 219, 23, 0);
  b.Label(1113, L"Player ID:", 291, 82, 53, 17);
  b.Edit(kIdPlayerIdEdit, K::ReadOnlyEdit, 291, 99, 88, 23, 0);
  b.Label(1114, L"Shirt name:", 385, 82, 70, 17);
  b.Edit(kIdShirtNameEdit, K::Edit, 385, 99, 125, 23, 0);
  b.Label(1115, L"Team name:", 291, 131, 70, 17);
  b.Edit(kIdTeamNameEdit, K::Edit, 291, 148, 219, 23, 0);
  b.Label(1116, L"Team ID:", 291, 180, 70, 17);
  b.Edit(kIdTeamIdEdit, K::ReadOnlyEdit, 291, 197, 88, 23, 0);
  b.Label(1117, L"Team abbr.:", 385, 180, 70, 17);
  b.Edit(kIdTeamAbbrEdit, K::Edit, 385, 197, 125, 23, 3);
  b.Label(1120, L"Height (cm):", 291, 232, 70, 17);
  b.Edit(kIdHeightEdit, K::NumberEdit, 376, 228, 35, 23, 3);
  b.Label(1121, L"Weight (kg):", 291, 264, 70, 17);
  b.Edit(kIdWeightEdit, K::NumberEdit, 376, 260, 35, 23, 3);
  b.Label(1122, L"Age:", 291, 296, 70, 17);
  b.Edit(kIdAgeEdit, K::NumberEdit, 376, 292, 35, 23, 2);
  b.Label(1119, L"Shirt #:", 430, 232, 70, 17);
  b.Edit(kIdShirtNumberEdit, K::NumberEdit, 475, 228, 35, 23, 3);
  b.Label(1118, L"Nation:", 430, 264, 70, 17);
  b.Edit(kIdNationEdit, K::NumberEdit, 475, 260, 35, 23, 3);
  b.Add(kIdCaptainButton, K::RadioButton, L" Is Captain", 430, 292, 85, 26);
  b.Check(kIdEditedPlayerCheck, L"Edited/created player", 291, 324, 193, 17);
  b.Label(1123, L"Stronger foot:", 291, 352, 105, 17);
  b.Combo(kIdStrongFootCombo, 376, 348, 134, 100, kFeet);
  b.Label(1124, L"Registered pos.:", 291, 382, 105, 17);
  b.Combo(kIdRegisteredPositionCombo, 376, 378, 134, 120, kRegisteredPositions);
  b.Label(1125, L"Playing style:", 291, 412, 105, 17);
  // The creation list of playing styles; opening a file puts its edition's list in.
  b.Combo(kIdStyleCombo, 376, 408, 134, 120, EditionPagesOf(kCreationEdition)->playing_styles);
  // The same 180 by 180 pixels at which CreateMainWindowControls loads the logo bitmap, so at
  // design scale the picture is not stretched.
  b.Add(kIdLogo, K::Picture, nullptr, 310, 450, 180, 180);
  // This size also determines the size of the pages: CreateControl passes the width and height to
  // TCM_ADJUSTRECT and keeps the result as the pages' design area. Changing it therefore moves the
  // limits within which the page lists below have to fit.
  b.Add(kIdTabControl, K::TabControl, nullptr, 530, 4, 699, 620);
  return v;
}

// The Stats page. Its coordinates, like those of the other pages, count from the page's own top
// left corner, not from the main window's.
std::vector<CatalogueEntry> StatsControls() {
  std::vector<CatalogueEntry> v;
  Builder b(v);
  b.Group(1310, L"Playable Positions", 10, 5, 141, 330);
  b.Label(1311, L"C", 54, 24, 18, 17);
  b.Label(1312, L"B", 93, 24, 18, 17);
  b.Label(1313, L"A", 130, 24, 10, 17);
  // Thirteen position rows, 22 pixels apart. The trackbar ids do not follow
  // the rows: that is how the records number the positions.
  struct PositionRow {
    const wchar_t* label;
    Position position;  // its trackbar is kIdFirstPositionTrackbar + position
  };
  constexpr PositionRow kRows[] = {
      {L"CF", kPosCF},   {L"SS", kPosSS},   {L"LWF", kPosLWF}, {L"RWF", kPosRWF}, {L"AMF", kPosAMF},
      {L"LMF", kPosLMF}, {L"RMF", kPosRMF}, {L"CMF", kPosCMF}, {L"DMF", kPosDMF}, {L"LB", kPosLB},
      {L"RB", kPosRB},   {L"CB", kPosCB},   {L"GK", kPosGK},
  };
  // Labels and trackbars are made in two passes but share the row number, which keeps them level:
  // row 12, "GK", has its label at y = 44 + 264 = 308 and its trackbar at 307. The label ids
  // follow the rows, while the trackbar ids follow the position.
  for (int r = 0; r < 13; ++r) b.Label(1314 + r, kRows[r].label, 21, 44 + 22 * r, 31, 17);
  for (int r = 0; r < 13; ++r) {
    CatalogueEntry& t =
        b.Add(kIdFirstPositionTrackbar + kRows[r].position, K::Trackbar, nullptr, 50, 43 + 22 * r, 94, 19);
    t.hasRange = true;
    t.minimum = 0;  // C
    t.maximum = 2;  // A
  }
  b.Group(1327, L"COM Playing Styles", 10, 345, 141, 164);
  constexpr const wchar_t* kComStyles[] = {L"Trickster",        L"Mazing Runner", L"Speeding Bullet", L"Incisive Run",
                                           L"Long Ball Expert", L"Early Cross",   L"Long Ranger"};
  for (int k = 0; k < 7; ++k) b.Check(kIdFirstComStyleCheck + k, kComStyles[k], 21, 364 + 20 * k, 123, 17);
  b.Label(1355, L"Injury Resistance:", 10, 541, 114, 17);
  b.Edit(kIdInjuryResistanceEdit, K::NumberEdit, 116, 539, 35, 20, 1, L"1");
  b.Spin(1307, 1, 4);
  b.Label(1356, L"Form:", 10, 565, 100, 17);
  b.Edit(kIdFormEdit, K::NumberEdit, 116, 563, 35, 20, 1, L"1");
  b.Spin(1305, 1, 8);

  b.Group(1328, L"Player Skills", 168, 5, 299, 580);
  // Two columns; the boxes are created in id order, placed as listed here.
  constexpr int kLeftColumn[] = {1607, 1608, 1609, 1610, 1611, 1612, 1613, 1614, 1615, 1616,
                                 1618, 1619, 1620, 1621, 1623, 1624, 1625, 1626, 1627, 1628,
                                 1632, 1633, 1634, 1636, 1637, 1638, 1639, 1640};
  constexpr int kRightColumn[] = {1601, 1602, 1603, 1604, 1605, 1606, 1617, 1622, 1629, 1630, 1631, 1635};
  // Ids run upwards, which fixes the creation and Tab order, while the two arrays decide only
  // where a box stands. For example, 1607 is first in the left column and goes to (179, 24); 1617
  // is at index 6 on the right and goes to (323, 144).
  for (int id = kIdFirstSkillCheck; id <= kIdLastSkill; ++id) {
    int x = 323, y = 304;  // 1641 "Through Passing" stands alone under the right column
    // The bounds 28 and 12 here and below are the lengths of the two arrays. Moving a skill from
    // one column to the other means changing both bounds too; an id found in neither array keeps
    // the default place.
    for (int k = 0; k < 28; ++k) {
      if (kLeftColumn[k] == id) x = 179, y = 24 + 20 * k;
    }
    for (int k = 0; k < 12; ++k) {
      if (kRightColumn[k] == id) x = 323, y = 24 + 20 * k;
    }
    // The label is picked by the id's distance from the first skill id, so kSkillLabels must have
    // an entry for every id of the loop, in id order. The boxes share one size, which lets
    // DrawnAsOf use an earlier box as the model for a later one.
    b.Check(id, SkillCheckLabels()[id - kIdFirstSkillCheck].c_str(), x, y, 137, 17);
  }

  b.Group(1329, L"Ability", 484, 5, 196, 580);
  // Null: a label the editions rename, created with the creation edition's text.
  constexpr const wchar_t* kAbilities[] = {
      nullptr,              L"Ball Control:",  L"Dribbling:", L"Low Pass:",         L"Lofted Pass:",
      L"Finishing:",        L"Place Kicking:", nullptr,       L"Header:",           nullptr,
      L"Ball Winning:",     L"Kicking Power:", L"Speed:",     nullptr,              nullptr,
      L"Physical Contact:", L"Jump:",          L"Stamina:",   nullptr,              L"Catching:",
      L"Clearing:",         L"Reflexes:",      nullptr,       L"Tight Possession:", L"Aggression:",
  };
  const EditionPages& creation = *EditionPagesOf(kCreationEdition);
  // Row i takes its text from kAbilities, then from the creation edition if its id is among the
  // renamed labels; the edition's text wins even where the array has one. A null row whose id is
  // not in that list would be created without text. The array has 25 entries, which
  // kAbilityRowCount must not exceed.
  for (int i = 0; i < kAbilityRowCount; ++i) {
    const int id = kIdFirstAbilityLabel + i;
    const wchar_t* text = kAbilities[i];
    for (int r = 0; r < kRenamedAbilityLabelCount; ++r) {
      if (kRenamedAbilityLabels[r] == id) text = RenamedAbilityLabel(creation, r);
    }
    if (id == kIdPhysicalContactLabel) {
      b.WrapLabel(id, text, 495, 24 + 22 * i, 125, 17);
    } else {
      b.Label(id, text, 495, 24 + 22 * i, 125, 17);
    }
  }
  // The line break needs a WrapLabel: the SS_SIMPLE style of a plain Label shows a single line
  // only.
  b.WrapLabel(1592, L"Weak Foot\nUsage:", 323, 518, 80, 34);
  b.WrapLabel(1593, L"Weak Foot\nAccuracy:", 323, 548, 80, 34);
  b.Edit(kIdWeakFootUseEdit, K::NumberEdit, 413, 526, 44, 18, 1, L"1");
  b.Spin(1301, 1, 4);
  b.Edit(kIdWeakFootAccuracyEdit, K::NumberEdit, 413, 556, 44, 18, 1, L"1");
  b.Spin(1303, 1, 4);
  // Edits and up-downs take alternate ids: row 3 has its edit at the first id + 6, its up-down at
  // + 7, and stands at y = 22 + 66 = 88. The ability labels were all added earlier, so each edit
  // is directly followed by its own up-down.
  for (int i = 0; i < kAbilityRowCount; ++i) {
    b.Edit(kIdFirstAbilityEdit + 2 * i, K::NumberEdit, 625, 22 + 22 * i, 44, 18, 2, L"40");
    b.Spin(kIdFirstAbilityEdit + 1 + 2 * i, 40, 99);
  }
  return v;
}

// The Appearance page. EnsurePage creates it hidden when it is first asked for, and then applies
// the open file's adjustments to it, so the ranges and texts given here are only a starting state.
std::vector<CatalogueEntry> AppearanceControls() {
  std::vector<CatalogueEntry> v;
  Builder b(v);
  b.Group(1550, L"Visual Settings", 10, 5, 158, 103);
  constexpr const wchar_t* kVisual[] = {L"Edited Face?", L"Edited Hairstyle?", L"Edited Physique?",
                                        L"Edited Strip Style?"};
  for (int k = 0; k < 4; ++k) b.Check(kIdEditedFaceCheck + k, kVisual[k], 21, 24 + 20 * k, 140, 17);

  b.Group(1551, L"Copy Settings", 10, 118, 158, 94);
  b.Check(kIdIsCopyCheck, L"Is a copy?", 21, 137, 140, 17);
  b.Label(1552, L"Model ID:", 21, 157, 114, 17);
  b.Edit(kIdModelIdEdit, K::PlainNumberEdit, 21, 177, 114, 23, 0);

  b.Group(1553, L"Player Physique", 10, 222, 158, 347);
  constexpr const wchar_t* kPhysique[] = {
      L"Head length:",    L"Head width:", L"Head depth:", L"Neck length:", L"Neck size:",
      L"Shoulder height:", L"Shoulder width:", L"Chest size:", L"Waist size:", L"Arm size:",
      L"Arm length:",     L"Thigh size:", L"Calf size:",  L"Leg length:",
  };
  for (int k = 0; k < 14; ++k) b.Label(1554 + k, kPhysique[k], 21, 243 + 22 * k, 102, 17);
  for (int k = 0; k < 14; ++k) {
    b.Edit(kIdFirstPhysiqueEdit + 2 * k, K::PlainNumberEdit, 112, 241 + 22 * k, 44, 18, 0, L"0");
    // With 7 as the minimum and -7 as the maximum, the up arrow counts down, from 0 to -1.
    // CreateControl casts both ends to short before packing them, which preserves the sign. The
    // digits-only style of the edit filters typing, not the text the up-down writes, so negative
    // values can appear.
    b.Spin(kIdFirstPhysiqueEdit + 1 + 2 * k, 7, -7);  // up lowers
  }

  b.Group(1568, L"Colors", 178, 5, 184, 80);
  b.Label(1569, L"Skin color:", 189, 26, 65, 17);
  b.Label(1570, L"Eye color:", 189, 54, 65, 17);
  b.Combo(kIdSkinColourCombo, 256, 22, 95, 120, kSkinColours);
  b.Combo(kIdEyeColourCombo, 256, 50, 95, 120, kEyeColours);

  b.Group(1571, L"Strip Style", 178, 95, 358, 234);
  b.Label(1572, L"Boots ID:", 189, 116, 102, 17);
  b.Label(1573, L"GK gloves ID:", 189, 144, 102, 17);
  b.Label(1574, L"Wrist taping:", 189, 172, 102, 17);
  b.Label(1575, L"Glasses style:", 189, 200, 102, 17);
  b.Label(1576, L"Color:", 415, 200, 60, 17);
  b.Label(1577, L"Sleeves:", 189, 228, 102, 17);
  b.Label(1578, L"Inners:", 390, 228, 60, 17);
  b.Label(1579, L"Sock length:", 189, 256, 102, 17);
  b.Label(1579, L"Undershorts:", 390, 256, 102, 17);  // the same id as "Sock length:"; no code looks either up
  b.Label(1580, L"Shirttail:", 189, 284, 102, 17);
  b.Edit(kIdBootsIdEdit, K::PlainNumberEdit, 266, 112, 62, 23, 0);
  b.Edit(kIdGlovesIdEdit, K::PlainNumberEdit, 266, 140, 62, 23, 0);
  // From here to the shirttail combo the items are marked to be added after the page's controls
  // exist. Until then these combos are empty and have no selection.
  b.Combo(kIdWristTapingCombo, 266, 168, 105, 120, kWristTaping, true);
  b.Combo(kIdGlassesStyleCombo, 266, 196, 140, 120, kGlassesStyles, true);
  b.Combo(kIdGlassesColourCombo, 455, 196, 70, 120, kGlassesColours, true);
  b.Combo(kIdSleevesCombo, 266, 224, 105, 120, kSleeves, true);
  b.Combo(kIdInnersCombo, 437, 224, 88, 120, kInners, true);
  b.Combo(kIdSocksCombo, 266, 252, 105, 120, kSockLengths, true);
  b.Combo(kIdUndershortsCombo, 390, 280, 135, 120, kUndershorts, true);
  b.Combo(kIdShirttailCombo, 266, 280, 105, 120, kShirttails, true);
  b.Check(kIdGlovesCheck, L"Gloves?", 415, 144, 102, 17);
  b.Check(kIdAnkleTapingCheck, L"Ankle taping?", 415, 172, 102, 17);

  b.Group(1581, L"Motion", 178, 339, 358, 230);
  constexpr const wchar_t* kMotion[] = {
      L"Hunching (dribbling):", L"Arm movement (dribbling):", L"Hunching (running):",
      L"Arm movement (running):", L"Corner kick:", L"Free kick:", L"Penalty kick:",
      L"Goal celebration 1:", L"Goal celebration 2:",
  };
  for (int k = 0; k < 9; ++k) b.Label(1582 + k, kMotion[k], 189, 360 + 22 * k, 160, 17);
  // All up lowers; the ranges of the creation edition, which the page
  // adjustments widen for PES20 and PES21. An edit starts at its lowest value.
  const std::vector<MotionRange> motions = MotionRangesOf(kCreationEdition);
  // Edit ids are computed from the row number, while the up-down ids come from the motion table;
  // the two are paired by being added one after the other, not by their ids. The table's order
  // must match the labels in kMotion, which stand at the same 22 pixel steps.
  for (int k = 0; k < static_cast<int>(motions.size()); ++k) {
    const MotionRange& m = motions[static_cast<std::size_t>(k)];
    // The start text is "0" for a low of 0 and "1" for anything else, so it equals the lowest
    // value only as long as the lows are 0 or 1.
    b.Edit(kIdFirstMotionEdit + 2 * k, K::PlainNumberEdit, 344, 358 + 22 * k, 50, 18, 0, m.low == 0 ? L"0" : L"1");
    // The high end is passed as the minimum, which makes the up arrow lower the number.
    b.Spin(m.updown_id, m.high, m.low);
  }
  b.Add(kIdRandomizeButton, K::PushButton, L"Randomize", 420, 358, 88, 26);
  b.Label(kIdDribblingMotionLabel, L"Dribbling:", 420, 392, 60, 17);
  b.Edit(kIdDribblingMotionEdit, K::PlainNumberEdit, 485, 390, 40, 18, 0, L"0");
  b.Spin(kIdDribblingMotionSpin, 3, 0);  // up lowers
  b.Label(kIdHandLabel, L"Hand:", 420, 416, 35, 17);
  b.Combo(kIdHandCombo, 465, 412, 60, 100, kHands);

  b.Group(1599, L"Misc", 372, 5, 164, 80);
  b.WrapLabel(kIdStarRatingLabel, L"Star rating:", 385, 26, 80, 17);
  b.WrapLabel(kIdPlayingAttitudeLabel, L"Playing Att:", 385, 54, 80, 17);
  b.Edit(kIdStarRatingEdit, K::NumberEdit, 454, 24, 40, 18, 1, L"0");
  // An ordinary range with the smaller number first: here the up arrow raises the value, unlike
  // the motion and physique up-downs of this page.
  b.Spin(kIdStarRatingSpin, 0, 7);
  b.Edit(kIdPlayingAttitudeEdit, K::NumberEdit, 454, 52, 40, 18, 1, L"0");
  b.Spin(kIdPlayingAttitudeSpin, 0, 3);
  return v;
}

// The Team page. It too is created hidden by EnsurePage on first request.
std::vector<CatalogueEntry> TeamControls() {
  std::vector<CatalogueEntry> v;
  Builder b(v);
  b.Group(1310, L"Team Colors", 10, 5, 207, 168);
  struct ColourRow {
    const wchar_t* label;
    int y;
  };
  constexpr ColourRow kRows[] = {{L"Color 1 Red:", 25},  {L"Color 1 Green:", 47}, {L"Color 1 Blue:", 69},
                                 {L"Color 2 Red:", 95},  {L"Color 2 Green:", 117}, {L"Color 2 Blue:", 139}};
  for (int k = 0; k < 6; ++k) {
    // The edit comes before its label here, since the Spin must follow the edit at once. No
    // initial text is given. Two characters are enough for the range 0 to 63, and the ids
    // alternate: row 2 has its edit at the first id + 4 and its up-down at + 5.
    b.Edit(kIdFirstColourEdit + 2 * k, K::NumberEdit, 100, kRows[k].y, 44, 18, 2);
    b.Spin(kIdFirstColourEdit + 1 + 2 * k, 0, 63);
    b.Label(1591 + k, kRows[k].label, 20, kRows[k].y + 2, 80, 17);
    // Each swatch is added after the blue row of its colour, so Tab passes through the three
    // numbers of colour 1, then its swatch, and only then reaches colour 2.
    if (k == 2) b.Add(kIdColour1Swatch, K::Swatch, nullptr, 155, 31, 50, 50);
    if (k == 5) b.Add(kIdColour2Swatch, K::Swatch, nullptr, 155, 101, 50, 50);
  }
  b.Group(1310, L"Team Data", 10, 178, 207, 70);
  b.Edit(kIdManagerIdEdit, K::NumberEdit, 100, 198, 44, 18, 0);
  b.Label(1597, L"Manager ID:", 20, 200, 80, 17);
  b.Edit(kIdStadiumIdEdit, K::NumberEdit, 100, 220, 44, 18, 0);
  b.Label(1598, L"Stadium ID:", 20, 222, 80, 17);
  return v;
}

}  // namespace

// The first call builds all four lists, whichever page is asked for. They are static and not
// changed later, which callers rely on: the creation code stores pointers to single entries in
// drawnFirst and reads them after CreateControls has returned.
const std::vector<CatalogueEntry>& Catalogue(Page page) {
  static const std::vector<CatalogueEntry> kMain = MainControls();
  static const std::vector<CatalogueEntry> kStats = StatsControls();
  static const std::vector<CatalogueEntry> kAppearance = AppearanceControls();
  static const std::vector<CatalogueEntry> kTeam = TeamControls();
  switch (page) {
    case Page::Stats: return kStats;
    case Page::Appearance: return kAppearance;
    case Page::Team: return kTeam;
    case Page::Main: break;
  }
  return kMain;
}

// CreatePage passes the result to CreateDialogParamW as the resource id. The main window is not
// made from a dialog template, hence the 0.
int PageTemplate(Page page) {
  switch (page) {
    case Page::Stats: return IDD_STATS_PAGE;
    case Page::Appearance: return IDD_APPEARANCE_PAGE;
    case Page::Team: return IDD_TEAM_PAGE;
    case Page::Main: break;
  }
  return 0;
}

// The styles that depend on how a control is made are left to CreateControl: it adds WS_CHILD and,
// unless the control is made hidden, WS_VISIBLE.
WindowClassStyle ClassAndStyleOf(ControlKind kind) {
  switch (kind) {
    // DrawLabelsDrawnFirst imitates both label kinds before their windows exist: this one as a
    // single clipped line of text, the wrapping one with DrawText and word breaks. A change of
    // style here needs the same change there, or the labels would look different once the real
    // windows take over.
    case K::Label: return {L"Static", SS_SIMPLE | SS_NOPREFIX, 0};
    case K::WrapLabel: return {L"Static", SS_LEFT | SS_NOPREFIX, 0};
    case K::Edit: return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case K::NumberEdit: return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, WS_EX_CLIENTEDGE};
    case K::PlainNumberEdit: return {L"EDIT", WS_TABSTOP | ES_NUMBER, WS_EX_CLIENTEDGE};
    case K::ReadOnlyEdit: return {L"EDIT", WS_TABSTOP | ES_READONLY, WS_EX_CLIENTEDGE};
    case K::UpDown:
      // UDS_AUTOBUDDY takes the preceding window in Z order as buddy, and UDS_SETBUDDYINT makes
      // the up-down write its number into it. CreateControl removes the auto-buddy and align-right
      // styles when it already knows the place, and sets them again after naming the buddy itself.
      return {UPDOWN_CLASSW, UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, WS_EX_CLIENTEDGE};
    case K::LoneUpDown: return {UPDOWN_CLASSW, WS_TABSTOP, 0};
    case K::Combo: return {L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case K::CheckBox: return {L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case K::RadioButton: return {L"Button", BS_RADIOBUTTON | WS_TABSTOP, 0};
    case K::PushButton: return {L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case K::GroupBox: return {L"Button", BS_GROUPBOX | WS_GROUP, 0};
    case K::Trackbar: return {TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS | TBS_TOP | WS_TABSTOP, 0};
    case K::ListView:
      // With LVS_OWNERDATA the list stores no rows: it is told only how many there are and asks
      // its parent for their text by notification. LVS_SHOWSELALWAYS keeps the chosen player
      // marked while the focus is in another control.
      return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    // The pages are created as children of the tab control. WS_EX_CONTROLPARENT lets dialog
    // keyboard navigation go down through it to the controls on them.
    case K::TabControl: return {WC_TABCONTROLW, TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | WS_TABSTOP, WS_EX_CONTROLPARENT};
    // SS_REALSIZECONTROL fits the bitmap to the control's rectangle, so the logo follows when the
    // layout is scaled.
    case K::Picture: return {L"Static", SS_BITMAP | SS_REALSIZECONTROL, 0};
    case K::Swatch: return {L"Button", BS_OWNERDRAW | WS_TABSTOP, 0};
  }
  // Reached only by a value outside the enumeration; every kind has its own case above.
  return {L"Static", 0, 0};
}

// Two combos are told apart by id because their keys act differently; otherwise the kind alone
// decides. The page behaviours are not returned here, since pages are not catalogue entries:
// EnsurePage passes those to CreatePage directly.
Behaviour BehaviourOf(const CatalogueEntry& control) {
  switch (control.kind) {
    case K::ListView: return Behaviour::List;
    case K::TabControl: return Behaviour::Tab;
    case K::Combo:
      if (control.id == kIdTeamCombo) return Behaviour::TeamCombo;
      if (control.id == kIdStyleCombo) return Behaviour::StyleCombo;
      return Behaviour::Combo;
    default: return Behaviour::Default;
  }
}

// A view of the static array, valid for the whole run. It has the same order as the skin colour
// combo, with "Custom" at index 7.
std::span<const wchar_t* const> SkinColourItems() { return kSkinColours; }

}  // namespace zem
