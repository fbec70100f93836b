// The figures of the traceable area calculation: the decomposition of a convex piece, labels,
// repeats, formulas and calculation lines, and the four kinds (triangle, the parallelogram family,
// circle, circular segment) with their measures and areas.
#include "ZUB_CCheckableAreaFigures.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AcDbText.h"
#include "AcGeLine3d.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kPi = 3.141592653589793;
// An absolute limit, not a relative one: it is as strict for an area of 100 as for one of 0.1.
constexpr double kSame = zub::detail::kTolerance;  // measures, areas and factors this close are equal

bool same(double a, double b) { return std::fabs(a - b) < kSame; }

// Printed with 8 decimals, trailing zeros trimmed.
CString number(double value) { return ZubPrintlf(value, 8, 0); }

double roundedLength(double length) {
    // RundenLaenge changes its argument in place, so the rounding works on the by-value copy and
    // the caller's length stays as it was.
    RundenLaenge(length, ArchCCheckableSettings::getLengthStep());
    return length;
}

// The value of pi as the formulas print it: rounded to the length step.
double roundedPi() {
    double pi = kPi;
    // Areas and printed formulas both take pi from here; if one of them used the exact value,
    // recalculating a printed formula would not give the stated area.
    Runden(pi, ArchCCheckableSettings::getLengthStep());
    return pi;
}

// The foot of p on the (extended) line through a and b.
AcGePoint3d footOn(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b) {
    // Equal points define no line. Returning a makes the height the plain distance from p to a.
    if (a.isEqualTo(b)) return a;
    return AcGeLine3d(a, b).closestPointTo(p);
}

}  // namespace

// ---- owner ---------------------------------------------------------------------------------------

int ArchCCheckableFigureOwner::absorbIdentical(ArchCCheckableAbstractPrimitive* figure) {
    // Without a list there is nothing to compare with, and each figure stands alone. Otherwise the
    // first figure that absorbs the new one ends the search, so a figure is counted as a repeat
    // only once. The figure itself may already be in the list and is passed over.
    if (m_pSpaceFigures == nullptr) return 0;
    for (ArchCCheckableAbstractPrimitive* own : *m_pSpaceFigures)
        if (own != figure && own->absorb(figure) != 0) return 1;
    return 0;
}

// ---- primitive -----------------------------------------------------------------------------------

ArchCCheckablePrimitive::ArchCCheckablePrimitive(ArchCCheckableFigureOwner* owner) : m_pOwner(owner) {
    // A figure starts with its owner's hole flag and turning direction; circles and arcs may flip
    // the hole flag later in calculate.
    if (owner != nullptr) copyFlagsFrom(*owner);
}

ArchCCheckablePrimitive::~ArchCCheckablePrimitive() = default;

void ArchCCheckablePrimitive::addSketchEntity(int kind, AcDbEntity* entity) {
    // The entity belongs to the owner chain from here on. With no owner it is deleted, so a caller
    // must not use the pointer after this call in either case.
    if (m_pOwner != nullptr) m_pOwner->addSketchEntity(kind, entity);
    else delete entity;
}

// The average of the vertices, not the centroid of the area. For a convex figure it lies within
// the figure.
AcGePoint3d ArchCCheckablePrimitive::getLabelPosition() const {
    const int n = getnVertices();
    if (n == 0) return AcGePoint3d::kOrigin;
    double x = 0.0, y = 0.0, z = 0.0;
    for (int i = 0; i < n; ++i) {
        x += m_points[i].x;
        y += m_points[i].y;
        z += m_points[i].z;
    }
    return AcGePoint3d(x / n, y / n, z / n);
}

double ArchCCheckablePrimitive::getdFlaechenfaktor() const {
    return m_pOwner != nullptr ? m_pOwner->getdFlaechenfaktor() : 1.0;
}

double ArchCCheckablePrimitive::getdOwnerEffectiveArea() const {
    const ArchCCheckableLoop* outline = m_pOwner != nullptr ? m_pOwner->getOutline() : nullptr;
    // No outline counts as 0.0, which decorateFormula and getResultText treat like a hole too
    // small to be deducted.
    return outline != nullptr ? outline->getdEffectiveArea() : 0.0;
}

