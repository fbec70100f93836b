/*
 * Reads the outline of an AEC space or partial space into ring wrappers, answers measures from
 * them and writes changes back by object id. Reading fills a profile that the geometry owns; the
 * wrappers point into it, and containment counts tell outlines from holes. Rings made from
 * polylines own their ring data instead, and createAecProfile turns a ring list back into a
 * profile. The setters open the object anew and leave values read earlier as they are.
 * createFromPolyArray sorts polyline rings into geometries and puts objects into the drawing
 * through makeSpace and ZUB_appendPartialSpace.
 */
#include "ZUB_CAecGeometry.h"

#include <cmath>

#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "archPartialSpace.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

// Shared by the whole process: the kind a default-constructed geometry starts with.
// createFromPolyArray adds objects to the drawing only while this is kPartialSpace.
ZUB_CAecGeometry::e_AecType ZUB_CAecGeometry::m_PreferredAecType = ZUB_CAecGeometry::kPartialSpace;

namespace {

constexpr double kHeightTolerance = zub::detail::kTolerance;

AcGePoint3d toWorld(const AcGePoint2d& p, const AcGeMatrix3d& ecs) {
    AcGePoint3d world(p.x, p.y, 0.0);
    world.transformBy(ecs);
    return world;
}

}  // namespace

// ---- ring ----------------------------------------------------------------------------------------

ZUB_CAecRing::ZUB_CAecRing(AecGeRing* ring, ZUB_CAecGeometry* geometry) : pAecRing(ring) {
    bInitIsOk = readAecRing(geometry);
}

ZUB_CAecRing::ZUB_CAecRing(const AcDbPolyline* polyline) {
    if (polyline == nullptr) return;
    auto* ring = new AecGeRing();
    // On failure the wrapper stays without a ring and bInitIsOk stays 0, which is how
    // calculateRingsFromPoly knows to drop it.
    if (ring->fromPolyline(*polyline) != Acad::eOk) {
        delete ring;
        return;
    }
    // A clockwise unit square has the signed area -1 and is turned round here. With polyline rings
    // all counter-clockwise, createAecProfile gets a clockwise hole by one reversal.
    if (ring->signedArea() < 0.0) ring->reverse();
    pAecRing = ring;
    bDoDeleteAecRing = 1;
    bInitIsOk = 1;
    idPoly = polyline->objectId();
}

ZUB_CAecRing::~ZUB_CAecRing() {
    if (bDoDeleteAecRing != 0) delete pAecRing;
}

int ZUB_CAecRing::readAecRing(ZUB_CAecGeometry* geometry) {
    pGeometry = geometry;
    // Without a geometry the matrix stays the identity, so the points are taken as they are.
    if (geometry != nullptr) ecs = geometry->getEcs();
    if (pAecRing == nullptr) return 0;
    // Point i and bulge i describe segment i; its end is the start of the next segment, so only
    // start points are stored.
    for (const AecGeRingSeg& seg : pAecRing->segments()) {
        arrayPoints.append(toWorld(seg.startPoint(), ecs));
        arrayBulges.append(seg.bulge());
    }
    return 1;
}

int ZUB_CAecRing::isPointInRing(const AcGePoint2d& point) const {
    return pAecRing != nullptr && pAecRing->pointLocation(point) == kAecGeInside ? 1 : 0;
}

// ---- geometry: construction and reading ---------------------------------------------------------

ZUB_CAecGeometry::ZUB_CAecGeometry() {
    init();
    kind = m_PreferredAecType;
}

ZUB_CAecGeometry::ZUB_CAecGeometry(const AcDbObjectId& id) {
    init();
    idAec = id;
    bInitIsOk = read();
}

ZUB_CAecGeometry::~ZUB_CAecGeometry() {
    // The wrappers go before the profile because those made by readRings point at rings inside it.
    // A wrapper deletes its ring only when bDoDeleteAecRing is set.
    removeAllRings();
    if (bDeleteProfile != 0) delete pProfile;
}

