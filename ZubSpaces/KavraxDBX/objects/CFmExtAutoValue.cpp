/*
 * Answers the automatic fields from the current room or from host system variables, chosen by the
 * negative type code. Nothing is kept between calls, and each result passes through finalize;
 * without a room or for another code the text is empty.
 */
#include <algorithm>
#include <cstdlib>

#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "QuorvelSpaceBase.h"
#include "ZubFmOutline.h"
#include "ZubSpacesUtil.h"
#include "acedsysvar.h"
#include "adscodes.h"

namespace {

// The text of a host system variable; "" when the host does not give it.
CString systemVariable(const wchar_t* name) {
    resbuf result{};
    // The type is tested before rstring is read, since the result is a union that holds a string
    // only for RTSTR.
    if (acedGetVar(name, &result) != RTNORM || result.restype != RTSTR || result.resval.rstring == nullptr)
        return CString();
    CString text(result.resval.rstring);
    // The caller owns the string from acedGetVar, so it is freed once copied.
    std::free(result.resval.rstring);
    return text;
}

}  // namespace

CString CFmExtAutoValue::getcStrValue(const int& mode) const {
    CString text;
    QuorvelSpaceBase* space = m_pElement != nullptr && m_pElement->getpList() != nullptr ? m_pElement->getCurSpace()
                                                                                            : nullptr;
    if (space != nullptr) {
        switch (m_pElement->m_type) {
            case -5: {
                text = L"0";
                const AcDbObjectId outline = ZubFmOutlinePolyline(space);
                if (!outline.isNull()) text = ZUB_GetcStrHandle(outline);
                break;
            }
            case -4: text = CFmExtensionList::formatTime(space->getLastModified()); break;
            case -3: text = systemVariable(L"DWGPREFIX"); break;
            case -2: {
                text = systemVariable(L"DWGNAME");
                // Cuts the four characters of the extension: "Plan.dwg" has 8, leaving "Plan". The
                // max keeps the count from going negative for a shorter or empty name.
                text = text.Left(std::max(0, text.GetLength() - 4));
                break;
            }
            case -1: text = ZUB_GetcStrHandle(space); break;
            default: break;
        }
    }
    return finalize(text, mode);
}
