/*
 * Stores, files, draws and places doors, windows and window assemblies, which share one base for
 * size, style and anchor. Placing checks the request against the wall, works out the location from
 * a table of face positions, posts the new entity and only then gives it its anchor, because an
 * anchor can join only an opening that is already in a database. The anchor is a database object
 * of its own that records the wall and the requested position. Drawing and grips go through the
 * display representations in force. Readers collect values in locals and store them once the whole
 * read has succeeded.
 */
#include "AecDbOpening.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AcDbExtents.h"
#include "AecDbWall.h"
#include "AecStream.h"
#include "AecDrawingSetup.h"
#include "AecFiling.h"

namespace {

// Both references index the 3 by 3 tables of aecOpeningWallFaces, so 0, 1 and 2 are the only
// values with a row or column. The setter, both anchor readers and the table lookup share this
// test.
bool isReference(int reference) { return reference >= 0 && reference <= 2; }

}  // namespace

// ---- door styles -------------------------------------------------------------------------

int AecDbDoorStyle::doorType() const { assertReadEnabled(); return m_doorType; }

// The type is kept in 16 bits, so the upper limit is checked before the cast: 70000 would
// otherwise be stored as 4464.
Acad::ErrorStatus AecDbDoorStyle::setDoorType(int type) {
    if (type < 0 || type > 0x7fff) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_doorType = static_cast<Adesk::Int16>(type);
    return Acad::eOk;
}

// Base fields come first, then the version, then this class's own value. DWG data carries no field
// names, so dwgInFields has to take them back in exactly this order and a change here needs its
// twin there.
Acad::ErrorStatus AecDbDoorStyle::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbStyle::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeInt16(m_doorType);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDoorStyle::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDoorStyle::desc());
    AecDbVersionScope versions(filer, this, AecDbDoorStyle::desc());
    if (Acad::ErrorStatus es = AecDbStyle::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbDoorStyle::desc()); es != Acad::eOk) return es;
    // The value is read into a local, so a failed read leaves the door type as it was.
    Adesk::Int16 type = 0;
    if (filer->readInt16(&type) != Acad::eOk) return filer->filerStatus();
    m_doorType = type;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDoorStyle::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbStyle::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDoorStyle");
    filer->writeInt16(aecdb::dxf(70), m_doorType);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDoorStyle::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbStyle::dxfInFields(filer); es != Acad::eOk) return es;
    // Starting from the present type means that a section without a group 70 changes nothing.
    Adesk::Int16 type = m_doorType;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbDoorStyle", [&](const resbuf& rb) {
        if (rb.restype == 70) type = rb.resval.rint;
    });
    if (es != Acad::eOk) return es;
    m_doorType = type;
    return Acad::eOk;
}

// ---- anchors -----------------------------------------------------------------------------

AcDbObjectId AecDbOpeningAnchor::wallId() const { assertReadEnabled(); return m_wallId; }
double AecDbOpeningAnchor::distance() const { assertReadEnabled(); return m_distance; }
double AecDbOpeningAnchor::offset() const { assertReadEnabled(); return m_offset; }
int AecDbOpeningAnchor::wallReference() const { assertReadEnabled(); return m_wallReference; }
int AecDbOpeningAnchor::openingReference() const { assertReadEnabled(); return m_openingReference; }
bool AecDbOpeningAnchor::flipX() const { assertReadEnabled(); return m_flipX; }
bool AecDbOpeningAnchor::flipY() const { assertReadEnabled(); return m_flipY; }

