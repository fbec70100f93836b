// The spaces overview: the mapping of the model box into the window, the outlines and the window.
#include "RoomDisplay.h"

#include <algorithm>
#include <vector>

#include "AecGe.h"
#include "ZUB_CAecGeometry.h"
#include "msgmap.h"

namespace {

// The placement the overviews share while the application stays loaded: the first one opens
// where its template puts it, every later one where the last one was left.
WINDOWPLACEMENT g_placement = {};
int g_firstInit = 1;
int g_firstRestore = 1;

// Truncation toward zero, as the conversion of a double to an int does.
int t(double value) { return static_cast<int>(value); }

// Scales p's distance from the centre of the box, so the reciprocal factor undoes it, as
// toModelPoint needs. With a box from 0 to 10 and a factor of 2, x = 7 becomes 5 + 2 * 2 = 9.
AcGePoint2d zoomed(const CViewerExtents& e, const AcGePoint2d& p, double factor) {
    const AcGePoint2d centre((e.m_dMinX + e.m_dMaxX) / 2.0, (e.m_dMinY + e.m_dMaxY) / 2.0);
    return AcGePoint2d(centre.x + (p.x - centre.x) * factor, centre.y + (p.y - centre.y) * factor);
}

}  // namespace

// ---- CViewerExtents -------------------------------------------------------------------------

void CViewerExtents::reset() {
    // The box starts inside out, so the first outline added replaces all four bounds. If none is
    // added, the width stays negative and fitToWindow refuses the box.
    m_dMinX = m_dMinY = 1e10;
    m_dMaxX = m_dMaxY = -1e10;
    m_dZoom = 1.0;
}

// Takes the smaller of the two possible scales, so the whole unzoomed box fits, and centres it
// along the other axis. A box of 10 by 10 in a client of 204 by 104 with margin 4 has 200 by 100
// pixels to fill: the height limits, the scale is 10, the x offset is 50 + 2 = 52 and the box
// covers y 2 to 102.
bool CViewerExtents::fitToWindow(const RECT& client, const int& margin) {
    double dx = m_dMaxX - m_dMinX, dy = m_dMaxY - m_dMinY;
    // An exact 0 would divide by zero below; a negative size means an empty box and is refused
    // further down.
    if (dx == 0.0) dx = 1.0;
    if (dy == 0.0) dy = 1.0;
    m_iWidth = (client.right - client.left) - margin;
    m_iHeight = (client.bottom - client.top) - margin;
    if (dx < 0.0 || dy < 0.0 || m_iWidth <= 0 || m_iHeight <= 0) {
        m_dScale = 0.0;
        return false;
    }
    m_dAspect = m_iWidth != 0 ? static_cast<double>(m_iHeight) / m_iWidth : 1.0;
    if (dy / dx > m_dAspect) {
        m_dScale = m_iHeight / dy;
        m_iOffsetX = (m_iWidth - t(dx * m_dScale)) / 2 + margin / 2;
        m_iOffsetY = -2;
    } else {
        m_dScale = m_iWidth / dx;
        m_iOffsetX = 2;
        // This offset counts upward from the bottom, so half the margin is subtracted. A box of 40
        // by 10 in a client of 204 by 104 gets scale 5 and offset 25 - 2 = 23, and covers y 27 to
        // 77.
        m_iOffsetY = (m_iHeight - t(dy * m_dScale)) / 2 - margin / 2;
    }
    return true;
}

void CViewerExtents::toWindowPoint(POINT& window, const AcGePoint2d& model) const {
    const AcGePoint2d q = zoomed(*this, model, m_dZoom);
    window.x = t((q.x - m_dMinX) * m_dScale) + m_iOffsetX;
    // Window y grows downward and model y upward, hence the subtraction from the height.
    window.y = m_iHeight - (t((q.y - m_dMinY) * m_dScale) + m_iOffsetY);
}

