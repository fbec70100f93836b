// The room finder's records, its entry points, and the walls' plan outlines turned into edges.
#include "FindRooms.h"

#include <cmath>
#include <new>
#include <vector>

#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "AcGeCircArc2d.h"
#include "AcGeContext.h"
#include "AcGeCurve3d.h"
#include "AcGeLine2d.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecGe.h"
#include "ArchDbDispRepWallWrap.h"
#include "ZUB_CArc.h"
#include "ZubRegion.h"
#include "FindRoomsDetail.h"
#include "afxmsgbox.h"
#include "detail/ZubTolerance.h"
#include "libloaderapi.h"
#include "winresource.h"

// ---- Records --------------------------------------------------------------------------------

WallEdge::WallEdge(const WallEdge* other)
    : m_seg(other->m_seg), m_idWall(other->m_idWall), m_dLevel(other->m_dLevel), m_ptOnArc(other->m_ptOnArc),
      m_bArc(other->m_bArc) {}

WallStruct::WallStruct() : m_pEdges(new CObArray) {}

// The record only borrows its edges: findRoomBoundaries puts the same pointers into its common
// edge list. Just the array is freed here, or the edges would be deleted twice.
WallStruct::~WallStruct() {
    m_pEdges->RemoveAll();
    delete m_pEdges;
}

Massing::~Massing() {
    if (m_bOwned) delete m_pRing;
}

RoomBoundary::RoomBoundary() : m_pMassings(new CObArray) {}

RoomBoundary::~RoomBoundary() {
    // A cut-out attached to the boundary hands its ring to no one else: it goes with the record.
    for (INT_PTR i = 0; m_pMassings != nullptr && i < m_pMassings->GetSize(); ++i)
        static_cast<Massing*>(m_pMassings->GetAt(i))->m_bOwned = true;
    for (CObArray* list : {m_pEdges, m_pMassings}) {
        if (list == nullptr) continue;
        // Both lists own their entries. They are deleted as CObject, whose virtual destructor
        // reaches the real class, and a Massing then frees its ring because of the flag set above.
        for (INT_PTR i = 0; i < list->GetSize(); ++i) delete list->GetAt(i);
        delete list;
    }
    if (m_bOwnsRing) delete m_pRing;
}

namespace {

// The count is kept beside the list and decides the range. An index outside it answers -1, which
// is no position in the room array, so callers must stay below the count before using the result
// as one.
int entryAt(const AcArray<int>& list, int count, int k) { return k < 0 || k >= count ? -1 : list[k]; }

bool listHas(const AcArray<int>& list, int count, int index) { return count != 0 && list.contains(index); }

// Removes one occurrence and lowers the count only when something was found, so list and count
// stay in step. An index entered twice is still listed after one removal.
void removeFrom(AcArray<int>& list, int& count, int index) {
    if (count != 0 && list.remove(index)) --count;
}

}  // namespace

void RoomBoundary::addContains(int index) {
    m_aContains.append(index);
    ++m_iContainsCount;
}
void RoomBoundary::addIsContained(int index) {
    m_aIsContained.append(index);
    ++m_iIsContainedCount;
}
int RoomBoundary::getContainsAt(int k) const { return entryAt(m_aContains, m_iContainsCount, k); }
int RoomBoundary::getIsContainedAt(int k) const { return entryAt(m_aIsContained, m_iIsContainedCount, k); }
bool RoomBoundary::checkContains(int index) const { return listHas(m_aContains, m_iContainsCount, index); }
bool RoomBoundary::checkIsContained(int index) const { return listHas(m_aIsContained, m_iIsContainedCount, index); }
void RoomBoundary::removeContains(int index) { removeFrom(m_aContains, m_iContainsCount, index); }
void RoomBoundary::removeIsContained(int index) { removeFrom(m_aIsContained, m_iIsContainedCount, index); }
// Turns a contained boundary into a hole to cut out. An index that is not in the contains list is
// ignored, so a second call with the same index does not enter the hole twice unless it was listed
// twice.
void RoomBoundary::moveFromContainsToSubtraction(int index) {
    if (!checkContains(index)) return;
    removeContains(index);
    m_aSubtraction.append(index);
    ++m_iSubtractionCount;
}
int RoomBoundary::getSubtractionAt(int k) const { return entryAt(m_aSubtraction, m_iSubtractionCount, k); }
void RoomBoundary::removeSubtraction(int index) {
    if (m_aSubtraction.remove(index)) --m_iSubtractionCount;
}

