// The room update engine: works off the update queue of a drawing's room settings. Each queued
// room or hierarchy node runs the steps of its reason bits in a fixed order; a step clears its
// bit and may ask for later steps, which then run in the same pass. An entry whose bits are not
// clear after a pass (its own member changes queued new reasons) stays first and is worked on
// again, until the budget of five passes per queued entry plus 100 is spent.
#include <initializer_list>

#include "AcDbCurve.h"
#include "CFmExtensionList.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "ArchCRaumEditorReact.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGrossArea.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "ZubLayerRecords.h"
#include "ZubSpacesApp.h"

#include "CFmExtensionList.h"
#include "ZubSpacesUtil.h"
#include "ZubUpdateReasons.h"
#include "acedcmd.h"
#include "detail/ZubCheck.h"

namespace {

using namespace zubreason;

// The step order.
constexpr int kSteps[] = {kGeometry, kArea,     kNumbers,           kTraceable, kSketch,   kHatch,
                          kVisibilityGeometry,   kAttributes, kVisibilityBlocks, kGraphics, kDrawOrder};

// The steps that work only on objects in model space.
constexpr int kModelSpaceOnly = kGeometry | kHatch | kTraceable | kSketch;

AcDbDatabase* workingDatabase() {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// Runs `change` with the object open for write and returns it to read; a refused write open is
// reported and skips the change.
template <class Change>
void whileWritable(AcDbObject* obj, Change change) {
    const bool wasWritable = obj->isWriteEnabled();
    if (!ZUB_CHECK(wasWritable || obj->upgradeOpen() == Acad::eOk)) return;
    change();
    if (!wasWritable) obj->downgradeOpen();
}

// Marks the graphics of an entity open for write as changed, without an undo record.
void markGraphicsChanged(AcDbObject* obj) {
    auto* entity = AcDbEntity::cast(obj);
    if (entity == nullptr) return;
    entity->assertWriteEnabled(false, true);
    entity->recordGraphicsModified(true);
}

// The summed areas of the objects of a room's deduction list that can give one.
double deductionSum(const AcDbObjectIdArray& ids) {
    double sum = 0.0;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbCurve> curve(ids[i], AcDb::kForRead);
        double area = 0.0;
        if (curve.openStatus() == Acad::eOk && curve->getArea(area) == Acad::eOk) sum += area;
    }
    return sum;
}

}  // namespace

int CZubAecSpacesApp::setNextUpdate(int& bits, int clear, int set, AcDbDatabase* pDb) {
    int current = QuorvelSpacePrefs::getKeyFirstRoomToUpdate(pDb);
    current |= set;
    current &= ~clear;
    QuorvelSpacePrefs::setKeyFirstRoomToUpdate(current, pDb);
    bits = current;
    return 1;
}

int CZubAecSpacesApp::updateAllRooms(int reasons, AcDbDatabase* pDb) {
    AcDbObjectIdArray rooms;
    getArrayOfAllObjects(L"ZUB_RAUM", rooms, pDb);
    QuorvelSpacePrefs::appendIdRoomToUpdate(rooms, reasons, pDb);
    return updateRooms(pDb);
}

