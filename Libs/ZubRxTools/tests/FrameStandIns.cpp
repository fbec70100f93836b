// What the exchange with another drawing needs of the frame, which the tests do not link: the
// texts, the resource scope, the user-interface module's instance and reader, and message boxes
// (every question is answered with Cancel).
#include <string>

#include "AcDbDatabase.h"
#include "CResourceManager.h"
#include "PDB_Error.h"
#include "ZubBindUI.h"
#include "ZubLibDBX.h"

__attribute__((weak)) const wchar_t* ZubLoadResString(UINT id) {
    static std::wstring text;
    text = L"text " + std::to_wstring(id);
    return text.c_str();
}

__attribute__((weak)) CResourceManager::CResourceManager(int) {}
CResourceManager::~CResourceManager() = default;

__attribute__((weak)) HINSTANCE ArchGetAcadResourceInstance() {
    static int module = 0;
    return reinterpret_cast<HINSTANCE>(&module);
}

__attribute__((weak)) int readDwgDbxAfterNew(AcDbDatabase* database, const ACHAR* fileName) {
    return database != nullptr && database->readDwgFile(fileName) == Acad::eOk ? 1 : 0;
}

namespace pdb::detail {
__attribute__((weak)) int showBox(BoxKind, LPCWSTR, const std::wstring&, int* answer) {
    if (answer != nullptr) *answer = 0;
    return 1;
}
}  // namespace pdb::detail
