/*
 * Keeps points in one flat vector of doubles with a parallel vector of flags, both sized together
 * by SetArraySize and released by SetArrayNull. Adding, writing and reading go through the shared
 * work point, while inserting, deleting and copying move the raw doubles of existing slots
 * directly. `last` marks the end of the used range and is what the loops run to, whereas
 * `capacity` only limits growth. Storage must be allocated before points can be stored, and a
 * failed allocation shows only in `allocated` staying 0.
 */
#include "ZUB_CArray3D.h"

#include <cmath>
#include <new>

#include "detail/C3DConstants.h"
#include "detail/C3DRandom.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CARRAY3D";

}  // namespace

ZUB_CArray3D::ZUB_CArray3D() = default;

// A refused capacity leaves the object constructed but unallocated, so AddPoint then gives -1 and
// WritePoint 0.
ZUB_CArray3D::ZUB_CArray3D(unsigned int capacity, double eps) : eps(eps) { SetArraySize(capacity); }

ZUB_CArray3D::ZUB_CArray3D(const ZUB_CArray3D& other) { assignFrom(other); }

ZUB_CArray3D::~ZUB_CArray3D() = default;

// Slot i starts at double 3 * i, so slot 4 occupies doubles 12 to 14. The index is not checked
// here; callers must have done that.
void ZUB_CArray3D::loadSlot(unsigned int i, ZUB_CPoint3D& into) const { into.SetAdsPoint(&points[3 * i]); }

void ZUB_CArray3D::storeSlot(unsigned int i, const ZUB_CPoint3D& from) { from.GetAdsPoint(&points[3 * i]); }

