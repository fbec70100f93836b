// AcDbObjectId: the session-long identity of a database object, and its typed variants.
//
// An id points to a stub that the database keeps for the object; stubs are never reused or
// freed while their database lives, so an id stays valid (and keeps answering isErased,
// handle and database) after the object was erased. Ids of a deleted database must not be
// used. The typed ids (hard/soft, pointer/ownership) only tell filers how to file the reference.
//
// Entity names (ads_name) carry an id as two words: the handle and the database's session
// number. acdbGetAdsName and acdbGetObjectId convert; a null id is the name {0, 0}.
#pragma once

#include "AcDbHandle.h"
#include "acadstrc.h"
#include "adsdef.h"

class AcDbDatabase;
class AcDbStub;

class AcDbObjectId {
public:
    AcDbObjectId() = default;
    AcDbObjectId(const AcDbStub* stub) : stub_(const_cast<AcDbStub*>(stub)) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return stub_ == nullptr; }
    void setNull() { stub_ = nullptr; }
    // Not null, and the object is still known to its database (not permanently erased).
    bool isValid() const;
    bool isErased() const;
    bool isEffectivelyErased() const { return isErased(); }
    bool isResident() const { return !isNull(); }
    bool objectLeftOnDisk() const { return false; }
    AcDbDatabase* database() const;
    AcDbDatabase* originalDatabase() const { return database(); }
    AcDbHandle handle() const;
    AcDbHandle nonForwardedHandle() const { return handle(); }

    // The stub's address as a number and back (the host's "old id").
    Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(stub_); }
    AcDbObjectId& setFromOldId(Adesk::IntPtr oldId) {
        stub_ = reinterpret_cast<AcDbStub*>(oldId);
        return *this;
    }

    operator AcDbStub*() const { return stub_; }
    AcDbStub* stub() const { return stub_; }

    bool operator==(const AcDbObjectId& other) const { return stub_ == other.stub_; }
    bool operator!=(const AcDbObjectId& other) const { return stub_ != other.stub_; }
    // Orders by handle within a database (then by database), so sorted id lists are stable
    // from one session to the next.
    bool operator<(const AcDbObjectId& other) const;
    bool operator>(const AcDbObjectId& other) const { return other < *this; }
    bool operator<=(const AcDbObjectId& other) const { return !(other < *this); }
    bool operator>=(const AcDbObjectId& other) const { return !(*this < other); }
    bool operator==(const AcDbStub* stub) const { return stub_ == stub; }
    bool operator!=(const AcDbStub* stub) const { return stub_ != stub; }

private:
    AcDbStub* stub_ = nullptr;
};

class AcDbHardOwnershipId : public AcDbObjectId {
public:
    AcDbHardOwnershipId() = default;
    AcDbHardOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
    AcDbHardOwnershipId(const AcDbStub* stub) : AcDbObjectId(stub) {}
};

class AcDbSoftOwnershipId : public AcDbObjectId {
public:
    AcDbSoftOwnershipId() = default;
    AcDbSoftOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
    AcDbSoftOwnershipId(const AcDbStub* stub) : AcDbObjectId(stub) {}
};

class AcDbHardPointerId : public AcDbObjectId {
public:
    AcDbHardPointerId() = default;
    AcDbHardPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
    AcDbHardPointerId(const AcDbStub* stub) : AcDbObjectId(stub) {}
};

class AcDbSoftPointerId : public AcDbObjectId {
public:
    AcDbSoftPointerId() = default;
    AcDbSoftPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
    AcDbSoftPointerId(const AcDbStub* stub) : AcDbObjectId(stub) {}
};

// Entity name -> id. eInvalidAdsName when the name belongs to no live database or names no
// object of it; the null name gives the null id and eOk.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);

// Id -> entity name; the null id gives {0, 0}. eNullObjectId is never returned: a null id is a
// valid input.
Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
