// The room node of the traceable area calculation, its area sketch and calculation lines, and the
// entry NachvollziehbareAuswertung that the room update engine of KavraxDBX calls by name.
#include "ZUB_CCheckableArea.h"

#include <cmath>
#include <new>

#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbText.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubCollectionCache.h"
#include "ZubDbHelpers.h"
#include "ZubLayerRecords.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr UINT kMsgNetArea = 5240;     // "Net area:"
constexpr UINT kMsgLabelPrefix = 5243;  // "PA-"

// The layer of that name in the drawing, made when it is missing; null when it cannot be made.
AcDbObjectId sketchLayer(const CString& name, AcDbDatabase* db) {
    AcDbObjectId layer;
    // A layer already in the cache is returned without touching the layer table. Without a
    // database the cache is skipped on both sides, so the name is looked up afresh on each call.
    if (db != nullptr && ZubCollectionCache::find(ZubCollectionCache::kLayer, db, layer, name.GetString())) return layer;
    ZUB_GetLayerIdFromLayerName(layer, name.GetString(), 1, db);
    if (db != nullptr && !layer.isNull()) ZubCollectionCache::keep(ZubCollectionCache::kLayer, db, layer, name.GetString());
    return layer;
}

}  // namespace

ArchCCheckableRoom::ArchCCheckableRoom() {
    using P = QuorvelSpacePrefs;
    // These settings are shared by the whole module, so constructing a second room node while
    // another is still calculating replaces the rounding steps and label prefix the first one
    // works with.
    ArchCCheckableSettings::load(P::getDoubleMember(P::kAreaAccuracy, nullptr),
                                 P::getDoubleMember(P::kDistanceAccuracy, nullptr),
                                 P::getDoubleMember(P::kSubtractLimit, nullptr),
                                 ZubCollectionCache::kavrinText(kMsgLabelPrefix));
}

ArchCCheckableRoom::~ArchCCheckableRoom() {
    for (ArchCCheckableSpaceStyle* node : m_nodes) delete node;
    // The sketch must be closed before the upgrade guard is deleted, because the guard's end may
    // lock the sketch's layer again.
    if (m_pSketch != nullptr) m_pSketch->close();
    delete m_pUpgrade;
}

// Takes ownership of the node in either case: a node that was not built is deleted here, so the
// caller must not touch it after a 0.
int ArchCCheckableRoom::appendNode(ArchCCheckableSpaceStyle* node, int built) {
    if (ZUB_CHECK(built == 1)) {
        m_nodes.push_back(node);
        return 1;
    }
    delete node;
    return 0;
}

int ArchCCheckableRoom::init(QuorvelSpace* room, int noSketch) {
    if (room == nullptr) return 0;
    // Must come before the loop, since each node is told at construction whether a sketch exists.
    // In evaluation mode 0 this succeeds but leaves m_pSketch null, and the nodes are then built
    // without one.
    if (noSketch == 0 && prepareSketch(room) == 0) return 0;
    m_dFlaechenfaktor = room->getDoubleMember(QuorvelSpace::kFlaechenfaktor);
    const AcDbObjectIdArray spaces = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    for (int i = 0; i < spaces.length(); ++i) {
        // Null ids are skipped, while a space whose geometry cannot be read ends the whole room
        // with 0.
        if (spaces[i].isNull()) continue;
        ZUB_CAecGeometry geometry(spaces[i]);
        if (geometry.getbInitIsOk() == 0) return 0;
        auto* node = new (std::nothrow) ArchCCheckableSpaceStyle(this, m_pSketch != nullptr);
        if (!ZUB_CHECK(node != nullptr)) continue;
        appendNode(node, node->init(geometry));
    }
    return m_nodes.empty() ? 0 : 1;
}

// A failed node does not stop the loop: the others are still built and kept, but the result is 0.
// An empty list also gives 0.
int ArchCCheckableRoom::initFromRings(const std::vector<std::pair<double, std::vector<Ring>>>& nodes) {
    int result = 1;
    for (const auto& [factor, rings] : nodes) {
        auto* node = new ArchCCheckableSpaceStyle(this);
        if (appendNode(node, node->initFromRings(factor, rings)) == 0) result = 0;
    }
    return m_nodes.empty() ? 0 : result;
}

