// An owner-drawn combo box of the working drawing's line types: a sample of each pattern on the
// left, the name on the right.
#pragma once

#include "CComboBox.h"
#include "ZubLineTypes.h"
#include "owner_draw_items.h"

class CDC;

class CLineDrawComboBox : public CComboBox {
public:
    DORVANUI_EXPORT CLineDrawComboBox();
    DORVANUI_EXPORT ~CLineDrawComboBox() override;

    // Adds the drawing's line types to an empty combo, leaving out each of "BYBLOCK", "BYLAYER",
    // "CONTINUOUS" and "AUSGEZOGEN" whose flag is not 0 (names compared without regard to case).
    DORVANUI_EXPORT void LoadList(int noByBlock, int noByLayer, int noContinuous, int noAusgezogen);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);

    int entryCount() const { return m_entryCount; }

private:
    ZUB_CListLineType m_lineTypes;
    int m_entryCount = 0;
};

// Draws the pattern of `lineType` with the context's pen along the line through `start` at
// `angle` degrees (screen y downwards), between the two places where it crosses `rect`.
void ZUB_drawLineTypeSample(CDC& dc, const ZUB_CLineType& lineType, POINT start, const RECT& rect, double angle,
                            double patternScale);
