#include "AecDbWall.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbExtents.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGiWorldDraw.h"
#include "AecFiling.h"
#include "AecWallDetail.h"

namespace {

// Changes of any wall: a plan kept from before a change is made again.
unsigned long gWallChanges = 0;

// The plan of the walls of the last block asked for, kept while no wall changed and the block
// holds the same entities: drawing every wall of a plan then costs one plan, not one per wall.
struct KeptPlan {
    AcDbObjectId blockId;
    unsigned long changes = 0;
    std::vector<AcDbObjectId> entities;
    std::shared_ptr<aecwall::Plan> plan;
    unsigned long scope = 0;  // the plan scope its block's list was last compared in; 0 none
};
KeptPlan gKept;

// The plan scopes open now, and the number of the outermost (a new one each time).
int gScopeDepth = 0;
unsigned long gScopeNumber = 0;

std::shared_ptr<aecwall::Plan> keptPlanOf(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return nullptr;
    // The block's list is compared in place and as one block of memory (ids are equal exactly
    // when their stubs are), under a plan scope only once.
    static_assert(sizeof(AcDbObjectId) == sizeof(AcDbStub*));
    const std::vector<AcDbObjectId>& ids = block->entityIds();
    const unsigned long scope = gScopeDepth > 0 ? gScopeNumber : 0;
    const bool kept = gKept.plan && gKept.blockId == blockId && gKept.changes == gWallChanges;
    const bool same = kept && ((scope != 0 && gKept.scope == scope) ||
                               (gKept.entities.size() == ids.size() &&
                                (ids.empty() || std::memcmp(gKept.entities.data(), ids.data(),
                                                            ids.size() * sizeof(AcDbObjectId)) == 0)));
    std::vector<AcDbObjectId> entities = same ? std::vector<AcDbObjectId>() : ids;
    block->close();
    gKept.scope = scope;
    if (same) return gKept.plan;
    gKept.plan = std::make_shared<aecwall::Plan>(aecwall::collect(blockId, nullptr, AcDbObjectId()));
    gKept.blockId = blockId;
    gKept.changes = gWallChanges;
    gKept.entities = std::move(entities);
    return gKept.plan;
}

// The wall's plan: the walls of its block with it among them, or it alone. A wall open for
// write may differ from what its block holds, so its plan is made afresh.
std::shared_ptr<aecwall::Plan> planOf(const AecDbWall& wall, std::size_t& index) {
    const AcDbObjectId self = wall.objectId();
    if (!self.isNull() && !wall.ownerId().isNull() && !wall.isWriteEnabled()) {
        if (std::shared_ptr<aecwall::Plan> kept = keptPlanOf(wall.ownerId())) {
            index = kept->indexOf(self);
            if (index < kept->walls().size()) return kept;
        }
    }
    std::vector<aecwall::WallData> walls;
    if (!self.isNull() && !wall.ownerId().isNull()) walls = aecwall::collect(wall.ownerId(), &wall, self);
    index = walls.size();
    for (std::size_t i = 0; i < walls.size(); ++i)
        if (walls[i].id == self) index = i;
    if (index == walls.size()) walls.push_back(aecwall::dataOf(wall, self));
    return std::make_shared<aecwall::Plan>(std::move(walls));
}

}  // namespace

AecWallPlanScope::AecWallPlanScope() {
    if (gScopeDepth++ == 0) ++gScopeNumber;
}

AecWallPlanScope::~AecWallPlanScope() { --gScopeDepth; }

AecDbWall::AecDbWall(const AcGePoint3d& start, const AcGePoint3d& end, double width, double height,
                     Justification justification, double bulge)
    : m_start(start), m_end(end), m_bulge(bulge), m_width(width), m_height(height), m_justification(justification) {}

AcGePoint3d AecDbWall::startPoint() const { assertReadEnabled(); return m_start; }
AcGePoint3d AecDbWall::endPoint() const { assertReadEnabled(); return m_end; }
double AecDbWall::bulge() const { assertReadEnabled(); return m_bulge; }
double AecDbWall::width() const { assertReadEnabled(); return m_width; }
double AecDbWall::height() const { assertReadEnabled(); return m_height; }
AecDbWall::Justification AecDbWall::justification() const { assertReadEnabled(); return m_justification; }
AcDbObjectId AecDbWall::styleId() const { assertReadEnabled(); return m_styleId; }

AecGeRingSeg AecDbWall::baseline() const {
    assertReadEnabled();
    return AecGeRingSeg(AcGePoint2d(m_start.x, m_start.y), AcGePoint2d(m_end.x, m_end.y), m_bulge);
}

AcGeCurve3d* AecDbWall::baseCurve() const {
    const AecGeRingSeg seg = baseline();
    if (!seg.isArc()) return new AcGeLineSeg3d(m_start, AcGePoint3d(m_end.x, m_end.y, m_start.z));
    const AcGePoint2d mid = seg.midPoint();
    return new AcGeCircArc3d(m_start, AcGePoint3d(mid.x, mid.y, m_start.z), AcGePoint3d(m_end.x, m_end.y, m_start.z));
}

