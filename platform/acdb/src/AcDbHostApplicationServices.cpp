/*
 * Provides the current services object and its file search. The accessor returns the host's object
 * when one is set and a built-in default otherwise, with g_services as the shared switch between
 * them. findFile treats a name that holds a path separator or a colon as a path. A bare name is
 * looked up first in the drawing's folder and then in the folder that ARCH_SUPPORT_DIR names.
 */
#include "AcDbHostApplicationServices.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <system_error>

#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

// Created at the first call and kept until the program ends, so the accessor has an object to
// return before a host sets its own.
AcDbHostApplicationServices& defaultServices() {
    static AcDbHostApplicationServices services;
    return services;
}

AcDbHostApplicationServices* g_services = nullptr;   // the host's own, not owned

// name in folder, matched without regard to case; "" when there is none.
std::string findInFolder(const std::string& folder, const std::wstring& name) {
    std::error_code ec;
    // With ec, a folder that cannot be opened yields no entries, so it counts as no match.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (win::equalNoCase(win::fromUtf8(entry.path().filename().string()), name))
            return entry.path().string();
    }
    return {};
}

// The folder of the drawing's file ("" for a drawing never saved): the host looks there first.
std::string drawingFolder(const AcDbDatabase* db) {
    const ACHAR* file = nullptr;
    if (db == nullptr || db->getFilename(file) != Acad::eOk || file == nullptr || *file == 0) return {};
    const auto native = win::paths::toNative(file);
    if (!native) return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*native, ec);
    return ec ? std::string() : absolute.parent_path().string();
}

}  // namespace

AcDbHostApplicationServices* acdbHostApplicationServices() {
    return g_services != nullptr ? g_services : &defaultServices();
}

Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* pServices) {
    // The working database moves over only on the change from the default to a host's object.
    // Replacing one host object by another leaves the new one's database alone, and null goes back
    // to the default.
    if (pServices != nullptr && g_services == nullptr) pServices->setWorkingDatabase(defaultServices().workingDatabase());
    g_services = pServices;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHostApplicationServices::findFile(ACHAR* pcFullPathOut, int nBufferLength,
                                                        const ACHAR* pcFilename, AcDbDatabase* pDb,
                                                        FindFileHint) {
    if (pcFilename == nullptr || *pcFilename == 0) return Acad::eInvalidInput;
    const std::wstring name(pcFilename);
    std::string found;
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        // A path that exists is taken as it is; otherwise acdbDrawingFilePath may supply one. No
        // folder is searched in this branch.
        if (auto native = win::paths::toNative(name); native && std::filesystem::exists(*native)) found = *native;
        else if (auto drawing = acdbDrawingFilePath(name.c_str())) found = *drawing;
    } else {
        // A drawing or template name is served by its DXF file where it has none of its own.
        const std::wstring dxfName = acdbDxfFileName(name);
        // Both names are tried in one folder before the next folder is looked at, so a DXF file
        // beside the drawing wins over an exact match in the support folder.
        const auto findIn = [&](const std::string& folder) {
            std::string path = findInFolder(folder, name);
            if (path.empty() && dxfName != name) path = findInFolder(folder, dxfName);
            return path;
        };
        if (const std::string folder = drawingFolder(pDb != nullptr ? pDb : workingDatabase()); !folder.empty())
            found = findIn(folder);
        if (const char* dir = std::getenv("ARCH_SUPPORT_DIR"); found.empty() && dir != nullptr && *dir != 0)
            found = findIn(dir);
    }
    if (found.empty()) return Acad::eFileNotFound;
    const std::wstring wide = win::fromUtf8(found);
    // The terminator needs a place of its own: a path of 20 characters needs a length of at least
    // 21. A null buffer is reported in the same way, and the output is written only on success.
    if (pcFullPathOut == nullptr || nBufferLength <= static_cast<int>(wide.size())) return Acad::eBufferTooSmall;
    std::wmemcpy(pcFullPathOut, wide.c_str(), wide.size() + 1);
    return Acad::eOk;
}
