// The references between 2D and 3D elements and the deletion owner, read from and written into
// entity lists.
#include <cstdlib>
#include <cwchar>

#include "EedChainItems.h"
#include "EedEntityHelpers.h"
#include "MyText.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

// The search includes the given item itself, and a null chain gives null. The result points into
// the caller's chain and lives only as long as that chain.
resbuf* findText(resbuf* chain, int code, const ACHAR* text) {
    for (; chain != nullptr; chain = chain->rbnext)
        if (eed::isText(chain, code, text)) return chain;
    return nullptr;
}

// The cast only reuses the search above. Nothing is written, and the result becomes const again on
// return.
const resbuf* findText(const resbuf* chain, int code, const ACHAR* text) {
    return findText(const_cast<resbuf*>(chain), code, text);
}

// The first group-1005 item after the item, or null.
const resbuf* nextHandle(const resbuf* rb) {
    // The search begins behind the given item, so a null item or the last one gives null.
    for (rb = rb != nullptr ? rb->rbnext : nullptr; rb != nullptr; rb = rb->rbnext)
        if (eed::isHandle(rb)) return rb;
    return nullptr;
}

// Callers may pass a failed search straight in, because a null item gives RTERROR and leaves the
// buffer as it was.
int copyHandleOut(const resbuf* item, ACHAR* handle) {
    if (item == nullptr || !eed::copyText(eed::textOf(item), handle)) return RTERROR;
    return RTNORM;
}

}  // namespace

// The caller's list is reset only once the entity's data has been read, so without data it keeps
// its old value. If appending fails midway, the handles added so far stay in the list and are the
// caller's to free.
int get_3dhandles(const ads_name ent, hanlist** handles) {
    RbChain data(My_entgetx(ent));
    if (!data) return RTERROR;
    *handles = nullptr;
    const resbuf* rb = first3dEntryItem(data.get());
    for (; eed::isHandle(rb); rb = rb->rbnext)
        if (app_HANLIST(handles, eed::textOf(rb)) != RTNORM) return RTERROR;
    // Null here means that no entry was found or that the chain broke off right after the handles.
    // A complete entry leaves rb on the item that ends the run, such as its closing bracket.
    return rb != nullptr ? RTNORM : RTERROR;
}

int get_2dobj(const ads_name ent3d, ads_name ent2d) {
    RbChain data(My_entgetx(ent3d));
    const resbuf* rb = data ? findText(data.get(), 1000, L"3D_REF") : nullptr;
    // The first handle that resolves wins, so one that no longer leads to an entity is passed
    // over.
    for (rb = rb != nullptr ? rb->rbnext : nullptr; eed::isHandle(rb); rb = rb->rbnext)
        if (My_handent(eed::textOf(rb), ent2d) == RTNORM) return RTNORM;
    // A failed call leaves a zeroed name, not one from an earlier call.
    ent2d[0] = 0;
    ent2d[1] = 0;
    return RTERROR;
}

int get_3dref_ptr(const resbuf* chain, ACHAR* handle) {
    // The buffer is set first, so it holds a defined text even when RTERROR is returned.
    std::wcscpy(handle, eed::kNoHandle);
    const resbuf* kind = findText(chain, 1000, L"3D_REF");
    return kind != nullptr ? copyHandleOut(nextHandle(kind), handle) : RTERROR;
}

// Items of other groups between the kind and its handle are passed over: LOE_REF, 1070, 1005 "2A"
// gives "2A".
int read_LOE_REF(const resbuf* chain, ACHAR* handle) {
    std::wcscpy(handle, eed::kNoHandle);
    const resbuf* kind = findText(chain, 1000, L"LOE_REF");
    return kind != nullptr ? copyHandleOut(nextHandle(kind), handle) : RTERROR;
}

// A missing text counts as an empty result, while a text that ends the chain is an error. The list
// is not reset here, so the caller must start it at null or with a valid list.
int get_handles_after(const resbuf* chain, const ACHAR* text, hanlist** handles) {
    const resbuf* rb = findText(chain, 1000, text);
    if (rb == nullptr) return RTNORM;
    if (rb->rbnext == nullptr) return RTERROR;
    for (rb = rb->rbnext; eed::isHandle(rb); rb = rb->rbnext)
        if (app_HANLIST(handles, eed::textOf(rb)) != RTNORM) return RTERROR;
    return RTNORM;
}

