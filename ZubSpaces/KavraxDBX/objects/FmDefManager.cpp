// The FM definition manager (CFmDefManager).
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "CFmDefManager.h"
#include "AcDbObjectPointer.h"
#include "CFmExtensionList.h"
#include "CHierarchiebez_Common.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubCRegValues.h"
#include "ZubFileUtils.h"
#include "ZubFmRoomAccess.h"
#include "AcDbObject.h"
#include "acedprint.h"
#include "fileapi.h"
#include "win/paths.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kStandard = L"STANDARD";

// A list name becomes a file name in the FM folder: it must not lead out of the folder or hold a
// character a file name may not hold. The empty name (".csv") is a file name.
bool isFileName(const CString& name) {
    if (name.Find(L"..") >= 0 || name.FindOneOf(L"\\/:*?\"<>|") >= 0) return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name.GetAt(i) < 32) return false;
    return true;
}

bool isReadableFolder(const CString& folder) {
    const DWORD attributes = GetFileAttributesW(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether `folder` lies in `root` or below it, both taken to the places they really are (links
// followed), so that neither ".." nor a link leads out.
bool liesInside(const CString& folder, const CString& root) {
    if (root.IsEmpty()) return false;
    const auto f = win::paths::toNative(folder.GetString()), r = win::paths::toNative(root.GetString());
    if (!f || !r) return false;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(*f, error);
    if (error) return false;
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(*r, error);
    if (error) return false;
    const std::filesystem::path inside = real.lexically_relative(realRoot);
    return !inside.empty() && *inside.begin() != "..";
}

// The FM folder stored in a drawing decides where definition files are written: a drawing from
// elsewhere may name any folder. It is used when it lies on drive C: or in the user's own FM
// folder; otherwise the user's folder (or C:) is used, with a warning.
CString trustedFmFolder(const CString& stored) {
    const CString own = CFmDefManager::configuredFmFolder();
    if (liesInside(stored, L"C:\\") || liesInside(stored, own)) return stored;
    const CString used = !own.IsEmpty() && isReadableFolder(own) ? own : CString(L"C:");
    acutPrintf(L"\nWarning: the FM folder \"%s\" of the drawing lies outside drive C: and your FM folder; "
               L"\"%s\" is used instead.",
               stored.GetString(), used.GetString());
    return used;
}

}  // namespace

CString CFmDefManager::configuredFmFolder() {
    ZubCRegValues registry(1);
    CString path;
    if (!registry.SetSection(L"ZubSpaces", L"") || !registry.GetPlvxRegVarString(L"FMDataPath", path)) return CString();
    return path;
}

int CFmDefManager::takeConfiguredFolder(AcDbDatabase* pDb) {
    if (!QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, pDb).IsEmpty()) return 0;
    const CString own = configuredFmFolder();
    if (own.IsEmpty() || !isReadableFolder(own)) return 0;
    QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kFmFolder, own, pDb);
    return 1;
}

CFmDefManager::CFmDefManager() = default;

CFmDefManager::~CFmDefManager() { removeAll(); }

void CFmDefManager::removeAll() {
    m_cache.clear();
    m_replaced.clear();
}

void CFmDefManager::cache(const CString& name, const ListPtr& list) {
    // A replaced list lives on while a holder of the shared form (a page) keeps it.
    std::erase_if(m_replaced, [](const ListPtr& replaced) { return replaced.use_count() == 1; });
    auto& entry = m_cache[name];
    if (entry) m_replaced.push_back(entry);
    entry = list;
}

int CFmDefManager::getListnameFromObject(CString& name, AcDbObject* obj) {
    name = kStandard;
    if (obj == nullptr || QuorvelSpace::cast(obj) != nullptr) return 1;
    if (QuorvelSpaceGroup* group = QuorvelSpaceGroup::cast(obj)) {
        name = ZubFmRooms().designation(group);
        return 1;
    }
    if (const ArchCHierarchiebezeichnung* entry = ArchCHierarchiebezeichnung::cast(obj)) {
        name = entry->getcStrUnicName();
        return 1;
    }
    return 0;
}