int ArchCCheckableRoom::prepareSketch(QuorvelSpace* room) {
    using P = QuorvelSpacePrefs;
    AcDbDatabase* db = room != nullptr && room->database() != nullptr ? room->database() : nullptr;
    // Both layers are resolved before the mode is checked, so they are made in the drawing even
    // when no sketch is wanted.
    const AcDbObjectId numbersLayer = sketchLayer(P::getCStringMember(P::kSketchTextLayer, db), db);
    const AcDbObjectId dimensionsLayer = sketchLayer(P::getCStringMember(P::kSketchDimLayer, db), db);
    // The sketch goes on the dimension layer, with the text layer as fallback; if both are null it
    // keeps the layer it has.
    const AcDbObjectId layer = dimensionsLayer.isNull() ? numbersLayer : dimensionsLayer;
    if (m_evaluationMode == 0) return 1;
    if (room == nullptr) return 0;

    const AcDbObjectId sketchId = room->getObjectIdMember(QuorvelSpace::kIdSketch);
    if (!sketchId.isNull()) {
        // The last argument lets an erased sketch be opened too, so it can be unerased below and
        // reused instead of a new one being made.
        AcDbObjectPointer<QuorvelSpaceSketch> sketch(sketchId, AcDb::kForRead, true);
        if (!ZUB_CHECK(sketch.openStatus() == Acad::eOk)) return 0;
        m_pUpgrade = new (std::nothrow) ZUB_CUpgradeOpenEntity(sketch);
        if (!ZUB_CHECK(m_pUpgrade != nullptr && m_pUpgrade->isWriteEnabled() != 0)) {
            // Closed before the guard ends, which may lock its layer again.
            sketch.close();
            delete m_pUpgrade;
            m_pUpgrade = nullptr;
            return 0;
        }
        if (sketch->isErased()) sketch->erase(false);
        if (!layer.isNull()) sketch->setLayer(layer);
        // Kept open for the evaluation; closed when the room's evaluation ends.
        sketch.release(m_pSketch);
    } else {
        auto* sketch = new (std::nothrow) QuorvelSpaceSketch(room->objectId());
        if (!ZUB_CHECK(sketch != nullptr)) return 0;
        AcDbDatabase* target = db != nullptr ? db : ZUB_getPointerToCurrentDatabase();
        sketch->setDatabaseDefaults(target);
        AcDbObjectId newId;
        // On failure the append reports and deletes the sketch itself.
        if (InDenModelSpace(newId, sketch, target) == 0) return 0;
        if (!layer.isNull()) sketch->setLayer(layer);
        // Set only after the append succeeded, because a failed append has already deleted the
        // sketch and the destructor would otherwise close a dead object.
        m_pSketch = sketch;
        const ZUB_CUpgradeOpenEntity roomWrite(room);
        if (roomWrite.isWriteEnabled() != 0) {
            room->setObjectIdMember(QuorvelSpace::kIdSketch, newId);
            // Downgraded only if the guard did the upgrade, so a room that the caller had open for
            // write stays that way.
            if (roomWrite.didUpgrade() != 0) room->downgradeOpen();
        }
    }
    m_pSketch->deleteTransientSketch();
    return 1;
}

// Fills m_values in node order, one value per node. The first missing or failing node ends it with
// 0 and leaves the earlier values in place, so they count only after a 1. Outline and calculation
// lines follow the loop because the room's line sums the finished m_values.
int ArchCCheckableRoom::calculate() {
    m_values.setLogicalLength(0);
    for (ArchCCheckableSpaceStyle* node : m_nodes) {
        double value = 0.0;
        if (node == nullptr || node->calculate(value) == 0) return 0;
        m_values.append(value);
    }
    int metafile = 1;
    drawOutline(&metafile, nullptr);
    writeCalculation(nullptr);
    return 1;
}

// The protocol may be null, as in calculate; the room's own line goes only to the sketch.
void ArchCCheckableRoom::writeCalculation(ZUB_CExlProtokoll* protocol) {
    for (ArchCCheckableSpaceStyle* node : m_nodes) node->writeCalculation(protocol, m_pSketch);
    if (m_pSketch != nullptr) m_pSketch->addCalcString(getCalcString());
}

CString ArchCCheckableRoom::getCalcString() const {
    // Asks for the sum without the factor, since the factor is shown and applied separately below.
    // With a sum of 20 and a factor of 0.5 the line reads as 0.5 x 20 = 10, the product being
    // rounded to the area step in display units.
    const double shown = ZUB_ToCurAreaDisplay(getdSumOfValues(0), nullptr);
    CString value;
    if (std::fabs(1.0 - m_dFlaechenfaktor) < zub::detail::kTolerance) {
        value = ZubPrintlf(shown, 8, 0);
    } else {
        double product = shown * m_dFlaechenfaktor;
        RundenFlaeche(product, ArchCCheckableSettings::getAreaStep());
        value.Format(L"%s x %s = %s", ZubPrintlf(m_dFlaechenfaktor, 8, 0).GetString(),
                     ZubPrintlf(shown, 8, 0).GetString(), ZubPrintlf(product, 8, 0).GetString());
    }
    return CString(ZubCollectionCache::kavrinText(kMsgNetArea)) + value;
}