Acad::ErrorStatus AecDbOpeningAnchor::setWallId(AcDbObjectId wallId) {
    assertWriteEnabled();
    m_wallId = wallId;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbOpeningAnchor::setDistance(double distance) {
    assertWriteEnabled();
    m_distance = distance;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbOpeningAnchor::setOffset(double offset) {
    assertWriteEnabled();
    m_offset = offset;
    return Acad::eOk;
}

// Both values are tested before either is stored, so a refused call cannot leave a new wall
// reference beside an old opening reference.
Acad::ErrorStatus AecDbOpeningAnchor::setReferences(int wallReference, int openingReference) {
    if (!isReference(wallReference) || !isReference(openingReference)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_wallReference = static_cast<Adesk::Int16>(wallReference);
    m_openingReference = static_cast<Adesk::Int16>(openingReference);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbOpeningAnchor::setFlips(bool flipX, bool flipY) {
    assertWriteEnabled();
    m_flipX = flipX;
    m_flipY = flipY;
    return Acad::eOk;
}

// The wall goes out as a soft pointer: the anchor refers to the wall without owning it, unlike the
// hard ownership by which the opening holds the anchor.
Acad::ErrorStatus AecDbOpeningAnchor::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeSoftPointerId(m_wallId);
    filer->writeDouble(m_distance);
    filer->writeDouble(m_offset);
    filer->writeInt16(m_wallReference);
    filer->writeInt16(m_openingReference);
    filer->writeBool(m_flipX);
    filer->writeBool(m_flipY);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbOpeningAnchor::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbOpeningAnchor::desc());
    AecDbVersionScope versions(filer, this, AecDbOpeningAnchor::desc());
    if (Acad::ErrorStatus es = AecDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbOpeningAnchor::desc()); es != Acad::eOk) return es;
    AcDbSoftPointerId wall;
    double distance = 0.0, offset = 0.0;
    Adesk::Int16 wallReference = 0, openingReference = 0;
    bool flipX = false, flipY = false;
    filer->readSoftPointerId(&wall);
    filer->readDouble(&distance);
    filer->readDouble(&offset);
    filer->readInt16(&wallReference);
    filer->readInt16(&openingReference);
    filer->readBool(&flipX);
    // Only the last of the seven reads is tested, so this relies on a filer that has failed once
    // to keep reporting the failure on later reads.
    if (filer->readBool(&flipY) != Acad::eOk) return filer->filerStatus();
    // This is the same limit as in setReferences, tested before the first member is assigned, so a
    // bad file cannot plant an index outside the face tables.
    if (!isReference(wallReference) || !isReference(openingReference)) return Acad::eInvalidInput;
    m_wallId = wall;
    m_distance = distance;
    m_offset = offset;
    m_wallReference = wallReference;
    m_openingReference = openingReference;
    m_flipX = flipX;
    m_flipY = flipY;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbOpeningAnchor::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbOpeningAnchor");
    filer->writeObjectId(aecdb::dxf(340), m_wallId);
    filer->writeDouble(aecdb::dxf(40), m_distance);
    filer->writeDouble(aecdb::dxf(41), m_offset);
    filer->writeInt16(aecdb::dxf(70), m_wallReference);
    filer->writeInt16(aecdb::dxf(71), m_openingReference);
    filer->writeBool(aecdb::dxf(290), m_flipX);
    filer->writeBool(aecdb::dxf(291), m_flipY);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbOpeningAnchor::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbObject::dxfInFields(filer); es != Acad::eOk) return es;
    // Groups are gathered in a scratch anchor that never joins a database. Only the wall id is
    // seeded from this object, so any other group missing from the section yields the default of a
    // new anchor, not the present value.
    AecDbOpeningAnchor read;
    read.m_wallId = m_wallId;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbOpeningAnchor", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 340: read.m_wallId = aecdb::idOf(rb); break;
        case 40: read.m_distance = rb.resval.rreal; break;
        case 41: read.m_offset = rb.resval.rreal; break;
        case 70: read.m_wallReference = rb.resval.rint; break;
        case 71: read.m_openingReference = rb.resval.rint; break;
        case 290: read.m_flipX = rb.resval.rint != 0; break;
        case 291: read.m_flipY = rb.resval.rint != 0; break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    // The test runs on the scratch anchor, so on refusal this class's own members still hold their
    // former values.
    if (!isReference(read.m_wallReference) || !isReference(read.m_openingReference))
        return filer->setError(Acad::eInvalidDxfCode, L"AecDbOpeningAnchor: a reference outside 0-2");
    m_wallId = read.m_wallId;
    m_distance = read.m_distance;
    m_offset = read.m_offset;
    m_wallReference = read.m_wallReference;
    m_openingReference = read.m_openingReference;
    m_flipX = read.m_flipX;
    m_flipY = read.m_flipY;
    return Acad::eOk;
}

// ---- what openings share -----------------------------------------------------------------

double AecOpeningGeo::width() const { assertReadEnabled(); return m_width; }
double AecOpeningGeo::height() const { assertReadEnabled(); return m_height; }
double AecOpeningGeo::depth() const { assertReadEnabled(); return m_depth; }
double AecOpeningGeo::frameWidth() const { assertReadEnabled(); return m_frameWidth; }
AcDbObjectId AecOpeningGeo::styleId() const { assertReadEnabled(); return m_styleId; }
AcDbObjectId AecOpeningGeo::anchorId() const { assertReadEnabled(); return m_anchorId; }