void ArchCCheckablePrimitive::addLabelAndEdges() {
    // A figure below the area step is hidden and gets no label, edges or text, so it uses up no
    // label number.
    if (std::fabs(m_area) < ArchCCheckableSettings::getAreaStep()) {
        setHidden();
        return;
    }
    // A repeat was hidden by takeOver and already carries the label of the figure it equals.
    // Asking for a new one would number it separately; it still gets its own edges and text below.
    if (m_hidden == 0 && m_pOwner != nullptr) setLabel(m_pOwner->getNextLabel());
    const int n = getnVertices();
    for (int i = 0; i + 1 < n; ++i) addLine(kSketchEdge, m_points[i], m_points[i + 1]);
    if (n > 1) addLine(kSketchEdge, m_points[0], m_points[n - 1]);
    if (auto* text = new (std::nothrow) AcDbText(getLabelPosition(), m_label.GetString()))
        addSketchEntity(kSketchLabel, text);
}

// Wraps the bare formula from the inside out: hole mark, repeats, then the area factor. For a
// deducted hole with m_repeats 2 and factor 2, f becomes "2 x (-3 x (f))". With a minimum
// deduction of 0.5, a hole that is not deducted and has no repeats reads "f < 0.5" and gets no
// minus.
CString ArchCCheckablePrimitive::decorateFormula(const CString& formula) const {
    CString f = formula;
    CString note;
    note.Format(L" < %s", number(ArchCCheckableSettings::getMinDeduction()).GetString());
    const bool notDeducted = std::fabs(getdOwnerEffectiveArea()) < kSame;
    if (m_repeats > 0) {
        CString prefix;
        if (m_negative != 0) {
            if (notDeducted) f += note;
            else prefix = L"-";
        }
        CString head;
        // m_repeats counts the further figures only, so the figure itself adds one: two repeats
        // print "3 x (".
        head.Format(L"%s%d x (", prefix.GetString(), m_repeats + 1);
        f = head + f + L")";
    } else if (m_negative != 0) {
        if (notDeducted) f += note;
        else f = L"-(" + f + L")";
    }
    const double factor = getdFlaechenfaktor();
    // finish has already multiplied the factor into m_area, while the formula is built from plain
    // measures. It must therefore be written out here for text and result to agree.
    if (std::fabs(factor - 1.0) >= kSame) {
        CString head;
        head.Format(L"%s x (", number(factor).GetString());
        f = head + f + L")";
    }
    return f;
}

CString ArchCCheckablePrimitive::getResultText() const {
    // m_area is the area of one figure with the factor included, so only the repeats are
    // multiplied in. A hole gets its minus here, or the text 0.0 when its loop is not deducted.
    CString s = number((m_repeats + 1) * ZUB_ToCurAreaDisplay(m_area, nullptr));
    if (m_negative != 0) s = std::fabs(getdOwnerEffectiveArea()) >= kSame ? L"-" + s : CString(L"0.0");
    return s;
}

// Compares each edge i, i + 1 with every chord between two later vertices, not just with other
// edges. The last match wins. The indices are not wrapped: a rectangle yields 3, 4, 5, 6, meaning
// vertices 3, 0, 1, 2, so they must be read through getPointAt.
int ArchCCheckablePrimitive::findParallelPair(int& a, int& b, int& c, int& d) const {
    const AcGeTol tol = ArchCCheckableSettings::lengthTolerance();
    const int n = getnVertices();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const AcGeLine3d first(getPointAt(i), getPointAt(i + 1));
        for (int j = i + 2; j <= i + n - 1; ++j) {
            for (int k = j + 1; k <= i + n - 1; ++k) {
                const AcGeLine3d second(getPointAt(j), getPointAt(k));
                if (!first.isParallelTo(second, tol)) continue;
                a = i;
                b = i + 1;
                c = j;
                d = k;
                ++count;
            }
        }
    }
    if (ArchCCheckableSettings::getRectanglesOnly() == 0) return count >= 1 ? 1 : 0;
    // In a quadrilateral a parallel pair is normally met twice, at i and again at i + 2, so a
    // trapezoid also reaches 2. The right angles below decide. Pieces with more than four vertices
    // never pass in this mode and are split into triangles.
    if (count < 2 || n != 4) return 0;
    int right = 0;
    for (int i = 0; i < 4; ++i) {
        const AcGeVector3d edge = getPointAt(i + 1) - getPointAt(i);
        const AcGeVector3d next = getPointAt(i + 2) - getPointAt(i + 1);
        if (edge.isPerpendicularTo(next, tol)) ++right;
    }
    // Three right angles force the fourth, so three are enough.
    return right >= 3 ? 1 : 0;
}

