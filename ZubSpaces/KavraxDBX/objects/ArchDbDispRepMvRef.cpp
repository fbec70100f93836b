/*
 * Draws, grips and files the room stamps that are shown through an mv block reference. A request
 * enters through a scale class, which stores its own id as the view to use and passes on to the
 * base. The base then takes the scale index from the current display configuration, the offset
 * from the reference's extended data and the text height from the room that this data names by
 * handle. Drawing and grip points place a point by the same formula, so a change to one must be
 * made in the other. The view id and text height are mutable working values that hold for the
 * request being served.
 */
#include "ArchDbDispRepMvRef.h"

#include <cmath>
#include <memory>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectPointer.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpaceSketch.h"
#include "ZubDbHelpers.h"
#include "PDB_Error.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

// The three scale classes name ArchDbDispRepMvRef as their parent, so isKindOf with the base class
// accepts them too; scaleIndexOf therefore tests for the scale classes themselves.
ACRX_DXF_DEFINE_MEMBERS(ArchDbDispRepMvRef, AecDbDispRepMvBlockRef, 23, 3, 129, ARCH_DISP_REP_MV_REF_PLAN,
                        Kavrax.Dbx|Custom Application)
ACRX_DXF_DEFINE_MEMBERS(ArchDbDispRepMvRef50, ArchDbDispRepMvRef, 23, 3, 129, ARCH_DISP_REP_MV_REF_PLAN_50,
                        Kavrax.Dbx|Custom Application)
ACRX_DXF_DEFINE_MEMBERS(ArchDbDispRepMvRef100, ArchDbDispRepMvRef, 23, 3, 129, ARCH_DISP_REP_MV_REF_PLAN_100,
                        Kavrax.Dbx|Custom Application)
ACRX_DXF_DEFINE_MEMBERS(ArchDbDispRepMvRef200, ArchDbDispRepMvRef, 23, 3, 129, ARCH_DISP_REP_MV_REF_PLAN_200,
                        Kavrax.Dbx|Custom Application)

namespace {

constexpr const ACHAR* kBackLinkApp = L"KAVRIN";
// Positions count the 1001 group as 0 and the opening brace as 1, which puts the handle at 2 and
// the offsets at 3, 4 and 5.
constexpr int kHandleItem = 2;
constexpr int kFirstOffsetItem = 3;

// The item at `position` of the back link (counted from the 1001 group); null when missing.
resbuf* itemAt(resbuf* chain, int position) {
    // A chain shorter than the position ends the walk with null, so the callers need one null test
    // for both missing data and data that is too short.
    for (int i = 0; chain != nullptr && i < position; ++i) chain = chain->rbnext;
    return chain;
}

// Reads the version behind a level's fields: versions 20 to 29 carry one obsolete Boolean; a
// version above the current one makes the object a proxy.
Acad::ErrorStatus readRepVersion(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level) {
    // The version is recorded before it is judged, so the object knows it even when the answer is
    // eMakeMeProxy. Version 25, for example, reads one more Boolean and drops it, version 30 reads
    // nothing further, and 31 stops here. Skipping that Boolean would shift the fields that follow
    // in the stream.
    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    object->setFiledVersion(level, version);
    if (version > ArchDbDispRepMvRef::kCurrentVersion) return Acad::eMakeMeProxy;
    if (version >= ArchDbDispRepMvRef::kBirthVersion && version < ArchDbDispRepMvRef::kCurrentVersion) {
        Adesk::Boolean dropped = Adesk::kFalse;
        filer->readBoolean(&dropped);
    }
    return filer->filerStatus();
}

}  // namespace

// ---- the back link -----------------------------------------------------------------------------

bool ArchDbDispRepMvRef::getRoomHandleFromXdata(const AcDbObject* stamp, CString& handle) {
    // On false the caller's handle keeps its former value.
    if (stamp == nullptr) return false;
    resbuf* data = stamp->xData(kBackLinkApp);
    const resbuf* item = itemAt(data, kHandleItem);
    const bool ok = item != nullptr && item->restype == AcDb::kDxfXdHandle && item->resval.rstring != nullptr;
    // The text belongs to the resbuf chain, so it is copied into the CString before the chain is
    // released.
    if (ok) handle = item->resval.rstring;
    acutRelRb(data);
    return ok;
}

