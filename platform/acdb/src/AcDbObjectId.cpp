/*
 * Answers questions about an object id through the stub it points to, and converts ids to and from
 * the two numbers of an ads_name. A null stub gives a null or false result, not an error.
 */
#include "AcDbObjectId.h"

#include "AcDbDatabase.h"
#include "core/Store.h"

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const {
    const AcDbObject* obj = acdbcore::Store::peek(*this);
    // An erased object is still valid; only permanent erasure ends that.
    return obj != nullptr && !acdbcore::stateOf(obj).permanentlyErased;
}

bool AcDbObjectId::isErased() const {
    const AcDbObject* obj = acdbcore::Store::peek(*this);
    return obj != nullptr && acdbcore::stateOf(obj).erased;
}

AcDbDatabase* AcDbObjectId::database() const {
    return stub_ != nullptr && stub_->store != nullptr ? stub_->store->database() : nullptr;
}

AcDbHandle AcDbObjectId::handle() const { return stub_ != nullptr ? stub_->handle : AcDbHandle(); }

// Null ids sort first, then ids go by session number and by handle within one database, so the
// order doesn't depend on stub addresses.
bool AcDbObjectId::operator<(const AcDbObjectId& other) const {
    if (stub_ == other.stub_) return false;
    if (stub_ == nullptr) return true;
    if (other.stub_ == nullptr) return false;
    const std::uint64_t a = stub_->store != nullptr ? stub_->store->sessionNumber() : 0;
    const std::uint64_t b = other.stub_->store != nullptr ? other.stub_->store->sessionNumber() : 0;
    if (a != b) return a < b;
    return stub_->handle < other.stub_->handle;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
    objId.setNull();
    if (objName == nullptr) return Acad::eInvalidAdsName;
    // The pair 0, 0 stands for the null id, as acdbGetAdsName writes it, and so is no error.
    if (objName[0] == 0 && objName[1] == 0) return Acad::eOk;
    acdbcore::Store* store = acdbcore::Store::bySessionNumber(static_cast<std::uint64_t>(objName[1]));
    if (store == nullptr) return Acad::eInvalidAdsName;
    AcDbStub* stub = store->stubOf(AcDbHandle(static_cast<Adesk::UInt64>(objName[0])));
    if (stub == nullptr) return Acad::eInvalidAdsName;
    objId = AcDbObjectId(stub);
    return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
    objName[0] = 0;
    objName[1] = 0;
    AcDbStub* stub = objId.stub();
    if (stub == nullptr || stub->store == nullptr) return Acad::eOk;
    // Handle first, session number second: acdbGetObjectId finds the store by the second and the
    // stub by the first.
    objName[0] = static_cast<Adesk::LongPtr>(stub->handle.value());
    objName[1] = static_cast<Adesk::LongPtr>(stub->store->sessionNumber());
    return Acad::eOk;
}