Acad::ErrorStatus AecOpeningGeo::setWidth(double width) {
    // Written as a negated comparison so that NaN is refused too: NaN > 0.0 is false, whereas a
    // plain width <= 0.0 test would let it through. The other size setters and both opening
    // readers use the same form.
    if (!(width > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_width = width;
    return Acad::eOk;
}

Acad::ErrorStatus AecOpeningGeo::setHeight(double height) {
    if (!(height > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AecOpeningGeo::setDepth(double depth) {
    // Zero is allowed here, unlike for width and height, because addOpening gives unframed
    // openings a depth and a frame width of 0.
    if (!(depth >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_depth = depth;
    return Acad::eOk;
}

Acad::ErrorStatus AecOpeningGeo::setFrameWidth(double width) {
    if (!(width >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_frameWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AecOpeningGeo::setStyleId(AcDbObjectId styleId) {
    assertWriteEnabled();
    m_styleId = styleId;
    return Acad::eOk;
}

// Takes ownership of the anchor whatever the result, so a caller must not delete it after a
// refusal. The opening must be in a database and open for write.
Acad::ErrorStatus AecOpeningGeo::setAnchor(AecDbOpeningAnchor* anchor) {
    std::unique_ptr<AecDbOpeningAnchor> owned(anchor);
    if (anchor == nullptr) return Acad::eInvalidInput;
    AcDbDatabase* db = database();
    if (db == nullptr) return Acad::eNotInDatabase;
    assertWriteEnabled();
    AcDbObjectId id;
    // The new anchor is added before the former one is touched. If adding fails, the opening keeps
    // its old anchor and the smart pointer frees the new one.
    if (Acad::ErrorStatus es = db->addAcDbObject(id, owned.get()); es != Acad::eOk) return es;
    // From here the database owns the object, so it has to be closed and no longer deleted.
    AecDbOpeningAnchor* added = owned.release();
    added->setOwnerId(objectId());
    added->close();
    AcDbObject* former = nullptr;
    // An opening has one anchor at a time, so the one being replaced is erased rather than left in
    // the drawing with nothing referring to it.
    if (!m_anchorId.isNull() && acdbOpenAcDbObject(former, m_anchorId, AcDb::kForWrite) == Acad::eOk) {
        former->erase();
        former->close();
    }
    m_anchorId = id;
    return Acad::eOk;
}

// Without a database there is no display configuration to find representations in, so nothing is
// drawn. The result is kTrue in each case, which tells AutoCAD that no separate drawing per
// viewport is needed.
Adesk::Boolean AecOpeningGeo::subWorldDraw(AcGiWorldDraw* mode) {
    if (mode == nullptr || database() == nullptr) return Adesk::kTrue;
    AecStreamWorldDraw stream(database(), mode);
    aecDrawThroughReps(&stream, this);
    return Adesk::kTrue;
}

namespace {

// The representations of the current top view set that work with the entity's class.
std::vector<AcDbObjectId> repsInForce(const AcDbEntity* entity) {
    // isA gives the runtime class, so a door gets the representations for doors although the call
    // is made from the shared base. Both grip methods walk this list and depend on getting it in
    // the same order.
    return aecCurrentTopViewReps(entity->database(), entity->isA());
}

}  // namespace

// Joins the nominal box of the opening with everything its representations draw, so parts that
// reach beyond the box are counted as well. The nominal box alone is enough for a valid result,
// even outside a database or when nothing is drawn.
Acad::ErrorStatus AecOpeningGeo::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents box;
    AcGeMatrix3d ecs;
    getEcs(ecs);
    // These are the eight corners in the opening's own axes: a width of 0.9, depth of 0.1 and
    // height of 2.1 run from (0, 0, 0) to (0.9, 0.1, 2.1). Each corner is transformed by itself,
    // so a rotated opening still gets a box that encloses it.
    for (double x : {0.0, m_width})
        for (double y : {0.0, m_depth})
            for (double z : {0.0, m_height}) box.addPoint(ecs * AcGePoint3d(x, y, z));
    if (database() != nullptr) {
        AecStreamObjExplode stream(database());
        aecDrawThroughReps(&stream, const_cast<AecOpeningGeo*>(this));
        // takeEntities hands the drawn entities over to this loop, which must delete each one,
        // including those that report no extents.
        for (AcDbEntity* drawn : stream.takeEntities()) {
            AcDbExtents part;
            if (drawn->getGeomExtents(part) == Acad::eOk) box.addExt(part);
            delete drawn;
        }
    }
    extents = box;
    return Acad::eOk;
}

// Grips of all representations are strung together in list order, and AutoCAD later refers to them
// by position in that joint list. subMoveGripPointsAt has to skip and count in the same way to
// find their owners again.
Acad::ErrorStatus AecOpeningGeo::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    for (const AcDbObjectId& repId : repsInForce(this)) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) continue;
        AcGePoint3dArray points;
        if (rep->getGripPoints(const_cast<AecOpeningGeo*>(this), points) == Acad::eOk) gripPoints.append(points);
        rep->close();
    }
    return Acad::eOk;
}

// Splits the joint grip indices back into one list for each representation. If the first
// representation has 3 grips and the second has 2, index 4 is passed over in the first round, then
// first becomes 3 and the second representation receives its own index 1. All representations get
// their turn even after a failure, and the first failure is the one returned.
Acad::ErrorStatus AecOpeningGeo::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    Acad::ErrorStatus result = Acad::eOk;
    int first = 0;
    for (const AcDbObjectId& repId : repsInForce(this)) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) continue;
        AcGePoint3dArray points;
        // A failed query counts as no grips, matching subGetGripPoints, which appends nothing in
        // that case. Counting leftover points would shift the indices of all later
        // representations.
        if (rep->getGripPoints(this, points) != Acad::eOk) points.setLogicalLength(0);
        AcDbIntArray own;
        for (int i = 0; i < indices.length(); ++i)
            if (indices[i] >= first && indices[i] < first + points.length()) own.append(indices[i] - first);
        if (!own.isEmpty()) {
            const Acad::ErrorStatus es = rep->moveGripPointsAt(this, own, offset);
            if (result == Acad::eOk) result = es;
        }
        // This advances even when no grip of this representation was moved, since its grips still
        // take up places in the joint list.
        first += points.length();
        rep->close();
    }
    return result;
}

Acad::ErrorStatus AecOpeningGeo::subErase(Adesk::Boolean erasing) {
    if (Acad::ErrorStatus es = AecDbGeo::subErase(erasing); es != Acad::eOk) return es;
    // The anchor belongs to the opening: it goes and comes back with it.
    AcDbObject* anchor = nullptr;
    // The last argument opens the anchor even if it is erased. Without it, bringing an erased
    // opening back could not reach the anchor to bring it back too.
    if (!m_anchorId.isNull() && acdbOpenAcDbObject(anchor, m_anchorId, AcDb::kForWrite, true) == Acad::eOk) {
        // The anchor may already be in the wanted state, for instance when it was erased by itself
        // earlier, so the call is made only when the state differs.
        if (anchor->isErased() != static_cast<bool>(erasing)) anchor->erase(erasing);
        anchor->close();
    }
    return Acad::eOk;
}

// Files the shared part for AecDbOpenFiller and AecDbWindowAssembly. One version record covers
// these fields, and dwgInOpening reads it back under the class passed as level.
Acad::ErrorStatus AecOpeningGeo::dwgOutOpening(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeDouble(m_width);
    filer->writeDouble(m_height);
    filer->writeDouble(m_depth);
    filer->writeDouble(m_frameWidth);
    filer->writeHardPointerId(m_styleId);
    // Hard ownership makes the anchor travel with the opening when it is copied deeply, while the
    // style is only pointed at and stays shared between openings.
    filer->writeHardOwnershipId(m_anchorId);
    return filer->filerStatus();
}

// The shared base has no filing level of its own. The caller passes the class in whose name the
// fields were written, and both scopes and the version check use that class.
Acad::ErrorStatus AecOpeningGeo::dwgInOpening(AcDbDwgFiler* filer, const AcRxClass* level) {
    AecDbFilingScope scope(filer, this, level);
    AecDbVersionScope versions(filer, this, level);
    if (Acad::ErrorStatus es = AecDbGeo::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, level); es != Acad::eOk) return es;
    double width = 0.0, height = 0.0, depth = 0.0, frameWidth = 0.0;
    AcDbHardPointerId style;
    AcDbHardOwnershipId anchor;
    filer->readDouble(&width);
    filer->readDouble(&height);
    filer->readDouble(&depth);
    filer->readDouble(&frameWidth);
    filer->readHardPointerId(&style);
    if (filer->readHardOwnershipId(&anchor) != Acad::eOk) return filer->filerStatus();
    // The limits are those of the setters, so a drawing cannot bring in sizes that the setters
    // would refuse. The base class has been read by now, but none of the opening's own members has
    // changed.
    if (!(width > 0.0) || !(height > 0.0) || !(depth >= 0.0) || !(frameWidth >= 0.0)) return Acad::eInvalidInput;
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_frameWidth = frameWidth;
    m_styleId = style;
    m_anchorId = anchor;
    return Acad::eOk;
}

// The subclass marker is the caller's name, and dxfInOpening must be given the same one to find
// the groups again.
Acad::ErrorStatus AecOpeningGeo::dxfOutOpening(AcDbDxfFiler* filer, const ACHAR* subclass) const {
    if (Acad::ErrorStatus es = AecDbGeo::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, subclass);
    filer->writeDouble(aecdb::dxf(40), m_width);
    filer->writeDouble(aecdb::dxf(41), m_height);
    filer->writeDouble(aecdb::dxf(42), m_depth);
    filer->writeDouble(aecdb::dxf(43), m_frameWidth);
    filer->writeObjectId(aecdb::dxf(340), m_styleId);
    filer->writeObjectId(aecdb::dxf(360), m_anchorId);
    return filer->filerStatus();
}

Acad::ErrorStatus AecOpeningGeo::dxfInOpening(AcDbDxfFiler* filer, const ACHAR* subclass) {
    if (Acad::ErrorStatus es = AecDbGeo::dxfInFields(filer); es != Acad::eOk) return es;
    // Present values serve as defaults, so a group missing from the section leaves its member
    // unchanged. DWG reading has no such case, because there every field is present.
    double width = m_width, height = m_height, depth = m_depth, frameWidth = m_frameWidth;
    AcDbObjectId style = m_styleId, anchor = m_anchorId;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, subclass, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 40: width = rb.resval.rreal; break;
        case 41: height = rb.resval.rreal; break;
        case 42: depth = rb.resval.rreal; break;
        case 43: frameWidth = rb.resval.rreal; break;
        case 340: style = aecdb::idOf(rb); break;
        case 360: anchor = aecdb::idOf(rb); break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    // The sizes are tested after all groups are in, since DXF groups are matched by code and not
    // by place. Depth and frame width may be 0 here, as in the setters.
    if (!(width > 0.0) || !(height > 0.0) || !(depth >= 0.0) || !(frameWidth >= 0.0))
        return filer->setError(Acad::eInvalidDxfCode, L"%s: a size that is not positive", subclass);
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_frameWidth = frameWidth;
    m_styleId = style;
    m_anchorId = anchor;
    return Acad::eOk;
}

// ---- doors and windows -------------------------------------------------------------------

Acad::ErrorStatus AecDbOpenFiller::dwgOutFields(AcDbDwgFiler* filer) const { return dwgOutOpening(filer); }
// Doors and windows inherit this level and add a second one of their own, so their data holds two
// version records, one for each class.
Acad::ErrorStatus AecDbOpenFiller::dwgInFields(AcDbDwgFiler* filer) {
    return dwgInOpening(filer, AecDbOpenFiller::desc());
}
Acad::ErrorStatus AecDbOpenFiller::dxfOutFields(AcDbDxfFiler* filer) const {
    return dxfOutOpening(filer, L"AecDbOpenFiller");
}
Acad::ErrorStatus AecDbOpenFiller::dxfInFields(AcDbDxfFiler* filer) { return dxfInOpening(filer, L"AecDbOpenFiller"); }

// This is the clear width left between the two frames: a width of 0.9 with frames of 0.05 gives
// 0.8. It is derived on each call, so it follows changes to either size.
double AecDbDoor::secondWidth() const { return width() - 2.0 * frameWidth(); }
double AecDbDoor::firstLeafWidth() const { assertReadEnabled(); return m_firstLeafWidth; }
double AecDbDoor::leafThickness() const { assertReadEnabled(); return m_leafThickness; }

Acad::ErrorStatus AecDbDoor::setFirstLeafWidth(double width) {
    if (!(width >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_firstLeafWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDoor::setLeafThickness(double thickness) {
    if (!(thickness >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_leafThickness = thickness;
    return Acad::eOk;
}

AecDoorDisplayData AecDbDoor::displayData() const { return {frameWidth(), depth(), leafThickness()}; }

Acad::ErrorStatus AecDbDoor::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbOpenFiller::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeDouble(m_firstLeafWidth);
    filer->writeDouble(m_leafThickness);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDoor::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDoor::desc());
    AecDbVersionScope versions(filer, this, AecDbDoor::desc());
    // The inherited fields come first because dwgOutFields wrote them first. They are already
    // stored when the door's own fields are read, so a failure further down leaves a door with new
    // sizes and its old leaf values.
    if (Acad::ErrorStatus es = AecDbOpenFiller::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbDoor::desc()); es != Acad::eOk) return es;
    double leaf = 0.0, thickness = 0.0;
    filer->readDouble(&leaf);
    if (filer->readDouble(&thickness) != Acad::eOk) return filer->filerStatus();
    m_firstLeafWidth = leaf;
    m_leafThickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDoor::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbOpenFiller::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDoor");
    filer->writeDouble(aecdb::dxf(44), m_firstLeafWidth);
    filer->writeDouble(aecdb::dxf(45), m_leafThickness);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDoor::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbOpenFiller::dxfInFields(filer); es != Acad::eOk) return es;
    double leaf = m_firstLeafWidth, thickness = m_leafThickness;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbDoor", [&](const resbuf& rb) {
        if (rb.restype == 44) leaf = rb.resval.rreal;
        if (rb.restype == 45) thickness = rb.resval.rreal;
    });
    if (es != Acad::eOk) return es;
    m_firstLeafWidth = leaf;
    m_leafThickness = thickness;
    return Acad::eOk;
}

bool AecDbWindow::hasSecondPart() const { assertReadEnabled(); return m_hasSecondPart; }
AecWindowSecondPart AecDbWindow::secondPart() const { assertReadEnabled(); return m_secondPart; }

// The flag and the values are set together, and the filers go by the flag: a part stored without
// it would not be written.
Acad::ErrorStatus AecDbWindow::setSecondPart(const AecWindowSecondPart& part) {
    assertWriteEnabled();
    m_hasSecondPart = true;
    m_secondPart = part;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWindow::clearSecondPart() {
    assertWriteEnabled();
    m_hasSecondPart = false;
    // Resetting the values as well leaves the same state that reading a window without a second
    // part produces.
    m_secondPart = {};
    return Acad::eOk;
}

AecWindowDisplayData AecDbWindow::displayData() const {
    return {frameWidth(), depth(), hasSecondPart(), secondPart()};
}

Acad::ErrorStatus AecDbWindow::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbOpenFiller::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeBool(m_hasSecondPart);
    // The four values follow only when the flag is true, so the flag must come first for the
    // reader to know whether they are there.
    if (m_hasSecondPart) {
        filer->writeDouble(m_secondPart.firstWidth);
        filer->writeDouble(m_secondPart.secondWidth);
        filer->writeDouble(m_secondPart.angle);
        filer->writeDouble(m_secondPart.length);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbWindow::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbWindow::desc());
    AecDbVersionScope versions(filer, this, AecDbWindow::desc());
    if (Acad::ErrorStatus es = AecDbOpenFiller::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbWindow::desc()); es != Acad::eOk) return es;
    bool has = false;
    AecWindowSecondPart part;
    // The flag is tested on its own before it is used, because it decides how many further values
    // are taken from the filer.
    if (filer->readBool(&has) != Acad::eOk) return filer->filerStatus();
    if (has) {
        filer->readDouble(&part.firstWidth);
        filer->readDouble(&part.secondWidth);
        filer->readDouble(&part.angle);
        if (filer->readDouble(&part.length) != Acad::eOk) return filer->filerStatus();
    }
    m_hasSecondPart = has;
    // Without a second part this stores a default part, so values from before the read do not
    // linger behind a false flag.
    m_secondPart = part;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWindow::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbOpenFiller::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbWindow");
    filer->writeBool(aecdb::dxf(290), m_hasSecondPart);
    if (m_hasSecondPart) {
        filer->writeDouble(aecdb::dxf(44), m_secondPart.firstWidth);
        filer->writeDouble(aecdb::dxf(45), m_secondPart.secondWidth);
        filer->writeDouble(aecdb::dxf(50), m_secondPart.angle);
        filer->writeDouble(aecdb::dxf(46), m_secondPart.length);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbWindow::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbOpenFiller::dxfInFields(filer); es != Acad::eOk) return es;
    // Unlike the opening sizes, the flag does not start from the present value: a section without
    // group 290 removes the second part.
    bool has = false;
    AecWindowSecondPart part;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbWindow", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 290: has = rb.resval.rint != 0; break;
        case 44: part.firstWidth = rb.resval.rreal; break;
        case 45: part.secondWidth = rb.resval.rreal; break;
        case 50: part.angle = rb.resval.rreal; break;
        case 46: part.length = rb.resval.rreal; break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    m_hasSecondPart = has;
    // Groups 44, 45, 46 and 50 count only together with a true 290. The decision waits until all
    // groups are read, so it does not matter in which order they came.
    m_secondPart = has ? part : AecWindowSecondPart{};
    return Acad::eOk;
}