// Scale index 0 reads item 3 and index 2 reads item 5. On false the offset is left as it was,
// which lets draw and getGripPoints ignore the result and carry on with the zero vector they
// started with.
bool ArchDbDispRepMvRef::getStampOffsetFromXdata(const AcDbObject* stamp, int scaleIndex, AcGeVector3d& offset) {
    if (stamp == nullptr || scaleIndex < 0 || scaleIndex > 2) return false;
    resbuf* data = stamp->xData(kBackLinkApp);
    const resbuf* item = itemAt(data, kFirstOffsetItem + scaleIndex);
    const bool ok = item != nullptr && item->restype == AcDb::kDxfXdXCoord;
    if (ok) offset.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    acutRelRb(data);
    return ok;
}

// The offset is changed inside the chain that xData returned, and the whole chain is then written
// back. The room handle and the other two offsets are kept that way, since setXData replaces the
// application's data as a whole. A back link without an offset at that position is not extended;
// the answer is false.
bool ArchDbDispRepMvRef::setStampOffsetToXdata(AcDbObject* stamp, int scaleIndex, const AcGeVector3d& offset) {
    if (stamp == nullptr || scaleIndex < 0 || scaleIndex > 2) return false;
    resbuf* data = stamp->xData(kBackLinkApp);
    resbuf* item = itemAt(data, kFirstOffsetItem + scaleIndex);
    bool ok = item != nullptr && item->restype == AcDb::kDxfXdXCoord;
    if (ok) {
        item->resval.rpoint[0] = offset.x;
        item->resval.rpoint[1] = offset.y;
        item->resval.rpoint[2] = offset.z;
        ok = stamp->setXData(data) == Acad::eOk;
    }
    // The item points into this chain, so the release has to come after setXData.
    acutRelRb(data);
    return ok;
}

// ---- class -------------------------------------------------------------------------------------

ArchDbDispRepMvRef::ArchDbDispRepMvRef() = default;

Acad::ErrorStatus ArchDbDispRepMvRef::open(ArchDbDispRepMvRef*& rep, AcDbObjectId id, AcDb::OpenMode mode,
                                           bool openErased) {
    return aecOpenObject(rep, id, mode, openErased);
}

// Neither the mode nor the erased flag matters here, and rep is null on return in both cases.
Acad::ErrorStatus ArchDbDispRepMvRef::openTrans(ArchDbDispRepMvRef*& rep, AcDbObjectId id, AcDb::OpenMode, bool) {
    rep = nullptr;
    return id.isNull() ? Acad::eNullObjectId : Acad::eInvalidInput;
}

void ArchDbDispRepMvRef::viewTypeDisplayName(std::wstring& name) const { name = L"Arch MV Block"; }

// Unit code 0 is passed on when the drawing is null or its setup cannot be opened, so the caller
// gets a factor in that case too.
double ArchDbDispRepMvRef::getFactorFromCurrentUnits(AcDbDatabase* db) {
    int unit = 0;
    AecDbDrawingSetup* setup = nullptr;
    if (db != nullptr && aecOpenDrawingSetup(db, setup, AcDb::kForRead) == Acad::eOk && setup != nullptr) {
        unit = setup->lengthUnit();
        setup->close();
    }
    return aecUnitsPerMillimetre(unit);
}

int ArchDbDispRepMvRef::getTextHeightFromArchSpace(const AecDbMvBlockRef* ref, const int& scaleIndex) const {
    // Reset first, so that an early return leaves 1.0 and not the height of the stamp handled
    // before.
    m_textHeight = 1.0;
    if (ref == nullptr) return 0;
    // A reference that is not yet in a drawing is resolved against the current one.
    AcDbDatabase* db = ref->database() != nullptr ? ref->database() : ZUB_getPointerToCurrentDatabase();
    CString handleText;
    if (db == nullptr || !getRoomHandleFromXdata(ref, handleText)) return 0;
    AcDbObjectId roomId;
    // The handle is looked up without creating an entry for it, so the handle of a missing room
    // fails here.
    if (db->getAcDbObjectId(roomId, false, AcDbHandle(handleText.GetString())) != Acad::eOk) return 0;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, roomId, AcDb::kForRead) != Acad::eOk) return 0;
    int found = 0;
    if (auto* room = QuorvelSpaceBase::cast(object)) {
        // The scale index doubles as the eReason value that selects the text height. A room height
        // of 2.5 in a drawing with 0.001 units per millimetre gives 0.0025.
        m_textHeight = room->getdTexthoehe(static_cast<QuorvelSpaceBase::eReason>(scaleIndex)) *
                       getFactorFromCurrentUnits(db);
        found = 1;
    }
    // Reached for an object that is not a room as well, so what was opened above is closed on both
    // paths.
    object->close();
    return found;
}

