/*
 * Converts rings and chains to and from AutoCAD curves, fits dividing curves to a boundary, walks
 * zone trees, files curves through a DWG filer, and covers selection, point picking and proxy
 * removal. An integer gives the curve's kind throughout: 0 line, 1 polyline, 2 arc. The kind is
 * not filed, so a reader must be given the same value as the writer was. Zone walks take a zone
 * that is already open, open each child for read and recurse.
 */
#include "MelvorGeometry.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "AcDbArc.h"
#include "AcDbDwgFiler.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDrawingSetup.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "MelvorDisplay.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbBlockTable.h"
#include "AcDbProxyEntity.h"
#include "acedgraph.h"
#include "acedinput.h"
#include "acedss.h"
#include "acedsysvar.h"

namespace {

// Distances below this count as zero, both for a curve whose ends meet and for an end that needs
// no move.
constexpr double kMinLength = 0.0001;

AcGePoint3d startOf(const AcDbCurve* curve) {
    AcGePoint3d p;
    curve->getStartPoint(p);
    return p;
}
AcGePoint3d endOf(const AcDbCurve* curve) {
    AcGePoint3d p;
    curve->getEndPoint(p);
    return p;
}
// Ignores z, so points straight above each other are at distance 0.
double planDistance(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The counter-clockwise angle from `from` to `to`, 0 to 2 pi.
double ccwSweep(double from, double to) {
    // fmod keeps the sign of its first operand, so a negative rest is lifted by one turn. From 3/2
    // pi to 1/2 pi the rest is -pi, which gives a sweep of pi.
    double sweep = std::fmod(to - from, 2.0 * M_PI);
    if (sweep < 0.0) sweep += 2.0 * M_PI;
    return sweep;
}

double angleOf(const AcGePoint3d& center, const AcGePoint3d& p) {
    // atan2 gives -pi to pi; negative angles are lifted by a turn. A point straight below the
    // centre gives -pi/2 and so 3/2 pi.
    double a = std::atan2(p.y - center.y, p.x - center.x);
    if (a < 0.0) a += 2.0 * M_PI;
    return a;
}

}  // namespace

bool ringToPolyline(const AecGeRing& ring, AcDbPolyline& polyline) {
    polyline.setDatabaseDefaults();
    // Drops the vertices the polyline had, so the ring replaces them.
    polyline.reset(Adesk::kFalse, 0);
    unsigned int i = 0;
    // Each segment adds only its start point, with the bulge leading to the next vertex. A ring of
    // four segments gives four vertices, and its last side appears only when the polyline is
    // closed.
    for (const AecGeRingSeg& seg : ring.segments())
        polyline.addVertexAt(i++, seg.startPoint(), seg.isArc() ? seg.bulge() : 0.0);
    return true;
}

bool ringToClosedPolyline(const AecGeRing& ring, AcDbPolyline& polyline) {
    if (!ringToPolyline(ring, polyline)) return false;
    polyline.setClosed(Adesk::kTrue);
    return true;
}

// The chain is allocated only once the curve has proved to be of the given kind, so it is null
// whenever the result is false. On success the caller owns it and must delete it.
bool curveToRing(const AcDbCurve* curve, int type, AecGeChain*& chain) {
    chain = nullptr;
    if (curve == nullptr) return false;
    if (type == 0) {
        const AcDbLine* line = AcDbLine::cast(curve);
        if (line == nullptr) return false;
        chain = new AecGeChain();
        const AcGePoint3d s = line->startPoint(), e = line->endPoint();
        chain->append(AecGeRingSeg(AcGePoint2d(s.x, s.y), AcGePoint2d(e.x, e.y)));
        return true;
    }
    if (type == 1) {
        const AcDbPolyline* polyline = AcDbPolyline::cast(curve);
        if (polyline == nullptr) return false;
        chain = new AecGeChain();
        chain->appendPolyline(*polyline);
        return true;
    }
    if (type == 2) {
        const AcDbArc* arc = AcDbArc::cast(curve);
        if (arc == nullptr) return false;
        const AcGePoint3d c = arc->center();
        chain = new AecGeChain();
        // The angles count from the x axis and the arc runs counter-clockwise, which matches how
        // the arc entity stores its start and end.
        chain->append(AecGeRingSeg(AcGeCircArc2d(AcGePoint2d(c.x, c.y), arc->radius(), arc->startAngle(),
                                                 arc->endAngle(), AcGeVector2d(1.0, 0.0), false)));
        return true;
    }
    return false;
}

bool fitCurveToOutline(AcDbCurve* curve, int kind, const AcDbPolyline& outline) {
    return fitCurveToBoundary(curve, kind, &outline);
}

bool fitCurveToBoundary(AcDbCurve* curve, int type, const AcDbEntity* boundary) {
    if (curve == nullptr || boundary == nullptr) return false;
    const AcGePoint3d s = startOf(curve), e = endOf(curve);
    // A curve whose ends meet in plan has no direction from start to end, which the steps below
    // rely on.
    if (planDistance(s, e) < kMinLength) return false;
    const AcGeVector3d direction = (e - s).normal();
    AcGePoint3dArray points;
    curve->intersectWith(boundary, AcDb::kOnBothOperands, points);
    // Exactly two crossings are needed, one for each new end. When the curve as drawn does not
    // give them, it is tried again extended, while the boundary stays as it is. The array is
    // emptied first so that only the second try's points are counted.
    if (points.length() != 2) {
        points.setLogicalLength(0);
        curve->intersectWith(boundary, AcDb::kExtendThis, points);
        if (points.length() != 2) return false;
    }
    AcGePoint3d newStart = points[0], newEnd = points[1];
    // Pairs each crossing with the nearer old end, as the order in which the intersections come
    // back says nothing about the curve's direction.
    if (!(newStart.distanceTo(s) < newStart.distanceTo(e))) std::swap(newStart, newEnd);
    // Both ends are already on the boundary, so the curve is left untouched and no setter is
    // called.
    if (s.distanceTo(newStart) < kMinLength && e.distanceTo(newEnd) < kMinLength) return true;
    if (type == 0) {
        AcDbLine* line = AcDbLine::cast(curve);
        if (line == nullptr) return false;
        // Nearness alone can turn a line round. A line from x = 0 to x = 1 with crossings at -4
        // and -10 has both nearer its start; if -4 comes first, the new line would run backwards,
        // so the ends are swapped to keep the old direction.
        if (!(newEnd - newStart).normal().isEqualTo(direction)) std::swap(newStart, newEnd);
        line->setStartPoint(newStart);
        line->setEndPoint(newEnd);
        return true;
    }
    if (type == 1) {
        AcDbPolyline* polyline = AcDbPolyline::cast(curve);
        if (polyline == nullptr || polyline->numVerts() < 2) return false;
        // Only the first and last vertices move; those between them and the bulges stay.
        polyline->setPointAt(0, AcGePoint2d(newStart.x, newStart.y));
        polyline->setPointAt(polyline->numVerts() - 1, AcGePoint2d(newEnd.x, newEnd.y));
        return true;
    }
    if (type == 2) {
        AcDbArc* arc = AcDbArc::cast(curve);
        if (arc == nullptr) return false;
        double startAngle = angleOf(arc->center(), newStart), endAngle = angleOf(arc->center(), newEnd);
        // The arc keeps its side: when the counter-clockwise run from the new start to the new
        // end would miss the old arc's middle, it runs the other way round.
        const double oldMiddle = std::fmod(arc->startAngle() + ccwSweep(arc->startAngle(), arc->endAngle()) / 2.0, 2.0 * M_PI);
        // For an old arc from 0 to 180 degrees the middle is 90. New angles 170 and 10 give a
        // sweep of 280 to the middle but only 200 to the end, so the arc would miss it and the
        // angles are swapped. With 10 and 170 the sweeps are 80 and 160, and they stay.
        if (ccwSweep(startAngle, oldMiddle) > ccwSweep(startAngle, endAngle)) std::swap(startAngle, endAngle);
        arc->setStartAngle(startAngle);
        arc->setEndAngle(endAngle);
        return true;
    }
    return false;
}

void getUnitFactors(AcDbDatabase* db, double& lengthFactor, double& areaFactor, double& tolerance) {
    // Used when there is no database or its drawing setup cannot be opened; both factors are then
    // 1.
    int unit = 2;
    AecDbDrawingSetup* setup = nullptr;
    if (db != nullptr && aecOpenDrawingSetup(db, setup, AcDb::kForRead) == Acad::eOk) {
        unit = setup->lengthUnit();
        setup->close();
    }
    lengthFactor = 1.0;
    areaFactor = 1.0;
    // The area factor is the inverse square of the length factor: 1 / (100 * 100) = 0.0001 here
    // and 1 / (1000 * 1000) = 0.000001 below.
    if (unit == 24) {
        lengthFactor = 100.0;
        areaFactor = 0.0001;
    } else if (unit == 25) {
        lengthFactor = 1000.0;
        areaFactor = 0.000001;
    }
    tolerance = AecGeTol::unitTolerance(unit);
}

bool getAreaStyleId(AcDbObjectId&) { return true; }

// Adds to `rings` without clearing it, which lets the recursion gather the whole tree in one
// array: first the zone's own spaces, then each child zone's. Spaces and zones that cannot be
// opened are left out.
void getAreaGroupRings(const AecDbZone* zone, AecGeRingArray& rings) {
    if (zone == nullptr) return;
    for (const AcDbObjectId& id : zone->attachedObjects()) {
        AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk) continue;
        AecGeProfile world;
        if (space->getWorldProfile(world) == Acad::eOk)
            for (const AecGeRing& ring : world.rings()) rings.push_back(ring);
    }
    for (const AcDbObjectId& id : zone->childZones()) {
        AcDbObjectPointer<AecDbZone> child(id, AcDb::kForRead);
        if (child.openStatus() == Acad::eOk) getAreaGroupRings(child, rings);
    }
}

