/*
 * Stores structural members and derives their plan outlines. A member refers to a style by id, the
 * style lists components, and each component points to a shape definition that keeps section rings
 * by representation number. The outline is found by following that chain, shifting the ring by the
 * component's offset and placing it at the member. Drawing and extents both go through
 * aecPlanOutline, which serves mass elements as well. The functions at the end create this
 * content, shapes before styles because a component needs its shape's id.
 */
#include "AecsDbMember.h"

#include <cmath>
#include <memory>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGiWorldDraw.h"
#include "AecDbMassElem.h"
#include "AecDictionaries.h"
#include "AecFiling.h"
#include "AecPlanOutline.h"

namespace {

// Dictionary names used for both adding and finding; changing one would hide the entries that
// existing drawings keep under the old name.
constexpr const ACHAR* kMemberStyles = L"AEC_MEMBER_STYLES";
constexpr const ACHAR* kShapeDefs = L"AEC_MEMBER_SHAPE_DEFS";
constexpr const ACHAR* kStandard = L"Standard";
// Side of the standard square section in drawing units. The square is centred on the origin, so
// its corners lie at -0.15 and 0.15.
constexpr double kStandardSide = 0.3;

// The lengths are tested first because a zero vector has no direction to compare. Lengths other
// than 1 pass; the callers normalise before storing.
bool usableAxes(const AcGeVector3d& x, const AcGeVector3d& y) {
    return !x.isZeroLength() && !y.isZeroLength() && x.isPerpendicularTo(y);
}

}  // namespace

// ---- shape definitions -------------------------------------------------------------------

Acad::ErrorStatus AecsDbMemberShapeDef::getRings(int representation, AecGeRingArray& rings) const {
    assertReadEnabled();
    // A linear search over the few sections; `rings` stays untouched when the number is not found.
    for (const auto& [number, profile] : m_sections)
        if (number == representation) {
            rings = profile.rings();
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AecsDbMemberShapeDef::setRings(int representation, const AecGeRingArray& rings) {
    assertWriteEnabled();
    // The new profile is built in full before the old section is looked up, so rings are replaced
    // as a set and never mixed with earlier ones.
    AecGeProfile profile;
    for (const AecGeRing& ring : rings) profile.appendRing(ring);
    // Replacing a present number keeps one section per representation, which matters because
    // getRings stops at the first match.
    for (auto& [number, section] : m_sections)
        if (number == representation) {
            section = std::move(profile);
            return Acad::eOk;
        }
    m_sections.emplace_back(representation, std::move(profile));
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMemberShapeDef::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    // The count comes first since dwgInFields sizes its list from it. Each entry is the number
    // followed by its profile, and both methods must keep this order.
    filer->writeInt32(static_cast<Adesk::Int32>(m_sections.size()));
    for (const auto& [number, profile] : m_sections) {
        filer->writeInt32(number);
        profile.dwgOutFields(filer);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMemberShapeDef::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, desc()); es != Acad::eOk) return es;
    Adesk::Int32 count = 0;
    if (Acad::ErrorStatus es = aecReadCount(filer, count); es != Acad::eOk) return es;
    // Reading fills a local list that replaces m_sections only after the last entry, so a failed
    // read keeps the old sections.
    std::vector<std::pair<int, AecGeProfile>> sections(static_cast<std::size_t>(count));
    for (auto& [number, profile] : sections) {
        // Read through an Adesk::Int32, the type the filer expects, and then copied into the int
        // key.
        Adesk::Int32 read = 0;
        if (filer->readInt32(&read) != Acad::eOk) return filer->filerStatus();
        number = read;
        if (Acad::ErrorStatus es = profile.dwgInFields(filer); es != Acad::eOk) return es;
    }
    m_sections = std::move(sections);
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMemberShapeDef::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecsDbMemberShapeDef");
    for (const auto& [number, profile] : m_sections) {
        // No count is written to DXF. The 70 group with the representation number marks where each
        // section starts, and dxfInFields splits on it.
        filer->writeInt16(AcDb::kDxfInt16, static_cast<Adesk::Int16>(number));
        profile.dxfOutFields(filer);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMemberShapeDef::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // One reader per section, filled group by group. For 70, profile groups, 70, profile groups,
    // the list ends with two readers, each holding its own groups.
    std::vector<std::pair<int, AecGeProfileDxfReader>> readers;
    bool stray = false;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecsDbMemberShapeDef", [&](const resbuf& rb) {
        // A group that comes before the first 70, or that the current reader does not take, marks
        // the data as stray. It is only noted here and judged after all groups are consumed.
        if (rb.restype == 70) readers.emplace_back(rb.resval.rint, AecGeProfileDxfReader());
        else if (readers.empty() || !readers.back().second.take(rb)) stray = true;
    });
    if (es != Acad::eOk) return es;
    std::vector<std::pair<int, AecGeProfile>> sections;
    for (const auto& [number, reader] : readers) {
        AecGeProfile profile;
        // A profile that cannot be completed counts as stray too, so one test below covers both
        // cases and m_sections is replaced only by a complete set.
        if (reader.result(profile) != Acad::eOk) stray = true;
        sections.emplace_back(number, std::move(profile));
    }
    if (stray) return filer->setError(Acad::eBadDxfSequence, L"The sections of a member shape definition are incomplete.");
    m_sections = std::move(sections);
    return Acad::eOk;
}