// An object of the plain base class gives -1, because it belongs to no plot scale.
int ArchDbDispRepMvRef::scaleIndexOf(const AcDbObject* rep) {
    if (rep == nullptr) return -1;
    if (rep->isKindOf(ArchDbDispRepMvRef50::desc())) return 0;
    if (rep->isKindOf(ArchDbDispRepMvRef100::desc())) return 1;
    if (rep->isKindOf(ArchDbDispRepMvRef200::desc())) return 2;
    return -1;
}

// The ids are collected in a scope of their own, so the display set is closed before its
// representations are opened. Null ids and representations that do not open are skipped, and the
// answer is still true, even with an empty list.
bool ArchDbDispRepMvRef::activeRefReps(AcDbDatabase* db, std::vector<AcDbObjectId>& reps) {
    reps.clear();
    AcDbObjectId setId;
    if (db == nullptr || aecCurrentTopViewSet(db, setId) != Acad::eOk) return false;
    std::vector<AcDbObjectId> all;
    {
        AcDbObjectPointer<AecDbDispSet> set(setId, AcDb::kForRead);
        if (set.openStatus() != Acad::eOk) return false;
        for (int i = 0; i < set->repCount(); ++i) all.push_back(set->repAt(i));
    }
    for (const AcDbObjectId& id : all) {
        if (id.isNull()) continue;
        AcDbObjectPointer<AecDbDispRep> rep(id, AcDb::kForRead);
        if (rep.openStatus() != Acad::eOk) continue;
        // The test asks whether the mv block reference derives from the class the representation
        // works with, so a representation made for a base class of the reference counts as well.
        AcRxClass* works = rep->worksWith();
        if (works != nullptr && AecDbMvBlockRef::desc()->isDerivedFrom(works)) reps.push_back(id);
    }
    return true;
}

// When the set holds several stamp representations, the first one in the order of the set decides.
int ArchDbDispRepMvRef::currentScaleIndex() {
    std::vector<AcDbObjectId> reps;
    if (!activeRefReps(ZUB_getPointerToCurrentDatabase(), reps)) return -1;
    for (const AcDbObjectId& id : reps) {
        AcDbObjectPointer<AcDbObject> rep(id, AcDb::kForRead);
        if (!ZUB_CHECK(rep.openStatus() == Acad::eOk)) continue;
        if (const int index = scaleIndexOf(rep); index >= 0) return index;
    }
    return -1;
}

// Needs the view id to be set beforehand, which the scale classes do on entry; with a null id the
// answer is false and the request ends there.
bool ArchDbDispRepMvRef::viewTest(const AecDbMvBlockRef* ref) const {
    if (ref == nullptr || m_viewId.isNull()) return false;
    AecDbMvBlockDef* def = nullptr;
    if (aecOpenObject(def, ref->mvBlockDefId(), AcDb::kForRead) != Acad::eOk) return false;
    const bool has = def->viewOf(m_viewId) != nullptr;
    def->close();
    return has;
}

// Drawing and grip points need a usable index even when no stamp representation is current; they
// then take the 1:50 offset and text height. Writing an offset uses currentScaleIndex instead, so
// that this fallback does not change stored data.
int ArchDbDispRepMvRef::requestScaleIndex() {
    const int index = currentScaleIndex();
    return index < 0 ? 0 : index;
}

