// CMyColorButton: an owner-drawn push button that shows a colour index of the host's palette as a
// swatch in a 2-pixel black frame. It only shows the colour: the dialog that holds it sets
// m_iFarbIndex, invalidates the button and decides what a click does. The control must have the
// owner-draw style.
#pragma once

#include "CButton.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class KAVRAX_EXPORT CMyColorButton : public CButton {
    DECLARE_MESSAGE_MAP()

public:
    CMyColorButton() = default;
    ~CMyColorButton() override = default;

    // Colour index 1 to 255 (any other value goes to the palette as it is); 0 (by block) and
    // 256 (by layer) show no colour: frame and swatch take the background colour of the context.
    int m_iFarbIndex = 0;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    // The background counts as erased without being painted: DrawItem paints every pixel.
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }
};
