/*
 * Stores named profiles in a dictionary and models mass elements: boxes, cylinders and extrusions
 * with a size, a location and two axes. A new element passes through checking setters and is then
 * posted to the current space. For its plan shape, an outline is first built around the element's
 * own origin, with an extrusion fetching its profile by id, and is then placed through the
 * element's coordinate system. The axes are kept at unit length and perpendicular by the setters
 * and the DXF read, and the Y axis is derived from them whenever it is needed.
 */
#include "AecDbMassElem.h"

#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecDictionaries.h"
#include "AecFiling.h"
#include "AecPlanOutline.h"

namespace {

// Lookup and creation share this key; if they used different keys, a profile just added could not
// be found by name.
constexpr const ACHAR* kProfileDefs = L"AEC_PROFILE_DEFS";

}  // namespace

// ---- profile definitions -----------------------------------------------------------------

const AecGeProfile& AecDbProfileDef::profile() const {
    // The result refers into the open object, so whoever needs the profile after close() has to
    // copy it first, as getOwnOutline does with its ring.
    assertReadEnabled();
    return m_profile;
}

// Stores the profile without testing it. The validity test is made in aecAddProfileDef, before a
// definition is created.
Acad::ErrorStatus AecDbProfileDef::setProfile(const AecGeProfile& profile) {
    assertWriteEnabled();
    m_profile = profile;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbProfileDef::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    return m_profile.dwgOutFields(filer);
}

Acad::ErrorStatus AecDbProfileDef::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, desc()); es != Acad::eOk) return es;
    return m_profile.dwgInFields(filer);
}

Acad::ErrorStatus AecDbProfileDef::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbProfileDef");
    return m_profile.dxfOutFields(filer);
}

Acad::ErrorStatus AecDbProfileDef::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // The reader collects groups one at a time, and a profile can be judged complete only after
    // the last of them. It is therefore assembled after the loop, and m_profile is replaced once
    // that has succeeded.
    AecGeProfileDxfReader reader;
    if (Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbProfileDef", [&](const resbuf& rb) { reader.take(rb); });
        es != Acad::eOk)
        return es;
    AecGeProfile read;
    if (reader.result(read) != Acad::eOk)
        return filer->setError(Acad::eBadDxfSequence, L"The profile of a profile definition is incomplete.");
    m_profile = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus aecProfileDefId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
    return aecdb::findIn(db, kProfileDefs, name, id);
}

Acad::ErrorStatus aecAddProfileDef(AcDbDatabase* db, const ACHAR* name, const AecGeProfile& profile, AcDbObjectId& id) {
    id.setNull();
    // Tested before the allocation, so a refused profile leaves no definition to free.
    if (!profile.isValid()) return Acad::eInvalidInput;
    auto* def = new AecDbProfileDef;
    def->setProfile(profile);
    // The raw pointer is handed over here and not used again by this function.
    return aecdb::addTo(db, kProfileDefs, name, def, id);
}

// ---- mass elements -----------------------------------------------------------------------

AecDbMassElem::AecDbMassElem() = default;

int AecDbMassElem::shape() const { assertReadEnabled(); return m_shape; }
double AecDbMassElem::width() const { assertReadEnabled(); return m_width; }
double AecDbMassElem::depth() const { assertReadEnabled(); return m_depth; }
double AecDbMassElem::height() const { assertReadEnabled(); return m_height; }
double AecDbMassElem::radius() const { assertReadEnabled(); return m_radius; }
AcDbObjectId AecDbMassElem::profileDefId() const { assertReadEnabled(); return m_profileDefId; }
AcGePoint3d AecDbMassElem::location() const { assertReadEnabled(); return m_location; }

// The upper bound exists because the shape is stored and filed as a 16-bit integer: 40000 would
// turn into -25536. Numbers in range that match no known shape are accepted, and getOwnOutline
// answers those with eNotApplicable.
Acad::ErrorStatus AecDbMassElem::setShape(int shape) {
    if (shape < 0 || shape > 0x7fff) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_shape = static_cast<Adesk::Int16>(shape);
    return Acad::eOk;
}

