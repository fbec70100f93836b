// Decomposition of a face set's outline into convex pieces and their faces.
//
// The outline (an index polygon over the face set's points, counter-clockwise) is cut along
// diagonals that cross no edge. Each cut piece is convex and becomes one triangle, one
// quadrilateral or a fan of triangles around its centroid. An outline that runs twice along a
// slit (the bridge from the outer outline to a hole) first loses the quadrilateral at the slit,
// whose edge along the slit is then hidden. All tests use the projected (plane) coordinates.
//
// The steps share state through the face set: the vertex flags (1 convex, 0 reflex, one per
// position of the polygon last classified) and the pointer to the polygon under work. A search
// that classifies its growing piece leaves the piece's flags in the array, and the flag tests
// that follow in the same search read them at the outline's positions; the cuts depend on this.
#include "ZUB_CFaces.h"

#include <cmath>
#include <numbers>

#include "ZUB_CCircle.h"

namespace {

const wchar_t* const kSource = L"CFACESEX";

// Marks "no position" for the last good end of a growing piece.
constexpr int kNoPosition = 1000;
// Capacity a piece is reset to after a failed search.
constexpr unsigned kPieceCapacity = 20;

int wrap(int position, int n) { return position >= n ? position - n : position; }

}  // namespace

int ZUB_CFaces::ReadPositionPoint(const ZUB_CPolygon& polygon, int position, ZUB_CPoint3D& point) {
    const short number = polygon.ReadNummer(static_cast<short>(position));
    if (number < 0) return 0;
    return Read2DPoint(point, static_cast<unsigned>(number));
}

int ZUB_CFaces::Decompose(int keepFaces) {
    if (keepFaces == 0) {
        if (!InitFaceArrays()) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    } else if (!TableReady(__LINE__)) {
        return 0;
    }
    if (IsBulge()) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    ZUB_CPolygon outline(static_cast<const ZUB_CPolygon&>(*this));
    const int n = outline.GetPolygonCount();
    // Fewer than three vertices enclose nothing; more than the vertex flags can hold would run
    // past them.
    if (n < 3 || n > kMaxWorkVertices) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (n < 5) {
        // ReadNummer gives -1 for a missing fourth position, so the fourth number becomes 0.
        const auto number = [&outline](short i) { return static_cast<short>(outline.ReadNummer(i) + 1); };
        if (!AddNewFace(number(0), number(1), number(2), number(3))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    } else {
        if (!projectionValid && !RefreshProjection()) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        bridgeCut = 0;
        bridgeFace = -1;
        outlineArea = PolygonArea(outline);
        firstPass = 1;
        const int ok = DecomposeRecursive(outline);
        workPolygon = nullptr;
        if (!ok) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (bridgeCut) {
            // Hide the slit edge (second to third corner of the bridge quadrilateral) wherever it
            // occurs. The quadrilateral is looked up where this call wrote it, so that faces kept
            // from an earlier call are not taken for it.
            short a = 0, b = 0, c = 0, d = 0;
            if (!ReadFace(static_cast<short>(bridgeFace), &a, &b, &c, &d))
                C3D_Assert(0, kSource, __LINE__);
            else if (b > 0 && c > 0)
                SetInvisible(b, c);
        }
    }
    decomposed = 1;
    return 1;
}

double ZUB_CFaces::PolygonArea(const ZUB_CPolygon& polygon) {
    const int n = polygon.GetPolygonCount();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        ZUB_CPoint3D p, q;
        if (!ReadPositionPoint(polygon, i, p) || !ReadPositionPoint(polygon, (i + 1) % n, q)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0.0;
        }
        sum += p.GetX() * q.GetY() - p.GetY() * q.GetX();
    }
    return 0.5 * std::fabs(sum);
}

