/*
 * Keeps a vertex list with one bulge per slot and answers planar questions about it, such as
 * orientation, supporting plane and point position, by mapping the vertices into a projection.
 * Sizing comes first: SetSize creates the bulges and refuses an already sized polyline, so code
 * that replaces the contents goes through NullSize. TransformStart just records how to project;
 * the coordinates are computed when IsAntiClockWise first needs them, and Read2DPoint and
 * PointPosition then read that result. A projection is either a permutation of coordinates or a
 * set of dot products with plane axes, told apart by `permutation` and, within it, `identityXY`.
 * The free functions at the end interpret result-buffer items and copy entity names.
 */
#include "ZUB_CPoly3D.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>
#include <numbers>

#include "ZUB_CCircle.h"
#include "ZUB_CStrLine3D.h"
#include "detail/C3DConstants.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CPOLY3D";

// Face tables hold this many records unless a polyline announces more.
constexpr int kFaceTableSize = 1000;
constexpr int kFaceTableReserve = 20;

// Room for the face records of a polyline with `count` faces.
std::size_t faceTableRoom(int count) {
    // A count of 12 gives 1000 records and so does exactly 1000; a count of 1200 gives 1220.
    return static_cast<std::size_t>(count > kFaceTableSize ? count + kFaceTableReserve : kFaceTableSize);
}

double dot(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) {
    return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ();
}

}  // namespace

// ---- Construction and sizing ------------------------------------------------------------------

ZUB_CPoly3D::ZUB_CPoly3D() {
    // BuildLocalAxes writes slots 0 to 2 of both arrays but does not size them, so each
    // constructor has to.
    localAxes.SetArraySize(3);
    inverseAxes.SetArraySize(3);
}

ZUB_CPoly3D::ZUB_CPoly3D(unsigned int n) : ZUB_CArray3D(n, kZero) {
    localAxes.SetArraySize(3);
    inverseAxes.SetArraySize(3);
    SetSize(n);
}

ZUB_CPoly3D::ZUB_CPoly3D(const ZUB_CPoly3D& other) : ZUB_CArray3D(other) {
    localAxes.SetArraySize(3);
    inverseAxes.SetArraySize(3);
    // A copy of a polyline without storage stays empty (no size to take, nothing to report).
    if (other.GetArraySize() > 0 && SetSize(other.GetArraySize())) CopyFields(other);
}

ZUB_CPoly3D::ZUB_CPoly3D(const ZUB_CArray3D& other) : ZUB_CArray3D(other) {
    localAxes.SetArraySize(3);
    inverseAxes.SetArraySize(3);
    if (!SetSize(other.GetArraySize())) C3D_Assert(0, kSource, __LINE__);
}

ZUB_CPoly3D::~ZUB_CPoly3D() {
    // NullSize returns at once on an unsized polyline, so the projection state is removed by a
    // separate call; on a sized one that second call finds nothing active and does nothing.
    NullSize();
    TransformRemove();
}

ZUB_CPoly3D& ZUB_CPoly3D::operator=(const ZUB_CPoly3D& other) {
    // Without this test a self-assignment would have NullSize drop the very points and bulges that
    // are about to be copied.
    if (this == &other) return *this;
    // SetSize answers 0 while `sized` is set, so the old contents must go before the new size can
    // be taken.
    NullSize();
    TransformRemove();
    ZUB_CArray3D::operator=(other);
    if (other.GetArraySize() > 0 && SetSize(other.GetArraySize())) CopyFields(other);
    return *this;
}

