// AcGiTextStyle: how a text primitive looks: the font files, the height, the width factor and the
// obliquing angle, usually taken from a text style record (fromAcDbTextStyle).
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "acadstrc.h"
#include "adesk.h"

class AcGiTextStyle {
public:
    AcGiTextStyle() = default;

    // The font file of the style (a shape file or a TrueType font), and its big font file.
    const ACHAR* fileName() const { return m_fileName.c_str(); }
    void setFileName(const ACHAR* name) { m_fileName = name != nullptr ? name : L""; }
    const ACHAR* bigFontFileName() const { return m_bigFontFileName.c_str(); }
    void setBigFontFileName(const ACHAR* name) { m_bigFontFileName = name != nullptr ? name : L""; }
    const ACHAR* styleName() const { return m_styleName.c_str(); }
    void setStyleName(const ACHAR* name) { m_styleName = name != nullptr ? name : L""; }

    double textSize() const { return m_textSize; }
    void setTextSize(double size) { m_textSize = size; }
    double xScale() const { return m_xScale; }
    void setXScale(double scale) { m_xScale = scale; }
    // Radians.
    double obliquingAngle() const { return m_obliquing; }
    void setObliquingAngle(double angle) { m_obliquing = angle; }

    double trackingPercent() const { return m_tracking; }
    void setTrackingPercent(double tracking) { m_tracking = tracking; }
    bool isBackward() const { return m_backward; }
    void setBackward(bool on) { m_backward = on; }
    bool isUpsideDown() const { return m_upsideDown; }
    void setUpsideDown(bool on) { m_upsideDown = on; }
    bool isVertical() const { return m_vertical; }
    void setVertical(bool on) { m_vertical = on; }
    bool isOverlined() const { return m_overlined; }
    void setOverlined(bool on) { m_overlined = on; }
    bool isUnderlined() const { return m_underlined; }
    void setUnderlined(bool on) { m_underlined = on; }

    // The extents (width, height) of the text measured with the style, by the platform's text
    // metrics (AcDbText.h): the width is the text's width at the style's size and x scale, times
    // the tracking; the height is the size, and 4/3 of it when a character of the text reaches
    // below the baseline ("g", "j", "p", "q", "y", ",", ";"), the descent being a third of the
    // size. Fonts are not rendered, so every font measures alike. A vertical style swaps the two.
    AcGePoint2d extents(const ACHAR* text) const;

private:
    std::wstring m_fileName, m_bigFontFileName, m_styleName;
    double m_textSize = 1.0, m_xScale = 1.0, m_obliquing = 0.0, m_tracking = 1.0;
    bool m_backward = false, m_upsideDown = false, m_vertical = false, m_overlined = false, m_underlined = false;
};

// The style of the text style record: its name, fonts, fixed height (a variable height leaves the
// size at 1), width factor and obliquing angle. eInvalidInput when the id names no text style.
Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& textStyleId);
