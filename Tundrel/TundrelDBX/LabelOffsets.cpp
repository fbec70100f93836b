/*
 * Keeps the label displacements of an opening in its extended data and turns grip edits into
 * changes of them. A chain is read with getCurrOffsets, changed in memory, rebuilt whole by
 * getOffsetEED and stored again, so the writing and reading order of its items must agree. Grips
 * are found by drawing the entity into a recording stream, whose slot list ties each grip index to
 * a vector. Default switches come from the display properties in force, reached through the
 * module-wide label cache and the table of representation classes that setLabelRepClasses fills.
 */
#include "LabelOffsets.h"

#include <algorithm>
#include <memory>

#include "AcDbObjectPointer.h"
#include "AecDbOpening.h"
#include "AecStreamGrips.h"
#include "ArchInsertDisp.h"
#include "ArchPosNumbering.h"
#include "LabelCache.h"
#include "ArchOpLabelDispProps.h"
#include "DispLookup.h"
#include "AcDbHostApplicationServices.h"

namespace {

constexpr int kSlots = 9;

// By opening kind and scale index; null until the module tells them.
LabelRepClass g_labelRepClasses[3][3] = {};

// Writes the chain onto the entity, opened for write for this when it is open for read.
bool writeChain(AcDbEntity* entity, const resbuf* chain) {
    // Only an open raised here is lowered again, so a caller that already holds the entity for
    // write keeps it that way.
    const bool wasReadOnly = !entity->isWriteEnabled();
    if (wasReadOnly && entity->upgradeOpen() != Acad::eOk) return false;
    const bool ok = entity->setXData(chain) == Acad::eOk;
    if (wasReadOnly) entity->downgradeOpen();
    return ok;
}

// Owns a result-buffer list and releases all of it on leaving scope. Copying is deleted because
// two owners would release the same list twice.
struct Chain {
    resbuf* head = nullptr;
    explicit Chain(resbuf* rb) : head(rb) {}
    ~Chain() { acutRelRb(head); }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
};

// The label and installation properties classes of an opening's kind at a scale.
void classesOf(const AcDbObject* entity, double scale, AcRxClass*& label, AcRxClass*& install) {
    label = install = nullptr;
    // The scales are compared exactly. Any other scale leaves the label class null, while the
    // installation class, which does not depend on the scale, is still set.
    const int index = scale == 50.0 ? 0 : scale == 100.0 ? 1 : scale == 200.0 ? 2 : -1;
    if (entity->isKindOf(AecDbWindow::desc())) {
        AcRxClass* const classes[] = {ArchWinLabelDispProps50::desc(), ArchWinLabelDispProps100::desc(),
                                      ArchWinLabelDispProps200::desc()};
        if (index >= 0) label = classes[index];
        install = ArchWindowInsertDispProps::desc();
    } else if (entity->isKindOf(AecDbDoor::desc())) {
        AcRxClass* const classes[] = {ArchDoorLabelDispProps50::desc(), ArchDoorLabelDispProps100::desc(),
                                      ArchDoorLabelDispProps200::desc()};
        if (index >= 0) label = classes[index];
        install = ArchDoorInsertDispProps::desc();
    } else if (entity->isKindOf(AecDbWindowAssembly::desc())) {
        AcRxClass* const classes[] = {ArchAssemblyLabelDispProps50::desc(), ArchAssemblyLabelDispProps100::desc(),
                                      ArchAssemblyLabelDispProps200::desc()};
        if (index >= 0) label = classes[index];
        install = ArchAssemblyInsertDispProps::desc();
    }
}

// The installation representation of the entity's kind, from the label cache of its drawing
// (looked up by name when not cached yet); null for other objects.
AcDbObjectId installRepOf(const AcDbObject* entity) {
    AcDbDatabase* db = entity->database();
    // The cache serves one drawing at a time, so it must be switched to this entity's drawing
    // before its ids are used; otherwise they could belong to another drawing.
    if (db == nullptr || !archplan::prepareDrawing(db)) return AcDbObjectId();
    TundrelLabelCache& cache = labelCache();
    if (entity->isKindOf(AecDbWindow::desc())) {
        archplan::lookUpCarrierReps(db, AecDbWindow::desc(), cache.windowInsertRep, &cache.windowFormulaRep);
        return cache.windowInsertRep;
    }
    if (entity->isKindOf(AecDbDoor::desc())) {
        // Doors have no formula representation in the cache, hence the null.
        archplan::lookUpCarrierReps(db, AecDbDoor::desc(), cache.doorInsertRep, nullptr);
        return cache.doorInsertRep;
    }
    if (entity->isKindOf(AecDbWindowAssembly::desc())) {
        archplan::lookUpCarrierReps(db, AecDbWindowAssembly::desc(), cache.assemblyInsertRep, &cache.assemblyFormulaRep);
        return cache.assemblyInsertRep;
    }
    return AcDbObjectId();
}

// The plan representation of the entity's kind at the scale that the drawing defines.
AcDbObjectId labelRepOf(const AcDbObject* entity, double scale) {
    AcRxClass* objectClass = nullptr;
    int kind = -1;
    const int index = scale == 50.0 ? 0 : scale == 100.0 ? 1 : scale == 200.0 ? 2 : -1;
    // Unlike labelOffsetsAppName, which files other scales under the 1:200 name, this gives a null
    // id for them.
    if (index < 0 || entity->database() == nullptr) return AcDbObjectId();
    if (entity->isKindOf(AecDbWindow::desc())) {
        objectClass = AecDbWindow::desc();
        kind = 0;
    } else if (entity->isKindOf(AecDbDoor::desc())) {
        objectClass = AecDbDoor::desc();
        kind = 1;
    } else if (entity->isKindOf(AecDbWindowAssembly::desc())) {
        objectClass = AecDbWindowAssembly::desc();
        kind = 2;
    } else {
        return AcDbObjectId();
    }
    // The table holds functions, not classes, so the class is asked for at the moment of use. An
    // entry not yet told gives a null class.
    const LabelRepClass repClassOf = g_labelRepClasses[kind][index];
    AcRxClass* repClass = repClassOf != nullptr ? repClassOf() : nullptr;
    AcDbObjectId id;
    FindRepOfClass(entity->database(), objectClass, repClass, id);
    return id;
}

// The offset slots of the label pieces the representation draws for the entity, and their
// recorded points.
void drawIntoGripStream(const AecDbDispRep* rep, AcDbEntity* entity, AcArray<int>& slots, AcGePoint3dArray& points) {
    // The stream class is registered on first use, because nothing else here makes sure that it
    // has been.
    if (AecStreamGrips::desc() == nullptr) AecStreamGrips::rxInit();
    // An entity that is not in a drawing yet is drawn against the working drawing.
    AcDbDatabase* db = entity->database() != nullptr ? entity->database() : acdbHostApplicationServices()->workingDatabase();
    auto stream = std::make_unique<AecStreamGrips>(db);
    stream->setEntity(entity);
    aecDrawThroughRep(stream.get(), const_cast<AecDbDispRep*>(rep), rep->objectId(), entity);
    // Both lists are copied out because the stream is destroyed at the end of this function.
    slots = stream->slots();
    points = stream->points();
}

}  // namespace

