// The search behind the file-picking lists: the pattern of a listing and the walk over its
// matches, shared by the plain and the valued lists.
#pragma once

#include <functional>
#include <string>

#include "fileapi.h"

namespace dorvanui::filelist {

// The search pattern: in folder mode the path's drive and folder with "*.*", else the path as
// given (at most 259 characters). Empty (reported under `source`) when it cannot be built.
std::wstring SearchPattern(const wchar_t* path, bool folders, const wchar_t* source);
// Whether the listed folder lies below a drive's root (the path is longer than "C:\*.*").
bool BelowRoot(const wchar_t* path);
// Calls `take` for each match that the listing keeps: folders in folder mode, files otherwise;
// "." never, ".." only when `keepParent`. A search error other than "nothing found" at the first
// match, or "no more files" later, is reported under `source` and ends the walk.
void WalkMatches(const std::wstring& pattern, bool folders, bool keepParent, const wchar_t* source,
                 const std::function<void(const WIN32_FIND_DATAW&)>& take);

}  // namespace dorvanui::filelist