bool CViewerExtents::toModelPoint(const POINT& window, AcGePoint2d& model) const {
    if (!isFitted()) return false;
    // Undoes toWindowPoint in reverse order, the zoom last. Pixels were truncated, so the result
    // can be off by about a pixel.
    const AcGePoint2d q(static_cast<double>(window.x - m_iOffsetX) / m_dScale + m_dMinX,
                        static_cast<double>(m_iHeight - window.y - m_iOffsetY) / m_dScale + m_dMinY);
    model = zoomed(*this, q, 1.0 / m_dZoom);
    return true;
}

// ---- CRoomItem ------------------------------------------------------------------------------

CRoomItem::CRoomItem(const AecGeProfile& profile, const AcGeMatrix2d& placement, const AcDbObjectId& id,
                     CViewerExtents* extents)
    : m_id(id), m_pProfile(new AecGeProfile(profile)), m_placement(placement), m_outlineColor(RGB(0, 0, 0)),
      m_holeColor(GetSysColor(COLOR_MENU)), m_fillColor(RGB(255, 255, 255)), m_pExtents(extents) {
    AcGePoint2d low, high;
    m_pProfile->getExtents(low, high);
    // Moving two corners is enough for a pure shift, which is what setRooms passes.
    low.transformBy(m_placement);
    high.transformBy(m_placement);
    m_dMinX = std::min(low.x, high.x);
    m_dMaxX = std::max(low.x, high.x);
    m_dMinY = std::min(low.y, high.y);
    m_dMaxY = std::max(low.y, high.y);
}

CRoomItem::~CRoomItem() { delete m_pProfile; }

// Grows the box that the items share, so it must be reset before a round of calls. The zoom is not
// combined: the last call's value stays.
void CRoomItem::addToExtents(double zoom) {
    if (m_pExtents == nullptr) return;
    m_pExtents->m_dMinX = std::min(m_pExtents->m_dMinX, m_dMinX);
    m_pExtents->m_dMinY = std::min(m_pExtents->m_dMinY, m_dMinY);
    m_pExtents->m_dMaxX = std::max(m_pExtents->m_dMaxX, m_dMaxX);
    m_pExtents->m_dMaxY = std::max(m_pExtents->m_dMaxY, m_dMaxY);
    m_pExtents->m_dZoom = zoom;
}

void CRoomItem::draw(CDC* dc, bool highlighted) const {
    if (dc == nullptr || m_pProfile == nullptr || m_pExtents == nullptr) return;
    CPen pen(PS_SOLID, 1, m_outlineColor);
    CBrush fill(highlighted ? m_outlineColor : m_fillColor);
    CBrush hole(m_holeColor);
    // The previous pen and brush go back at the end, because the local ones must not be selected
    // when they are destroyed.
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&fill);
    for (int r = 0; r < m_pProfile->ringCount(); ++r) {
        std::vector<POINT> points;
        for (AcGePoint2d p : m_pProfile->rings()[static_cast<std::size_t>(r)].samplePoints(0.0, 128)) {
            p.transformBy(m_placement);
            POINT w{};
            m_pExtents->toWindowPoint(w, p);
            points.push_back(w);
        }
        // Ring order decides the colour: even rings get the fill, odd rings are painted over it in
        // the hole colour. A hole must therefore come after the ring it lies in.
        dc->SelectObject(r % 2 == 0 ? &fill : &hole);
        if (!points.empty()) dc->Polygon(points.data(), static_cast<int>(points.size()));
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Tests a moved copy, since the stored outline must stay unplaced for draw. Only kAecGeOutside is
// refused, so a point on the edge counts as a hit.
bool CRoomItem::contains(const AcGePoint2d& model) const {
    if (m_pProfile == nullptr) return false;
    AecGeProfile placed(*m_pProfile);
    placed.transformBy(m_placement);
    return placed.pointLocation(model) != kAecGeOutside;
}

// ---- RoomDisplay ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(RoomDisplay, AecRmCDialog)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONUP()
ON_WM_MOVE()
END_MESSAGE_MAP()

RoomDisplay::RoomDisplay(CWnd* parent)
    : AecRmCDialog(L"Kavrax", IDD, parent), m_pOwner(dynamic_cast<CRoomDisplayOwner*>(parent)) {}

RoomDisplay::~RoomDisplay() { deleteItems(); }

void RoomDisplay::deleteItems() {
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) delete static_cast<CRoomItem*>(m_items[i]);
    m_items.RemoveAll();
}

