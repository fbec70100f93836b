/*
 * Defines the runtime classes of both proxies, registers them at load time, and implements the
 * proxy for objects that are not entities. That proxy keeps its state in a ProxyData, which the
 * accessors read and to which the filing methods pass the filer once AcDbObject has filed its own
 * part.
 */
#include "AcDbProxyObject.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbProxyEntity.h"
#include "dxf/ProxyData.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject, 0, 0, 0, ACAD_PROXY_OBJECT, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity, 0, 0, 0, ACAD_PROXY_ENTITY, ObjectDBX Classes)

namespace {

// Registered when the library is loaded, like the database's own classes.
struct RegisterProxyClasses {
    // Both classes have to be initialised before the hierarchy is built, since that call links the
    // classes registered so far into the runtime class tree.
    RegisterProxyClasses() {
        AcDbProxyObject::rxInit();
        AcDbProxyEntity::rxInit();
        acrxBuildClassHierarchy();
    }
};

// Nothing reads this constant; its construction is what does the registering.
const RegisterProxyClasses registerProxyClasses;

}  // namespace

AcDbProxyObject::AcDbProxyObject() : m_data(std::make_unique<acdbdxf::ProxyData>()) {}

// Defined here because deleting m_data needs the complete ProxyData type.
AcDbProxyObject::~AcDbProxyObject() = default;

int AcDbProxyObject::proxyFlags() const {
    assertReadEnabled();
    return m_data->proxyFlags;
}

const ACHAR* AcDbProxyObject::originalClassName() const {
    assertReadEnabled();
    return m_data->className.c_str();
}

const ACHAR* AcDbProxyObject::originalDxfName() const {
    assertReadEnabled();
    return m_data->dxfName.c_str();
}

const ACHAR* AcDbProxyObject::applicationDescription() const {
    assertReadEnabled();
    return m_data->appName.c_str();
}

// The lists are filled by ProxyData; the status is eOk whatever they hold.
Acad::ErrorStatus AcDbProxyObject::getReferences(AcDbObjectIdArray& objIds,
                                                 AcDbIntArray& refTypes) const {
    assertReadEnabled();
    m_data->getReferences(objIds, refTypes);
    return Acad::eOk;
}

// Without kEraseAllowed in the proxy flags an erase is refused before the base class hears of it,
// while an unerase is let through.
Acad::ErrorStatus AcDbProxyObject::subErase(Adesk::Boolean erasing) {
    if (erasing && (m_data->proxyFlags & kEraseAllowed) == 0) return Acad::eNotApplicable;
    return AcDbObject::subErase(erasing);
}

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    return m_data->dwgOut(pFiler, false);
}

Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    // False marks an object that is no entity, the same as in dwgOutFields, so both directions
    // agree.
    return m_data->dwgIn(pFiler, false);
}

Acad::ErrorStatus AcDbProxyObject::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    return m_data->dxfOut(pFiler);
}

Acad::ErrorStatus AcDbProxyObject::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    return m_data->dxfIn(pFiler);
}
