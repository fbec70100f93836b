// What a database keeps of its DXF file beyond its objects, for the next save: header variables
// the database has no member for, the CLASSES records of the file, and the handles of the
// BLOCK and ENDBLK delimiters of each block (they are no objects here, but their handles are
// taken and must stay the same from one save to the next).
//
// The data lives as long as its database: a database reactor drops it at goodbye.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dxf/DxfGroupReader.h"

class AcDbDatabase;

namespace acdbdxf {

struct ClassRecord {
    std::wstring dxfName;
    std::wstring className;
    std::wstring appName;
    int proxyFlags = 0;
    bool wasAProxy = false;
    bool isAnEntity = false;
};

struct BlockDelimiters {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

struct DxfExtras {
    TextPool texts;   // the texts of the header variables' groups
    std::vector<std::pair<std::wstring, std::vector<FileGroup>>> headerVariables;
    std::vector<ClassRecord> classes;
    std::map<std::uint64_t, BlockDelimiters> blocks;   // by the block table record's handle
};

// The extras of db; null when it has none (and create is false).
DxfExtras* extrasOf(const AcDbDatabase* db, bool create);
void setExtras(AcDbDatabase* db, DxfExtras extras);

}  // namespace acdbdxf
