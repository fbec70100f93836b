// Gauss-Jordan elimination with row pivoting on small square matrices, shared by the 2D and 3D
// matrix classes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace acge::detail {

// The largest absolute entry outside the translation column (the last column, rows above the
// last): the size that pivots are measured against, so a large translation does not make a
// small but regular linear part look singular.
template <std::size_t N>
double pivotScale(const double (&m)[N][N]) {
    double scale = 0.0;
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c)
            if (c != N - 1 || r == N - 1) scale = std::max(scale, std::abs(m[r][c]));
    return scale;
}

// Inverts m into inv. False (inv untouched) when a pivot is at most relTol times pivotScale(m).
template <std::size_t N>
bool invert(const double (&m)[N][N], double (&inv)[N][N], double relTol) {
    double a[N][N];
    double b[N][N];
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) {
            a[r][c] = m[r][c];
            b[r][c] = r == c ? 1.0 : 0.0;
        }
    const double limit = relTol * pivotScale(m);
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        if (std::abs(a[pivot][col]) <= limit || a[pivot][col] == 0.0) return false;
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            std::swap(b[pivot], b[col]);
        }
        const double p = a[col][col];
        for (std::size_t c = 0; c < N; ++c) {
            a[col][c] /= p;
            b[col][c] /= p;
        }
        for (std::size_t r = 0; r < N; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            const double f = a[r][col];
            for (std::size_t c = 0; c < N; ++c) {
                a[r][c] -= f * a[col][c];
                b[r][c] -= f * b[col][c];
            }
        }
    }
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) inv[r][c] = b[r][c];
    return true;
}

// The determinant by elimination with row pivoting.
template <std::size_t N>
double determinant(const double (&m)[N][N]) {
    double a[N][N];
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) a[r][c] = m[r][c];
    double det = 1.0;
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        if (a[pivot][col] == 0.0) return 0.0;
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            det = -det;
        }
        det *= a[col][col];
        for (std::size_t r = col + 1; r < N; ++r) {
            const double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c < N; ++c) a[r][c] -= f * a[col][c];
        }
    }
    return det;
}

// product = a * b; product may be a or b.
template <std::size_t N>
void multiply(const double (&a)[N][N], const double (&b)[N][N], double (&product)[N][N]) {
    double p[N][N];
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) {
            double s = 0.0;
            for (std::size_t k = 0; k < N; ++k) s += a[r][k] * b[k][c];
            p[r][c] = s;
        }
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) product[r][c] = p[r][c];
}

// Entries equal: the translation column within pointTol, the others within vectorTol.
template <std::size_t N>
bool entriesEqual(const double (&a)[N][N], const double (&b)[N][N], double vectorTol, double pointTol) {
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) {
            const double tol = (c == N - 1 && r != N - 1) ? pointTol : vectorTol;
            if (std::abs(a[r][c] - b[r][c]) > tol) return false;
        }
    return true;
}

}  // namespace acge::detail
