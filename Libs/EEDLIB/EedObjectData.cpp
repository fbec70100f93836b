// The object-level writers: entries appended to an object's application data through its object
// id, the deletion lists and the markers.
#include <cwchar>
#include <string>

#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "EedChainItems.h"
#include "EedEntityHelpers.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

using RbChain = zub::detail::ScopedChain;
using eed::kApp;

constexpr const ACHAR* kRoomDisplayMarker = L"WAND_RAUM_ANZEIGE_OBJEKT";
constexpr const ACHAR* kWallHatchMarker = L"PLAVEX_WAND_SCHRAFFUR";

// A failure comes back as a null id, which the callers notice when the object does not open.
AcDbObjectId idOf(const ads_name ent) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) return AcDbObjectId();
    return id;
}

// Upgrades the object to write and gives it the data; a refused upgrade is reported with the
// host's status, a refused write as an internal error.
bool writeData(AcDbObject* object, const resbuf* data) {
    // The callers open the object for reading only, and the data can be set only after the
    // upgrade.
    const Acad::ErrorStatus es = object->upgradeOpen();
    if (es != Acad::eOk) {
        ACHAR text[32];
        // The status appears in hexadecimal: a value of 20 reads "es=14".
        std::swprintf(text, 32, L"es=%X", static_cast<unsigned>(es));
        ZubInternalErrorText(0, __FILE__, __LINE__, text);
        return false;
    }
    return ZUB_CHECK(object->setXData(data) == Acad::eOk);
}

// Appends the items as an entry at the end of the object's application data (a new chain of
// 1001 "PLAVEX-ARCH" when it has none). The items are taken over.
bool appendToObject(const AcDbObjectId& id, resbuf* items) {
    // Taking the items over at once means that each early return releases them.
    RbChain owned(items);
    const auto object = zub::detail::openScoped<AcDbObject>(id, AcDb::kForRead);
    if (!ZUB_CHECK(object)) return false;
    // The host refuses extended data under an application name the drawing has not registered.
    acdbRegApp(kApp);  // RTERROR when it is registered already
    RbChain data(object->xData(kApp));
    if (!data) data.reset(acutBuildList(1001, kApp, RTNONE));
    if (!ZUB_CHECK(data && owned)) return false;
    // Releasing here moves the items into the data chain, which alone frees them afterwards;
    // without it they would be freed twice.
    eed::lastItem(data.get())->rbnext = owned.release();
    return writeData(object.get(), data.get());
}

resbuf* handleItems(const hanlist* handles, bool onlyExisting) {
    // Head and tail keep the list's order. With handles A, B, C and no entity for B, existing ones
    // only gives 1005 A, 1005 C; null means that nothing was taken.
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (; handles != nullptr; handles = handles->next) {
        ads_name ent;
        if (onlyExisting && My_handent(handles->handle, ent) != RTNORM) continue;
        resbuf* item = acutBuildList(1005, handles->handle, RTNONE);
        (head == nullptr ? head : tail->rbnext) = item;
        tail = item;
    }
    return head;
}

// The handles of the first entry of the kind in the object's application data.
int entryHandles(const ads_name ent, const ACHAR* kind, hanlist** handles) {
    const auto object = zub::detail::openScoped<AcDbObject>(idOf(ent), AcDb::kForRead);
    if (!ZUB_CHECK(object)) return RTERROR;
    RbChain data(object->xData(kApp));
    // Up to here the caller's list pointer is untouched; it is emptied only once there is data to
    // search.
    if (!data) return RTERROR;
    *handles = nullptr;
    int appended = 0;
    const resbuf* rb = data.get();
    while (rb != nullptr && !eed::isText(rb, 1000, kind)) rb = rb->rbnext;
    if (rb == nullptr) return RTERROR;
    // Only handles directly after the kind name count, the first other item ends the entry.
    for (rb = rb->rbnext; eed::isHandle(rb); rb = rb->rbnext) {
        if (app_HANLIST(handles, eed::textOf(rb)) != RTNORM) return RTERROR;
        ++appended;
    }
    // An item must follow the handles. "LOE", 2A, 2B, "}" gives RTNORM with two handles, while a
    // chain that stops at 2B gives RTERROR with both already in the list.
    return (rb != nullptr && appended > 0) ? RTNORM : RTERROR;
}

}  // namespace

