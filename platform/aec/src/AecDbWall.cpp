#include "AecDbWall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbExtents.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGiWorldDraw.h"
#include "AecFiling.h"
#include "AecGeGrid.h"
#include "AecWallDetail.h"

namespace {

using aecge::Box;

// How far from a wall's baseline the walls lie that its connections, footprint and outline
// pieces can depend on, when no footprint reaches further than `extent` beyond its baseline's
// box: the pieces depend on the footprints that meet the wall's own and on the footprints that
// meet those, and each footprint on the walls that meet its ends.
double reachOf(double extent) { return 4.0 * extent + 10.0 * aecwall::kLinkTol; }

Box baseBoxOf(const aecwall::WallData& w) { return aecge::boxOf(w.base); }

// The same wall in exactly the same place.
bool sameWall(const aecwall::WallData& a, const aecwall::WallData& b) {
    const AcGePoint2d as = a.base.startPoint(), ae = a.base.endPoint(), bs = b.base.startPoint(), be = b.base.endPoint();
    return a.id == b.id && as.x == bs.x && as.y == bs.y && ae.x == be.x && ae.y == be.y && a.base.bulge() == b.base.bulge() &&
           a.level == b.level && a.left == b.left && a.right == b.right && a.width == b.width;
}

Box united(Box a, const Box& b) {
    if (b.empty()) return a;
    a.add(AcGePoint2d(b.x0, b.y0));
    a.add(AcGePoint2d(b.x1, b.y1));
    return a;
}

// How far the footprint of a wall reaches beyond its baseline's box, and at least its width: a
// mitred corner inside a sharp angle lies far out, a square end half the width.
double extentOf(const aecwall::WallData& w, const AecGeRing& footprint) {
    double extent = w.width;
    if (footprint.isEmpty()) return extent;
    const Box base = baseBoxOf(w), foot = aecge::boxOf(footprint);
    return std::max({extent, base.x0 - foot.x0, foot.x1 - base.x1, base.y0 - foot.y0, foot.y1 - base.y1});
}

// The plan of the walls of the last block asked for, made once and kept while walls change:
// a wall far from every change since gets its outline from it; a wall near one gets a plan of
// the walls around it (what its outline depends on), so that one wall changed does not make the
// plan of every wall again. How far "around" reaches follows from how far the footprints reach
// (their extent), measured on the plan and on the walls about each change. The plan is made
// again when the block's list changed other than by appending, or many walls changed.
struct KeptPlan {
    const AcDbDatabase* db = nullptr;    // the block's; its reactor forgets the plan with it
    AcDbObjectId blockId;
    std::vector<const AcDbStub*> pending;  // walls of `db` changed since the last look
    // The block's list when last looked at: its length and edits; the places in it of the
    // entities appended since the plan was made.
    std::size_t listSize = 0;
    std::uint64_t listEdits = 0;
    std::unordered_map<const AcDbStub*, std::size_t> appended;
    std::shared_ptr<aecwall::Plan> plan;
    std::vector<Box> boxes;              // the base boxes of the plan's walls
    std::unique_ptr<aecge::Grid> grid;   // over `boxes`
    double extent = 0.0;                 // the furthest any footprint reaches (extentOf)
    // The walls changed since the plan was made, with their current data (none when erased),
    // and the base boxes their changes touched (before and after).
    std::unordered_map<const AcDbStub*, std::optional<aecwall::WallData>> changed;
    std::vector<Box> touched;
    unsigned long scope = 0;  // the plan scope its block's list was last compared in; 0 none

    double reach() const { return reachOf(extent); }

