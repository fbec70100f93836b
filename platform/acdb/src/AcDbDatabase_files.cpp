// Reading and writing drawing files: the database members hand over to the DXF file reader and
// writer (drawings are kept as DXF files; ".dwg" and ".dwt" names are served by them).
#include "AcDbDatabase.h"

#include <cstdio>

#include "AcDbDxfFile.h"
#include "win/paths.h"
#include "win/text.h"

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, int, bool, const wchar_t*) {
    return acdbReadDrawingFile(this, fileName);
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, bool bBakAndRename, AcDb::AcDbDwgVersion,
                                       const void*) {
    return acdbSaveDrawingFile(this, fileName, bBakAndRename);
}

// Reads the DXF file; when a log file is named, what went wrong is appended to it.
Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename) {
    std::wstring message;
    Acad::ErrorStatus es = acdbReadDxfFile(this, dxfFilename, &message);
    if (es != Acad::eOk && logFilename != nullptr && !message.empty()) {
        if (auto path = win::paths::toNative(logFilename)) {
            if (std::FILE* log = std::fopen(path->c_str(), "ab")) {
                std::string line = win::toUtf8(message) + "\r\n";
                std::fwrite(line.data(), 1, line.size(), log);
                std::fclose(log);
            }
        }
    }
    return es;
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int precision, AcDb::AcDbDwgVersion, bool) {
    return acdbWriteDxfFile(this, fileName, precision);
}
