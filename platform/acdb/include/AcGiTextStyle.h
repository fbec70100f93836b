// AcGiTextStyle: how a text primitive looks: the font files, the height, the width factor and the
// obliquing angle, usually taken from a text style record (fromAcDbTextStyle).
#pragma once

#include <string>

#include "AcDbObjectId.h"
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

private:
    std::wstring m_fileName, m_bigFontFileName, m_styleName;
    double m_textSize = 1.0, m_xScale = 1.0, m_obliquing = 0.0;
};

// The style of the text style record: its name, fonts, fixed height (a variable height leaves the
// size at 1), width factor and obliquing angle. eInvalidInput when the id names no text style.
Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& textStyleId);