// ---- window assemblies -------------------------------------------------------------------

Acad::ErrorStatus AecDbWindowAssembly::dwgOutFields(AcDbDwgFiler* filer) const { return dwgOutOpening(filer); }
Acad::ErrorStatus AecDbWindowAssembly::dwgInFields(AcDbDwgFiler* filer) {
    return dwgInOpening(filer, AecDbWindowAssembly::desc());
}
Acad::ErrorStatus AecDbWindowAssembly::dxfOutFields(AcDbDxfFiler* filer) const {
    return dxfOutOpening(filer, L"AecDbWindowAssembly");
}
Acad::ErrorStatus AecDbWindowAssembly::dxfInFields(AcDbDxfFiler* filer) { return dxfInOpening(filer, L"AecDbWindowAssembly"); }

// ---- plan representations ----------------------------------------------------------------

Adesk::Boolean AecDbDispRepOpeningBase::draw(AcGiWorldDraw*, AcDbEntity*) { return Adesk::kTrue; }
AcRxClass* AecDbDispRepDoor::worksWith() const { return AecDbDoor::desc(); }
AcRxClass* AecDbDispRepWindow::worksWith() const { return AecDbWindow::desc(); }
AcRxClass* AecDbDispRepWindowAssembly::worksWith() const { return AecDbWindowAssembly::desc(); }

