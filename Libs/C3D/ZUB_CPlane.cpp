/*
 * Keeps a plane as a*x + b*y + c*z + d = 0 with an index telling which of a, b and c are zero,
 * beside a host plane through the same points. SetEquation derives both from three points;
 * NormalForm works out the unit normal and distance on first demand and caches them. To intersect
 * two planes, the free functions draw a pseudo-random line in one and cut it with the other. The
 * host's own intersection replaces a computed line where it succeeds. The comparison tolerance and
 * the length of result lines are shared by all planes.
 */
#include "ZUB_CPlane.h"

#include <cmath>
#include <new>

#include "AcGeLine3d.h"
#include "AcGePoint3d.h"
#include "PDB_Error.h"

#include "ZUB_CStrLine3D.h"
#include "detail/C3DConstants.h"
#include "detail/C3DRandom.h"
#include "detail/ZubCheck.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CPLANE";

// One value for the whole program. It starts at 0, and as long as it is not positive planeEps
// answers kZero instead.
double& planeEpsSetting() {
    static double value = 0.0;
    return value;
}

double& resLineLengthSetting() {
    static double value = 0.0;
    return value;
}

double planeEps() { return planeEpsSetting() > 0 ? planeEpsSetting() : kZero; }

double resLineLength() { return resLineLengthSetting() > 0 ? resLineLengthSetting() : kDefaultResLineLength; }

AcGePoint3d toHost(const ZUB_CPoint3D& p) { return AcGePoint3d(p.GetX(), p.GetY(), p.GetZ()); }

// The index class of the coefficients; small ones (|v| < e) are set to exactly 0.
short classify(double& a, double& b, double& c, double e) {
    // Index 0 means no small coefficient; 1, 2 and 3 mean that just a, b or c is small; 4 means a
    // and b, 5 a and c, 6 b and c. So (0, 0, 5) gives 4, a plane square to the z axis.
    // GetTwoPoints relies on this to choose its divisors.
    const bool smallA = std::fabs(a) < e;
    const bool smallB = std::fabs(b) < e;
    const bool smallC = std::fabs(c) < e;
    if (smallA) a = 0;
    if (smallB) b = 0;
    if (smallC) c = 0;
    if (smallA) return smallB ? 4 : (smallC ? 5 : 1);
    if (smallB) return smallC ? 6 : 2;
    return smallC ? 3 : 0;
}

}  // namespace

// The other two constructors here delegate to this one, so building any of these planes,
// temporaries included, also seeds the generator behind RandomBetween.
ZUB_CPlane::ZUB_CPlane() : seed(static_cast<int>(kRandomSeed)) { seedRandom(); }

ZUB_CPlane::ZUB_CPlane(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3) : ZUB_CPlane() {
    C3D_Assert(SetEquation(p1, p2, p3, 0), kSource, __LINE__);
    normalFormReady = 0;
}

ZUB_CPlane::ZUB_CPlane(const ZUB_CPlane& other) : ZUB_CPlane() { CopyFrom(other); }

ZUB_CPlane::~ZUB_CPlane() = default;

void ZUB_CPlane::CopyFrom(const ZUB_CPlane* source) { CopyFrom(*source); }

void ZUB_CPlane::CopyFrom(const ZUB_CPlane& source) {
    if (this == &source) {
        set = 1;
        return;
    }
    equation = source.equation;
    seed = source.seed;
    randomNumber = source.randomNumber;
    // The flag has to travel with unitNormal and distance, since NormalForm trusts it and skips
    // the calculation when it is set.
    normalFormReady = source.normalFormReady;
    unitNormal = source.unitNormal;
    distance = source.distance;
    hostPlane = source.hostPlane;
    hostPlaneSet = source.hostPlaneSet;
    set = 1;
}

ZUB_CPlane& ZUB_CPlane::operator=(const ZUB_CPlane* source) {
    CopyFrom(source);
    return *this;
}

ZUB_CPlane& ZUB_CPlane::operator=(const ZUB_CPlane& source) {
    CopyFrom(source);
    return *this;
}

void ZUB_CPlane::SetDefaultEps(double value) { planeEpsSetting() = value; }

void ZUB_CPlane::SetDefaultResLineLength(double value) { resLineLengthSetting() = value; }