// ---- styles ------------------------------------------------------------------------------

int AecsDbMemberStyle::componentCount() const {
    assertReadEnabled();
    return static_cast<int>(m_components.size());
}

const AecsMemberComponent* AecsDbMemberStyle::componentAt(int index) const {
    assertReadEnabled();
    // An index out of range gives null. The pointer leads into the vector, so it must not be kept
    // across addComponent or a read, either of which can move or replace the elements.
    return index >= 0 && index < componentCount() ? &m_components[static_cast<std::size_t>(index)] : nullptr;
}

Acad::ErrorStatus AecsDbMemberStyle::addComponent(const AecsMemberComponent& component) {
    assertWriteEnabled();
    // Position in the list is the component's index, the same one that getComponentOffsets uses
    // for its results.
    m_components.push_back(component);
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMemberStyle::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeInt32(static_cast<Adesk::Int32>(m_components.size()));
    for (const AecsMemberComponent& c : m_components) {
        filer->writeString(c.name);
        filer->writeHardPointerId(c.shapeDefId);
        filer->writeVector2d(c.offset);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMemberStyle::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, desc()); es != Acad::eOk) return es;
    Adesk::Int32 count = 0;
    if (Acad::ErrorStatus es = aecReadCount(filer, count); es != Acad::eOk) return es;
    // As with shape definitions, components are read into a local list and moved in only when all
    // of them have been read.
    std::vector<AecsMemberComponent> components(static_cast<std::size_t>(count));
    for (AecsMemberComponent& c : components) {
        // The filer reads into its own hard pointer type; the plain id is copied to the component
        // afterwards.
        AcDbHardPointerId shape;
        filer->readString(c.name);
        filer->readHardPointerId(&shape);
        if (filer->readVector2d(&c.offset) != Acad::eOk) return filer->filerStatus();
        c.shapeDefId = shape;
    }
    m_components = std::move(components);
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMemberStyle::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecsDbMemberStyle");
    // This count is information for other readers: dxfInFields ignores it and counts the name
    // groups instead.
    filer->writeInt32(AcDb::kDxfInt32, static_cast<Adesk::Int32>(m_components.size()));
    for (const AecsMemberComponent& c : m_components) {
        filer->writeString(AcDb::kDxfText, c.name.c_str());
        filer->writeObjectId(AcDb::kDxfHardPointerId, c.shapeDefId);
        filer->writeVector2d(aecdb::dxf(11), c.offset);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMemberStyle::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    std::vector<AecsMemberComponent> components;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecsDbMemberStyle", [&](const resbuf& rb) {
        // The name, group 1, opens a new component, and the 340 and 11 groups that follow fill the
        // latest one. The name must therefore be written first.
        if (rb.restype == 1) components.push_back({aecdb::textOf(rb), {}, {}});
        // Groups ahead of the first name, such as the component count, are skipped without an
        // error.
        if (components.empty()) return;
        if (rb.restype == 340) components.back().shapeDefId = aecdb::idOf(rb);
        if (rb.restype == 11) components.back().offset = AcGeVector2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
    });
    if (es != Acad::eOk) return es;
    m_components = std::move(components);
    return Acad::eOk;
}

// ---- members -----------------------------------------------------------------------------

AecsDbMember::AecsDbMember() = default;

int AecsDbMember::memberType() const { assertReadEnabled(); return m_type; }
AcDbObjectId AecsDbMember::styleId() const { assertReadEnabled(); return m_styleId; }
AcGePoint3d AecsDbMember::location() const { assertReadEnabled(); return m_location; }
double AecsDbMember::length() const { assertReadEnabled(); return m_length; }

