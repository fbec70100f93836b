/*
 * Builds the matrix that takes points of a turned, scaled and extruded block to world coordinates,
 * and applies it. The MAT_ functions share one stored matrix: MAT_Anfang must come first,
 * MAT_Make_Mat_4_4 then builds the matrix and MAT_Punkt_WKS uses it until MAT_Ende. The other
 * functions work on the caller's arrays and need no start. Both ways get their axes from makeAxes
 * and their matrix from blockMatrix, so they give the same result for the same input.
 */
#include "MatBlock.h"

#include <cmath>
#include <cstring>

#include "detail/ZubCheck.h"

namespace {

// A vector shorter than this counts as having no direction.
constexpr double kEpsilon = 1e-9;
// Limits x and y of the unit direction: (0, 0, 1) is crossed with world Y, but (0.0001, 0, 1)
// still with world Z.
constexpr double kAxisThreshold = 1e-5;

struct MatrixState {
    bool started = false;
    // True only while matrix holds the result of a complete MAT_Make_Mat_4_4.
    bool valid = false;
    double matrix[4][4] = {};
    double axes[3][3] = {};
};

MatrixState& state() {
    static MatrixState current;
    return current;
}

bool normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length < kEpsilon) return false;
    for (int k = 0; k < 3; ++k) v[k] /= length;
    return true;
}

// The output must not be one of the operands, which are still read after the first component is
// written.
void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The arbitrary-axis rule; each failure is reported.
bool makeAxes(const double direction[3], double axes[3][3]) {
    double z[3] = {direction[0], direction[1], direction[2]};
    if (!ZUB_CHECK(normalise(z))) return false;
    static const double worldY[3] = {0.0, 1.0, 0.0};
    static const double worldZ[3] = {0.0, 0.0, 1.0};
    double x[3];
    // Crossing with world Z would give a zero vector for a direction along Z, so world Y takes its
    // place. For (0, 0, -1) this makes x (-1, 0, 0) and y (0, 1, 0).
    cross((std::fabs(z[0]) < kAxisThreshold && std::fabs(z[1]) < kAxisThreshold) ? worldY : worldZ, z, x);
    if (!ZUB_CHECK(normalise(x))) return false;
    double y[3];
    cross(z, x, y);
    if (!ZUB_CHECK(normalise(y))) return false;
    // The axes are written only after every step has succeeded, so a failure leaves the caller's
    // set as it was.
    std::memcpy(axes[0], x, sizeof x);
    std::memcpy(axes[1], y, sizeof y);
    std::memcpy(axes[2], z, sizeof z);
    return true;
}

int MAT_Make_Axes(const double direction[3]) {
    if (!ZUB_CHECK(state().started)) return 0;
    return makeAxes(direction, state().axes) ? 1 : 0;
}

// B * R * S with B's columns the axes, the last column B * insertion point.
void blockMatrix(const double axes[3][3], const double insertion[3], const double scale[3], double angle,
                 double matrix[4][4]) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double rotation[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            // The axes lie in rows, so axes[k][i] reads them as columns. Scaling the columns of
            // the product means that a point is scaled first, then turned by the angle in radians.
            for (int k = 0; k < 3; ++k) sum += axes[k][i] * rotation[k][j];
            matrix[i][j] = sum * scale[j];
        }
        matrix[i][3] = axes[0][i] * insertion[0] + axes[1][i] * insertion[1] + axes[2][i] * insertion[2];
    }
    matrix[3][0] = matrix[3][1] = matrix[3][2] = 0.0;
    matrix[3][3] = 1.0;
}

}  // namespace

int MAT_Anfang(void) {
    state().started = true;
    return 1;
}

int MAT_Ende(void) {
    state().started = false;
    state().valid = false;
    return 1;
}

int MAT_Make_Mat_4_4(double angle, const double insertion[3], const double scale[3], const double direction[3]) {
    auto& current = state();
    // Cleared before the checks, so that after a failure MAT_Punkt_WKS refuses to work instead of
    // using the previous matrix.
    current.valid = false;
    if (!ZUB_CHECK(current.started)) return 0;
    if (!MAT_Make_Axes(direction)) return 0;
    blockMatrix(current.axes, insertion, scale, angle, current.matrix);
    current.valid = true;
    return 1;
}

int MAT_Punkt_WKS(const double point[3], double out[3]) {
    if (!ZUB_CHECK(state().valid)) return 0;
    double image[3] = {point[0], point[1], point[2]};
    RM_trans(image, state().matrix);
    std::memcpy(out, image, sizeof image);
    return 1;
}

int arbmat(double axes[3][3], const double direction[3]) { return makeAxes(direction, axes) ? 1 : 0; }

// Leaves the shared state alone, and the caller's matrix too when the direction is unusable.
int make_RMmat(const double insertion[3], const double scale[3], double angle, const double direction[3],
               double matrix[4][4]) {
    double axes[3][3];
    if (!makeAxes(direction, axes)) return 0;
    blockMatrix(axes, insertion, scale, angle, matrix);
    return 1;
}

void RM_trans(double point[3], const double matrix[4][4]) {
    // Each row needs all the old coordinates, so the point is overwritten only at the end.
    double image[3];
    for (int i = 0; i < 3; ++i)
        image[i] = matrix[i][0] * point[0] + matrix[i][1] * point[1] + matrix[i][2] * point[2] + matrix[i][3];
    std::memcpy(point, image, sizeof image);
}

void mat33_trans(double point[3], const double axes[3][3]) {
    double image[3];
    for (int i = 0; i < 3; ++i) image[i] = point[0] * axes[0][i] + point[1] * axes[1][i] + point[2] * axes[2][i];
    std::memcpy(point, image, sizeof image);
}

void mult_RMs(const double a[4][4], const double b[4][4], double c[4][4]) {
    // The separate product is what allows c to be a or b.
    double product[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
            product[i][j] = sum;
        }
    std::memcpy(c, product, sizeof product);
}
