// What the prompt sources share beyond aced/input.h.
#pragma once

#include <string_view>

namespace aced::input {

// The script's token for a user break (acedUsrBrk); a prompt that meets it is cancelled.
inline constexpr std::wstring_view kBreakToken = L"<Break>";

}  // namespace aced::input
