// Rules shared by the face tables of the 3D class library (face sets and quad meshes).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly3D.h"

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

// Appends `record` to a face table with room for `capacity` records, `inUse` of them in use.
// A full table takes nothing; the record that fills it stays, and the caller learns that no
// more will fit. Both are reported under `source`: 0.
[[nodiscard]] inline int AppendFaceRecord(std::vector<C3D_FaceRecord>& table, int& inUse, int capacity,
                                          const C3D_FaceRecord& record, const wchar_t* source) {
    if (inUse >= capacity) {
        C3D_Assert(0, source, __LINE__);
        return 0;
    }
    table[static_cast<std::size_t>(inUse++)] = record;
    if (inUse == capacity) {
        C3D_Assert(0, source, __LINE__);
        return 0;
    }
    return 1;
}

}  // namespace c3d::detail
