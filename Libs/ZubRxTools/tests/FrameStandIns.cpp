// What the exchange with another drawing needs of the frame, which the tests do not link: the
// texts, the resource scope, the user-interface module's instance and reader (message boxes go
// to the shared report recorder).
#include <string>

#include "AcDbDatabase.h"
#include "CResourceManager.h"
#include "ZubBindUI.h"
#include "ZubResString.h"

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
