// Reading a picked or named entity's data list into one of the library's curve classes.
#pragma once

#include <functional>

#include "adsdef.h"

namespace c3d::detail {

// Reads the entity `name` (given 1) or one the user picks with `prompt` (given 0; a failed pick
// or an unreadable entity is shown and the pick repeated). The groups of its data list are
// handed to `take` in order until `needed` of them counted: the type group (0) counts when it
// names `type`, any other when `take` yields true for it. 1 once all needed groups are found;
// else the message `notThatKind` is shown: 0. The user cancelling the pick, or a given entity
// that cannot be read (shown), gives 0.
[[nodiscard]] int ReadEntityGroups(ads_name name, int given, const wchar_t* prompt, const wchar_t* type,
                                   int needed, int notThatKind, const std::function<bool(const resbuf&)>& take);

}  // namespace c3d::detail
