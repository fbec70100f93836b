// The current drawing's folder and block names of the working database.
#include "ZubFileUtils.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "detail/ZubScopedObject.h"

namespace {

constexpr int kLongPathLimit = 1024;

// Name of a block table record (open for read), closed afterwards.
CString recordName(AcDbBlockTableRecord* raw) {
    // The caller passes an opened, non-null record. The name is copied into the result while the
    // record is still open, because the scoped object closes it on return.
    const zub::detail::ScopedObject<AcDbBlockTableRecord> record(raw);
    const ACHAR* name = nullptr;
    CString result;
    if (record->getName(name) == Acad::eOk && name != nullptr) result = name;
    return result;
}

}  // namespace

int ZUB_GetCurrentDwgFolder(CString& folder, int longForm) {
    folder.Empty();
    resbuf rb{};
    if (acedGetVar(L"DWGPREFIX", &rb) != RTNORM) return 0;
    if (rb.restype != RTSTR || rb.resval.rstring == nullptr) return 0;
    std::wstring prefix = rb.resval.rstring;
    // The string returned by acedGetVar belongs to the caller; it is released only after the copy
    // into prefix.
    std::free(rb.resval.rstring);
    if (prefix.empty()) return 0;
    if (prefix.back() != L'\\') prefix += L'\\';
    // Only a "~" hints at a short name, so other folders skip the directory searches. If the long
    // form cannot be found, the short one is kept and the function still succeeds.
    if (longForm != 0 && prefix.find(L'~') != std::wstring::npos) {
        std::wstring longPath(kLongPathLimit, L'\0');
        if (ZUB_GetLongPathName(prefix.c_str(), longPath.data(), kLongPathLimit) == 1)
            prefix = longPath.c_str();
    }
    folder = prefix.c_str();
    return 1;
}

CString ZUB_GetBlockNameFromId(AcDbObjectId id) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || id.isNull()) return CString();
    AcDbBlockTable* rawTable = nullptr;
    if (db->getBlockTable(rawTable, AcDb::kForRead) != Acad::eOk || rawTable == nullptr) return CString();
    const zub::detail::ScopedObject<AcDbBlockTable> table(rawTable);
    CString name;
    AcDbBlockTableIterator* rawIt = nullptr;
    if (table->newIterator(rawIt) == Acad::eOk && rawIt != nullptr) {
        // The caller owns the iterator. Declared after the table, it is destroyed before the table
        // closes.
        std::unique_ptr<AcDbBlockTableIterator> it(rawIt);
        for (; !it->done(); it->step()) {
            AcDbObjectId recordId;
            // Walking the table instead of opening the id directly means that an id of another
            // database or of another kind of object simply finds no match and gives an empty name.
            if (it->getRecordId(recordId) != Acad::eOk || recordId != id) continue;
            AcDbBlockTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) == Acad::eOk && record != nullptr)
                name = recordName(record);
            // An id occurs once, so the search ends here even when the record could not be opened.
            break;
        }
    }
    return name;
}

CString ZUB_GetBlockNameFromEntity(const ads_name ent) {
    AcDbObjectId id;
    if (ent == nullptr || acdbGetObjectId(id, ent) != Acad::eOk) return CString();
    AcDbObjectId blockId;
    {
        // The inner scope closes the reference before the block table is opened; only the id
        // leaves it.
        const auto insert = zub::detail::openScoped<AcDbBlockReference>(id, AcDb::kForRead);
        if (!insert) return CString();
        blockId = insert->blockTableRecord();
    }
    return ZUB_GetBlockNameFromId(blockId);
}
