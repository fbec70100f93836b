// The list entry of an element in its chain: finding, checking, rewriting and cutting it.
#include <cstdlib>
#include <cwchar>

#include "EedEntityHelpers.h"
#include "EedListItems.h"
#include "EedLists.h"
#include "MyText.h"
#include "PDB_Error.h"
#include "ZubAdsHandle.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

// Group code 1000 is a text in extended data; this text marks the start of a list entry right
// after its opening brace.
bool isLL(const resbuf* rb) { return eed::isText(rb, 1000, L"LL"); }

// Compares only the first letter, so one call matches all names of a kind, also a text like WINF
// that get_lname_ptr has to leave out.
bool sameKind(const resbuf* rb, ACHAR letter) {
    return rb != nullptr && rb->restype == 1000 && rb->resval.rstring != nullptr && rb->resval.rstring[0] == letter;
}

// The name item of the chain's first entry "{", "LL", name of the kind letter.
resbuf* findKindName(resbuf* chain, ACHAR letter) {
    // Brace, mark and name must follow each other directly. The mark alone is not enough, as the
    // same text could stand elsewhere in the chain.
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (eed::isOpening(rb) && isLL(rb->rbnext) && sameKind(rb->rbnext->rbnext, letter)) return rb->rbnext->rbnext;
    return nullptr;
}

bool sameHandle(const resbuf* rb, const ACHAR* handle) {
    return eed::isHandle(rb) && std::wcscmp(eed::textOf(rb), handle) == 0;
}

}  // namespace

namespace eed {

// Looks for the exact name, unlike findKindName, which takes the first entry of the same letter.
// An element with several entries of one kind needs this form to reach the right one.
resbuf* findEntryName(resbuf* chain, const ACHAR* name) {
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (isOpening(rb) && isLL(rb->rbnext) && isText(rb->rbnext->rbnext, 1000, name)) return rb->rbnext->rbnext;
    return nullptr;
}

// The copy is made before the old text is freed, so the item keeps a valid text if memory runs
// out. The item owns the copy from then on.
bool setText(resbuf* item, const ACHAR* text) {
    ACHAR* copy = Mystrsave(text);
    if (!ZUB_CHECK(copy != nullptr)) return false;
    std::free(item->resval.rstring);
    item->resval.rstring = copy;
    return true;
}

// One result covers both steps, finding the element and reading its handle; whether a failure
// skips the element or ends the work is left to the caller.
bool handleAt(const ads_name set, Adesk::Int32 i, ACHAR* handle) {
    ads_name ent;
    return ZUB_CHECK(acedSSName(set, i, ent) == RTNORM && get_handle(ent, handle) == RTNORM);
}

// Builds the six items of an entry: opening brace, mark, name, predecessor, successor, closing
// brace. Codes 1002 and 1005 are the brace and handle types of extended data. The order is fixed,
// since the readers find both handles by their place behind the name.
resbuf* listEntry(const ACHAR* name, const ACHAR* pred, const ACHAR* succ) {
    return acutBuildList(1002, L"{", 1000, L"LL", 1000, name, 1005, pred, 1005, succ, 1002, L"}", RTNONE);
}

// Takes one of three ways: append a new entry, leave a correct one alone, or rewrite the texts of
// an existing one. The element is written back only in the first and the last case. alwaysAppend
// allows several entries of the same letter on one element, as the Q lists need.
int writeListEntry(const ads_name ent, const ACHAR* name, const ACHAR* pred, const ACHAR* succ, bool alwaysAppend) {
    RbChain chain(My_entgetx(ent));
    if (!ZUB_CHECK(chain)) return RTERROR;
    bool mustChange = false;
    if (alwaysAppend || !check_ll_entry(chain.get(), name, pred, succ, &mustChange)) {
        resbuf* entry = listEntry(name, pred, succ);
        if (!ZUB_CHECK(entry != nullptr)) return RTERROR;
        appendEntry(chain.get(), entry);
    } else if (!mustChange) {
        // The entry already holds this name and both handles, so the database is not touched.
        return RTNORM;
    } else if (!ZUB_CHECK(change_ll_entry(chain.get(), name, pred, succ) == RTNORM)) {
        return RTERROR;
    }
    return ZUB_CHECK(My_entmod(chain.get()) == RTNORM) ? RTNORM : RTERROR;
}

}  // namespace eed