int ZUB_CFaces::DecomposeRecursive(ZUB_CPolygon& outline) {
    if (firstPass) {
        firstPass = 0;
        if (!CutBridge(outline)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    workPolygon = &outline;
    const int n = outline.GetPolygonCount();
    int reflex = 0;
    if (n >= 5 && !ClassifyVertices(reflex)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (n < 5 || reflex == 0) {
        if (!AddConvexFaces()) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        return 1;
    }

    ZUB_CPolygon piece;
    int start = 0, end = 0, found = 0;
    if (n - reflex == 3 && !FindEar(outline, piece, start, end, found)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!found) {
        if (!FindPieceForward(outline, piece, start, end, found)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        if (!found || piece.GetPolygonCount() < 4) {
            ZUB_CPolygon other;
            int otherStart = 0, otherEnd = 0, otherFound = 0;
            if (!FindPieceBackward(outline, other, otherStart, otherEnd, otherFound)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            if (otherFound && (!found || piece.GetPolygonCount() < other.GetPolygonCount())) {
                piece = other;
                start = otherStart;
                end = otherEnd;
                found = 1;
            }
        }
    }
    if (!found) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }

    // Cut the piece off: the positions strictly between start and end go, from the highest down,
    // so that start and end become neighbours.
    int removed = 0;
    const auto drop = [&outline, &removed](int position) {
        if (!outline.DeleteNummer(static_cast<short>(position))) return false;
        ++removed;
        return true;
    };
    if (end >= start) {
        for (int p = end - 1; p > start; --p)
            if (!drop(p)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
    } else {
        for (int p = n - 1; p > start; --p)
            if (!drop(p)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
        for (int p = end - 1; p >= 0; --p)
            if (!drop(p)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
    }
    // A cut that removes nothing would recurse on the same outline for ever.
    if (removed == 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }

    if (!DecomposeRecursive(outline)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    workPolygon = &piece;
    const int ok = AddConvexFaces();
    workPolygon = &outline;
    if (!ok) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CFaces::CutBridge(ZUB_CPolygon& outline) {
    const int n = outline.GetPolygonCount();
    std::vector<ZUB_CPoint3D> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!ReadPositionPoint(outline, i, points[static_cast<std::size_t>(i)])) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    const auto at = [&points](int i) -> const ZUB_CPoint3D& { return points[static_cast<std::size_t>(i)]; };

    int i = -1, j = -1;
    for (int s = 0; s < n && i < 0; ++s)
        for (int t = s + 1; t < n; ++t)
            if (at(s) == at(t)) {
                i = s;
                j = t;
                break;
            }
    if (i < 0) return 1;

    // The slit's other end: a neighbour of i that also occurs twice.
    int k = -1;
    if (i + 1 < n) {
        for (int t = 0; t < n; ++t)
            if (t != i + 1 && at(i + 1) == at(t)) {
                k = t;
                break;
            }
    }
    if (k < 0) {
        const int before = i == 0 ? n - 1 : i - 1;
        for (int t = 0; t < n; ++t)
            if (t != before && at(before) == at(t)) {
                k = t;
                break;
            }
    }
    if (k < 0) return 1;

    const int a = std::min(j, k);
    const int b = std::max(j, k);
    const int prev = a == 0 ? n - 1 : a - 1;
    const int next = b + 1 >= n ? 0 : b + 1;
    const auto number = [&outline](int p) { return static_cast<short>(outline.ReadNummer(static_cast<short>(p)) + 1); };
    bridgeFace = facesInUse;
    // The closing edge from next back to prev runs inside the outline: hidden.
    if (!AddNewFace(number(prev), number(a), number(b), static_cast<short>(-number(next)))) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    if (!outline.DeleteNummer(static_cast<short>(b)) || !outline.DeleteNummer(static_cast<short>(a))) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    bridgeCut = 1;
    return 1;
}

int ZUB_CFaces::ClassifyVertices(int& reflexCount) {
    reflexCount = 0;
    if (!outlineSet || !polygonSet || workPolygon == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const int n = workPolygon->GetPolygonCount();
    if (n > kMaxWorkVertices || static_cast<int>(vertexFlags.size()) < n) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    std::fill(vertexFlags.begin(), vertexFlags.begin() + n, 1);
    for (int i = 0; i < n; ++i) {
        const short number = workPolygon->ReadNummer(static_cast<short>(i));
        int convex = 1;
        if (number < 0 || !IsConvexVertex(number, convex)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        vertexFlags[static_cast<std::size_t>(i)] = convex;
        if (convex == 0) ++reflexCount;
    }
    return 1;
}

int ZUB_CFaces::IsConvexVertex(short vertex, int& convex) {
    // The vertex is reflex when it lies inside the outline that remains without it: the angles
    // it sees the remaining edges under then add up to a full turn.
    ZUB_CPoint3D p;
    if (workPolygon == nullptr || !Read2DPoint(p, static_cast<unsigned>(vertex))) return 0;
    const ZUB_CPolygon& polygon = *workPolygon;
    const int n = polygon.GetPolygonCount();
    double sum = 0.0;
    for (int r = 0; r < n; ++r) {
        if (polygon.ReadNummer(static_cast<short>(r)) == vertex) continue;
        int s = (r + 1) % n;
        if (polygon.ReadNummer(static_cast<short>(s)) == vertex) s = (s + 1) % n;
        ZUB_CPoint3D from, to;
        if (!ReadPositionPoint(polygon, r, from) || !ReadPositionPoint(polygon, s, to)) return 0;
        sum += AngleForThreePoints(p, from, to);
    }
    convex = std::fabs(sum) + 1e-12 <= 2.0 * std::numbers::pi ? 1 : 0;
    return 1;
}

int ZUB_CFaces::EdgesCross(ZUB_CStrLine3D& diagonal, int from, int to, int n) {
    if (workPolygon == nullptr || n <= 0) return 0;
    // A positive end beyond the last position wraps to the front (and so walks over the end).
    if (to >= n) to -= n;
    const int t = std::abs(to);
    int p = from;
    // Every position is visited at most once.
    for (int steps = 0; steps <= n; ++steps) {
        if (p >= n) p -= n;
        const int q = p + 1 >= n ? 0 : p + 1;
        if (q == t) return 0;
        if (to > 0 && p >= t) return 0;
        if (to <= 0 && p == t) return 0;
        ZUB_CPoint3D a, b;
        if (!ReadPositionPoint(*workPolygon, p, a) || !ReadPositionPoint(*workPolygon, q, b)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        ZUB_CStrLine3D edge(a, b);
        ZUB_CPoint3D meet;
        if (IntersectionPointCross(diagonal, edge, meet)) return 1;
        ++p;
    }
    return 0;
}

int ZUB_CFaces::DiagonalInside(const ZUB_CPolygon& outline, const ZUB_CPoint3D& from, const ZUB_CPoint3D& to) {
    // A diagonal that crosses no edge lies wholly inside or wholly outside the outline; its
    // middle tells which. The angles the middle sees the edges under add up to a full turn
    // inside, half a turn on the boundary and nothing outside.
    ZUB_CPoint3D middle = from + to;
    middle /= 2.0;
    const int n = outline.GetPolygonCount();
    double sum = 0.0;
    for (int r = 0; r < n; ++r) {
        ZUB_CPoint3D a, b;
        if (!ReadPositionPoint(outline, r, a) || !ReadPositionPoint(outline, (r + 1) % n, b)) return -1;
        sum += AngleForThreePoints(middle, a, b);
    }
    return std::fabs(sum) >= std::numbers::pi / 2.0 ? 1 : 0;
}

int ZUB_CFaces::DiagonalBlocked(const ZUB_CPolygon& outline, const ZUB_CPoint3D& from, const ZUB_CPoint3D& to,
                                int firstFrom, int firstTo, int secondFrom, int secondTo, int& blocked) {
    const int n = outline.GetPolygonCount();
    ZUB_CStrLine3D diagonal(from, to);
    blocked = EdgesCross(diagonal, firstFrom, firstTo, n);
    if (!blocked) blocked = EdgesCross(diagonal, secondFrom, secondTo, n);
    if (blocked) return 1;
    const int inside = DiagonalInside(outline, from, to);
    if (inside < 0) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    blocked = inside == 0 ? 1 : 0;
    return 1;
}

int ZUB_CFaces::ClassifyPiece(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& reflexCount) {
    // The piece's flags stay in the array for the tests that follow.
    workPolygon = &piece;
    const int ok = ClassifyVertices(reflexCount);
    workPolygon = &outline;  // the diagonals are tested against the outline's edges
    if (!ok) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CFaces::GrowPiece(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int firstA, int firstB, int k, bool atFront,
                          bool& first, int& convex) {
    const auto number = [&outline](int position) { return outline.ReadNummer(static_cast<short>(position)); };
    if (first) {
        if (!piece.AddNummerToEnd(number(firstA)) || !piece.AddNummerToEnd(number(firstB))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        first = false;
    }
    const int added = atFront ? piece.AppendNummerBefore(number(k), 0) : piece.AddNummerToEnd(number(k));
    if (!added) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    convex = 1;
    if (piece.GetPolygonCount() < 5) return 1;
    int reflex = 0;
    if (!ClassifyPiece(outline, piece, reflex)) return 0;
    if (reflex == 0) return 1;
    convex = 0;
    const short grownEnd = atFront ? 0 : static_cast<short>(piece.GetPolygonCount() - 1);
    if (!piece.DeleteNummer(grownEnd)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CFaces::SettlePiece(ZUB_CPolygon& piece, int collinear, const ZUB_CPoint3D& pi, const ZUB_CPoint3D& pj,
                            const ZUB_CPoint3D& last, int& found) {
    if (piece.GetPolygonCount() > 2) found = 1;
    if (found) {
        const int entries = piece.GetPolygonCount();
        if (entries == 3 && collinear) found = 0;
        if (entries == 4 && collinear && ZUB_CStrLine3D(pi, last).PointRepose(pj)) found = 0;
        if (found && PolygonArea(piece) > outlineArea) found = 0;
    }
    if (found) return 1;
    piece.NullPolygonSize();
    if (!piece.SetPolygonSize(kPieceCapacity)) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CFaces::FindEar(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& start, int& end, int& found) {
    found = 0;
    const int n = outline.GetPolygonCount();
    const auto flag = [this](int position) { return vertexFlags[static_cast<std::size_t>(position)]; };
    for (int i = 1; i < n && !found; ++i) {
        const int i1 = wrap(i + 1, n);
        const int i2 = wrap(i + 2, n);
        if (flag(i) != 1 || flag(i1) != 1 || flag(i2) == 1) continue;
        ZUB_CPoint3D a, c;
        if (!ReadPositionPoint(outline, i, a) || !ReadPositionPoint(outline, i2, c)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        int blocked = 0;
        if (!DiagonalBlocked(outline, a, c, i + 1, i + 2, i + 3, -i, blocked)) return 0;
        if (blocked) continue;
        piece.NullPolygonSize();
        if (!piece.AddNummerToEnd(outline.ReadNummer(static_cast<short>(i))) ||
            !piece.AddNummerToEnd(outline.ReadNummer(static_cast<short>(i1))) ||
            !piece.AddNummerToEnd(outline.ReadNummer(static_cast<short>(i2)))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        start = i;
        end = i2;
        found = 1;
    }
    return 1;
}

int ZUB_CFaces::PieceSearchFlag(int position) const {
    // Positions beyond the flags (such as kNoPosition) count as convex.
    return position >= 0 && position < kMaxWorkVertices ? vertexFlags[static_cast<std::size_t>(position)] : 1;
}

int ZUB_CFaces::FindPieceForward(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& start, int& end, int& found) {
    const int n = outline.GetPolygonCount();
    const auto flag = [this](int position) { return PieceSearchFlag(position); };
    start = end = found = 0;
    piece.NullPolygonSize();
    for (int i = 0; i < n && !found; ++i) {
        const int j = wrap(i + 1, n);
        if (flag(j) == 0) continue;
        int k = j + 1;
        int lastGood = kNoPosition;
        start = i;
        end = 0;
        bool first = true;
        int crossing = 0;
        int collinear = 0;
        ZUB_CPoint3D pi, pj, last;
        if (!ReadPositionPoint(outline, i, pi) || !ReadPositionPoint(outline, j, pj)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        while (k != i && k != 1 && !found && !crossing) {
            // Too few outline points would be left, or the last good end turned reflex.
            if (n - piece.GetPolygonCount() < 3 || (lastGood != kNoPosition && flag(lastGood) == 0)) {
                found = 1;
                break;
            }
            if (k >= n) k -= n;
            if (k == i) break;
            ZUB_CPoint3D pk;
            if (!ReadPositionPoint(outline, k, pk)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            if (first) collinear = ZUB_CStrLine3D(pi, pk).PointRepose(pj);
            // A diagonal outside the outline ends the piece as a crossing does.
            if (!DiagonalBlocked(outline, pi, pk, j, k, k + 1, -i, crossing)) return 0;
            if (crossing) {
                if (end != 0 && end - start > 1) found = 1;
                break;
            }
            int convex = 0;
            if (!GrowPiece(outline, piece, i, j, k, false, first, convex)) return 0;
            end = k;
            if (convex) {
                lastGood = k;
            } else {
                found = 1;
                end = lastGood;
            }
            last = pk;
            ++k;
        }
        if (!SettlePiece(piece, collinear, pi, pj, last, found)) return 0;
    }
    return 1;
}

int ZUB_CFaces::FindPieceBackward(ZUB_CPolygon& outline, ZUB_CPolygon& piece, int& start, int& end, int& found) {
    const int n = outline.GetPolygonCount();
    const auto flag = [this](int position) { return PieceSearchFlag(position); };
    start = end = found = 0;
    piece.NullPolygonSize();
    for (int i = n - 1; i >= 1 && !found; --i) {
        const int j = i - 1;
        if (j < 1) break;
        if (flag(j) == 0) continue;
        int k = i - 2;
        int lastGood = kNoPosition;
        start = k;
        end = i;
        bool first = true;
        int crossing = 0;
        int collinear = 0;
        ZUB_CPoint3D pi, pj, last;
        if (!ReadPositionPoint(outline, i, pi) || !ReadPositionPoint(outline, j, pj)) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        while (k >= 0 && k != i && k != 0 && !found && !crossing) {
            // Too few outline points would be left, or the last good end turned reflex.
            if (n - piece.GetPolygonCount() < 3 || (lastGood != kNoPosition && flag(lastGood) == 0)) {
                found = 1;
                break;
            }
            ZUB_CPoint3D pk;
            if (!ReadPositionPoint(outline, k, pk)) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            if (first) collinear = ZUB_CStrLine3D(pi, pk).PointRepose(pj);
            // A diagonal outside the outline ends the piece as a crossing does.
            if (!DiagonalBlocked(outline, pi, pk, k + 1, j + 1, i + 1, -k, crossing)) return 0;
            if (crossing) {
                if (start != 0 && end - start > 1) found = 1;
                break;
            }
            int convex = 0;
            if (!GrowPiece(outline, piece, j, i, k, true, first, convex)) return 0;
            start = k;
            if (convex) {
                lastGood = k;
            } else {
                found = 1;
                start = lastGood;
            }
            last = pk;
            --k;
        }
        if (!SettlePiece(piece, collinear, pi, pj, last, found)) return 0;
    }
    return 1;
}

int ZUB_CFaces::AddConvexFaces() {
    if (!outlineSet || !polygonSet || workPolygon == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    const ZUB_CPolygon& piece = *workPolygon;
    const int m = piece.GetPolygonCount();
    const auto number = [&piece](int position) {
        return static_cast<short>(piece.ReadNummer(static_cast<short>(position)) + 1);
    };
    int ok = 1;
    if (m < 3) {
        // Nothing is enclosed: no face to add.
        return 1;
    }
    if (m == 3) {
        ok = AddNewFace(number(0), number(1), number(2), 0);
    } else if (m == 4) {
        ok = AddNewFace(number(0), number(1), number(2), number(3));
    } else {
        ZUB_CPoint3D centroid;
        for (int i = 0; i < m; ++i) {
            ZUB_CPoint3D p;
            if (!ReadPoint(p, static_cast<unsigned>(number(i) - 1))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
            centroid += p;
        }
        centroid /= static_cast<double>(m);
        const int c = AddPoint(centroid);
        if (c + 1 < 1) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        for (int i = 0; i < m && ok; ++i)
            ok = AddNewFace(number(i == 0 ? m - 1 : i - 1), number(i), static_cast<short>(c + 1), 0);
    }
    if (!ok) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return 1;
}
