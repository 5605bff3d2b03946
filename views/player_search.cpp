#include "views/player_search.h"

#include <algorithm>

#include "views/view_text.h"

namespace zem {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0'; }

// The id a text names: decimal digits only, at most ten, below 2^32.
std::optional<uint32_t> WholeNumber(std::u16string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// Upper and lower case in pairs of neighbouring units: the upper-case letter
// on the even unit (or on the odd one, `odd_upper`) from `first` to `last`.
struct PairedRange {
  char16_t first;
  char16_t last;
  bool odd_upper;
};
constexpr PairedRange kPairedRanges[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false},  // Latin Extended-A (İ and ı apart)
    {0x0139, 0x0148, true},  {0x014A, 0x0177, false}, {0x0179, 0x017E, true},
    {0x01CD, 0x01DC, true},  {0x01DE, 0x01EF, false}, {0x01F8, 0x021F, false},  // Latin Extended-B (Ș, Ț, Ǎ ...)
    {0x0222, 0x0233, false}, {0x0460, 0x0481, false}, {0x048A, 0x04BF, false},  // Cyrillic supplements
    {0x1E00, 0x1E95, false}, {0x1EA0, 0x1EFF, false},  // Latin Extended Additional (Vietnamese)
};

}  // namespace

char16_t FoldLetterCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c < 0x00C0) return c;
  if (c <= 0x00DE) return c == 0x00D7 ? c : static_cast<char16_t>(c + 0x20);  // À..Þ, not ×
  if (c == 0x0178) return 0x00FF;  // Ÿ
  if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return static_cast<char16_t>(c + 0x20);  // Greek
  if (c == 0x0386) return 0x03AC;
  if (c >= 0x0388 && c <= 0x038A) return static_cast<char16_t>(c + 0x25);
  if (c == 0x038C) return 0x03CC;
  if (c == 0x038E || c == 0x038F) return static_cast<char16_t>(c + 0x3F);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);  // Cyrillic Ѐ..Џ
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);  // А..Я
  for (const PairedRange& r : kPairedRanges) {
    if (c < r.first || c > r.last) continue;
    const bool upper = ((c & 1) != 0) == r.odd_upper;
    return upper ? static_cast<char16_t>(c + 1) : c;
  }
  return c;
}

std::u16string FoldLetterCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = FoldLetterCase(c);
  return out;
}

std::optional<PlayerQuery> MakePlayerQuery(std::u16string_view typed) {
  const auto first = std::find_if_not(typed.begin(), typed.end(), IsBlank);
  if (first == typed.end()) return std::nullopt;
  const auto last = std::find_if_not(typed.rbegin(), typed.rend(), IsBlank).base();
  PlayerQuery q;
  q.name_part = FoldLetterCase(typed);
  q.id = WholeNumber(std::u16string_view(&*first, static_cast<std::size_t>(last - first)));
  return q;
}

bool PlayerMatches(const PlayerRecord& player, const PlayerQuery& query) {
  if (query.id && player.player_id == *query.id) return true;
  if (query.name_part.empty()) return false;
  return FoldLetterCase(TerminatedText(player.name)).find(query.name_part) != std::u16string::npos;
}

std::optional<int32_t> NextMatchAfter(int32_t count, int32_t after, const std::function<bool(int32_t)>& matches) {
  if (count <= 0) return std::nullopt;
  if (after < 0 || after >= count) after = count - 1;  // so that the walk starts at 0
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t i = static_cast<int32_t>((int64_t{after} + step) % count);
    if (matches(i)) return i;
  }
  return std::nullopt;
}

std::optional<int32_t> FindNextPlayer(const EditorState& st, const PlayerQuery& query) {
  return NextMatchAfter(PlayerCount(st), OnScreenPlayer(st), [&](int32_t p) {
    const PlayerRecord& r = st.players[static_cast<std::size_t>(p)];
    return r.listed && PlayerMatches(r, query);
  });
}

namespace {
int32_t RowOfPlayer(const EditorState& st, int32_t player) {
  const auto it = std::find(st.rowToPlayer.begin(), st.rowToPlayer.end(), player);
  return it == st.rowToPlayer.end() ? -1 : static_cast<int32_t>(it - st.rowToPlayer.begin());
}
}  // namespace

ViewUpdate GoToPlayer(EditorState& st, int32_t player, const ViewValues& values) {
  if (player < 0 || player >= PlayerCount(st)) return {};
  int32_t row = RowOfPlayer(st, player);
  if (row >= 0) {
    ViewUpdate u = SwitchPlayer(st, row, values);
    u.selectRow = row;
    return u;
  }
  if (st.selectedTeam < 0 || !st.players[static_cast<std::size_t>(player)].listed) return {};
  // ChangeTeam collects the player on screen and lists "ALL"; the values read
  // before it are of that player, so the found one is shown without a
  // second collect.
  ViewUpdate u = ChangeTeam(st, 0, values);
  row = RowOfPlayer(st, player);
  if (row < 0) return u;
  st.currentRow = row;
  st.collectPending = false;
  u.writes = ShowPlayerView(st, player);
  u.selectRow = row;
  return u;
}

}  // namespace zem