namespace {

// Works on a copy, so the stored ring keeps its own direction. A negative signed area means
// clockwise; a ring of area 0 is left as it runs.
AecGeRing counterClockwise(const AecGeRing& ring) {
    AecGeRing copy = ring;
    if (copy.signedArea() < 0.0) copy.reverse();
    return copy;
}

// The caller owns the new polyline, which is in no database yet. Only the start point of each
// segment becomes a vertex: closing the polyline supplies the way back from the last vertex to the
// first.
AcDbPolyline* createPolylineFromRing(const AecGeRing* ring) {
    if (ring == nullptr) return nullptr;
    auto* polyline = new AcDbPolyline;
    unsigned int i = 0;
    for (const AecGeRingSeg& seg : ring->segments()) polyline->addVertexAt(i++, seg.startPoint(), seg.bulge(), -1.0, -1.0);
    polyline->setClosed(Adesk::kTrue);
    return polyline;
}

// Appends a new line (bulge below the tolerance) or arc at z 0 per ring segment, for the caller.
int appendCurvesFromRing(AcDbVoidPtrArray& curves, const AecGeRing* ring) {
    if (ring == nullptr) return 1;
    for (const AecGeRingSeg& seg : ring->segments()) {
        const AcGePoint2d s = seg.startPoint(), e = seg.endPoint();
        // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle and 0 a
        // straight line. A line has no centre or finite radius, hence the test before the arc is
        // computed.
        if (std::fabs(seg.bulge()) < zub::detail::kTolerance) {
            curves.append(new AcDbLine(AcGePoint3d(s.x, s.y, 0.0), AcGePoint3d(e.x, e.y, 0.0)));
            continue;
        }
        const ZUB_CArc arc(ZUB_CPoint3D(s.x, s.y, 0.0, 1e-12), ZUB_CPoint3D(e.x, e.y, 0.0, 1e-12), seg.bulge());
        const ZUB_CPoint3D centre = arc.GetPoint();
        curves.append(new AcDbArc(AcGePoint3d(centre.GetX(), centre.GetY(), 0.0), arc.GetRadius(), arc.GetStartAngle(),
                                  arc.GetEndAngle()));
    }
    return 1;
}

// A new region of the ring in `region`: 1 when made; 0 when not, with `region` left empty or, when
// the platform gave it up, null. The curves go with the attempt. The ring is walked
// counterclockwise: a region takes its normal from its loop's direction, and regions of opposite
// normals do not subtract from each other.
int regionFromRing(const AecGeRing* ring, AcDbRegion*& region) {
    AcDbVoidPtrArray curves;
    if (ring != nullptr) {
        const AecGeRing forward = counterClockwise(*ring);
        appendCurvesFromRing(curves, &forward);
    }
    region = new AcDbRegion;
    const int made = createRegion(region, curves);
    // Curves left behind when no region could be made are still ours.
    for (int i = 0; i < curves.length(); ++i) delete static_cast<AcDbEntity*>(curves[i]);
    return made;
}

}  // namespace

// The caller owns the region. Besides building it, the call changes the record: walls of the holes
// that were cut move from m_aWallIds to m_aCutOutIds. When the outline itself gives no region the
// result may be an empty one, since only null ends the work early.
AcDbRegion* RoomBoundary::createAcDbRegion(CRoomObArray* rooms) {
    AcDbRegion* region = nullptr;
    regionFromRing(m_pRing, region);
    if (region == nullptr) return nullptr;
    AcArray<AcDbObjectId> holeWalls;
    // Cuts one ring out of the region. A ring that makes no region is left out and reported as
    // false; the hole may then be null or an empty object, and deleting either is fine.
    auto subtract = [&](const AecGeRing* ring) {
        AcDbRegion* hole = nullptr;
        if (regionFromRing(ring, hole) != 1) {
            delete hole;
            return false;
        }
        region->booleanOper(AcDb::kBoolSubtract, hole);
        delete hole;
        return true;
    };
    for (int k = 0; k < m_iSubtractionCount; ++k) {
        const RoomBoundary* hole = rooms->boundaryAt(getSubtractionAt(k));
        // A hole that was not cut keeps its walls out of the list too, so they remain walls of
        // this room.
        if (!subtract(hole->m_pRing)) continue;
        // A hole that is no finished room has not listed its walls: they are those of its edges.
        auto collect = [&](const AcDbObjectId& id) {
            if (!holeWalls.contains(id)) holeWalls.append(id);
        };
        for (int i = 0; i < hole->m_aWallIds.length(); ++i) collect(hole->m_aWallIds[i]);
        for (INT_PTR i = 0; hole->m_pEdges != nullptr && i < hole->m_pEdges->GetSize(); ++i)
            collect(wessic::edgeAt(hole->m_pEdges, i)->m_idWall);
    }
    // Mass cut-outs change only the shape. They add no wall ids, and one that fails is passed
    // over.
    for (INT_PTR k = 0; k < m_pMassings->GetSize(); ++k) subtract(static_cast<Massing*>(m_pMassings->GetAt(k))->m_pRing);
    m_aCutOutIds.append(holeWalls);
    for (int i = 0; i < m_aCutOutIds.length(); ++i) m_aWallIds.remove(m_aCutOutIds[i]);
    return region;
}

// The net outline as a profile the caller owns, or null without an outer ring. The holes are
// gathered in one profile and subtracted in a single step. The call also prunes the record: holes
// and masses whose ring is missing or empty are dropped from it for good.
AecGeProfile* RoomBoundary::createProfile(CRoomObArray* rooms) {
    if (m_pRing == nullptr) return nullptr;
    auto* profile = new AecGeProfile(counterClockwise(*m_pRing));
    AecGeProfile holes;
    // Runs backwards because removal shifts the later entries down. With holes 4, 7, 9 and an
    // empty ring for 7, removal at k = 1 leaves 4, 9 and the next step still sees 4. After this
    // loop each remaining hole has a ring that can be dereferenced.
    for (int k = m_iSubtractionCount - 1; k >= 0; --k) {
        const RoomBoundary* hole = rooms->boundaryAt(getSubtractionAt(k));
        if (hole->m_pRing == nullptr || hole->m_pRing->isEmpty()) removeSubtraction(getSubtractionAt(k));
    }
    for (int k = 0; k < m_iSubtractionCount; ++k) holes.appendRing(counterClockwise(*rooms->boundaryAt(getSubtractionAt(k))->m_pRing));
    for (INT_PTR k = m_pMassings->GetSize() - 1; k >= 0; --k) {
        auto* m = static_cast<Massing*>(m_pMassings->GetAt(k));
        if (m->m_pRing == nullptr || m->m_pRing->isEmpty()) {
            delete m;
            m_pMassings->RemoveAt(k);
            // The separate count has to follow the array, as the sum below decides by it whether
            // there is anything to subtract.
            --m_iMassingCount;
        }
    }
    for (INT_PTR k = 0; k < m_pMassings->GetSize(); ++k)
        holes.appendRing(counterClockwise(*static_cast<Massing*>(m_pMassings->GetAt(k))->m_pRing));
    if (m_iSubtractionCount + m_iMassingCount < 1) return profile;
    // The subtraction gives a separate profile, so the uncut one is released here and the result
    // goes to the caller as it came.
    AecGeProfile* net = profile->subtract(holes, AecGeTol::booleanTolerance(0.001));
    delete profile;
    return net;
}

