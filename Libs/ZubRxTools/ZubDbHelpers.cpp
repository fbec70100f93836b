/*
 * Wraps a few host calls on the working database, on open objects and on the current document,
 * with the checks those calls need. Appending to model space goes from the block table to the
 * space record to the entity, and an entity that was accepted for appending is deleted if a step
 * fails. The other helpers first ask the host for the present state, such as the reactor list or
 * the open status, and act on the answer.
 */
#include "ZubDbHelpers.h"

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectReactor.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

constexpr const ACHAR* kModelSpace = L"*Model_Space";

// More opens than the host allows (256 readers and one writer): a bound for the close loop.
constexpr int kMaxOpens = 258;

// Compares addresses, so only the very same reactor instance counts as held.
bool holdsReactor(const AcDbObject* pObj, const AcDbObjectReactor* pReactor) {
    const AcDbVoidPtrArray* list = pObj->reactors();
    if (list == nullptr) return false;
    for (int i = 0; i < list->length(); ++i)
        if (list->at(i) == pReactor) return true;
    return false;
}

}  // namespace

AcDbDatabase* ZUB_getPointerToCurrentDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

int InDenModelSpace(AcDbObjectId& id, AcDbEntity* pEnt, AcDbDatabase* pDb) {
    // Cleared first and filled only after the append, so every failing return leaves the null id.
    id = AcDbObjectId::kNull;
    if (!ZUB_CHECK(pEnt != nullptr)) return 0;
    // An entity of a database belongs to it: deleting it here would destroy the database's object.
    if (!ZUB_CHECK(pEnt->objectId().isNull())) return 0;
    // Defined after the two checks on the entity: from here on the function owns it until the
    // append succeeds. The line is passed in so that the report names the step that failed.
    auto fail = [pEnt](int line) {
        delete pEnt;
        ZubInternalError(0, __FILE__, line);
        return 0;
    };
    if (pDb == nullptr) pDb = ZUB_getPointerToCurrentDatabase();
    if (pDb == nullptr) return fail(__LINE__);
    AcDbBlockTable* rawTable = nullptr;
    if (pDb->getBlockTable(rawTable, AcDb::kForRead) != Acad::eOk) return fail(__LINE__);
    ScopedObject<AcDbBlockTable> table(rawTable);
    AcDbBlockTableRecord* rawSpace = nullptr;
    if (table->getAt(kModelSpace, rawSpace, AcDb::kForWrite) != Acad::eOk) return fail(__LINE__);
    ScopedObject<AcDbBlockTableRecord> modelSpace(rawSpace);
    // The space record is open in its own right, so the table need not stay open during the
    // append.
    table.reset();
    AcDbObjectId newId;
    if (modelSpace->appendAcDbEntity(newId, pEnt) != Acad::eOk) return fail(__LINE__);
    id = newId;
    return 1;
}

void ZubAddReactor(AcDbObject* pObj, AcDbObjectReactor* pReactor) {
    if (pObj == nullptr || pReactor == nullptr) return;
    if (!holdsReactor(pObj, pReactor)) pObj->addReactor(pReactor);
}

void ZubRemoveReactor(AcDbObject* pObj, AcDbObjectReactor* pReactor) {
    if (pObj == nullptr || pReactor == nullptr) return;
    if (holdsReactor(pObj, pReactor)) pObj->removeReactor(pReactor);
}

int ZUB_SendCommandToAutoCAD(const ACHAR* command) {
    AcApDocument* doc = acDocManager->curDocument();
    if (doc != nullptr && command != nullptr)
        acDocManager->sendStringToExecute(doc, command, true, false, true);
    return 1;
}

void ZUB_doReallyCloseObject(AcDbObjectId id) {
    if (id.isNull()) return;
    AcDbObject* pObj = nullptr;
    const Acad::ErrorStatus es = acdbOpenAcDbObject(pObj, id, AcDb::kForWrite, true);
    if (es == Acad::eOk) {
        pObj->close();
        return;
    }
    // Only the refusal caused by readers is handled; an object open for write, for example, is
    // left as it is.
    if (es != Acad::eWasOpenForRead) return;
    // This open adds one more reader and yields the pointer needed for closing. With two readers
    // before it there are three opens: the loop closes two, then stops because the next close is
    // the real one, which follows the loop. Holders of the earlier opens must not use their
    // pointers afterwards.
    if (acdbOpenAcDbObject(pObj, id, AcDb::kForRead, true) != Acad::eOk) return;
    // Close the other readers' opens and our own, the last close being the really closing one.
    for (int i = 0; i < kMaxOpens && !pObj->isReallyClosing(); ++i) pObj->close();
    pObj->close();
}
