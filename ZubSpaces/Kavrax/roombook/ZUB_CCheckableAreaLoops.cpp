// The loops of the traceable area calculation: the space-style node with its outline loops (arc
// refinement, arc segments, holes), and the convex split of an outline into the pieces that the
// figures decompose, with the pieces' calculation lines.
#include "ZUB_CCheckableAreaLoops.h"

#include <cmath>
#include <new>

#include "AcDbLine.h"
#include "MakeExlProt.h"
#include "MakeExlProtSketch.h"
#include "QuorvelSpaceSketch.h"
#include "ZUB_CAecGeometry.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

// The refining, splitting and drawing steps share this one limit, so an edge cannot count as an
// arc in one of them and as straight in another.
constexpr double kStraight = zub::detail::kTolerance;  // a smaller absolute bulge is a straight edge

// One row of a figure in the room-book protocol: label, formula and the right-aligned result.
void writeProtocolRow(ZUB_CExlProtokoll* protocol, const CString& label, const CString& formula,
                      const CString& result) {
    // The row has to be opened first: the cells below are addressed by their column letter alone.
    protocol->neueZeile(0);
    protocol->setZelle(L"D", label.GetString(), 10, 0);
    protocol->setZelle(L"E", formula.GetString(), 10, 0);
    protocol->setZelle(L"F", result.GetString(), 10, 0);
    protocol->setZellenAusrichtung(2, L"F", -1);
}

void deleteAll(std::vector<ArchCCheckableConvexLoop*>& loops) {
    for (ArchCCheckableConvexLoop* loop : loops) delete loop;
    loops.clear();
}

}  // namespace

// ---- space-style node ---------------------------------------------------------------------------

ArchCCheckableSpaceStyle::~ArchCCheckableSpaceStyle() {
    // Deleting a loop deletes its pieces, and each piece deletes its figures. m_figures only
    // borrows those pointers, so nothing is deleted through it.
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops) delete loop;
}

// Reads the rings and either splits them at once or sets the pending flag. The area factor is
// stored before any split because figures ask for it through the chain piece, loop, node. When
// buildLoops fails, the flag stays unset, and the loops made so far are only kept for the
// destructor.
int ArchCCheckableSpaceStyle::init(ZUB_CAecGeometry& geometry) {
    m_dFlaechenfaktor = geometry.getdFlaechenfaktor();
    if (buildLoops(geometry) == 0) return 0;
    // The split cannot fail (every piece keeps two vertices or more), so putting it off leaves
    // the result as it is.
    if (m_pOwner == nullptr || !m_sketched) {
        m_loopsPending = true;
        return 1;
    }
    return prepareLoops();
}

void ArchCCheckableSpaceStyle::ensureLoopsPrepared() {
    if (!m_loopsPending) return;
    // The flag is cleared before the split, so a call that came back here during it would return
    // at once instead of splitting the same loops a second time.
    m_loopsPending = false;
    ZUB_CHECK(prepareLoops() != 0);
}

const std::vector<ArchCCheckableSpaceStyleLoop*>& ArchCCheckableSpaceStyle::getLoops() const {
    // Splitting is part of reading the loops, not a change of this node.
    const_cast<ArchCCheckableSpaceStyle*>(this)->ensureLoopsPrepared();
    return m_loops;
}

// Makes one loop per ring, and a single missing or incalculable ring rejects the whole space with
// 0, as does a geometry without rings. Loops are appended and never cleared, so a node is meant to
// be filled once.
int ArchCCheckableSpaceStyle::buildLoops(ZUB_CAecGeometry& geometry) {
    for (int i = 0; i < geometry.getRingCount(); ++i) {
        const ZUB_CAecRing* ring = geometry.getRingAt(i);
        if (ring == nullptr || ring->getbRingCanBeCalculated(0) == 0) return 0;
        auto* loop = new (std::nothrow) ArchCCheckableSpaceStyleLoop(this);
        if (loop == nullptr) continue;
        loop->setRing(ring->getArrayPoints(), ring->getArrayBulges());
        loop->setbIsNegative(ring->getbIsNegative());
        m_loops.push_back(loop);
    }
    return m_loops.empty() ? 0 : 1;
}

// Unlike init, this never puts the split off: the figures exist when it returns. An empty ring
// list gives 0.
int ArchCCheckableSpaceStyle::initFromRings(double factor, const std::vector<ArchCCheckableRing>& rings) {
    m_dFlaechenfaktor = factor;
    for (const ArchCCheckableRing& ring : rings) {
        auto* loop = new ArchCCheckableSpaceStyleLoop(this);
        loop->setRing(ring.points, ring.bulges);
        loop->setbIsNegative(ring.negative);
        m_loops.push_back(loop);
    }
    return m_loops.empty() ? 0 : prepareLoops();
}