int CZubAecSpacesApp::updateRooms(AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : workingDatabase();
    if (db == nullptr) return 0;
    for (AcDbObjectIdArray& problems : m_problems) problems.setLogicalLength(0);
    bUpdateHasRun = 1;
    int count = QuorvelSpacePrefs::getNumRoomsToUpdate(db);
    if (count == 0 && QuorvelSpacePrefs::needExtraUpdate() != 0) return 1;

    int budget = count * 5 + 100;
    QuorvelSpaceGraphicsReact::setDoNothing(1);
    if (QuorvelSpacePrefs::getbIsInUpdate(db) == 0) QuorvelSpacePrefs::setbIsInUpdate(1, db);
    ZUB_CAecGrossArea::setGrossAreaErrorFlag(0);

    AcDbObjectIdArray deferredIds;
    AcDbIntArray deferredBits;
    AcDbObjectId id;
    int bits = 0;
    if (QuorvelSpacePrefs::getFirstRoomToUpdate(id, bits, db) != 0) {
        while (count > 0 && budget > 0) {
            bool keep = false;
            if (!id.isNull() && bits != 0) keep = updateEntry(id, db, deferredIds, deferredBits);
            bits = QuorvelSpacePrefs::getKeyFirstRoomToUpdate(db);
            if (bits == 0 || id.isNull() || !keep) QuorvelSpacePrefs::setFirstRoomUpdateOk(db);
            if (QuorvelSpacePrefs::getFirstRoomToUpdate(id, bits, db) == 0) break;
            count = QuorvelSpacePrefs::getNumRoomsToUpdate(db);
            --budget;
        }
    }

    QuorvelSpaceGraphicsReact::setDoNothing(0);
    QuorvelSpacePrefs::setbIsInUpdate(0, db);
    for (int i = deferredIds.length() - 1; i >= 0; --i)
        QuorvelSpacePrefs::appendIdRoomToUpdate(deferredIds[i], deferredBits[i], db);
    QuorvelSpacePrefs::setbIsInUpdate(1, db);
    AcDbDatabase* working = workingDatabase();
    if (bRegenNeeded != 0 && bSuppressRegen == 0 && bOptionsDialogClosed == 1 && working != nullptr &&
        working->regenmode()) {
        if (acedCommand(RTSTR, L"_REGEN", RTNONE) == RTNORM) bRegenNeeded = 0;
    }
    QuorvelSpacePrefs::setbIsInUpdate(0, db);
    QuorvelSpacePrefs::doCollectedUpdate(db, 0);
    return 1;
}

bool CZubAecSpacesApp::updateEntry(const AcDbObjectId& id, AcDbDatabase* pDb, AcDbObjectIdArray& deferredIds,
                                   AcDbIntArray& deferredBits) {
    ZUB_doReallyCloseObject(id);
    AcDbObjectPointer<AcDbObject> entry(id, AcDb::kForRead);
    const Acad::ErrorStatus es = entry.openStatus();
    if (es == Acad::eWasErased) {
        CString lastCommand;
        ArchCRaumEditorReact::getLastCommandName(lastCommand);
        if (lastCommand == L"UNDO") updateGrossAndConstructionArea();
        return false;
    }
    AcDbObject* obj = entry.object();
    if (es != Acad::eOk || obj == nullptr) return false;
    auto* base = QuorvelSpaceBase::cast(obj);
    if (base == nullptr) return false;
    bool keep = false;
    {
        // Writable for the time of the entry (a locked layer stays unlocked until it ends); the
        // steps that write make it writable themselves.
        ZUB_CUpgradeOpenEntity upgrade(obj);
        if (upgrade.didUpgrade()) obj->downgradeOpen();
        int inModelSpace = 0;
        AcDb::Visibility visibility = AcDb::kVisible;
        auto* room = QuorvelSpace::cast(obj);
        const AcDbObjectIdArray spaces =
            room != nullptr ? room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces)
                            : AcDbObjectIdArray();
        const bool lostSpace = room != nullptr && !spaces.isEmpty() && spaces.contains(AcDbObjectId::kNull);
        // Without a block owner the entry is dropped.
        const bool placed = !lostSpace && ZUB_IsInModelSpace(obj, inModelSpace) != 0;
        if (placed && inModelSpace == 0) bRegenNeeded = 1;
        // On a hidden layer (or one that cannot be read) the entry is dropped untouched.
        const bool visible =
            placed && getlayerVisibility(base->layerId(), visibility) != 0 && visibility == AcDb::kVisible;
        if (lostSpace) {
            // A room that lost one of its spaces is erased.
            whileWritable(obj, [obj] { obj->erase(true); });
        } else if (visible) {
            int bits = QuorvelSpacePrefs::getKeyFirstRoomToUpdate(pDb);
            for (int step : kSteps) {
                if (bits == 0) break;
                if ((bits & step) == 0 || (inModelSpace == 0 && (step & kModelSpaceOnly) != 0)) continue;
                switch (step) {
                    case kGeometry: updateGeometry(bits, obj, pDb); break;
                    case kArea:
                        updateAreaCalculation(bits, obj, inModelSpace, pDb);
                        refreshAreaGroups(
                            QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, pDb));
                        break;
                    case kNumbers: updateNumbers(bits, obj, pDb); break;
                    case kTraceable: updateCheckableAreaCalculation(bits, obj, pDb); break;
                    case kSketch: updateCheckableAreaSketch(bits, obj, pDb); break;
                    case kHatch: updateHatches(bits, obj, pDb, deferredIds, deferredBits); break;
                    case kVisibilityGeometry: updateVisibilityGeometry(bits, obj, pDb, deferredIds, deferredBits); break;
                    case kAttributes: updateBlockAttribute(bits, obj, pDb, deferredIds, deferredBits); break;
                    case kVisibilityBlocks: updateVisibilityBlocks(bits, obj, pDb); break;
                    case kGraphics: updateArchSpaceEntity(bits, obj, pDb); break;
                    case kDrawOrder: updateDraworder(bits, obj, pDb); break;
                    default: break;
                }
            }
            keep = inModelSpace != 0;
        }
    }
    // Closed after the guard has locked the layer again, as the steps leave it.
    return keep;
}

