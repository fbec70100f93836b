// Picking entities by point or handle (aced/picks.h).
#include "aced/picks.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCurve.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbSequenceEnd.h"
#include "aced/input.h"
#include "acedsysvar.h"
#include "acedtrans.h"
#include "ads_detail.h"
#include "geom_number.h"

namespace aced::picks {

namespace {

// Nested blocks deeper than this are not searched (a block that holds itself ends there).
constexpr int kMaxDepth = 16;
// The pick box when the view's variables cannot be read: 3 pixels of a view 9 units high on a
// screen 900 pixels high.
constexpr double kDefaultTolerance = 0.03;

// Removes the part of q - p that runs along the line and measures the rest, so depth along the
// view does not count. With q - p = (3,4,5) and direction (0,0,1), the dot product 5 leaves
// (3,4,0), a distance of 5. The direction must have length 1 or the part removed is wrong.
double offLine(const AcGePoint3d& q, const AcGePoint3d& p, const AcGeVector3d& unitDir) {
    const AcGeVector3d v = q - p;
    return (v - unitDir * v.dotProduct(unitDir)).length();
}

bool readReal(const ACHAR* name, double& value) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return false;
    switch (rb.restype) {
    case RTREAL: value = rb.resval.rreal; return true;
    case RTSHORT: value = rb.resval.rint; return true;
    case RTPOINT:
    // Of a point variable the y value is taken: for SCREENSIZE that is the height in pixels, which
    // goes with VIEWSIZE, the height of the view.
    case RT3DPOINT: value = rb.resval.rpoint[1]; return true;
    default: return false;
    }
}

// Remembers the answer for each layer, so a layer record is opened once however many entities lie
// on it. A layer switched off later is not noticed, which is why an instance should live only as
// long as one search or listing.
class LayerVisibility {
public:
    bool visible(const AcDbEntity* ent) {
        // Belongs to the single entity, so it is tested before the cache, which holds answers
        // about layers only.
        if (ent->visibility() == AcDb::kInvisible) return false;
        const AcDbObjectId layerId = ent->layerId();
        if (layerId.isNull()) return true;
        auto it = cache_.find(layerId);
        if (it != cache_.end()) return it->second;
        // A layer that cannot be opened counts as shown, as does a null layer id above, so its
        // entities can still be picked.
        bool shown = true;
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, layerId, AcDb::kForRead) == Acad::eOk) {
            shown = !layer->isOff() && !layer->isFrozen();
            layer->close();
        }
        cache_[layerId] = shown;
        return shown;
    }

private:
    std::map<AcDbObjectId, bool> cache_;
};

// The pick line in world coordinates.
struct PickLine {
    AcGePoint3d point;
    AcGeVector3d dir;  // unit
};

// Finds the entity nearest to one pick line. tryTop is called for each entity of the space in
// order; visit measures simple entities and descends into block references, and best_ carries the
// winner from call to call.
class Search {
public:
    Search(const PickLine& line, double tolerance, bool nested) : line_(line), tolerance_(tolerance), nested_(nested) {}

    // Tries an entity of the space; a later entity wins a tie.
    void tryTop(AcDbObjectId id) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return;
        std::optional<Hit> hit;
        // The local hit gathers the nearest piece of this entity, blocks included, before it
        // competes with best_. Visibility is not tested at this level; the callers pass ids from
        // pickableEntities, which has done so.
        visit(ent, id, AcGeMatrix3d::kIdentity, {}, 0, hit);
        ent->close();
        if (!hit || hit->distance > tolerance_) return;
        // Outside nested mode a piece found in a block stands for the whole reference. Its point
        // and distance are kept, while the matrix and containers go back to those of an entity
        // lying directly in the space.
        if (!nested_) {
            hit->entity = id;
            hit->toWorld = AcGeMatrix3d::kIdentity;
            hit->containers.clear();
        }
        // With distances 0.02, 0.01 and 0.01 the third entity wins, because an equal distance
        // replaces the earlier hit.
        if (!best_ || hit->distance <= best_->distance) best_ = std::move(hit);
    }

    std::optional<Hit>& best() { return best_; }

