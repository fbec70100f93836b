/*
 * Implements a three-coordinate point that doubles as a vector, and the free functions built on
 * it. The constructors store a tolerance in each point, and equality tests, zero tests and results
 * made from two points then work from the stored tolerances. Cross products run through
 * CrossProduct, which cleans up tiny and huge components, and the operators and geometric helpers
 * rely on that. Normalize and the compound operators change the point in place, so helpers that
 * must spare their inputs work on copies. The default tolerance and the spare coordinate are
 * shared by the whole process.
 */
#include "ZUB_CPoint3D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AcGeVector3d.h"
#include "PDB_Error.h"
#include "acutgeom.h"

#include "detail/C3DConstants.h"
#include "detail/ZubCheck.h"

using c3d::detail::kInfinity;
using c3d::detail::kZero;

namespace {

const wchar_t* const kSource = L"CPOINT3D";

// A function-local static is initialised on first use, so points constructed during static
// initialisation elsewhere still get a valid default. Constructors copy the value, so a later
// change reaches only points made afterwards.
double& defaultEps() {
    static double value = kZero;
    return value;
}

double& spareCoordinate() {
    static double value = kInfinity;
    return value;
}

}  // namespace

ZUB_CPoint3D::ZUB_CPoint3D() : x(0), y(0), z(0), eps(defaultEps()) {}

ZUB_CPoint3D::ZUB_CPoint3D(double eps) : x(0), y(0), z(0), eps(eps) {}

ZUB_CPoint3D::ZUB_CPoint3D(const double point[3], double eps) : x(point[0]), y(point[1]), z(point[2]), eps(eps) {}

ZUB_CPoint3D::ZUB_CPoint3D(double x, double y, double z, double eps) : x(x), y(y), z(z), eps(eps) {}

ZUB_CPoint3D::ZUB_CPoint3D(const ZUB_CPoint3D& other) : x(other.x), y(other.y), z(other.z), eps(other.eps) {}

ZUB_CPoint3D::~ZUB_CPoint3D() = default;

void ZUB_CPoint3D::GetAdsPoint(double point[3]) const {
    point[0] = x;
    point[1] = y;
    point[2] = z;
}

void ZUB_CPoint3D::SetAdsPoint(const double point[3]) {
    x = point[0];
    y = point[1];
    z = point[2];
}

void ZUB_CPoint3D::SetNull() { x = y = z = 0; }

double& ZUB_CPoint3D::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: return spareCoordinate();  // shared by all points, writable on purpose
    }
}

// Reads the constant, not the shared spare. After p[3] = 5, reading p[3] on a non-const point
// gives 5, while a const point still gives 1e12.
double ZUB_CPoint3D::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: return kInfinity;
    }
}

ZUB_CPoint3D& ZUB_CPoint3D::Set(double newX, double newY, double newZ) {
    x = newX;
    y = newY;
    z = newZ;
    return *this;
}

ZUB_CPoint3D& ZUB_CPoint3D::SetZ(double value) {
    z = value;
    return *this;
}

ZUB_CPoint3D ZUB_CPoint3D::Polar(double angle, double dist) const {
    ZUB_CPoint3D moved(*this);
    double from[3] = {x, y, z};
    double to[3] = {x, y, z};
    acutPolar(from, angle, dist, to);
    moved.SetAdsPoint(to);
    return moved;
}

ZUB_CPoint3D ZUB_CPoint3D::Normalize() {
    AcGeVector3d v(x, y, z);
    v.normalize();
    Set(v.x, v.y, v.z);
    return *this;
}

int ZUB_CPoint3D::Zero() const {
    return std::fabs(x) <= eps && std::fabs(y) <= eps && std::fabs(z) <= eps ? 1 : 0;
}

// The vector (3, 4, 0) with len 10 becomes (0.6, 0.8, 0) and then (6, 8, 0). A zero vector has no
// direction and stays zero.
void ZUB_CPoint3D::VectorLengthDirection(double len) {
    Normalize();
    *this *= len;
}