// Returns a new space that has not been added to a database; the caller owns it. Without an outer
// ring there is no profile and therefore no space. Going through createProfile also drops empty
// cut-outs from the record.
AecDbSpace* RoomBoundary::createAecDbSpace(CRoomObArray* rooms) {
    AecGeProfile* profile = createProfile(rooms);
    if (profile == nullptr) return nullptr;
    auto* space = new AecDbSpace;
    space->setProfile(*profile);
    delete profile;
    space->setHeightOf(AecDbSpace::kSpaceHeight, 2.0);
    space->setHeightOf(AecDbSpace::kHeightAboveCeiling, 0.0);
    space->setHeightOf(AecDbSpace::kFloorThickness, 0.2);
    space->setHeightOf(AecDbSpace::kCeilingThickness, 0.0);
    return space;
}

// Gives 0 and a null outline when there is no ring, and then leaves `holes` alone. Otherwise the
// hole polylines are appended to what `holes` already contains, and the caller owns them all.
// Rings are drawn in their stored direction, not turned counterclockwise as for a profile.
int RoomBoundary::createAcDbPolylines(CRoomObArray* rooms, AcDbPolyline*& outline, AcArray<void*>& holes) {
    outline = createPolylineFromRing(m_pRing);
    if (outline == nullptr) return 0;
    for (int k = 0; k < m_iSubtractionCount; ++k)
        if (AcDbPolyline* hole = createPolylineFromRing(rooms->boundaryAt(getSubtractionAt(k))->m_pRing)) holes.append(hole);
    for (INT_PTR k = 0; k < m_pMassings->GetSize(); ++k)
        if (AcDbPolyline* hole = createPolylineFromRing(static_cast<Massing*>(m_pMassings->GetAt(k))->m_pRing))
            holes.append(hole);
    return 1;
}

// The array owns its boundaries, so pointers into a record or its ring end with it.
// getOutermostRing copies its ring for this reason.
CRoomObArray::~CRoomObArray() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
}

// Counts boundaries for which a space was made, whether or not the space was used later.
// getRoomFinishedCount below counts by the tracing result instead, so the two can differ.
int CRoomObArray::getRoomCount() const {
    int count = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (const RoomBoundary* b = boundaryAt(static_cast<int>(i)); b != nullptr && b->m_bSpaceCreated) ++count;
    return count;
}

int CRoomObArray::getRoomFinishedCount() const {
    int count = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (const RoomBoundary* b = boundaryAt(static_cast<int>(i)); b != nullptr && b->m_bFinished && b->m_bIsRoom) ++count;
    return count;
}

// The first match in array order, not the largest room. A room listed as contained in one other
// boundary still qualifies; from two on it is passed over. The answer is -1 when none fits.
int CRoomObArray::getOutermostRoom() const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (const RoomBoundary* b = boundaryAt(static_cast<int>(i));
            b != nullptr && b->m_bFinished && b->m_bIsRoom && b->m_iIsContainedCount <= 1)
            return static_cast<int>(i);
    return -1;
}

// Erases the spaces that were made but never marked as used. The records keep their id and flags,
// so getRoomCount still counts them. A space that cannot be opened for write is skipped and the
// rest are still handled.
void CRoomObArray::deleteUnusedSpaces() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const RoomBoundary* b = boundaryAt(static_cast<int>(i));
        if (b == nullptr || !b->m_bSpaceCreated || b->m_bSpaceUsed) continue;
        AecDbSpace* space = nullptr;
        if (aecOpenObject(space, b->m_idSpace, AcDb::kForWrite) != Acad::eOk) continue;
        space->erase();
        space->close();
    }
}

// ---- Module-wide settings, texts and the progress meter ---------------------------------------

