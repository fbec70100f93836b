// The finder's indexes: boxes (extents of walls and of boundary rings) and the end points of edges.
#include <algorithm>
#include <cmath>

#include "FindRoomsDetail.h"

namespace wessic {

// Sorts the boxes into the grid cells by counting: one pass counts the entries per cell, a running
// sum turns the counts into start positions, and a second pass writes the box indices. The grid
// has as many rows as columns, so 10 boxes give a side of 4 and 16 cells. Without boxes the cell
// tables stay empty, which forEachMeeting guards against with the same test.
BoxIndex::BoxIndex(std::vector<Box> boxes) : m_boxes(std::move(boxes)) {
    if (m_boxes.empty()) return;
    double x1 = m_boxes.front().x1, y1 = m_boxes.front().y1;
    m_x0 = m_boxes.front().x0;
    m_y0 = m_boxes.front().y0;
    for (const Box& b : m_boxes) {
        m_x0 = std::min(m_x0, b.x0), m_y0 = std::min(m_y0, b.y0);
        x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    m_side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m_boxes.size())))));
    // The lower limit keeps cellX and cellY from dividing by zero when the boxes have no extent in
    // one direction.
    m_cellW = std::max((x1 - m_x0) / m_side, 1e-12);
    m_cellH = std::max((y1 - m_y0) / m_side, 1e-12);
    const std::size_t side = static_cast<std::size_t>(m_side);
    m_cellStart.assign(side * side + 1, 0);
    m_firstCell.reserve(m_boxes.size());
    for (const Box& b : m_boxes) {
        m_firstCell.emplace_back(cellX(b.x0), cellY(b.y0));
        for (int cy = cellY(b.y0); cy <= cellY(b.y1); ++cy)
            for (int cx = cellX(b.x0); cx <= cellX(b.x1); ++cx) ++m_cellStart[static_cast<std::size_t>(cy) * side + static_cast<std::size_t>(cx) + 1];
    }
    // Each count was stored one place after its cell, so the sum leaves a cell's start at its own
    // index: counts 2, 0, 3 become starts 0, 2, 2 and the end 5.
    for (std::size_t c = 0; c < side * side; ++c) m_cellStart[c + 1] += m_cellStart[c];
    m_items.resize(static_cast<std::size_t>(m_cellStart.back()));
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const Box& b = m_boxes[i];
        for (int cy = cellY(b.y0); cy <= cellY(b.y1); ++cy)
            for (int cx = cellX(b.x0); cx <= cellX(b.x1); ++cx)
                m_items[static_cast<std::size_t>(fill[static_cast<std::size_t>(cy) * side + static_cast<std::size_t>(cx)]++)] =
                    static_cast<int>(i);
    }
}

// The clamp puts the far edge into the last cell: with extents 0 to 10 and four cells, x = 10
// gives 4 and is pulled back to 3. Queries beyond the grid land in its border cells, where the
// meets test sorts them out.
int BoxIndex::cellX(double x) const { return std::clamp(static_cast<int>(std::floor((x - m_x0) / m_cellW)), 0, m_side - 1); }

int BoxIndex::cellY(double y) const { return std::clamp(static_cast<int>(std::floor((y - m_y0) / m_cellH)), 0, m_side - 1); }

std::vector<int> BoxIndex::meeting(const Box& query) const {
    std::vector<int> found;
    forEachMeeting(query, [&](int i) { found.push_back(i); });
    std::sort(found.begin(), found.end());
    return found;
}

// Takes the smallest power of two, at least 16, that holds the expected keys without growing: 100
// keys ask for 133 slots and get 256.
KeyTable::KeyTable(std::size_t expected) {
    int bits = 4;
    while ((std::size_t{1} << bits) < expected + expected / 3) ++bits;
    size(bits);
}

// Shift and mask must be set before the old slots are put back, because slotOf works out their new
// places from both.
void KeyTable::size(int bits) {
    std::vector<Slot> old = std::move(m_slots);
    m_shift = 64 - bits;
    m_mask = (std::size_t{1} << bits) - 1;
    m_slots.assign(m_mask + 1, Slot{});
    for (const Slot& slot : old)
        if (slot.used) m_slots[slotOf(slot.key)] = slot;
}

int& KeyTable::at(unsigned long long key) {
    std::size_t slot = slotOf(key);
    if (!m_slots[slot].used) {
        // Growing before the table is more than three quarters full keeps unused slots in it,
        // without which the search in slotOf for a new key would not end.
        if (4 * (m_used + 1) > 3 * (m_mask + 1)) {
            size(64 - m_shift + 1);
            // The slot found before belongs to the old table size.
            slot = slotOf(key);
        }
        ++m_used;
        m_slots[slot].used = true;
        m_slots[slot].key = key;
    }
    return m_slots[slot].value;
}

// A cell in use holds the ends of two edges or more where edges meet: the table is made for half
// as many cells as ends, and grows only where most ends meet no other.
EndPointIndex::EndPointIndex(const CObArray* edges, double tol)
    : m_cell(std::max(8.0 * tol, 1e-9)),
      m_reach(tol * (1.0 + 1e-6)),
      m_heads(static_cast<std::size_t>(edges->GetSize())) {
    const std::size_t entries = 2 * static_cast<std::size_t>(edges->GetSize());
    m_next.reserve(entries);
    m_edge.reserve(entries);
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        const WallEdge* e = edgeAt(edges, i);
        add(e->m_seg.startPoint(), static_cast<int>(i));
        add(e->m_seg.endPoint(), static_cast<int>(i));
    }
}

void EndPointIndex::add(const AcGePoint2d& p, int i) {
    int& head = m_heads.at(key(cellOf(p.x), cellOf(p.y)));
    // An edge with both ends in one cell is entered once; looking at the head is enough, as its
    // two ends are added one after the other.
    if (head >= 0 && m_edge[static_cast<std::size_t>(head)] == i) return;
    // The first entry of a cell stores the table's -1 as its predecessor, which is where the walk
    // in near stops.
    m_next.push_back(head);
    m_edge.push_back(i);
    head = static_cast<int>(m_edge.size()) - 1;
}

}  // namespace wessic