int get_LOE_obj(const ads_name ent, ads_name owner) {
    RbChain data(My_entgetx(ent));
    if (!data) return RTERROR;
    for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext) {
        // Such an entity is its own owner. Whichever of the two texts comes first in the chain
        // decides.
        if (eed::isText(rb, 1000, L"NIS_LINE")) return copy_entity(ent, owner);
        if (!eed::isText(rb, 1000, L"LOE_REF")) continue;
        // The inner loop moves the outer rb on and reports each item it has to skip. The return
        // below ends the search in either case, so just the first LOE_REF counts.
        for (rb = rb->rbnext; rb != nullptr && !eed::isHandle(rb); rb = rb->rbnext)
            ZubInternalErrorText(0, __FILE__, __LINE__, L"no handle after LOE_REF");
        return (rb != nullptr && My_handent(eed::textOf(rb), owner) == RTNORM) ? RTNORM : RTERROR;
    }
    return RTERROR;
}

// Mode 1 replaces the handle of a "3D_REF" entry, any other mode adds one to the "3D" entry.
// Without such an entry a new bracketed one is appended.
int write_3d_ref(resbuf* chain, const ACHAR* handle, int mode) {
    if (!ZUB_CHECK(chain != nullptr && handle != nullptr)) return RTERROR;
    const ACHAR* kind = mode == 1 ? L"3D_REF" : L"3D";
    // The last item is not compared. add_3d_handles comes back here when "3D" ends the chain, and
    // a match on that item would make the two call each other without end.
    for (resbuf* rb = chain; rb->rbnext != nullptr; rb = rb->rbnext) {
        if (!eed::isText(rb, 1000, kind)) continue;
        if (mode == 1) return set_3d_ref(chain, handle);
        // A list on the stack is enough, as add_3d_handles builds its own items from the texts.
        hanlist one{nullptr, {}};
        if (!ZUB_CHECK(eed::copyText(handle, one.handle))) return RTERROR;
        return add_3d_handles(chain, &one);
    }
    eed::appendEntry(chain, acutBuildList(1002, L"{", 1000, kind, 1005, handle, 1002, L"}", RTNONE));
    return RTNORM;
}

int add_3d_handles(resbuf* chain, const hanlist* handles) {
    if (!ZUB_CHECK(chain != nullptr)) return RTERROR;
    if (handles == nullptr) return RTNORM;
    resbuf* kind = findText(chain, 1000, L"3D");
    // A "3D" entry takes the new handles right after its kind name, also one that holds none yet.
    if (kind == nullptr || kind->rbnext == nullptr) return write_3d_ref(chain, handles->handle, 0);
    for (const resbuf* rb = kind->rbnext; rb != nullptr && !eed::isHandle(rb) && !eed::isClosing(rb);
         rb = rb->rbnext)
        ZubInternalErrorText(0, __FILE__, __LINE__, L"an item of another group after 3D");
    // The new items form a chain of their own until all are built, so a failure can free them and
    // leave the caller's chain unchanged.
    resbuf* items = nullptr;
    resbuf* tail = nullptr;
    for (; handles != nullptr; handles = handles->next) {
        resbuf* item = acutBuildList(1005, handles->handle, RTNONE);
        if (!ZUB_CHECK(item != nullptr)) {
            acutRelRb(items);
            return RTERROR;
        }
        (items == nullptr ? items : tail->rbnext) = item;
        tail = item;
    }
    // The old rest must be hooked to the tail before kind->rbnext is overwritten, or it would be
    // lost. New handles thus stand before old ones: adding f2 to "3D" f1 gives "3D" f2 f1.
    tail->rbnext = kind->rbnext;
    kind->rbnext = items;
    return RTNORM;
}

int set_3d_ref(resbuf* chain, const ACHAR* handle) {
    resbuf* item = const_cast<resbuf*>(nextHandle(findText(chain, 1000, L"3D_REF")));
    if (item == nullptr || handle == nullptr) return RTERROR;
    // Copying before freeing keeps the old handle when memory runs out, and lets the argument be
    // the item's own text.
    ACHAR* copy = Mystrsave(handle);
    if (!ZUB_CHECK(copy != nullptr)) return RTERROR;
    std::free(item->resval.rstring);
    item->resval.rstring = copy;
    return RTNORM;
}
