// The reference graph of a host drawing and attaching a drawing file as an external reference.
#include "AcDbXrefGraph.h"

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbObjectPointer.h"
#include "win/text.h"

// The cast to size_t comes after the range check, so a negative index gives nullptr instead of
// wrapping to a huge position.
AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(int index) {
    return index >= 0 && index < numNodes() ? &m_nodes[static_cast<std::size_t>(index)] : nullptr;
}

// Walks the nodes in order and returns the first whose name matches without regard to case; a null
// name and an unknown name both give nullptr.
AcDbXrefGraphNode* AcDbXrefGraph::xrefNode(const ACHAR* name) {
    if (name == nullptr) return nullptr;
    for (AcDbXrefGraphNode& node : m_nodes)
        if (win::equalNoCase(node.name(), name)) return &node;
    return nullptr;
}

namespace {

// The file name without folder and extension.
std::wstring drawingName(AcDbDatabase& db) {
    const ACHAR* file = nullptr;
    if (db.getFilename(file) != Acad::eOk || file == nullptr) return {};
    std::wstring name = file;
    // The folder goes first so that a dot in a folder name cannot be taken for the extension:
    // C:\a.b\plan becomes plan, and C:\jobs\site.v2.dwg becomes site.v2, as only the last dot
    // counts.
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) name.erase(0, slash + 1);
    if (const auto point = name.rfind(L'.'); point != std::wstring::npos) name.erase(point);
    return name;
}

}  // namespace

Acad::ErrorStatus acdbGetHostDwgXrefGraph(AcDbDatabase* pHostDwg, AcDbXrefGraph& graph, bool) {
    // Emptied before the checks, so a failed call does not leave nodes of an earlier drawing
    // behind.
    graph.reset();
    if (pHostDwg == nullptr) return Acad::eNullObjectPointer;
    // The host goes in ahead of the references with a null block id; an unnamed drawing gives a
    // node with an empty name.
    graph.addNode(drawingName(*pHostDwg).c_str(), AcDbObjectId());
    AcDbObjectPointer<AcDbBlockTable> table(pHostDwg->blockTableId(), AcDb::kForRead);
    if (table.openStatus() != Acad::eOk) return table.openStatus();
    AcDbBlockTableIterator* it = nullptr;
    if (const Acad::ErrorStatus es = table->newIterator(it); es != Acad::eOk) return es;
    for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* record = nullptr;
        // A record that cannot be opened is left out of the graph and does not fail the call.
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
        const ACHAR* name = nullptr;
        if (record->isFromExternalReference() && record->getName(name) == Acad::eOk)
            graph.addNode(name, record->objectId());
        record->close();
    }
    delete it;
    return Acad::eOk;
}

// Creates the block table record that stands for the reference; the drawing at xrefPath is neither
// opened nor checked for here. xrefBlkId is null unless the record was added.
Acad::ErrorStatus acdbAttachXref(AcDbDatabase* pHostDb, const ACHAR* xrefPath, const ACHAR* blockName,
                                 AcDbObjectId& xrefBlkId) {
    xrefBlkId = AcDbObjectId();
    if (pHostDb == nullptr) return Acad::eNullObjectPointer;
    if (xrefPath == nullptr || *xrefPath == 0 || blockName == nullptr || *blockName == 0) return Acad::eInvalidInput;
    AcDbObjectPointer<AcDbBlockTable> table(pHostDb->blockTableId(), AcDb::kForWrite);
    if (table.openStatus() != Acad::eOk) return table.openStatus();
    if (table->has(blockName)) return Acad::eDuplicateRecordName;
    auto* record = new AcDbBlockTableRecord();
    record->setName(blockName);
    record->setPathName(xrefPath);
    // Until add succeeds the record belongs to this function and must be deleted; afterwards the
    // database owns it and it may only be closed.
    const Acad::ErrorStatus es = table->add(xrefBlkId, record);
    if (es != Acad::eOk) {
        delete record;
        return es;
    }
    record->close();
    return Acad::eOk;
}
