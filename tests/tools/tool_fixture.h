// The player view's controls as plain values, for the tools' tests: what the
// controls show for a record, a tool's writes put into them, and what a
// collect then stores.
#pragma once

#include <vector>

#include "views/player_view.h"

namespace zem::test {

inline std::vector<ControlValue> ShownValues(const PlayerRecord& r, int edition) {
  std::vector<ControlValue> values;
  for (const PlayerControl& c : PlayerViewControls()) values.push_back(ShowValue(c, r, edition));
  return values;
}

inline void PutWrites(std::vector<ControlValue>& values, const std::vector<ControlWrite>& writes) {
  for (const ControlWrite& w : writes) {
    const int i = PlayerViewControlIndex(w.page, w.id);
    ASSERT_GE(i, 0) << "no player view control " << w.id;
    values[static_cast<std::size_t>(i)] = w.value;
  }
}

inline const ControlValue& ValueOf(const std::vector<ControlValue>& values, ViewPage page, int id) {
  return values[static_cast<std::size_t>(PlayerViewControlIndex(page, id))];
}

}  // namespace zem::test
