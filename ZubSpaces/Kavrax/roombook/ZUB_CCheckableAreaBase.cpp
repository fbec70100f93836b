// The settings of the traceable area calculation, its arc helpers and the vertex store with its
// clean-up and orientation.
#include "ZUB_CCheckableAreaBase.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AcDbLine.h"
#include "AcGeLine3d.h"
#include "BogPolyElement.h"
#include "ZUB_CArc.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kStraight = zub::detail::kTolerance;  // a smaller absolute bulge is a straight edge

}  // namespace

// ---- settings ------------------------------------------------------------------------------------

double ArchCCheckableSettings::s_areaStep = 0.01;
// Besides rounding lengths, this step is the tolerance for equal points and the rounding of pi and
// of arc angles in degrees, so changing it moves more than lengths.
double ArchCCheckableSettings::s_lengthStep = 0.005;
double ArchCCheckableSettings::s_minDeduction = 0.5;
CString ArchCCheckableSettings::s_labelPrefix = L"PA-";
int ArchCCheckableSettings::s_rectanglesOnly = 0;

// Overwrites the shared statics, so every later calculation sees the new values. s_rectanglesOnly
// is not among them and keeps what setRectanglesOnly last stored.
void ArchCCheckableSettings::load(double areaStep, double lengthStep, double minDeduction, const CString& labelPrefix) {
    s_areaStep = areaStep;
    s_lengthStep = lengthStep;
    s_minDeduction = minDeduction;
    s_labelPrefix = labelPrefix;
}

AcGeTol ArchCCheckableSettings::lengthTolerance() {
    AcGeTol tol;
    tol.setEqualPoint(s_lengthStep);
    // The length step governs directions too, so a coarser step makes the parallel and colinear
    // tests accept larger deviations.
    tol.setEqualVector(s_lengthStep);
    return tol;
}

// ---- arcs ----------------------------------------------------------------------------------------

int getArcCentre(const AcGePoint3d& p0, const AcGePoint3d& p1, const double& bulge, AcGePoint3d& centre,
                 double& radius) {
    const ads_point a = {p0.x, p0.y, p0.z};
    const ads_point b = {p1.x, p1.y, p1.z};
    ads_point c = {0.0, 0.0, 0.0};
    const int result = get_mp_rad_of_polyarc(a, b, bulge, c, &radius);
    centre.set(c[0], c[1], c[2]);
    return result;
}

int getArcMidPoint(AcGePoint3d& mid, const AcGePoint3d& p0, const AcGePoint3d& p1, const double& bulge) {
    // Neither a flat edge nor a zero chord defines an arc. On a return of 0, mid is left as the
    // caller passed it.
    if (!ZUB_CHECK(!(std::fabs(bulge) < zub::detail::kTolerance || p0.isEqualTo(p1)))) return 0;
    const ZUB_CArc arc(ZUB_CPoint3D(p0.x, p0.y, p0.z, 1e-12), ZUB_CPoint3D(p1.x, p1.y, p1.z, 1e-12), bulge);
    ZUB_CPoint3D point(1e-12);
    if (!ZUB_CHECK(arc.ArcCenterPoint(point) != 0)) return 0;
    mid.set(point[0], point[1], point[2]);
    return 1;
}

// ---- vertex store ------------------------------------------------------------------------------

ArchCCheckableLoop::~ArchCCheckableLoop() = default;

void ArchCCheckableLoop::drawOutline(int*, void*) {}

void ArchCCheckableLoop::setVertices(const AcGePoint3dArray& points, const AcGeDoubleArray& bulges) {
    m_points = points;
    // A short bulge array is filled up with 0.0, so edges without a given bulge are straight.
    m_bulges = bulges;
    while (m_bulges.length() < m_points.length()) m_bulges.append(0.0);
    normalize();
}

void ArchCCheckableLoop::appendVertex(const AcGePoint3d& point, double bulge) {
    m_points.append(point);
    m_bulges.append(bulge);
}

void ArchCCheckableLoop::appendChord(const AcGePoint3d& a, const AcGePoint3d& b, double bulge) {
    m_points.append(a);
    m_points.append(b);
    // One bulge for two points: the way back from b to a has no entry, and getdBulgeAt reads it as
    // 0.0.
    m_bulges.append(bulge);
}

