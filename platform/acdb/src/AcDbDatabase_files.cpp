// Reading and writing drawing files. The DXF file reader and writer complete these; until then
// they refuse.
#include "AcDbDatabase.h"

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR*, int, bool, const wchar_t*) {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR*, bool, AcDb::AcDbDwgVersion, const void*) {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR*, const ACHAR*) { return Acad::eNotImplementedYet; }

Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR*, int, AcDb::AcDbDwgVersion, bool) {
    return Acad::eNotImplementedYet;
}