// Provides the standard styles and plan representations that openings need. It runs for every
// opening placed, so each step has to cope with content that is already there. The id is only a
// place for the helper's result and is not used. A failure ends the work, and what was provided
// before it stays.
Acad::ErrorStatus aecEnsureOpeningContent(AcDbDatabase* db) {
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecDoorStyles, kAecStandardStyle, AecDbDoorStyle::desc(), id);
        es != Acad::eOk)
        return es;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecWindowStyles, kAecStandardStyle, AecDbWindowStyle::desc(), id);
        es != Acad::eOk)
        return es;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecWindowAssemblyStyles, kAecStandardStyle,
                                               AecDbWindowAssemblyStyle::desc(), id);
        es != Acad::eOk)
        return es;
    for (AcRxClass* repClass :
         {AecDbDispRepDoorPlan::desc(), AecDbDispRepWindowPlan::desc(), AecDbDispRepWindowAssemblyPlan::desc()})
        if (Acad::ErrorStatus es = aecAddRepToPlanSets(db, repClass); es != Acad::eOk) return es;
    return Acad::eOk;
}

// ---- placing openings --------------------------------------------------------------------

Acad::ErrorStatus aecOpeningWallFaces(bool doorTable, double wallWidth, double depth, const AecOpeningParams& params,
                                      double& y1, double& y2) {
    // The results are the positions of the wall's two faces along the opening's own Y axis. Both
    // references are tested before they index the tables, and on refusal y1 and y2 keep what the
    // caller had in them.
    const int wr = params.wallReference, ref = params.openingReference;
    if (!isReference(wr) || !isReference(ref)) return Acad::eInvalidInput;
    const double W = wallWidth, D = depth;
    struct Faces {
        double y1, y2;
    };
    // Rows go by wall reference and columns by opening reference. With W = 0.3 and D = 0.1, entry
    // [0][0] gives faces at -0.1 and 0.2, so the opening's depth from 0 to 0.1 sits in the middle
    // of the wall.
    const Faces windows[3][3] = {{{D / 2 - W / 2, D / 2 + W / 2}, {-W / 2, D + W / 2}, {-W / 2 - D, W / 2}},
                                 {{D / 2 - W, D / 2}, {-W, 0.0}, {D - W, D}},
                                 {{D / 2, D / 2 + W}, {0.0, W}, {D, D + W}}};
    const Faces doors[3][3] = {{{0.0, W}, {-W / 2, D + W / 2}, {W / 2, 1.5 * W}},
                               {{D / 2 - W, D / 2}, {-W, 0.0}, {0.0, W}},
                               {{D / 2, D / 2 + W}, {0.0, W}, {D, D + W}}};
    const Faces f = (doorTable ? doors : windows)[wr][ref];
    // E is the extent that a flip mirrors within: the wall width for doors and the opening depth
    // otherwise. Entry [0][0] of either table lies symmetrically about E / 2, so flipping it
    // without an offset changes nothing.
    const double E = doorTable ? W : D;
    // The offset is taken off first and the flip then mirrors the result, which also swaps the
    // faces so that y1 stays the lower one. For window entry [1][1] with W = 0.3, D = 0.1 and an
    // offset of 0.05, the faces are -0.35 and -0.05 unflipped, and 0.15 and 0.45 flipped.
    y1 = params.flipY ? E + params.offset - f.y2 : f.y1 - params.offset;
    y2 = params.flipY ? E + params.offset - f.y1 : f.y2 - params.offset;
    return Acad::eOk;
}

