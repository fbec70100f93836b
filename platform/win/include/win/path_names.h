// The names of "/"-separated paths with "." and ".." taken out, for resolving paths that must stay
// below a root (a drive's folder, a package's parts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win::paths {

// Adds the names of `path` to `names`: empty names and "." are skipped, ".." takes the last name
// off. False when a ".." finds no name to take off (it is skipped: the path climbed above its start).
bool appendPathNames(std::vector<std::string>& names, std::string_view path);

// The names joined with "/".
std::string joinPathNames(const std::vector<std::string>& names);

}  // namespace win::paths