int CFmDefManager::getListnameFromObject(CString& name, const AcDbObjectId& id) {
    name = kStandard;
    if (id.isNull()) return 1;
    const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
    return obj.openStatus() == Acad::eOk ? getListnameFromObject(name, obj.object()) : 0;
}

CFmDefManager::ListPtr CFmDefManager::getSharedList(AcDbObject* obj) {
    CString name;
    if (!getListnameFromObject(name, obj)) return nullptr;
    if (auto found = m_cache.find(name); found != m_cache.end()) return found->second;
    return listOfName(name);
}

CFmDefManager::ListPtr CFmDefManager::getSharedList(const AcDbObjectId& id) {
    CString name;
    if (!getListnameFromObject(name, id)) return nullptr;
    if (auto found = m_cache.find(name); found != m_cache.end()) return found->second;
    return listOfName(name);
}

CFmDefManager::ListPtr CFmDefManager::getSharedListFromName(const CString& name) { return listOfName(name); }

CFmExtensionList* CFmDefManager::GetFmExtensionList(AcDbObject* obj, CWnd*) { return getSharedList(obj).get(); }
CFmExtensionList* CFmDefManager::GetFmExtensionList(const AcDbObjectId& id, CWnd*) { return getSharedList(id).get(); }
CFmExtensionList* CFmDefManager::GetFmExtensionList(const CString& path, CWnd*) { return GetListFromName(path).get(); }
CFmExtensionList* CFmDefManager::getListFromName(const CString& name, CWnd*) { return listOfName(name).get(); }

// Reads the definition file at `path` into a new list; when it cannot be read, writes an empty
// definition file there, keeping an existing file as a backup named by its modification time
// first. Null when neither works.
static CFmDefManager::ListPtr loadOrCreate(const CString& path, int errorLine) {
    auto list = std::make_shared<CFmExtensionList>();
    if (list->readFromFile(path, 1)) return list;
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES && !CFmExtensionList::keepAsBackup(path)) {
        // Without a copy the file's content would be lost: leave it as it is.
        ZubInternalError(0, __FILE__, errorLine);
        return list;
    }
    if (list->writeToFile(path, 1)) return list;
    ZubInternalError(0, __FILE__, errorLine);
    return nullptr;
}

CFmDefManager::ListPtr CFmDefManager::listOfName(const CString& name) {
    if (!ZUB_CHECK(isFileName(name))) return nullptr;
    CString folder;
    if (!CFmExtensionList::getPath(folder)) {
        folder = L"C:";
        CFmExtensionList::setPath(folder);
    } else if (!isReadableFolder(folder)) {
        // Only unreachable now (a drive not mounted): this request uses drive C:, the drawing
        // keeps the user's folder.
        folder = L"C:";
    } else if (const CString trusted = trustedFmFolder(folder); trusted != folder) {
        folder = trusted;
        CFmExtensionList::setPath(folder);
    }
    ListPtr list = loadOrCreate(folder + L"\\" + name + L".csv", __LINE__);
    if (!list) return nullptr;
    list->setListName(name);
    cache(name, list);
    return list;
}

CFmDefManager::ListPtr CFmDefManager::GetListFromName(const CString& path) {
    if (path.IsEmpty()) return nullptr;
    ListPtr list = loadOrCreate(path, __LINE__);
    if (!list) return nullptr;
    const int slash = path.ReverseFind(L'\\');
    if (slash < 0) return list;
    const CString fileName = path.Mid(slash + 1);
    const int dot = fileName.ReverseFind(L'.');
    if (dot < 0) return list;
    list->setListName(fileName.Left(dot));
    cache(list->getListName(), list);
    CFmExtensionList::setPath(path.Left(slash));
    return list;
}
