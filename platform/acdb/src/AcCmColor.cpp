/*
 * Keeps a colour as a method plus an index or red, green and blue parts; the setters pick the
 * method, and the getters work the value out from it again.
 */
#include "AcCmColor.h"

Adesk::UInt16 AcCmColor::colorIndex() const {
    switch (m_method) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    case kByACI: return m_index;
    case kByColor: return 7;
    case kNone: return 257;
    }
    return 256;
}

// 256 means by layer, 0 by block, 1 to 255 an index colour; a larger value such as 300 gives
// kNone, which colorIndex() reports as 257.
void AcCmColor::setColorIndex(Adesk::UInt16 index) {
    if (index == 256) {
        m_method = kByLayer;
    } else if (index == 0) {
        m_method = kByBlock;
    } else if (index <= 255) {
        m_method = kByACI;
    } else {
        m_method = kNone;
    }
    m_index = index;
    m_red = m_green = m_blue = 0;
}

void AcCmColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    m_method = kByColor;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_index = 7;
}

Adesk::UInt32 AcCmColor::color() const {
    if (m_method != kByColor) return 0;
    return (static_cast<Adesk::UInt32>(m_red) << 16) | (static_cast<Adesk::UInt32>(m_green) << 8) | m_blue;
}

bool AcCmColor::operator==(const AcCmColor& other) const {
    if (m_method != other.m_method) return false;
    if (m_method == kByColor) return color() == other.color();
    return colorIndex() == other.colorIndex();
}
