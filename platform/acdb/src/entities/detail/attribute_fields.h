// What an attribute and an attribute definition share: the flag bits, setting one of them, and
// the DXF groups after their subclass marker (2 tag, 70 flags, 73 field length, 74 vertical
// mode, 280 lock position, the last only when locked).
#pragma once

#include <string>
#include <utility>

#include "AcDbDxfFiler.h"
#include "AcDbObject.h"
#include "adsdef.h"
#include "entities/detail/ent_util.h"

namespace acdbents {

enum AttributeFlag : Adesk::Int16 { kInvisible = 1, kConstant = 2, kVerify = 4, kPreset = 8 };

// Sets or clears one flag bit under write access.
inline Acad::ErrorStatus setAttributeFlag(AcDbObject* obj, Adesk::Int16& flags, Adesk::Int16 bit, bool value) {
    if (Acad::ErrorStatus es = beginWrite(obj); es != Acad::eOk) return es;
    flags = static_cast<Adesk::Int16>(value ? (flags | bit) : (flags & ~bit));
    return Acad::eOk;
}

struct AttributeGroups {
    AttributeGroups(std::wstring tag_, Adesk::Int16 flags_, Adesk::UInt16 fieldLength_, bool lockPosition_)
        : tag(std::move(tag_)), flags(flags_), fieldLength(fieldLength_), lockPosition(lockPosition_) {}

    std::wstring tag;
    Adesk::Int16 flags = 0;
    Adesk::UInt16 fieldLength = 0;
    bool lockPosition = false;
    std::wstring marker;  // while reading: the subclass marker last read

    void write(AcDbDxfFiler* filer, Adesk::Int16 vertMode) const {
        filer->writeString(dxf(2), tag.c_str());
        filer->writeInt16(dxf(70), flags);
        filer->writeInt16(dxf(73), static_cast<Adesk::Int16>(fieldLength));
        filer->writeInt16(dxf(74), vertMode);
        if (lockPosition) filer->writeInt16(dxf(280), 1);
    }

    // Takes a subclass marker or one of the shared groups; false for any other group. 73 is the
    // vertical mode in a text part written by other programs, else the field length; 280 is the
    // lock only in the part of subclass (the class's own marker).
    bool take(const resbuf& rb, const wchar_t* subclass, Adesk::Int16& vertMode) {
        switch (rb.restype) {
        case 100: marker = itemText(rb); return true;
        case 2: tag = itemText(rb); return true;
        case 70: flags = rb.resval.rint; return true;
        case 73:
            if (marker == L"AcDbText") vertMode = rb.resval.rint;
            else fieldLength = static_cast<Adesk::UInt16>(rb.resval.rint);
            return true;
        case 74: vertMode = rb.resval.rint; return true;
        case 280:
            if (marker == subclass) lockPosition = rb.resval.rint != 0;
            return true;
        default: return false;
        }
    }
};

}  // namespace acdbents
