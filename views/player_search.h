// Finding a player: what a search text matches, and the next listed player
// after the one on screen that it matches, in the order of "ALL" and wrapping.
// The window's find dialog and F3 use these; nothing here needs a window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editfile/editor_state.h"
#include "model/player_record.h"
#include "views/navigator.h"

namespace zem {

// A search as typed. A player matches when its name contains `name_part`
// regardless of letter case (the text as typed: spaces count, an accent must
// be typed as it is, so "é" finds "É" but not "e"), or when `id` is its
// player id.
struct PlayerQuery {
  std::u16string name_part;    // the typed text, case folded
  std::optional<uint32_t> id;  // the text without the spaces around it, when it is a whole decimal number
};

// The query of a typed text; none for a text that is empty or only white
// space, which finds nothing.
std::optional<PlayerQuery> MakePlayerQuery(std::u16string_view typed);

// One letter in the case the search compares: a lower-case letter for an
// upper-case one of the Latin, Greek and Cyrillic alphabets, every other unit
// as it is. Accented letters keep their accent.
char16_t FoldLetterCase(char16_t unit);
std::u16string FoldLetterCase(std::u16string_view text);

bool PlayerMatches(const PlayerRecord& player, const PlayerQuery& query);

// The first of `after` + 1 .. count - 1 and then 0 .. `after` for which
// `matches` holds: the next one after `after`, wrapping, `after` itself last.
// An `after` outside 0 .. count - 1 starts at 0. None when nothing matches.
std::optional<int32_t> NextMatchAfter(int32_t count, int32_t after, const std::function<bool(int32_t)>& matches);

// The next listed player (the rows of "ALL" are the listed players in array
// order) after the one on screen that the query matches, wrapping; the search
// starts at the first player when nobody is on screen. The player on screen
// is found again only when no other matches.
std::optional<int32_t> FindNextPlayer(const EditorState& st, const PlayerQuery& query);

// Selects a listed player: in the current list when it is there, otherwise
// "ALL" is chosen first (ChangeTeam, which collects the player on screen) and
// the player is selected in it. The player on screen is collected as a switch
// of rows collects it. Nothing for a player that no list can show.
ViewUpdate GoToPlayer(EditorState& st, int32_t player, const ViewValues& values);

}  // namespace zem