const ACHAR* labelOffsetsAppName(double scale) {
    if (scale == 50.0) return L"ARCH_OFFS_50";
    if (scale == 100.0) return L"ARCH_OFFS_100";
    return L"ARCH_OFFS_200";
}

// Builds thirteen items in a fixed order: the application name (1001), nine vectors (1012) and
// three switches (1070). getCurrOffsets reads by this order, so a change here needs the same
// change there.
resbuf* getOffsetEED(double scale, const AcGeVector3dArray& offsets, bool turnPosNr, bool showLintel,
                     bool materialChange) {
    resbuf* head = acutBuildList(1001, labelOffsetsAppName(scale), 0);
    resbuf* tail = head;
    const auto append = [&](resbuf* rb) {
        if (tail == nullptr || rb == nullptr) return;
        tail->rbnext = rb;
        tail = rb;
    };
    for (int i = 0; i < kSlots; ++i) {
        // Missing vectors are filled with zero and those after the ninth are dropped. An empty
        // array therefore gives the nine zero vectors that initOffsets stores.
        const AcGeVector3d v = i < offsets.length() ? offsets[i] : AcGeVector3d();
        // Group 1012 marks a displacement, which turns and scales with the entity but does not
        // shift when the entity is moved.
        const ads_real point[3] = {v.x, v.y, v.z};
        append(acutBuildList(1012, point, 0));
    }
    for (bool flag : {turnPosNr, showLintel, materialChange}) append(acutBuildList(1070, flag ? 1 : 0, 0));
    return head;
}