// Returns 0 when there is nothing to draw with or the definition lacks the view, and 1 after
// drawing or when the stream was already aborted.
int ArchDbDispRepMvRef::draw(AecStreamAcad* stream, AecDispRepTData* data) {
    if (stream == nullptr || data == nullptr) return 0;
    if (stream->isAborted()) return 1;
    auto* ref = AecDbMvBlockRef::cast(data->entity());
    if (!viewTest(ref)) return 0;
    // The index comes from the current configuration, whereas m_scale comes from the class being
    // drawn.
    const int index = requestScaleIndex();
    AcGeVector3d offset;
    getStampOffsetFromXdata(ref, index, offset);
    // Also fills m_textHeight, which the transform below uses. Without a room the view is drawn
    // untransformed, and the offset is left out too.
    const bool ok = getTextHeightFromArchSpace(ref, index) != 0;
    if (ok) {
        QuorvelSpaceSketch::setCurScale(m_scale);
        // Every point p is drawn at t + s (p - t) + offset: scaled about the insertion point.
        const double s = m_scale * m_textHeight;
        // With t = (10,0,0), s = 2 and offset (1,0,0), the point (11,0,0) is first scaled to 22
        // and then shifted by 10 - 20 + 1 = -9 to 13, which equals 10 + 2 * 1 + 1.
        const AcGeMatrix3d scaling = AcGeMatrix3d::scaling(s);
        AcGeMatrix3d ecs;
        ref->getEcs(ecs);
        const AcGePoint3d t = AcGePoint3d::kOrigin + ecs.translation();
        const AcGePoint3d u = scaling * t;
        stream->pushModelTransform(AcGeMatrix3d::translation(t - u + offset) * scaling);
    }
    drawViewOf(stream, data, m_viewId);
    // The pop hangs on the same flag as the push, so the stream's transform stack leaves this
    // method as it came.
    if (ok) stream->popModelTransform();
    return 1;
}

// Takes the grips of the base class and moves them with the formula of draw, so that they sit on
// the stamp as shown. Without a room they stay where the base class put them. The points are
// appended; what the array already holds remains.
Acad::ErrorStatus ArchDbDispRepMvRef::getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const {
    auto* ref = AecDbMvBlockRef::cast(entity);
    if (!viewTest(ref)) return Acad::eNotImplementedYet;
    const int index = requestScaleIndex();
    AcGeVector3d offset;
    getStampOffsetFromXdata(ref, index, offset);
    AcGePoint3dArray base;
    if (Acad::ErrorStatus es = AecDbDispRepMvBlockRef::getGripPoints(entity, base); es != Acad::eOk) return es;
    AcGeMatrix3d ecs;
    ref->getEcs(ecs);
    const AcGePoint3d t = AcGePoint3d::kOrigin + ecs.translation();
    const bool found = getTextHeightFromArchSpace(ref, index) != 0;
    const double s = m_scale * m_textHeight;
    for (int i = 0; i < base.length(); ++i) points.append(found ? t + s * (base[i] - t) + offset : base[i]);
    return Acad::eOk;
}

// A drag of grip 0 alone edits the back link, while other grips, or grip 0 together with others,
// go to the base class.
Acad::ErrorStatus ArchDbDispRepMvRef::moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,
                                                       const AcGeVector3d& offset) {
    auto* ref = AecDbMvBlockRef::cast(entity);
    if (!viewTest(ref)) return Acad::eNotImplementedYet;
    if (indices.length() == 1 && indices[0] == 0) {
        // The insertion grip moves the stamp of the current scale only, not the reference.
        const int index = currentScaleIndex();
        // The new offset is the stored one plus the drag, so it has to be read first. Without a
        // current scale or a stored offset nothing is written, yet the answer is eOk and the
        // reference stays in place.
        AcGeVector3d stored;
        if (index >= 0 && index <= 2 && getStampOffsetFromXdata(ref, index, stored))
            setStampOffsetToXdata(ref, index, stored + offset);
        return Acad::eOk;
    }
    AcGeVector3d moved = offset;
    // Grips are shown enlarged, so the drag is scaled back before the base class applies it: with
    // a scale of 50 and a text height of 2, a drag of 200 becomes 2. The call in the condition
    // sets m_textHeight, so it must precede the division.
    if (getTextHeightFromArchSpace(ref, requestScaleIndex()) != 0) moved = offset / (m_scale * m_textHeight);
    return AecDbDispRepMvBlockRef::moveGripPointsAt(entity, indices, moved);
}