Acad::ErrorStatus AecsDbMember::setMemberType(int type) {
    // The range test relies on beam being the lowest and brace the highest type constant. It comes
    // before assertWriteEnabled so that a refused value does not mark the object as modified.
    if (type < kAecsMemberBeam || type > kAecsMemberBrace) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_type = static_cast<Adesk::Int16>(type);
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMember::setStyleId(AcDbObjectId id) {
    assertWriteEnabled();
    m_styleId = id;
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMember::setLocation(const AcGePoint3d& location) {
    assertWriteEnabled();
    m_location = location;
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMember::setLength(double length) {
    // Written as a negation to catch NaN: NaN > 0.0 is false, so it is refused. Infinity passes
    // that test and is stopped by isfinite.
    if (!(length > 0.0) || !std::isfinite(length)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_length = length;
    return Acad::eOk;
}

void AecsDbMember::getEcs(AcGeMatrix3d& ecs) const {
    assertReadEnabled();
    // The z axis is not stored but computed as x cross y, so the system is right-handed.
    ecs.setCoordSystem(m_location, m_xAxis, m_yAxis, m_xAxis.crossProduct(m_yAxis));
}

Acad::ErrorStatus AecsDbMember::setEcs(const AcGeMatrix3d& ecs) {
    // Only the origin, x and y are taken from the matrix. Scale is lost: an x axis of (2,0,0) is
    // stored as (1,0,0). The matrix's z axis is ignored, so a mirrored system comes back from
    // getEcs with z reversed.
    const AcGeVector3d x = ecs.getCsXAxis(), y = ecs.getCsYAxis();
    if (!usableAxes(x, y)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_location = ecs.getCsOrigin();
    m_xAxis = x.normal();
    m_yAxis = y.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMember::getComponentOffsets(const AecsStructuralMemberContext& context,
                                                    std::vector<AcGeVector2d>& offsets) const {
    assertReadEnabled();
    // Cleared ahead of the checks, so a failed call leaves an empty list and not the caller's old
    // values.
    offsets.clear();
    AecsDbMemberStyle* style = nullptr;
    if (aecOpenObject(style, m_styleId, AcDb::kForRead) != Acad::eOk) return Acad::eKeyNotFound;
    // A context without a database skips this test. The style is open at this point and has to be
    // closed on this way out too.
    if (context.database() != nullptr && style->database() != context.database()) {
        style->close();
        return Acad::eWrongDatabase;
    }
    for (int i = 0; i < style->componentCount(); ++i) offsets.push_back(style->componentAt(i)->offset);
    style->close();
    return Acad::eOk;
}

Acad::ErrorStatus AecsDbMember::getPlanOutline(AecGeRing& ring) const {
    assertReadEnabled();
    // The x axis runs along the member, so only an upright one has its section in plan. A beam
    // along (1,0,0) gives eNotApplicable, and so does a member pointing down, (0,0,-1).
    if (!m_xAxis.isEqualTo(AcGeVector3d::kZAxis)) return Acad::eNotApplicable;
    // Components are copied so that the style can be closed before the shape definitions are
    // opened.
    std::vector<AecsMemberComponent> components;
    {
        AecsDbMemberStyle* style = nullptr;
        if (aecOpenObject(style, m_styleId, AcDb::kForRead) != Acad::eOk) return Acad::eKeyNotFound;
        for (int i = 0; i < style->componentCount(); ++i) components.push_back(*style->componentAt(i));
        style->close();
    }
    bool found = false;
    for (const AecsMemberComponent& c : components) {
        AecsDbMemberShapeDef* shape = nullptr;
        // A component whose shape does not open, or has no valid plan section, is passed over; the
        // call fails only when none is usable.
        if (aecOpenObject(shape, c.shapeDefId, AcDb::kForRead) != Acad::eOk) continue;
        AecGeRingArray rings;
        const bool usable = shape->getRings(kAecsPlanSection, rings) == Acad::eOk && !rings.empty() && rings.front().isValid();
        shape->close();
        if (!usable) continue;
        ring = rings.front();
        // The offset is given in the section plane, so it is applied before the ring is moved to
        // the member's place and turned.
        ring.transformBy(AcGeMatrix2d::translation(c.offset));
        found = true;
    }
    if (!found) return Acad::eKeyNotFound;
    // The section plane is spanned by the member's y and z axes.
    aecPlaceOutline(ring, m_location, m_yAxis, m_xAxis.crossProduct(m_yAxis));
    return Acad::eOk;
}

Adesk::Boolean AecsDbMember::subWorldDraw(AcGiWorldDraw* mode) { return aecDrawPlanOutline(this, mode); }

Acad::ErrorStatus AecsDbMember::subGetGeomExtents(AcDbExtents& extents) const {
    // The length serves as height, which fits because getPlanOutline succeeds only for upright
    // members. For the others the result is eInvalidExtents.
    return aecPlanOutlineExtents(this, m_length, extents);
}

Acad::ErrorStatus AecsDbMember::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    // Fields are written in the order in which dwgInFields reads them; the stream has no tags, so
    // a change here needs the same change there. The z axis is left out since it follows from x
    // and y.
    filer->writeInt16(m_type);
    filer->writeHardPointerId(m_styleId);
    filer->writePoint3d(m_location);
    filer->writeVector3d(m_xAxis);
    filer->writeVector3d(m_yAxis);
    filer->writeDouble(m_length);
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMember::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = AecDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, desc()); es != Acad::eOk) return es;
    AcDbHardPointerId style;
    filer->readInt16(&m_type);
    filer->readHardPointerId(&style);
    filer->readPoint3d(&m_location);
    filer->readVector3d(&m_xAxis);
    filer->readVector3d(&m_yAxis);
    filer->readDouble(&m_length);
    // The style id went through a local hard pointer, so it is set once the fields have been read.
    m_styleId = style;
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMember::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecsDbMember");
    filer->writeInt16(AcDb::kDxfInt16, m_type);
    filer->writePoint3d(AcDb::kDxfXCoord, m_location);
    filer->writeVector3d(aecdb::dxf(11), m_xAxis);
    filer->writeVector3d(aecdb::dxf(12), m_yAxis);
    // Written for readers that want the full system; dxfInFields skips group 13.
    filer->writeVector3d(aecdb::dxf(13), m_xAxis.crossProduct(m_yAxis));
    filer->writeDouble(AcDb::kDxfReal, m_length);
    filer->writeObjectId(AcDb::kDxfHardPointerId, m_styleId);
    return filer->filerStatus();
}

Acad::ErrorStatus AecsDbMember::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
    // Values gather in a scratch member, so an error leaves this one unchanged. A group absent
    // from the file gives the constructor's default, not the value held before.
    AecsDbMember read;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecsDbMember", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 70: read.m_type = rb.resval.rint; break;
        case 10: read.m_location = aecdb::pointOf(rb); break;
        case 11: read.m_xAxis = aecdb::pointOf(rb).asVector(); break;
        case 12: read.m_yAxis = aecdb::pointOf(rb).asVector(); break;
        case 40: read.m_length = rb.resval.rreal; break;
        case 340: read.m_styleId = aecdb::idOf(rb); break;
        default: break;   // 13, the z axis, follows from x and y
        }
    });
    if (es != Acad::eOk) return es;
    // Zero or skewed axes are refused here, before normal() is called on them and before the first
    // field is assigned.
    if (!usableAxes(read.m_xAxis, read.m_yAxis))
        return filer->setError(Acad::eBadDxfSequence, L"The axes of a structural member are not perpendicular.");
    m_type = read.m_type;
    m_location = read.m_location;
    m_xAxis = read.m_xAxis.normal();
    m_yAxis = read.m_yAxis.normal();
    m_length = read.m_length;
    m_styleId = read.m_styleId;
    return Acad::eOk;
}