private:
    static void keep(std::optional<Hit>& best, Hit candidate) {
        if (!best || candidate.distance <= best->distance) best = std::move(candidate);
    }

    // The nearest point of ent (coordinates of its block, mapped to the world by toWorld).
    void visit(const AcDbEntity* ent, AcDbObjectId id, const AcGeMatrix3d& toWorld,
               const std::vector<AcDbObjectId>& containers, int depth, std::optional<Hit>& best) {
        // The pick line is carried into the entity's coordinates, since that is where its geometry
        // is defined. In a scaled block localDir no longer has length 1; it serves only as the
        // projection direction, not for measuring.
        const AcGeMatrix3d toLocal = toWorld.inverse();
        const AcGePoint3d localPoint = toLocal * line_.point;
        AcGeVector3d localDir = line_.dir;
        localDir.transformBy(toLocal);

        // A reference has no distance of its own; it is hit only through its contents or
        // attributes.
        if (const auto* ref = AcDbBlockReference::cast(ent)) {
            visitReference(ref, id, toWorld, containers, depth, best);
            return;
        }
        std::optional<AcGePoint3d> local;
        if (const auto* curve = AcDbCurve::cast(ent)) {
            AcGePoint3d q;
            if (curve->getClosestPointTo(localPoint, localDir, q) == Acad::eOk) local = q;
        }
        // For entities that are not curves, and curves that give no closest point, the extents
        // stand in. Clamping keeps a point inside the box as it is: with a box from (0,0) to
        // (10,2), (4,1) is at distance 0, while (12,1) moves to (10,1), 2 away.
        if (!local) {
            AcDbExtents ext;
            if (ent->getGeomExtents(ext) != Acad::eOk) return;
            const AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
            local = AcGePoint3d(std::clamp(localPoint.x, lo.x, hi.x), std::clamp(localPoint.y, lo.y, hi.y),
                                std::clamp(localPoint.z, lo.z, hi.z));
        }
        Hit hit;
        hit.entity = id;
        hit.point = toWorld * *local;
        // Measured in the world so that hits at different scales compare: in a block scaled by 10,
        // a gap of 0.01 counts as 0.1.
        hit.distance = offLine(hit.point, line_.point, line_.dir);
        hit.toWorld = toWorld;
        hit.containers = containers;
        if (nested_) hit.entity = vertexAt(ent, id, *local);
        keep(best, std::move(hit));
    }

    void visitReference(const AcDbBlockReference* ref, AcDbObjectId id, const AcGeMatrix3d& toWorld,
                        const std::vector<AcDbObjectId>& containers, int depth, std::optional<Hit>& best) {
        // Top-level references have depth 0, so depths 0 to 15 are opened and a reference at depth
        // 16 is ignored.
        if (depth >= kMaxDepth) return;
        // The containers run from the innermost outwards: a line in B, which is inserted in A,
        // gets B's reference first and then A's.
        std::vector<AcDbObjectId> inner{id};
        inner.insert(inner.end(), containers.begin(), containers.end());
        // The block's own transform applies first and the surrounding ones after it; swapping the
        // factors would misplace nested blocks.
        const AcGeMatrix3d blockToWorld = toWorld * ref->blockTransform();
        AcDbBlockTableRecord* btr = nullptr;
        if (acdbOpenObject(btr, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
            const std::vector<AcDbObjectId> ids = btr->entityIds();
            btr->close();
            for (AcDbObjectId childId : ids) {
                if (childId.isErased()) continue;
                AcDbEntity* child = nullptr;
                if (acdbOpenAcDbEntity(child, childId, AcDb::kForRead) != Acad::eOk) continue;
                // Attribute definitions show only in the block itself.
                if (AcDbAttributeDefinition::cast(child) == nullptr && layers_.visible(child))
                    visit(child, childId, blockToWorld, inner, depth + 1, best);
                child->close();
            }
        }
        // The attributes lie in the reference's own space.
        AcDbObjectIdArray parts;
        AcDbObjectId seqend;
        if (acdbGetComplexEntityParts(ref, parts, seqend) != Acad::eOk) return;
        for (AcDbObjectId partId : parts) {
            if (partId.isErased()) continue;
            AcDbEntity* attr = nullptr;
            if (acdbOpenAcDbEntity(attr, partId, AcDb::kForRead) != Acad::eOk) continue;
            // The reference is among an attribute's containers too, so a nested pick can tell
            // where the attribute belongs.
            if (layers_.visible(attr)) visit(attr, partId, toWorld, inner, depth + 1, best);
            attr->close();
        }
    }

    // For nested picks of old-style polylines: the vertex that starts the segment at the point.
    static AcDbObjectId vertexAt(const AcDbEntity* ent, AcDbObjectId id, const AcGePoint3d& localPoint) {
        if (AcDb2dPolyline::cast(ent) == nullptr && AcDb3dPolyline::cast(ent) == nullptr) return id;
        double param = 0.0;
        if (AcDbCurve::cast(ent)->getParamAtPoint(localPoint, param) != Acad::eOk) return id;
        AcDbObjectIdArray parts;
        AcDbObjectId seqend;
        if (acdbGetComplexEntityParts(ent, parts, seqend) != Acad::eOk) return id;
        // Erased vertices must not take up a place, or the parameter would point at the wrong one.
        std::vector<AcDbObjectId> live;
        for (AcDbObjectId p : parts)
            if (!p.isErased()) live.push_back(p);
        if (live.empty()) return id;
        // Whole parameters fall on vertices, so 2.4 lies on the segment starting at index 2. The
        // small addition lifts a value such as 1.9999999999 to 2, and the limit below keeps the
        // end of a closed polyline, 4 with four vertices, at the last index, 3.
        const auto index = static_cast<std::size_t>(std::max(0.0, std::floor(param + 1e-9)));
        return live[std::min(index, live.size() - 1)];
    }

    PickLine line_;
    double tolerance_;
    bool nested_;
    LayerVisibility layers_;
    std::optional<Hit> best_;
};

}  // namespace