namespace {

// Shared by the four size setters; field is a reference to a member of the same element. The value
// is tested before the write assertion, so a refused size does not mark the element as modified.
Acad::ErrorStatus setSize(AecDbMassElem* element, double& field, double value) {
    // Written as a negated comparison because NaN compares false with everything and would slip
    // through value <= 0.0. The second test refuses infinity.
    if (!(value > 0.0) || !std::isfinite(value)) return Acad::eInvalidInput;
    element->assertWriteEnabled();
    field = value;
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AecDbMassElem::setWidth(double width) { return setSize(this, m_width, width); }
Acad::ErrorStatus AecDbMassElem::setDepth(double depth) { return setSize(this, m_depth, depth); }
Acad::ErrorStatus AecDbMassElem::setHeight(double height) { return setSize(this, m_height, height); }
Acad::ErrorStatus AecDbMassElem::setRadius(double radius) { return setSize(this, m_radius, radius); }

// A null id is accepted, since boxes and cylinders have no need of a profile.
Acad::ErrorStatus AecDbMassElem::setProfileDefId(AcDbObjectId id) {
    assertWriteEnabled();
    m_profileDefId = id;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbMassElem::setLocation(const AcGePoint3d& location) {
    assertWriteEnabled();
    m_location = location;
    return Acad::eOk;
}

// The angle is measured in the plane whose normal is m_zAxis, from the X axis that planeToWorld
// picks for that normal. For a world Z normal and m_xAxis = (0,1,0) this is atan2(1, 0), a quarter
// turn.
double AecDbMassElem::rotation() const {
    assertReadEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_zAxis);
    return std::atan2(m_xAxis.dotProduct(plane.getCsYAxis()), m_xAxis.dotProduct(plane.getCsXAxis()));
}

// The inverse of rotation(), and it must use the same planeToWorld axes for the two to agree. An
// angle comes back reduced to between -pi and pi: 3*pi/2 set here reads as -pi/2.
Acad::ErrorStatus AecDbMassElem::setRotation(double angle) {
    assertWriteEnabled();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(m_zAxis);
    m_xAxis = (std::cos(angle) * plane.getCsXAxis() + std::sin(angle) * plane.getCsYAxis()).normal();
    return Acad::eOk;
}

// Y is Z cross X, so the system is right-handed: Z = (0,0,1) and X = (1,0,0) give Y = (0,1,0). It
// has unit length because both stored axes are unit vectors at right angles.
void AecDbMassElem::getEcs(AcGeMatrix3d& ecs) const {
    assertReadEnabled();
    ecs.setCoordSystem(m_location, m_xAxis, m_zAxis.crossProduct(m_xAxis), m_zAxis);
}

// The matrix's Y axis is ignored and the lengths are normalised away, so a scaling or mirroring in
// the matrix is not kept. Skewed or zero axes are refused before anything is written.
Acad::ErrorStatus AecDbMassElem::setEcs(const AcGeMatrix3d& ecs) {
    const AcGeVector3d x = ecs.getCsXAxis(), z = ecs.getCsZAxis();
    if (x.isZeroLength() || z.isZeroLength() || !x.isPerpendicularTo(z)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_location = ecs.getCsOrigin();
    m_xAxis = x.normal();
    m_zAxis = z.normal();
    return Acad::eOk;
}

// Builds the outline in the element's own coordinates, centred on the origin for a box or a
// cylinder: width 4 and depth 2 run from (-2,-1) to (2,1). Sizes are tested again because values
// read from a drawing do not pass through the setters.
Acad::ErrorStatus AecDbMassElem::getOwnOutline(AecGeRing& ring) const {
    assertReadEnabled();
    switch (m_shape) {
    case kAecMassBox:
        if (!(m_width > 0.0) || !(m_depth > 0.0)) return Acad::eInvalidInput;
        ring = AecGeRing::rectangle(AcGePoint2d(-m_width / 2, -m_depth / 2), AcGePoint2d(m_width / 2, m_depth / 2));
        return Acad::eOk;
    case kAecMassCylinder:
        if (!(m_radius > 0.0)) return Acad::eInvalidInput;
        ring = AecGeRing::circle(AcGePoint2d::kOrigin, m_radius);
        return Acad::eOk;
    case kAecMassExtrusion: {
        if (!(m_width > 0.0) || !(m_depth > 0.0)) return Acad::eInvalidInput;
        AecDbProfileDef* def = nullptr;
        if (aecOpenObject(def, m_profileDefId, AcDb::kForRead) != Acad::eOk) return Acad::eKeyNotFound;
        // From here the definition is open, so its contents are copied and the result is kept in a
        // flag; both outcomes then reach the close() below before returning.
        const bool hasRing = !def->profile().isEmpty();
        // The first ring alone makes the outline; further rings of the profile are not looked at.
        if (hasRing) ring = def->profile().rings().front();
        def->close();
        if (!hasRing) return Acad::eKeyNotFound;
        return aecFitOutline(ring, m_width, m_depth);
    }
    default: return Acad::eNotApplicable;
    }
}

Acad::ErrorStatus AecDbMassElem::getPlanOutline(AecGeRing& ring) const {
    assertReadEnabled();
    // The outline is flat, so an element whose axis is tilted, or points straight down, has no
    // plan outline here.
    if (!m_zAxis.isEqualTo(AcGeVector3d::kZAxis)) return Acad::eNotApplicable;
    // Worked out in a local ring, because getOwnOutline may already have filled its argument when
    // the fitting step fails. The caller's ring changes only on success.
    AecGeRing own;
    if (Acad::ErrorStatus es = getOwnOutline(own); es != Acad::eOk) return es;
    AcGeMatrix3d ecs;
    getEcs(ecs);
    aecPlaceOutline(own, ecs.getCsOrigin(), ecs.getCsXAxis(), ecs.getCsYAxis());
    ring = std::move(own);
    return Acad::eOk;
}

Adesk::Boolean AecDbMassElem::subWorldDraw(AcGiWorldDraw* mode) { return aecDrawPlanOutline(this, mode); }

// The outline carries no height of its own, so the element's height is passed along for the
// extents.
Acad::ErrorStatus AecDbMassElem::subGetGeomExtents(AcDbExtents& extents) const {
    return aecPlanOutlineExtents(this, m_height, extents);
}

// DWG fields have no tags, so dwgInFields must read exactly this sequence with the same types.
// Adding or moving a field means changing both methods together.
Acad::ErrorStatus AecDbMassElem::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeInt16(m_shape);
    filer->writeDouble(m_width);
    filer->writeDouble(m_depth);
    filer->writeDouble(m_height);
    filer->writeDouble(m_radius);
    filer->writeHardPointerId(m_profileDefId);
    filer->writePoint3d(m_location);
    filer->writeVector3d(m_xAxis);
    filer->writeVector3d(m_zAxis);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbMassElem::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = AecDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, desc()); es != Acad::eOk) return es;
    AcDbHardPointerId profile;
    filer->readInt16(&m_shape);
    filer->readDouble(&m_width);
    filer->readDouble(&m_depth);
    filer->readDouble(&m_height);
    filer->readDouble(&m_radius);
    filer->readHardPointerId(&profile);
    filer->readPoint3d(&m_location);
    filer->readVector3d(&m_xAxis);
    filer->readVector3d(&m_zAxis);
    m_profileDefId = profile;
    return filer->filerStatus();
}