// ---- filing ------------------------------------------------------------------------------------

Acad::ErrorStatus ArchDbDispRepMvRef::dwgOutFields(AcDbDwgFiler* filer) const {
    // The parent's fields go first and the version follows; dwgInFields reads in the same order.
    if (Acad::ErrorStatus es = AecDbDispRepMvBlockRef::dwgOutFields(filer); es != Acad::eOk) return es;
    filer->writeInt16(kCurrentVersion);
    return filer->filerStatus();
}

// In a scale class this runs as the middle level: it takes the parent's fields and one version
// number, and the scale class then reads its own. Both are recorded under their own class
// descriptor.
Acad::ErrorStatus ArchDbDispRepMvRef::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, ArchDbDispRepMvRef::desc());
    AecDbVersionScope versions(filer, this, ArchDbDispRepMvRef::desc());
    if (Acad::ErrorStatus es = AecDbDispRepMvBlockRef::dwgInFields(filer); es != Acad::eOk) return es;
    return readRepVersion(filer, this, ArchDbDispRepMvRef::desc());
}

Acad::ErrorStatus ArchDbDispRepMvRef::dxfOutFields(AcDbDxfFiler* filer) const {
    // Filers other than a file filer still get the parent's fields.
    if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
    return AecDbDispRepMvBlockRef::dxfOutFields(filer);
}

Acad::ErrorStatus ArchDbDispRepMvRef::dxfInFields(AcDbDxfFiler* filer) {
    if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);
    return AecDbDispRepMvBlockRef::dxfInFields(filer);
}

// ---- the scale classes -------------------------------------------------------------------------

#define ARCH_DISP_REP_MV_REF_SCALE_BODY(CLASS, SCALE, VIEW_NAME)                                          \
    CLASS::CLASS() { m_scale = SCALE; }                                                                 \
    void CLASS::viewTypeDisplayName(std::wstring& name) const { name = VIEW_NAME; }                     \
    Acad::ErrorStatus CLASS::getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const {        \
        setViewId(objectId());                                                                          \
        return ArchDbDispRepMvRef::getGripPoints(entity, points);                                       \
    }                                                                                                   \
    Acad::ErrorStatus CLASS::moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,         \
                                              const AcGeVector3d& offset) {                             \
        setViewId(objectId());                                                                          \
        return ArchDbDispRepMvRef::moveGripPointsAt(entity, indices, offset);                           \
    }                                                                                                   \
    int CLASS::draw(AecStreamAcad* stream, AecDispRepTData* data) {                                     \
        setViewId(objectId());                                                                          \
        return ArchDbDispRepMvRef::draw(stream, data);                                                  \
    }                                                                                                   \
    Acad::ErrorStatus CLASS::dwgOutFields(AcDbDwgFiler* filer) const {                                  \
        if (Acad::ErrorStatus es = ArchDbDispRepMvRef::dwgOutFields(filer); es != Acad::eOk) return es; \
        filer->writeInt16(kCurrentVersion);                                                             \
        return filer->filerStatus();                                                                    \
    }                                                                                                   \
    Acad::ErrorStatus CLASS::dwgInFields(AcDbDwgFiler* filer) {                                         \
        AecDbFilingScope scope(filer, this, CLASS::desc());                                             \
        AecDbVersionScope versions(filer, this, CLASS::desc());                                         \
        if (Acad::ErrorStatus es = ArchDbDispRepMvRef::dwgInFields(filer); es != Acad::eOk) return es;  \
        return readRepVersion(filer, this, CLASS::desc());                                              \
    }

// The second argument is the plot scale, and the third is both the display name and the view name.
// Each entry point sets the view id anew, since the base reads it from the object. A further scale
// would also need a value in scaleIndexOf, an offset item in the back link and a wider index range
// in the two offset functions.
ARCH_DISP_REP_MV_REF_SCALE_BODY(ArchDbDispRepMvRef50, 50.0, L"Kavrin50")
ARCH_DISP_REP_MV_REF_SCALE_BODY(ArchDbDispRepMvRef100, 100.0, L"Kavrin100")
ARCH_DISP_REP_MV_REF_SCALE_BODY(ArchDbDispRepMvRef200, 200.0, L"Kavrin200")