    void make(AcDbObjectId block) {
        listSize = 0;
        listEdits = 0;
        appended.clear();
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, block, AcDb::kForRead) == Acad::eOk) {
            listSize = record->entityIds().size();
            listEdits = record->entityListEdits();
            record->close();
        }
        plan = std::make_shared<aecwall::Plan>(aecwall::collect(block, nullptr, AcDbObjectId()));
        blockId = block;
        boxes.clear();
        extent = 0.0;
        for (std::size_t i = 0; i < plan->walls().size(); ++i) {
            boxes.push_back(baseBoxOf(plan->walls()[i]));
            extent = std::max(extent, extentOf(plan->walls()[i], plan->footprint(i)));
        }
        grid = std::make_unique<aecge::Grid>(boxes);
        changed.clear();
        touched.clear();
        pending.clear();
    }

    void forget() {
        db = nullptr;
        blockId = AcDbObjectId();
        listSize = 0;
        appended.clear();
        plan.reset();
        grid.reset();
        boxes.clear();
        changed.clear();
        touched.clear();
        pending.clear();
    }

    // Takes in the change of a wall (or a new entity); false when its data cannot be had.
    bool takeChange(const AcDbStub* stub) {
        const AcDbObjectId id(stub);
        std::optional<aecwall::WallData> now;
        if (!id.isErased()) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
            const auto* wall = AecDbWall::cast(entity);
            if (wall != nullptr && wall->ownerId() == blockId) now = aecwall::dataOf(*wall, id);
            entity->close();
        }
        const std::size_t before = plan->indexOf(id);
        const auto known = changed.find(stub);
        const bool inPlan = before < plan->walls().size();
        if (!now && !inPlan && known == changed.end()) return true;  // no wall of the block, then or now
        // Opened for write and closed as it was (a reactor added, say): no change of the plan.
        const aecwall::WallData* last = known != changed.end() ? (known->second ? &*known->second : nullptr)
                                        : inPlan ? &plan->walls()[before] : nullptr;
        if (now && last != nullptr && sameWall(*now, *last)) return true;
        // Where the wall was when the plan was made, where it was last seen, and where it is.
        Box around;
        if (inPlan) around = united(around, boxes[before]);
        if (known != changed.end() && known->second) around = united(around, baseBoxOf(*known->second));
        if (now) around = united(around, baseBoxOf(*now));
        touched.push_back(around);
        changed[stub] = std::move(now);
        measureAround(around.grown(2.0 * aecwall::kLinkTol));
        return true;
    }

    // The footprints of the walls in `around` as they are now (the changed wall's, and those
    // of the walls that met it or meet it now), `self` standing for its wall: how far they reach.
    void measureAround(const Box& around, const aecwall::WallData* self = nullptr) {
        std::vector<aecwall::WallData> first = wallsIn(around, self);
        Box wider = around;
        for (const aecwall::WallData& w : first) wider = united(wider, baseBoxOf(w));
        const aecwall::Plan local(wallsIn(wider.grown(2.0 * aecwall::kLinkTol), self));
        for (std::size_t i = 0; i < local.walls().size(); ++i)
            if (baseBoxOf(local.walls()[i]).overlaps(around))
                extent = std::max(extent, extentOf(local.walls()[i], local.footprint(i)));
    }

    bool near(const Box& box) const {
        const double r = reach();
        for (const Box& t : touched)
            if (t.grown(r).overlaps(box)) return true;
        return false;
    }

    // The walls of the block as they are now whose base boxes overlap `region`, in the block's
    // order: the kept walls that did not change, then changed and new ones by their place;
    // `self` stands for its own wall (and is among them).
    std::vector<aecwall::WallData> wallsIn(const Box& region, const aecwall::WallData* self) const {
        std::vector<std::pair<std::size_t, const aecwall::WallData*>> around;
        const std::size_t kept = plan->walls().size();
        const AcDbStub* selfStub = self != nullptr ? self->id.stub() : nullptr;
        for (std::size_t i : grid->query(region)) {
            const aecwall::WallData& w = plan->walls()[i];
            if (w.id.stub() == selfStub || changed.count(w.id.stub()) != 0) continue;
            around.emplace_back(i, &w);
        }
        for (const auto& [stub, now] : changed) {
            if (!now || stub == selfStub || !baseBoxOf(*now).overlaps(region)) continue;
            around.emplace_back(placeOf(stub, kept), &*now);
        }
        if (self != nullptr) around.emplace_back(placeOf(selfStub, kept), self);
        std::sort(around.begin(), around.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<aecwall::WallData> walls;
        walls.reserve(around.size());
        for (const auto& [place, w] : around) walls.push_back(*w);
        return walls;
    }

    // The plan of the walls around the wall `self`, and its index there.
    std::shared_ptr<aecwall::Plan> localPlan(const aecwall::WallData& self, std::size_t& index) {
        const Box region = baseBoxOf(self).grown(reachOf(std::max(extent, self.width)));
        std::vector<aecwall::WallData> walls = wallsIn(region, &self);
        for (std::size_t i = 0; i < walls.size(); ++i)
            if (walls[i].id == self.id) index = i;
        return std::make_shared<aecwall::Plan>(std::move(walls));
    }

    // The place of a wall in the block's order: its index in the plan, or after every kept wall
    // by its place in the block's list.
    std::size_t placeOf(const AcDbStub* stub, std::size_t kept) const {
        const std::size_t i = plan->indexOf(AcDbObjectId(stub));
        if (i < kept) return i;
        const auto at = appended.find(stub);
        return kept + (at != appended.end() ? at->second : listSize);
    }
};
// Kept for the process's life: databases that outlive the statics still say goodbye to it.
KeptPlan& gKept = *new KeptPlan;

// Tells the kept plan what the walls' own notices do not: erasing and appending undone or
// redone, and the end of its database.
class KeptPlanReactor : public AcDbDatabaseReactor {
public:
    void objectErased(const AcDbDatabase* dwg, const AcDbObject* obj, Adesk::Boolean) override { note(dwg, obj); }
    void objectUnAppended(const AcDbDatabase* dwg, const AcDbObject* obj) override { note(dwg, obj); }
    void objectReAppended(const AcDbDatabase* dwg, const AcDbObject* obj) override { note(dwg, obj); }
    void goodbye(const AcDbDatabase* dwg) override {
        if (dwg == gKept.db) gKept.forget();
    }

private:
    static void note(const AcDbDatabase* dwg, const AcDbObject* obj) {
        if (dwg == gKept.db && obj != nullptr && obj->isKindOf(AecDbWall::desc()))
            gKept.pending.push_back(obj->objectId().stub());
    }
};
KeptPlanReactor& gKeptReactor = *new KeptPlanReactor;