// The threshold applies to the squared length, so it cuts off at a length of 1e-6: (1e-7, 0, 0)
// has the sum 1e-14 and gives 0.
double ZUB_CPoint3D::Length() const {
    const double sum = x * x + y * y + z * z;
    return sum > kZero ? std::sqrt(sum) : 0.0;
}

double ZUB_CPoint3D::DotProduct(const ZUB_CPoint3D& other) const { return x * other.x + y * other.y + z * other.z; }

void ZUB_CPoint3D::SetDefaultEps(double value) { defaultEps() = value; }

ZUB_CPoint3D& ZUB_CPoint3D::operator=(const double point[3]) {
    SetAdsPoint(point);
    return *this;
}

// Differs from the copy constructor, which takes the source's tolerance as it is. Between points
// with 1e-12 and 1e-6, assignment in either direction leaves the target with 1e-6.
ZUB_CPoint3D& ZUB_CPoint3D::operator=(const ZUB_CPoint3D& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    eps = std::max(eps, other.eps);
    return *this;
}

void ZUB_CPoint3D::operator-=(const double point[3]) {
    x -= point[0];
    y -= point[1];
    z -= point[2];
}

void ZUB_CPoint3D::operator-=(const ZUB_CPoint3D& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
}

void ZUB_CPoint3D::operator+=(const double point[3]) {
    x += point[0];
    y += point[1];
    z += point[2];
}

void ZUB_CPoint3D::operator+=(const ZUB_CPoint3D& other) {
    x += other.x;
    y += other.y;
    z += other.z;
}

ZUB_CPoint3D ZUB_CPoint3D::operator++(int) {
    ZUB_CPoint3D before(*this);
    x += 1;
    y += 1;
    z += 1;
    return before;
}

// Returns a copy, so ++(++p) raises p by 1 only; the outer increment acts on the temporary.
ZUB_CPoint3D ZUB_CPoint3D::operator++() {
    x += 1;
    y += 1;
    z += 1;
    return *this;
}

ZUB_CPoint3D ZUB_CPoint3D::operator-(const double point[3]) const {
    return ZUB_CPoint3D(x - point[0], y - point[1], z - point[2], eps);
}

ZUB_CPoint3D ZUB_CPoint3D::operator-(const ZUB_CPoint3D& other) const {
    return ZUB_CPoint3D(x - other.x, y - other.y, z - other.z, std::max(eps, other.eps));
}

ZUB_CPoint3D ZUB_CPoint3D::operator-() const { return ZUB_CPoint3D(-x, -y, -z, eps); }

ZUB_CPoint3D ZUB_CPoint3D::operator+(const double point[3]) const {
    return ZUB_CPoint3D(x + point[0], y + point[1], z + point[2], eps);
}

ZUB_CPoint3D ZUB_CPoint3D::operator+(const ZUB_CPoint3D& other) const {
    return ZUB_CPoint3D(x + other.x, y + other.y, z + other.z, std::max(eps, other.eps));
}

namespace {

// Every |difference| strictly below t.
int allWithin(double dx, double dy, double dz, double t) {
    // Being strict, a tolerance of 0 makes even identical points compare as not equal. A NaN
    // difference also fails the test.
    return std::fabs(dx) < t && std::fabs(dy) < t && std::fabs(dz) < t ? 1 : 0;
}

// Some |difference| strictly above t.
int anyBeyond(double dx, double dy, double dz, double t) {
    return std::fabs(dx) > t || std::fabs(dy) > t || std::fabs(dz) > t ? 1 : 0;
}

}  // namespace

int ZUB_CPoint3D::operator==(const double point[3]) const {
    return allWithin(x - point[0], y - point[1], z - point[2], eps);
}

int ZUB_CPoint3D::operator==(const ZUB_CPoint3D& other) const {
    return allWithin(x - other.x, y - other.y, z - other.z, std::max(eps, other.eps));
}

