// CFmDefManager: the cache of FM definition lists by list name, owned by the run-time object
// from the module's load to its unload. Rooms use the list "STANDARD", a hierarchy the list named
// like its designation, a hierarchy designation entry its own name. A list is read from
// "<FM folder>\<name>.csv" (the folder of the room preferences, "C:" when none is usable); an
// unreadable file is kept as a dated backup and replaced by an empty definition file.
//
// Lists are shared: a list that leaves the cache (replaced by a new read, or by removeAll) lives
// on for every caller that holds it through the shared forms.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class AcDbObject;
class CFmExtensionList;
class CWnd;

class KAVRAXDBX_EXPORT CFmDefManager {
public:
    using ListPtr = std::shared_ptr<CFmExtensionList>;

    CFmDefManager();
    virtual ~CFmDefManager();
    CFmDefManager(const CFmDefManager&) = delete;
    CFmDefManager& operator=(const CFmDefManager&) = delete;

    // Empties the cache: the next request reads every list again.
    void removeAll();
    // The list of the object (by id: a null id gives "STANDARD"); cached, else loaded. Null when
    // the object has no list or it cannot be loaded.
    CFmExtensionList* GetFmExtensionList(const AcDbObjectId& id, CWnd* parent);
    CFmExtensionList* GetFmExtensionList(AcDbObject* obj, CWnd* parent);
    // Loads the definition file at `path`; named and cached after its file name.
    CFmExtensionList* GetFmExtensionList(const CString& path, CWnd* parent);
    // Loads the list `name` from its file and caches it, replacing a list cached before.
    CFmExtensionList* getListFromName(const CString& name, CWnd* parent);

    // The same lists, held for as long as the caller keeps them.
    ListPtr getSharedList(const AcDbObjectId& id);
    ListPtr getSharedList(AcDbObject* obj);
    ListPtr getSharedListFromName(const CString& name);

    // The FM folder of the user's settings (registry "ZubSpaces", "FMDataPath"); empty when none.
    static CString configuredFmFolder();
    // A drawing without an FM folder takes the user's, when that folder exists; 1 when it did.
    static int takeConfiguredFolder(AcDbDatabase* pDb);

    // 1 with the list name of the object; 0 when it has none.
    static int getListnameFromObject(CString& name, const AcDbObjectId& id);
    static int getListnameFromObject(CString& name, AcDbObject* obj);

private:
    ListPtr listOfName(const CString& name);
    ListPtr GetListFromName(const CString& path);
    void cache(const CString& name, const ListPtr& list);

    std::map<CString, ListPtr> m_cache;
    // Lists replaced in the cache, kept for callers of the plain forms until the next replacement
    // finds no holder of the shared form (a page) left.
    std::vector<ListPtr> m_replaced;
};
