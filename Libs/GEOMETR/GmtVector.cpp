/*
 * Provides arithmetic on vectors of three doubles and tests them for null, equal and collinear
 * against one shared set of tolerances. GMT_Anfang fills that set and GMT_Ende puts it back to
 * zeros, so the same call can answer differently before, between and after them. The tests rest on
 * one another: S_Vergl hands a difference to S_Null, and S_Koll compares unit vectors through
 * S_Vergl. Operations that can fail go through ZUB_CHECK and return 0 with their output left
 * unwritten.
 */
#include "GmtVector.h"

#include <cmath>
#include <cstdlib>

#include "GmtState.h"
#include "detail/ZubCheck.h"

namespace gmt {

// The one instance is built on the first call and handed out by reference, so what GMT_Anfang
// writes is what the line and arc functions read.
Tolerances& tolerances() {
    static Tolerances state;
    return state;
}

}  // namespace gmt

namespace {

using gmt::tolerances;

// The start and end hooks of the library's vector and plane parts; neither can fail.
bool startVectorPart() { return true; }
bool startPlanePart() { return true; }
bool endVectorPart() { return true; }
bool endPlanePart() { return true; }

double product(double x, double y) {
    const double eps = tolerances().epsilon;
    // Only two tiny factors together are cut to 0; 1e-10 times 5 is still multiplied out.
    return (std::fabs(x) <= eps && std::fabs(y) <= eps) ? 0.0 : x * y;
}

}  // namespace

// Starts are not counted: after several calls a single GMT_Ende resets everything. The fixed seed
// makes the sequence of std::rand repeat from one start to the next.
int GMT_Anfang(void) {
    auto& state = tolerances();
    if (state.started) return 1;
    const bool hooks = startVectorPart() && startPlanePart();
    if (!ZUB_CHECK(hooks)) return 0;
    state.epsilon = 1e-9;
    state.component = 1e-4;
    state.radius = 1e-6;
    std::srand(15256);
    state.started = true;
    return 1;
}

int GMT_Ende(void) {
    auto& state = tolerances();
    if (!state.started) return 1;
    std::srand(1);
    const bool vectorEnded = endVectorPart();
    const bool planeEnded = endPlanePart();
    state = gmt::Tolerances{};
    return (vectorEnded && planeEnded) ? 1 : 0;
}

double* S_Add(const double a[3], const double b[3], double out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = a[k] + b[k];
    return out;
}

double* S_Diff(const double a[3], const double b[3], double out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
    return out;
}

int S_Mult(const double v[3], double k, double out[3]) {
    if (!ZUB_CHECK(!(std::fabs(k) < tolerances().epsilon && S_Null(v)))) return 0;
    for (int i = 0; i < 3; ++i) out[i] = product(v[i], k);
    return 1;
}

double S_Skal(const double a[3], const double b[3]) {
    return product(a[0], b[0]) + product(a[1], b[1]) + product(a[2], b[2]);
}

double S_Norm(const double v[3]) {
    const double square = S_Skal(v, v);
    // Epsilon bounds the squared length, so with 1e-9 a vector up to about 3.2e-5 long has length
    // 0.
    return square > tolerances().epsilon ? std::sqrt(square) : 0.0;
}

int S_Nrmls(const double v[3], double out[3]) {
    const double length = S_Norm(v);
    // The test against 0 guards the division while epsilon is still 0, when the comparison before
    // it would let a zero length through.
    if (!ZUB_CHECK(!S_Null(v) && length >= tolerances().epsilon && length > 0.0)) return 0;
    for (int k = 0; k < 3; ++k) out[k] = v[k] / length;
    return 1;
}

int S_Null(const double v[3]) {
    const double tol = tolerances().component;
    return (gmt::below(v[0], tol) && gmt::below(v[1], tol) && gmt::below(v[2], tol)) ? 1 : 0;
}

int S_Vergl(const double a[3], const double b[3]) {
    double difference[3];
    return S_Null(S_Diff(a, b, difference));
}

// Both vectors are scaled to length 1, and the first is compared with the second and with its
// reverse. (1,0,0) and (-2,0,0) become (1,0,0) and (-1,0,0), whose reverse matches.
int S_Koll(const double a[3], const double b[3]) {
    if (S_Vergl(a, b) || S_Null(a) || S_Null(b)) return 1;
    // Neither is null here, so both have a length to divide by.
    const double lengthA = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lengthB = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    double unitA[3], unitB[3], opposite[3];
    for (int k = 0; k < 3; ++k) {
        unitA[k] = a[k] / lengthA;
        unitB[k] = b[k] / lengthB;
        opposite[k] = -unitB[k];
    }
    return (S_Vergl(unitA, unitB) || S_Vergl(unitA, opposite)) ? 1 : 0;
}

int S_Swap(double a[3], double b[3]) {
    for (int k = 0; k < 3; ++k) {
        const double kept = a[k];
        a[k] = b[k];
        b[k] = kept;
    }
    return 1;
}

int S_Vekt(const double a[3], const double b[3], double out[3]) {
    if (!ZUB_CHECK(!(S_Null(a) && S_Null(b)))) return 0;
    out[0] = product(a[1], b[2]) - product(a[2], b[1]);
    out[1] = product(a[2], b[0]) - product(a[0], b[2]);
    out[2] = product(a[0], b[1]) - product(a[1], b[0]);
    return 1;
}

double* T_Turn_Move(double point[3], double angle, double dx, double dy) {
    // Both moved coordinates are taken before the point is overwritten, since each result needs
    // both. (1,0) moved by (1,0) and turned by pi/2 goes through (2,0) to (0,2); z stays.
    const double x = point[0] + dx;
    const double y = point[1] + dy;
    point[0] = x * std::cos(angle) - y * std::sin(angle);
    point[1] = x * std::sin(angle) + y * std::cos(angle);
    return point;
}