// Read from the nodes rather than from m_values, so it can differ from getdSumOfValues.
double ArchCCheckableRoom::getdTotalArea() const {
    double total = 0.0;
    for (const ArchCCheckableSpaceStyle* node : m_nodes) total += node->getdTotalArea();
    return total;
}

double ArchCCheckableRoom::getdSumOfValues(int applyFactor) const {
    double sum = 0.0;
    for (int i = 0; i < m_values.length(); ++i) sum += m_values[i];
    // Only the factored sum is rounded, and only once at the end: values 12.5 and 7.5 with factor
    // 0.5 give 20, then 10, then the rounding to the area step.
    if (applyFactor != 0) {
        sum *= m_dFlaechenfaktor;
        RundenFlaeche(sum, ArchCCheckableSettings::getAreaStep());
    }
    return sum;
}

double ArchCCheckableRoom::getdValueAt(int index) const {
    return index >= 0 && index < m_values.length() ? m_values[index] : 0.0;
}

CString ArchCCheckableRoom::getNextLabel() {
    CString label;
    // The counter belongs to the room node, so numbering starts at 1 in each evaluation and runs
    // on through all its spaces: with the prefix "PA-" the labels are PA-1, PA-2 and so on.
    label.Format(L"%s%d", ArchCCheckableSettings::getLabelPrefix().GetString(), m_labelCounter++);
    return label;
}

// Takes ownership of the entity, which serves only as a carrier: its points or text are copied
// into the sketch and it is deleted even when there is no sketch or its kind does not fit.
void ArchCCheckableRoom::addSketchEntity(int kind, AcDbEntity* entity) {
    if (entity == nullptr) return;
    if (m_pSketch != nullptr) {
        const auto* line = AcDbLine::cast(entity);
        const auto* text = AcDbText::cast(entity);
        const auto lineType = [kind]() {
            switch (kind) {
                case kSketchBase: return int(QuorvelSpaceSketch::kMeasureOnly);
                case kSketchMeasure: return int(QuorvelSpaceSketch::kMeasured);
                default: return int(QuorvelSpaceSketch::kPlain);
            }
        }();
        // The range test depends on the order of the kind enumerators; a new line kind must lie
        // between kSketchBase and kSketchEdge or its lines are dropped.
        if (line != nullptr && kind >= kSketchBase && kind <= kSketchEdge)
            m_pSketch->addLine(line->startPoint(), line->endPoint(), lineType);
        else if (text != nullptr && kind == kSketchLabel)
            m_pSketch->addTextPart(text->position(), CString(text->textStringConst()));
    }
    delete entity;
}

void ArchCCheckableRoom::drawOutline(int* metafileFlag, void* target) {
    for (ArchCCheckableSpaceStyle* node : m_nodes) node->drawOutline(metafileFlag, target);
}

// ---- entry -----------------------------------------------------------------------------------------

ZubTraceableResult evaluateTraceable(QuorvelSpace* room, int mode) {
    ZubTraceableResult evaluated;
    if (room == nullptr) return evaluated;
    ArchCCheckableRoom node;
    // The mode has to be set before init, which reads it when preparing the sketch. The node is
    // local, so its destructor closes the sketch on every way out.
    node.setEvaluationMode(mode);
    evaluated.result = node.init(room, 0);
    if (evaluated.result == 1) evaluated.result = node.calculate();
    if (evaluated.result == 1) {
        evaluated.partAreas = node.getValues();
        evaluated.area = node.getdTotalArea();
    }
    return evaluated;
}

extern "C" int NachvollziehbareAuswertung() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    // Emptied first, so a failed evaluation cannot leave the part areas of an earlier room. The
    // total area is written only on success, so the result must be checked before it is read.
    app.partAreas.setLogicalLength(0);
    const ZubTraceableResult evaluated = evaluateTraceable(app.pEvaluatedRoom, app.iEvaluationMode);
    if (evaluated.result == 1) {
        app.partAreas = evaluated.partAreas;
        app.dTraceableArea = evaluated.area;
    }
    return evaluated.result;
}