void getSubAreaGroups(const AecDbZone* zone, AcDbObjectIdArray& ids) {
    if (zone == nullptr) return;
    for (const AcDbObjectId& id : zone->childZones()) {
        // A child is listed before its own children, and even if it cannot be opened; the starting
        // zone itself is not listed.
        ids.append(id);
        AcDbObjectPointer<AecDbZone> child(id, AcDb::kForRead);
        if (child.openStatus() == Acad::eOk && !child->childZones().empty()) getSubAreaGroups(child, ids);
    }
}

void splitAreaGroupRings(const AecDbZone* zone, AecGeRingArray& outlines, AecGeRingArray& holes) {
    AecGeRingArray rings;
    getAreaGroupRings(zone, rings);
    // The sign of the area tells the two apart: counter-clockwise rings are positive and become
    // outlines, and everything else, including a ring of area 0, goes to the holes.
    for (const AecGeRing& ring : rings) (ring.signedArea() > 0.0 ? outlines : holes).push_back(ring);
}

namespace {

// Depth first from the open zone itself; the match or null.
AcDbObjectId findZoneNamed(const AecDbZone* zone, const ACHAR* name) {
    if (::wcscasecmp(zone->name(), name) == 0) return zone->objectId();
    for (const AcDbObjectId& id : zone->childZones()) {
        AcDbObjectPointer<AecDbZone> child(id, AcDb::kForRead);
        if (child.openStatus() != Acad::eOk) continue;
        // A child's whole subtree is searched before the next child, so a match deep under the
        // first child wins over the second child itself.
        if (const AcDbObjectId found = findZoneNamed(child, name); !found.isNull()) return found;
    }
    return {};
}

}  // namespace

