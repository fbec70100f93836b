// Listing the named objects of a kind in a list or combo box.
#include "ArchCBasisNOD.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "CWnd.h"
#include "ZubPlvxDict.h"
#include "detail/ZubScopedObject.h"
#include "messages.h"

int ArchCBasisNOD::fillListBox(const CString& dictName, CWnd* pWnd, const int& combo, AcDbDatabase* pDb) {
    if (dictName.IsEmpty() || pWnd == nullptr) return 0;
    const HWND window = pWnd->GetSafeHwnd();
    const UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT;
    const UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
    const UINT setData = combo ? CB_SETITEMDATA : LB_SETITEMDATA;
    ::SendMessageW(window, reset, 0, 0);
    // A missing dictionary leaves the control empty.
    const zub::detail::ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForRead, pDb));
    if (!dict) return 0;
    const std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
    if (!it) return 0;
    for (; !it->done(); it->next()) {
        // Entries of another class, and those that cannot be opened, are no named objects here.
        AcDbObjectPointer<ArchCBasisNOD> entry(it->objectId(), AcDb::kForRead);
        if (entry.openStatus() != Acad::eOk) continue;
        const CString name = entry->getcStrUnicName();
        entry.close();
        const LRESULT item = ::SendMessageW(window, add, 0, reinterpret_cast<LPARAM>(name.GetString()));
        if (item >= 0)
            ::SendMessageW(window, setData, static_cast<WPARAM>(item), static_cast<LPARAM>(it->objectId().asOldId()));
    }
    return 1;
}