// These group codes are the ones dxfInFields switches on; a code changed here has to be changed
// there too.
Acad::ErrorStatus AecDbMassElem::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbMassElem");
    filer->writeInt16(AcDb::kDxfInt16, m_shape);
    filer->writeDouble(aecdb::dxf(40), m_width);
    filer->writeDouble(aecdb::dxf(41), m_depth);
    filer->writeDouble(aecdb::dxf(42), m_height);
    filer->writeDouble(aecdb::dxf(43), m_radius);
    filer->writePoint3d(AcDb::kDxfXCoord, m_location);
    filer->writeVector3d(aecdb::dxf(11), m_xAxis);
    filer->writeVector3d(aecdb::dxf(210), m_zAxis);
    filer->writeObjectId(AcDb::kDxfHardPointerId, m_profileDefId);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbMassElem::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
    // Groups are gathered in a fresh element, so one that is absent takes the constructor's
    // default and not this object's present value. It also keeps this object unchanged if the data
    // is refused.
    AecDbMassElem read;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbMassElem", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 70: read.m_shape = rb.resval.rint; break;
        case 40: read.m_width = rb.resval.rreal; break;
        case 41: read.m_depth = rb.resval.rreal; break;
        case 42: read.m_height = rb.resval.rreal; break;
        case 43: read.m_radius = rb.resval.rreal; break;
        case 10: read.m_location = aecdb::pointOf(rb); break;
        case 11: read.m_xAxis = aecdb::pointOf(rb).asVector(); break;
        case 210: read.m_zAxis = aecdb::pointOf(rb).asVector(); break;
        case 340: read.m_profileDefId = aecdb::idOf(rb); break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    // Tested before any member is assigned: getEcs derives Y by a cross product and depends on
    // perpendicular axes of non-zero length.
    if (read.m_xAxis.isZeroLength() || read.m_zAxis.isZeroLength() || !read.m_xAxis.isPerpendicularTo(read.m_zAxis))
        return filer->setError(Acad::eBadDxfSequence, L"The axes of a mass element are not perpendicular.");
    m_shape = read.m_shape;
    m_width = read.m_width;
    m_depth = read.m_depth;
    m_height = read.m_height;
    m_radius = read.m_radius;
    m_location = read.m_location;
    m_xAxis = read.m_xAxis.normal();
    m_zAxis = read.m_zAxis.normal();
    m_profileDefId = read.m_profileDefId;
    return Acad::eOk;
}