AcRxClass* AecsDbDispRepMemberPlan::worksWith() const { return AecsDbMember::desc(); }

Acad::ErrorStatus aecPlanOutline(const AcDbEntity* entity, AecGeRing& ring, double* z) {
    // `z` is optional and is set before the outline is computed, so it may hold a value even when
    // the call fails. A new entity type needs a branch here to be drawn and measured.
    if (const AecDbMassElem* mass = AecDbMassElem::cast(entity)) {
        if (z != nullptr) *z = mass->location().z;
        return mass->getPlanOutline(ring);
    }
    if (const AecsDbMember* member = AecsDbMember::cast(entity)) {
        if (z != nullptr) *z = member->location().z;
        return member->getPlanOutline(ring);
    }
    return Acad::eNotThatKindOfClass;
}

Adesk::Boolean aecDrawPlanOutline(const AcDbEntity* entity, AcGiWorldDraw* mode) {
    AecGeRing outline;
    double z = 0.0;
    if (mode != nullptr && aecPlanOutline(entity, outline, &z) == Acad::eOk) outline.draw(mode->geometry(), z);
    // Returns kTrue even when there is no outline: it tells the graphics system that no separate
    // drawing per viewport is needed.
    return Adesk::kTrue;
}

Acad::ErrorStatus aecPlanOutlineExtents(const AcDbEntity* entity, double height, AcDbExtents& extents) {
    AecGeRing outline;
    double z = 0.0;
    if (aecPlanOutline(entity, outline, &z) != Acad::eOk || outline.isEmpty()) return Acad::eInvalidExtents;
    AcGePoint2d a, b;
    outline.getExtents(a, b);   // a: least x with greatest y, b: greatest x with least y
    // The corners are recombined into least and greatest points. For a 0.3 square at (5,5), z 0
    // and height 3, a is (4.85,5.15) and b is (5.15,4.85), giving (4.85,4.85,0) to (5.15,5.15,3).
    extents.set(AcGePoint3d(a.x, b.y, z), AcGePoint3d(b.x, a.y, z + height));
    return Acad::eOk;
}