// Runs after a successful SetSize, since the bulges and records written here belong to a sized
// polyline. The normal is carried over in any case, the known plane only together with an active
// projection.
void ZUB_CPoly3D::CopyFields(const ZUB_CPoly3D& other) {
    elevation = other.elevation;
    elevationZero = other.elevationZero;
    polyFlags = other.polyFlags;
    hasFaces = other.hasFaces;
    vertexCount = other.vertexCount;
    faceCount = other.faceCount;
    selected = other.selected;
    CopyAds_Name(entityName, other.entityName);
    for (int c = 0; c < 3; ++c) pickPoint[c] = other.pickPoint[c];
    if (!other.bulges.empty()) bulges = other.bulges;

    std::vector<C3D_FaceRecord>().swap(faceRecords);
    if (other.hasFaces) {
        // A negative faceCount copies nothing, and a count beyond the source's table is cut to
        // that table, so copy_n stays within both vectors. The rest of the new table keeps its
        // zero records.
        const std::size_t count = std::min(static_cast<std::size_t>(std::max(other.faceCount, 0)),
                                           other.faceRecords.size());
        faceRecords.assign(faceTableRoom(other.faceCount), C3D_FaceRecord{0, {0, 0, 0, 0}});
        std::copy_n(other.faceRecords.begin(), count, faceRecords.begin());
        if (other.faceCount == 0) hasFaces = 0;
    }
    arcsFlattened = other.arcsFlattened;
    normal = other.normal;
    normalSet = other.normalSet;
    orientation = 2;  // a copy works its orientation out again
    if (other.transformActive) CopyProjection(other);
}

// `projected` and projectionValid travel together, so a valid source gives a copy that needs no
// refresh. As CopyFields sets the orientation to unknown, IsAntiClockWise then works the area out
// from the copied points.
void ZUB_CPoly3D::CopyProjection(const ZUB_CPoly3D& other) {
    projectionValid = other.projectionValid;
    for (int c = 0; c < 3; ++c) {
        axisIndex[c] = other.axisIndex[c];
        planeNormal[c] = other.planeNormal[c];
    }
    permutation = other.permutation;
    identityXY = other.identityXY;
    planeKnown = other.planeKnown;
    plane = other.plane;
    planeRecord = other.planeRecord;
    localAxes = other.localAxes;
    inverseAxes = other.inverseAxes;
    projected = other.projected;
    transformActive = 1;
}

void ZUB_CPoly3D::InitFromArray(const ZUB_CArray3D& source) {
    if (source.GetArraySize() == 0) return;
    // Emptying first is what lets the SetSize below succeed, as it refuses a polyline that is
    // still sized.
    if (sized) {
        NullSize();
        TransformRemove();
    }
    ZUB_CArray3D::operator=(source);
    if (!SetSize(source.GetArraySize())) C3D_Assert(0, kSource, __LINE__);
}