// Wraps upwards only: with 4 vertices, 5 becomes 1. An empty loop gives -1 and a negative i stays
// negative; getPointAt then answers with the origin, getdBulgeAt with 0.0, and removeVertexAt does
// nothing.
int ArchCCheckableLoop::getCyclicIndex(int i) const {
    const int n = getnVertices();
    if (n == 0) return -1;
    while (i >= n) i -= n;
    return i;
}

AcGePoint3d ArchCCheckableLoop::getPointAt(int i) const {
    const int at = getCyclicIndex(i);
    return at >= 0 ? m_points[at] : AcGePoint3d::kOrigin;
}

double ArchCCheckableLoop::getdBulgeAt(int i) const {
    const int at = getCyclicIndex(i);
    return at >= 0 && at < m_bulges.length() ? m_bulges[at] : 0.0;
}

void ArchCCheckableLoop::removeVertexAt(int i) {
    const int at = getCyclicIndex(i);
    if (at < 0) return;
    m_points.removeAt(at);
    // Both arrays lose the same index so that later bulges stay with their vertices. The check is
    // needed because appendChord leaves fewer bulges than points.
    if (at < m_bulges.length()) m_bulges.removeAt(at);
}

double ArchCCheckableLoop::getdEffectiveArea() const {
    const double area = std::fabs(m_area);
    // With a minimum of 0.5, a hole of 0.5 counts as 0.0 and one of 0.51 counts in full. Outlines
    // are never cut off.
    if (m_negative != 0 && area <= ArchCCheckableSettings::getMinDeduction()) return 0.0;
    return area;
}

void ArchCCheckableLoop::normalize() {
    const AcGeTol tol = ArchCCheckableSettings::lengthTolerance();
    // After a removal i stays, so the vertex that moved up is tested against the same point. At
    // the last i the index wraps and compares with vertex 0.
    for (int i = 0; i < getnVertices() && getnVertices() >= 3;) {
        if (getPointAt(i).isEqualTo(getPointAt(i + 1), tol)) removeVertexAt(i + 1);
        else ++i;
    }
    // The bulges are not looked at: a vertex between colinear chords goes even where an arc starts.
    for (int i = 0; i < getnVertices() && getnVertices() >= 3;) {
        // Repeated points have to be removed before this pass, as a line through two equal points
        // has no direction.
        const AcGeLine3d first(getPointAt(i), getPointAt(i + 1));
        const AcGeLine3d second(getPointAt(i), getPointAt(i + 2));
        if (first.isColinearTo(second, tol)) removeVertexAt(i + 1);
        else ++i;
    }
}

void ArchCCheckableLoop::calcOrientation() {
    const int n = getnVertices();
    if (n >= 3) {
        double area = 0.0;
        // Only the flag is kept; the area is dropped, and the bulges play no part with three or
        // more vertices.
        calcGaussArea(m_points, area, m_clockwise);
    } else if (n == 2) {
        AcGePoint3d mid;
        // Two points enclose nothing, so the arc's middle serves as the third. Without an arc the
        // flag keeps its old value.
        if (getArcMidPoint(mid, m_points[0], m_points[1], getdBulgeAt(0)) == 0) return;
        AcGePoint3dArray three;
        three.append(m_points[0]);
        three.append(mid);
        three.append(m_points[1]);
        double area = 0.0;
        calcGaussArea(three, area, m_clockwise);
    }
}

int ArchCCheckableLoop::isOutlineEdge(const AcGePoint3d& start, const AcGePoint3d& end) const {
    int s = -1, e = -1;
    for (int i = 0; i < getnVertices(); ++i) {
        if (s < 0 && m_points[i].isEqualTo(start)) s = i;
        if (e < 0 && m_points[i].isEqualTo(end)) e = i;
    }
    if (s < 0 || e < 0 || std::abs(s - e) != 1) return 0;
    // The line may run either way: start at vertex 3 and end at vertex 2 both lead to bulge 2,
    // which belongs to the edge from 2 to 3.
    return std::fabs(getdBulgeAt(std::min(s, e))) < kStraight ? 1 : 0;
}

int ArchCCheckableLoop::addLine(int kind, const AcGePoint3d& a, const AcGePoint3d& b) {
    auto* line = new (std::nothrow) AcDbLine(a, b);
    if (line == nullptr) return 0;
    // Ownership of the line passes to addSketchEntity here; this method does not touch it again.
    addSketchEntity(kind, line);
    return 1;
}