// ---- the steps -------------------------------------------------------------------------------------

int CZubAecSpacesApp::updateGeometry(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    if (auto* room = QuorvelSpace::cast(obj)) {
        room->updateFromWallModified();
        return setNextUpdate(bits, kGeometry, kArea | kTraceable, pDb);
    }
    return setNextUpdate(bits, kGeometry, kArea, pDb);
}

int CZubAecSpacesApp::updateHatches(int& bits, AcDbObject*, AcDbDatabase* pDb, AcDbObjectIdArray&, AcDbIntArray&) {
    return setNextUpdate(bits, kHatch, 0, pDb);
}

int CZubAecSpacesApp::updateVisibilityGeometry(int& bits, AcDbObject*, AcDbDatabase* pDb, AcDbObjectIdArray&,
                                               AcDbIntArray&) {
    return setNextUpdate(bits, kVisibilityGeometry, 0, pDb);
}

int CZubAecSpacesApp::updateBlockAttribute(int& bits, AcDbObject* obj, AcDbDatabase* pDb,
                                           AcDbObjectIdArray& deferredIds, AcDbIntArray& deferredBits) {
    if (bOptionsDialogClosed != 1) {
        // The options sheet is open: the areas and the stamp follow after the run.
        deferredIds.append(obj->objectId());
        deferredBits.append(kArea | kAttributes);
    } else if (auto* base = QuorvelSpaceBase::cast(obj)) {
        // With an FM folder the object's definition list gives the stamp its FM values, the
        // computed ones included; without one there is no list to read.
        const bool fmFolder = !QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, pDb).IsEmpty();
        CFmExtensionList* list = fmFolder ? getFmExtensionListFromObj(obj, nullptr) : nullptr;
        if (list != nullptr) {
            list->init();
            base->setToFmExtList(list);
        }
        for (int scale = QuorvelSpaceBase::k1_50; scale <= QuorvelSpaceBase::k1_200; ++scale)
            base->UpdateBlock(static_cast<QuorvelSpaceBase::eReason>(scale), list);
    }
    return setNextUpdate(bits, kAttributes, 0, pDb);
}

int CZubAecSpacesApp::updateArchSpaceEntity(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    // Redrawn by the host once its graphics are marked as changed; the stamp circle follows.
    whileWritable(obj, [obj] {
        if (auto* base = QuorvelSpaceBase::cast(obj)) base->UpdateInfoGrafik();
        else markGraphicsChanged(obj);
    });
    return setNextUpdate(bits, kGraphics, 0, pDb);
}