// The order of the steps matters. Refining changes vertices and bulges, so it comes before
// anything that reads them. The orientation must be known before pieces are made, because they
// copy the loop's flags on construction and isConvexAt compares corners with it. When a loop
// fails, the later ones stay unsplit, but the figures made so far are still collected.
int ArchCCheckableSpaceStyle::prepareLoops() {
    int result = 1;
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops) {
        loop->refineCrossingArcs();
        loop->calcOrientation();
        loop->splitOffArcSegments();
        if (loop->makeConvexLoops() == 0) {
            result = 0;
            break;
        }
    }
    // No figure is made after the split, so the pieces look among these for identical ones.
    m_figures.clear();
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops)
        for (ArchCCheckableConvexLoop* piece : loop->getConvexLoops())
            m_figures.insert(m_figures.end(), piece->getFigures().begin(), piece->getFigures().end());
    // The pieces receive the address of m_figures, not a copy, so the list has to stay in place as
    // long as they live; the deleted copy operations of the node help to keep that so.
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops)
        for (ArchCCheckableConvexLoop* piece : loop->getConvexLoops()) piece->setSpaceFigures(&m_figures);
    return result;
}

// Adds the signed areas of the loops to value. They are summed apart first, so value is unchanged
// when a loop fails.
int ArchCCheckableSpaceStyle::calculate(double& value) {
    ensureLoopsPrepared();
    double sum = 0.0;
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops)
        if (loop == nullptr || loop->calculate(sum) == 0) return 0;
    value += sum;
    return 1;
}

// Reads the areas that the loops stored in their last calculate and does not trigger a postponed
// split, so calculate has to run first. Holes count as 0: an outline of 20 with a hole of 3 gives
// 20 here.
double ArchCCheckableSpaceStyle::getdTotalArea() const {
    double total = 0.0;
    for (const ArchCCheckableSpaceStyleLoop* loop : m_loops) total += loop->getdPositiveArea();
    return total;
}

void ArchCCheckableSpaceStyle::writeCalculation(ZUB_CExlProtokoll* protocol, QuorvelSpaceSketch* sketch) {
    ensureLoopsPrepared();
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops) loop->writeCalculation(protocol, sketch);
}

void ArchCCheckableSpaceStyle::drawOutline(int* metafileFlag, void* target) {
    // Needed even for the sketch branch, which draws no pieces: refining may have added vertices,
    // and the chords are drawn between the refined ones.
    ensureLoopsPrepared();
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops) loop->drawOutline(metafileFlag, target);
}

// The entity is given away in every case: to the room node, or deleted when there is none. Callers
// must not use it afterwards.
void ArchCCheckableSpaceStyle::addSketchEntity(int kind, AcDbEntity* entity) {
    if (m_pOwner != nullptr) m_pOwner->addSketchEntity(kind, entity);
    else delete entity;
}

CString ArchCCheckableSpaceStyle::getNextLabel() {
    return m_pOwner != nullptr ? m_pOwner->getNextLabel() : CString();
}

// Searches loops and pieces in their stored order and stops at the first figure that absorbs the
// new one, so a figure is counted as a repeat of one other at most.
int ArchCCheckableSpaceStyle::absorbIdentical(ArchCCheckableAbstractPrimitive* figure) {
    ensureLoopsPrepared();
    for (ArchCCheckableSpaceStyleLoop* loop : m_loops)
        if (loop->absorbIdenticalHere(figure) != 0) return 1;
    return 0;
}

// ---- outline loop ----------------------------------------------------------------------------------

ArchCCheckableSpaceStyleLoop::~ArchCCheckableSpaceStyleLoop() { deleteAll(m_convexLoops); }

void ArchCCheckableSpaceStyleLoop::setRing(const AcGePoint3dArray& points, const AcGeDoubleArray& bulges) {
    m_points = points;
    // Missing bulges are filled up with 0, a straight edge; four points with one bulge get three
    // zeros. refineCrossingArcs writes and inserts by vertex index and relies on a bulge for each
    // point.
    m_bulges = bulges;
    while (m_bulges.length() < m_points.length()) m_bulges.append(0.0);
}

