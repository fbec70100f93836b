// Filing order (DWG): entity fields, HardPointerId block, Point3d position (ECS), Scale3d
// scale, Double rotation, Vector3d normal, then the attribute parts (entities/detail/parts.h).
// DXF: 100 "AcDbBlockReference", 66 1 (with attributes), 2, 10 (ECS), 41, 42, 43, 50, 210.
#include "AcDbBlockReference.h"

#include <cmath>
#include <memory>

#include "AcDbArc.h"
#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbEllipse.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "core/Lookup.h"
#include "core/Store.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/parts.h"

using namespace acdbents;

// Places a block in the drawing through a position in ECS, three scale factors, a rotation and a
// normal, and owns a list of attributes. blockTransform() combines these into the matrix from
// block to world coordinates, and setBlockTransform() splits such a matrix back into them;
// transforms, exploding and extents build on this pair. The block may be known just by name after
// a DXF read, so code asks resolvedBlock() instead of using m_block directly. Closing after a
// write, or erasing, keeps the block record's list of references up to date.
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, 0, 0, 0, INSERT, ObjectDBX Classes)

namespace {

// Callers must test the result, which is null when the id leads to no block table record.
AcDbBlockTableRecord* peekBlock(AcDbObjectId id) {
    return AcDbBlockTableRecord::cast(acdbcore::Store::peek(id));
}

// An ellipse for a circle or arc that a non-uniform block transform distorts.
AcDbEllipse* ellipseFor(const AcDbEntity* ent) {
    AcGePoint3d c;
    AcGeVector3d n;
    double r = 0.0, a0 = 0.0, a1 = kTwoPi;
    if (const auto* circle = AcDbCircle::cast(ent)) {
        c = circle->center();
        n = circle->normal();
        r = circle->radius();
    } else if (const auto* arc = AcDbArc::cast(ent)) {
        c = arc->center();
        n = arc->normal();
        r = arc->radius();
        a0 = arc->startAngle();
        // The end is built from the sweep so that it lies above the start: an arc from 270 to 90
        // degrees gives 270 to 450.
        a1 = a0 + arc->totalAngle();
    } else {
        return nullptr;
    }
    // With ratio 1 and the major axis on the ECS x axis, ellipse parameters equal the arc's
    // angles. The shape is still a circle here and the caller's transform distorts it. The caller
    // owns the result.
    auto* e = new AcDbEllipse(c, n, ecsDirection(0.0, n) * r, 1.0, a0, a1);
    e->setPropertiesFrom(ent, false);
    return e;
}

}  // namespace

AcDbBlockReference::AcDbBlockReference() : m_parts(std::make_unique<PartList>()) {
    m_parts->inheritProperties = false;
}

// The position is stored unconverted, so it is a world point only while the ECS of the default
// normal coincides with the world axes.
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec)
    : m_block(blockTableRec), m_ocsPosition(position), m_parts(std::make_unique<PartList>()) {
    m_parts->inheritProperties = false;
}

AcDbBlockReference::~AcDbBlockReference() = default;

AcDbObjectId AcDbBlockReference::resolvedBlock() const {
    // A reference read from DXF before its block exists has a name but no id. The lookup is
    // repeated on later calls until it succeeds; then the id is kept and the name dropped.
    if (m_block.isNull() && !m_blockName.empty()) {
        const AcDbObjectId id = acdbents::blockId(database() != nullptr ? database() : acdbCurDwg(), m_blockName);
        if (!id.isNull()) {
            // The method is const for its callers, so the found id is stored through a cast,
            // without beginWrite.
            const_cast<AcDbBlockReference*>(this)->m_block = id;
            m_blockName.clear();
        }
    }
    return m_block;
}

