// Listing the named objects of a kind in a list or combo box.
#include "ArchCBasisNOD.h"

#include "AcDbArrays.h"
#include "CWnd.h"
#include "PDB_Error.h"
#include "messages.h"

int ArchCBasisNOD::fillListBox(const CString& dictName, CWnd* pWnd, const int& combo, AcDbDatabase* pDb) {
    if (dictName.IsEmpty() || pWnd == nullptr) return 0;
    const HWND window = pWnd->GetSafeHwnd();
    const UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT;
    const UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
    const UINT setData = combo ? CB_SETITEMDATA : LB_SETITEMDATA;
    ::SendMessageW(window, reset, 0, 0);
    AcDbObjectIdArray ids;
    getArrayOfAllObjects(ids, dictName, 0, pDb);
    for (int i = 0; i < ids.length(); ++i) {
        ArchCBasisNOD* entry = nullptr;
        if (acdbOpenObject(entry, ids[i], AcDb::kForRead) != Acad::eOk || entry == nullptr) {
            ZubInternalError(0, __FILE__, __LINE__);
            continue;
        }
        const CString name = entry->getcStrUnicName();
        entry->close();
        const LRESULT item = ::SendMessageW(window, add, 0, reinterpret_cast<LPARAM>(name.GetString()));
        if (item >= 0) ::SendMessageW(window, setData, static_cast<WPARAM>(item), static_cast<LPARAM>(ids[i].asOldId()));
    }
    return 1;
}
