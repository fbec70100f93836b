// The names of folders without regard to case, as the original file system looks them up: one
// index per folder, listed once and kept up to date by the kernel's notices of entries made,
// removed and renamed in it (inotify). A folder that cannot be watched is listed at each lookup.
#pragma once

#include <optional>
#include <string>

namespace win::paths {

// The entry of the native folder `dir` whose name equals `name` without regard to case (the
// first one listed when several do); none when there is none or the folder cannot be read.
std::optional<std::string> indexedEntryNoCase(const std::string& dir, const std::string& name);

}  // namespace win::paths
