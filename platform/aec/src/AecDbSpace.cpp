/*
 * Keeps a space as a database entity: an outline in the entity's own coordinates, plus a name,
 * description, style, five heights and an associative flag. The world outline is not stored but
 * worked out from the outline and the placement, and drawing, extents and the plan representation
 * all start from it. Transforms go into the placement as far as it can carry them, and the rest is
 * put into the outline. The DWG and DXF readers collect this class's data in locals and assign the
 * members only at the end. The free functions build a space from a world outline and provide the
 * styles and plan representations.
 */
#include "AecDbSpace.h"

#include <cmath>
#include <memory>

#include "AcDbExtents.h"
#include "AcGiWorldDraw.h"
#include "AecDbWall.h"
#include "AecFiling.h"

namespace {

// The plan part of a coordinate system: x and y of the images of the x and y axes and of the
// origin.
AcGeMatrix2d planOf(const AcGeMatrix3d& m) {
    // Column 3 of the 3D matrix holds the translation, which becomes column 2 here. Everything to
    // do with z is dropped, so callers add the elevation themselves.
    AcGeMatrix2d p;
    p.entry[0][0] = m.entry[0][0], p.entry[0][1] = m.entry[0][1], p.entry[0][2] = m.entry[0][3];
    p.entry[1][0] = m.entry[1][0], p.entry[1][1] = m.entry[1][1], p.entry[1][2] = m.entry[1][3];
    return p;
}

}  // namespace

// ---- spaces ------------------------------------------------------------------------------

Acad::ErrorStatus AecDbSpace::getProfile(AecGeProfile& profile, int, bool) const {
    // Hands out a copy in the space's own coordinates. An empty outline is an error, and the
    // caller's profile is then left as it was.
    assertReadEnabled();
    if (m_profile.isEmpty()) return Acad::eInvalidInput;
    profile = m_profile;
    return Acad::eOk;
}

