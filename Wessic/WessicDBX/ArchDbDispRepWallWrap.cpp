/*
 * Draws a wall as its plan outline rings and files that representation with a version number of
 * its own. A static switch, shared by all instances, changes one flag of the outline query in
 * drawFull. Filing lets the plan representation of the base class handle its fields first, then
 * adds or reads the version, so writing and reading must keep the same order. The open helpers
 * return a typed pointer only on success.
 */
#include "ArchDbDispRepWallWrap.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGiWorldDraw.h"
#include "rxclass.h"

// Drawings refer to the class by the DXF name given here, so changing it would cut off objects
// already saved.
ACRX_DXF_DEFINE_MEMBERS(ArchDbDispRepWallWrap, AecDbDispRepWallPlan, 23, 3, 129, ARCH_DISP_REP_WALL_WRAP_PLAN,
                        WessicDBX|Custom Application)

int ArchDbDispRepWallWrap::m_bIsArchInternalUse = 0;

void ArchDbDispRepWallWrap::setbIsArchInternalUse(const int& value) { m_bIsArchInternalUse = value; }

int ArchDbDispRepWallWrap::isArchInternalUse() { return m_bIsArchInternalUse; }

// On success the object is left open and the caller must close it. On every failure the pointer is
// null and nothing stays open.
Acad::ErrorStatus ArchDbDispRepWallWrap::open(ArchDbDispRepWallWrap*& wrapper, AcDbObjectId id, AcDb::OpenMode mode,
                                              bool openErased) {
    wrapper = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    AcDbObject* object = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(object, id, mode, openErased); es != Acad::eOk) return es;
    wrapper = ArchDbDispRepWallWrap::cast(object);
    if (wrapper == nullptr) {
        // The open succeeded but the class is wrong, so the object is closed here; the caller gets
        // no pointer to do it with.
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

Acad::ErrorStatus ArchDbDispRepWallWrap::openTrans(ArchDbDispRepWallWrap*& wrapper, AcDbObjectId id,
                                                   AcDb::OpenMode /*mode*/, bool /*openErased*/) {
    wrapper = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    return Acad::eInvalidInput;
}

void ArchDbDispRepWallWrap::viewTypeDisplayName(std::wstring& name) const { name = L"Arch Plan 1-200"; }

// Returns false only if the entity is no wall or there is no drawing context. A failed outline
// query draws nothing but still returns true.
Adesk::Boolean ArchDbDispRepWallWrap::drawFull(AecDisplayDrawData& data) {
    const AecDbWall* wall = AecDbWall::cast(data.entity);
    if (wall == nullptr || data.context == nullptr) return Adesk::kFalse;
    AecGeRingArray rings;
    // Only the first flag follows the switch; the platform's query takes one flag more than the
    // display system hands over, which is passed as set.
    if (wall->getPlanOutlineRings(rings, 0.0, m_bIsArchInternalUse == 0, true, true, true, true, true, true, true,
                                  false, true, true) != Acad::eOk)
        return Adesk::kTrue;
    for (AecGeRing& ring : rings) {
        // Each ring is prepared before it is drawn, and all are drawn at the level of the wall.
        ring.prepare();
        ring.draw(data.context->geometry(), wall->level());
    }
    return Adesk::kTrue;
}

Acad::ErrorStatus ArchDbDispRepWallWrap::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDispRepWallPlan::dwgOutFields(filer); es != Acad::eOk) return es;
    filer->writeInt16(m_AecCurrentVersionArchDbDispRepWallWrap);
    return filer->filerStatus();
}

Acad::ErrorStatus ArchDbDispRepWallWrap::dwgInFields(AcDbDwgFiler* filer) {
    // Both scope objects must live until the function returns, so they are named locals declared
    // before the first read.
    AecDbFilingScope scope(filer, this, ArchDbDispRepWallWrap::desc());
    AecDbVersionScope versions(filer, this, ArchDbDispRepWallWrap::desc());
    if (Acad::ErrorStatus es = AecDbDispRepWallPlan::dwgInFields(filer); es != Acad::eOk) return es;
    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    setFiledVersion(ArchDbDispRepWallWrap::desc(), version);
    // A newer version, such as 31, may hold data this code cannot read. The status asks the host
    // to keep the object as a proxy.
    if (version > m_AecCurrentVersionArchDbDispRepWallWrap) return Acad::eMakeMeProxy;
    if (version >= m_AecBirthVersionArchDbDispRepWallWrap && version < m_AecCurrentVersionArchDbDispRepWallWrap) {
        Adesk::Boolean skipped = Adesk::kFalse;
        // Read only to move the filer past it. Version 25 has this value, 30 does not; leaving it
        // unread would shift everything filed after it.
        filer->readBoolean(&skipped);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ArchDbDispRepWallWrap::dxfOutFields(AcDbDxfFiler* filer) const {
    // Only output to a file is refused; other DXF filers get the fields of the base class.
    if (filer->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
    return AecDbDispRepWallPlan::dxfOutFields(filer);
}

Acad::ErrorStatus ArchDbDispRepWallWrap::dxfInFields(AcDbDxfFiler* filer) {
    if (!aecDxfEntryTest(filer)) return aecRefuseDxfIn(filer);
    return AecDbDispRepWallPlan::dxfInFields(filer);
}
