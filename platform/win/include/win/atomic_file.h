// Replacing a file whole: readers see the old file or the new one, never a part of either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// Writes `bytes` as the file `nativePath`: into a new file with a name of its own beside the
// target, flushed to the disk, then renamed over the target. A symbolic link is followed, so
// that the file it names is replaced and the link stays; the target's permission bits are kept.
// A target that exists and may not be written is left alone. On failure the target is as it
// was, no temporary file stays, and the reason is given.
std::optional<std::string> writeFileAtomically(const std::string& nativePath, std::string_view bytes);

// The same in two steps, for a writer that writes the file itself: a new, empty file with a
// name of its own beside the target (its path in `temp`, its mode the target's), and the rename
// of that file over the target once it is written (a failure removes it). Each gives the reason
// when it fails.
std::optional<std::string> createTempBeside(const std::string& nativePath, std::string& temp);
std::optional<std::string> replaceByTemp(const std::string& temp, const std::string& nativePath);

}  // namespace win
