// The text of a command script as editors save it: UTF-8 (with or without its byte-order mark)
// or UTF-16 with its byte-order mark, little- or big-endian.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The script's characters; nothing, with the reason naming the line ("line 3: ..."), when the
// bytes are not valid text of the encoding they claim.
std::optional<std::wstring> decodeScriptText(std::string_view bytes, std::string& error);

}  // namespace win