// Splits by vertex count, and expects a convex piece, since diagonals are drawn without checking
// that they stay inside. The new figures are only appended to the list, never deleted here. They
// get the owner, not this piece, and so may outlive it.
int ArchCCheckablePrimitive::decompose(std::vector<ArchCCheckableAbstractPrimitive*>& list) {
    const int n = getnVertices();
    const auto add = [&list](ArchCCheckableAbstractPrimitive* figure) {
        // A failed allocation is not stored, so the list holds no null pointers from here.
        if (figure != nullptr) list.push_back(figure);
    };
    const auto v = [this](int i) { return getPointAt(i); };
    ArchCCheckableFigureOwner* owner = m_pOwner;
    if (n == 0) return 0;
    if (n == 1) {
        // For a single vertex the bulge slot holds the radius, whose sign tells the circle whether
        // to flip its hole flag.
        add(new (std::nothrow) ArchCCheckableCircle(owner, v(0), getdBulgeAt(0)));
        return 1;
    }
    if (n == 2) {
        add(new (std::nothrow) ArchCCheckableArc(owner, v(0), v(1), getdBulgeAt(0)));
        return 1;
    }
    if (n == 3) {
        add(new (std::nothrow) ArchCCheckableTriangle(owner, v(0), v(1), v(2)));
        return 1;
    }
    int a = 0, b = 0, c = 0, d = 0;
    const int parallel = findParallelPair(a, b, c, d);
    if (n == 4) {
        if (parallel != 0) {
            // The order matters: the figure takes its vertices 0-1 and 2-3 as the parallel sides.
            add(new (std::nothrow) ArchCCheckableParallelo(owner, v(a), v(b), v(c), v(d)));
        } else if (v(1).distanceTo(v(3)) < v(0).distanceTo(v(2))) {
            // The shorter diagonal is the cut, here 1-3. On equal lengths the cut runs along 0-2.
            add(new (std::nothrow) ArchCCheckableTriangle(owner, v(3), v(1), v(2)));
            add(new (std::nothrow) ArchCCheckableTriangle(owner, v(1), v(0), v(3)));
        } else {
            add(new (std::nothrow) ArchCCheckableTriangle(owner, v(0), v(1), v(2)));
            add(new (std::nothrow) ArchCCheckableTriangle(owner, v(2), v(0), v(3)));
        }
        return 1;
    }
    if (parallel == 0) {
        // Zigzags inwards from both ends, with v(n) being vertex 0. For n = 5 it gives the
        // triangles 0-1-2, 0-2-4 and 4-2-3; in general there are n - 2 of them.
        for (int lo = 1, hi = n; lo + 1 < hi; ++lo, --hi) {
            add(new (std::nothrow) ArchCCheckableTriangle(owner, v(hi), v(lo), v(lo + 1)));
            if (lo + 1 < hi - 1) add(new (std::nothrow) ArchCCheckableTriangle(owner, v(hi), v(lo + 1), v(hi - 1)));
        }
        return 1;
    }
    add(new (std::nothrow) ArchCCheckableParallelo(owner, v(a), v(b), v(c), v(d)));
    int result = 1;
    // The parts outside the quadrilateral, each from one of its corners round to the next.
    const auto rest = [&](int from, int to) {
        // Neighbouring corners have no vertex between them, so no part is left over on that side.
        if (getCyclicIndex(from + 1) == getCyclicIndex(to)) return;
        ArchCCheckablePrimitive piece(owner);
        for (int i = from;; ++i) {
            piece.appendVertex(v(i), 0.0);
            if (getCyclicIndex(i) == getCyclicIndex(to)) break;
        }
        // The recursion ends because a part has at most n - 2 vertices. Its figures land in the
        // same list, after the quadrilateral.
        result = piece.decompose(list);
    };
    // No call is needed between a and b, which are always neighbours. For n = 6 and a, b, c, d =
    // 0, 1, 3, 4 the first call finds nothing, the second takes 4-5-0 and the third 1-2-3.
    rest(c, d);
    rest(d, a);
    rest(b, c);
    return result;
}