bool looksLikeHandleToken(std::wstring_view token) {
    if (token.size() < 2 || token.front() != L'#') return false;
    for (wchar_t c : token.substr(1))
        if (!std::iswxdigit(static_cast<wint_t>(c))) return false;
    return true;
}

std::optional<AcDbObjectId> entityOfHandleToken(std::wstring_view token) {
    // At most 17 characters: the # and the 16 hex digits that a 64-bit handle can have.
    if (!looksLikeHandleToken(token) || token.size() > 17) return std::nullopt;
    AcDbDatabase* db = ads::workingDb();
    if (db == nullptr) return std::nullopt;
    const std::wstring hex(token.substr(1));
    const AcDbHandle handle(hex.c_str());
    AcDbObjectId id;
    // The false asks for an existing id only, so an unknown handle does not create one.
    if (handle.isNull() || db->getAcDbObjectId(id, false, handle) != Acad::eOk) return std::nullopt;
    if (id.isNull() || !id.isValid() || id.isErased()) return std::nullopt;
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
    // A handle can also name a layer or another object that is no entity; those are turned down.
    const bool entity = AcDbEntity::cast(obj) != nullptr;
    obj->close();
    if (!entity) return std::nullopt;
    return id;
}

// Returns a UCS point whichever prefix is used: @ makes the numbers an offset from the last point,
// and * after it or alone takes them as world values.
std::optional<AcGePoint3d> parsePoint(std::wstring_view text) {
    text = detail::trimBlanks(text);
    const bool relative = !text.empty() && text.front() == L'@';
    if (relative) text.remove_prefix(1);
    const bool world = !text.empty() && text.front() == L'*';
    if (world) text.remove_prefix(1);
    double xyz[3] = {0.0, 0.0, 0.0};
    int count = 0;
    std::size_t pos = 0;
    while (count < 3) {
        const std::size_t comma = text.find(L',', pos);
        const auto value = detail::parseNumber(text.substr(pos, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - pos));
        if (!value) return std::nullopt;
        xyz[count++] = *value;
        if (comma == std::wstring_view::npos) break;
        pos = comma + 1;
        // Reached with a third comma, so "1,2,3,4" is refused. "1,2" ends with count 2 and z stays
        // 0, while a lone "5" fails the check after the loop.
        if (count == 3) return std::nullopt;
    }
    if (count < 2) return std::nullopt;
    const AcGeMatrix3d ucs = currentUcs();
    const AcGeMatrix3d toUcs = ucs.inverse();
    AcGeVector3d offset(xyz[0], xyz[1], xyz[2]);
    if (relative) {
        if (world) offset.transformBy(toUcs);
        // The last point is stored in the world and must be converted before adding. With an
        // unrotated UCS at (10,0,0) and a last point of (12,0,0), "@1,1" gives (2,0,0) + (1,1,0) =
        // (3,1,0).
        return toUcs * input::lastPoint() + offset;
    }
    const AcGePoint3d point(xyz[0], xyz[1], xyz[2]);
    return world ? toUcs * point : point;
}

