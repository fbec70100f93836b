// The picture of one room divided into its partial areas on the options sheet's page "Partial
// Areas and Area Groups": the view is the page's button 1168, painted by the view itself. Every
// leaf of the room's partial-space tree is drawn as a filled outline, one of them highlighted; a
// click picks the first leaf in tree order under the mouse and tells the page through the
// callback the page set. The page asks it
// to fit the whole room, or one partial area scaled by a zoom factor.
//
// CPartialSpaceItem is the outline of one leaf: a CRoomItem of the spaces overview that also
// knows its leaf. Leaves belong to the partial-space entity's tree and stay valid while that tree
// keeps its shape; neither the items nor the view own them.
#pragma once

#include <functional>
#include <utility>

#include "AcDbObjectId.h"
#include "CButton.h"
#include "RoomDisplay.h"
#include "collArray.h"

class AcGeMatrix2d;
class AecGeProfile;
class archPartialSpaceImp;

class KAVRAX_EXPORT CPartialSpaceItem : public CRoomItem {
public:
    CPartialSpaceItem(const AecGeProfile& profile, const AcGeMatrix2d& placement, const AcDbObjectId& partialSpace,
                      CViewerExtents* extents, archPartialSpaceImp* leaf);
    ~CPartialSpaceItem() override;

    archPartialSpaceImp* m_pPsi = nullptr;  // not owned
};

class KAVRAX_EXPORT ZUB_CPartSpaceView : public CButton {
    DECLARE_MESSAGE_MAP()

public:
    // Pixels left around the picture: 2 on each side of the axis that limits the scale.
    static constexpr int kMargin = 4;

    ZUB_CPartSpaceView();
    ~ZUB_CPartSpaceView() override;
    ZUB_CPartSpaceView(const ZUB_CPartSpaceView&) = delete;
    ZUB_CPartSpaceView& operator=(const ZUB_CPartSpaceView&) = delete;

    // What the view calls with the leaf that became the highlighted one (null: none), set by the
    // page that holds it.
    void setLeafPickedCallback(std::function<void(archPartialSpaceImp*)> picked) { m_leafPicked = std::move(picked); }
    // Rebuilds the items for the room and fits the whole room (no focus leaf) or the focus leaf's
    // partial area scaled by `zoom` about its centre. A room without a partial space shows nothing.
    void setRoom(const AcDbObjectId& room, archPartialSpaceImp* focus, double zoom);
    void removeAllItems();
    // One item per leaf below `node`, first child before second. 1.
    int addLeafItems(archPartialSpaceImp* node, const AcGeMatrix2d& placement, const AcDbObjectId& partialSpace,
                     CViewerExtents* extents);
    // The leaf of the first item, in tree order, whose outline as drawn holds the window point;
    // null when none does or the window is too small to show anything.
    archPartialSpaceImp* leafAt(const POINT& window) const;
    // The partial space whose tree holds the shown leaf; null for a leaf that is not shown.
    AcDbObjectId partialSpaceOf(const archPartialSpaceImp* leaf) const;

    archPartialSpaceImp* m_pPsiSelected = nullptr;  // not owned
    CViewerExtents m_extents;
    CObArray m_arrItems;  // of CPartialSpaceItem, owned
    AcDbObjectId m_idRoom;
    std::function<void(archPartialSpaceImp*)> m_leafPicked;

protected:
    void OnPaint();
    void OnLButtonUp(UINT nFlags, CPoint point);
};
