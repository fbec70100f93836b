// Rules shared by the face tables of the 3D class library (face sets and quad meshes).
#pragma once

#include <cstdlib>

namespace c3d::detail {

// Records a face table holds.
inline constexpr int kMaxFaceRecords = 1000;

// A face is invalid when its corners collapse: |a| = |b| and |c| = |d|, or |b| = |c| and
// |d| = |a|. Otherwise a quadrilateral (d != 0) is valid, and a triangle when its three numbers
// differ in absolute value.
[[nodiscard]] inline bool IsValidFace(short a, short b, short c, short d) {
    const int A = std::abs(a), B = std::abs(b), C = std::abs(c), D = std::abs(d);
    if ((A == B && C == D) || (B == C && D == A)) return false;
    if (D != 0) return true;
    return A != B && B != C && A != C;
}

}  // namespace c3d::detail
