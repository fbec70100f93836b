/*
 * Compares arrays by length, then index by index up to the first difference, and copies string
 * arrays. The four comparisons of host arrays share one template and differ only in the element
 * test; CStringArray has its own loop, since its length comes from GetSize.
 */
#include "ZubArrayCompare.h"

#include <cmath>
#include <new>

#include "AcGePoint3d.h"
#include "CException.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

template <class Array, class Equal>
int isEqualArray(const Array& a, const Array& b, Equal equal) {
    // Equal lengths make one index valid for both arrays in the loop.
    if (a.length() != b.length()) return 0;
    for (int i = 0; i < a.length(); ++i)
        if (!equal(a[i], b[i])) return 0;
    return 1;
}

}  // namespace

int isEqualIntArray(const AcDbIntArray& a, const AcDbIntArray& b) {
    return isEqualArray(a, b, [](int x, int y) { return x == y; });
}

int isEqualDoubleArray(const AcGeDoubleArray& a, const AcGeDoubleArray& b) {
    // A NaN is unequal even to itself, because the comparison is then false.
    return isEqualArray(a, b, [](double x, double y) { return std::fabs(x - y) <= kTolerance; });
}

int isEqualPoint3dArray(const AcGePoint3dArray& a, const AcGePoint3dArray& b) {
    return isEqualArray(a, b, [](const AcGePoint3d& p, const AcGePoint3d& q) { return p.isEqualTo(q); });
}

int isEqualObjectIdArray(const AcDbObjectIdArray& a, const AcDbObjectIdArray& b) {
    return isEqualArray(a, b, [](const AcDbObjectId& x, const AcDbObjectId& y) { return x == y; });
}

int isEqualCStringArray(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return 0;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i].Compare(b[i].GetString()) != 0) return 0;
    return 1;
}

int copyCStringArray(const CStringArray& source, CStringArray& target) {
    // This runs before the source is read, so source and target must be different arrays.
    target.RemoveAll();
    try {
        target.SetSize(source.GetSize());
    } catch (const std::bad_alloc&) {
        target.RemoveAll();
        return 0;
    } catch (CMemoryException* e) {
        // MFC throws this exception by pointer, so the handler must release it.
        e->Delete();
        target.RemoveAll();
        return 0;
    }
    for (INT_PTR i = 0; i < source.GetSize(); ++i) target[i] = source[i];
    return 1;
}
