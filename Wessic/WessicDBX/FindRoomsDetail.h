// The room finder's steps shared between its source files.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "AcGeTol.h"
#include "CString.h"
#include "FindRooms.h"

class AcDbPolyline;

namespace wessic {

// Axis-parallel boxes in a grid of about one cell per box, so that the boxes meeting a point or a
// box are found without looking at every box.
class BoxIndex {
public:
    struct Box {
        double x0, y0, x1, y1;
        bool meets(const Box& other) const {
            return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
        }
    };
    explicit BoxIndex(std::vector<Box> boxes);
    const Box& box(int i) const { return m_boxes[static_cast<std::size_t>(i)]; }
    // The indices of the boxes that meet `query` (touching counts), ascending, each once.
    std::vector<int> meeting(const Box& query) const;
    // Calls `visit` with the index of every box that meets `query`, each once, in no set order.
    template <class F>
    void forEachMeeting(const Box& query, F&& visit) const {
        if (m_boxes.empty()) return;
        const int qx0 = cellX(query.x0), qy0 = cellY(query.y0), qx1 = cellX(query.x1), qy1 = cellY(query.y1);
        for (int cy = qy0; cy <= qy1; ++cy)
            for (int cx = qx0; cx <= qx1; ++cx) {
                const std::size_t cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_side) + static_cast<std::size_t>(cx);
                for (int k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                    const int i = m_items[static_cast<std::size_t>(k)];
                    // A box in several cells of the query is visited in the first of them only.
                    const auto [fx, fy] = m_firstCell[static_cast<std::size_t>(i)];
                    if (cx == std::max(fx, qx0) && cy == std::max(fy, qy0) && m_boxes[static_cast<std::size_t>(i)].meets(query))
                        visit(i);
                }
            }
    }

private:
    int cellX(double x) const;
    int cellY(double y) const;
    std::vector<Box> m_boxes;
    double m_x0 = 0.0, m_y0 = 0.0, m_cellW = 1.0, m_cellH = 1.0;
    int m_side = 1;
    // The boxes of each cell, cell by cell (row by row), and the lowest cell of each box.
    std::vector<int> m_cellStart, m_items;
    std::vector<std::pair<int, int>> m_firstCell;
};

// A table of open addresses from 64-bit keys to ints (-1 for a key not yet in it), made for the
// keys expected and grown when three quarters full.
class KeyTable {
public:
    explicit KeyTable(std::size_t expected);
    // The value of the key, made -1 when the key is new; valid until the next call.
    int& at(unsigned long long key);
    int find(unsigned long long key) const { return m_slots[slotOf(key)].value; }

private:
    struct Slot {
        unsigned long long key = 0;
        int value = -1;
        bool used = false;
    };
    std::size_t slotOf(unsigned long long key) const {
        std::size_t slot = static_cast<std::size_t>(((key ^ (key >> 31)) * 0xBF58476D1CE4E5B9ull) >> m_shift);
        while (m_slots[slot].used && m_slots[slot].key != key) slot = (slot + 1) & m_mask;
        return slot;
    }
    void size(int bits);
    int m_shift = 60;
    std::size_t m_mask = 15, m_used = 0;
    std::vector<Slot> m_slots;
};

