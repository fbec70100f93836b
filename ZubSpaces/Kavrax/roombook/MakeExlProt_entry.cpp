// The entry of the room-book evaluations: the chosen objects sorted into room hierarchies and
// rooms, a protocol with the drawing's evaluation settings, its collection and its output.
#include "MakeExlProtEntry.h"

#include <optional>
#include <set>

#include "MakeExlProt.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "RaumAuswerungKreuztabelle.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"

namespace {

// Ids in the order first appended, each once; the set keeps large selections fast.
struct IdList {
    AcDbObjectIdArray ids;
    std::set<AcDbObjectId> held;
    void appendOnce(const AcDbObjectId& id) {
        if (!id.isNull() && held.insert(id).second) ids.append(id);
    }
    bool contains(const AcDbObjectId& id) const { return held.count(id) != 0; }
};

// The last column letters of an attribute list of `count` columns from A (A:C for three), as
// the cross table counts its columns.
CString lastColumnOf(int count) {
    CString letters = L"A";
    for (int i = 1; i < count; ++i) naechsteSpalte(letters);
    return letters;
}

}  // namespace

int trenneAuswahl(AcDbObjectIdArray& hierarchies, AcDbObjectIdArray& rooms, AcDbObjectIdArray& ids) {
    IdList candidateHierarchies, candidateRooms;
    AcDbDatabase* db = nullptr;
    // The owners of stamps and primitives, indexed when the first one is met: each room and
    // hierarchy is opened once, not once for every selected object.
    std::optional<CZubAecSpacesApp::ReferenceIndex> roomOwners, hierarchyOwners;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObject* object = nullptr;
        if (ids[i].isNull() || acdbOpenObject(object, ids[i], AcDb::kForRead) != Acad::eOk || object == nullptr) continue;
        db = ids[i].database();
        const bool isHierarchy = QuorvelSpaceGroup::cast(object) != nullptr;
        const bool isRoom = QuorvelSpace::cast(object) != nullptr;
        object->close();
        if (isHierarchy) {
            candidateHierarchies.appendOnce(ids[i]);
        } else if (isRoom) {
            candidateRooms.appendOnce(ids[i]);
        } else {
            // A room stamp, info graphic or primitive: the room or hierarchy it belongs to.
            if (!roomOwners) {
                AcDbObjectIdArray all;
                GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", all, db);
                roomOwners.emplace(all, QuorvelSpaceBase::kEigeneObjekte);
            }
            const AcDbObjectId room = roomOwners->ownerOf(ids[i]);
            if (!room.isNull()) {
                candidateRooms.appendOnce(room);
                continue;
            }
            if (!hierarchyOwners)
                hierarchyOwners.emplace(QuorvelSpacePrefs::getIdArrayHier(db), QuorvelSpaceBase::kEigeneObjekte);
            candidateHierarchies.appendOnce(hierarchyOwners->ownerOf(ids[i]));
        }
    }
    if (candidateHierarchies.ids.isEmpty() && candidateRooms.ids.isEmpty()) return 0;

    // What the caller's arrays hold already stays there once.
    std::set<AcDbObjectId> heldHierarchies(hierarchies.begin(), hierarchies.end());
    std::set<AcDbObjectId> heldRooms(rooms.begin(), rooms.end());
    for (const AcDbObjectId& candidate : candidateHierarchies.ids) {
        // The topmost ancestor that is a candidate too; a cycle in a damaged drawing ends the
        // climb where it closes.
        AcDbObjectId top = candidate;
        AcDbObjectIdArray visited;
        visited.append(top);
        for (;;) {
            AcDbObjectId parent;
            if (!CZubAecSpacesApp::FindParent(top, parent) || parent.isNull() || !candidateHierarchies.contains(parent) ||
                visited.contains(parent))
                break;
            top = parent;
            visited.append(top);
        }
        if (heldHierarchies.insert(top).second) hierarchies.append(top);
    }
    for (const AcDbObjectId& id : candidateRooms.ids)
        if (heldRooms.insert(id).second) rooms.append(id);
    return 1;
}

void ExcelAuswertung(AcDbObjectIdArray& ids, const int& kind) {
    ZUB_CExlProtokoll protocol(kind);
    AcDbObjectIdArray hierarchies, rooms;
    if (!trenneAuswahl(hierarchies, rooms, ids) || (hierarchies.isEmpty() && rooms.isEmpty())) return;
    AcDbDatabase* db = nullptr;  // the working drawing
    // Without the traceable calculation in the spaces object library there are no traceable
    // areas, whatever the drawing's mode says.
    const int traceableMode = QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, db);
    protocol.setNachvollziehbarVerfuegbar(traceableMode != 0 && GetAppFromDbx().canNachvollFlaeche() ? traceableMode : 0);
    protocol.setExcelUebersichtsskizze(QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kAddSketch, db));
    protocol.setExcelNachvollziehbareBerechnung(QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kAddTraceable, db));
    protocol.startProtokollierung(hierarchies, rooms, false);

    const int evaluation = QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kEvaluationKind, db);
    if (evaluation == 2) return;  // the cross table has printed itself
    if (evaluation == 1) {
        CStringArray columns;
        if (QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kEvaluationColumns, columns, db) &&
            columns.GetSize() > 0) {
            const CString range = L"A:" + lastColumnOf(int(columns.GetSize()));
            protocol.printToExcel(range);
            return;
        }
    }
    protocol.printToExcel(nullptr);
}

void ExcelAuswertungAuswahl(AcDbObjectIdArray& first, AcDbObjectIdArray& second, const int& kind) {
    AcDbObjectIdArray ids = first;
    ids.append(second);
    if (ids.isEmpty()) theSpacesAppUI.selectSpaces(ids);
    ExcelAuswertung(ids, kind);
}