AcDbObjectId AcDbBlockReference::blockTableRecord() const { return resolvedBlock(); }
AcGePoint3d AcDbBlockReference::position() const { return ocsToWcs(m_ocsPosition, m_normal); }
AcGeScale3d AcDbBlockReference::scaleFactors() const { return m_scale; }
double AcDbBlockReference::rotation() const { return m_rotation; }
AcGeVector3d AcDbBlockReference::normal() const { return m_normal; }

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId blockTableRec) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_block = blockTableRec;
    // A name left behind would be looked up again if the new id were null, bringing back the old
    // block. The block's list of references is updated later, in subClose.
    m_blockName.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
    return setField(this, m_ocsPosition, wcsToOcs(position, m_normal));
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
    // A zero factor would flatten the block and give the matrix a zero column, which
    // setBlockTransform refuses.
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0) return Acad::eInvalidInput;
    return setField(this, m_scale, scale);
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
    return setField(this, m_rotation, normalizeAngle(angle));
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The world position is read under the old normal and converted with the new one, so the
    // insertion point stays where it is.
    const AcGePoint3d p = position();
    m_normal = unitNormal(normal);
    m_ocsPosition = wcsToOcs(p, m_normal);
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    AcGePoint3d origin;
    // When the block can't be found, the base point is taken as the origin.
    if (const AcDbBlockTableRecord* block = peekBlock(resolvedBlock())) origin = block->origin();
    AcGeMatrix3d scale;
    scale(0, 0) = m_scale.sx;
    scale(1, 1) = m_scale.sy;
    scale(2, 2) = m_scale.sz;
    // Read from right to left: base point to the origin, scale, rotate, turn into the ECS, move to
    // the position. With base (1, 0, 0), scale 2, rotation 90 degrees, normal +Z and position (10,
    // 0, 0), the block point (2, 0, 0) goes through (1, 0, 0), (2, 0, 0) and (0, 2, 0) to (10, 2,
    // 0).
    return AcGeMatrix3d::translation(position().asVector()) * ecsMatrix(m_normal) *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
    // The first three columns are the images of the block's axes: their lengths give the scale
    // factors and their directions the rotation and normal.
    const AcGeVector3d c0(xform(0, 0), xform(1, 0), xform(2, 0));
    const AcGeVector3d c1(xform(0, 1), xform(1, 1), xform(2, 1));
    const AcGeVector3d c2(xform(0, 2), xform(1, 2), xform(2, 2));
    const double l0 = c0.length(), l1 = c1.length(), l2 = c2.length();
    if (!(l0 > 1e-300) || !(l1 > 1e-300) || !(l2 > 1e-300)) return Acad::eInvalidInput;
    const double tol = 1e-9;
    // The columns must be perpendicular, since scale, rotation and normal can't express a shear.
    // The tolerance is relative to the lengths, so the size of the block doesn't matter. A block
    // turned by 45 degrees and then stretched in world x fails this test.
    if (std::abs(c0.dotProduct(c1)) > tol * l0 * l1 || std::abs(c1.dotProduct(c2)) > tol * l1 * l2 ||
        std::abs(c2.dotProduct(c0)) > tol * l2 * l0)
        return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The normal follows the z column and the x scale stays positive: a mirror shows as a
    // negative y scale.
    const AcGeVector3d n = c2 / l2;
    const AcGeVector3d xDir = c0 / l0;
    // The sign shows whether y lies where a right-handed system would have it. For a mirror in x
    // the x direction is (-1, 0, 0) and the expected y is (0, -1, 0), so sy is -1; with rotation
    // 180 degrees that gives the same mirror.
    const double sy = c1.dotProduct(n.crossProduct(xDir));
    AcGePoint3d origin;
    if (const AcDbBlockTableRecord* block = peekBlock(resolvedBlock())) origin = block->origin();
    m_normal = unitNormal(n);
    m_rotation = ecsAngle(xDir, m_normal);
    m_scale.set(l0, sy, c2.dotProduct(m_normal));
    // The position is where the matrix takes the block's base point, not its translation part. The
    // two differ when the base point isn't the origin.
    m_ocsPosition = wcsToOcs(xform * origin, m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* pAttr) {
    AcDbObjectId id;
    return appendAttribute(id, pAttr);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& attId, AcDbAttribute* pAttr) {
    // The part list does the work and reports the new id through attId; the overload above
    // discards it.
    return m_parts->append(this, pAttr, attId, false);
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
    return new AcDbObjectIterator(m_parts->entries());
}

Acad::ErrorStatus AcDbBlockReference::openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode) {
    // Cleared first, so that a caller gets null when there is no sequence end.
    pEndSequence = nullptr;
    if (m_parts->seqend.isNull()) return Acad::eNullObjectId;
    return acdbOpenObject(pEndSequence, m_parts->seqend, mode);
}

void AcDbBlockReference::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

