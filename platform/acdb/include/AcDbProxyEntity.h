// AcDbProxyEntity: an entity of a drawing whose class is not loaded (see AcDbProxyObject.h).
//
// The entity part (layer, colour, line type, ... of the "AcDbEntity" groups) is read into the
// entity as usual, so the proxy sits on its layer and can be listed and erased; the groups after
// it are kept as read and written back unchanged. Its DXF name is "ACAD_PROXY_ENTITY"; a DXF
// file writer puts the original DXF name back. It draws nothing.
#pragma once

#include <memory>

#include "AcDbEntity.h"
#include "AcDbProxyObject.h"

class AcDbProxyEntity : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbProxyEntity);

    // The same flags as AcDbProxyObject's.
    enum ProxyFlags {
        kNoOperation = AcDbProxyObject::kNoOperation,
        kEraseAllowed = AcDbProxyObject::kEraseAllowed,
        kTransformAllowed = AcDbProxyObject::kTransformAllowed,
        kColorChangeAllowed = AcDbProxyObject::kColorChangeAllowed,
        kLayerChangeAllowed = AcDbProxyObject::kLayerChangeAllowed,
        kLinetypeChangeAllowed = AcDbProxyObject::kLinetypeChangeAllowed,
        kLinetypeScaleChangeAllowed = AcDbProxyObject::kLinetypeScaleChangeAllowed,
        kVisibilityChangeAllowed = AcDbProxyObject::kVisibilityChangeAllowed,
        kCloningAllowed = AcDbProxyObject::kCloningAllowed,
        kLineWeightChangeAllowed = AcDbProxyObject::kLineWeightChangeAllowed,
        kPlotStyleNameChangeAllowed = AcDbProxyObject::kPlotStyleNameChangeAllowed,
        kAllButCloningAllowed = AcDbProxyObject::kAllButCloningAllowed,
        kAllAllowedBits = AcDbProxyObject::kAllAllowedBits,
        kDisableProxyWarning = AcDbProxyObject::kDisableProxyWarning
    };

    AcDbProxyEntity();
    ~AcDbProxyEntity() override;

    virtual int proxyFlags() const;
    virtual const ACHAR* originalClassName() const;
    virtual const ACHAR* originalDxfName() const;
    virtual const ACHAR* applicationDescription() const;
    virtual Acad::ErrorStatus getReferences(AcDbObjectIdArray& objIds,
                                            AcDbIntArray& refTypes) const;

    // DWG: the entity's fields, then the class and the kept groups as AcDbProxyObject files
    // them. DXF: the entity's groups, then the kept groups as they were read.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    acdbdxf::ProxyData& proxyData() const { return *m_data; }

protected:
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;

private:
    std::unique_ptr<acdbdxf::ProxyData> m_data;
};