namespace {

// Slack for the fit against the wall's ends, foot and top, in drawing units, so that an opening
// meant to end flush is not refused over rounding.
constexpr double kFitTolerance = 1e-9;

// A coordinate that lies on the 1e-9 grid but for rounding noise (0.1 - 0.15 + 0.15 and the
// like) is put on it, so that typed positions come back as typed.
double clean(double v) {
    // Two limits work together: the grid step is 1e-9, but a value moves only if it is within
    // about 1e-12 of the grid. 0.30000000000000004 becomes 0.3, while 0.1234567894 lies 4e-10 off
    // and stays. The second limit grows with the value, as the spacing of doubles does.
    const double grid = std::round(v * 1e9) / 1e9;
    return std::abs(v - grid) <= 1e-12 * std::max(1.0, std::abs(v)) ? grid : v;
}

// Holds all that differs between the three public functions that add openings. They fill it by
// position, so the order of the fields matters.
struct OpeningKind {
    AcRxClass* (*desc)();
    const ACHAR* styles;
    bool doorTable;
    bool framed;   // frames 0.05 x 0.1; otherwise depth 0 and no frame
};

// The opening's place in the wall: location and rotation. Refusals as aecAddDoor says.
Acad::ErrorStatus placeInWall(AcDbObjectId wallId, const OpeningKind& kind, double depth, const AecOpeningParams& p,
                              AcGePoint3d& location, double& rotation) {
    AecDbWall* wall = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(wall, wallId, AcDb::kForRead); es != Acad::eOk) return es;
    const bool linear = wall->isLinear();
    const AcGePoint3d start = wall->startPoint(), end = wall->endPoint();
    const double width = wall->width(), height = wall->height(), left = wall->leftOffset();
    // Everything needed has been copied out by now, so the wall is closed ahead of the refusals
    // below and none of them can leave it open.
    wall->close();
    // The position is measured along a straight line from start to end, which a wall that is not
    // linear does not follow.
    if (!linear) return Acad::eNotApplicable;
    double y1 = 0.0, y2 = 0.0;
    if (Acad::ErrorStatus es = aecOpeningWallFaces(kind.doorTable, width, depth, p, y1, y2); es != Acad::eOk) return es;
    const AcGeVector3d along = AcGeVector3d(end.x - start.x, end.y - start.y, 0.0);
    const double length = along.length();
    // An opening 0.9 wide at distance 4.1 fits a wall of length 5 exactly, even if the sum comes
    // out slightly above 5. The height is tested in the same way from the sill up. For any width
    // above the tolerance, a wall of zero length is refused here, before the division by its
    // length.
    if (p.distance < -kFitTolerance || p.distance + p.width > length + kFitTolerance || p.sill < -kFitTolerance ||
        p.sill + p.height > height + kFitTolerance)
        return Acad::eInvalidIndex;
    // Z cross x points to the left when looking from start to end: a wall along +X gets +Y. That
    // matches the left offset, which is measured to the same side.
    const AcGeVector3d x = along / length, y = AcGeVector3d::kZAxis.crossProduct(x);
    // The wall's left face lies `left` to the left of the baseline and at y2 in own terms.
    const AcGePoint3d at = start + x * p.distance + y * (left - y2) + AcGeVector3d::kZAxis * p.sill;
    location.set(clean(at.x), clean(at.y), clean(at.z));
    // The angle comes from the wall's direction in plan, in radians: a wall drawn towards -X gives
    // pi, so its openings run along the wall as it was drawn.
    rotation = std::atan2(x.y, x.x);
    return Acad::eOk;
}

