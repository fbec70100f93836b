/*
 * Lists the layers and text styles of a drawing as pairs of name and object id, and queues a
 * regeneration of the current document. Both lists come from one template that walks the symbol
 * table read-only; a null database or a table that cannot be opened gives an empty list.
 */
#include "MelvorSymbolNames.h"

#include <memory>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AcDbTextStyleTable.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"MelvorSymbolNames";

template <class Table>
std::vector<SymbolRecord> recordsOf(AcDbDatabase* db) {
    std::vector<SymbolRecord> records;
    if (db == nullptr) return records;
    Table* opened = nullptr;
    if (!ZUB_CHECK_AS(kSource, db->getSymbolTable(opened, AcDb::kForRead) == Acad::eOk)) return records;
    AcDbObjectPointer<Table> table;
    // acquire hands the opened table to the pointer, which closes it on every way out.
    table.acquire(opened);
    AcDbSymbolTableIterator* raw = nullptr;
    table->newIterator(raw, true, true);
    std::unique_ptr<AcDbSymbolTableIterator> it(raw);
    for (; it != nullptr && !it->done(); it->step(true, true)) {
        AcDbSymbolTableRecord* record = nullptr;
        if (!ZUB_CHECK_AS(kSource, it->getRecord(record, AcDb::kForRead) == Acad::eOk)) continue;
        AcDbObjectPointer<AcDbSymbolTableRecord> held;
        held.acquire(record);
        const ACHAR* name = nullptr;
        held->getName(name);
        records.push_back({CString(name != nullptr ? name : L""), held->objectId()});
    }
    return records;
}

}  // namespace

std::vector<SymbolRecord> layerRecords(AcDbDatabase* db) { return recordsOf<AcDbLayerTable>(db); }

std::vector<SymbolRecord> textStyleRecords(AcDbDatabase* db) { return recordsOf<AcDbTextStyleTable>(db); }

void regenerateCurrentDocument() {
    if (acDocManager == nullptr || acDocManager->curDocument() == nullptr) return;
    // The trailing space acts as Enter and starts the command, which runs only after this function
    // has returned.
    acDocManager->sendStringToExecute(acDocManager->curDocument(), L"_REGEN ", true, false, true);
}
