// AcDbProxyObject: an object of a drawing whose class is not loaded (its DXF name is unknown to
// the class dictionary, or its data could not be read by its class), kept so that it survives
// a save unchanged.
//
// The proxy holds the class it stands for (DXF name, C++ class name, application description,
// proxy flags from the drawing's CLASSES section) and the object's groups as read, after the
// groups every object has (handle, reactors, extension dictionary, owner). Ids among those
// groups point into the proxy's database (the file reader re-maps them with everything else);
// getReferences lists them. Its DXF name is "ACAD_PROXY_OBJECT"; a DXF file writer puts the
// original DXF name back. Erasing a proxy requires the kEraseAllowed flag.
#pragma once

#include <memory>

#include "AcDbObject.h"

namespace acdbdxf {
struct ProxyData;
}

class AcDbProxyObject : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbProxyObject);

    // What the application of the original class allows to be done to its proxies (DXF
    // CLASSES group 90).
    enum ProxyFlags {
        kNoOperation = 0,
        kEraseAllowed = 0x1,
        kTransformAllowed = 0x2,
        kColorChangeAllowed = 0x4,
        kLayerChangeAllowed = 0x8,
        kLinetypeChangeAllowed = 0x10,
        kLinetypeScaleChangeAllowed = 0x20,
        kVisibilityChangeAllowed = 0x40,
        kCloningAllowed = 0x80,
        kLineWeightChangeAllowed = 0x100,
        kPlotStyleNameChangeAllowed = 0x200,
        kAllButCloningAllowed = 0x37F,
        kAllAllowedBits = 0x3FF,
        kDisableProxyWarning = 0x400
    };

    AcDbProxyObject();
    ~AcDbProxyObject() override;

    virtual int proxyFlags() const;
    virtual const ACHAR* originalClassName() const;
    virtual const ACHAR* originalDxfName() const;
    virtual const ACHAR* applicationDescription() const;
    // The ids among the kept groups and their kinds (AcDb::ReferenceType by group code).
    virtual Acad::ErrorStatus getReferences(AcDbObjectIdArray& objIds,
                                            AcDbIntArray& refTypes) const;

    // DWG (undo, copies): the base fields, then the class (String DXF name, class name,
    // application; Int32 flags) and the kept groups (Int32 count; per group Int16 code,
    // Boolean two-dimensional, the value by its type, ids by their reference kind).
    // DXF: the base groups, then the kept groups as they were read.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // For the DXF file reader and tests: the class the proxy stands for, and its data.
    acdbdxf::ProxyData& proxyData() const { return *m_data; }

protected:
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;

private:
    std::unique_ptr<acdbdxf::ProxyData> m_data;
};