bool findAreaGroupByName(const ACHAR* name, AcDbObjectId rootId, AcDbObjectId& id) {
    // Cleared first, so the id is null on each path that returns false.
    id.setNull();
    if (name == nullptr) return false;
    AcDbObjectPointer<AecDbZone> root(rootId, AcDb::kForRead);
    if (root.openStatus() != Acad::eOk) return false;
    id = findZoneNamed(root, name);
    return !id.isNull();
}

// Names are added to what the list already holds. The result is true even when the database or the
// style dictionary is not available; the list is then left unchanged.
bool getAreaStyleNames(archStyleList& names) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return true;
    AcDbObjectId stylesId;
    {
        // The inner block closes the named objects dictionary before the style dictionary is
        // opened.
        AcDbObjectPointer<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForRead);
        if (named.openStatus() != Acad::eOk || named->getAt(kAecAreaStyles, stylesId) != Acad::eOk) return true;
    }
    AcDbObjectPointer<AcDbDictionary> styles(stylesId, AcDb::kForRead);
    if (styles.openStatus() != Acad::eOk) return true;
    std::unique_ptr<AcDbDictionaryIterator> it(styles->newIterator());
    for (; it != nullptr && !it->done(); it->next()) names.add(it->name());
    return true;
}

// The order is normal, elevation, vertex count, a point and bulge for each vertex, then the closed
// flag. readPolylineData reads in just this order, so a change here needs the same change there.
bool writePolylineData(const AcDbPolyline* polyline, AcDbDwgFiler* filer) {
    if (filer == nullptr || polyline == nullptr) return false;
    filer->writeVector3d(polyline->normal());
    filer->writeDouble(polyline->elevation());
    const unsigned int n = polyline->numVerts();
    filer->writeInt16(static_cast<Adesk::Int16>(n));
    for (unsigned int i = 0; i < n; ++i) {
        AcGePoint2d p;
        double bulge = 0.0;
        polyline->getPointAt(i, p);
        polyline->getBulgeAt(i, bulge);
        filer->writePoint2d(p);
        filer->writeDouble(bulge);
    }
    filer->writeBoolean(polyline->isClosed());
    // The single writes are not checked; the filer's status is asked once after the last one.
    return filer->filerStatus() == Acad::eOk;
}

