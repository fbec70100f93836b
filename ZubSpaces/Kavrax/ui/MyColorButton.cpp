/*
 * Paints the button as two overlaid rectangles whose colours follow from m_iFarbIndex.
 */
#include "MyColorButton.h"

#include "acedcolor.h"
#include "gdi_objects.h"
#include "msgmap.h"

BEGIN_MESSAGE_MAP(CMyColorButton, CButton)
ON_MESSAGE(WM_ERASEBKGND, &CMyColorButton::OnEraseBkgnd)
END_MESSAGE_MAP()

void CMyColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    COLORREF fill = 0, frame = RGB(0, 0, 0);
    if (m_iFarbIndex == 0 || m_iFarbIndex == 256) {
        fill = frame = dc->GetBkColor();
    } else {
        fill = static_cast<COLORREF>(acedGetRGB(m_iFarbIndex));
    }
    CRect r;
    GetClientRect(&r);
    CRect inner = r;
    inner.DeflateRect(2, 2);
    CBrush frameBrush(frame), fillBrush(fill);
    // The frame colour covers the whole area first, then the swatch covers all but 2 pixels per
    // side: 40 by 20 leaves 36 by 16.
    dc->FillRect(&r, &frameBrush);
    dc->FillRect(&inner, &fillBrush);
}
