// The folders that modules named by callers or by the registry may be loaded from: the host's
// module folder, the folder of Dorvan18 itself and its "Support" subfolder, the product directory
// (PLAVEX) and its "Support" subfolder. Never the current folder, never a UNC path: a module planted there must not be
// mapped into the host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wintypes.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

namespace zub {

// The allowed folders in search order (Linux form, resolved, without duplicates).
DORVAN18_EXPORT std::vector<std::string> moduleFolders();

// A file name without a folder is looked for in the allowed folders in order (without regard
// to case); a name with a folder is taken only when that folder is one of them and the file
// exists. The Linux path of the file, or nothing when it is refused or missing.
DORVAN18_EXPORT std::optional<std::string> findInModuleFolders(const wchar_t* fileName);

}  // namespace zub

// LoadLibrary restricted to the module folders: null (ERROR_MOD_NOT_FOUND) for a module outside
// them. The caller frees the module with FreeLibrary.
DORVAN18_EXPORT HMODULE ZubLoadLibraryFromModuleFolders(const wchar_t* fileName);