double pickTolerance() {
    double pickbox = 0.0, viewsize = 0.0, screen = 0.0;
    if (!readReal(L"PICKBOX", pickbox) || !readReal(L"VIEWSIZE", viewsize) || !readReal(L"SCREENSIZE", screen) ||
        screen <= 0.0 || viewsize <= 0.0)
        return kDefaultTolerance;
    // Converts pixels to drawing units: a box of 5 in a view 180 high on 900 pixels gives 5 * 180
    // / 900 = 1. A box of 0 is treated as one pixel, here 0.2, so picking stays possible.
    return std::max(pickbox, 1.0) * viewsize / screen;
}

// Keeps the order of the space, on which the tie rule of Search depends. Entities on locked layers
// are included; only erased, invisible, off and frozen ones drop out.
std::vector<AcDbObjectId> pickableEntities(AcDbDatabase* db) {
    std::vector<AcDbObjectId> out;
    if (db == nullptr) return out;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    LayerVisibility layers;
    for (AcDbObjectId id : ids) {
        if (id.isErased()) continue;
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) continue;
        if (layers.visible(ent)) out.push_back(id);
        ent->close();
    }
    return out;
}

namespace {

// The pick line through the UCS point along the UCS z axis, in world coordinates.
std::optional<PickLine> pickLineAt(const AcGePoint3d& ucsPoint) {
    const AcGeMatrix3d ucs = currentUcs();
    PickLine line{ucs * ucsPoint, AcGeVector3d(0.0, 0.0, 1.0)};
    line.dir.transformBy(ucs);
    const double length = line.dir.length();
    // A direction without length cannot be scaled to 1, so there is no line and the pick finds
    // nothing.
    if (length <= 0.0) return std::nullopt;
    line.dir = line.dir * (1.0 / length);
    return line;
}

}  // namespace

std::optional<Hit> entityAt(const AcGePoint3d& ucsPoint, bool nested) {
    const std::optional<PickLine> line = pickLineAt(ucsPoint);
    if (!line) return std::nullopt;
    Search search(*line, pickTolerance(), nested);
    for (AcDbObjectId id : pickableEntities(ads::workingDb())) search.tryTop(id);
    return search.best();
}

std::vector<AcDbObjectId> entitiesAt(const AcGePoint3d& ucsPoint) {
    std::vector<AcDbObjectId> hits;
    const std::optional<PickLine> line = pickLineAt(ucsPoint);
    if (!line) return hits;
    const double tolerance = pickTolerance();
    for (AcDbObjectId id : pickableEntities(ads::workingDb())) {
        // A fresh Search for each entity keeps them from competing: three lines crossing at the
        // point give three ids, where entityAt returns only the last.
        Search search(*line, tolerance, false);
        search.tryTop(id);
        if (search.best()) hits.push_back(id);
    }
    return hits;
}

std::optional<UcsBox> ucsExtents(AcDbObjectId entity) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, entity, AcDb::kForRead) != Acad::eOk) return std::nullopt;
    AcDbExtents ext;
    const Acad::ErrorStatus es = ent->getGeomExtents(ext);
    ent->close();
    if (es != Acad::eOk) return std::nullopt;
    const AcGeMatrix3d toUcs = currentUcs().inverse();
    const AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    AcDbExtents box;
    // The bits of i choose the corner: 5 takes high x, low y and high z. All eight are needed once
    // the UCS is turned: at 45 degrees about z, the square from (0,0) to (1,1) spans y from -0.707
    // to 0.707, yet its low and high corners both land on y = 0.
    for (int i = 0; i < 8; ++i)
        box.addPoint(toUcs * AcGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    return UcsBox{box.minPoint(), box.maxPoint()};
}

std::optional<AcGePoint3d> representativePoint(AcDbObjectId entity) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, entity, AcDb::kForRead) != Acad::eOk) return std::nullopt;
    std::optional<AcGePoint3d> point;
    AcGePoint3d start;
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    AcDbExtents ext;
    // Tries the start of a curve, then the first grip, then the middle of the extents, so a curve
    // with no start point still gets an answer from its grips. The result is not converted to the
    // UCS.
    if (const auto* curve = AcDbCurve::cast(ent); curve != nullptr && curve->getStartPoint(start) == Acad::eOk)
        point = start;
    else if (ent->getGripPoints(grips, modes, ids) == Acad::eOk && grips.length() > 0)
        point = grips[0];
    else if (ent->getGeomExtents(ext) == Acad::eOk)
        point = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
    ent->close();
    return point;
}

}  // namespace aced::picks
