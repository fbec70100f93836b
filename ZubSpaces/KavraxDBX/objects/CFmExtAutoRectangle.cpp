/*
 * Has the room's smallest rectangle measured on each request and prints one of its two sides.
 * Without a field, list or current room, the finished text is built from an empty one.
 */
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "ZubFmRoomAccess.h"
#include "ZubSpacesUtil.h"

CString CFmExtAutoRectangle::getcStrValue(const int& mode) const {
    CString text;
    QuorvelSpaceBase* space = m_pElement != nullptr && m_pElement->getpList() != nullptr ? m_pElement->getCurSpace()
                                                                                            : nullptr;
    if (space != nullptr) {
        double shorter = 0.0, longer = 0.0;
        ZubFmRooms().minimumRectangle(space, shorter, longer);
        const int type = m_pElement->m_type;
        if (type == 50 || type == 51) {
            const double side = type == 50 ? shorter : longer;
            const int decimals = m_pElement->m_nFloating;
            // Decimals of -1 print the side unrounded through "%lf", so 2.5 gives "2.500000".
            text = decimals == -1 ? ZubFmLf(side) : ZubPrintlf(side, decimals, 1);
        }
    }
    return finalize(text, mode);
}