int SchreibLOE_REF_Eintrag(const ads_name ent, const ACHAR* handle) {
    ads_name referenced;
    if (handle == nullptr || acdbHandEnt(handle, referenced) != RTNORM) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"no object of the handle");
        return 0;
    }
    // The items need no release here, since appending takes them over even when it fails.
    resbuf* items = acutBuildList(1002, L"{", 1000, L"LOE_REF", 1005, handle, 1002, L"}", RTNONE);
    return appendToObject(idOf(ent), items) ? 1 : 0;
}

int Write_LOE_Info(const ads_name owner, const hanlist* handles) {
    // The handles are filtered before anything is written, so a list without any existing entity
    // leaves the owner unchanged.
    resbuf* list = handleItems(handles, true);
    if (list == nullptr) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"no element of the deletion list exists");
        return 0;
    }
    resbuf* items = acutBuildList(1002, L"{", 1000, L"LOE", RTNONE);
    eed::lastItem(items)->rbnext = list;
    // The list is now part of the items, and its tail is theirs: the result is "{", "LOE", the
    // handles, "}".
    eed::lastItem(list)->rbnext = acutBuildList(1002, L"}", RTNONE);
    // The owner is written first, so that no member refers to an owner whose own entry failed.
    if (!appendToObject(idOf(owner), items)) return 0;

    ACHAR ownerHandle[eed::kTextSize] = {};
    RbChain ownerData(acdbEntGet(owner));
    if (!ZUB_CHECK(ownerData && get_handle_ptr(ownerData.get(), ownerHandle) == RTNORM)) return 0;
    for (; handles != nullptr; handles = handles->next) {
        ads_name member;
        // The same test as for the owner's entry, so handles left out there get no reference back.
        if (My_handent(handles->handle, member) != RTNORM) continue;
        // A member that cannot be written is reported and the others still get their entry; the
        // result stays 1.
        ZUB_CHECK(SchreibLOE_REF_Eintrag(member, ownerHandle) == 1);
    }
    return 1;
}

int get_3D_elements(const ads_name ent, hanlist** handles) { return entryHandles(ent, L"3D", handles); }

int Get_LOE_REF_Objects(const ads_name ent, hanlist** handles) { return entryHandles(ent, L"LOE", handles); }

int append_xdata(const ads_name ent, resbuf** chain) { return append_xdata_id(idOf(ent), chain); }

int append_xdata_id(const AcDbObjectId& id, resbuf** chain) {
    if (chain == nullptr) return 0;
    RbChain items(*chain);  // the caller's chain is taken over in every case
    *chain = nullptr;
    // Only extended-data items, group 1000 and above, may be linked behind the application's data;
    // a chain beginning with an ordinary group or the -3 marker is refused and released.
    if (!items || items->restype < 1000) return 0;
    return appendToObject(id, items.release()) ? RTNORM : 0;
}

int del_app_xdata(const ads_name ent) { return del_app_xdata_id(idOf(ent)); }

int del_app_xdata_id(const AcDbObjectId& id) {
    const auto object = zub::detail::openScoped<AcDbObject>(id, AcDb::kForRead);
    // An object that does not open gives a plain 0 here, without the report the appending
    // functions make.
    if (!object) return 0;
    // A chain of nothing but the application name makes the host drop all data stored under it.
    RbChain bare(acutBuildList(1001, kApp, RTNONE));
    return writeData(object.get(), bare.get()) ? 1 : 0;
}

int SchreibEedKennung(const ads_name ent, const ACHAR* marker) {
    resbuf* items = acutBuildList(1002, L"{", 1000, marker, 1002, L"}", RTNONE);
    // RTNORM is 5100, so the status is turned into the 1 or 0 that the marker functions return.
    return append_xdata(ent, &items) == RTNORM ? 1 : 0;
}

int SchreibEedKennungWandRaumAnzeigeObjekt(const ads_name ent) { return SchreibEedKennung(ent, kRoomDisplayMarker); }

int SchreibEedKennungWandSchraffur(const ads_name ent) { return SchreibEedKennung(ent, kWallHatchMarker); }

int IstEedKennung(const ads_name ent, const ACHAR* marker) {
    if (!ZUB_CHECK(marker != nullptr)) return 0;
    RbChain data(My_entgetx(ent));
    if (!ZUB_CHECK(data)) return 0;
    // The whole chain is searched with an exact comparison, so the marker is found in whichever
    // entry it stands, and an equal text that serves another purpose would match as well.
    for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext)
        if (eed::isText(rb, 1000, marker)) return 1;
    return 0;
}

int IstWandRaumAnzeigeObjekt(const ads_name ent) { return IstEedKennung(ent, kRoomDisplayMarker); }

int IstPlavexWandschraffur(const ads_name ent) { return IstEedKennung(ent, kWallHatchMarker); }
