// The finder's indexes: boxes (extents of walls and of boundary rings) and the end points of edges.
#include <algorithm>
#include <cmath>

#include "FindRoomsDetail.h"

namespace wessic {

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
    m_cellW = std::max((x1 - m_x0) / m_side, 1e-12);
    m_cellH = std::max((y1 - m_y0) / m_side, 1e-12);
    m_cells.resize(static_cast<std::size_t>(m_side) * static_cast<std::size_t>(m_side));
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const Box& b = m_boxes[i];
        for (int cy = cellY(b.y0); cy <= cellY(b.y1); ++cy)
            for (int cx = cellX(b.x0); cx <= cellX(b.x1); ++cx)
                m_cells[static_cast<std::size_t>(cy) * m_side + cx].push_back(static_cast<int>(i));
    }
}

int BoxIndex::cellX(double x) const { return std::clamp(static_cast<int>(std::floor((x - m_x0) / m_cellW)), 0, m_side - 1); }

int BoxIndex::cellY(double y) const { return std::clamp(static_cast<int>(std::floor((y - m_y0) / m_cellH)), 0, m_side - 1); }

std::vector<int> BoxIndex::meeting(const Box& query) const {
    std::vector<int> found;
    if (m_boxes.empty()) return found;
    for (int cy = cellY(query.y0); cy <= cellY(query.y1); ++cy)
        for (int cx = cellX(query.x0); cx <= cellX(query.x1); ++cx)
            for (int i : m_cells[static_cast<std::size_t>(cy) * m_side + cx])
                if (m_boxes[static_cast<std::size_t>(i)].meets(query)) found.push_back(i);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

EndPointIndex::EndPointIndex(const CObArray* edges, double tol)
    : m_cell(std::max(2.0 * tol, 1e-9)), m_reach(tol * (1.0 + 1e-6)) {
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        const WallEdge* e = edgeAt(edges, i);
        add(e->m_seg.startPoint(), static_cast<int>(i));
        add(e->m_seg.endPoint(), static_cast<int>(i));
    }
}

void EndPointIndex::add(const AcGePoint2d& p, int i) {
    auto& list = m_cells[key(cellOf(p.x), cellOf(p.y))];
    if (list.empty() || list.back() != i) list.push_back(i);
}

}  // namespace wessic