namespace wessic {

// One state for the whole module, made on first use. The wall entry points write their settings
// here before a run, and the values stay until the next writer.
FinderState& finderState() {
    static FinderState state;
    return state;
}

namespace {

// The outside user-interface module while a meter runs: looked up once when the meter starts
// (the finder moves the meter at every step of its trace), released when it ends. Meters nest
// (the island test traces inside the island meter): the innermost moves.
struct MeterModule {
    HMODULE module = nullptr;
    // Null when the module or its entry point is missing; moving the meter then does nothing and
    // answers 0.
    int (*position)(int) = nullptr;
    bool owned = false;  // looked up by this meter, released when it ends
};

// Used as a stack: starting a meter pushes, restoreStatusBar pops, so each start needs its
// matching restore.
std::vector<MeterModule>& meterModules() {
    static std::vector<MeterModule> meters;
    return meters;
}

}  // namespace

CString finderText(unsigned int number) {
    CString text;
    const wchar_t* buffer = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself instead of
    // copying it. That text need not end in a null character, so the string is built from the
    // returned length. A missing text gives length 0 and an empty string.
    const int length = LoadStringW(moduleInstance(), number, reinterpret_cast<LPWSTR>(&buffer), 0);
    if (length > 0) text = CString(buffer, length);
    return text;
}

namespace {

// Starts a meter; `label` is asked only when the module is there. A meter started inside another
// uses the module the outer one looked up (the island test traces once per boundary inside the
// island meter, and a lookup searches the module folders).
template <class Label>
int startMeter(Label&& label, int lower, int upper) {
    auto& meters = meterModules();
    MeterModule meter;
    if (!meters.empty()) {
        // The copy takes over the module handle and the position function but not the duty to
        // release. Otherwise the inner meter would free the module while the outer one still calls
        // into it.
        meter = meters.back();
        meter.owned = false;
    } else {
        meter.module = LoadLibraryW(L"Wessic.arx");
        meter.owned = true;
        if (meter.module != nullptr)
            meter.position =
                reinterpret_cast<int (*)(int)>(GetProcAddress(meter.module, "ArchSetStatusBarProgressMeterPosAutoCAD"));
    }
    // Stays -1 when the module or its start function is missing; otherwise the answer is whatever
    // the start function returns.
    int answer = -1;
    if (meter.module != nullptr) {
        auto start = reinterpret_cast<int (*)(const wchar_t*, int, int)>(
            GetProcAddress(meter.module, "ArchSetStatusBarProgressMeterAutoCAD"));
        if (start != nullptr) answer = start(static_cast<const wchar_t*>(CString(label())), lower, upper);
    }
    // Pushed even when the module was not found, so that the matching restoreStatusBar removes
    // this entry and not that of an outer meter.
    meters.push_back(meter);
    return answer;
}

}  // namespace

int setStatusBarProgressMeter(const CString& label, int lower, int upper) {
    return startMeter([&] { return label; }, lower, upper);
}

// Hands over the number rather than the text, so the resource is read only once the start function
// is known to exist.
int startFinderMeter(unsigned int textNumber, int lower, int upper) {
    return startMeter([&] { return finderText(textNumber); }, lower, upper);
}

int setStatusBarProgressMeterPos(int position) {
    const auto& meters = meterModules();
    return !meters.empty() && meters.back().position != nullptr ? meters.back().position(position) : 0;
}

// Ends the innermost meter; without one it does nothing. The entry is copied before the pop
// because the module handle is still needed for the restore call.
void restoreStatusBar() {
    auto& meters = meterModules();
    if (meters.empty()) return;
    const MeterModule meter = meters.back();
    meters.pop_back();
    if (meter.module == nullptr) return;
    if (auto restore = reinterpret_cast<int (*)()>(GetProcAddress(meter.module, "ArchRestoreStatusBarAutoCAD")))
        restore();
    // Comes after the restore call, whose code lives in the module. Only the meter that loaded the
    // module gives it up.
    if (meter.owned) FreeLibrary(meter.module);
}

}  // namespace wessic

// ---- Walls into edges -----------------------------------------------------------------------

namespace {

using namespace wessic;

// Joins collinear edges of one wall that touch end to end.
void mergeCollinearEdges(CObArray* edges) {
    // Collinearity and the point comparisons below use the global tolerance, not the tolerance of
    // the search.
    const AcGeTol& gtol = AcGeContext::gTol;
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        bool again = true;
        while (again) {
            again = false;
            bool absorbed = false, apart = false;
            WallEdge* a = edgeAt(edges, i);
            for (INT_PTR j = i + 1; j < edges->GetSize();) {
                WallEdge* b = edgeAt(edges, j);
                if (!a->m_seg.isColinearTo(b->m_seg, gtol)) {
                    ++j;
                    continue;
                }
                // Read anew for each candidate, because `a` changes whenever it absorbs one.
                const AcGePoint2d sa = a->m_seg.startPoint(), ea = a->m_seg.endPoint();
                const AcGePoint2d sb = b->m_seg.startPoint(), eb = b->m_seg.endPoint();
                // Four ways to touch, each keeping the direction of `a`. With a from (0,0) to
                // (2,0) and b from (5,0) to (2,0) the two ends meet, so a becomes (0,0) to (5,0)
                // although b runs the other way.
                if (ea == sb) a->m_seg.set(sa, eb);
                else if (ea == eb) a->m_seg.set(sa, sb);
                else if (sa == eb) a->m_seg.set(sb, ea);
                else if (sa == sb) a->m_seg.set(eb, ea);
                else {
                    apart = true;
                    ++j;
                    continue;
                }
                delete b;
                // The next edge slides into position j, so j is not advanced here.
                edges->RemoveAt(j);
                absorbed = true;
            }
            // An edge that lay apart may touch now that `a` has changed. For a = 0 to 1 on the x
            // axis, then 2 to 3, then 1 to 2, the first round takes only the last one and the
            // second round takes 2 to 3. It ends once a round absorbs nothing or leaves no
            // collinear edge apart.
            again = absorbed && apart;
        }
    }
}

double radiusAt(const AcGePoint2d& p, const AcGePoint2d& centre) { return p.distanceTo(centre); }