int ZUB_CPlane::EquationFromPoints(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3) {
    const double e = p1.GetEps();
    // Three points on one line span no plane, and their cross product would be zero. Returning
    // here leaves the old equation untouched.
    if (ZUB_CStrLine3D(p1, p2).PointRepose(p3)) return 0;

    const double x1 = p1.GetX(), y1 = p1.GetY(), z1 = p1.GetZ();
    const double x2 = p2.GetX(), y2 = p2.GetY(), z2 = p2.GetZ();
    const double x3 = p3.GetX(), y3 = p3.GetY(), z3 = p3.GetZ();
    // (p2 - p1) x (p3 - p1), not normalised.
    double a = z1 * (y3 - y2) + z2 * (y1 - y3) + z3 * (y2 - y1);
    double b = x1 * (z3 - z2) + x2 * (z1 - z3) + x3 * (z2 - z1);
    double c = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
    const short index = classify(a, b, c, e);
    // d is computed after classify so that it fits the coefficients already flattened to 0, and p1
    // satisfies the stored equation. For (0,0,1), (1,0,1), (0,1,1) the result is a = 0, b = 0, c =
    // 1, d = -1 with index 4.
    equation = ZUB_SPlane{a, b, c, -(a * x1 + b * y1 + c * z1), index};

    set = 1;
    // The cached normal belongs to the previous equation; without this reset NormalForm would go
    // on returning it.
    normalFormReady = 0;
    hostPlane.set(toHost(p1), toHost(p2), toHost(p3));
    hostPlaneSet = 1;
    return 1;
}

// Unlike CopyFrom, this leaves the plane's own seed and last random number alone and drops the
// cached normal instead of copying it.
void ZUB_CPlane::takeEquation(const ZUB_CPlane& candidate) {
    equation = candidate.equation;
    set = 1;
    normalFormReady = 0;
    hostPlane = candidate.hostPlane;
    hostPlaneSet = candidate.hostPlaneSet;
}

int ZUB_CPlane::SetEquation(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3, int force) {
    // An equation already present is kept and counts as success, so the new points are ignored
    // unless force is non-zero.
    if (set && !force) return 1;
    // The equation from each rotation of the points: the odd one out among three is dropped.
    ZUB_CPlane t0;
    ZUB_CPlane t1;
    ZUB_CPlane t2;
    if (!t0.EquationFromPoints(p1, p2, p3) || !t1.EquationFromPoints(p3, p1, p2) || !t2.EquationFromPoints(p2, p3, p1))
        return 0;
    // The rotations are cyclic, so the three normals point the same way and differ by rounding
    // alone. t0 wins when it agrees with either other one, and also when no two agree; t1 is taken
    // just when t1 and t2 agree against t0.
    if ((t0 == t1) || (t0 == t2) || !(t1 == t2))
        takeEquation(t0);
    else
        takeEquation(t1);
    return 1;
}

// Compares the raw coefficients, not the geometry: (0, 0, 1, -1) and (0, 0, 2, -2) describe one
// plane but are unequal under a tolerance below 1.
int ZUB_CPlane::operator==(const ZUB_CPlane& other) const {
    const double t = planeEps();
    const ZUB_SPlane& p = equation;
    const ZUB_SPlane& q = other.equation;
    return p.index == q.index && std::fabs(p.a - q.a) <= t && std::fabs(p.b - q.b) <= t && std::fabs(p.c - q.c) <= t &&
                   std::fabs(p.d - q.d) <= t
               ? 1
               : 0;
}

// Not the negation of operator==: it averages the four differences and ignores the index. With a
// tolerance of 0.1 and a single difference of 0.2, the mean is 0.05 and both functions answer 0.
int ZUB_CPlane::IsDifferent(const ZUB_CPlane& other) const {
    const ZUB_SPlane& p = equation;
    const ZUB_SPlane& q = other.equation;
    const double mean =
        (std::fabs(p.a - q.a) + std::fabs(p.b - q.b) + std::fabs(p.c - q.c) + std::fabs(p.d - q.d)) / 4.0;
    return mean >= planeEps() ? 1 : 0;
}

short ZUB_CPlane::GetIndex() const { return set ? equation.index : static_cast<short>(-1); }

