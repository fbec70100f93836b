/*
 * An entity that keeps its own state in a ProxyData: the accessors read from it, and the filing
 * methods run AcDbEntity's part first and then pass the same filer on to it. If the base part
 * fails, the ProxyData is not reached.
 */
#include "AcDbProxyEntity.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "dxf/ProxyData.h"

AcDbProxyEntity::AcDbProxyEntity() : m_data(std::make_unique<acdbdxf::ProxyData>()) {}

// Defined here, where ProxyData is a complete type, as unique_ptr needs in order to delete it.
AcDbProxyEntity::~AcDbProxyEntity() = default;

int AcDbProxyEntity::proxyFlags() const {
    assertReadEnabled();
    return m_data->proxyFlags;
}

// The pointer leads into the string held by m_data, so it is good only while that string lives
// unchanged.
const ACHAR* AcDbProxyEntity::originalClassName() const {
    assertReadEnabled();
    return m_data->className.c_str();
}

const ACHAR* AcDbProxyEntity::originalDxfName() const {
    assertReadEnabled();
    return m_data->dxfName.c_str();
}

const ACHAR* AcDbProxyEntity::applicationDescription() const {
    assertReadEnabled();
    return m_data->appName.c_str();
}

Acad::ErrorStatus AcDbProxyEntity::getReferences(AcDbObjectIdArray& objIds,
                                                 AcDbIntArray& refTypes) const {
    assertReadEnabled();
    m_data->getReferences(objIds, refTypes);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::subErase(Adesk::Boolean erasing) {
    // Only erasing needs the flag; undoing an erase goes straight to the base class.
    if (erasing && (m_data->proxyFlags & kEraseAllowed) == 0) return Acad::eNotApplicable;
    return AcDbEntity::subErase(erasing);
}

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    return m_data->dwgOut(pFiler, true);
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    // The flag is true for entities; AcDbProxyObject passes false. It has to match the one in
    // dwgOutFields.
    return m_data->dwgIn(pFiler, true);
}

Acad::ErrorStatus AcDbProxyEntity::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    return m_data->dxfOut(pFiler);
}

Acad::ErrorStatus AcDbProxyEntity::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    return m_data->dxfIn(pFiler);
}
