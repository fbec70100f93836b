// Text files of the element model's utility library, read and appended to line by line through
// the class library's text files (code page 1252 on disk, CR LF). Paths are Windows paths.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "adsdef.h"

namespace pb::detail {

// Hands every line of the file to `take`, without its line end, and whether it had one (a last
// line may end without). With `pieceSize` above 0 a longer line arrives in pieces of at most that
// many characters, each handed on by itself, as a fixed line buffer reads it. False when the file
// cannot be opened or read.
bool readLines(const ACHAR* path, std::size_t pieceSize, const std::function<void(std::wstring_view, bool)>& take);

// Appends the text to the file, made when it is missing; false when it cannot be opened or
// written.
bool appendText(const ACHAR* path, std::wstring_view text);

}  // namespace pb::detail
