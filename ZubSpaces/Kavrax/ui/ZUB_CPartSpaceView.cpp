// The partial-space view: the items of a room's leaves, the fit, the paint and the pick.
#include "ZUB_CPartSpaceView.h"

#include "AcDbObjectPointer.h"
#include "AecGe.h"
#include "QuorvelSpace.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesApp.h"
#include "acedss.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "msgmap.h"

// ---- CPartialSpaceItem ----------------------------------------------------------------------

CPartialSpaceItem::CPartialSpaceItem(const AecGeProfile& profile, const AcGeMatrix2d& placement,
                                     const AcDbObjectId& partialSpace, CViewerExtents* extents,
                                     archPartialSpaceImp* leaf)
    : CRoomItem(profile, placement, partialSpace, extents), m_pPsi(leaf) {}

// The leaf belongs to the partial space's tree; CRoomItem deletes its copy of the outline.
CPartialSpaceItem::~CPartialSpaceItem() = default;

// ---- ZUB_CPartSpaceView ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ZUB_CPartSpaceView, CButton)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

ZUB_CPartSpaceView::ZUB_CPartSpaceView() = default;

ZUB_CPartSpaceView::~ZUB_CPartSpaceView() { removeAllItems(); }

void ZUB_CPartSpaceView::removeAllItems() {
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) delete static_cast<CPartialSpaceItem*>(m_arrItems[i]);
    m_arrItems.RemoveAll();
}

namespace {

// The partial space a room follows: the first of its geometry objects; null for anything else.
AcDbObjectId partialSpaceOfRoom(const AcDbObjectId& room) {
    if (room.isNull()) return AcDbObjectId::kNull;
    AcDbObjectPointer<QuorvelSpace> space(room, AcDb::kForRead);
    if (space.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
    const AcDbObjectIdArray geometry = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    return geometry.isEmpty() ? AcDbObjectId::kNull : geometry[0];
}

}  // namespace

void ZUB_CPartSpaceView::setRoom(const AcDbObjectId& room, archPartialSpaceImp* focus, double zoom) {
    m_idRoom = room;
    removeAllItems();
    const AcDbObjectId partialId = partialSpaceOfRoom(room);
    if (!partialId.isNull()) {
        // Drawn where the partial space lies: moved by its coordinate system's translation.
        AcGeMatrix2d placement;
        ZUB_CAecGeometry geometry(partialId);
        if (geometry.getbInitIsOk()) {
            const AcGeVector3d move = geometry.getEcs().translation();
            placement = AcGeMatrix2d::translation(AcGeVector2d(move.x, move.y));
        }
        AcDbObjectPointer<archPartialSpace> partial(partialId, AcDb::kForRead);
        if (partial.openStatus() == Acad::eOk && partial->root() != nullptr)
            addLeafItems(partial->root(), placement, partialId, &m_extents);
    }
    m_extents.reset();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        auto* item = static_cast<CPartialSpaceItem*>(m_arrItems[i]);
        if (focus == nullptr) {
            item->addToExtents(1.0);
        } else if (item->m_pPsi == focus) {
            item->addToExtents(zoom);
            break;
        }
    }
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

int ZUB_CPartSpaceView::addLeafItems(archPartialSpaceImp* node, const AcGeMatrix2d& placement,
                                     const AcDbObjectId& partialSpace, CViewerExtents* extents) {
    if (node == nullptr) return 1;
    if (!node->isTerminal()) {
        archPartialSpaceImp* first = nullptr;
        archPartialSpaceImp* second = nullptr;
        node->subspacePtrs(first, second);
        addLeafItems(first, placement, partialSpace, extents);
        addLeafItems(second, placement, partialSpace, extents);
        return 1;
    }
    AcDbObjectId area;
    node->areaPointer(area);
    ZUB_eraseObject(area, 0);
    AcDbObjectIdArray picked;
    acedGetCurrentSelectionSet(picked);
    AecGeProfile outline;
    node->profile(outline);
    m_arrItems.Add(new CPartialSpaceItem(outline, placement, partialSpace, extents, node));
    // A partial area selected in the drawing when the sheet opens starts highlighted.
    if (m_pPsiSelected == nullptr && !area.isNull() && picked.contains(area)) {
        m_pPsiSelected = node;
        if (m_leafPicked) m_leafPicked(node);
    }
    return 1;
}

archPartialSpaceImp* ZUB_CPartSpaceView::leafAt(const POINT& window) const {
    AcGePoint2d model;
    if (!m_extents.toModelPoint(window, model)) return nullptr;
    // Each item tests the point against its outline moved by its placement, as it is drawn.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        const auto* item = static_cast<const CPartialSpaceItem*>(m_arrItems[i]);
        if (item->contains(model)) return item->m_pPsi;
    }
    return nullptr;
}

AcDbObjectId ZUB_CPartSpaceView::partialSpaceOf(const archPartialSpaceImp* leaf) const {
    for (INT_PTR i = 0; leaf != nullptr && i < m_arrItems.GetSize(); ++i) {
        const auto* item = static_cast<const CPartialSpaceItem*>(m_arrItems[i]);
        if (item->m_pPsi == leaf) return item->m_id;
    }
    return AcDbObjectId::kNull;
}

void ZUB_CPartSpaceView::OnPaint() {
    CPaintDC dc(this);
    if (m_arrItems.GetSize() == 0) return;
    RECT client{};
    GetClientRect(&client);
    if (!m_extents.fitToWindow(client, kMargin)) return;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&white);
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        const auto* item = static_cast<const CPartialSpaceItem*>(m_arrItems[i]);
        item->draw(&dc, item->m_pPsi == m_pPsiSelected);
    }
    dc.SelectObject(old);
}

void ZUB_CPartSpaceView::OnLButtonUp(UINT nFlags, CPoint point) {
    // The fit of the window as it is now, as the next paint will draw it.
    RECT client{};
    GetClientRect(&client);
    m_extents.fitToWindow(client, kMargin);
    m_pPsiSelected = leafAt(point);
    Invalidate(TRUE);
    if (m_leafPicked) m_leafPicked(m_pPsiSelected);
    CButton::OnLButtonUp(nFlags, point);
}