ACDB_DEFINE_COMPLEX_ENTITY_SETTERS(AcDbBlockReference, AcDbEntity)

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& xform) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // The new matrix stands on the left because it acts on the world result of the old one. A
    // matrix that can't be split is reported as a non-uniform scale, the error other entities
    // give.
    if (Acad::ErrorStatus es = setBlockTransform(xform * blockTransform()); es != Acad::eOk)
        return es == Acad::eInvalidInput ? Acad::eCannotScaleNonUniformly : es;
    // Attributes are stored in world coordinates, not in the block's, so they don't follow the
    // reference and have to be moved themselves.
    return m_parts->forEachWrite([&](AcDbEntity* attr) { return attr->transformBy(xform); });
}

Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& entitySet) const {
    const AcDbBlockTableRecord* block = peekBlock(resolvedBlock());
    if (block == nullptr) return Acad::eNotApplicable;
    const AcGeMatrix3d xform = blockTransform();
    // Copies are gathered here and handed over at the end, so a failure adds nothing to the
    // caller's array.
    AcDbVoidPtrArray made;
    for (AcDbObjectId id : block->entityIds()) {
        const AcDbEntity* ent = AcDbEntity::cast(acdbcore::Store::peek(id));
        if (ent == nullptr || ent->isErased()) continue;
        AcDbEntity* copy = nullptr;
        Acad::ErrorStatus es = ent->getTransformedCopy(xform, copy);
        if (es != Acad::eOk) {
            // A circle or arc refuses a non-uniform scale, so it is tried again as an ellipse. For
            // other entities e is null, and deleting null does nothing.
            AcDbEllipse* e = ellipseFor(ent);
            if (e != nullptr && e->transformBy(xform) == Acad::eOk) {
                copy = e;
                es = Acad::eOk;
            } else {
                delete e;
            }
        }
        if (es != Acad::eOk) {
            // The copies made so far still belong to this method, so they are deleted before the
            // error is returned.
            for (void* p : made) delete static_cast<AcDbEntity*>(p);
            return es;
        }
        made.append(copy);
    }
    entitySet.append(made);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents ext;
    if (const AcDbBlockTableRecord* block = peekBlock(resolvedBlock())) {
        const AcGeMatrix3d xform = blockTransform();
        for (AcDbObjectId id : block->entityIds()) {
            const AcDbEntity* ent = AcDbEntity::cast(acdbcore::Store::peek(id));
            // Definitions are left out because the reference's own attributes, added below, stand
            // for them.
            if (ent == nullptr || ent->isErased() || AcDbAttributeDefinition::cast(ent) != nullptr) continue;
            Path path;
            // Transforming the path gives a tighter box than transforming a box. A line from (0,
            // 0) to (1, 1) turned by 45 degrees has no width, but its turned unit box is about
            // 1.41 wide.
            if (entityPath(ent, path)) {
                transformPath(path, xform);
                addToExtents(path, ext);
                continue;
            }
            AcDbExtents sub;
            if (ent->getGeomExtents(sub) != Acad::eOk) continue;
            sub.transformBy(xform);
            ext.addExt(sub);
        }
    }
    // Attributes are already in world coordinates, so their extents are added without the block
    // transform.
    m_parts->forEachRead([&](const AcDbEntity* attr) {
        const AcDbAttribute* a = AcDbAttribute::cast(attr);
        AcDbExtents sub;
        if (a != nullptr && !a->isInvisible() && a->getGeomExtents(sub) == Acad::eOk) ext.addExt(sub);
    });
    // An empty or unresolved block still yields a box, shrunk to the insertion point, so the
    // method succeeds in that case too.
    if (ext.isEmpty()) {
        const AcGePoint3d p = position();
        ext.addPoint(p);
    }
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&,
                                                       AcDbIntArray&) const {
    gripPoints.append(position());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (!indices.contains(0)) return Acad::eOk;
    // Goes through transformBy instead of setPosition so that the attributes move along.
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus AcDbBlockReference::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    stretchPoints.append(position());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // Indices need no mapping, as both point lists hold just the position at index 0.
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbBlockReference::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                       AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

void AcDbBlockReference::registerWithBlock(bool add) {
    if (database() == nullptr) return;
    // A null target means the reference is to be taken off its block's list.
    const AcDbObjectId target = add ? resolvedBlock() : AcDbObjectId();
    if (target == m_registeredWith) return;
    // m_registeredWith remembers the block that lists this reference, so after a change of block
    // the id is removed from the former one before the new one gets it.
    if (AcDbBlockTableRecord* old = peekBlock(m_registeredWith)) old->removeBlockReferenceId(objectId());
    if (AcDbBlockTableRecord* block = peekBlock(target)) block->addBlockReferenceId(objectId());
    m_registeredWith = target;
}

Acad::ErrorStatus AcDbBlockReference::subErase(Adesk::Boolean erasing) {
    // The attributes go first; if that fails, the registration is left alone. Undoing an erase
    // passes false and so registers the reference again.
    if (Acad::ErrorStatus es = m_parts->eraseAll(erasing); es != Acad::eOk) return es;
    registerWithBlock(!erasing);
    return AcDbEntity::subErase(erasing);
}

Acad::ErrorStatus AcDbBlockReference::subClose() {
    if (isWriteEnabled() && database() != nullptr) {
        // Changes made while the reference was open are settled here once. An erased reference is
        // skipped below, or closing it would put it back on the block's list.
        m_parts->flush(this);
        if (!isErased()) registerWithBlock(true);
    }
    return AcDbEntity::subClose();
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // Resolving first lets a reference that had just a name be written with its id when the block
    // exists by now.
    pFiler->writeHardPointerId(resolvedBlock());
    pFiler->writePoint3d(m_ocsPosition);
    pFiler->writeScale3d(m_scale);
    pFiler->writeDouble(m_rotation);
    pFiler->writeVector3d(m_normal);
    return m_parts->dwgOut(pFiler);
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcDbHardPointerId block;
    AcGePoint3d p;
    AcGeScale3d scale;
    double rotation = 0.0;
    AcGeVector3d normal;
    pFiler->readHardPointerId(&block);
    pFiler->readPoint3d(&p);
    pFiler->readScale3d(&scale);
    pFiler->readDouble(&rotation);
    if (pFiler->readVector3d(&normal) != Acad::eOk) return pFiler->filerStatus();
    // The part list reads straight from the filer and must come last, as in dwgOutFields. The
    // members below are assigned after it succeeds.
    if (Acad::ErrorStatus es = m_parts->dwgIn(pFiler); es != Acad::eOk) return es;
    m_block = block;
    // The id from the file replaces any name still waiting to be looked up.
    m_blockName.clear();
    m_ocsPosition = p;
    m_scale = scale;
    m_rotation = rotation;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbBlockReference");
    // Group 66 tells the reader that attributes follow this entity.
    if (m_parts->count() > 0) pFiler->writeInt16(dxf(66), 1);
    const AcDbObjectId block = resolvedBlock();
    // If the block is still unknown, the waiting name is written, so it isn't lost when the
    // drawing is saved.
    const std::wstring name = block.isNull() ? m_blockName : acdbcore::recordName(block);
    pFiler->writeString(dxf(2), name.c_str());
    pFiler->writePoint3d(dxf(10), m_ocsPosition);
    pFiler->writeDouble(dxf(41), m_scale.sx);
    pFiler->writeDouble(dxf(42), m_scale.sy);
    pFiler->writeDouble(dxf(43), m_scale.sz);
    pFiler->writeDouble(dxf(50), degreesFromRadians(m_rotation));
    pFiler->writeVector3d(dxf(210), m_normal);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    std::wstring name;
    bool named = false;
    AcGePoint3d p = m_ocsPosition;
    AcGeScale3d scale = m_scale;
    double rotation = m_rotation;
    AcGeVector3d normal = m_normal;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 2: name = itemText(rb); named = true; return true;
        case 10: p.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 41: scale.sx = rb.resval.rreal; return true;
        case 42: scale.sy = rb.resval.rreal; return true;
        case 43: scale.sz = rb.resval.rreal; return true;
        case 50: rotation = radiansFromDegrees(rb.resval.rreal); return true;
        case 210: normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        // These groups are accepted without being stored: the attribute flag and the counts and
        // spacings of a row and column array.
        case 66: case 70: case 71: case 44: case 45: return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    // Without group 2 the present block stays. An unknown name is kept for resolvedBlock() to look
    // up later.
    if (named) {
        m_block = acdbents::blockId(databaseFor(pFiler, this), name);
        m_blockName = m_block.isNull() ? name : std::wstring();
    }
    m_ocsPosition = p;
    // A zero factor in the file becomes 1, because setScaleFactors doesn't allow zero either:
    // scales 2, 2, 0 are stored as 2, 2, 1.
    m_scale.set(scale.sx != 0.0 ? scale.sx : 1.0, scale.sy != 0.0 ? scale.sy : 1.0, scale.sz != 0.0 ? scale.sz : 1.0);
    m_rotation = rotation;
    m_normal = unitNormal(normal);
    return Acad::eOk;
}
