/*
 * Tests whether the working database holds a named block, text style, layer or registered
 * application, and counts the records of a table the caller has open. The four tests differ only
 * in the table class and the database getter they hand to one shared template.
 */
#include "ZubSymbolTables.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbRegAppTable.h"
#include "AcDbTextStyleTable.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

namespace {

// Whether the table of the working database that `open` opens holds `name`.
template <class Table>
int isInTable(const wchar_t* name,
              Acad::ErrorStatus (AcDbDatabase::*open)(Table*&, AcDb::OpenMode)) {
    // A failed check returns the same 0 as a name that is not found, so the result alone does not
    // tell them apart.
    if (!ZUB_CHECK(name != nullptr && *name != L'\0')) return 0;
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    if (!ZUB_CHECK(db != nullptr)) return 0;
    Table* raw = nullptr;
    if (!ZUB_CHECK((db->*open)(raw, AcDb::kForRead) == Acad::eOk && raw != nullptr)) return 0;
    zub::detail::ScopedObject<Table> table(raw);
    return table->has(name) ? 1 : 0;
}

}  // namespace

int ZUB_IsBlockInBlockTable(const wchar_t* name) {
    return isInTable<AcDbBlockTable>(name, &AcDbDatabase::getBlockTable);
}

int ZUB_IsStyleInStylesTable(const wchar_t* name) {
    return isInTable<AcDbTextStyleTable>(name, &AcDbDatabase::getTextStyleTable);
}

int ZUB_IsLayerInLayerTable(const wchar_t* name) {
    return isInTable<AcDbLayerTable>(name, &AcDbDatabase::getLayerTable);
}

int ZUB_IsRegAppInRegAppTable(const wchar_t* name) {
    return isInTable<AcDbRegAppTable>(name, &AcDbDatabase::getRegAppTable);
}

int ZUB_GetNumberOfRecords(const AcDbSymbolTable* pTable, int& count) {
    count = 0;
    AcDbSymbolTableIterator* raw = nullptr;
    // The null test comes first, so a null table is never asked for an iterator.
    if (!ZUB_CHECK(pTable != nullptr && pTable->newIterator(raw) == Acad::eOk && raw != nullptr)) return 0;
    // The iterator is owned here and deleted on return; the table stays open.
    std::unique_ptr<AcDbSymbolTableIterator> it(raw);
    for (; !it->done(); it->step()) ++count;
    return 1;
}