int ZUB_CPoint3D::operator!=(const double point[3]) const {
    return anyBeyond(x - point[0], y - point[1], z - point[2], eps);
}

int ZUB_CPoint3D::operator!=(const ZUB_CPoint3D& other) const {
    return anyBeyond(x - other.x, y - other.y, z - other.z, std::max(eps, other.eps));
}

int ZUB_CPoint3D::operator<(const double point[3]) const {
    return x < point[0] && y < point[1] && z < point[2] ? 1 : 0;
}

int ZUB_CPoint3D::operator<(const ZUB_CPoint3D& other) const {
    return x < other.x && y < other.y && z < other.z ? 1 : 0;
}

int ZUB_CPoint3D::operator<=(const double point[3]) const {
    return x <= point[0] && y <= point[1] && z <= point[2] ? 1 : 0;
}

int ZUB_CPoint3D::operator<=(const ZUB_CPoint3D& other) const {
    return x <= other.x && y <= other.y && z <= other.z ? 1 : 0;
}

int ZUB_CPoint3D::operator>(const double point[3]) const {
    return x > point[0] && y > point[1] && z > point[2] ? 1 : 0;
}

int ZUB_CPoint3D::operator>(const ZUB_CPoint3D& other) const {
    return x > other.x && y > other.y && z > other.z ? 1 : 0;
}

int ZUB_CPoint3D::operator>=(const double point[3]) const {
    return x >= point[0] && y >= point[1] && z >= point[2] ? 1 : 0;
}

int ZUB_CPoint3D::operator>=(const ZUB_CPoint3D& other) const {
    return x >= other.x && y >= other.y && z >= other.z ? 1 : 0;
}

ZUB_CPoint3D ZUB_CPoint3D::operator*=(const ZUB_CPoint3D& other) {
    // CrossProduct clears its result before it reads the operands, so the left operand has to be
    // saved first. If other is this point, it reads as zero by then, which still yields the
    // correct p x p = 0.
    const ZUB_CPoint3D self(*this);  // other may be this point
    CrossProduct(*this, self, other);
    return *this;
}

