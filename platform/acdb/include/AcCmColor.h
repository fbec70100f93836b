// AcCmColor: an entity or layer colour: by layer (index 256), by block (0), an index 1-255 of
// the host's palette, or a true colour (red, green, blue).
#pragma once

#include "adesk.h"

class AcCmColor {
public:
    enum ColorMethod { kByLayer = 0xC0, kByBlock = 0xC1, kByColor = 0xC2, kByACI = 0xC3,
                       kNone = 0xC8 };

    AcCmColor() = default;

    ColorMethod colorMethod() const { return m_method; }
    bool isByLayer() const { return m_method == kByLayer; }
    bool isByBlock() const { return m_method == kByBlock; }
    bool isByACI() const { return m_method == kByACI; }
    bool isByColor() const { return m_method == kByColor; }

    // 256 by layer, 0 by block, 1-255 an index; a true colour answers its nearest index 7.
    Adesk::UInt16 colorIndex() const;
    // 256 and 0 make by layer and by block; other values up to 255 an index.
    void setColorIndex(Adesk::UInt16 index);
    void setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    Adesk::UInt8 red() const { return m_red; }
    Adesk::UInt8 green() const { return m_green; }
    Adesk::UInt8 blue() const { return m_blue; }
    // 0x00RRGGBB for a true colour, 0 otherwise.
    Adesk::UInt32 color() const;

    bool operator==(const AcCmColor& other) const;
    bool operator!=(const AcCmColor& other) const { return !(*this == other); }

private:
    ColorMethod m_method = kByLayer;
    Adesk::UInt16 m_index = 256;
    Adesk::UInt8 m_red = 0, m_green = 0, m_blue = 0;
};
