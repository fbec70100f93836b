// The reader of semicolon-separated text maps of the spaces modules.
#pragma once

#include <map>

#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

// Reads the text file (up to its first empty line) into `map`, from the field at `keyColumn` to
// the field at `valueColumn` of each line. Lines that begin with '#' are comments; the first
// other line is a header. A line with too few fields is skipped; a later line replaces an
// earlier one of the same key. Fields are taken as they stand: no escapes, no trimming.
// 1 when the file gave a line (the map emptied first); 0 for a missing or empty file, the map
// then left as it was.
KAVRAXDBX_EXPORT int ZUB_buildStringMapFromCSV(const CString& path, int keyColumn, int valueColumn,
                                               std::map<CString, CString>& map);