ZUB_CPoint3D ZUB_CPoint3D::operator*=(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

ZUB_CPoint3D ZUB_CPoint3D::operator*(const ZUB_CPoint3D& other) const {
    ZUB_CPoint3D result;
    CrossProduct(result, *this, other);
    return result;
}

ZUB_CPoint3D ZUB_CPoint3D::operator*(double factor) const { return ZUB_CPoint3D(x * factor, y * factor, z * factor, eps); }

ZUB_CPoint3D ZUB_CPoint3D::operator/=(double divisor) {
    if (std::fabs(divisor) > kZero) {
        x = SafeDivide(x, divisor);
        y = SafeDivide(y, divisor);
        z = SafeDivide(z, divisor);
    }
    return *this;
}

// A divisor of at most 1e-12 in magnitude returns an unchanged copy: (2, 4, 6) / 0 is (2, 4, 6).
ZUB_CPoint3D ZUB_CPoint3D::operator/(double divisor) const {
    ZUB_CPoint3D result(*this);
    result /= divisor;
    return result;
}

// ---- Free functions ---------------------------------------------------------------------------

double Distance(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) {
    // The equality test uses the larger tolerance, so with 0.01 two points 0.005 apart along x
    // have distance 0, while 0.02 apart gives 0.02.
    if (a == b) return 0.0;
    return (a - b).Length();
}

void Swap(ZUB_CPoint3D& a, ZUB_CPoint3D& b) {
    ZUB_CPoint3D temp;
    temp = a;
    a = b;
    b = temp;
}

// With p0 at the origin, p1 (2, 0, 0), p2 (0, 1, 0) and 45 degrees, c is (0, 0, 2), the scaled
// perpendicular is (0, 2, 0), and the slope adds 2 in z, giving (0, 2, 2). r may be p1 or p2,
// which are copied first, but not p0, which is read again in the last step.
int DirectionPointAngle(const ZUB_CPoint3D& p0, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, double angle,
                        ZUB_CPoint3D& r) {
    constexpr double kHalfPi = 1.5707963267948966;
    ZUB_CPoint3D a(p1);
    a -= p0;
    ZUB_CPoint3D b(p2);
    b -= p0;
    const double len = a.Length();

    const ZUB_CPoint3D c = a * b;
    // Positive when p2 lies left of p0->p1 seen from above. It is 0 when the points are collinear
    // or their plane is vertical, and then the slope term below adds nothing.
    const short side = c.GetZ() > 0 ? 1 : (c.GetZ() < 0 ? -1 : 0);

    r = c * a;  // perpendicular to a in the plane of the three points, towards p2
    r.Normalize();
    r *= len;

    // The tangent grows without bound near a right angle, so that case is set directly. Adding
    // 1e-12 also catches an angle that rounding left just short of it.
    if (angle + kZero >= kHalfPi) {
        r.SetZ(len);
        r.SetX(0);
        r.SetY(0);
    } else {
        r.SetZ(len * std::tan(angle) * side + r.GetZ());
    }
    if (r.GetZ() < kZero) r *= -1.0;
    r += p0;
    return 1;
}

double DotProduct(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) { return a.DotProduct(b); }

// Works on copies because normalising changes its operand. (2, 0, 0) and (-5, 0, 0) become (1, 0,
// 0) and (-1, 0, 0), and match once v is reversed. The tolerance is applied first to the raw
// vectors, then to the unit vectors, where it acts roughly as an angle in radians.
int IsParallelVector(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) {
    ZUB_CPoint3D u;
    ZUB_CPoint3D v;
    u = a;
    v = b;
    if (u == v) return 1;
    if (u.Zero() || v.Zero()) return 1;
    u.Normalize();
    v.Normalize();
    if (u == v) return 1;
    v *= -1.0;
    return u == v ? 1 : 0;
}

namespace {

// Tiny components become 0, huge ones +1e12 (whatever their sign).
double clampComponent(double value) {
    // A NaN fails both comparisons and passes through unchanged.
    const double magnitude = std::fabs(value);
    if (magnitude < kZero) return 0.0;
    if (magnitude > kInfinity) return kInfinity;
    return value;
}

}  // namespace

// r must be a different object from a and b, since it is zeroed before they are read.
void CrossProduct(ZUB_CPoint3D& r, const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) {
    r.SetNull();
    r.SetX(clampComponent(a.GetY() * b.GetZ() - a.GetZ() * b.GetY()));
    r.SetY(clampComponent(a.GetZ() * b.GetX() - a.GetX() * b.GetZ()));
    r.SetZ(clampComponent(a.GetX() * b.GetY() - a.GetY() * b.GetX()));
}

// The sign of a is lost when b is tiny: -5 / 0 gives the same positive value as 5 / 0.
double SafeDivide(double a, double b) {
    if (std::fabs(a) < c3d::detail::kSafeDivideTiny) return 0.0;
    if (std::fabs(b) < c3d::detail::kSafeDivideTiny) return c3d::detail::kSafeDivideHuge;
    return a / b;
}

// A negative n is refused before the cast, which would turn -1 into a huge unsigned count. An n of
// 0 succeeds with a non-null empty array that still has to be freed. The old value of *p is
// overwritten without being released.
int AllocArrayOfPoint3D(ZUB_CPoint3D** p, int n) {
    *p = n >= 0 ? new (std::nothrow) ZUB_CPoint3D[static_cast<unsigned>(n)] : nullptr;
    if (!ZUB_CHECK_AS(kSource, *p != nullptr)) return 0;
    return 1;
}

// Clearing the caller's pointer makes a second call with it do nothing.
void DeleteArrayOfPoint3D(ZUB_CPoint3D** p) {
    if (*p == nullptr) return;
    delete[] *p;
    *p = nullptr;
}