void ZUB_CAecGeometry::init() {
    kind = kUnknown;
    idAec = AcDbObjectId::kNull;
    idAecStyle = AcDbObjectId::kNull;
    bInitIsOk = 0;
    dFlaechenfaktor = 1.0;
    ecs = AcGeMatrix3d::kIdentity;
    dArea = 0.0;
    bDeleteProfile = 1;
    pRootNode = nullptr;
}

int ZUB_CAecGeometry::read() {
    if (idAec.isNull() || !idAec.isValid()) return 0;
    AcDbObjectPointer<AcDbObject> obj(idAec, AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return 0;
    // The pointer holds the object open for read during the whole of the chosen overload. Other
    // object kinds give 0 and leave the geometry as init set it.
    if (auto* space = AecDbSpace::cast(obj)) return read(space);
    if (auto* partial = archPartialSpace::cast(obj)) return read(partial);
    return 0;
}

AcDbObjectId ZUB_CAecGeometry::getIdAecStyleOf(const AcDbObjectId& id) {
    if (id.isNull() || !id.isValid()) return AcDbObjectId::kNull;
    AcDbObjectId style;
    bool partial = false;
    {
        // Closed before the geometry of a partial space opens it again.
        AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
        if (obj.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
        if (auto* space = AecDbSpace::cast(obj)) style = space->styleId();
        else partial = archPartialSpace::cast(obj) != nullptr;
    }
    return partial ? ZUB_CAecGeometry(id).getIdAecStyle() : style;
}

void ZUB_CAecGeometry::readRings() {
    // Each wrapper keeps the address of a ring in pProfile, so the profile must outlive the
    // wrappers and its ring list must not be changed while they exist.
    for (AecGeRing& ring : pProfile->rings()) rings.push_back(new ZUB_CAecRing(&ring, this));
    calculateContainment();
    dArea = pProfile->area();
    // Space styles all carry the area factor 1.0.
    dFlaechenfaktor = 1.0;
}

int ZUB_CAecGeometry::read(AecDbSpace* space) {
    removeAllRings();
    if (bDeleteProfile != 0) delete pProfile;
    pProfile = new AecGeProfile();
    bDeleteProfile = 1;
    kind = kAecSpace;
    idAecStyle = space->styleId();
    space->getEcs(ecs);
    space->getProfile(*pProfile, 2, true);
    readRings();
    // The centroid of the first ring, in world coordinates.
    AcGePoint2d centre = pProfile->isEmpty() ? AcGePoint2d::kOrigin : pProfile->rings()[0].centroid();
    ptCentroid = toWorld(centre, ecs);
    return 1;
}

int ZUB_CAecGeometry::read(archPartialSpace* partialSpace) {
    removeAllRings();
    if (bDeleteProfile != 0) delete pProfile;
    pProfile = new AecGeProfile();
    bDeleteProfile = 1;
    kind = kPartialSpace;
    // Erased areas of the leaves come back: the room is being read, so its areas live.
    AcDbObjectIdArray areas;
    partialSpace->getAllAecDbArea(areas);
    for (int i = 0; i < areas.length(); ++i) {
        // The third argument lets erased areas open at all; erase(false) then brings them back.
        // Reading a partial space can therefore modify the drawing.
        AcDbObjectPointer<AcDbObject> area(areas[i], AcDb::kForWrite, true);
        if (area.openStatus() == Acad::eOk && area->isErased()) area->erase(false);
    }
    // The outline of a partial space is kept in world coordinates.
    ecs = AcGeMatrix3d::kIdentity;
    // The root node belongs to the partial space and is only borrowed here, so the destructor
    // leaves it alone.
    pRootNode = partialSpace->root();
    if (pRootNode != nullptr) pRootNode->profile(*pProfile);
    readRings();
    // Here the centroid is that of the whole profile, whereas an AEC space takes the one of its
    // first ring.
    const AcGePoint2d centre = pProfile->isEmpty() ? AcGePoint2d::kOrigin : pProfile->centroid();
    ptCentroid = toWorld(centre, ecs);
    return 1;
}

// ---- measures ------------------------------------------------------------------------------------

ZUB_CAecRing* ZUB_CAecGeometry::getRingAt(int index) const {
    if (!ZUB_CHECK(index >= 0 && index < getRingCount())) return nullptr;
    return rings[index];
}

double ZUB_CAecGeometry::getdPerimeter() const {
    double length = 0.0;
    // Every ring counts, so the edges of holes add to the perimeter.
    for (const ZUB_CAecRing* ring : rings) length += ring->getdLength();
    return length;
}

int ZUB_CAecGeometry::isPointInSpace(const AcGePoint2d& point) const {
    if (bInitIsOk == 0) return 0;
    AcGePoint3d own(point.x, point.y, 0.0);
    // The profile's rings are in the object's own coordinates, so the world point is taken back by
    // the inverse matrix before the test.
    own.transformBy(ecs.inverse());
    int inside = 0;
    for (const ZUB_CAecRing* ring : rings) inside += ring->isPointInRing(AcGePoint2d(own.x, own.y));
    // Even-odd rule: a point in the outer outline alone counts 1 and is inside, one in a hole
    // counts 2 and is outside, one on an island in that hole counts 3 and is inside again.
    return inside % 2;
}

AcDbObjectId ZUB_CAecGeometry::getIdAecDbArea() const {
    AcDbObjectId area;
    // Only a root node that carries an area assignment has an id to give, such as the one
    // ZUB_appendPartialSpace sets; otherwise the result is null.
    if (kind != kPartialSpace || pRootNode == nullptr || pRootNode->hasAreaAssignment() == 0) return area;
    pRootNode->areaPointer(area);
    return area;
}

int ZUB_CAecGeometry::getAllAecDbArea(AcDbObjectIdArray& ids) const {
    if (idAec.isNull()) return 0;
    // Opened even when erased, so the areas of an erased partial space can still be listed.
    AcDbObjectPointer<AcDbObject> obj(idAec, AcDb::kForRead, true);
    if (obj.openStatus() != Acad::eOk) return 0;
    auto* partial = archPartialSpace::cast(obj);
    return partial != nullptr ? partial->getAllAecDbArea(ids) : 0;
}

// ---- write-back ----------------------------------------------------------------------------------

void ZUB_CAecGeometry::setIdAecStyle(const AcDbObjectId& styleId) {
    if (bInitIsOk == 0) return;
    AcDbObjectPointer<AcDbObject> obj(idAec, AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return;
    if (auto* space = AecDbSpace::cast(obj)) {
        ZUB_CUpgradeOpenEntity upgrade(space);
        if (upgrade.isWriteEnabled()) space->setStyle(styleId);
    }
}

int ZUB_CAecGeometry::openSpace(AcDbObjectPointer<AecDbSpace>& space) const {
    if (!ZUB_CHECK(bInitIsOk != 0)) return 0;
    // A geometry of another kind is an ordinary case and leaves without ZUB_CHECK; only an unread
    // geometry or a failed open goes through it.
    if (kind != kAecSpace) return 0;
    return ZUB_CHECK(space.open(idAec, AcDb::kForRead) == Acad::eOk) ? 1 : 0;
}

double ZUB_CAecGeometry::getdHeight() const {
    AcDbObjectPointer<AecDbSpace> space;
    if (openSpace(space) == 0) return 0.0;
    return space->height();
}

int ZUB_CAecGeometry::setdHeight(double height) {
    AcDbObjectPointer<AecDbSpace> space;
    if (openSpace(space) == 0) return 0;
    int changed = 0;
    // A height within the tolerance counts as unchanged: the space is not upgraded to write and
    // the result is 0.
    if (std::fabs(space->height() - height) >= kHeightTolerance) {
        ZUB_CUpgradeOpenEntity upgrade(space);
        if (upgrade.isWriteEnabled()) changed = space->setHeight(height) == Acad::eOk ? 1 : 0;
    }
    return changed;
}

int ZUB_CAecGeometry::setFloorThickness(double thickness) {
    AcDbObjectPointer<AecDbSpace> space;
    if (openSpace(space) == 0) return 0;
    int changed = 0;
    const double before = space->floorThickness();
    if (std::fabs(before - thickness) >= kHeightTolerance) {
        AcGePoint3d location = space->location();
        // The location moves by the change in thickness: with z at 0, going from 0.2 to 0.3 puts z
        // at 0.1. The old thickness must therefore be read before the new one is set.
        location.z = location.z - before + thickness;
        ZUB_CUpgradeOpenEntity upgrade(space);
        if (upgrade.isWriteEnabled()) {
            space->setFloorThickness(thickness);
            space->setLocation(location);
            changed = 1;
        }
    }
    return changed;
}

namespace {

// Opens the object for write and hands it to `change`; false when it cannot be opened.
template <class Object, class Change>
bool changeObject(const AcDbObjectId& id, Change change) {
    AcDbObjectPointer<Object> object(id, AcDb::kForWrite);
    if (object.openStatus() != Acad::eOk) return false;
    // Whatever the callback's own call returns is lost unless the callback stores it, as setLayer
    // does; true means only that the object was opened.
    change(object.object());
    return true;
}

}  // namespace

int ZUB_CAecGeometry::setEcs(const AcGeMatrix3d& matrix) {
    if (kind == kAecSpace) changeObject<AecDbSpace>(idAec, [&](AecDbSpace* space) { space->setEcs(matrix); });
    return 0;
}

int ZUB_CAecGeometry::setLocation(const AcGePoint3d& location) {
    if (kind == kAecSpace)
        changeObject<AecDbSpace>(idAec, [&](AecDbSpace* space) { space->setLocation(location); });
    return 0;
}

int ZUB_CAecGeometry::setProfile(const AecGeProfile& profile) {
    if (kind == kAecSpace)
        changeObject<AecDbSpace>(idAec, [&](AecDbSpace* space) { space->setProfile(profile); });
    else if (kind == kPartialSpace)
        changeObject<archPartialSpace>(idAec, [&](archPartialSpace* partial) { partial->setProfile(profile); });
    return 0;
}

int ZUB_CAecGeometry::setLayer(int, const CString& layer) {
    if (layer.IsEmpty()) return 0;
    Acad::ErrorStatus es = Acad::eNotApplicable;
    if (!changeObject<AcDbEntity>(idAec, [&](AcDbEntity* entity) { es = entity->setLayer(layer.GetString(), true, false); }))
        return 0;
    // A partial space takes the AEC objects of its areas along.
    AcDbObjectIdArray areas;
    // For an AEC space the list stays empty. The results for the areas are not collected, so the
    // return value speaks for the main object alone.
    getAllAecDbArea(areas);
    for (int i = 0; i < areas.length(); ++i)
        changeObject<AcDbEntity>(areas[i], [&](AcDbEntity* entity) { entity->setLayer(layer.GetString(), true, false); });
    return es == Acad::eOk ? 1 : 0;
}

int ZUB_CAecRing::getbRingCanBeCalculated(int) const {
    if (pAecRing == nullptr) return 1;
    int result = 1;
    for (AcGeCurve2d* curve : pAecRing->curves()) {
        if (curve->type() == AcGe::kEllipArc2d || curve->type() == AcGe::kSplineEnt2d) result = 0;
        // curves() hands over curves that the caller must delete, so the loop runs to the end even
        // after the answer is known.
        delete curve;
    }
    return result;
}

void ZUB_CAecRing::intoPointArray(AcGePoint2dArray& points, double deviation) const {
    if (pAecRing == nullptr) return;
    constexpr int kSamplingLimit = 128;
    for (const AcGePoint2d& sample : pAecRing->samplePoints(deviation, kSamplingLimit)) {
        const AcGePoint3d world = AcGePoint3d(sample.x, sample.y, 0.0).transformBy(ecs);
        points.append(AcGePoint2d(world.x, world.y));
    }
}

int ZUB_CAecGeometry::addRingsFromPoly(int, const AcDbObjectIdArray& ids) {
    if (idAec.isNull()) return 0;
    if (calculateRingsFromPoly(ids) == 0) return 0;
    // The object keeps a copy of the outline; the geometry's own profile stays what was read.
    AecGeProfile* outline = nullptr;
    // createAecProfile allocates the outline even when it returns 0, so it is deleted on both
    // paths.
    const int built = createAecProfile(outline, rings);
    if (built != 0) {
        setProfile(*outline);
        setEcs(AcGeMatrix3d::kIdentity);  // an AEC space only
    }
    delete outline;
    return built;
}

// ---- rings and creation --------------------------------------------------------------------------

void ZUB_CAecGeometry::removeAllRings() {
    while (!rings.empty()) {
        delete rings.back();
        rings.pop_back();
    }
}

void ZUB_CAecGeometry::removeRingPrivate(ZUB_CAecRing* ring) {
    for (auto it = rings.begin(); it != rings.end(); ++it) {
        if (*it != ring) continue;
        // Only the pointer leaves the list. The ring lives on and its new holder must delete it,
        // as when createFromPolyArray moves it to another geometry.
        rings.erase(it);
        return;
    }
}

int ZUB_CAecGeometry::calculateContainment() {
    // The counts start afresh because this runs again whenever rings are added.
    for (ZUB_CAecRing* ring : rings) ring->nContainment = 0;
    for (ZUB_CAecRing* outer : rings) {
        for (ZUB_CAecRing* inner : rings) {
            if (outer == inner || outer->getpAecRing() == nullptr || inner->getpAecRing() == nullptr) continue;
            // The count is the number of rings around this one. Three nested squares get 0, 1 and
            // 2 from the outside in, and the odd count marks the middle one as a hole.
            if (inner->getpAecRing()->isInside(*outer->getpAecRing())) ++inner->nContainment;
        }
    }
    return 1;
}

int ZUB_CAecGeometry::calculateRingsFromPoly(const AcDbObjectIdArray& ids) {
    int appended = 0;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbPolyline> polyline(ids[i], AcDb::kForRead);
        if (polyline.openStatus() != Acad::eOk) continue;
        auto* ring = new ZUB_CAecRing(polyline);
        if (ring->getbInitIsOk() != 0) {
            rings.push_back(ring);
            appended = 1;
        } else {
            delete ring;
        }
    }
    // Nesting is worked out over all rings, since a new ring can also enclose or lie within one
    // that was there before.
    calculateContainment();
    return appended;
}

int ZUB_CAecGeometry::createAecProfile(AecGeProfile*& profile, const std::vector<ZUB_CAecRing*>& ringList) {
    profile = new AecGeProfile();
    for (ZUB_CAecRing* ring : ringList) {
        if (ring->getpAecRing() == nullptr) continue;
        // Reversing a copy leaves the wrapper's ring untouched, so the same list can be used
        // again.
        AecGeRing copy = *ring->getpAecRing();
        if (ring->getbIsNegative() != 0) copy.reverse();
        profile->appendRing(copy);
    }
    return profile->isEmpty() ? 0 : 1;
}

AcDbObjectId ZUB_appendPartialSpace(const AecGeProfile& profile, const AcDbObjectId& spaceId, const AcGeMatrix3d& ecs,
                                    AcDbDatabase* db) {
    auto* partial = new archPartialSpace(profile, spaceId, ecs);
    AcDbObjectId id;
    if (InDenModelSpace(id, partial, db) == 0) return AcDbObjectId();
    // The id exists only after the append, and the partial space is still open at this point, so
    // its own id and the root's assignment can be set before it is closed.
    partial->setSubSpaceEntPtr(id);
    if (archPartialSpaceImp* root = partial->root()) {
        root->setAreaPointer(spaceId);
        root->setHasAreaAssignment(1);
    }
    partial->close();
    // Opening for write needs the space to be closed by the caller first, as makeSpace does. If it
    // fails, the partial space remains and its id is still returned, but the space gets no
    // reactor.
    AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForWrite);
    if (space.openStatus() == Acad::eOk) space->addReactor(new subSpReactor(id));
    return id;
}

ZubMadeSpace makeSpace(const AecGeProfile& profile, const AcGeMatrix3d& ecs, AcDbDatabase* db) {
    ZubMadeSpace made;
    auto* space = new AecDbSpace();
    space->setDatabaseDefaults(db != nullptr ? db : ZUB_getPointerToCurrentDatabase());
    space->setProfile(profile);
    if (InDenModelSpace(made.space, space, db) == 0) return made;  // reported, the space deleted
    const AcDbObjectId style = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, db);
    // Without an area style in the settings the space keeps the style it already has.
    if (!style.isNull()) space->setStyle(style);
    space->close();
    made.partial = ZUB_appendPartialSpace(profile, made.space, ecs, db);
    return made;
}