// The pointer refers to the plane's own member, so its contents change with the next equation and
// it must not outlive the plane.
const ZUB_SPlane* ZUB_CPlane::GetEquation() const { return set ? &equation : nullptr; }

int ZUB_CPlane::GetEquationCopy(ZUB_SPlane& out) const {
    if (!set) return 0;
    out = equation;
    return 1;
}

int ZUB_CPlane::NormalForm() {
    if (!set) return 0;
    if (normalFormReady) return 1;
    const ZUB_CPoint3D n(equation.a, equation.b, equation.c, kZero);
    const double q = n.DotProduct(n);
    // q is the squared length of the normal; a normal this short gives no usable direction, and
    // the division by len below would blow up.
    if (q <= kZero) return 0;
    const double len = std::sqrt(q);
    const double d = equation.d;
    double sign = 0;
    if (d != 0) {
        // The normal points from the origin towards the plane: against the sign of d.
        sign = d > 0 ? -1.0 : 1.0;
    } else {
        // Through the origin: the first non-zero component of the normal becomes positive
        // (regression test ZUB_CPlane_NormalForm.ThroughOriginHasDefinedSign).
        const double first = equation.a != 0 ? equation.a : (equation.b != 0 ? equation.b : equation.c);
        // For (0, -3, 4, 0) the first non-zero component is -3, so the sign is -1 and the unit
        // normal becomes (0, 0.6, -0.8).
        sign = first > 0 ? 1.0 : -1.0;
    }
    // For (0, 0, 2, -6) len is 2, which gives distance 3 and the normal (0, 0, 1).
    distance = std::fabs(d / len);
    unitNormal = n * (sign / len);
    normalFormReady = 1;
    return 1;
}

int ZUB_CPlane::GetNormal(ZUB_CPoint3D& normal) {
    if (!NormalForm()) return 0;
    normal = unitNormal;
    return 1;
}

int ZUB_CPlane::PointLocated(ZUB_CPoint3D& p) const {
    // The equation is not normalised, so this value is the distance to the plane multiplied by the
    // length of (a, b, c).
    const double value = equation.a * p.GetX() + equation.b * p.GetY() + equation.c * p.GetZ() + equation.d;
    return std::fabs(value) <= p.GetEps() ? 1 : 0;
}

int ZUB_CPlane::InterPointStraigth(const ZUB_CStrLine3D& line, ZUB_CPoint3D& p) const {
    const ZUB_CPoint3D n(equation.a, equation.b, equation.c, kZero);
    ZUB_CPoint3D a = line.GetPoint1();
    ZUB_CPoint3D dir = line.GetPoint2() - a;
    if (dir.Zero()) return 0;
    dir.Normalize();
    const double k = equation.d + n.DotProduct(a);
    const double den = n.DotProduct(dir);
    if (std::fabs(den) < kZero) return 0;  // parallel to the plane
    // k is the equation's value at the first point and den its change per unit along the line, so
    // -k / den is the signed way to go. For the plane z = 1 and a line from (0,0,5) to (0,0,3), k
    // = 4 and den = -1, so it moves 4 along (0,0,-1) to (0,0,1).
    dir = dir * (-k / den);
    a = a + dir;
    p = a;
    if (hostPlaneSet) {
        // The host's own intersection refines the point where it succeeds.
        const AcGeLine3d hostLine(toHost(a), toHost(line.GetPoint2()));
        AcGePoint3d meet;
        if (hostPlane.intersectWith(hostLine, meet)) p.Set(meet.x, meet.y, meet.z);
    }
    return 1;
}

double ZUB_CPlane::RandomBetween(double lo, double hi) {
    randomNumber = drawRandom();
    return scaleRandom(randomNumber, lo, hi);
}

