// Filing helpers shared by the AEC classes: the Int16 version of a class level and the DXF
// groups of one subclass section.
#pragma once

#include <string>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecDbBase.h"

namespace aecdb {

inline constexpr Adesk::Int16 kFiledVersion = 30;

inline void writeVersion(AcDbDwgFiler* filer) { filer->writeInt16(kFiledVersion); }

// Reads the version of a level and keeps it as the object's filed version; a newer one is
// eMakeMeProxy (301).
inline Acad::ErrorStatus readVersion(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level) {
    Adesk::Int16 version = 0;
    if (filer->readInt16(&version) != Acad::eOk) return filer->filerStatus();
    object->setFiledVersion(level, version);
    return version > kFiledVersion ? Acad::eMakeMeProxy : Acad::eOk;
}

// Reads the DXF groups of one subclass section until the next section or the end.
template <class Fn>
Acad::ErrorStatus readGroups(AcDbDxfFiler* filer, const ACHAR* subclass, Fn&& onItem) {
    if (!filer->atSubclassData(subclass)) return filer->filerStatus();
    resbuf rb{};
    while (filer->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfSubclass || rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            filer->pushBackItem();
            break;
        }
        onItem(rb);
    }
    return filer->filerStatus();
}

inline std::wstring textOf(const resbuf& rb) { return rb.resval.rstring != nullptr ? rb.resval.rstring : L""; }

inline AcDbObjectId idOf(const resbuf& rb) {
    AcDbObjectId id;
    acdbGetObjectId(id, rb.resval.rlname);
    return id;
}

inline AcGePoint3d pointOf(const resbuf& rb) {
    return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

inline AcDb::DxfCode dxf(int code) { return static_cast<AcDb::DxfCode>(code); }

}  // namespace aecdb