// Curved walls: runs of edges on the baseline's circle become one arc edge.
void arcPassA(CObArray* edges, const AcGePoint2d& centre, double tol) {
    // Edges are only marked in this pass, never removed, so the count and the indexes hold to its
    // end.
    const INT_PTR n = edges->GetSize();
    INT_PTR pos = 0;
    while (pos < n) {
        WallEdge* first = edgeAt(edges, pos);
        // When a run would begin with exactly two edges left in the list, the pass ends and both
        // stay straight.
        if (pos == n - 2) {
            first->m_bArc = false;
            return;
        }
        const double r = radiusAt(first->m_seg.startPoint(), centre);
        const AcGePoint2d runStart = first->m_seg.startPoint();
        AcGePoint2d runEnd = first->m_seg.endPoint();
        INT_PTR last = pos;
        for (INT_PTR j = pos + 1; j < n; ++j) {
            WallEdge* e = edgeAt(edges, j);
            // A run goes on while the next edge starts where the run ends and both its points lie
            // at the first point's distance from the centre, within the tolerance.
            if (!(e->m_seg.startPoint() == runEnd) || std::fabs(radiusAt(e->m_seg.startPoint(), centre) - r) > tol ||
                std::fabs(radiusAt(e->m_seg.endPoint(), centre) - r) > tol)
                break;
            // Marks the edge as absorbed by the head of the run; createWallEdges deletes it later.
            e->m_bUsed = true;
            runEnd = e->m_seg.endPoint();
            last = j;
        }
        if (last > pos) {
            first->m_bArc = true;
            // Must be read before the head is changed. For a run of edges 0 and 1 the middle index
            // is 0, the head itself, and its end would already be the end of the whole arc. For
            // edges 0 to 3 it is the end of edge 1, halfway along when the chords are equal.
            first->m_ptOnArc = edgeAt(edges, (pos + last) / 2)->m_seg.endPoint();
            first->m_seg.set(runStart, runEnd);
        }
        pos = last + 1;
    }
}

// The line through the middle of the segment, turned a quarter to the left of its direction: a
// segment along (1, 0) gives (0, 1). Since each bisector turns with its chord, the angle between
// two bisectors is the angle between the chords.
AcGeLine2d perpendicularBisector(const AcGeLineSeg2d& seg) {
    const AcGeVector2d d = (seg.endPoint() - seg.startPoint()).normal();
    return AcGeLine2d(seg.midPoint(), AcGeVector2d(-d.y, d.x));
}

// All walls: chains of chords of 2pi/34 become one arc edge.
void arcPassB(CObArray* edges, const AcGeTol& tol) {
    const double pointTol = tol.equalPoint();
    // The cosine of 2pi/34, the turn from one chord to the next when 34 equal chords make a full
    // circle.
    constexpr double kChordCosine = 0.9829730996839;
    bool open = false;
    double radius = 0.0;
    INT_PTR first = 0, last = 0;
    AcGePoint2d runStart;
    // Ends the open run, if there is one: the first edge becomes the arc from the start of the run
    // to its end. As in arcPassA, the point on the arc is taken before the head is changed,
    // because a run of two edges has the head as its middle.
    auto close = [&] {
        if (!open) return;
        edgeAt(edges, last)->m_bUsed = true;
        WallEdge* head = edgeAt(edges, first);
        const AcGePoint2d runEnd = edgeAt(edges, last)->m_seg.endPoint();
        head->m_ptOnArc = edgeAt(edges, (first + last) / 2)->m_seg.endPoint();
        head->m_seg.set(runStart, runEnd);
        head->m_bArc = true;
        open = false;
    };
    for (INT_PTR i = 0; i + 1 < edges->GetSize(); ++i) {
        WallEdge* a = edgeAt(edges, i);
        WallEdge* b = edgeAt(edges, i + 1);
        bool pair = false;
        AcGePoint2d centre;
        // Two neighbours in the list belong to one arc when they are equally long, turn by the
        // fixed angle and have bisectors that meet. The meeting point is the centre. Edges that
        // are already arcs are left alone, which protects the heads made by arcPassA.
        if (!a->m_bArc && !b->m_bArc && std::fabs(a->m_seg.length() - b->m_seg.length()) < pointTol) {
            const AcGeLine2d bisA = perpendicularBisector(a->m_seg), bisB = perpendicularBisector(b->m_seg);
            const double dot = bisA.direction().dotProduct(bisB.direction());
            pair = std::fabs(dot - kChordCosine) <= zub::detail::kTolerance && bisA.intersectWith(bisB, centre, tol);
        }
        const double d = pair ? a->m_seg.startPoint().distanceTo(centre) : 0.0;
        // The run continues only at the same radius; another radius closes it and starts a new one
        // with this pair. Edge `a` is marked here and the last edge in close(), so of the whole
        // run only the head stays unmarked.
        if (pair && open && std::fabs(d - radius) < pointTol) {
            a->m_bUsed = true;
            last = i + 1;
            continue;
        }
        close();
        if (pair) {
            open = true;
            radius = d;
            first = i;
            last = i + 1;
            runStart = a->m_seg.startPoint();
        }
    }
    // A run that reaches the end of the list has no later pair to close it.
    close();
}

