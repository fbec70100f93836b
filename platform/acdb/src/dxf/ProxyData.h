// What a proxy keeps of the object it stands for: the class and the groups as read.
//
// Shared by AcDbProxyObject and AcDbProxyEntity. Groups keep whether a point was written with
// two coordinates only (LWPOLYLINE vertices, for example), so that they are written back as
// they came. An entity also keeps the proxy graphics of its "AcDbEntity" part (the bytes of the
// 310 groups after 92), which a DXF file writer puts back (AcDbProxyGraphics.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbDxfItem.h"
#include "acadstrc.h"

class AcDbDwgFiler;
class AcDbDxfFiler;

namespace acdbdxf {

struct ProxyItem {
    AcDbDxfItem item;
    bool twoD = false;
};

struct ProxyData {
    std::wstring dxfName;
    std::wstring className;
    std::wstring appName;
    int proxyFlags = 0x3FF;   // AcDbProxyObject::kAllAllowedBits
    std::vector<ProxyItem> items;
    std::vector<std::uint8_t> graphics;

    // The groups after the base classes' ones, up to the end of the object or its extended data.
    Acad::ErrorStatus dxfIn(AcDbDxfFiler* filer);
    Acad::ErrorStatus dxfOut(AcDbDxfFiler* filer) const;
    // The class and the groups, and for an entity its graphics; reads into locals and assigns
    // only when all was read.
    Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer, bool entity);
    Acad::ErrorStatus dwgOut(AcDbDwgFiler* filer, bool entity) const;
    void getReferences(AcDbObjectIdArray& ids, AcDbIntArray& types) const;
};

}  // namespace acdbdxf