void RoomDisplay::setRooms(const AcDbObjectIdArray& all, const AcDbObjectIdArray& highlighted) {
    deleteItems();
    for (int i = 0; i < all.length(); ++i) {
        ZUB_CAecGeometry geometry(all[i]);
        if (!geometry.getbInitIsOk() || geometry.getpProfile() == nullptr) continue;
        const AcGeVector3d move = geometry.getEcs().translation();
        const AcGeMatrix2d placement = AcGeMatrix2d::translation(AcGeVector2d(move.x, move.y));
        m_items.Add(new CRoomItem(*geometry.getpProfile(), placement, all[i], &m_extents));
    }
    // The box is rebuilt from the items that were really made, after the loop above has left out
    // objects without a usable profile.
    m_extents.reset();
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) static_cast<CRoomItem*>(m_items[i])->addToExtents(1.0);
    m_highlighted = highlighted;
}

void RoomDisplay::setHighlighted(const AcDbObjectIdArray& ids) {
    m_highlighted = ids;
    redrawNow();
}

void RoomDisplay::redrawNow() {
    if (m_hWnd == nullptr) return;
    Invalidate(TRUE);
    UpdateWindow();
}

void RoomDisplay::rememberPlacement() {
    if (m_hWnd != nullptr) GetWindowPlacement(&g_placement);
}

BOOL RoomDisplay::OnInitDialog() {
    AecRmCDialog::OnInitDialog();
    if (g_firstInit) {
        rememberPlacement();
        g_firstInit = 0;
    }
    return TRUE;
}

// The placement is set while m_bPlacementFrozen is still 1, so the size and move messages this
// causes, like those during creation, do not overwrite the shared placement. From here on, OnSize
// and OnMove record it.
void RoomDisplay::restorePlacement() {
    if (g_firstRestore) g_firstRestore = 0;
    else if (m_hWnd != nullptr) SetWindowPlacement(&g_placement);
    m_bPlacementFrozen = 0;
}

void RoomDisplay::OnPaint() {
    // Must be constructed even when nothing is drawn: it validates the update region, without
    // which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (m_items.GetSize() == 0) return;
    RECT client{};
    GetClientRect(&client);
    if (!m_extents.fitToWindow(client, kMargin)) return;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&white);
    // Pass 0 draws the plain outlines and pass 1 the highlighted ones, so no neighbour covers a
    // highlighted edge.
    for (int pass = 0; pass < 2; ++pass)
        for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
            const auto* item = static_cast<const CRoomItem*>(m_items[i]);
            const bool highlighted = m_highlighted.contains(item->m_id);
            if (highlighted == (pass == 1)) item->draw(&dc, highlighted);
        }
    dc.SelectObject(old);
}

void RoomDisplay::OnSize(UINT nType, int cx, int cy) {
    AecRmCDialog::OnSize(nType, cx, cy);
    if (!m_bPlacementFrozen) rememberPlacement();
    redrawNow();
}

void RoomDisplay::OnMove(int x, int y) {
    AecRmCDialog::OnMove(x, y);
    if (!m_bPlacementFrozen) rememberPlacement();
}

void RoomDisplay::OnLButtonUp(UINT nFlags, CPoint point) {
    AcGePoint2d model;
    const bool shown = m_extents.toModelPoint(point, model);
    // Uses the fit of the last paint. The first hit in setRooms order wins and ends the loop, so
    // one click reports at most one room even where outlines overlap.
    for (INT_PTR i = 0; shown && i < m_items.GetSize(); ++i) {
        const auto* item = static_cast<const CRoomItem*>(m_items[i]);
        if (!item->contains(model)) continue;
        if (m_pOwner != nullptr && m_pOwner->m_onRoomPicked) m_pOwner->m_onRoomPicked(item->m_id);
        break;
    }
    AecRmCDialog::OnLButtonUp(nFlags, point);
}
