// The spaces overview: a small modeless tool window (template 145) that the options sheet opens
// beside itself. It draws the outlines of the spaces the sheet edits, filled and scaled to fit,
// the current space's filled black on top; a click on an outline tells the window that opened
// it (the sheet makes that space its current one). CViewerExtents maps the model box into window
// pixels; CRoomItem is one outline.
#pragma once

#include <functional>

#include "AcDbArrays.h"
#include "AcGeMatrix2d.h"
#include "AcGePoint2d.h"
#include "AecRmDialogs.h"
#include "gdi_objects.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AecGeProfile;

class KAVRAX_EXPORT CViewerExtents {
public:
    CViewerExtents() = default;
    virtual ~CViewerExtents() = default;

    // The box emptied and the zoom 1.0.
    void reset();
    // Scale and offsets that fit the box into the client rectangle less `margin` pixels; a
    // width or height of exactly 0 counts as 1.0. False, and a scale of 0 that shows nothing,
    // for an empty box or a client no wider or taller than the margin.
    bool fitToWindow(const RECT& client, const int& margin);
    // Whether the last fit can show anything.
    bool isFitted() const { return m_dScale > 0.0; }
    void toWindowPoint(POINT& window, const AcGePoint2d& model) const;
    // False (model untouched) while the fit shows nothing.
    bool toModelPoint(const POINT& window, AcGePoint2d& model) const;

    double m_dMinX = 1e10, m_dMaxX = -1e10, m_dMinY = 1e10, m_dMaxY = -1e10;
    double m_dScale = 1.0;
    double m_dAspect = 1.0;
    double m_dZoom = 1.0;
    int m_iWidth = 500, m_iHeight = 500;
    int m_iOffsetX = 0, m_iOffsetY = 0;
};

class KAVRAX_EXPORT CRoomItem : public CObject {
public:
    CRoomItem(const AecGeProfile& profile, const AcGeMatrix2d& placement, const AcDbObjectId& id,
              CViewerExtents* extents);
    ~CRoomItem() override;
    CRoomItem(const CRoomItem&) = delete;
    CRoomItem& operator=(const CRoomItem&) = delete;

    void addToExtents(double zoom);
    void draw(CDC* dc, bool highlighted) const;
    // Whether the outline, placed as drawn, holds the model point.
    bool contains(const AcGePoint2d& model) const;

    AcDbObjectId m_id;
    double m_dMinX = 0.0, m_dMaxX = 0.0, m_dMinY = 0.0, m_dMaxY = 0.0;
    AecGeProfile* m_pProfile = nullptr;  // owned
    AcGeMatrix2d m_placement;
    COLORREF m_outlineColor = 0;
    COLORREF m_holeColor = 0;
    COLORREF m_fillColor = 0;
    CViewerExtents* m_pExtents = nullptr;  // not owned
};

// A window that opens the overview and hears of its clicks: a click on an outline calls
// m_onRoomPicked with the outline's id (nothing while it is empty).
class KAVRAX_EXPORT CRoomDisplayOwner {
public:
    std::function<void(const AcDbObjectId&)> m_onRoomPicked;

protected:
    ~CRoomDisplayOwner() = default;
};

class KAVRAX_EXPORT RoomDisplay : public AecRmCDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 145 };
    static constexpr int kMargin = 4;
    // The parent hears of the clicks when it is a CRoomDisplayOwner.
    explicit RoomDisplay(CWnd* parent);
    ~RoomDisplay() override;

    // The AEC spaces or partial spaces shown, and the highlighted ones among them.
    void setRooms(const AcDbObjectIdArray& all, const AcDbObjectIdArray& highlighted);
    void setHighlighted(const AcDbObjectIdArray& ids);
    // The first overview keeps where its template puts it; later ones open where the last one was.
    void restorePlacement();
    void deleteItems();

    BOOL OnInitDialog() override;

    CObArray m_items;  // of CRoomItem, owned
    AcDbObjectIdArray m_highlighted;
    CRoomDisplayOwner* m_pOwner = nullptr;  // not owned
    int m_bPlacementFrozen = 1;
    CViewerExtents m_extents;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMove(int x, int y);

private:
    void rememberPlacement();
    void redrawNow();
};
