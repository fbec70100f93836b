// CFmDefManager: the cache of facility-management definition lists by list name, owned by the
// run-time object. The FM data extension fills it once it is built; until then it holds no list
// and every lookup answers null.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"

class AcDbObject;
class CFmExtensionList;
class CWnd;

class CFmDefManager {
public:
    CFmDefManager() = default;
    virtual ~CFmDefManager() = default;
    CFmDefManager(const CFmDefManager&) = delete;
    CFmDefManager& operator=(const CFmDefManager&) = delete;

    // Deletes every cached list.
    void removeAll() {}
    CFmExtensionList* GetFmExtensionList(const AcDbObjectId&, CWnd*) { return nullptr; }
    CFmExtensionList* GetFmExtensionList(AcDbObject*, CWnd*) { return nullptr; }
    CFmExtensionList* getListFromName(const CString&, CWnd*) { return nullptr; }
};
