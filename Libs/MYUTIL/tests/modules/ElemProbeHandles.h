// The handles the probe's commands print for the entities they worked on.
#pragma once
#include <string>

#include "AcDbObjectId.h"
#include "acedss.h"
#include "adsdef.h"

namespace elemprobe {

// The entity's handle, or "0" for a name that is no entity.
inline std::wstring handleOf(const ads_name name) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk) return L"0";
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text, 17);
    return text;
}

// The handles of the set's members, each after a blank.
inline std::wstring handlesOf(const ads_name set) {
    std::wstring handles;
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) != RTNORM) return handles;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (acedSSName(set, i, member) == RTNORM) handles += L" " + handleOf(member);
    }
    return handles;
}

}  // namespace elemprobe