// ---- drawing content ---------------------------------------------------------------------

Acad::ErrorStatus aecsMemberStyleId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
    return aecdb::findIn(db, kMemberStyles, name, id);
}

Acad::ErrorStatus aecsMemberShapeDefId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
    return aecdb::findIn(db, kShapeDefs, name, id);
}

Acad::ErrorStatus aecsAddMemberShapeDef(AcDbDatabase* db, const ACHAR* name, const AecGeRing& planSection,
                                        AcDbObjectId& id) {
    auto* shape = new AecsDbMemberShapeDef;
    // The shape is filled while it is not yet in a database, so it need not be opened for write.
    shape->setRings(kAecsPlanSection, {planSection});
    return aecdb::addTo(db, kShapeDefs, name, shape, id);
}

Acad::ErrorStatus aecsAddMemberStyle(AcDbDatabase* db, const ACHAR* name,
                                     const std::vector<AecsMemberComponent>& components, AcDbObjectId& id) {
    auto* style = new AecsDbMemberStyle;
    for (const AecsMemberComponent& c : components) style->addComponent(c);
    return aecdb::addTo(db, kMemberStyles, name, style, id);
}

Acad::ErrorStatus aecsEnsureMemberStandardContent(AcDbDatabase* db) {
    if (db == nullptr) return Acad::eNoDatabase;
    AcDbObjectId shapeId, styleId;
    // Adds only what is not there, so repeated calls keep an edited Standard entry. On success
    // shapeId is set either by the lookup or by the add, and the style below depends on it.
    if (aecsMemberShapeDefId(db, kStandard, shapeId) != Acad::eOk) {
        const double h = kStandardSide / 2;
        const AecGeRing square = AecGeRing::rectangle(AcGePoint2d(-h, -h), AcGePoint2d(h, h));
        if (Acad::ErrorStatus es = aecsAddMemberShapeDef(db, kStandard, square, shapeId); es != Acad::eOk) return es;
    }
    if (aecsMemberStyleId(db, kStandard, styleId) != Acad::eOk)
        if (Acad::ErrorStatus es = aecsAddMemberStyle(db, kStandard, {{kStandard, shapeId, {}}}, styleId); es != Acad::eOk)
            return es;
    // Runs on every call, even when the standard shape and style were present already.
    for (AcRxClass* rep : {AecDbDispRepMassElemPlan::desc(), AecsDbDispRepMemberPlan::desc()})
        if (Acad::ErrorStatus es = aecAddRepToPlanSets(db, rep); es != Acad::eOk) return es;
    return Acad::eOk;
}

Acad::ErrorStatus aecsAddColumn(AcDbDatabase* db, AcDbObjectId styleId, const AcGePoint3d& location, double height,
                                AcDbObjectId& id) {
    // Nulled first, so a refused height leaves the caller with a null id and not an old one.
    id.setNull();
    auto column = std::make_unique<AecsDbMember>();
    // setLength does the checking: zero, negative, NaN and infinite heights end here, and the
    // unique_ptr frees the column.
    if (column->setLength(height) != Acad::eOk) return Acad::eInvalidInput;
    column->setMemberType(kAecsMemberColumn);
    column->setStyleId(styleId);
    column->setLocation(location);
    // release() gives up ownership, so the column is no longer freed here. Its axes are still
    // those of the constructor, as only type, style, location and length were set.
    return aecPostToDatabase(column.release(), db, id);
}
