// PROXYGRAPHICS and the maker of the proxy graphics streams (AcDbProxyGraphics.h).
#include "AcDbProxyGraphics.h"

#include <cwchar>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbProxyEntity.h"
#include "core/Store.h"
#include "rxclass.h"

namespace acdb {

namespace {

ProxyGraphicsFactory& factorySlot() {
    // Made at the first call, so the slot exists even when a factory is set during another file's
    // static initialization.
    static ProxyGraphicsFactory factory;
    return factory;
}

}  // namespace

Adesk::Int16 proxyGraphics(const AcDbDatabase* db) {
    // Without a database the setting counts as 1.
    return db != nullptr ? db->store().header().proxygraphics : 1;
}

Acad::ErrorStatus setProxyGraphics(AcDbDatabase* db, Adesk::Int16 value) {
    if (db == nullptr) return Acad::eNullObjectPointer;
    // Only 0 and 1 are accepted, and the header is not touched for other values.
    if (value != 0 && value != 1) return Acad::eInvalidInput;
    db->store().changeHeader(L"PROXYGRAPHICS", [value](acdbcore::Header& h) { h.proxygraphics = value; });
    return Acad::eOk;
}

void setProxyGraphicsFactory(ProxyGraphicsFactory factory) { factorySlot() = std::move(factory); }

const ProxyGraphicsFactory& proxyGraphicsFactory() { return factorySlot(); }

// False for null, for proxies themselves and for classes registered under "ObjectDBX Classes". A
// class without an application name counts as a custom one, and the null test keeps wcscmp from
// getting a null pointer.
bool hasProxyGraphics(const AcDbEntity* entity) {
    if (entity == nullptr || AcDbProxyEntity::cast(entity) != nullptr) return false;
    const ACHAR* app = entity->isA()->appName();
    return app == nullptr || std::wcscmp(app, L"ObjectDBX Classes") != 0;
}

}  // namespace acdb