// Succeeds only if the links make sense: both handles are there, neither is the element's own, and
// each neighbour belongs to the same list. pred and succ may already be filled when RTERROR comes
// back, so callers must look at the result first.
int get_pred_succ_ptr(const ACHAR* name, const resbuf* chain, ACHAR* pred, ACHAR* succ) {
    if (name == nullptr || chain == nullptr) return RTERROR;
    resbuf* head = const_cast<resbuf*>(chain);
    for (resbuf* rb = head; rb != nullptr; rb = rb->rbnext) {
        if (!isLL(rb) || !eed::isText(rb->rbnext, 1000, name)) continue;
        const resbuf* p = eed::handleAfter(rb->rbnext);
        const resbuf* s = eed::handleAfter(const_cast<resbuf*>(p));
        if (p == nullptr || s == nullptr) return RTERROR;
        if (!eed::copyText(eed::textOf(p), pred) || !eed::copyText(eed::textOf(s), succ)) return RTERROR;
        // An element linked to itself would keep a walk along the list from ever ending.
        ACHAR own[eed::kTextSize] = {};
        if (get_handle_ptr(chain, own) != RTNORM || std::wcscmp(own, pred) == 0 || std::wcscmp(own, succ) == 0)
            return RTERROR;
        return check_neighbours_ll(name, pred, succ);
    }
    return RTERROR;
}

int get_pred_succ(const ACHAR* name, const ads_name ent, ACHAR* pred, ACHAR* succ) {
    RbChain chain(My_entgetx(ent));
    if (!ZUB_CHECK(chain)) return RTERROR;
    return get_pred_succ_ptr(name, chain.get(), pred, succ);
}

// Each neighbour must exist and carry the same list name; the missing neighbour at an end of the
// list is accepted. Whether the neighbour's own links point back is not looked at.
int check_neighbours_ll(const ACHAR* name, const ACHAR* pred, const ACHAR* succ) {
    // get_lname asks for the kind as a text, so the first letter of the name becomes a string of
    // one character.
    const ACHAR kind[2] = {name[0], L'\0'};
    for (const ACHAR* neighbour : {pred, succ}) {
        if (eed::isNoHandle(neighbour)) continue;
        ads_name ent;
        ACHAR listName[eed::kTextSize] = {};
        if (My_handent(neighbour, ent) != RTNORM || get_lname(ent, kind, listName) != RTNORM ||
            std::wcscmp(listName, name) != 0)
            return RTERROR;
    }
    return RTNORM;
}

int get_lname_ptr(const resbuf* chain, const ACHAR* kind, ACHAR* name) {
    if (chain == nullptr || kind == nullptr) return RTERROR;
    const ACHAR letter = kind[0];
    // Only these three kinds of list exist here; another letter is refused before the chain is
    // searched.
    if (letter != L'R' && letter != L'W' && letter != L'Q') return RTERROR;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (!eed::isOpening(rb) || !isLL(rb->rbnext)) continue;
        const resbuf* item = rb->rbnext->rbnext;
        // WINF starts with the letter of the wall lists but is not taken as a list name, so the
        // search goes on behind it.
        if (!sameKind(item, letter) || eed::isText(item, 1000, L"WINF")) continue;
        return ZUB_CHECK(eed::copyText(eed::textOf(item), name)) ? RTNORM : RTERROR;
    }
    return RTERROR;
}

int get_lname(const ads_name ent, const ACHAR* kind, ACHAR* name) {
    RbChain chain(My_entgetx(ent));
    return get_lname_ptr(chain.get(), kind, name);
}