int ZUB_CAecGeometry::createFromPolyArray(std::vector<ZUB_CAecGeometry*>& result, const AcDbObjectIdArray& ids,
                                          AcDbDatabase* db) {
    ZUB_CAecGeometry collected;
    if (collected.calculateRingsFromPoly(ids) == 0) return 1;
    // Each outer outline takes the outlines nested in it.
    const std::vector<ZUB_CAecRing*> all = collected.rings;
    // The loop runs over a copy because rings leave collected.rings on the way. Outlines A with B
    // inside and C apart have the counts 0, 1 and 0, which makes two geometries: A with B, and C
    // alone.
    for (ZUB_CAecRing* outer : all) {
        if (outer->nContainment != 0) continue;
        auto* geometry = new ZUB_CAecGeometry();
        collected.removeRingPrivate(outer);
        geometry->addRingPrivate(outer);
        for (std::size_t i = 0; i < collected.rings.size(); ++i) {
            ZUB_CAecRing* inner = collected.rings[i];
            // Other outer outlines have the count 0 and are passed over. A ring inside two
            // overlapping outlines goes to the first, as it is then gone from the list; deeper
            // rings, such as islands in holes, go along too.
            if (inner->nContainment <= 0 || !inner->getpAecRing()->isInside(*outer->getpAecRing())) continue;
            collected.removeRingPrivate(inner);
            geometry->addRingPrivate(inner);
            // The next ring has moved into slot i, so the step is taken back. At i equal to 0 the
            // unsigned index wraps round and the loop's increment brings it to 0 again.
            --i;
        }
        result.push_back(geometry);
    }
    for (ZUB_CAecGeometry* geometry : result) {
        AecGeProfile* profile = nullptr;
        createAecProfile(profile, geometry->rings);
        // The geometry now owns the profile and deletes it in its destructor, because init set
        // bDeleteProfile to 1.
        geometry->pProfile = profile;
        if (geometry->kind != kPartialSpace) continue;
        const AcDbObjectId partialId = makeSpace(*profile, geometry->ecs, db).partial;
        // A geometry whose partial space could not be made stays in the result with bInitIsOk 0
        // and a null id, so callers should test it before use.
        if (partialId.isNull()) continue;
        geometry->idAec = partialId;
        geometry->bInitIsOk = 1;
        // The geometry answers for its new outline at once.
        geometry->dArea = profile->area();
        const AcGePoint2d centre = profile->centroid();
        geometry->ptCentroid = AcGePoint3d(centre.x, centre.y, 0.0);
    }
    return 1;
}
