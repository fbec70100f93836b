// AcRxDictionary: a runtime dictionary of objects by text key, and the system registry that holds
// the host's process-wide dictionaries and services.
//
// The system registry (acrxSysRegistry) holds, among others:
//   "ClassDictionary"    the registered classes (AcRxClass), see rxclass.h
//   "ServiceDictionary"  the registered services (AcRxService), see rxservice.h
//   "DynamicLinker"      the dynamic linker (AcRxDynamicLinker), see rxdlinker.h
// The registry and these entries live for the whole process.
#pragma once

#include <memory>

#include "acrxdefs.h"
#include "rxobject.h"

#define ACRX_CLASS_DICTIONARY L"ClassDictionary"
#define ACRX_SERVICE_DICTIONARY L"ServiceDictionary"
#define ACRX_DYNAMIC_LINKER L"DynamicLinker"

// Walks a collection. Which objects it yields and in what order is the collection's business.
class AcRxIterator : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxIterator);
    ~AcRxIterator() override;

    virtual bool done() const = 0;
    // Steps to the next entry; false once the end is reached.
    virtual bool next() = 0;
    virtual AcRxObject* object() const = 0;
};

class AcRxDictionaryIterator : public AcRxIterator {
public:
    ACRX_DECLARE_MEMBERS(AcRxDictionaryIterator);
    ~AcRxDictionaryIterator() override;

    virtual const ACHAR* key() const = 0;
    virtual Adesk::UInt32 id() const = 0;
};

// Keys are texts compared with or without regard to case (fixed at construction). Each entry also
// gets a number (its id), counted from 0 in the order entries are added and never reused.
// A dictionary that deletes its objects deletes those it still holds when it is destroyed; objects
// returned by atPut (the replaced one) and remove belong to the caller in either case.
class AcRxDictionary : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDictionary);

    explicit AcRxDictionary(bool sorted = true, bool deletesObjects = false,
                            bool caseSensitive = true);
    ~AcRxDictionary() override;
    AcRxDictionary(const AcRxDictionary&) = delete;
    AcRxDictionary& operator=(const AcRxDictionary&) = delete;

    // The object under the key or id; null when there is none (or the key is null).
    virtual AcRxObject* at(const ACHAR* key) const;
    virtual AcRxObject* at(Adesk::UInt32 id) const;
    // Puts the object under the key and returns the object it replaces (null when the key is
    // new). A replaced entry keeps its id. A null key or object stores nothing and gives null.
    AcRxObject* atPut(const ACHAR* key, AcRxObject* object);
    virtual AcRxObject* atPut(const ACHAR* key, AcRxObject* object, Adesk::UInt32& retId);
    // Renames an entry; false when the old key is missing or the new one is taken.
    virtual bool resetKey(const ACHAR* oldKey, const ACHAR* newKey);
    // Takes the entry out and returns its object (the caller's now); null when there is none.
    virtual AcRxObject* remove(const ACHAR* key);
    virtual AcRxObject* remove(Adesk::UInt32 id);
    virtual bool has(const ACHAR* key) const;
    virtual bool has(Adesk::UInt32 id) const;
    // The id of a key (-1 as unsigned when missing) and the key of an id (null when missing).
    virtual Adesk::UInt32 idAt(const ACHAR* key) const;
    virtual const ACHAR* keyAt(Adesk::UInt32 id) const;
    virtual Adesk::UInt32 numEntries() const;
    // A new iterator over the entries as they are now (entries removed meanwhile are skipped);
    // the caller deletes it.
    virtual AcRxDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted);
    virtual bool deletesObjects() const;
    virtual bool isCaseSensitive() const;
    virtual bool isSorted() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The host's system registry. Never null; it lives for the whole process.
AcRxDictionary* acrxSysRegistry();

#define acrxClassDictionary AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY))
#define acrxServiceDictionary AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY))