// The profile is filled with the local outline first and then transformed in place, so the caller
// needs no second profile.
Acad::ErrorStatus AecDbSpace::getWorldProfile(AecGeProfile& profile) const {
    if (Acad::ErrorStatus es = getProfile(profile); es != Acad::eOk) return es;
    AcGeMatrix3d ecs;
    getEcs(ecs);
    profile.transformBy(planOf(ecs));
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::setProfile(const AecGeProfile& profile) {
    // Checked before write access is asserted, so a rejected outline leaves the entity untouched.
    if (!profile.isValid()) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_profile = profile;
    return Acad::eOk;
}

double AecDbSpace::area() const {
    assertReadEnabled();
    return m_profile.area();
}

// The pointer refers to the member string, so it is good only until the name is next changed or
// the space goes away. The same holds for the description.
const ACHAR* AecDbSpace::name() const { assertReadEnabled(); return m_name.c_str(); }
const ACHAR* AecDbSpace::description() const { assertReadEnabled(); return m_description.c_str(); }
AcDbObjectId AecDbSpace::styleId() const { assertReadEnabled(); return m_styleId; }
bool AecDbSpace::isAssociative() const { assertReadEnabled(); return m_associative; }

Acad::ErrorStatus AecDbSpace::setName(const ACHAR* name) {
    assertWriteEnabled();
    m_name = name != nullptr ? name : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::setDescription(const ACHAR* text) {
    assertWriteEnabled();
    m_description = text != nullptr ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::setStyle(AcDbObjectId styleId) {
    // A null id is accepted and clears the style. Any other id must open as a style first; the
    // object is closed again at once because only the check matters.
    if (!styleId.isNull()) {
        AecDbStyle* style = nullptr;
        if (Acad::ErrorStatus es = aecOpenObject(style, styleId, AcDb::kForRead); es != Acad::eOk) return es;
        style->close();
    }
    assertWriteEnabled();
    m_styleId = styleId;
    return Acad::eOk;
}

double AecDbSpace::heightOf(Height which) const {
    assertReadEnabled();
    // The enumerator is used directly as an array index, so values outside the range give 0.0
    // instead of reading past the heights.
    return which >= kSpaceHeight && which <= kHeightBelowFloor ? m_heights[which] : 0.0;
}

Acad::ErrorStatus AecDbSpace::setHeightOf(Height which, double value) {
    // Written as !(value >= 0.0) rather than value < 0.0 so that NaN, which fails every
    // comparison, is refused along with negative heights.
    if (which < kSpaceHeight || which > kHeightBelowFloor || !(value >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_heights[which] = value;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::setAssociative(bool associative) {
    assertWriteEnabled();
    m_associative = associative;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::update() {
    assertWriteEnabled();
    m_profile.normalise();
    // The outline may have changed, so the display has to be told to regenerate.
    recordGraphicsModified();
    return Acad::eOk;
}

void AecDbSpace::subSetDatabaseDefaults(AcDbDatabase* db) {
    AecDbGeo::subSetDatabaseDefaults(db);
    // A style that was already chosen is kept; only a space without one gets the standard style.
    // If that style can't be provided, the id stays null.
    if (!m_styleId.isNull() || db == nullptr) return;
    AcDbObjectId standard;
    if (aecProvideStyle(db, kAecSpaceStyles, kAecStandardStyle, AecDbSpaceStyle::desc(), standard) == Acad::eOk)
        m_styleId = standard;
}

Adesk::Boolean AecDbSpace::subWorldDraw(AcGiWorldDraw* mode) {
    if (mode == nullptr) return Adesk::kFalse;
    AecGeProfile world;
    // With no outline there is nothing to draw, yet kTrue is returned so that no per-viewport
    // drawing is asked for.
    if (getWorldProfile(world) != Acad::eOk) return Adesk::kTrue;
    for (const AecGeRing& ring : world.rings()) ring.draw(mode->geometry(), location().z);
    return Adesk::kTrue;
}

Acad::ErrorStatus AecDbSpace::subTransformBy(const AcGeMatrix3d& xform) {
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    const AcGeMatrix3d moved = transformedEcs(xform, origin, x, y, z);
    // Arcs stay arcs only under similarities in plan.
    const double lx = AcGeVector2d(x.x, x.y).length(), ly = AcGeVector2d(y.x, y.y).length();
    // Both tolerances are relative to the axis lengths, so the test does not depend on drawing
    // scale. Scaling x by 2 and y by 1 gives lengths 2 and 1 and is refused; a shear to x = (1,
    // 0), y = (0.6, 0.8) has equal lengths but a dot product of 0.6 and is refused too. All this
    // runs before anything is modified.
    if (lx == 0.0 || std::abs(lx - ly) > 1e-9 * lx || std::abs(x.x * y.x + x.y * y.y) > 1e-9 * lx * ly)
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    setLocation(origin);
    // The angle comes from the image of the x axis alone: x = (0, 1) gives a quarter turn.
    setRotation(std::atan2(x.y, x.x));
    // What the new placement does not carry (scaling, mirroring) goes into the outline.
    AcGeMatrix3d placed;
    // Must follow setLocation and setRotation, since the remainder is measured against the new
    // placement. For a uniform scaling by 2 about the origin, the placement takes up the moved
    // origin and the factor 2 is left for the outline.
    getEcs(placed);
    m_profile.transformBy(planOf(placed.inverse() * moved));
    // A negative determinant means the remainder mirrors, which reverses the direction of the
    // rings, so they are normalised again.
    if (m_profile.rings().size() > 0 && planOf(placed.inverse() * moved).det() < 0.0) m_profile.normalise();
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::subGetGeomExtents(AcDbExtents& extents) const {
    AecGeProfile world;
    if (getWorldProfile(world) != Acad::eOk) return Acad::eInvalidExtents;
    AcGePoint2d a, b;
    world.getExtents(a, b);
    const double z = location().z;
    return extents.set(AcGePoint3d(a.x, b.y, z), AcGePoint3d(b.x, a.y, z + height()));
}

Acad::ErrorStatus AecDbSpace::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dwgOutFields(filer); es != Acad::eOk) return es;
    // The order from here on is the file format: dwgInFields must read the same items in the same
    // sequence.
    aecdb::writeVersion(filer);
    filer->writeString(m_name);
    filer->writeString(m_description);
    filer->writeHardPointerId(m_styleId);
    for (double h : m_heights) filer->writeDouble(h);
    filer->writeBoolean(m_associative);
    return m_profile.dwgOutFields(filer);
}

Acad::ErrorStatus AecDbSpace::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbSpace::desc());
    AecDbVersionScope versions(filer, this, AecDbSpace::desc());
    if (Acad::ErrorStatus es = AecDbGeo::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbSpace::desc()); es != Acad::eOk) return es;
    // Reading goes into locals, so a failure part way leaves this class's members as they were.
    std::wstring name, description;
    AcDbHardPointerId style;
    double heights[5] = {};
    Adesk::Boolean associative = false;
    AecGeProfile profile;
    filer->readString(name);
    filer->readString(description);
    filer->readHardPointerId(&style);
    for (double& h : heights) filer->readDouble(&h);
    if (filer->readBoolean(&associative) != Acad::eOk) return filer->filerStatus();
    if (Acad::ErrorStatus es = profile.dwgInFields(filer); es != Acad::eOk) return es;
    m_name = std::move(name);
    m_description = std::move(description);
    m_styleId = style;
    std::copy(std::begin(heights), std::end(heights), std::begin(m_heights));
    m_associative = associative;
    m_profile = std::move(profile);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbSpace::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbGeo::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbSpace");
    filer->writeString(aecdb::dxf(1), m_name.c_str());
    filer->writeString(aecdb::dxf(3), m_description.c_str());
    // The heights take codes 40 to 44 and must be written before the outline, because the reader
    // takes a 42 that follows the ring count as a bulge.
    for (int i = 0; i < 5; ++i) filer->writeDouble(aecdb::dxf(40 + i), m_heights[i]);
    filer->writeObjectId(aecdb::dxf(340), m_styleId);
    filer->writeBoolean(aecdb::dxf(290), m_associative);
    m_profile.dxfOutFields(filer);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbSpace::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbGeo::dxfInFields(filer); es != Acad::eOk) return es;
    // The locals start from the current values, so a group absent from the input leaves its member
    // unchanged.
    std::wstring name = m_name, description = m_description;
    AcDbObjectId style = m_styleId;
    double heights[5];
    std::copy(std::begin(m_heights), std::end(m_heights), std::begin(heights));
    bool associative = m_associative;
    // A ring count of -1 means that no group 90 has been seen, which also tells the two uses of
    // code 42 apart.
    int rings = -1, segsLeft = 0;
    bool bad = false;
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
    AecGeProfile profile;
    // Closes the ring being collected. An empty one is not appended, so a ring announced with 0
    // segments leaves the total short and the count check below fails.
    const auto endRing = [&] {
        if (!points.empty()) profile.appendRing(AecGeRing(points, bulges));
        points.clear();
        bulges.clear();
    };
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbSpace", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 1: name = aecdb::textOf(rb); break;
        case 3: description = aecdb::textOf(rb); break;
        case 40: case 41: case 42: case 43: case 44:
            if (rb.restype == 42 && rings >= 0) {
                // A bulge belongs to the point just before it, so there must be exactly one more
                // point than bulges. After two points in a row with no bulge between them, the
                // next 42 finds 0 + 1 against 2 and marks the input bad.
                if (bulges.size() + 1 != points.size()) bad = true;
                else bulges.push_back(rb.resval.rreal);
            } else if (rb.restype != 42 || rings < 0) {
                heights[rb.restype - 40] = rb.resval.rreal;
            }
            break;
        case 340: style = aecdb::idOf(rb); break;
        case 290: associative = rb.resval.rint != 0; break;
        case 90: rings = rb.resval.rlong; break;
        case 91:
            // A new ring may start only when the previous one has received all its points.
            if (segsLeft != 0) bad = true;
            endRing();
            segsLeft = rb.resval.rlong;
            break;
        case 10:
            // Catches a point before the first 91 as well as one too many: a ring announced with 4
            // segments counts down 4, 3, 2, 1, 0, and a fifth point finds 0.
            if (segsLeft <= 0) bad = true;
            --segsLeft;
            points.emplace_back(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    // No further 91 follows the last ring, so it is closed here.
    endRing();
    if (bad || segsLeft != 0 || (rings >= 0 && profile.ringCount() != rings))
        return filer->setError(Acad::eInvalidDxfCode, L"AecDbSpace: the outline's ring and segment counts do not match");
    m_name = std::move(name);
    m_description = std::move(description);
    m_styleId = style;
    std::copy(std::begin(heights), std::end(heights), std::begin(m_heights));
    m_associative = associative;
    // Without a group 90 the existing outline stays; a count of 0 replaces it with an empty one.
    if (rings >= 0) m_profile = std::move(profile);
    return Acad::eOk;
}

// ---- areas -------------------------------------------------------------------------------

Acad::ErrorStatus AecDbArea::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbSpace::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbArea");
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbArea::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbSpace::dxfInFields(filer); es != Acad::eOk) return es;
    // An area adds no data of its own, so the groups under its marker are read and ignored.
    return aecdb::readGroups(filer, L"AecDbArea", [](const resbuf&) {});
}

// ---- plan representation -----------------------------------------------------------------

AcRxClass* AecDbDispRepSpacePlan100::worksWith() const { return AecDbSpace::desc(); }
std::vector<std::wstring> AecDbDispRepSpacePlan100::standardComponents() const {
    return {L"Boundary", L"Hatch", L"Name"};
}

Adesk::Boolean AecDbDispRepSpacePlan100::draw(AcGiWorldDraw* context, AcDbEntity* entity) {
    AecDbSpace* space = AecDbSpace::cast(entity);
    if (space == nullptr || context == nullptr) return Adesk::kFalse;
    AecGeProfile world;
    // Unlike subWorldDraw, a missing outline is reported as kFalse here.
    if (space->getWorldProfile(world) != Acad::eOk) return Adesk::kFalse;
    for (const AecGeRing& ring : world.rings()) ring.draw(context->geometry(), space->location().z);
    return Adesk::kTrue;
}

// ---- making spaces and the standard content ----------------------------------------------

Acad::ErrorStatus aecAddSpace(AcDbDatabase* db, const AecGeProfile& worldOutline, const ACHAR* name, double height,
                              bool associative, AcDbObjectId& id, std::optional<double> level) {
    // Cleared first, so the early returns leave the caller with a null id.
    id.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    if (!worldOutline.isValid()) return Acad::eInvalidInput;
    AecGeProfile own = worldOutline;
    own.normalise();
    // The start of the first ring becomes the insertion point, and the outline is shifted so that
    // this point is at (0, 0). With a start at (10, 5), a corner at (14, 8) is stored as (4, 3).
    // It is read after normalising, which may alter the rings.
    const AcGePoint2d origin = own.rings().front().startPoint();
    own.transformBy(AcGeMatrix2d::translation(AcGePoint2d::kOrigin - origin));
    auto space = std::make_unique<AecDbSpace>();
    // When no level is given, the database's current elevation is used.
    space->setLocation(AcGePoint3d(origin.x, origin.y, level.value_or(db->elevation())));
    space->setProfile(own);
    space->setName(name);
    space->setHeight(height);
    space->setAssociative(associative);
    // release() gives up ownership, so the unique_ptr no longer deletes the space after this call.
    return aecPostToDatabase(space.release(), db, id);
}

Acad::ErrorStatus aecEnsureWallSpaceContent(AcDbDatabase* db) {
    // Only receives the ids the calls hand back; they are not used. The first failure ends the
    // function, and what was provided before it is not undone.
    AcDbObjectId style;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecWallStyles, kAecStandardStyle, AecDbWallStyle::desc(), style);
        es != Acad::eOk)
        return es;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecSpaceStyles, kAecStandardStyle, AecDbSpaceStyle::desc(), style);
        es != Acad::eOk)
        return es;
    for (AcRxClass* repClass : {AecDbDispRepWallPlan::desc(), AecDbDispRepSpacePlan100::desc()})
        if (Acad::ErrorStatus es = aecAddRepToPlanSets(db, repClass); es != Acad::eOk) return es;
    return Acad::eOk;
}