int ZUB_CPoly3D::SetSize(unsigned int n) {
    if (sized) return 0;
    if (n == 0 || n > kMaxArraySlots) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    try {
        // The bulges are allocated before `sized` is set, so running out of memory here leaves the
        // polyline unsized and bulge accessors keep answering 0.
        bulges.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    sized = 1;
    // Constructors and assignments that brought points along already have vertex storage; a bare
    // polyline gets its storage here.
    if (!allocated) SetArraySize(n);
    return 1;
}

int ZUB_CPoly3D::NullSize() {
    if (!sized) return 1;
    // Swapping with an empty temporary releases the memory, whereas clear() would leave the
    // capacity allocated.
    std::vector<double>().swap(bulges);
    std::vector<C3D_FaceRecord>().swap(faceRecords);
    arcsFlattened = 0;
    normalSet = 0;
    polyFlags = 0;
    hasFaces = 0;
    selected = 0;
    vertexCount = 0;
    faceCount = 0;
    orientation = 2;
    TransformRemove();
    SetArrayNull();
    sized = 0;
    return 1;
}

// ---- Bulges, flags and normal -----------------------------------------------------------------

double ZUB_CPoly3D::GetBulge(unsigned int i) const {
    if (!sized || static_cast<int>(i) >= GetCount() || i >= bulges.size()) return 0.0;
    return bulges[i];
}

int ZUB_CPoly3D::SetBulge(double b, unsigned int i) {
    if (!sized || static_cast<int>(i) >= GetCount() || i >= bulges.size()) return 0;
    bulges[i] = b;
    return 1;
}

int ZUB_CPoly3D::IsBulge() {
    if (!sized) return 0;
    // Slots past the last vertex are not looked at. The comparison is with exact zero, so a bulge
    // of 1e-15 still counts here, although DirectionChange treats it as too small to negate.
    const std::size_t n = std::min(static_cast<std::size_t>(GetCount()), bulges.size());
    for (std::size_t i = 0; i < n; ++i)
        if (std::fabs(bulges[i]) > 0.0) return 1;
    return 0;
}

int ZUB_CPoly3D::DeletePoint(unsigned int index) {
    // The count is taken before the deletion because the index of the last vertex equals the new
    // count. Deleting index 3 of 4 leaves 3, and testing 3 < 3 would skip the bulge update.
    const int before = GetCount();
    const int count = ZUB_CArray3D::DeletePoint(index);
    if (count < 0) return -1;
    // The projection follows the vertices where it has storage; its own result does not decide
    // the outcome (regression: DeletePoint_WithoutProjection_ReturnsNewCount).
    if (projected.GetArraySize() > 0 && static_cast<int>(index) < projected.GetCount())
        projected.DeletePoint(index);
    // The bulges move with their vertices; the freed slot at the end becomes straight.
    if (sized && static_cast<int>(index) < before && index < bulges.size()) {
        // Erasing and appending keeps one bulge per slot: {0.5, 0, 1, 0} without index 1 becomes
        // {0.5, 1, 0, 0}.
        bulges.erase(bulges.begin() + index);
        bulges.push_back(0.0);
    }
    vertexCount = count;
    return count;
}

// Setting a normal does not touch projectionValid, so a projection already computed stays as it
// is. The new normal takes effect through a later TransformStart and refresh.
void ZUB_CPoly3D::SetNormal(const double n[3]) {
    normal = n;
    normalSet = 1;
}

ZUB_CPoint3D& ZUB_CPoly3D::SetNormal(const ZUB_CPoint3D& n) {
    normalSet = 1;
    return normal = n;
}

int ZUB_CPoly3D::GetNormal(double n[3]) {
    normal.GetAdsPoint(n);
    return normalSet;
}

// ---- Projection -------------------------------------------------------------------------------

void ZUB_CPoly3D::RestartTransform() {
    // TransformRemove clears planeKnown when a projection is active, but restarting must not lose
    // the plane the new projection may be built from, so it is saved and put back.
    const int keepPlane = planeKnown;
    TransformRemove();
    planeKnown = keepPlane;
    projectionValid = 0;
    axisIndex[0] = 0;
    axisIndex[1] = 1;
    axisIndex[2] = 2;
    permutation = 0;
    identityXY = 0;
    transformActive = 1;
}

// Chooses the kind of projection from the given plane, else from the set normal, else from the
// known plane. No vertex is mapped here; projectionValid is left at 0 for the first use to notice.
int ZUB_CPoly3D::TransformStart(ZUB_SPlane* given) {
    int kind = -1;
    if (given != nullptr) {
        planeRecord = *given;
        planeKnown = 1;
        kind = given->index;
    } else {
        if (!planeKnown && !normalSet) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // A set normal takes precedence over a known plane. One within kZero of +z or -z gets the
        // XY permutation, because crossing the world Z axis with it in BuildLocalAxes would leave
        // no usable X axis. Both signs give the same projection, so orientation is then judged in
        // plain XY either way.
        if (normalSet)
            kind = std::fabs(std::fabs(normal.GetZ()) - 1.0) < kZero ? 4 : 0;
        else
            kind = planeRecord.index;
    }
    RestartTransform();
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
        return 1;  // the plane system is built at the next refresh
    case 4:
        return TransformStart(0, 1);
    case 5:
        return TransformStart(0, 2);
    case 6:
        return TransformStart(1, 2);
    default:
        return 0;
    }
}

