// ZUB_CPoint3D: one point or vector of the 3D class library, with its own comparison tolerance,
// and the library's reporting functions and free point functions.
//
// Tolerance rules:
// - Assigning a point to a point copies x, y, z and keeps the larger of the two tolerances, so a
//   tolerance never shrinks through assignment. Setting coordinates (from three doubles, Set*,
//   SetNull, in-place arithmetic) keeps the tolerance.
// - A point made from two points takes the larger tolerance; from one point (and maybe three
//   doubles) that point's tolerance; the cross product with a point operand the default one.
// - Two points compare with the larger tolerance; a point against three doubles with its own.
// - == is strict (every |difference| < t), != is strict the other way (some |difference| > t):
//   a difference of exactly t makes both answer 0. Zero() is inclusive (|c| <= eps).
// - <, <=, >, >= use no tolerance and hold only when the relation holds for all three
//   coordinates: they are not an ordering.
//
// Process-wide: the default tolerance (1e-12, SetDefaultEps) and the spare coordinate (1e12)
// that operator[] hands out for an index other than 0, 1, 2; a value written through it is what
// every later out-of-range access of any point reads. Unguarded, main thread only.
#pragma once

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZUB_CPoint3D {
public:
    ZUB_CPoint3D();
    explicit ZUB_CPoint3D(double eps);
    ZUB_CPoint3D(const double point[3], double eps);
    ZUB_CPoint3D(double x, double y, double z, double eps);
    ZUB_CPoint3D(const ZUB_CPoint3D& other);
    virtual ~ZUB_CPoint3D();

    void GetAdsPoint(double point[3]) const;
    void SetAdsPoint(const double point[3]);
    void SetNull();

    // x, y, z for 0, 1, 2; any other index: the shared spare coordinate.
    double& operator[](int index);
    // The coordinate; 1e12 for any other index.
    double operator[](int index) const;

    double GetX() const { return x; }
    double GetY() const { return y; }
    double GetZ() const { return z; }
    ZUB_CPoint3D& Set(double newX, double newY, double newZ);
    void SetX(double value) { x = value; }
    void SetY(double value) { y = value; }
    ZUB_CPoint3D& SetZ(double value);
    double GetEps() const { return eps; }

    // A copy moved in the XY plane by angle (radians from the x axis) and dist; this unchanged.
    ZUB_CPoint3D Polar(double angle, double dist) const;
    // Makes this vector a unit vector in place (a zero vector stays as it is) and returns a copy.
    ZUB_CPoint3D Normalize();
    // 1 when |x|, |y| and |z| are all at most eps.
    int Zero() const;
    // Normalises, then scales by len: length |len|, reversed for len < 0.
    void VectorLengthDirection(double len);
    // sqrt(x*x + y*y + z*z) when that sum exceeds 1e-12, else exactly 0.
    double Length() const;
    double DotProduct(const ZUB_CPoint3D& other) const;

    static void SetDefaultEps(double value);

    virtual ZUB_CPoint3D& operator=(const double point[3]);
    virtual ZUB_CPoint3D& operator=(const ZUB_CPoint3D& other);
    virtual void operator-=(const double point[3]);
    virtual void operator-=(const ZUB_CPoint3D& other);
    virtual void operator+=(const double point[3]);
    virtual void operator+=(const ZUB_CPoint3D& other);
    virtual ZUB_CPoint3D operator++(int);
    virtual ZUB_CPoint3D operator++();
    virtual ZUB_CPoint3D operator-(const double point[3]) const;
    virtual ZUB_CPoint3D operator-(const ZUB_CPoint3D& other) const;
    virtual ZUB_CPoint3D operator-() const;
    virtual ZUB_CPoint3D operator+(const double point[3]) const;
    virtual ZUB_CPoint3D operator+(const ZUB_CPoint3D& other) const;
    virtual int operator==(const double point[3]) const;
    virtual int operator==(const ZUB_CPoint3D& other) const;
    virtual int operator!=(const double point[3]) const;
    virtual int operator!=(const ZUB_CPoint3D& other) const;
    virtual int operator<(const double point[3]) const;
    virtual int operator<(const ZUB_CPoint3D& other) const;
    virtual int operator<=(const double point[3]) const;
    virtual int operator<=(const ZUB_CPoint3D& other) const;
    virtual int operator>(const double point[3]) const;
    virtual int operator>(const ZUB_CPoint3D& other) const;
    virtual int operator>=(const double point[3]) const;
    virtual int operator>=(const ZUB_CPoint3D& other) const;
    // Cross product this x other (other may be this point).
    virtual ZUB_CPoint3D operator*=(const ZUB_CPoint3D& other);
    virtual ZUB_CPoint3D operator*=(double factor);
    // Cross product this x other, default tolerance.
    virtual ZUB_CPoint3D operator*(const ZUB_CPoint3D& other) const;
    virtual ZUB_CPoint3D operator*(double factor) const;
    // Divides each coordinate through SafeDivide when |d| > 1e-12; otherwise leaves the point as
    // it is, without a report.
    virtual ZUB_CPoint3D operator/=(double divisor);
    virtual ZUB_CPoint3D operator/(double divisor) const;

private:
    double x;
    double y;
    double z;
    double eps;
};

// 0 when a == b; else the Length of a - b (so also 0 for points closer than 1e-6).
DORVAN18_EXPORT double Distance(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b);
// Exchanges the points by assignments: both end with a tolerance at least the larger one.
DORVAN18_EXPORT void Swap(ZUB_CPoint3D& a, ZUB_CPoint3D& b);
// A point r beside p0, perpendicular to p0->p1 in the plane of the three points and sloped by
// angle (at least pi/2: straight up), at the length of p1 - p0. Always 1.
DORVAN18_EXPORT int DirectionPointAngle(const ZUB_CPoint3D& p0, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                        double angle, ZUB_CPoint3D& r);
DORVAN18_EXPORT double DotProduct(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b);
// 1 when the vectors are parallel or antiparallel; a zero vector is parallel to everything.
DORVAN18_EXPORT int IsParallelVector(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b);
// r = a x b (r keeps its tolerance). Each component below 1e-12 in magnitude becomes 0, each
// above 1e12 becomes +1e12 whatever its sign.
DORVAN18_EXPORT void CrossProduct(ZUB_CPoint3D& r, const ZUB_CPoint3D& a, const ZUB_CPoint3D& b);
// a / b, except: |a| tiny gives 0 (tested first, so 0 / 0 is 0); |b| tiny gives +DBL_MAX.
DORVAN18_EXPORT double SafeDivide(double a, double b);
// *p becomes a new array of n default points (free with DeleteArrayOfPoint3D): 1; 0 with *p
// null and a report when the array cannot be made.
DORVAN18_EXPORT int AllocArrayOfPoint3D(ZUB_CPoint3D** p, int n);
DORVAN18_EXPORT void DeleteArrayOfPoint3D(ZUB_CPoint3D** p);

// Reports source and line to the internal-error log when cond is 0; the caller goes on.
DORVAN18_EXPORT void C3D_Assert(int cond, const wchar_t* source, int line);
// Shows message `number` of the language resources, formatted printf-style with the further
// arguments (cut to 1023 characters), in an error box titled with the product name. When the
// text cannot be loaded at all, an internal error is reported instead.
DORVAN18_EXPORT void C3D_Message(int number, ...);
