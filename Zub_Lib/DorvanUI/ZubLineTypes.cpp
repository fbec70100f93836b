/*
 * Copies the line-type records of the current drawing into heap objects that belong to the
 * caller's list. ZUB_readLineTypes opens the table and an iterator, clears the list only when it
 * has both, and turns the records into ZUB_CLineType objects with one ZUB_CDash per pattern
 * element. A record is closed as soon as its data is copied, and the iterator is deleted before
 * the table is closed. The list classes delete their elements themselves, since CObList frees only
 * its nodes.
 */
#include "ZubLineTypes.h"

#include "AcDbDatabase.h"
#include "AcDbLinetypeTable.h"
#include "ZubDocGuards.h"

namespace {

template <class Element>
void deleteElements(CObList& list) {
    // GetNext moves `pos` on before the element is deleted. RemoveAll then drops the nodes, whose
    // pointers no longer lead to live objects.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete static_cast<Element*>(list.GetNext(pos));
    list.RemoveAll();
}

ZUB_CLineType* lineTypeOf(const AcDbLinetypeTableRecord& record, const ACHAR* name) {
    auto* lineType = new ZUB_CLineType(name, record.patternLength(), record.numDashes());
    for (int i = 0; i < record.numDashes(); ++i)
        lineType->m_dashes.AddTail(new ZUB_CDash(record.dashLengthAt(i), record.shapeStyleAt(i),
                                                 record.shapeNumberAt(i), record.shapeOffsetAt(i),
                                                 record.shapeScaleAt(i)));
    return lineType;
}

}  // namespace

ZUB_CListDash::~ZUB_CListDash() { deleteAll(); }
void ZUB_CListDash::deleteAll() { deleteElements<ZUB_CDash>(*this); }

ZUB_CListLineType::~ZUB_CListLineType() { deleteAll(); }
void ZUB_CListLineType::deleteAll() { deleteElements<ZUB_CLineType>(*this); }

int ZUB_readLineTypes(ZUB_CListLineType& list) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!db) return 0;
    AcDbLinetypeTable* table = nullptr;
    if (db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
    AcDbLinetypeTableIterator* it = nullptr;
    if (table->newIterator(it, true, true) != Acad::eOk || !it) {
        table->close();
        return 0;
    }
    list.deleteAll();
    int read = 0;
    for (; !it->done(); it->step()) {
        AcDbLinetypeTableRecord* record = nullptr;
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk || !record) break;
        const ACHAR* name = nullptr;
        if (record->getName(name) != Acad::eOk || !name) {
            record->close();
            break;
        }
        list.AddTail(lineTypeOf(*record, name));
        record->close();
        // Stays 1 when a later record fails, so the list may hold only the first part of the
        // table.
        read = 1;
    }
    delete it;
    table->close();
    return read;
}