bool readPolylineData(AcDbPolyline* polyline, AcDbDwgFiler* filer) {
    if (filer == nullptr || polyline == nullptr) return false;
    AcGeVector3d normal;
    double elevation = 0.0;
    Adesk::Int16 n = 0;
    if (filer->readVector3d(&normal) != Acad::eOk || filer->readDouble(&elevation) != Acad::eOk ||
        filer->readInt16(&n) != Acad::eOk || n < 0)
        return false;
    // The old vertices go as soon as the header is read. If a later read fails, the polyline is
    // left partly filled, so a caller must discard it, as readDividingCurve does.
    polyline->reset(Adesk::kFalse, 0);
    for (int i = 0; i < n; ++i) {
        AcGePoint2d p;
        double bulge = 0.0;
        if (filer->readPoint2d(&p) != Acad::eOk || filer->readDouble(&bulge) != Acad::eOk) return false;
        polyline->addVertexAt(static_cast<unsigned int>(i), p, bulge, -1.0, -1.0);
    }
    Adesk::Boolean closed = false;
    if (filer->readBoolean(&closed) != Acad::eOk) return false;
    // Set only after everything has been read, so a failed read leaves the old normal, elevation
    // and closed flag.
    polyline->setNormal(normal);
    polyline->setElevation(elevation);
    polyline->setClosed(closed);
    return true;
}

