/*
 * Splits the lines of a text file with getStringArray and stores two chosen columns as key and
 * value. The map is cleared only after lines were read.
 */
#include "ZubStringMapCsv.h"

#include "ZubFileUtils.h"
#include "ZubSpacesUtil.h"
#include "collArray.h"
#include "collList.h"

int ZUB_buildStringMapFromCSV(const CString& path, int keyColumn, int valueColumn, std::map<CString, CString>& map) {
    CStringList lines;
    if (ZubReadTextFile(path.GetString(), lines) == 0 || lines.IsEmpty()) return 0;
    map.clear();
    bool header = true;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        const CString line = lines.GetNext(pos);
        if (line.IsEmpty() || line[0] == L'#') continue;
        if (header) {
            header = false;
            continue;
        }
        CStringArray fields;
        const int count = getStringArray(fields, line, L';');
        // "a;" gives one field, so with valueColumn 1 the line is skipped, not stored empty.
        if (keyColumn < 0 || valueColumn < 0 || count <= keyColumn || count <= valueColumn) continue;
        map[fields[keyColumn]] = fields[valueColumn];
    }
    return 1;
}