// Vectors are appended even when the result is false, and the switches may be partly set by then.
// A caller that falls back to defaults must reset both, as MoveLabelGrips does.
bool getCurrOffsets(double scale, AcDbEntity* entity, AcGeVector3dArray& offsets, bool& turnPosNr, bool& showLintel,
                    bool& materialChange) {
    if (entity == nullptr) return false;
    Chain chain(entity->xData(labelOffsetsAppName(scale)));
    if (chain.head == nullptr) return false;
    // The first item is the application name, so reading starts at the second.
    const resbuf* item = chain.head->rbnext;
    AcGeVector3dArray found;
    for (int i = 0; i < kSlots && item != nullptr; ++i, item = item->rbnext)
        if (item->restype == 1012)
            found.append(AcGeVector3d(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]));
    for (int i = 0; i < found.length(); ++i) offsets.append(found[i]);
    if (found.length() < kSlots) return false;
    if (item == nullptr) {
        // The older chain: the switches are added, with the label's defaults for the lintel line
        // and the material change.
        turnPosNr = showLintel = materialChange = false;
        // Other entities have no display properties to ask, so their two switches stay clear.
        if (auto* aec = AecDbEntity::cast(entity))
            getFlagValuesForEED(scale, aec, labelRepOf(entity, scale), installRepOf(entity), showLintel, materialChange);
        Chain upgraded(getOffsetEED(scale, found, false, showLintel, materialChange));
        return writeChain(entity, upgraded.head);
    }
    // The same order as in getOffsetEED. An item that is missing or of another type ends the
    // reading with false.
    bool* switches[] = {&turnPosNr, &showLintel, &materialChange};
    for (bool* flag : switches) {
        if (item == nullptr || item->restype != 1070) return false;
        *flag = item->resval.rint != 0;
        item = item->rbnext;
    }
    return true;
}

// The vectors are appended whether or not the chain could be stored, and a failed write is not
// reported. Existing entries stay in front, so the list should come in empty.
void initOffsets(double scale, AcDbEntity* entity, AcGeVector3dArray& offsets, bool showLintel, bool materialChange) {
    if (entity != nullptr) {
        Chain chain(getOffsetEED(scale, AcGeVector3dArray(), false, showLintel, materialChange));
        writeChain(entity, chain.head);
    }
    for (int i = 0; i < kSlots; ++i) offsets.append(AcGeVector3d());
}

// The two switches are found independently, and the result speaks for the second alone. If the
// label properties are found but the installation properties are not, showLintel is set,
// materialChange keeps the caller's value and the result is false.
bool getFlagValuesForEED(double scale, AecDbEntity* entity, AcDbObjectId labelRepId, AcDbObjectId installRepId,
                         bool& showLintel, bool& materialChange) {
    if (entity == nullptr) return false;
    AcRxClass* labelClass = nullptr;
    AcRxClass* installClass = nullptr;
    classesOf(entity, scale, labelClass, installClass);
    // Null when the style cannot be opened.
    AcDbObjectPointer<AcDbObject> style(entity->styleId(), AcDb::kForRead);
    if (AcDbObjectPointer<AecDbDispRep> labelRep(labelRepId, AcDb::kForRead);
        labelRep.openStatus() == Acad::eOk && labelClass != nullptr) {
        AecDbDispProps* props = nullptr;
        if (FindDisplayProps(entity, style, labelRep, labelRepId, labelClass, props)) {
            // The properties come back open; the holder closes them at the end of the block.
            const auto held = tundrel::heldOpen(static_cast<ArchOpLabelDispProps*>(props));
            const auto& codes = held->m_aLineCodes;
            // Codes 1, 2, 5 set the switch; codes 1, 5 clear it, whatever the caller had put in.
            showLintel = std::find(codes.begin(), codes.end(), 2) != codes.end();
        }
    }
    AcDbObjectPointer<AecDbDispRep> installRep(installRepId, AcDb::kForRead);
    AecDbDispProps* props = nullptr;
    if (installRep.openStatus() != Acad::eOk || installClass == nullptr ||
        !FindDisplayProps(entity, style, installRep, installRepId, installClass, props))
        return false;
    const auto held = tundrel::heldOpen(props);
    const AcRxObject* object = held.object();
    // The switch is read through the concrete class, so each of the three kinds needs its own
    // cast.
    if (const auto* door = ArchDoorInsertDispProps::cast(object))
        materialChange = door->m_bShowFireClass != 0;
    else if (const auto* window = ArchWindowInsertDispProps::cast(object))
        materialChange = window->m_bShowFireClass != 0;
    else if (const auto* assembly = ArchAssemblyInsertDispProps::cast(object))
        materialChange = assembly->m_bShowFireClass != 0;
    return true;
}