int CZubAecSpacesApp::updateAreaCalculation(int& bits, AcDbObject* obj, int inModelSpace, AcDbDatabase* pDb) {
    iEvaluationMode = 0;
    dTraceableArea = -1.0;
    double volume = 0.0, perimeter = 0.0, deduction1 = 0.0, deduction2 = 0.0;
    int result = 0;
    auto* room = QuorvelSpace::cast(obj);
    if (auto* node = QuorvelSpaceGroup::cast(obj)) {
        result = node->calculateArea(volume, perimeter);
    } else if (room != nullptr) {
        const bool traceable = bKavraxAttached != 0 && canNachvollFlaeche() != 0 &&
                               QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, pDb) != 0;
        if (traceable && inModelSpace != 0) result = room->calculateAreaCheck(volume, perimeter);
        if (result == 0) result = room->calculateArea(volume, perimeter);
        deduction1 = deductionSum(room->getObjectIdArrayMember(QuorvelSpace::kIdsAbzug1));
        deduction2 = deductionSum(room->getObjectIdArrayMember(QuorvelSpace::kIdsAbzug2));
    }
    if (result != 0) {
        auto* base = QuorvelSpaceBase::cast(obj);
        const AcGeDoubleArray areas = partAreas;
        const double traceable = dTraceableArea;
        whileWritable(obj, [&] {
            base->setDoubleArrayMember(QuorvelSpaceBase::kFlaecheNetto, areas);
            base->setDoubleMember(QuorvelSpaceBase::kVolumen, volume);
            base->setDoubleMember(QuorvelSpaceBase::kUmfang, perimeter);
            if (room == nullptr) return;
            if (traceable > 0.0) room->setDoubleMember(QuorvelSpace::kFlaecheBrutto, traceable);
            else room->setdFlaecheBrutto();
            room->setDoubleMember(QuorvelSpace::kAbzug1, deduction1);
            room->setDoubleMember(QuorvelSpace::kAbzug2, deduction2);
        });
    }
    setNextUpdate(bits, kArea | kTraceable, kAttributes, pDb);
    return result;
}

int CZubAecSpacesApp::updateCheckableAreaCalculation(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    auto* room = QuorvelSpace::cast(obj);
    if (room != nullptr && QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, pDb) != 0 &&
        room->getIntMember(QuorvelSpace::kNachvollziehbar) != 0) {
        pEvaluatedRoom = room;
        iEvaluationMode = 1;
        FlaecheNachvoll();
    }
    return setNextUpdate(bits, kTraceable, 0, pDb);
}

int CZubAecSpacesApp::updateVisibilityBlocks(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    if (auto* base = QuorvelSpaceBase::cast(obj)) base->UpdateBlockGrafik();
    return setNextUpdate(bits, kVisibilityBlocks, 0, pDb);
}

int CZubAecSpacesApp::updateNumbers(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    if (auto* node = QuorvelSpaceGroup::cast(obj)) whileWritable(obj, [node] { node->numberCheck(); });
    return setNextUpdate(bits, kNumbers, 0, pDb);
}

int CZubAecSpacesApp::updateCheckableAreaSketch(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    if (auto* room = QuorvelSpace::cast(obj)) {
        const AcDbObjectPointer<AcDbEntity> sketch(room->getObjectIdMember(QuorvelSpace::kIdSketch), AcDb::kForRead);
        if (sketch.openStatus() == Acad::eOk) {
            ZUB_CUpgradeOpenEntity upgrade(sketch);
            if (upgrade.isWriteEnabled()) markGraphicsChanged(sketch);
        }
    }
    return setNextUpdate(bits, kSketch, 0, pDb);
}

int CZubAecSpacesApp::updateDraworder(int& bits, AcDbObject* obj, AcDbDatabase* pDb) {
    if (auto* base = QuorvelSpaceBase::cast(obj)) base->drawBlockrefs();
    return setNextUpdate(bits, kDrawOrder, 0, pDb);
}