bool writeDividingCurve(const AcDbCurve* curve, int type, AcDbDwgFiler* filer) {
    if (filer == nullptr) return false;
    if (type == 0) {
        const AcDbLine* line = AcDbLine::cast(curve);
        if (line == nullptr) return false;
        filer->writeVector3d(line->normal());
        filer->writePoint3d(line->startPoint());
        filer->writePoint3d(line->endPoint());
        return filer->filerStatus() == Acad::eOk;
    }
    if (type == 1) return writePolylineData(AcDbPolyline::cast(curve), filer);
    if (type == 2) {
        const AcDbArc* arc = AcDbArc::cast(curve);
        if (arc == nullptr) return false;
        filer->writeVector3d(arc->normal());
        filer->writePoint3d(arc->center());
        filer->writeDouble(arc->radius());
        filer->writeDouble(arc->startAngle());
        filer->writeDouble(arc->endAngle());
        return filer->filerStatus() == Acad::eOk;
    }
    // Other kinds write nothing and count as success; readDividingCurve mirrors this by reading
    // nothing.
    return true;
}

// On success the caller owns the new curve. For a kind other than 0, 1 and 2 the result is true
// but the curve stays null, so test the pointer as well.
bool readDividingCurve(AcDbCurve*& curve, int type, AcDbDwgFiler* filer) {
    curve = nullptr;
    if (filer == nullptr) return false;
    if (type == 0) {
        AcGeVector3d normal;
        AcGePoint3d start, end;
        if (filer->readVector3d(&normal) != Acad::eOk || filer->readPoint3d(&start) != Acad::eOk ||
            filer->readPoint3d(&end) != Acad::eOk)
            return false;
        // Line and arc are created only after all their values have been read, so a failed read
        // has nothing to free.
        auto* line = new AcDbLine(start, end);
        line->setDatabaseDefaults();
        line->setNormal(normal);
        curve = line;
        return true;
    }
    if (type == 1) {
        auto* polyline = new AcDbPolyline();
        polyline->setDatabaseDefaults();
        // A polyline is filled while reading, so it must exist beforehand and be deleted on
        // failure.
        if (!readPolylineData(polyline, filer)) {
            delete polyline;
            return false;
        }
        curve = polyline;
        return true;
    }
    if (type == 2) {
        AcGeVector3d normal;
        AcGePoint3d center;
        double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
        if (filer->readVector3d(&normal) != Acad::eOk || filer->readPoint3d(&center) != Acad::eOk ||
            filer->readDouble(&radius) != Acad::eOk || filer->readDouble(&startAngle) != Acad::eOk ||
            filer->readDouble(&endAngle) != Acad::eOk)
            return false;
        auto* arc = new AcDbArc(center, normal, radius, startAngle, endAngle);
        arc->setDatabaseDefaults();
        curve = arc;
        return true;
    }
    return true;
}

// Draws vectors on the screen only; no entity is added to the drawing.
void drawRingTemporarily(const AecGeChain& chain) {
    constexpr int kComplementColor = -1;
    constexpr int kArcChords = 10;
    auto draw = [](const AcGePoint2d& from, const AcGePoint2d& to) {
        const ads_point a = {from.x, from.y, 0.0}, b = {to.x, to.y, 0.0};
        acedGrDraw(a, b, kComplementColor, 1);
    };
    for (const AecGeRingSeg& seg : chain.segments()) {
        if (!seg.isArc()) {
            draw(seg.startPoint(), seg.endPoint());
            continue;
        }
        AcGePoint2d from = seg.startPoint();
        for (int i = 1; i <= kArcChords; ++i) {
            // An arc becomes ten chords through the points at 0.1, 0.2 and so on. The last chord
            // takes the segment's exact end point, so rounding leaves no gap to the next segment.
            const AcGePoint2d to = i == kArcChords ? seg.endPoint() : seg.pointAt(static_cast<double>(i) / kArcChords);
            draw(from, to);
            from = to;
        }
    }
}