Acad::ErrorStatus addOpening(AcDbDatabase* db, const OpeningKind& kind, const AecOpeningParams& p, AcDbObjectId& id) {
    // Cleared first, so that a caller who ignores the status does not go on with an id from an
    // earlier call.
    id.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    if (!(p.width > 0.0) || !(p.height > 0.0)) return Acad::eInvalidInput;
    // The fixed sizes are given in metres and converted for the drawing, whereas the sizes in the
    // request are used as they come.
    const double frameWidth = kind.framed ? aecFromMetres(db, 0.05) : 0.0;
    const double depth = kind.framed ? aecFromMetres(db, 0.1) : 0.0;
    AcGePoint3d location;
    double rotation = 0.0;
    // The place is worked out before any content is provided, so a refused request adds neither
    // styles nor representations to the drawing.
    if (Acad::ErrorStatus es = placeInWall(p.wallId, kind, depth, p, location, rotation); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecEnsureOpeningContent(db); es != Acad::eOk) return es;
    AcDbObjectId styleId;
    if (Acad::ErrorStatus es = aecFindStyle(db, kind.styles, kAecStandardStyle, styleId); es != Acad::eOk) return es;
    AcRxObject* made = kind.desc()->create();
    AecOpeningGeo* opening = dynamic_cast<AecOpeningGeo*>(made);
    // The descriptor yields a general object, so the cast checks that it really is an opening. If
    // it is not, the object has no owner yet and is deleted here.
    if (opening == nullptr) {
        delete made;
        return Acad::eNotThatKindOfClass;
    }
    opening->setLocation(location);
    opening->setRotation(rotation);
    opening->setWidth(p.width);
    opening->setHeight(p.height);
    opening->setDepth(depth);
    opening->setFrameWidth(frameWidth);
    opening->setStyleId(styleId);
    if (AecDbDoor* door = AecDbDoor::cast(opening)) {
        // The first leaf starts as half the full width, so a door 0.9 wide gets 0.45. Windows and
        // assemblies skip this block.
        door->setFirstLeafWidth(p.width / 2.0);
        door->setLeafThickness(aecFromMetres(db, 0.04));
    }
    // Posting has to come before anchoring, because setAnchor refuses an opening without a
    // database. The opening is then reached again through its id.
    if (Acad::ErrorStatus es = aecPostToDatabase(opening, db, id); es != Acad::eOk) return es;
    auto anchor = std::make_unique<AecDbOpeningAnchor>();
    anchor->setWallId(p.wallId);
    anchor->setDistance(p.distance);
    anchor->setOffset(p.offset);
    anchor->setReferences(p.wallReference, p.openingReference);
    anchor->setFlips(p.flipX, p.flipY);
    AcDbObject* object = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbObject(object, id, AcDb::kForWrite);
    if (es == Acad::eOk) {
        // release hands the anchor to setAnchor, which frees it on failure. If the opening could
        // not be opened, the smart pointer still holds the anchor and frees it on return.
        es = dynamic_cast<AecOpeningGeo&>(*object).setAnchor(anchor.release());
        // An opening without its anchor is not left in the drawing.
        if (es != Acad::eOk) object->erase();
        object->close();
    }
    // Posting has already filled the id, so it is cleared again after a later failure: a null id
    // goes with every error.
    if (es != Acad::eOk) id.setNull();
    return es;
}

}  // namespace

Acad::ErrorStatus aecAddDoor(AcDbDatabase* db, const AecOpeningParams& params, AcDbObjectId& id) {
    // Doors use their own face table, where a flip mirrors within the wall width, and they get a
    // frame.
    return addOpening(db, {AecDbDoor::desc, kAecDoorStyles, true, true}, params, id);
}

Acad::ErrorStatus aecAddWindow(AcDbDatabase* db, const AecOpeningParams& params, AcDbObjectId& id) {
    return addOpening(db, {AecDbWindow::desc, kAecWindowStyles, false, true}, params, id);
}

Acad::ErrorStatus aecAddWindowAssembly(AcDbDatabase* db, const AecOpeningParams& params, AcDbObjectId& id) {
    // Assemblies share the window table but have no frame and a depth of 0. Entry [0][0] then
    // gives -W / 2 and W / 2, and a flip mirrors about the opening's own X axis.
    return addOpening(db, {AecDbWindowAssembly::desc, kAecWindowAssemblyStyles, false, false},
                      params, id);
}