void noteChange(const AecDbWall& wall) {
    if (gKept.db != nullptr && wall.database() == gKept.db && !wall.objectId().isNull())
        gKept.pending.push_back(wall.objectId().stub());
}

// Keeps the plan of the block, in the block's database (watched from now on).
void keepPlan(AcDbObjectId blockId) {
    const AcDbDatabase* db = blockId.database();
    if (db != gKept.db) {
        if (gKept.db != nullptr) gKept.db->removeReactor(&gKeptReactor);
        if (db != nullptr) db->addReactor(&gKeptReactor);
        gKept.db = db;
    }
    gKept.make(blockId);
}

// The plan scopes open now, and the number of the outermost (a new one each time).
int gScopeDepth = 0;
unsigned long gScopeNumber = 0;

// The kept plan of the block, brought up to date with the changes since it was last asked for;
// null when the block cannot be opened.
KeptPlan* keptPlanOf(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return nullptr;
    // Under a plan scope the block's list is looked at once. While the list changed only by
    // appending, the entities appended since are taken in as changes; any other change of the
    // list makes the plan again.
    const std::vector<AcDbObjectId>& ids = block->entityIds();
    const unsigned long scope = gScopeDepth > 0 ? gScopeNumber : 0;
    const std::size_t known = gKept.listSize;
    const bool kept = gKept.plan && gKept.blockId == blockId;
    const bool sameScope = kept && scope != 0 && gKept.scope == scope;
    const bool extended = kept && !sameScope && known > 0 && ids.size() >= known &&
                          block->entityListEdits() == gKept.listEdits;
    std::vector<const AcDbStub*> news = std::move(gKept.pending);
    gKept.pending.clear();
    if (extended) {
        for (std::size_t i = known; i < ids.size(); ++i) {
            news.push_back(ids[i].stub());
            gKept.appended.emplace(ids[i].stub(), i);
        }
        gKept.listSize = ids.size();
    }
    block->close();
    gKept.scope = scope;
    if (!kept || (!sameScope && !extended)) {
        keepPlan(blockId);
        return &gKept;
    }
    const std::size_t most = 64 + gKept.plan->walls().size() / 32;
    for (const AcDbStub* stub : news) {
        if (gKept.changed.size() > most || gKept.touched.size() > 3 * most || !gKept.takeChange(stub)) {
            // Many changes, or one that cannot be read now: the whole plan again.
            keepPlan(blockId);
            return &gKept;
        }
    }
    return &gKept;
}

// The wall's plan: the walls of its block with it among them, or it alone. A wall open for
// write may differ from what its block holds: its plan is made with its own data.
std::shared_ptr<aecwall::Plan> planOf(const AecDbWall& wall, std::size_t& index) {
    const AcDbObjectId self = wall.objectId();
    if (!self.isNull() && !wall.ownerId().isNull()) {
        if (KeptPlan* kept = keptPlanOf(wall.ownerId()); kept != nullptr && kept->blockId == wall.ownerId()) {
            const aecwall::WallData data = aecwall::dataOf(wall, self);
            index = kept->plan->indexOf(self);
            const bool unchanged = !wall.isWriteEnabled() && index < kept->plan->walls().size() &&
                                   kept->changed.count(self.stub()) == 0;
            if (unchanged && !kept->near(kept->boxes[index])) return kept->plan;
            // A wall open for write may stand where no change taken in has measured.
            if (wall.isWriteEnabled()) kept->measureAround(baseBoxOf(data).grown(2.0 * aecwall::kLinkTol), &data);
            return kept->localPlan(data, index);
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

Acad::ErrorStatus AecDbWall::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    bool grips[2] = {false, false};   // the start, the end
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] != 0 && indices[i] != 1) return Acad::eInvalidInput;
        grips[indices[i]] = true;
    }
    if (!grips[0] && !grips[1]) return Acad::eInvalidInput;
    const AcGePoint3d start = grips[0] ? startPoint() + offset : startPoint();
    const AcGePoint3d end = grips[1] ? endPoint() + offset : endPoint();
    return setBaseline(start, end, bulge());
}

Acad::ErrorStatus AecDbWall::subClose() {
    if (isWriteEnabled()) noteChange(*this);
    return AecDbEntity::subClose();
}

Acad::ErrorStatus AecDbWall::subErase(Adesk::Boolean erasing) {
    noteChange(*this);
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
    noteChange(*this);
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
    noteChange(*this);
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