// The end points of the edges in a grid of cells of eight times the point tolerance (a search
// seldom reaches past its point's cell), so that the search for the edges at a point looks at
// the edges near it only. Reversing an edge keeps its two end points, so the index stays true
// through a trace. The cells in use are kept in a table of open addresses, their edges in one
// list.
class EndPointIndex {
public:
    EndPointIndex(const CObArray* edges, double tol);
    // Calls `visit` with the index of every edge with an end point in the cells that points
    // within the tolerance of p can lie in (two by two at most; an edge may come twice).
    template <class F>
    void near(const AcGePoint2d& p, F&& visit) const {
        const long long x1 = cellOf(p.x + m_reach), y0 = cellOf(p.y - m_reach), y1 = cellOf(p.y + m_reach);
        for (long long x = cellOf(p.x - m_reach); x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                for (int e = m_heads.find(key(x, y)); e >= 0; e = m_next[static_cast<std::size_t>(e)])
                    visit(m_edge[static_cast<std::size_t>(e)]);
    }

private:
    long long cellOf(double v) const { return static_cast<long long>(std::floor(v / m_cell)); }
    static unsigned long long key(long long x, long long y) {
        return (static_cast<unsigned long long>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<unsigned long long>(y);
    }
    void add(const AcGePoint2d& p, int i);
    double m_cell;
    double m_reach;        // the tolerance, widened against rounding
    KeyTable m_heads;      // per cell: its last entry
    std::vector<int> m_next, m_edge;  // per entry: the cell's entry before it, and its edge
};

// Module-wide settings of the finder (the last getRoomsArray/getRoomsArrayEx call's) and its
// switches while it runs.
struct FinderState {
    int drawUnused = 0;        // draw edges that close no boundary
    double unusedWidth = 0.0;  // their polyline width
    bool islandTest = false;   // a re-trace for the island test is running
    bool progress = false;     // a progress meter runs for the current step
};
FinderState& finderState();

// The host's vector length and point equality, worked out in line (the finder asks for them at
// every step) with the same answers.
inline double lengthOf(const AcGeVector2d& v) { return std::sqrt(v.lengthSqrd()); }
inline double distanceOf(const AcGePoint2d& a, const AcGePoint2d& b) { return lengthOf(a - b); }
inline bool samePoint(const AcGePoint2d& a, const AcGePoint2d& b, double tol) { return distanceOf(a, b) <= tol; }

// Room for `count` edges in the empty list, so that adding them does not move it again and again.
inline void reserveEdges(CObArray* edges, INT_PTR count) {
    edges->SetSize(count);
    edges->RemoveAll();
}

// The edge at index i of an edge list.
inline WallEdge* edgeAt(const CObArray* edges, INT_PTR i) { return static_cast<WallEdge*>(edges->GetAt(i)); }

// The module's instance (its texts live there).
HINSTANCE moduleInstance();
// Texts of the finder by number (32758 walls, 32759 overlaps, 32760 tracing, 32761 islands,
// 32762 tolerance range).
CString finderText(unsigned int number);

// The progress meter of the outside user-interface module; without it -1 and 0. Every start is
// ended by one restore.
WESSICDBX_EXPORT int setStatusBarProgressMeter(const CString& label, int lower, int upper);
WESSICDBX_EXPORT int setStatusBarProgressMeterPos(int position);
WESSICDBX_EXPORT void restoreStatusBar();
// Starts the meter labelled with the finder's text of that number (read only when the meter
// module is there).
int startFinderMeter(unsigned int textNumber, int lower, int upper);

// Removes doubled stretches of the walls' edges and cuts edges that run into another wall.
WESSICDBX_EXPORT void resolveWallOverlaps(std::vector<std::unique_ptr<WallStruct>>& walls, CObArray* edges, const AcGeTol& tol);
// Plain 2D segments before tracing. The edges appended from index `from` on, one closed outline
// in order, are made to run head to tail and counter-clockwise.
void orientOutlineCounterClockwise(CObArray* edges, INT_PTR from, const AcGeTol& tol);
// Splits the edges where they cross or where an end of one lies on the inside of another.
void splitCrossingSegments(CObArray* edges, const AcGeTol& tol);

// What plain segments add to the tracing and nesting of walls' outlines.
struct SegmentPlan {
    // The edges are one outline drawn closed on purpose: a lone loop of them stays a boundary.
    bool keepLoneLoop = false;
    // The edges of loops that meet no other segment, walked on one side only as a wall's face is,
    // in address order. Every other edge of a loop is walked on both sides: a line between two
    // faces of a line plan.
    std::vector<const WallEdge*> loneLoopEdges;
    bool inLoneLoop(const WallEdge* e) const;
};

// Gives every segment that meets more than one other at a point of its part of the plan a second
// side (a copy running the other way) unless it is drawn twice, drops further copies, and moves
// the segments that end free to the end of the list. Notes the edges of lone loops in the plan.
void pairSegmentSides(CObArray* edges, const AcGeTol& tol, SegmentPlan& plan);
// After nesting plain 2D segments: a room whose ring repeats another room's ring (the outline of a
// part of the plan that is a single room, left when a pinched loop was cut off it) is not a
// room; of the two, the one running clockwise is the outline.
void clearRepeatedRooms(CRoomObArray* rooms, const AcGeTol& tol);
// Traces the edges into closed boundaries appended to `rooms`. Where several unvisited edges
// continue a walk, the one turning most sharply to the left is taken, so that the walk closes
// around a face of the plan. A walk closed by two edges is dropped, unless `keepTwoEdgeFaces`
// and the two are different curves (an arc closed by a line, or two arcs apart).
void traceBoundaries(CObArray* edges, CRoomObArray* rooms, const AcGeTol& tol, bool keepTwoEdgeFaces = false);
// Gives every boundary its ring, or none when no valid closed ring can be made.
void buildBoundaryRings(CRoomObArray* rooms, const AcGeTol& tol);
// Traces, builds rings and nests; consumes the edge list. The number of boundaries, or 0. A
// single loop that uses every edge is the outline of the walls themselves and is dropped, unless
// the plan's `keepLoneLoop` says the edges are one outline drawn closed on purpose. A loop around
// a loop of its own walls whose ring could not be made is that outline as well: it is no room.
// A loop directly around a room is that room's wall outline and no room; with plain segments
// (`plan` given) a face of a line plan around a lone loop, or around a face touching it, stays a
// room and takes the other as a hole. Plain segments also keep the faces two edges bound.
WESSICDBX_EXPORT int traceAndNestBoundaries(CRoomObArray* rooms, CObArray* edges, const AcArray<AcDbObjectId>& wallIds,
                           const AcGeTol& tol, bool exactWalls, bool allRooms, bool islandTest,
                           const SegmentPlan* plan = nullptr);
// Attaches the outlines of mass elements and columns to the finished boundaries they stand in.
// Appends the edges' vertices to the polyline, every vertex of the given width.
bool addEdgesToPolyline(AcDbPolyline* polyline, const CObArray* edges, double width);
void addMassCutOuts(const AcArray<AcDbObjectId>& elementIds, CRoomObArray* rooms);

}  // namespace wessic