double AecDbWall::length() const { return baseline().length(); }

double AecDbWall::leftOffset() const {
    assertReadEnabled();
    return m_justification == kLeft ? 0.0 : m_justification == kRight ? m_width : m_width / 2.0;
}

double AecDbWall::rightOffset() const { return width() - leftOffset(); }

void AecDbWall::getReportedValues(double& width, double& height, double& length, int& justification) const {
    width = this->width();
    height = this->height();
    length = this->length();
    justification = static_cast<int>(this->justification());
}

Acad::ErrorStatus AecDbWall::setBaseline(const AcGePoint3d& start, const AcGePoint3d& end, double bulge) {
    if (start.distanceTo(end) == 0.0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_start = start;
    m_end = AcGePoint3d(end.x, end.y, start.z);
    m_bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::setWidth(double width) {
    if (!(width > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_width = width;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::setHeight(double height) {
    if (!(height >= 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::setJustification(Justification justification) {
    if (justification < kLeft || justification > kRight) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_justification = justification;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::setStyleId(AcDbObjectId styleId) {
    assertWriteEnabled();
    m_styleId = styleId;
    return Acad::eOk;
}

void AecDbWall::getEcs(AcGeMatrix3d& ecs) const {
    assertReadEnabled();
    AcGeVector3d x(m_end.x - m_start.x, m_end.y - m_start.y, 0.0);
    x = x.isZeroLength() ? AcGeVector3d::kXAxis : x.normal();
    ecs.setCoordSystem(m_start, x, AcGeVector3d::kZAxis.crossProduct(x), AcGeVector3d::kZAxis);
}

Acad::ErrorStatus AecDbWall::getConnections(std::vector<Connection>& connections) const {
    connections.clear();
    if (objectId().isNull()) return Acad::eNotInDatabase;
    std::size_t index = 0;
    const std::shared_ptr<aecwall::Plan> plan = planOf(*this, index);
    connections = plan->connections(index);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::getPlanOutlineRings(AecGeRingArray& rings, double, bool, bool, bool, bool, bool, bool,
                                                 bool, bool, bool, bool, bool) const {
    std::size_t index = 0;
    const std::shared_ptr<aecwall::Plan> plan = planOf(*this, index);
    for (const AecGeRingSeg& seg : plan->pieces()[index]) {
        AecGeRing piece;
        piece.append(seg);
        rings.push_back(std::move(piece));
    }
    return Acad::eOk;
}

Adesk::Boolean AecDbWall::subWorldDraw(AcGiWorldDraw* mode) {
    if (mode == nullptr) return Adesk::kFalse;
    AecGeRingArray rings;
    getPlanOutlineRings(rings, 0.0, true, true, true, true, true, true, true, true, true, false, true);
    for (const AecGeRing& ring : rings) ring.draw(mode->geometry(), level());
    return Adesk::kTrue;
}

Acad::ErrorStatus AecDbWall::subTransformBy(const AcGeMatrix3d& xform) {
    const AecGeRingSeg before = baseline();
    AcGePoint3d start = m_start, end = m_end;
    start.transformBy(xform);
    end.transformBy(xform);
    // Arcs stay arcs only under similarities in plan; a mirroring turns them the other way.
    const AcGeVector3d x = xform * AcGeVector3d::kXAxis, y = xform * AcGeVector3d::kYAxis;
    const double lx = AcGeVector2d(x.x, x.y).length(), ly = AcGeVector2d(y.x, y.y).length();
    if (lx == 0.0 || std::abs(lx - ly) > 1e-9 * lx || std::abs(x.x * y.x + x.y * y.y) > 1e-9 * lx * ly)
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    const double bulge = x.crossProduct(y).z < 0.0 ? -before.bulge() : before.bulge();
    m_start = start;
    m_end = AcGePoint3d(end.x, end.y, start.z);
    m_bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::subGetGeomExtents(AcDbExtents& extents) const {
    const aecwall::Plan plan({aecwall::dataOf(*this, objectId())});
    const AecGeRing& footprint = plan.footprint(0);
    if (footprint.isEmpty()) return Acad::eInvalidExtents;
    AcGePoint2d a, b;
    footprint.getExtents(a, b);
    extents.set(AcGePoint3d(a.x, b.y, m_start.z), AcGePoint3d(b.x, a.y, m_start.z + m_height));
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    gripPoints.append(startPoint());
    gripPoints.append(endPoint());
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::subClose() {
    if (isWriteEnabled()) ++gWallChanges;
    return AecDbEntity::subClose();
}

Acad::ErrorStatus AecDbWall::subErase(Adesk::Boolean erasing) {
    ++gWallChanges;
    return AecDbEntity::subErase(erasing);
}

Acad::ErrorStatus AecDbWall::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writePoint3d(m_start);
    filer->writePoint3d(m_end);
    filer->writeDouble(m_bulge);
    filer->writeDouble(m_width);
    filer->writeDouble(m_height);
    filer->writeInt16(static_cast<Adesk::Int16>(m_justification));
    filer->writeHardPointerId(m_styleId);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbWall::dwgInFields(AcDbDwgFiler* filer) {
    ++gWallChanges;
    AecDbFilingScope scope(filer, this, AecDbWall::desc());
    AecDbVersionScope versions(filer, this, AecDbWall::desc());
    if (Acad::ErrorStatus es = AecDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbWall::desc()); es != Acad::eOk) return es;
    AcGePoint3d start, end;
    double bulge = 0.0, width = 0.0, height = 0.0;
    Adesk::Int16 justification = 0;
    AcDbHardPointerId style;
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    filer->readDouble(&bulge);
    filer->readDouble(&width);
    filer->readDouble(&height);
    filer->readInt16(&justification);
    if (filer->readHardPointerId(&style) != Acad::eOk) return filer->filerStatus();
    if (justification < kLeft || justification > kRight) return Acad::eInvalidInput;
    m_start = start;
    m_end = end;
    m_bulge = bulge;
    m_width = width;
    m_height = height;
    m_justification = static_cast<Justification>(justification);
    m_styleId = style;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbWall::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbWall");
    filer->writePoint3d(aecdb::dxf(10), m_start);
    filer->writePoint3d(aecdb::dxf(11), m_end);
    filer->writeDouble(aecdb::dxf(42), m_bulge);
    filer->writeDouble(aecdb::dxf(40), m_width);
    filer->writeDouble(aecdb::dxf(41), m_height);
    filer->writeInt16(aecdb::dxf(70), static_cast<Adesk::Int16>(m_justification));
    filer->writeObjectId(aecdb::dxf(340), m_styleId);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbWall::dxfInFields(AcDbDxfFiler* filer) {
    ++gWallChanges;
    if (Acad::ErrorStatus es = AecDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
    AecDbWall read;
    read.m_styleId = m_styleId;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbWall", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: read.m_start = aecdb::pointOf(rb); break;
        case 11: read.m_end = aecdb::pointOf(rb); break;
        case 42: read.m_bulge = rb.resval.rreal; break;
        case 40: read.m_width = rb.resval.rreal; break;
        case 41: read.m_height = rb.resval.rreal; break;
        case 70: read.m_justification = static_cast<Justification>(rb.resval.rint); break;
        case 340: read.m_styleId = aecdb::idOf(rb); break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    if (read.m_justification < kLeft || read.m_justification > kRight || !(read.m_width > 0.0) ||
        read.m_start.distanceTo(read.m_end) == 0.0)
        return filer->setError(Acad::eInvalidDxfCode, L"AecDbWall: bad width, justification or baseline");
    m_start = read.m_start;
    m_end = read.m_end;
    m_bulge = read.m_bulge;
    m_width = read.m_width;
    m_height = read.m_height;
    m_justification = read.m_justification;
    m_styleId = read.m_styleId;
    return Acad::eOk;
}

// ---- plan representation -----------------------------------------------------------------

AcRxClass* AecDbDispRepWall::worksWith() const { return AecDbWall::desc(); }

Adesk::Boolean AecDbDispRepWallPlan::draw(AcGiWorldDraw* context, AcDbEntity* entity) {
    AecDisplayDrawData data{context, entity};
    return drawFull(data);
}

Adesk::Boolean AecDbDispRepWallPlan::drawFull(AecDisplayDrawData& data) {
    AecDbWall* wall = AecDbWall::cast(data.entity);
    if (wall == nullptr || data.context == nullptr) return Adesk::kFalse;
    AecGeRingArray rings;
    if (wall->getPlanOutlineRings(rings, 0.0, true, true, true, true, true, true, true, true, true, false, true) != Acad::eOk)
        return Adesk::kFalse;
    for (AecGeRing& ring : rings) {
        ring.prepare();
        ring.draw(data.context->geometry(), wall->level());
    }
    return Adesk::kTrue;
}

// ---- making walls ------------------------------------------------------------------------

Acad::ErrorStatus aecAddWall(AcDbDatabase* db, const AcGePoint3d& start, const AcGePoint3d& end, double width,
                             double height, AecDbWall::Justification justification, AcDbObjectId& id, double bulge) {
    id.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    if (!(width > 0.0) || !(height >= 0.0) || start.distanceTo(end) == 0.0) return Acad::eInvalidInput;
    AcDbObjectId styleId;
    if (Acad::ErrorStatus es = aecProvideStyle(db, kAecWallStyles, kAecStandardStyle, AecDbWallStyle::desc(), styleId);
        es != Acad::eOk)
        return es;
    auto wall = std::make_unique<AecDbWall>(start, AcGePoint3d(end.x, end.y, start.z), width, height, justification, bulge);
    wall->setStyleId(styleId);
    return aecPostToDatabase(wall.release(), db, id);
}