// Compares each edge with the later ones that do not touch it at a vertex. With four vertices the
// pairs are 0-2 and 1-3; with three or fewer no pair is left and the result is 0. The indices are
// set only when the result is 1.
int ArchCCheckableSpaceStyleLoop::findCrossingEdges(int& i, int& j) const {
    const int n = getnVertices();
    for (int a = 0; a < n; ++a) {
        const AcDbLine first(getPointAt(a), getPointAt(a + 1));
        for (int b = a + 2; b < n; ++b) {
            if (getCyclicIndex(b + 1) == a) break;  // adjacent edges are not tested
            const AcDbLine second(getPointAt(b), getPointAt(b + 1));
            AcGePoint3dArray crossings;
            if (first.intersectWith(&second, AcDb::kOnBothOperands, crossings) == Acad::eOk &&
                crossings.length() > 0) {
                i = a;
                j = b;
                return 1;
            }
        }
    }
    return 0;
}

void ArchCCheckableSpaceStyleLoop::refineCrossingArcs() {
    // Every halving adds a vertex; a loop that still crosses after this many is left as it is.
    constexpr int kMaxHalvings = 1000;
    int i = 0, j = 0;
    for (int round = 0; round < kMaxHalvings && findCrossingEdges(i, j) != 0; ++round) {
        // The more strongly curved edge of the pair is halved, since its chord strays furthest
        // from its arc. If even this one is below the limit, both are straight and halving cannot
        // help.
        const int k = std::fabs(getdBulgeAt(i)) > std::fabs(getdBulgeAt(j)) ? i : j;
        const double bulge = getdBulgeAt(k);
        if (std::fabs(bulge) < kStraight) return;
        AcGePoint3d mid;
        // An arc whose middle cannot be found ends the refinement: the loop keeps its crossing.
        if (getArcMidPoint(mid, getPointAt(k), getPointAt(k + 1), bulge) == 0) return;
        // A bulge is the tangent of a quarter of the arc's angle, so half the arc has
        // tan(atan(bulge) / 2). A half circle with bulge 1 becomes two quarter circles of about
        // 0.414 each.
        const double half = std::tan(2.0 * std::atan(bulge) / 4.0);
        m_bulges[k] = half;
        // Edge k now ends at the middle and a new edge k + 1 runs on to the old end, both with the
        // halved bulge. Points and bulges must grow at the same index to stay paired. For the last
        // edge this appends at the end. Since indices shift, the next round searches from the
        // start.
        m_points.insertAt(k + 1, mid);
        m_bulges.insertAt(k + 1, half);
    }
}

// Takes ownership of the loop. A loop that split put into the list is kept or deleted through the
// list; one that is not listed is deleted directly. This check is what keeps it from being deleted
// twice or leaked.
int ArchCCheckableSpaceStyleLoop::takeSplit(ArchCCheckableConvexLoop* loop) {
    std::vector<ArchCCheckableConvexLoop*> list;
    const int result = loop->split(list);
    bool listed = false;
    for (ArchCCheckableConvexLoop* piece : list) listed = listed || piece == loop;
    if (result != 0) {
        m_convexLoops.insert(m_convexLoops.end(), list.begin(), list.end());
        if (!listed) delete loop;
    } else {
        if (!listed) delete loop;
        deleteAll(list);
    }
    return result;
}

// Makes a piece from each arc edge and its chord, to be counted beside the polygon of the
// vertices. The result of a single split is not passed on: a segment that fails is deleted by
// takeSplit and the next edge follows.
int ArchCCheckableSpaceStyleLoop::splitOffArcSegments() {
    for (int i = 0; i < getnVertices(); ++i) {
        const double bulge = getdBulgeAt(i);
        if (std::fabs(bulge) < kStraight) continue;
        auto* segment = new (std::nothrow) ArchCCheckableConvexLoop(this);
        if (segment == nullptr) continue;
        segment->appendChord(getPointAt(i), getPointAt(i + 1), bulge);
        takeSplit(segment);
    }
    return 1;
}

int ArchCCheckableSpaceStyleLoop::makeConvexLoops() {
    // Two vertices enclose no polygon. A circle given as two half arcs ends here with success, and
    // its arc segments, split off before, are its only pieces.
    if (getnVertices() < 3) return 1;
    auto* polygon = new (std::nothrow) ArchCCheckableConvexLoop(this);
    if (polygon == nullptr) return 1;
    polygon->setVertices(m_points, m_bulges);
    return takeSplit(polygon);
}