int ZUB_CPoly3D::TransformStart(int i, int j) {
    RestartTransform();
    if (i < 0 || i > 2 || j < 0 || j > 2) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // RestartTransform has already set axisIndex to 0, 1, 2, which is what the identity case
    // needs.
    if (i == 0 && j == 1) {
        identityXY = 1;
    } else {
        identityXY = 0;
        // The remaining coordinate becomes the third projected one: (0, 2) leaves 1, and (1, 2)
        // leaves 0. Keeping it lets ProjectionToPoints restore complete vertices.
        int k = 0;
        if (i == 0)
            k = 1;
        else if (i == 1)
            k = j == 2 ? 0 : 2;
        else
            k = j == 0 ? 1 : 0;
        axisIndex[0] = i;
        axisIndex[1] = j;
        axisIndex[2] = k;
    }
    permutation = 1;
    return 1;
}

void ZUB_CPoly3D::TransformRemove() {
    if (!transformActive) return;
    projectionValid = 0;
    axisIndex[0] = axisIndex[1] = axisIndex[2] = -1;
    permutation = 0;
    identityXY = 0;
    // The plane has to be made known again before TransformStart can work from a null argument
    // without a normal. The points in `projected` are not freed here, but they no longer count as
    // valid.
    planeKnown = 0;
    transformActive = 0;
}

