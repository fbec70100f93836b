// Area-group names in the drawing's current language, from the table area_group_names.txt (UTF-16
// little-endian with a byte-order mark): a header of language keys "RAUMART_" + three-letter code
// and one row per name as the drawings hold it. Read once while the module is loaded.
#pragma once

#include "CString.h"
#include "collArray.h"

// The lines of the table file at `path` as kept for the search: characters above 127 escaped as
// "\U+XXXX", the first character (the byte-order mark) dropped, trimmed, tabs turned into ";".
// The first empty line ends the table. False when the file cannot be opened.
bool readAreaGroupNames(const wchar_t* path, CStringArray& lines);

// The translation of `name` by the table's lines for the language indexes; `translated` is first
// set to the name. True with the name when the indexes are equal; false for an index above 10, a
// table of fewer than two lines or a header without the language's column; else true, with the
// column's field of the first row named exactly `name` (the name itself without such a row).
bool translateByTable(const CStringArray& lines, int currentIndex, int baseIndex, const CString& name,
                      CString& translated);

// The name in the working drawing's current language by the module's table, found by the host's
// search and read at the first call that finds it. False (name unchanged) when the file is not
// found, or when the languages differ and the table cannot translate.
bool translateAreaGroupName(const CString& name, CString& translated);
