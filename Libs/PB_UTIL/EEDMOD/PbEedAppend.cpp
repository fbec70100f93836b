// Appending and inserting items into an entity's element-model data, and cutting nested entries
// out of it.
#include <cwchar>

#include "EedChainItems.h"
#include "MyEntityAccess.h"
#include "PbEedLists.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

bool nameMatches(const resbuf* rb, const ACHAR* pattern) {
    return rb != nullptr && rb->restype == 1000 && pattern != nullptr &&
           acutWcMatch(eed::textOf(rb), pattern) == RTNORM;
}

// The name item of the first entry ("{" and a matching 1000 name), or null.
resbuf* entryName(resbuf* chain, const ACHAR* pattern) {
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (eed::isOpening(rb) && nameMatches(rb->rbnext, pattern)) return rb->rbnext;
    return nullptr;
}

// Takes the caller's chain over: released when the holder goes, the caller's pointer cleared.
RbChain takeOver(resbuf** chain) {
    RbChain owned(chain != nullptr ? *chain : nullptr);
    if (chain != nullptr) *chain = nullptr;
    return owned;
}

// Cuts the first block directly inside the entry after `name` (up to the entry's own "}",
// nested braces counted) that `wanted` marks, and writes the entity back.
template <class Wanted>
int cutBlock(const ACHAR* entry, const ads_name ent, Wanted wanted) {
    RbChain chain(My_entgetx(ent));
    resbuf* name = chain ? entryName(chain.get(), entry) : nullptr;
    if (name == nullptr) return RTERROR;
    int depth = 1;
    resbuf* before = nullptr;  // the item before the candidate block's "{"
    bool marked = false;
    for (resbuf* prev = name; prev->rbnext != nullptr; prev = prev->rbnext) {
        resbuf* rb = prev->rbnext;
        if (eed::isOpening(rb)) {
            if (++depth == 2) {
                before = prev;
                marked = wanted(rb, true);
            }
            continue;
        }
        if (eed::isClosing(rb)) {
            if (--depth == 0) return RTERROR;  // the entry ends without such a block
            if (depth > 1 || !marked) continue;
            resbuf* first = before->rbnext;
            before->rbnext = rb->rbnext;
            rb->rbnext = nullptr;
            RbChain cut(first);
            if (pb_entmod_check_handles(chain.get()) == RTNORM) return RTNORM;
            rb->rbnext = before->rbnext;  // back in place, released with the entity's chain
            before->rbnext = cut.release();
            return RTERROR;
        }
        if (depth >= 2 && !marked) marked = wanted(rb, false);
    }
    return RTERROR;
}

}  // namespace

int pb_appand_eeds_to_objekt(const ads_name ent, resbuf** chain) {
    RbChain items = takeOver(chain);
    RbChain data(My_entgetx(ent));
    if (!ZUB_CHECK(data != nullptr)) return RTERROR;
    if (!items) return RTNORM;
    bool marker = false, app = false;
    resbuf* last = data.get();
    for (resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext) {
        marker = marker || rb->restype == -3;
        app = app || rb->restype == 1001;
        last = rb;
    }
    if (!marker) {
        last->rbnext = acutBuildList(-3, RTNONE);
        if (!ZUB_CHECK(last->rbnext != nullptr)) return RTERROR;
        last = last->rbnext;
    }
    if (!app) {
        acdbRegApp(eed::kApp);  // a drawing without the application's data may not know it yet
        last->rbnext = acutBuildList(1001, eed::kApp, RTNONE);
        if (!ZUB_CHECK(last->rbnext != nullptr)) return RTERROR;
        last = last->rbnext;
    }
    last->rbnext = items.release();
    return ZUB_CHECK(pb_entmod_check_handles(data.get()) == RTNORM) ? RTNORM : RTERROR;
}

int pb_insert_eeds_in_list(const ads_name ent, resbuf** chain, const ACHAR* pattern) {
    RbChain items = takeOver(chain);
    if (pb_list_name_exist(ent, pattern) != RTNORM) {
        resbuf* entry = acutBuildList(1002, L"{", 1000, pattern, 1002, L"}", RTNONE);
        if (pb_appand_eeds_to_objekt(ent, &entry) != RTNORM) return RTERROR;
    }
    RbChain data(My_entgetx(ent));
    if (!ZUB_CHECK(data != nullptr)) return RTERROR;
    resbuf* name = entryName(data.get(), pattern);
    if (name == nullptr) return RTERROR;
    if (!items) return RTNORM;
    resbuf* tail = items.get();
    while (tail->rbnext != nullptr) tail = tail->rbnext;
    tail->rbnext = name->rbnext;
    name->rbnext = items.release();
    return ZUB_CHECK(pb_entmod_check_handles(data.get()) == RTNORM) ? RTNORM : RTERROR;
}

int pb_remove_sub_entry(const ACHAR* entry, const ACHAR* sub, const ads_name ent) {
    return cutBlock(entry, ent, [sub](const resbuf* rb, bool opening) { return opening && nameMatches(rb->rbnext, sub); });
}

int pb_remove_sub_entry_with_value(const ACHAR* entry, const ACHAR* value, const ads_name ent) {
    return cutBlock(entry, ent, [value](const resbuf* rb, bool opening) {
        return !opening && (rb->restype == 1000 || rb->restype == 1003) && value != nullptr &&
               acutWcMatch(eed::textOf(rb), value) == RTNORM;
    });
}
