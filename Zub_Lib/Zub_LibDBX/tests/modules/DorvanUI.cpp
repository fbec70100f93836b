// Stands in for the user-interface library DorvanUI in the tests of the core library's binding:
// its "ArchExport_" exports answer fixed values the tests know, and its drawing reader records
// what it was handed. Only the first five exports and the reader exist, as in DorvanUI.
#include <cstdint>
#include <string>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcGeArrays.h"
#include "CString.h"
#include "adsdef.h"
#include "adscodes.h"
#include "wintypes.h"

#define EXPORT extern "C" ZUBTESTDORVANUI_EXPORT

namespace {
std::wstring g_lastReadFile;
}

// The language the tests expect: Czech.
EXPORT int ArchExport_GetPlavexLang() { return 3; }

// Knows one application, "Kavrax.arx", in that spelling.
EXPORT int ArchExport_getcStrLoadedModule(CString& moduleName) {
    if (moduleName.CompareNoCase(L"kavrax.arx") != 0) return 0;
    moduleName = L"Kavrax.arx";
    return 1;
}

EXPORT AcApDocManager* ArchExport_ArchGetAcadDocManager() { return acDocManager; }

EXPORT HINSTANCE ArchExport_ArchGetAcadResourceInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5100));
}

EXPORT int ArchExport_ZUB_GetvarDWGNAME(resbuf* result) {
    if (result == nullptr) return RTERROR;
    result->restype = RTSHORT;
    result->resval.rint = 42;
    return RTNORM;
}

// The reader, under its C++ name as DorvanUI exports it: answers 7 and keeps the file name.
ZUBTESTDORVANUI_EXPORT int ZUB_readDwgAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    g_lastReadFile = fileName != nullptr ? fileName : L"";
    return database != nullptr ? 7 : 0;
}

EXPORT const wchar_t* ZubTestLastReadFile() { return g_lastReadFile.c_str(); }

// A roof-window callback for the callback registry: the point count, and the text and the
// value marked as seen.
EXPORT int ZubTestRoofWindow(const AcGePoint3dArray& points, CString& text, double& value) {
    text += L" seen";
    value += 1.0;
    return points.length();
}

EXPORT int oeff_bem_update_for_invoke(resbuf* args) { return args != nullptr ? RTNORM : RTERROR; }