// Draws one wall into the recording context and appends its cleaned outline to the common list,
// which takes over the edges. Each edge carries the wall's id and the height of the wall's
// coordinate system, while the points themselves are flattened to x and y.
void createWallEdges(AecDbWall* wall, AecRecordingContext& context, CObArray* edgeList, const AcGeTol& tol) {
    AcGeMatrix3d ecs;
    wall->getEcs(ecs);
    const double level = ecs.translation().z;
    // The context is shared by the walls of a run; without clearing it, this wall would also
    // receive the segments recorded before.
    context.clear();
    context.draw(wall);
    const auto& segments = context.segments();
    bool curved = false;
    AcGePoint2d centre;
    if (!wall->isLinear()) {
        curved = true;
        centre = wall->baseline().center();
    }
    CObArray temp;
    for (const auto& [s, e] : segments) {
        auto* edge = new WallEdge;
        edge->m_seg.set(AcGePoint2d(s.x, s.y), AcGePoint2d(e.x, e.y));
        edge->m_idWall = wall->objectId();
        edge->m_dLevel = level;
        temp.Add(edge);
    }
    // Merging comes first because it removes edges, while both arc passes rely on fixed positions.
    // The pass with the known centre goes before the general one, which then skips the arcs
    // already found.
    mergeCollinearEdges(&temp);
    if (curved) arcPassA(&temp, centre, tol.equalPoint());
    arcPassB(&temp, tol);
    for (INT_PTR i = 0; i < temp.GetSize(); ++i) {
        WallEdge* e = edgeAt(&temp, i);
        // Absorbed edges and those shorter than the tolerance go. For an arc the length tested is
        // that of its chord.
        if (!e->m_bUsed && e->m_seg.length() >= tol.equalPoint()) edgeList->Add(e);
        else delete e;
    }
}

struct Range {
    double smallest, largest;
};

// Smallest and largest tolerance accepted, both included, in drawing units. Code 24 has the
// default limits times 100 and code 25 times 1000; getOutermostRing scales its own tolerance by
// the same factors, so 0.005, 0.5 and 5.0 each fall within their range.
Range toleranceRange(int unitCode) {
    switch (unitCode) {
        case 24: return {0.01, 1.0};
        case 25: return {0.1, 10.0};
        default: return {0.0001, 0.01};
    }
}

// Answers 2 when the database is null or its setup cannot be read, which selects the default
// limits.
int unitCodeOf(AcDbDatabase* db) {
    AecDbDrawingSetup* setup = nullptr;
    if (db == nullptr || aecOpenDrawingSetup(db, setup, AcDb::kForRead) != Acad::eOk) return 2;
    const int code = setup->lengthUnit();
    setup->close();
    return code;
}

// Puts the wrapper into the display set in place of the set's other wall representations, and
// restores the set afterwards, on every way out.
class DisplaySetSwitch {
public:
    DisplaySetSwitch(AcDbObjectId setId, AcDbObjectId wrapperId) : m_setId(setId), m_wrapperId(wrapperId) {}
    ~DisplaySetSwitch() { restore(); }

    // False when the wrapper cannot be put into the set.
    bool prepare() {
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, m_setId, AcDb::kForWrite) != Acad::eOk) return false;
        bool present = false;
        for (int i = 0; i < set->repCount(); ++i) {
            const AcDbObjectId id = set->repAt(i);
            AecDbDispRep* rep = nullptr;
            if (aecOpenObject(rep, id, AcDb::kForRead) != Acad::eOk) continue;
            // The wrapper is tested first, so it does not end up on the removal list even if it
            // works with walls itself.
            if (rep->isA() == ArchDbDispRepWallWrap::desc()) present = true;
            else if (rep->worksWith() == AecDbWall::desc()) m_removed.push_back(id);
            rep->close();
        }
        if (!present && !m_wrapperId.isNull() && set->addRep(m_wrapperId) == Acad::eOk) {
            present = true;
            m_added = true;
        }
        if (!present) {
            set->close();
            return false;
        }
        // Removal waits until the loop is over, since taking out a representation while counting
        // through the set would shift the ones still to be visited.
        for (const AcDbObjectId& id : m_removed) set->removeRep(id);
        set->close();
        return true;
    }

    // Called as soon as the walls are drawn and again by the destructor. The list is emptied at
    // the end, so the second call finds nothing to do.
    void restore() {
        if (m_removed.empty()) return;
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, m_setId, AcDb::kForWrite) == Acad::eOk) {
            for (const AcDbObjectId& id : m_removed) set->addRep(id);
            // Only a wrapper that prepare() put in is taken out; one that was in the set before
            // stays.
            if (m_added) set->removeRep(m_wrapperId);
            set->close();
        }
        m_removed.clear();
    }

private:
    AcDbObjectId m_setId, m_wrapperId;
    std::vector<AcDbObjectId> m_removed;
    bool m_added = false;
};

// Sets the wrapper's switch for the walls to draw into the finder; 0 again on every way out.
struct InternalUse {
    // The switch is set to 0 at the end rather than back to its earlier value, so these objects
    // must not be nested.
    InternalUse() { ArchDbDispRepWallWrap::setbIsArchInternalUse(1); }
    ~InternalUse() { ArchDbDispRepWallWrap::setbIsArchInternalUse(0); }
};