// Tells by its result whether there is an entry of the same kind, and by mustChange whether its
// texts differ; mustChange is set only if an entry was found. An entry W1, 2A, 2B checked against
// W1, 2A, 2C gives true with mustChange true. The second handle is looked at only if the first one
// matched, so the step behind it has an item to start from.
bool check_ll_entry(const resbuf* chain, const ACHAR* name, const ACHAR* pred, const ACHAR* succ, bool* mustChange) {
    const resbuf* item = findKindName(const_cast<resbuf*>(chain), name[0]);
    if (item == nullptr) return false;
    *mustChange = std::wcscmp(eed::textOf(item), name) != 0 || !sameHandle(item->rbnext, pred) ||
                  !sameHandle(item->rbnext->rbnext, succ);
    return true;
}

// Finds the entry by the first letter, so the name itself may change too, for example from W1 to
// W2.
int change_ll_entry(resbuf* chain, const ACHAR* name, const ACHAR* pred, const ACHAR* succ) {
    resbuf* rb = chain;
    while (rb != nullptr && !(isLL(rb) && sameKind(rb->rbnext, name[0]))) rb = rb->rbnext;
    if (rb == nullptr) return RTERROR;
    resbuf* nameItem = rb->rbnext;
    resbuf* predItem = nameItem->rbnext;
    resbuf* succItem = eed::isHandle(predItem) ? predItem->rbnext : nullptr;
    // Both handles are checked before the first text is set, so an incomplete entry is refused
    // without being half rewritten.
    if (!eed::isHandle(predItem) || !eed::isHandle(succItem)) return RTERROR;
    return (eed::setText(nameItem, name) && eed::setText(predItem, pred) && eed::setText(succItem, succ)) ? RTNORM
                                                                                                      : RTERROR;
}

int remove_ll_entry(resbuf* chain, const ACHAR* name) {
    resbuf* nameItem = eed::findEntryName(chain, name);
    if (nameItem == nullptr) return RTERROR;
    // Two steps back from the name, over the mark, lead to the opening brace.
    resbuf* opening = vorgaenger_von(chain, vorgaenger_von(chain, nameItem));
    resbuf* before = vorgaenger_von(chain, opening);
    resbuf* closing = nameItem;
    while (closing != nullptr && !eed::isClosing(closing)) closing = closing->rbnext;
    // The entry needs an item in front of it: the caller keeps its pointer to the head of the
    // chain, so the head cannot be cut out here.
    if (before == nullptr || closing == nullptr) return RTERROR;
    before->rbnext = closing->rbnext;
    // The cut piece must end at its closing brace before it is released, or acutRelRb would free
    // the rest of the element's chain as well.
    closing->rbnext = nullptr;
    acutRelRb(opening);
    return RTNORM;
}

// Moves to the first list entry and then accepts the name in any text item behind it. Texts in
// front of that entry are not considered.
int is_in_ll(const ACHAR* name, const ads_name ent) {
    RbChain chain(My_entgetx(ent));
    const resbuf* rb = chain.get();
    while (rb != nullptr && !(eed::isOpening(rb) && isLL(rb->rbnext))) rb = rb->rbnext;
    for (; rb != nullptr; rb = rb->rbnext)
        if (eed::isText(rb, 1000, name)) return RTNORM;
    return RTERROR;
}

// Collects the names of all kinds of list in chain order, up to kEedMaxListNames. Each name is a
// copy that the caller has to free. count is set only on success; without any entry the result is
// RTERROR and count keeps its value.
int show_ll(const ads_name ent, ACHAR* names[kEedMaxListNames], int* count) {
    RbChain chain(My_entgetx(ent));
    int found = 0;
    for (const resbuf* rb = chain.get(); rb != nullptr && found < kEedMaxListNames; rb = rb->rbnext)
        if (isLL(rb) && rb->rbnext != nullptr && rb->rbnext->restype == 1000)
            names[found++] = Mystrsave(eed::textOf(rb->rbnext));
    if (found == 0) return RTERROR;
    *count = found;
    return RTNORM;
}