// ---- figure base --------------------------------------------------------------------------------

ArchCCheckableAbstractPrimitive::ArchCCheckableAbstractPrimitive(ArchCCheckableFigureOwner* owner, int kind) {
    m_pOwner = owner;
    m_kind = kind;
    if (owner != nullptr) copyFlagsFrom(*owner);
}

// The earlier figure counts the new one and passes on its label. Hiding the new one empties its
// formula, so the pair is printed once, with the repeat count. The new figure keeps its own
// m_area.
int ArchCCheckableAbstractPrimitive::takeOver(ArchCCheckableAbstractPrimitive* other) {
    ++m_repeats;
    other->setLabel(m_label);
    other->setHidden();
    return 1;
}

// The kind is compared first for a reason: the absorb methods cast the other figure to their own
// class after this test, and a kind belongs to just one class. The hole flag must match too, as
// added and deducted figures cannot share a line.
bool ArchCCheckableAbstractPrimitive::sameKindAndArea(const ArchCCheckableAbstractPrimitive* other) const {
    return other != nullptr && other->m_kind == m_kind && other->m_negative == m_negative &&
           same(other->m_area, m_area);
}

// The common end of each calculate. The order is fixed: m_area and the flags changed by prepare
// must be settled before absorbIdentical compares them, and the label comes last because a repeat
// takes over an existing one. A repeat skips measure and so gets no measuring lines, yet its area
// is still returned. The result carries no minus for holes; that is held in m_negative.
template <class Prepare, class Measure>
double ArchCCheckableAbstractPrimitive::finish(double area, Prepare prepare, Measure measure) {
    area *= getdFlaechenfaktor();
    RundenFlaeche(area, ArchCCheckableSettings::getAreaStep());
    // Tested after rounding. A figure hidden here leaves before the comparison, so it is neither
    // counted as a repeat nor labelled.
    if (std::fabs(area) < ArchCCheckableSettings::getAreaStep()) {
        setHidden();
        return 0.0;
    }
    m_area = area;
    prepare();
    const bool absorbed = m_pOwner != nullptr && m_pOwner->absorbIdentical(this) != 0;
    if (!absorbed) measure();
    addLabelAndEdges();
    return area;
}

// ---- triangle -------------------------------------------------------------------------------------

ArchCCheckableTriangle::ArchCCheckableTriangle(ArchCCheckableFigureOwner* owner, const AcGePoint3d& p0,
                                               const AcGePoint3d& p1, const AcGePoint3d& p2)
    : ArchCCheckableAbstractPrimitive(owner, kTriangle) {
    appendVertex(p0, 0.0);
    appendVertex(p1, 0.0);
    appendVertex(p2, 0.0);
}

// Picks the smallest height, which stands on the longest side. For sides 3, 4 and 5 the heights
// are 4, 3 and 2.4, so the base is 5 and the height 2.4.
void ArchCCheckableTriangle::measure(AcGePoint3d& apex, AcGePoint3d& foot, AcGePoint3d& baseStart,
                                     AcGePoint3d& baseEnd) {
    const AcGePoint3d& p0 = m_points[0];
    const AcGePoint3d& p1 = m_points[1];
    const AcGePoint3d& p2 = m_points[2];
    m_a = p0.distanceTo(p1);
    m_b = p1.distanceTo(p2);
    m_c = p2.distanceTo(p0);
    // From vertex 2 onto side 0-1, from vertex 0 onto side 1-2, from vertex 1 onto side 0-2: the
    // first of the smallest wins.
    const AcGePoint3d* apices[3] = {&p2, &p0, &p1};
    const AcGePoint3d* starts[3] = {&p0, &p1, &p0};
    const AcGePoint3d* ends[3] = {&p1, &p2, &p2};
    double best = -1.0;
    for (int i = 0; i < 3; ++i) {
        const AcGePoint3d f = footOn(*apices[i], *starts[i], *ends[i]);
        const double height = apices[i]->distanceTo(f);
        // A negative best means that nothing has been chosen yet. The >= keeps the earlier side
        // when heights are equal.
        if (best >= 0.0 && height >= best) continue;
        best = height;
        apex = *apices[i];
        foot = f;
        baseStart = *starts[i];
        baseEnd = *ends[i];
    }
    m_height = best;
    m_base = baseStart.distanceTo(baseEnd);
}