// The common path of the wall entry points: check the input, draw each wall into edges through the
// plan display set, resolve overlaps between walls, then trace the boundaries and attach the mass
// cut-outs. It answers 0 when it stops early, otherwise the size of the room array.
int findRoomBoundaries(const AcArray<AcDbObjectId>& wallIds, const AcArray<AcDbObjectId>& cutOutIds, CObArray* rooms,
                       double tolerance, bool exactWalls) {
    if (wallIds.isEmpty() || rooms == nullptr) return 0;
    AcDbDatabase* db = nullptr;
    {
        AecDbWall* first = nullptr;
        if (aecOpenObject(first, wallIds[0], AcDb::kForRead) != Acad::eOk) return 0;
        // Units, wrapper and display set are all looked up in the first wall's database, so the
        // walls are expected to share it.
        db = first->database();
        first->close();
    }
    if (db == nullptr) return 0;
    AcDbObjectId wrapperId;
    aecRepOfClass(db, ArchDbDispRepWallWrap::desc(), wrapperId, false);
    const Range range = toleranceRange(unitCodeOf(db));
    // A tolerance outside the range for the drawing's unit stops the run with a message. With the
    // default unit 0.005 passes and 0.5 does not.
    if (tolerance > range.largest || tolerance < range.smallest) {
        CString message;
        message.Format(static_cast<const wchar_t*>(finderText(32762)), range.smallest, range.largest);
        AfxMessageBox(message);
        return 0;
    }
    AcGeTol tol;
    tol.setEqualPoint(tolerance);
    tol.setEqualVector(tolerance);
    // An unchecked cast: the caller must pass a CRoomObArray even though the parameter is a plain
    // CObArray.
    auto* roomArray = static_cast<CRoomObArray*>(rooms);
    CObArray* edges = nullptr;
    try {
        // Declared before the display set switch, so on leaving the block the set is restored
        // first and the drawing switch is cleared afterwards.
        InternalUse internalUse;
        AcDbObjectId setId;
        if (aecDisplaySetId(db, kAecSetPlanLow, setId) != Acad::eOk &&
            aecDisplaySetId(db, L"Plan 1-200", setId) != Acad::eOk) {
            CString message;
            message.Format(L"No valid display representation (\"%s\" or \"%s\" as previously used) could not be found",
                           kAecSetPlanLow, L"Plan 1-200");
            AfxMessageBox(message);
            return 0;
        }
        DisplaySetSwitch displaySet(setId, wrapperId);
        if (!displaySet.prepare()) return 0;
        edges = new CObArray;
        std::vector<std::unique_ptr<WallStruct>> walls;
        {
            AecRecordingContext context(db, setId);
            // Only walls are read while they are drawn: their block's list holds still.
            AecWallPlanScope planScope;
            // The meter appears from 31 walls on.
            const bool meter = wallIds.length() > 30;
            if (meter) startFinderMeter(32758, 0, wallIds.length());
            for (int i = 0; i < wallIds.length(); ++i) {
                AecDbWall* wall = nullptr;
                // A wall that cannot be opened is skipped and the rooms are sought among the
                // others.
                if (aecOpenObject(wall, wallIds[i], AcDb::kForRead) == Acad::eOk) {
                    auto record = std::make_unique<WallStruct>();
                    record->m_idWall = wallIds[i];
                    record->m_ptStart = wall->startPoint();
                    record->m_ptEnd = wall->endPoint();
                    wall->getReportedValues(record->m_dWallValue, record->m_dStartValue, record->m_dEndValue,
                                            record->m_iWallValue);
                    // Remembers where this wall's edges begin in the common list. With 12 edges
                    // before and 6 new ones, positions 12 to 17 go into the record as well.
                    const INT_PTR mark = edges->GetSize();
                    createWallEdges(wall, context, edges, tol);
                    for (INT_PTR k = mark; k < edges->GetSize(); ++k) record->m_pEdges->Add(edges->GetAt(k));
                    walls.push_back(std::move(record));
                    wall->close();
                }
                if (meter) setStatusBarProgressMeterPos(i);
            }
            if (meter) restoreStatusBar();
        }
        // The drawing's display set is put back at once, as the remaining steps work on the
        // recorded edges and draw no walls.
        displaySet.restore();
        resolveWallOverlaps(walls, edges, tol);
        // The records borrow their edges from the list, so they are dropped before the trace
        // receives it.
        walls.clear();
    } catch (const std::bad_alloc&) {
        // The list is still null when memory ran out before it was made. If it exists it owns the
        // edges, and the wall records that also point to them are already gone.
        if (edges != nullptr) {
            for (INT_PTR i = 0; i < edges->GetSize(); ++i) delete edges->GetAt(i);
            delete edges;
        }
        return 0;
    }
    traceAndNestBoundaries(roomArray, edges, wallIds, tol, exactWalls, false, true);
    addMassCutOuts(cutOutIds, roomArray);
    // Counts the whole array, not just finished rooms; getRoomFinishedCount gives those.
    return static_cast<int>(roomArray->GetSize());
}

// The edges of a line, an arc, or the parts of an exploded polyline or block reference.
void appendSegmentEdges(AcDbEntity* entity, CObArray* edges, AcDbObjectId sourceId) {
    auto add = [&](const AcGePoint3d& s, const AcGePoint3d& e, bool arc, const AcGePoint3d& onArc) {
        auto* edge = new WallEdge;
        edge->m_seg.set(AcGePoint2d(s.x, s.y), AcGePoint2d(e.x, e.y));
        edge->m_idWall = sourceId;
        edge->m_dLevel = s.z;
        edge->m_bArc = arc;
        if (arc) edge->m_ptOnArc = AcGePoint2d(onArc.x, onArc.y);
        edges->Add(edge);
    };
    if (auto* line = AcDbLine::cast(entity)) {
        add(line->startPoint(), line->endPoint(), false, AcGePoint3d());
    } else if (auto* arc = AcDbArc::cast(entity)) {
        AcGePoint3d s, e, mid;
        double p0 = 0.0, p1 = 0.0;
        arc->getStartPoint(s);
        arc->getEndPoint(e);
        arc->getStartParam(p0);
        arc->getEndParam(p1);
        arc->getPointAtParam(0.5 * (p0 + p1), mid);
        // The edge is stored from the arc's end to its start, against the arc's own direction. The
        // point halfway in parameter fixes which of the two arcs between these ends is meant:
        // angles 0 and 90 degrees give the point at 45.
        add(e, s, true, mid);
    } else if (AcDbPolyline::cast(entity) != nullptr || AcDbBlockReference::cast(entity) != nullptr) {
        AcDbVoidPtrArray parts;
        // Exploding creates new entities that belong to the caller, so each part is deleted once
        // its edges are taken.
        if (entity->explode(parts) != Acad::eOk) return;
        for (int i = 0; i < parts.length(); ++i) {
            auto* part = static_cast<AcDbEntity*>(parts[i]);
            // Goes down through nested blocks and polylines. The edges keep the id of the entity
            // first passed in, because the parts have none in the drawing. Parts of other kinds
            // give no edges.
            appendSegmentEdges(part, edges, sourceId);
            delete part;
        }
    }
}

}  // namespace