int ZUB_CPoly3D::BuildLocalAxes() {
    ZUB_CPoint3D z;
    if (normalSet) {
        z = normal;
    } else if (planeKnown) {
        z.Set(planeRecord.a, planeRecord.b, planeRecord.c);
        z.Normalize();
        // A plane's normal can point either way, so it is turned to have a non-negative Z: (0,
        // 0.6, -0.8) becomes (0, -0.6, 0.8). A normal set by the caller keeps its direction.
        if (z.GetZ() < 0.0) z = -z;
    } else {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    planeNormal[0] = z.GetX();
    planeNormal[1] = z.GetY();
    planeNormal[2] = z.GetZ();

    ZUB_CPoint3D x;
    ZUB_CPoint3D y;
    switch (planeRecord.index) {
    case 1:
        x.Set(1, 0, 0);
        CrossProduct(y, z, x);
        y.Normalize();
        break;
    case 2:
        y.Set(0, 1, 0);
        CrossProduct(x, y, z);
        x.Normalize();
        break;
    case 3:
        y.Set(0, 0, 1);
        CrossProduct(x, z, y);
        x.Normalize();
        break;
    case 4:
        x.Set(1, 0, 0);
        y.Set(0, 1, 0);
        z.Set(0, 0, 1);
        break;
    case 5:
        x.Set(1, 0, 0);
        y.Set(0, 1, 0);
        break;
    case 6:
        x.Set(0, 1, 0);
        y.Set(0, 0, 1);
        break;
    default: {
        const ZUB_CPoint3D up(0, 0, 1, kZero);
        CrossProduct(x, up, z);
        x.Normalize();
        CrossProduct(y, z, x);
        y.Normalize();
        break;
    }
    }
    // For perpendicular unit axes the inverse matrix is the transpose, so row 0 collects the X
    // components of all three axes, row 1 the Y components and row 2 the Z components.
    const ZUB_CPoint3D rows[3] = {ZUB_CPoint3D(x.GetX(), y.GetX(), z.GetX(), kZero),
                                  ZUB_CPoint3D(x.GetY(), y.GetY(), z.GetY(), kZero),
                                  ZUB_CPoint3D(x.GetZ(), y.GetZ(), z.GetZ(), kZero)};
    if (!localAxes.WritePoint(x, 0) || !localAxes.WritePoint(y, 1) || !localAxes.WritePoint(z, 2) ||
        !inverseAxes.WritePoint(rows[0], 0) || !inverseAxes.WritePoint(rows[1], 1) ||
        !inverseAxes.WritePoint(rows[2], 2)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}

void ZUB_CPoly3D::ToLocal(const ZUB_CPoint3D& in, ZUB_CPoint3D& out) {
    if (permutation) return;
    ZUB_CPoint3D axis[3];
    for (unsigned int c = 0; c < 3; ++c) localAxes.ReadPoint(axis[c], c);
    // No origin is subtracted. With a unit normal, all points of one plane share the same local Z,
    // their signed distance from the origin along the normal, and ToWorld needs that value to put
    // them back.
    out.Set(dot(in, axis[0]), dot(in, axis[1]), dot(in, axis[2]));
}

void ZUB_CPoly3D::ToWorld(const ZUB_CPoint3D& in, ZUB_CPoint3D& out) {
    if (permutation) return;
    ZUB_CPoint3D row[3];
    for (unsigned int c = 0; c < 3; ++c) inverseAxes.ReadPoint(row[c], c);
    out.Set(dot(row[0], in), dot(row[1], in), dot(row[2], in));
}

int ZUB_CPoly3D::UpdateProjection() {
    if (projectionValid) return 1;
    const int n = GetCount();
    if (!permutation) {
        ZUB_CPoint3D p;
        // The plane system needs at least two readable vertices, so an empty or one-point polyline
        // fails here, before any axes are built.
        if (!ReadPoint(p, 0) || !ReadPoint(p, 1)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (!BuildLocalAxes()) return 0;
        for (int i = 0; i < n; ++i) {
            ZUB_CPoint3D q;
            if (!ReadPoint(p, static_cast<unsigned>(i))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            ToLocal(p, q);
            if (!projected.WritePoint(q, static_cast<unsigned>(i))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
        }
    } else if (identityXY) {
        projected = static_cast<const ZUB_CArray3D&>(*this);
    } else {
        if (projected.GetArraySize() < static_cast<unsigned>(n)) {
            // The projection stays invalid, so that the next use refreshes it.
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        for (int i = 0; i < n; ++i) {
            ZUB_CPoint3D p;
            loadSlot(static_cast<unsigned>(i), p);
            // With axisIndex {0, 2, 1} a vertex (1, 2, 3) is projected to (1, 3, 2). The vertex's
            // own tolerance goes along.
            const ZUB_CPoint3D q(p[axisIndex[0]], p[axisIndex[1]], p[axisIndex[2]], p.GetEps());
            projected.WritePoint(q, static_cast<unsigned>(i));
        }
    }
    projectionValid = 1;
    return 1;
}

// Meant for an invalid projection: with projectionValid still 1, UpdateProjection would return at
// once and the newly sized `projected` would not be filled.
int ZUB_CPoly3D::RefreshProjection() {
    const int n = GetCount();
    projected.SetArrayNull();
    if (n > 0) projected.SetArraySize(static_cast<unsigned>(n));
    return UpdateProjection();
}

int ZUB_CPoly3D::ProjectionToPoints() {
    if (!projectionValid) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int n = projected.GetCount();
    if (!allocated || capacity < static_cast<unsigned>(n)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Only the coordinates come back: the per-vertex flags stay with the vertices.
    for (int i = 0; i < n; ++i) {
        ZUB_CPoint3D q;
        if (!projected.ReadPoint(q, static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        // Starting from a copy of q covers the identity case, where neither branch below changes
        // anything.
        ZUB_CPoint3D p(q);
        if (!permutation) {
            ToWorld(q, p);
        } else if (!identityXY) {
            // Undoes the permutation by indexing the target instead of the source: with {0, 2, 1},
            // (1, 3, 2) goes back to (1, 2, 3).
            for (int c = 0; c < 3; ++c) p[axisIndex[c]] = q[c];
        }
        if (!WritePoint(p, static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    // The point count follows the projection, so vertices beyond a shortened outline drop out of
    // use. The bulges are not adjusted here.
    last = n - 1;
    return 1;
}

int ZUB_CPoly3D::IsAntiClockWise() {
    if (!transformActive) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // The cached answer holds only while the projection is valid; a restarted projection may view
    // the outline differently, so it is worked out again.
    if (projectionValid && orientation != 2) return orientation;
    if (!projectionValid && !RefreshProjection()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Shoelace over the projected outline, always taken as closed.
    const int n = projected.GetCount();
    // Each edge adds its height times the sum of its X values, which is twice the signed area
    // between the edge and the Y axis. The square (0,0), (1,0), (1,1), (0,1) sums to 2, giving
    // area 1 after halving: counter-clockwise.
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        ZUB_CPoint3D a;
        ZUB_CPoint3D b;
        projected.ReadPoint(a, static_cast<unsigned>(i));
        projected.ReadPoint(b, static_cast<unsigned>(i + 1 < n ? i + 1 : 0));
        area += (b.GetY() - a.GetY()) * (b.GetX() + a.GetX());
    }
    area /= 2.0;
    orientation = area >= kZero ? 1 : 0;  // a zero-area outline counts as clockwise
    return orientation;
}

int ZUB_CPoly3D::Read2DPoint(ZUB_CPoint3D& out, unsigned int i) {
    if (!transformActive) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Nothing is refreshed here. After TransformStart, a call such as IsAntiClockWise must have
    // filled `projected` before its points mean anything.
    if (static_cast<int>(i) >= projected.GetCount()) return 0;
    return projected.ReadPoint(out, i);
}

int ZUB_CPoly3D::SetPlaneEquation() {
    if (normalSet || planeKnown) return 1;
    const int n = GetCount();
    if (n < 3) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    ZUB_CPoint3D p0;
    ZUB_CPoint3D p1;
    if (!ReadPoint(p0, 0) || !ReadPoint(p1, 1)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    ZUB_CStrLine3D line;
    line.SetLine(p0, p1);
    ZUB_CPoint3D third;
    bool found = false;
    // Skips vertices on the line through the first two, since three collinear points define no
    // plane. With (0,0,0), (1,0,0), (2,0,0), (2,1,0) the vertex at index 3 is taken; if every
    // vertex lies on the line, the method fails.
    for (int i = 2; i < n && !found; ++i) {
        if (!ReadPoint(third, static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        found = !line.PointRepose(third);
    }
    if (!found || !plane.SetEquation(p0, p1, third, 1) || !plane.GetEquationCopy(planeRecord)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // RestartTransform keeps this flag, so a following TransformStart with a null plane can work
    // from planeRecord.
    planeKnown = 1;
    return 1;
}

int ZUB_CPoly3D::DirectionChange() {
    const int n = GetCount();
    if (n == 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!ReverseOrder()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (IsBulge()) {
        // Vertex k now starts the segment that vertex n-1-k started, run the other way.
        const std::vector<double> old(bulges.begin(), bulges.begin() + n);
        for (int k = 0; k < n; ++k) {
            const double b = old[static_cast<std::size_t>(n - 1 - k)];
            bulges[static_cast<std::size_t>(k)] = std::fabs(b) > kZero ? -b : b;
        }
    }
    // An unknown orientation stays unknown (regression: DirectionChange_KeepsUnknownOrientation).
    if (orientation != 2) orientation = orientation == 0 ? 1 : 0;
    // Reversing the projected points as well keeps them matched to the vertices, so the projection
    // stays valid and agrees with the flipped orientation.
    if (transformActive && projected.GetCount() > 0) projected.ReverseOrder();
    return 1;
}

int ZUB_CPoly3D::PointPosition(int& where, const ZUB_CPoint3D& point, ZUB_SPlane* given) {
    where = 0;
    if (polyFlags != kPolyClosed) return 1;
    if (!TransformStart(given)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // This call also fills `projected`, which the loop below reads, so it is needed even where the
    // direction would not matter. A clockwise outline is reversed for good: vertices, bulges and
    // projection.
    if (!IsAntiClockWise() && !DirectionChange()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // The point must be in the same coordinates as the projected vertices. The plain copy already
    // serves the identity permutation, for which neither branch applies.
    ZUB_CPoint3D q(point);
    if (!permutation)
        ToLocal(point, q);
    else if (!identityXY)
        q.Set(point[axisIndex[0]], point[axisIndex[1]], point[axisIndex[2]]);

    // Winding sum of the signed angles at q; stops on the boundary.
    const int n = projected.GetCount();
    // Seen from the centre of a square, the four edges each add a quarter turn and reach 2 pi;
    // from outside, the signed angles cancel to about 0. Just the vertices enter the sum, so an
    // arc segment counts as its chord.
    double sum = 0.0;
    bool onBoundary = false;
    for (int i = 0; i < n && !onBoundary; ++i) {
        ZUB_CPoint3D a;
        ZUB_CPoint3D b;
        projected.ReadPoint(a, static_cast<unsigned>(i));
        projected.ReadPoint(b, static_cast<unsigned>(i + 1 < n ? i + 1 : 0));
        sum += AngleForThreePoints(q, a, b);
        ZUB_CStrLine3D edge(a, b);
        onBoundary = edge.PointRepose(q) && edge.PointLocated(q);
    }
    if (onBoundary)
        where = 2;
    else
        where = std::fabs(sum) + kZero > 2.0 * std::numbers::pi ? 1 : 0;
    // Removing the projection also forgets the known plane, so without a set normal the next call
    // needs a plane record or another SetPlaneEquation.
    TransformRemove();
    return 1;
}

// ---- Free helpers -----------------------------------------------------------------------------

int GetCodeEntity(resbuf** list) {
    // The position in this table is the number returned, so reordering or inserting names would
    // change the results callers rely on. A new name at the end also requires raising kNone, which
    // serves both as loop limit and as the not-found result.
    static const wchar_t* const kNames[] = {L"BLOCK",  L"ENDBLK", L"LINE",    L"POLYLINE", L"ARC",
                                            L"CIRCLE", L"VERTEX", L"SEQEND",  L"SOLID",    L"3DFACE",
                                            L"POLYGON", L"POINT", L"INSERT", L"LWPOLYLINE"};
    constexpr int kNone = 14;
    if (list == nullptr) return kNone;
    for (resbuf* rb = *list; rb != nullptr; rb = rb->rbnext) {
        // resval is a union, so its string member may be read only after restype has shown a group
        // that holds text; the order of the two tests matters.
        if (rb->restype != 0 || rb->resval.rstring == nullptr) continue;
        for (int k = 0; k < kNone; ++k) {
            if (std::wcscmp(rb->resval.rstring, kNames[k]) == 0) {
                *list = rb;
                return k;
            }
        }
    }
    // *list is moved only on a match, so the caller's pointer is unchanged when nothing is found.
    return kNone;
}

int GetCodeGroup(resbuf* item) {
    static const int kGroups[] = {0,  -2, 2,  5,  8,  10, 11, 12,  13,   39,   40,   41,   42,   43,
                                  50, 51, 70, 71, 72, 73, 74, 210, 1000, 1001, 1002, 1003, 1004, 1005};
    // 2000 is not in the table, so it cannot be confused with a group that was recognised.
    constexpr int kOther = 2000;
    if (item == nullptr) return kOther;
    for (const int g : kGroups)
        if (item->restype == g) return g;
    return kOther;
}

void CopyAds_Name(ads_name out, const ads_name in) {
    // Both parameters are really pointers to the first element, so assigning one to the other
    // would copy no data; the two elements are copied one by one.
    out[0] = in[0];
    out[1] = in[1];
}