int ArchCCheckableSpaceStyleLoop::calculate(double& value) {
    double sum = 0.0;
    for (ArchCCheckableConvexLoop* loop : m_convexLoops)
        if (loop == nullptr || loop->calculate(sum) == 0) return 0;
    // Stored only once every piece has succeeded; getdPositiveArea reads it later. On failure both
    // the stored area and value keep what they had.
    m_area = sum;
    if (m_negative == 0) value += getdEffectiveArea();
    else value -= getdEffectiveArea();
    return 1;
}

double ArchCCheckableSpaceStyleLoop::getdPositiveArea() const { return m_negative != 0 ? 0.0 : m_area; }

void ArchCCheckableSpaceStyleLoop::writeCalculation(ZUB_CExlProtokoll* protocol, QuorvelSpaceSketch* sketch) {
    for (ArchCCheckableConvexLoop* loop : m_convexLoops) loop->writeCalculation(protocol, sketch);
}

int ArchCCheckableSpaceStyleLoop::absorbIdenticalHere(ArchCCheckableAbstractPrimitive* figure) {
    for (ArchCCheckableConvexLoop* loop : m_convexLoops)
        if (loop->absorbIdenticalHere(figure) != 0) return 1;
    return 0;
}

// Passes the search up to the node, which comes back down through absorbIdenticalHere of each
// loop. The downward call must not use this method, or the two would call each other without end.
int ArchCCheckableSpaceStyleLoop::absorbIdentical(ArchCCheckableAbstractPrimitive* figure) {
    return m_pOwner != nullptr ? m_pOwner->absorbIdentical(figure) : 0;
}

// Without a node the factor is 1, which leaves areas unscaled.
double ArchCCheckableSpaceStyleLoop::getdFlaechenfaktor() const {
    return m_pOwner != nullptr ? m_pOwner->getdFlaechenfaktor() : 1.0;
}

CString ArchCCheckableSpaceStyleLoop::getNextLabel() {
    return m_pOwner != nullptr ? m_pOwner->getNextLabel() : CString();
}

// Filters what the figures send to the sketch against this outline. It takes the entity over like
// the node does: it is passed on, possibly under another kind, or deleted.
void ArchCCheckableSpaceStyleLoop::addSketchEntity(int kind, AcDbEntity* entity) {
    if (entity == nullptr) return;
    if (kind == kSketchMeasure || kind == kSketchEdge) {
        const auto* line = AcDbLine::cast(entity);
        if (line != nullptr && isOutlineEdge(line->startPoint(), line->endPoint()) != 0) {
            // The room's own outline shows a figure edge along it; a measuring line there measures
            // the outline edge.
            if (kind == kSketchEdge) {
                delete entity;
                return;
            }
            kind = kSketchBase;
        }
    }
    if (m_pOwner != nullptr) m_pOwner->addSketchEntity(kind, entity);
    else delete entity;
}

// Without a target this feeds the sketch, adding only the chords of arc edges. With a target it
// draws into the picture: arcs come from the figures of the pieces, so only straight edges are
// left to draw here.
void ArchCCheckableSpaceStyleLoop::drawOutline(int* metafileFlag, void* target) {
    if (target == nullptr) {
        if (getnVertices() == 0 || m_pOwner == nullptr) return;
        for (int i = 0; i < getnVertices(); ++i) {
            if (std::fabs(getdBulgeAt(i)) < kStraight) continue;
            // Handed straight to the node, because this loop's own addSketchEntity drops edge
            // lines that lie on the outline.
            if (auto* chord = new (std::nothrow) AcDbLine(getPointAt(i), getPointAt(i + 1)))
                m_pOwner->addSketchEntity(kSketchEdge, chord);
        }
        return;
    }
    // A picture of the room book: the curves of the pieces, then the straight edges in colour 7.
    for (ArchCCheckableConvexLoop* loop : m_convexLoops) loop->drawOutline(metafileFlag, target);
    for (int i = 0; i < getnVertices(); ++i)
        if (std::fabs(getdBulgeAt(i)) < kStraight) addLinie(metafileFlag, target, getPointAt(i), getPointAt(i + 1), 7, 2);
}

// ---- convex pieces -------------------------------------------------------------------------------

ArchCCheckableConvexLoop::ArchCCheckableConvexLoop(ArchCCheckableSpaceStyleLoop* owner)
    : ArchCCheckableFigureOwner(owner), m_pOwner(owner) {
    // The flags are copied once and not followed later, so the outline's orientation and hole flag
    // have to be set before its pieces are made.
    if (owner != nullptr) copyFlagsFrom(*owner);
}