double ArchCCheckableTriangle::calculate() {
    AcGePoint3d apex, foot, baseStart, baseEnd;
    measure(apex, foot, baseStart, baseEnd);
    // Rounded before multiplying, so that the printed formula leads to the same area: 5 x 2.4 / 2
    // = 6. The sides m_a, m_b and m_c stay unrounded for absorb.
    m_base = roundedLength(m_base);
    m_height = roundedLength(m_height);
    return finish(m_base * m_height / 2.0, [] {}, [&] {
        addLine(kSketchMeasure, apex, foot);
        addLine(kSketchBase, baseStart, baseEnd);
    });
}

CString ArchCCheckableTriangle::getFormula() const {
    if (m_hidden != 0) return CString();
    CString f;
    f.Format(L"%s x %s / 2", number(m_base).GetString(), number(m_height).GetString());
    return decorateFormula(f);
}

int ArchCCheckableTriangle::absorb(ArchCCheckableAbstractPrimitive* other) {
    if (!sameKindAndArea(other)) return 0;
    const auto* t = static_cast<const ArchCCheckableTriangle*>(other);
    // The sides may start at another vertex but must follow in the same order: 4, 5, 3 equals 3,
    // 4, 5, while 3, 5, 4 does not.
    const bool rotation = (same(t->m_a, m_a) && same(t->m_b, m_b) && same(t->m_c, m_c)) ||
                          (same(t->m_a, m_c) && same(t->m_b, m_a) && same(t->m_c, m_b)) ||
                          (same(t->m_a, m_b) && same(t->m_b, m_c) && same(t->m_c, m_a));
    return rotation ? takeOver(other) : 0;
}

// ---- parallelogram family ----------------------------------------------------------------------

