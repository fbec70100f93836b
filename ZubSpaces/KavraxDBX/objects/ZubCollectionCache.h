// ZubCollectionCache: lookups that a walk over many rooms repeats for every room, made once per
// drawing while a walk runs. A room book reads, for each of thousands of rooms, the room settings
// object (a dictionary search by name), the standard hierarchy designation (a walk over its
// dictionary) and a few texts of the language library. None of them changes while the walk runs,
// so while a ZubCollectionCache lives the first lookup is kept and reused; outside one, every call
// looks up afresh, as before. The cache ends with the outermost scope, so a later walk over a
// changed drawing starts from nothing.
//
// A kept object id is only a shortcut: an id whose object has gone (erased) is looked up again.
// Runs on the host's main thread only; scopes nest.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;

class KAVRAXDBX_EXPORT ZubCollectionCache {
public:
    ZubCollectionCache();
    ~ZubCollectionCache();
    ZubCollectionCache(const ZubCollectionCache&) = delete;
    ZubCollectionCache& operator=(const ZubCollectionCache&) = delete;

    // Whether a scope is open.
    static bool active();

    // What a lookup keyed by a drawing (null: the working drawing) and a name is about.
    enum eLookup : int { kRoomSettings = 0, kStandardHierarchy, kLayer, kLookupCount };
    // The id kept for that lookup in that drawing: true with it, false when there is none (or no
    // scope is open, or the kept object was erased since).
    static bool find(eLookup what, AcDbDatabase* pDb, AcDbObjectId& id, const wchar_t* name = L"");
    // Keeps the id found for that lookup while a scope is open; nothing otherwise.
    static void keep(eLookup what, AcDbDatabase* pDb, const AcDbObjectId& id, const wchar_t* name = L"");

    // Text `number` of the spaces library (KavrinGetMessage): fetched once per scope while one is
    // open, else every time. The pointer stays valid until the scope ends or the next call
    // outside a scope.
    static const wchar_t* kavrinText(unsigned int number);
};