ArchCCheckableConvexLoop::~ArchCCheckableConvexLoop() {
    for (ArchCCheckableAbstractPrimitive* figure : m_figures) delete figure;
}

// Copies the figure pointers, not the figures, so afterwards one of the two pieces must drop them
// before it is destroyed. Figures that this piece held before are not deleted, so it should have
// none.
ArchCCheckableConvexLoop& ArchCCheckableConvexLoop::operator=(const ArchCCheckableConvexLoop& other) {
    if (this == &other) return *this;
    m_pOwner = other.m_pOwner;
    m_pOutline = other.m_pOutline;
    m_pSpaceFigures = other.m_pSpaceFigures;
    m_points = other.m_points;
    m_bulges = other.m_bulges;
    m_figures = other.m_figures;
    copyFlagsFrom(other);
    return *this;
}

void ArchCCheckableConvexLoop::addSketchEntity(int kind, AcDbEntity* entity) {
    if (m_pOwner != nullptr) m_pOwner->addSketchEntity(kind, entity);
    else delete entity;
}

void ArchCCheckableConvexLoop::drawOutline(int* metafileFlag, void* target) {
    if (target == nullptr) return;
    for (ArchCCheckableAbstractPrimitive* figure : m_figures) figure->drawOutline(metafileFlag, target);
}

// Tests the corner at vertex i + 1, not at i, by comparing the turn of the three points with the
// outline's orientation. In the counter-clockwise L (0,0), (4,0), (4,2), (2,2), (2,4), (0,4), i =
// 2 turns clockwise at (2,2) and gives 0.
int ArchCCheckableConvexLoop::isConvexAt(const int& i) const {
    ArchCCheckablePrimitive corner;
    corner.appendVertex(getPointAt(i), 0.0);
    corner.appendVertex(getPointAt(i + 1), 0.0);
    corner.appendVertex(getPointAt(i + 2), 0.0);
    corner.calcOrientation();
    const int outline = m_pOwner != nullptr ? m_pOwner->getbClockwise() : m_clockwise;
    return corner.getbClockwise() == outline ? 1 : 0;
}

// Extends the edge from vertex i beyond the reflex vertex i + 1 and returns the nearest hit p and
// the edge k it lies on. In that L, i = 2 runs left from (2,2) and meets edge 5 at (0,2).
int ArchCCheckableConvexLoop::findSplitPoint(const int& i, AcGePoint3d& p, int& k) const {
    AcGeTol tol;
    tol.setEqualPoint(0.1);
    tol.setEqualVector(0.1);
    const int n = getnVertices();
    const AcGePoint3d from = getPointAt(i);
    const AcGePoint3d reflex = getPointAt(i + 1);
    const AcDbLine edge(from, reflex);
    double best = 1e99;
    int result = 0;
    // Leaves out edge i itself and its two neighbours, which meet its line at its own ends. With
    // six vertices and i = 2, edges 4, 5 and 0 remain.
    for (int m = i + 2; m <= n + i - 2; ++m) {
        const AcDbLine other(getPointAt(m), getPointAt(m + 1));
        AcGePoint3dArray points;
        if (edge.intersectWith(&other, AcDb::kExtendThis, points) != Acad::eOk) {
            result = 0;
            continue;
        }
        if (points.length() == 0) continue;
        const AcGePoint3d x = points[0];
        // kExtendThis lengthens the edge in both directions; a hit behind its start must not be
        // used for the cut.
        if (!(x - from).isCodirectionalTo(reflex - from, tol)) continue;
        const double distance = x.distanceTo(reflex);
        if (distance < best) {
            p = x;
            best = distance;
            k = getCyclicIndex(m);
            result = 1;
        }
    }
    return result;
}