AcRxClass* AecDbDispRepMassElemPlan::worksWith() const { return AecDbMassElem::desc(); }

Acad::ErrorStatus aecAddMassElem(AcDbDatabase* db, const AecMassElemParams& params, AcDbObjectId& id) {
    id.setNull();
    auto element = std::make_unique<AecDbMassElem>();
    if (element->setShape(params.shape) != Acad::eOk) return Acad::eInvalidInput;
    // A cylinder also gets a width and depth equal to its diameter, so radius 3 stores 6 and 6.
    // For other shapes the radius parameter is not used and the field keeps its default.
    if (params.shape == kAecMassCylinder) {
        if (element->setRadius(params.radius) != Acad::eOk) return Acad::eInvalidInput;
        element->setWidth(2 * params.radius);
        element->setDepth(2 * params.radius);
    } else if (element->setWidth(params.width) != Acad::eOk || element->setDepth(params.depth) != Acad::eOk) {
        return Acad::eInvalidInput;
    }
    if (element->setHeight(params.height) != Acad::eOk) return Acad::eInvalidInput;
    // Without a profile an extrusion could never produce an outline, so it is refused at creation.
    // Other shapes pass with a null id.
    if (params.shape == kAecMassExtrusion && params.profileDefId.isNull()) return Acad::eInvalidInput;
    element->setProfileDefId(params.profileDefId);
    element->setLocation(params.location);
    element->setRotation(params.rotation);
    // The release hands the element over for good; aecPostToDatabase deletes it if posting fails.
    return aecPostToDatabase(element.release(), db, id);
}
