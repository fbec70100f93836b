// Whether the registry's files can be read, asked once at start by a program that must not run
// on silently emptied settings.
#pragma once

#include <string>
#include <vector>

namespace win {

// Reads every hive file of the registry folder (see win::setRegistryFolder); for each one that
// exists but cannot be read, a text naming the file, the line and the reason. Such a hive reads
// as empty and refuses changes; its file is left as it is.
std::vector<std::string> unreadableRegistryFiles();

}  // namespace win