// ---- Entry points ---------------------------------------------------------------------------

int getRoomsArray(AcArray<AcDbObjectId>& wallIds, AcArray<AcDbObjectId>& cutOutIds, CObArray* rooms, double tolerance) {
    // Clears what an earlier getRoomsArrayEx call may have left in the shared state.
    finderState().drawUnused = 0;
    finderState().unusedWidth = 0.0;
    return findRoomBoundaries(wallIds, cutOutIds, rooms, tolerance, false);
}

int getRoomsArrayEx(AcArray<AcDbObjectId>& wallIds, AcArray<AcDbObjectId>& cutOutIds, CObArray* rooms,
                    double tolerance, bool exactWalls, int drawUnused, double width) {
    finderState().drawUnused = drawUnused;
    finderState().unusedWidth = width;
    return findRoomBoundaries(wallIds, cutOutIds, rooms, tolerance, exactWalls);
}

int getAllRooms(AcArray<AcDbObjectId>& wallIds, AcArray<AcDbObjectId>& cutOutIds, CObArray* rooms, double tolerance) {
    return getRoomsArray(wallIds, cutOutIds, rooms, tolerance);
}

// Finds rooms among plain lines, arcs, polylines and blocks instead of walls. The order matters:
// crossing segments are split first, the pieces are then paired into a plan, and the trace follows
// that plan. The tolerance is used as given, without the unit range check of the wall path, and
// `rooms` must be a CRoomObArray.
int getRoomsArrayFrom2dSegments(AcArray<AcDbObjectId>& entityIds, CObArray* rooms, double tolerance) {
    if (rooms == nullptr) return 0;
    AcGeTol tol;
    tol.setEqualPoint(tolerance);
    tol.setEqualVector(tolerance);
    auto* edges = new CObArray;
    reserveEdges(edges, entityIds.length());
    // Entities that gave edges, and whether the last of them is a closed polyline: one closed
    // polyline on its own is an outline drawn as such and stays a boundary.
    int sources = 0;
    bool closedPolyline = false;
    for (int i = 0; i < entityIds.length(); ++i) {
        if (entityIds[i].isNull()) continue;
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, entityIds[i], AcDb::kForRead) != Acad::eOk) continue;
        const INT_PTR before = edges->GetSize();
        appendSegmentEdges(entity, edges, entityIds[i]);
        // Entities that cannot give edges do not count as sources, so a text beside a single
        // closed polyline does not stop it from being treated as alone.
        if (edges->GetSize() > before) {
            ++sources;
            const auto* polyline = AcDbPolyline::cast(entity);
            closedPolyline = polyline != nullptr && polyline->isClosed();
            // Only the edges from `before` on are turned, which are those of this polyline.
            if (closedPolyline) orientOutlineCounterClockwise(edges, before, tol);
        }
        entity->close();
    }
    splitCrossingSegments(edges, tol);
    SegmentPlan plan;
    // The flag describes just the last source, which is why it counts only when there was a single
    // one.
    plan.keepLoneLoop = sources == 1 && closedPolyline;
    pairSegmentSides(edges, tol, plan);
    auto* found = static_cast<CRoomObArray*>(rooms);
    // The count is taken here, before repeated rooms are cleared.
    const int count = traceAndNestBoundaries(found, edges, entityIds, tol, false, false, false, &plan);
    clearRepeatedRooms(found, tol);
    return count;
}

// Finds the rooms of the given walls and returns a copy of the ring with the largest area,
// counterclockwise unless its area is 0. The caller owns it. On false `ring` is null.
bool getOutermostRing(AcArray<AcDbObjectId> wallIds, AecGeRing*& ring) {
    ring = nullptr;
    double tolerance = 0.005;
    // The unit comes from the working database, while the tolerance is checked against the unit of
    // the first wall's database; the values fit as long as the two agree.
    switch (unitCodeOf(acdbHostApplicationServices()->workingDatabase())) {
        case 24: tolerance = 0.5; break;
        case 25: tolerance = 5.0; break;
        default: break;
    }
    AcArray<AcDbObjectId> none;
    CRoomObArray rooms;
    if (getRoomsArray(wallIds, none, &rooms, tolerance) == 0) return false;
    int winner = -1;
    double largest = 0.0;
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        AecGeRing* r = rooms.boundaryAt(static_cast<int>(i))->m_pRing;
        if (r == nullptr) continue;
        double area = r->signedArea();
        // Clockwise rings have negative area, so they are turned round before comparing: -40
        // becomes 40 and beats 25.
        if (area < 0.0) {
            r->reverse();
            area = -area;
        }
        // The test for no winner lets the first ring in even when its area is 0. Of equal areas
        // the earlier ring stays.
        if (winner < 0 || area > largest) {
            winner = static_cast<int>(i);
            largest = area;
        }
    }
    if (winner < 0) return false;
    // Copied because the local room array deletes its boundaries on return.
    ring = new AecGeRing(*rooms.boundaryAt(winner)->m_pRing);
    return true;
}