void ZUB_CArray3D::SetArraySize(unsigned int n) {
    if (n == 0 || n > kMaxArraySlots) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    // The old storage goes before the new is requested, so running out of memory leaves an
    // unallocated array, not the former contents. A size refused above leaves them untouched.
    SetArrayNull();
    try {
        points.assign(3 * static_cast<std::size_t>(n), 0.0);
        flags.assign(n, 0);
    } catch (const std::bad_alloc&) {
        points.clear();
        flags.clear();
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    capacity = n;
    // Seeding before the draw gives each array the same marker, whatever was drawn earlier in the
    // process.
    seedRandom();
    markerNumber = drawRandom();
    const double v = scaleRandom(markerNumber, -1000.0, 1000.0);
    emptyMarker.Set(v, v, v);
    for (unsigned int i = 0; i < n; ++i) storeSlot(i, emptyMarker);
    allocated = 1;
    last = -1;
}

void ZUB_CArray3D::SetArrayNull() {
    if (!allocated) return;
    // Swapping with a temporary gives the memory back; clear() alone would keep it reserved.
    std::vector<double>().swap(points);
    std::vector<int>().swap(flags);
    capacity = 0;
    allocated = 0;
    last = -1;
}

// One pass looks for an equal point and remembers empty slots on the way. With slots 0 to 4 in use
// and markers in 1 and 3, a new point lands in 3 and `last` stays 4; with no marker it would go to
// 5.
int ZUB_CArray3D::AddPoint(const ZUB_CPoint3D& p) {
    ZUB_CPoint3D scratch(p.GetEps());
    int empty = -1;
    int found = -1;
    if (!allocated) return -1;
    for (int i = 0; i <= last; ++i) {
        loadSlot(static_cast<unsigned>(i), scratch);
        if (scratch == emptyMarker) empty = i;  // the highest empty slot wins
        if (scratch == p) {
            found = i;
            break;
        }
    }
    if (found >= 0) return found;
    int target = empty;
    if (target < 0) {
        if (static_cast<unsigned>(last + 1) >= capacity) return -1;
        target = ++last;
    }
    workPoint = p;
    storeSlot(static_cast<unsigned>(target), workPoint);
    return target;
}

// Writing past `last` may leave a gap. On a fresh array with `last` 2, writing index 5 makes
// `last` 5, and slots 3 and 4 still hold the marker, so AddPoint can fill them later. The slot's
// flag is not touched.
int ZUB_CArray3D::WritePoint(const ZUB_CPoint3D& p, unsigned int index) {
    if (!allocated || index >= capacity) return 0;
    workPoint = p;
    storeSlot(index, workPoint);
    if (static_cast<int>(index) > last) last = static_cast<int>(index);
    return 1;
}

int ZUB_CArray3D::ReadPoint(ZUB_CPoint3D& p, unsigned int index, int* flag) {
    *flag = 0;
    // The shorter overload does the range check, so the flag is looked up only for a slot that was
    // really read.
    if (!ReadPoint(p, index)) return 0;
    *flag = flags[index];
    return 1;
}

int ZUB_CArray3D::ReadPoint(ZUB_CPoint3D& p, unsigned int index) {
    if (!allocated || last < 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (static_cast<int>(index) > last) return 0;
    loadSlot(index, workPoint);
    p = workPoint;
    return 1;
}

int ZUB_CArray3D::InsertPoint(const ZUB_CPoint3D& p, unsigned int index) {
    if (!allocated || last < 0 || static_cast<int>(index) > last ||
        static_cast<unsigned>(last + 1) >= capacity) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Shift slots index+1..last up by one, from the top down, and put p into the gap.
    for (int i = last; i > static_cast<int>(index); --i) {
        // Going from the top down copies each slot before it is overwritten. With `last` 3 and
        // index 1, slot 3 moves to 4, slot 2 to 3, and p goes into 2.
        const auto from = static_cast<unsigned>(i);
        for (int c = 0; c < 3; ++c) points[3 * (from + 1) + c] = points[3 * from + c];
        flags[from + 1] = flags[from];
    }
    workPoint = p;
    storeSlot(index + 1, workPoint);
    flags[index + 1] = 0;
    ++last;
    return 1;
}

int ZUB_CArray3D::DeletePoint(unsigned int index) {
    if (!allocated) {
        C3D_Assert(0, kSource, __LINE__);
        return -1;
    }
    if (static_cast<int>(index) > last) return last + 1;
    if (capacity < 2) {
        // No smaller array can hold the remaining points: refused, as the storage cannot shrink.
        C3D_Assert(0, kSource, __LINE__);
        return -1;
    }
    // Closes the gap from the bottom up: with `last` 4 and index 1, slots 2 to 4 move to 1 to 3
    // and the result is 4. The storage keeps its size.
    for (int i = static_cast<int>(index); i < last; ++i) {
        const auto to = static_cast<unsigned>(i);
        for (int c = 0; c < 3; ++c) points[3 * to + c] = points[3 * (to + 1) + c];
        flags[to] = flags[to + 1];
    }
    --last;
    return last + 1;
}

void ZUB_CArray3D::assignFrom(const ZUB_CArray3D& other) {
    if (!other.allocated) return;
    if (other.capacity < 1) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    const unsigned int n = static_cast<unsigned>(other.last + 1);
    // Existing storage is kept when the source's used slots fit. Otherwise it is replaced at the
    // source's full capacity: an array of 10 taking 12 points from one of 50 becomes 50.
    if (allocated && capacity < n) SetArrayNull();
    if (!allocated) SetArraySize(other.capacity);
    if (!allocated) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    workPoint = other.workPoint;
    // The marker has to travel with the points, or the source's empty slots would look like real
    // points here.
    emptyMarker = other.emptyMarker;
    markerNumber = other.markerNumber;
    last = other.last;
    for (unsigned int i = 0; i < n; ++i) {
        flags[i] = other.flags[i];
        for (int c = 0; c < 3; ++c) points[3 * i + c] = other.points[3 * i + c];
    }
}

ZUB_CArray3D& ZUB_CArray3D::operator=(const ZUB_CArray3D& other) {
    if (this != &other) assignFrom(other);
    return *this;
}

// `line` is the caller's own line, so a report points at the operator that was refused and not at
// this shared loop.
template <class Op>
void ZUB_CArray3D::forEachPoint(Op op, int line) {
    if (last <= 0) {
        C3D_Assert(0, kSource, line);
        return;
    }
    for (unsigned int i = 0; i <= static_cast<unsigned>(last); ++i) {
        loadSlot(i, workPoint);
        op(workPoint);
        storeSlot(i, workPoint);
    }
}

void ZUB_CArray3D::operator+=(const ZUB_CPoint3D& v) {
    forEachPoint([&v](ZUB_CPoint3D& p) { p += v; }, __LINE__);
}

void ZUB_CArray3D::operator-=(const ZUB_CPoint3D& v) {
    forEachPoint([&v](ZUB_CPoint3D& p) { p -= v; }, __LINE__);
}

void ZUB_CArray3D::operator*=(double factor) {
    forEachPoint([factor](ZUB_CPoint3D& p) { p *= factor; }, __LINE__);
}

void ZUB_CArray3D::operator/=(double divisor) {
    // Checked before the loop starts, so a refused divisor leaves no point half scaled.
    if (std::fabs(divisor) < kZero) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    forEachPoint([divisor](ZUB_CPoint3D& p) { p /= divisor; }, __LINE__);
}

// Both moved copies treat an array of fewer than two points alike: one report, copy unchanged.
ZUB_CArray3D ZUB_CArray3D::operator+(const ZUB_CPoint3D& v) const {
    ZUB_CArray3D copy(*this);
    copy += v;
    return copy;
}

ZUB_CArray3D ZUB_CArray3D::operator-(const ZUB_CPoint3D& v) const {
    ZUB_CArray3D copy(*this);
    copy -= v;
    return copy;
}

double ZUB_CArray3D::GetMinMaxCoordinate(CoordNumm coordinate, int mode) const {
    if (!allocated || last < 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0.0;
    }
    const auto c = static_cast<unsigned>(coordinate);
    // Starting from slot 0 instead of 0.0 keeps all-negative data right: -5, -2, -9 gives -2 for
    // mode 0 and -9 otherwise.
    double result = points[c];
    for (unsigned int i = 1; i <= static_cast<unsigned>(last); ++i) {
        const double value = points[3 * i + c];
        if (mode == 0 ? value > result : value < result) result = value;
    }
    return result;
}

// Only the target coordinate is overwritten; the other two and the flags stay. With factor 2, a
// source x of 2.5 copied to coordinate 1 becomes y = 5. Both coordinate numbers must be 0 to 2,
// which is not checked.
int ZUB_CArray3D::QuickCopy(ZUB_CArray3D& source, int sourceCoordinate, int targetCoordinate, double factor) {
    const int n = source.GetCount();
    if (capacity < static_cast<unsigned>(n)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    for (unsigned int i = 0; i < static_cast<unsigned>(n); ++i) {
        const double value = source.points[3 * i + static_cast<unsigned>(sourceCoordinate)];
        points[3 * i + static_cast<unsigned>(targetCoordinate)] = factor == 1.0 ? value : value * factor;
    }
    last = source.last;
    return 1;
}

int ZUB_CArray3D::ReverseOrder() {
    const int n = GetCount();
    if (n < 1) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // A second array is needed because writing in place would overwrite points not yet read.
    ZUB_CArray3D reversed(static_cast<unsigned>(n), 1e-12);
    unsigned int j = 1;
    for (int i = n - 1; i >= 0; --i) {
        // The target index starts at 1 and wraps once, so p0, read last, returns to slot 0. For n
        // = 4, slots 3, 2, 1, 0 go to 1, 2, 3, 0, giving p0, p3, p2, p1. For n = 1 it wraps at
        // once.
        if (j == static_cast<unsigned>(n)) j = 0;
        ZUB_CPoint3D p;
        if (!ReadPoint(p, static_cast<unsigned>(i)) || !reversed.WritePoint(p, j)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        ++j;
    }
    for (unsigned int i = 0; i < static_cast<unsigned>(n); ++i) {
        ZUB_CPoint3D p;
        if (!reversed.ReadPoint(p, i) || !WritePoint(p, i)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    return 1;
}