int selectEntityIds(const ACHAR* mode, const ACHAR* dxfNames, AcDbObjectIdArray& ids) {
    // A filter list of one entry: group code 0 is the entity type, so `dxfNames` is matched
    // against the type name.
    resbuf filter{};
    filter.restype = 0;
    filter.resval.rstring = const_cast<ACHAR*>(dxfNames);
    ads_name set = {0, 0};
    const int status = acedSSGet(mode, nullptr, nullptr, &filter, set);
    // On cancel or an empty selection there is no set to free, and `ids` is left as it was.
    if (status != RTNORM) return status;
    Adesk::Int32 count = 0;
    acedSSLength(set, &count);
    for (Adesk::Int32 i = 0; i < count; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
    }
    // AutoCAD allows only a limited number of open selection sets, so each must be given back.
    acedSSFree(set);
    return status;
}

int collectPartialSpaces(AcDbObjectIdArray& ids) {
    const int before = ids.length();
    if (selectEntityIds(L"X", L"ARCH_PARTIAL_SPACE", ids) != RTNORM) return 0;
    // Counts only what this call added: with 3 ids before and 8 after, the result is 5.
    return ids.length() - before;
}

int getPlanPoint(const ACHAR* prompt, AcGePoint2d& point) {
    resbuf osmode{};
    acedGetVar(L"OSMODE", &osmode);
    // The whole result buffer is kept, not just this number, because it is passed back unchanged
    // to restore the setting.
    const short remembered = osmode.resval.rint;
    resbuf off{};
    off.restype = RTSHORT;
    off.resval.rint = 0;
    // Object snap is turned off so that the picked point is not pulled to nearby geometry. If that
    // fails, no point is asked for.
    if (const int status = acedSetVar(L"OSMODE", &off); status != RTNORM) return status;
    ads_point picked = {0.0, 0.0, 0.0};
    const int status = acedGetPoint(nullptr, prompt, picked);
    if (status == RTNORM) point.set(picked[0], picked[1]);
    // Runs after a cancelled pick too, so the user's snap modes come back either way. If they were
    // 0, nothing has changed and there is nothing to restore.
    if (remembered != 0) acedSetVar(L"OSMODE", &osmode);
    return status;
}

bool isArchProxy(const AcDbEntity* entity) {
    const AcDbProxyEntity* proxy = AcDbProxyEntity::cast(entity);
    const ACHAR* original = proxy != nullptr ? proxy->originalDxfName() : nullptr;
    // Compares the first four characters only, so ARCH_PARTIAL_SPACE matches. An entity that is no
    // proxy has no original name here and gives false.
    return original != nullptr && std::wcsncmp(original, L"ARCH", 4) == 0;
}

std::vector<AcDbObjectId> blockRecordIds(AcDbDatabase* db) {
    std::vector<AcDbObjectId> ids;
    if (db == nullptr) return ids;
    AcDbObjectPointer<AcDbBlockTable> table(db->blockTableId(), AcDb::kForRead);
    if (table.openStatus() != Acad::eOk) return ids;
    AcDbBlockTableIterator* iterator = nullptr;
    table->newIterator(iterator);
    // The unique_ptr takes over the raw iterator and frees it at the end of the loop.
    for (std::unique_ptr<AcDbBlockTableIterator> blocks(iterator); blocks != nullptr && !blocks->done(); blocks->step())
        if (AcDbObjectId id; blocks->getRecordId(id) == Acad::eOk) ids.push_back(id);
    return ids;
}

// Ids are collected first and the containers closed, so no block table or block record is open or
// being iterated while its entities are erased.
void eraseArchProxies(AcDbDatabase* db) {
    for (const AcDbObjectId& blockId : blockRecordIds(db)) {
        std::vector<AcDbObjectId> ids;
        if (AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForRead); block.openStatus() == Acad::eOk)
            ids = block->entityIds();
        for (const AcDbObjectId& id : ids) {
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            // The write upgrade comes last, so entities that are not matching proxies are only
            // ever opened for read.
            if (entity.openStatus() == Acad::eOk && isArchProxy(entity) && entity->upgradeOpen() == Acad::eOk)
                entity->erase();
        }
    }
}
