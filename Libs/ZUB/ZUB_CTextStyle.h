// ZUB_CTextStyle: the properties of one text style of the working drawing, loaded by name and
// created when the drawing lacks it.
//
// A new style is named in upper case and gets a font file chosen by its name (first match of
// the upper-case name wins): "ISO*" ISO8.SHX, "ROMANS*" ROMANS8.SHX, "SIM" SIM.SHX, "SIMPLEX*"
// SIMPLEX8.SHX, "COMPLEX*" COMPLEX8.SHX, "ITALIC*" ITALIC8.SHX. When no pattern matches or the
// product's file lookup cannot find that font, the first of ISO8.SHX, ROMANS8.SHX,
// SIMPLEX8.SHX, ROMANS.SHX and TXT.SHX that it finds is taken; with none the style is not made.
#pragma once

#include "CString.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZUB_CTextStyle {
public:
    // An empty, invalid object.
    ZUB_CTextStyle();
    // Loads the style, creating it when missing. An empty name, a missing working drawing, a
    // text style table that cannot be opened, a style that cannot be made (no font found) or
    // read are reported and leave the object invalid.
    explicit ZUB_CTextStyle(const wchar_t* styleName);
    virtual ~ZUB_CTextStyle();

    // Takes the font file name when the product's file lookup finds the file (1); else 0 and
    // nothing changes. The style in the drawing is not changed.
    int SetFontFile(const wchar_t* fontFile);

    int IsValid() const { return m_iValid; }
    // 1 when the style has a fixed text size (not 0 within 1e-5 of 1e-6).
    int GetFixedHeight() const { return m_iFixedHeight; }
    double GetTextSize() const { return m_dTextSize; }
    double GetWidthFactor() const { return m_dWidthFactor; }
    const CString& GetStyleName() const { return m_cStrStyleName; }
    const CString& GetFontFile() const { return m_cStrFontFile; }

private:
    int m_iFixedHeight = 0;
    double m_dTextSize = 0.0;
    double m_dWidthFactor = 1.0;
    CString m_cStrStyleName;
    CString m_cStrFontFile;
    int m_iValid = 0;
};