int ZUB_CPlane::GetTwoPoints(ZUB_CPoint3D& pa, ZUB_CPoint3D& pb) {
    if (!set) return 0;
    const double a = equation.a, b = equation.b, c = equation.c, d = equation.d;
    // Coordinates are drawn in the order they are written, so the points are reproducible.
    switch (equation.index) {
        case 0:
            pa.SetX(RandomBetween(-10, 10));
            pa.SetZ(RandomBetween(-10, 10));
            pa.SetY(-(d + a * pa.GetX() + c * pa.GetZ()) / b);
            pb.SetY(RandomBetween(-10, 10));
            pb.SetZ(RandomBetween(-10, 10));
            pb.SetX(-(d + b * pb.GetY() + c * pb.GetZ()) / a);
            break;
        case 1:
            pa.SetX(RandomBetween(-10, 10));
            pa.SetZ(RandomBetween(-10, 10));
            pa.SetY(-(d + c * pa.GetZ()) / b);
            pb.SetX(RandomBetween(-10, 10));
            pb.SetY(RandomBetween(-10, 10));
            pb.SetZ(-(d + b * pb.GetY()) / c);
            break;
        case 2:
            pa.SetX(RandomBetween(-10, 10));
            pa.SetY(RandomBetween(-10, 10));
            pa.SetZ(-(d + a * pa.GetX()) / c);
            pb.SetY(RandomBetween(-10, 10));
            pb.SetZ(RandomBetween(-10, 10));
            pb.SetX(-(d + c * pb.GetZ()) / a);
            break;
        case 3:
            pa.SetX(RandomBetween(-10, 10));
            pa.SetZ(RandomBetween(-10, 10));
            pa.SetY(-(d + a * pa.GetX()) / b);
            pb.SetY(RandomBetween(-10, 10));
            pb.SetZ(RandomBetween(-10, 10));
            pb.SetX(-(d + b * pb.GetY()) / a);
            break;
        case 4:
            // In classes 4 to 6 the plane is square to one axis, so that coordinate is fixed for
            // both points: (0, 0, 2, -6) gives z = 3 twice.
            pa.SetZ(-d / c);
            pb.SetZ(-d / c);
            pa.SetX(RandomBetween(-10, 10));
            pa.SetY(RandomBetween(-10, 10));
            pb.SetY(RandomBetween(-10, 10));
            pb.SetX(RandomBetween(-10, 10));
            break;
        case 5:
            pa.SetY(-d / b);
            pb.SetY(-d / b);
            pa.SetX(RandomBetween(-10, 10));
            pa.SetZ(RandomBetween(-10, 10));
            pb.SetZ(RandomBetween(-10, 10));
            pb.SetX(RandomBetween(-10, 10));
            break;
        case 6:
            pa.SetX(-d / a);
            pb.SetX(-d / a);
            pa.SetY(RandomBetween(-10, 10));
            pa.SetZ(RandomBetween(-10, 10));
            pb.SetZ(RandomBetween(-10, 10));
            pb.SetY(RandomBetween(-10, 10));
            break;
        case -1:
            return 0;
        default:
            break;
    }
    return 1;
}

// ---- Free functions ---------------------------------------------------------------------------

int PlanesParallel(ZUB_CPlane& p, ZUB_CPlane& q) {
    const short ip = p.GetIndex();
    const short iq = q.GetIndex();
    if (ip == -1 || iq == -1 || ip != iq) return 0;
    // Equal indices from 4 to 6 mean that both normals lie along the same axis, so no normal needs
    // computing. Coinciding planes count as parallel too.
    if (ip >= 4 && ip <= 6) return 1;
    ZUB_CPoint3D u1;
    ZUB_CPoint3D u2;
    if (!p.NormalForm() || !q.NormalForm() || !p.GetNormal(u1) || !q.GetNormal(u2)) return 0;
    if (u1 == u2) return 1;
    // NormalForm points each normal away from the origin, so parallel planes on opposite sides of
    // it have opposite normals; the reversed one must be tried as well.
    u1 *= -1.0;
    return u1 == u2 ? 1 : 0;
}

namespace {

// Steps shared by the line and the direction of two planes' intersection: a point x on both
// planes and the unit normals u1 (of q1) and u2 (of q2).
int meetingPointAndNormals(ZUB_CPlane& first, ZUB_CPlane& second, ZUB_CPlane& q1, ZUB_CPlane& q2, ZUB_CPoint3D& x,
                           ZUB_CPoint3D& u1, ZUB_CPoint3D& u2) {
    // The plane that becomes q1 supplies the random line. Since q1 and q2 are copies, drawing
    // points and caching normals leave the caller's planes unchanged.
    if (first.GetIndex() == 0) {
        q1 = first;
        q2 = second;
    } else {
        q1 = second;
        q2 = first;
    }
    ZUB_CPoint3D a;
    ZUB_CPoint3D b;
    if (!q1.GetTwoPoints(a, b)) return 0;
    const ZUB_CStrLine3D inQ1(a, b);
    if (!q2.InterPointStraigth(inQ1, x)) return 0;
    if (!q1.NormalForm() || !q2.NormalForm() || !q1.GetNormal(u1) || !q2.GetNormal(u2)) return 0;
    return 1;
}

}  // namespace