ArchCCheckableParallelo::ArchCCheckableParallelo(ArchCCheckableFigureOwner* owner, const AcGePoint3d& p0,
                                                 const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
    : ArchCCheckableAbstractPrimitive(owner, kRectangle) {
    appendVertex(p0, 0.0);
    appendVertex(p1, 0.0);
    appendVertex(p2, 0.0);
    appendVertex(p3, 0.0);
}

// Needs sides 0-1 and 2-3 to be parallel. The height is dropped onto the longer of the two, and
// the rounded lengths then settle whether the figure is a trapezoid. With sides 4 and 2 and height
// 3 the area is (4 + 2) / 2 x 3 = 9.
double ArchCCheckableParallelo::calculate() {
    const AcGePoint3d& p0 = m_points[0];
    const AcGePoint3d& p1 = m_points[1];
    const AcGePoint3d& p2 = m_points[2];
    const AcGePoint3d& p3 = m_points[3];
    m_a = p0.distanceTo(p1);
    m_c = p2.distanceTo(p3);
    AcGePoint3d start = p2;
    AcGePoint3d foot = footOn(p2, p0, p1);
    if (m_a < m_c) {
        start = p0;
        foot = footOn(p0, p2, p3);
    }
    m_height = roundedLength(start.distanceTo(foot));
    m_a = roundedLength(m_a);
    m_c = roundedLength(m_c);
    if (!same(m_a, m_c)) m_kind = kTrapezoid;
    else m_kind = same(m_height, p0.distanceTo(p3)) ? kRectangle : kParallelogram;
    const double area = m_kind == kTrapezoid ? (m_a + m_c) / 2.0 * m_height : m_a * m_height;
    return finish(area, [] {}, [&] {
        addLine(kSketchMeasure, foot, start);
        // The second parallel side is drawn as measured only for a trapezoid, the one case where
        // the formula uses it.
        if (m_kind == kTrapezoid) addLine(kSketchBase, p2, p3);
        addLine(kSketchBase, p0, p1);
    });
}

CString ArchCCheckableParallelo::getFormula() const {
    if (m_hidden != 0) return CString();
    CString f;
    if (m_kind == kTrapezoid)
        f.Format(L"(%s + %s) / 2 x %s", number(m_a).GetString(), number(m_c).GetString(), number(m_height).GetString());
    else
        f.Format(L"%s x %s", number(m_a).GetString(), number(m_height).GetString());
    return decorateFormula(f);
}

// A trapezoid may have its parallel sides swapped. For the other kinds side and height may change
// places, so 3 x 4 equals 4 x 3; the slant is not compared.
int ArchCCheckableParallelo::absorb(ArchCCheckableAbstractPrimitive* other) {
    if (!sameKindAndArea(other)) return 0;
    const auto* q = static_cast<const ArchCCheckableParallelo*>(other);
    bool equal = false;
    if (m_kind == kTrapezoid)
        equal = same(q->m_height, m_height) &&
                ((same(q->m_a, m_a) && same(q->m_c, m_c)) || (same(q->m_a, m_c) && same(q->m_c, m_a)));
    else
        equal = (same(q->m_a, m_a) && same(q->m_height, m_height)) ||
                (same(q->m_a, m_height) && same(q->m_height, m_a));
    return equal ? takeOver(other) : 0;
}

// ---- circle --------------------------------------------------------------------------------------

ArchCCheckableCircle::ArchCCheckableCircle(ArchCCheckableFigureOwner* owner, const AcGePoint3d& centre, double radius)
    : ArchCCheckableAbstractPrimitive(owner, kCircle), m_radius(radius) {
    appendVertex(centre, 0.0);
}

double ArchCCheckableCircle::calculate() {
    // A negative radius turns a deduction into an addition and the reverse. This happens before
    // finish, which compares the flag with earlier figures. The radius is positive afterwards, so
    // a second call does not flip again.
    if (m_radius < 0.0) {
        m_radius = -m_radius;
        m_negative = m_negative != 0 ? 0 : 1;
    }
    m_radius = roundedLength(m_radius);
    const double pi = roundedPi();
    return finish(m_radius * m_radius * pi, [] {}, [&] {
        // Equal steps in x and y draw the radius at 45 degrees; dividing by the root of 2 keeps
        // the line exactly as long as the rounded radius.
        const double d = m_radius / std::sqrt(2.0);
        addLine(kSketchMeasure, m_points[0], m_points[0] + AcGeVector3d(d, d, 0.0));
    });
}

CString ArchCCheckableCircle::getFormula() const {
    if (m_hidden != 0) return CString();
    CString f;
    f.Format(L"%s\u00b2 x %s", number(m_radius).GetString(), number(roundedPi()).GetString());
    return decorateFormula(f);
}

int ArchCCheckableCircle::absorb(ArchCCheckableAbstractPrimitive* other) {
    // The radius is not compared: for circles the rounded area alone decides.
    return sameKindAndArea(other) ? takeOver(other) : 0;
}

// ---- circular segment ------------------------------------------------------------------------------

ArchCCheckableArc::ArchCCheckableArc(ArchCCheckableFigureOwner* owner, const AcGePoint3d& p0, const AcGePoint3d& p1,
                                     double bulge)
    : ArchCCheckableAbstractPrimitive(owner, kArc), m_bulge(bulge) {
    appendVertex(p0, 0.0);
    appendVertex(p1, 0.0);
}

double ArchCCheckableArc::calculate() {
    const AcGePoint3d& p0 = m_points[0];
    const AcGePoint3d& p1 = m_points[1];
    AcGePoint3d centre;
    getArcCentre(p0, p1, m_bulge, centre, m_radius);
    m_chord = p0.distanceTo(p1);
    double theta = kPi;
    // A bulge of 1 is a half circle, so the angle is known without the arcsine, which is least
    // exact there.
    if (!same(std::fabs(m_bulge), 1.0)) {
        // The limit of 1.0 keeps rounding noise from pushing asin out of its range, and a zero
        // radius is not divided by.
        const double ratio = m_radius > 0.0 ? std::min(1.0, m_chord / 2.0 / m_radius) : 0.0;
        theta = 2.0 * std::asin(ratio);
        // The arcsine only knows the smaller arc over a chord. A ratio of 0.7071 gives 90 degrees,
        // and with a bulge beyond 1 the same chord means 270.
        if (std::fabs(m_bulge) > 1.0) theta = 2.0 * kPi - theta;
    }
    m_kind = same(std::fabs(theta), kPi) ? kHalfCircle : kArc;
    m_angle = theta * 180.0 / kPi;
    m_radius = roundedLength(m_radius);
    m_chord = roundedLength(m_chord);
    // The angle is rounded as well, because the formula prints it. With radius 2, angle 90 and pi
    // taken as 3.14 the area is 4 / 2 x (90 x 3.14 / 180 - 1) = 1.14.
    Runden(m_angle, ArchCCheckableSettings::getLengthStep());
    const double pi = roundedPi();
    const double area = m_kind == kHalfCircle
                            ? m_radius * m_radius * pi / 2.0
                            : m_radius * m_radius / 2.0 * (m_angle * pi / 180.0 - std::sin(m_angle * kPi / 180.0));
    AcGePoint3d mid;
    // Passed to finish as prepare, because it may flip the hole flag that the search for repeats
    // compares. It also sets mid, which the measuring lines below need.
    const auto orient = [&] {
        AcGePoint3d anchor = p0;
        if (getArcMidPoint(mid, p0, p1, m_bulge) == 0) {
            // Without a middle point from the library, one is built by going from the centre
            // through a point on the chord. At 0.5 of the chord a half circle would hit the centre
            // itself and give no direction.
            const AcGePoint3d q = p0 + 0.67 * (p1 - p0);
            AcGeVector3d u = q - centre;
            if (u.length() > 0.0) u.normalize();
            if (theta > kPi) {
                // An arc of more than half a circle lies on the far side of the centre, away from
                // its chord.
                u = -u;
                anchor = p1;
            }
            mid = centre + m_radius * u;
        }
        // An arc that turns against its loop bulges into it: it is subtracted from an outline and
        // added to a hole.
        ArchCCheckablePrimitive turn;
        // A three-point loop through the arc is enough to get its turning direction; it has no
        // owner and draws nothing.
        turn.appendVertex(p0, 0.0);
        turn.appendVertex(mid, 0.0);
        turn.appendVertex(p1, 0.0);
        turn.calcOrientation();
        if (turn.getbClockwise() != m_clockwise) {
            m_negative = m_negative != 0 ? 0 : 1;
            // The direction flips along with the hole flag, so running this again finds both in
            // agreement and changes nothing.
            m_clockwise = m_clockwise != 0 ? 0 : 1;
        }
        m_labelPosition = AcGePoint3d((mid.x + anchor.x) / 2.0, (mid.y + anchor.y) / 2.0, (mid.z + anchor.z) / 2.0);
    };
    return finish(area, orient, [&] {
        addLine(kSketchMeasure, centre, mid);
        addLine(kSketchMeasure, p0, p1);
    });
}

// Writes the same expression that calculate evaluates, from the same rounded radius, angle and pi.
// The angle stands in degrees, also inside the sine.
CString ArchCCheckableArc::getFormula() const {
    if (m_hidden != 0) return CString();
    CString f;
    const CString pi = number(roundedPi());
    if (m_kind == kHalfCircle)
        f.Format(L"%s\u00b2 x %s / 2", number(m_radius).GetString(), pi.GetString());
    else
        f.Format(L"%s\u00b2 / 2 x (%s x %s / 180 - sin(%s))", number(m_radius).GetString(),
                 number(m_angle).GetString(), pi.GetString(), number(m_angle).GetString());
    return decorateFormula(f);
}

int ArchCCheckableArc::absorb(ArchCCheckableAbstractPrimitive* other) {
    if (!sameKindAndArea(other)) return 0;
    const auto* arc = static_cast<const ArchCCheckableArc*>(other);
    // The bulge is compared with its sign, so two arcs of equal size that run in opposite
    // directions are not repeats.
    const bool equal = same(arc->m_chord, m_chord) && same(arc->m_radius, m_radius) && same(arc->m_bulge, m_bulge);
    return equal ? takeOver(other) : 0;
}