// The place of a point in this list is the grip index that MoveLabelGrips later receives. Both use
// the same drawing pass, which keeps the indices in step.
Acad::ErrorStatus GetLabelGripPoints(const AecDbDispRep* rep, AcDbEntity* entity, AcGePoint3dArray& gripPoints) {
    if (rep == nullptr || entity == nullptr) return Acad::eOk;
    AcArray<int> slots;
    AcGePoint3dArray points;
    drawIntoGripStream(rep, entity, slots, points);
    // A stream that recorded more (or fewer) points than slots pairs them up to the shorter list.
    const int count = std::min(slots.length(), points.length());
    for (int i = 0; i < count; ++i) gripPoints.append(points[i]);
    return Acad::eOk;
}

// Loads the stored offsets or creates zero ones, redraws the entity to learn which slot each grip
// stands for, adds the displacement and stores the chain once for all grips.
Acad::ErrorStatus MoveLabelGrips(double scale, AecDbDispRep* rep, AcDbEntity* entity, const AcDbIntArray& gripIndices,
                                 const AcGeVector3d& displacement) {
    if (getCurrentCommandName() == L"STRETCH" || rep == nullptr || entity == nullptr) return Acad::eOk;
    AcGeVector3dArray offsets;
    bool turnPosNr = false, showLintel = false, materialChange = false;
    if (!getCurrOffsets(scale, entity, offsets, turnPosNr, showLintel, materialChange)) {
        // A failed read may have left some switches and vectors behind, so both are cleared before
        // the defaults are taken. Here the given representation itself supplies the label
        // properties.
        turnPosNr = showLintel = materialChange = false;
        if (auto* aec = AecDbEntity::cast(entity))
            getFlagValuesForEED(scale, aec, rep->objectId(), installRepOf(entity), showLintel, materialChange);
        offsets.setLogicalLength(0);
        // This already stores a zero chain on the entity, which stays there even if no grip turns
        // out to be movable.
        initOffsets(scale, entity, offsets, showLintel, materialChange);
    }
    AcArray<int> slots;
    AcGePoint3dArray points;
    drawIntoGripStream(rep, entity, slots, points);
    bool moved = false;
    for (int i = 0; i < gripIndices.length(); ++i) {
        const int g = gripIndices[i];
        // Grip indices count drawn pieces, not slots. If the slots drawn are 0, 1, 2, 7, 8, grip 3
        // means slot 7, and both vectors 7 and 8 get the displacement. Indices outside the list
        // are skipped.
        if (g < 0 || g >= slots.length()) continue;
        const int slot = slots[g];
        if (slot < 0 || slot >= kSlots || slot >= offsets.length()) continue;
        offsets[slot] += displacement;
        // The position-number block takes its number along.
        if (slot == 7 && offsets.length() > 8) offsets[8] += displacement;
        moved = true;
    }
    if (!moved) return Acad::eOk;
    Chain chain(getOffsetEED(scale, offsets, turnPosNr, showLintel, materialChange));
    // Done here instead of through writeChain because the caller needs the status, not just
    // success or failure.
    const bool wasReadOnly = !entity->isWriteEnabled();
    if (wasReadOnly) {
        if (Acad::ErrorStatus es = entity->upgradeOpen(); es != Acad::eOk) return es;
    }
    const Acad::ErrorStatus es = entity->setXData(chain.head);
    if (wasReadOnly) entity->downgradeOpen();
    return es;
}

// The column order must match the scale index in labelRepOf: 0 for 1:50, 1 for 1:100, 2 for 1:200.
// A kind outside 0 to 2 is ignored, since it would write past the table.
void setLabelRepClasses(int kind, LabelRepClass at50, LabelRepClass at100, LabelRepClass at200) {
    if (kind < 0 || kind > 2) return;
    g_labelRepClasses[kind][0] = at50;
    g_labelRepClasses[kind][1] = at100;
    g_labelRepClasses[kind][2] = at200;
}