// Cuts at the first reflex corner and recurses on both parts until no cut is found, then makes the
// figures of what is left. This object ends up in the list itself, holding the last part, so the
// list owns it along with the new pieces.
int ArchCCheckableConvexLoop::split(std::vector<ArchCCheckableConvexLoop*>& list) {
    const int n = getnVertices();
    normalize();
    int reflexAt = -1;
    if (n >= 4) {
        for (int i = 0; i < getnVertices() && reflexAt < 0; ++i)
            if (isConvexAt(i) == 0) reflexAt = i;
    }
    AcGePoint3d p;
    int k = 0;
    if (reflexAt >= 0 && findSplitPoint(reflexAt, p, k) != 0) {
        const int i = reflexAt;
        addLine(kSketchEdge, getPointAt(i + 1), p);
        auto* a = new (std::nothrow) ArchCCheckableConvexLoop(m_pOwner);
        auto* b = new (std::nothrow) ArchCCheckableConvexLoop(m_pOwner);
        if (a != nullptr && b != nullptr) {
            // One part runs from p along vertices k + 1 to i, the other from p along i + 1 to k,
            // both in the outline's direction. For the L this gives a 4 x 2 and a 2 x 2 rectangle,
            // together 12. The first part can omit the reflex vertex, which lies on the straight
            // line from vertex i to p.
            a->appendVertex(p, 0.0);
            for (int v = k + 1;; ++v) {
                a->appendVertex(getPointAt(v), 0.0);
                if (getCyclicIndex(v) == getCyclicIndex(i)) break;
            }
            b->appendVertex(p, 0.0);
            for (int v = i + 1;; ++v) {
                b->appendVertex(getPointAt(v), 0.0);
                if (getCyclicIndex(v) == getCyclicIndex(k)) break;
            }
            a->split(list);
            *this = *b;
            // After the assignment both pieces hold the same figure pointers; they are cleared
            // here so that deleting b cannot take figures away from this one.
            b->m_figures.clear();
            delete b;
            split(list);
        } else {
            delete a;
            delete b;
        }
    }
    // The recursive call on this same object has already listed it and made its figures. Without
    // this test the outer call would list it again, and it would be deleted twice.
    for (ArchCCheckableConvexLoop* listed : list)
        if (listed == this) return 1;
    normalize();
    list.push_back(this);
    return makeFigures();
}

// The primitive is only a temporary for the decomposition: the figures have this piece as their
// owner and are deleted by its destructor. After a failure the partial list is deleted, so
// m_figures never receives half a result.
int ArchCCheckableConvexLoop::makeFigures() {
    ArchCCheckablePrimitive primitive(this);
    primitive.setVertices(m_points, m_bulges);
    std::vector<ArchCCheckableAbstractPrimitive*> list;
    const int result = primitive.decompose(list);
    if (result != 0) m_figures.insert(m_figures.end(), list.begin(), list.end());
    else
        for (ArchCCheckableAbstractPrimitive* figure : list) delete figure;
    return result;
}

int ArchCCheckableConvexLoop::calculate(double& value) {
    double sum = 0.0;
    for (ArchCCheckableAbstractPrimitive* figure : m_figures) {
        if (figure == nullptr) continue;
        double a = figure->calculate();
        // Figures return an unsigned area here and the flag supplies the sign, so the sum of a
        // piece may be negative.
        if (figure->getbIsNegative() != 0) a = -a;
        sum += a;
    }
    m_area = sum;
    value += sum;
    return 1;
}

int ArchCCheckableConvexLoop::absorbIdenticalHere(ArchCCheckableAbstractPrimitive* figure) {
    // The figure itself may already be among the piece's own and must be skipped, or it would
    // become a repeat of itself.
    for (ArchCCheckableAbstractPrimitive* own : m_figures)
        if (own != figure && own->absorb(figure) != 0) return 1;
    return 0;
}

double ArchCCheckableConvexLoop::getdFlaechenfaktor() const {
    return m_pOwner != nullptr ? m_pOwner->getdFlaechenfaktor() : 1.0;
}

CString ArchCCheckableConvexLoop::getNextLabel() {
    return m_pOwner != nullptr ? m_pOwner->getNextLabel() : CString();
}

// Writes each visible figure to the protocol, the sketch or both; either may be null. It starts no
// calculate itself, so the rows show what the figures hold at the time.
void ArchCCheckableConvexLoop::writeCalculation(ZUB_CExlProtokoll* protocol, QuorvelSpaceSketch* sketch) {
    for (ArchCCheckableAbstractPrimitive* figure : m_figures) {
        if (figure == nullptr || figure->getbHidden() != 0) continue;
        CString label = figure->getLabel();
        if (figure->getnRepeats() > 0) {
            CString counted;
            // The repeats do not include the figure itself, hence the + 1: label A with two
            // repeats is written as "3 x A".
            counted.Format(L"%d x %s", figure->getnRepeats() + 1, label.GetString());
            label = counted;
        }
        const CString formula = figure->getFormula();
        const CString result = figure->getResultText();
        if (protocol != nullptr) writeProtocolRow(protocol, label, formula, result);
        if (sketch != nullptr) {
            CString line;
            line.Format(L"%s: %s = %s", label.GetString(), formula.GetString(), result.GetString());
            sketch->addCalcString(line);
        }
    }
}