int PlaneIntersectionLine(ZUB_CPlane& p, ZUB_CPlane& q, ZUB_CStrLine3D& line) {
    ZUB_CPlane q1;  // constructed first: they seed the generator that GetTwoPoints draws from
    ZUB_CPlane q2;
    const double len = resLineLength();
    if (PlanesParallel(p, q)) return 0;
    ZUB_CPoint3D x;
    ZUB_CPoint3D u1;
    ZUB_CPoint3D u2;
    if (!meetingPointAndNormals(p, q, q1, q2, x, u1, u2)) return 0;
    // The cross product of the normals lies in both planes, so it runs along their common line;
    // the second point is then set len away from x.
    ZUB_CPoint3D d = u2 * u1;
    d.Normalize();
    d *= len;
    d += x;
    line.SetLine(x, d);
    if (p.hostPlaneSet && q.hostPlaneSet) {
        AcGeLine3d common;
        if (p.hostPlane.intersectWith(q.hostPlane, common)) {
            const AcGePoint3d base = common.pointOnLine();
            const AcGeVector3d along = common.direction() * len;
            x.Set(base.x, base.y, base.z);
            d.Set(base.x + along.x, base.y + along.y, base.z + along.z);
            line.SetLine(x, d);
        }
    }
    return 1;
}

// PlanesParallel may cache a normal form in its arguments, so it is given copies of these const
// planes. Neither pointer may be null.
int IsParallel(const ZUB_CPlane* p, const ZUB_CPlane* q) {
    ZUB_CPlane pc;
    ZUB_CPlane qc;
    pc = p;
    qc = q;
    return PlanesParallel(pc, qc);
}

int InterStraigth(const ZUB_CPlane* p, const ZUB_CPlane* q, ZUB_CStrLine3D& line) {
    ZUB_CPlane pc;
    ZUB_CPlane qc;
    pc = p;
    qc = q;
    return PlaneIntersectionLine(pc, qc, line);
}

int PlaneIntersectionDirection(const ZUB_CPlane* p, const ZUB_CPlane* q, ZUB_CPoint3D& direction) {
    ZUB_CPlane pc;
    ZUB_CPlane qc;
    pc = p;
    qc = q;
    // Only equal equations are turned away here; distinct parallel planes are left to the den test
    // in InterPointStraigth.
    if (pc == qc) return 0;
    ZUB_CPlane q1;
    ZUB_CPlane q2;
    ZUB_CPoint3D x;
    ZUB_CPoint3D u1;
    ZUB_CPoint3D u2;
    if (!meetingPointAndNormals(pc, qc, q1, q2, x, u1, u2)) return 0;
    // The sense depends on the order of the arguments and on p's index: u1 belongs to p when that
    // index is 0 and to q otherwise, and swapping the factors reverses the direction.
    direction = u2 * u1;
    direction.Normalize();
    return 1;
}

// The caller owns the array and releases it with DeleteArrayOfPlanes. Whatever *p held before is
// overwritten without being freed.
int AllocArrayOfPlanes(ZUB_CPlane** p, int n) {
    *p = n >= 0 ? new (std::nothrow) ZUB_CPlane[static_cast<unsigned>(n)] : nullptr;
    // A negative n and a failed allocation both arrive here as null. n = 0 succeeds with an empty
    // array that still has to be deleted.
    if (!ZUB_CHECK_AS(kSource, *p != nullptr)) return 0;
    return 1;
}

void DeleteArrayOfPlanes(ZUB_CPlane** p) {
    // Because the pointer is reset after deletion, a second call on the same variable ends here.
    if (*p == nullptr) return;
    delete[] *p;
    *p = nullptr;
}
