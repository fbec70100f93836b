// The record-level operations on the element lists: scanning, writing, deleting and unlinking.
#include "PbEedLists.h"

#include <cstdlib>
#include <cwchar>

#include "EedChainItems.h"
#include "MyEntityAccess.h"
#include "MyText.h"
#include "PbIntegLists.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedss.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;
using eed::isClosing;
using eed::isHandle;
using eed::isOpening;
using eed::kTextSize;

constexpr int kUserBreak = -5002;

// Accepts null, so callers can pass rb->rbnext without testing for the end of the chain.
bool isString(const resbuf* rb) { return rb != nullptr && rb->restype == 1000; }
bool isLL(const resbuf* rb) { return eed::isText(rb, 1000, L"LL"); }
bool matches(const resbuf* rb, const ACHAR* pattern) {
    return isString(rb) && pattern != nullptr && acutWcMatch(eed::textOf(rb), pattern) == RTNORM;
}
// Strictly less, to keep room for the terminating zero: with a buffer of 20, a text of 19
// characters fits and one of 20 does not.
bool fits(const ACHAR* text) { return text != nullptr && std::wcslen(text) < static_cast<std::size_t>(kTextSize); }

RbChain readEntity(const ads_name ent) { return RbChain(My_entgetx(ent)); }

int writeBack(resbuf* chain) { return pb_entmod_clean(chain); }

// The tolerant scan: after a "{", the next "LL" (any groups skipped on the way), then each
// string after it is compared with the pattern; a group of another kind waits for "{" again.
resbuf* tolerantScan(resbuf* chain, const ACHAR* pattern) {
    // Traced on "{" "WINF" 1005 "}" "{" "LL" "R1" with pattern "R*": the first "{" starts the wait
    // for "LL", everything up to "LL" is passed over, including the second "{", and then "R1" is
    // compared and returned.
    enum { kWaitOpen, kWaitLL, kCompare } state = kWaitOpen;
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        switch (state) {
        case kWaitOpen:
            if (isOpening(rb)) state = kWaitLL;
            break;
        case kWaitLL:
            if (isLL(rb)) state = kCompare;
            break;
        case kCompare:
            if (matches(rb, pattern)) return rb;
            // The group that ends the run of strings may itself be a "{"; it must count as the
            // next opening at once, or the record it starts would be missed.
            if (!isString(rb)) state = isOpening(rb) ? kWaitLL : kWaitOpen;
            break;
        }
    }
    return nullptr;
}

// The strict scan: "{", "LL" and the name right after each other; the name item.
resbuf* strictScan(resbuf* chain, const ACHAR* name, bool pattern) {
    // Unlike tolerantScan this compares only the one string directly behind "LL", so nothing
    // further on in a record can pass for its list name. The flag selects wildcard matching
    // instead of exact comparison.
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (!isOpening(rb) || !isLL(rb->rbnext)) continue;
        resbuf* item = rb->rbnext->rbnext;
        if (pattern ? matches(item, name) : eed::isText(item, 1000, name)) return item;
    }
    return nullptr;
}

// The opening brace of the first record whose first string matches, or null.
resbuf* recordByFirstString(resbuf* chain, const ACHAR* pattern) {
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (isOpening(rb) && matches(rb->rbnext, pattern)) return rb;
    return nullptr;
}

// Cuts the groups from `opening` to `closing` out of the chain and releases them.
bool cut(resbuf* chain, resbuf* opening, resbuf* closing) {
    // Needs a predecessor, so a record at the head of the chain is refused; pb_del_list_from_chain
    // handles that case itself because the caller's pointer has to move.
    resbuf* before = pb_find_pred_node(chain, opening);
    if (before == nullptr || closing == nullptr) return false;
    before->rbnext = closing->rbnext;
    // acutRelRb frees everything reachable from its argument, so the record must be detached from
    // the rest of the chain before it is released.
    closing->rbnext = nullptr;
    acutRelRb(opening);
    return true;
}

// Braces are not counted: from the start of "{" "A" "{" "B" "}" "}" this gives the inner "}". Null
// goes in and comes out as null, so the result of a failed search can be passed directly.
resbuf* closingOf(resbuf* rb) {
    while (rb != nullptr && !isClosing(rb)) rb = rb->rbnext;
    return rb;
}

// Gives the second brace of the first two adjacent closing braces at or after rb.
resbuf* nestedClosingOf(resbuf* rb) {
    for (; rb != nullptr && rb->rbnext != nullptr; rb = rb->rbnext)
        if (isClosing(rb) && isClosing(rb->rbnext)) return rb->rbnext;
    return nullptr;
}

bool setText(resbuf* item, const ACHAR* text) {
    // Copied before the old text is freed, so a failed copy leaves the item as it was.
    ACHAR* copy = Mystrsave(text);
    if (copy == nullptr) return false;
    std::free(item->resval.rstring);
    item->resval.rstring = copy;
    return true;
}

// Deletes the record that `find` gives (its opening and closing brace) from the entity.
template <class Find>
int deleteRecord(const ads_name ent, Find find) {
    // The finder works on the chain read here, and its pointers are valid only while this holder
    // lives. If it leaves the opening null, or cut refuses, the function returns before writing
    // and the entity stays unchanged.
    RbChain chain = readEntity(ent);
    if (!chain) return RTERROR;
    resbuf* opening = nullptr;
    resbuf* closing = nullptr;
    find(chain.get(), opening, closing);
    if (opening == nullptr || !cut(chain.get(), opening, closing)) return RTERROR;
    return writeBack(chain.get());
}

// The first list name of the family into the buffer.
int familyName(ACHAR* name, const ads_name ent, const ACHAR* pattern) {
    // The name is copied only after the length check, so the buffer is untouched on every failure.
    // The scan result points into the chain and must be copied before the chain is released.
    RbChain chain = readEntity(ent);
    if (!chain) return RTERROR;
    const resbuf* found = tolerantScan(chain.get(), pattern);
    if (found == nullptr || !fits(eed::textOf(found))) return RTERROR;
    std::wcscpy(name, eed::textOf(found));
    return RTNORM;
}

// Sets field 4 (index 0) or field 5 (index 1) of the member's record.
int modifyField(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle, int index) {
    ads_name member;
    // A neighbour that is gone counts as done, so pb_unlink_ll_elem can still repair the other
    // side and remove the record.
    if (pb_existing_handle(handle) != RTNORM || acdbHandEnt(handle, member) != RTNORM) return RTNORM;
    RbChain chain = readEntity(member);
    if (!chain || newHandle == nullptr) return RTERROR;
    resbuf* item = strictScan(chain.get(), name, false);
    if (item == nullptr) return RTERROR;
    // For "LL" "R1" 1005 "2A" 1005 "2B", index 0 replaces "2A" and index 1 replaces "2B". Index 1
    // first insists on a handle directly behind the name, because the successor is found by
    // starting from the predecessor.
    if (index == 0) {
        item = eed::handleAfter(item);
    } else {
        if (!isHandle(item->rbnext)) return RTERROR;
        item = eed::handleAfter(item->rbnext);
    }
    if (item == nullptr || !setText(item, newHandle)) return RTERROR;
    return writeBack(chain.get());
}

int setLength(const ads_name set, Adesk::Int32* n) { return acedSSLength(set, n); }

}  // namespace

// For entities with handles 1A, 1B and 1C in set order, the records get the pairs ("0", 1B), (1A,
// 1C) and (1B, "0"). Each entity is written before the next is handled, so a failure midway leaves
// the earlier records in the drawing.
int pb_make_ll(const ACHAR* name, const ads_name set) {
    if (!fits(name)) return RTERROR;
    // The host accepts extended data only under a registered application name, so this comes
    // before the first write.
    acdbRegApp(eed::kApp);
    Adesk::Int32 n = 0;
    if (setLength(set, &n) != RTNORM || n == 0) return RTNORM;
    ACHAR pred[kTextSize] = L"0";
    for (Adesk::Int32 i = 0; i < n; ++i) {
        // Set afresh in each round: the last entity skips the lookup of a next one and so keeps
        // "0" as its successor.
        ACHAR succ[kTextSize] = L"0", own[kTextSize] = {};
        ads_name ent, next;
        if (i + 1 < n && (acedSSName(set, i + 1, next) != RTNORM || pb_get_handle(next, succ) != RTNORM))
            return RTERROR;
        if (acedSSName(set, i, ent) != RTNORM || pb_get_handle(ent, own) != RTNORM) return RTERROR;
        RbChain chain = readEntity(ent);
        if (!chain) return RTERROR;
        eed::appendEntry(chain.get(), acutBuildList(1002, L"{", 1000, L"LL", 1000, name, 1005, pred, 1005, succ,
                                                    1002, L"}", RTNONE));
        if (writeBack(chain.get()) != RTNORM) return RTERROR;
        // Carried into the next round, where this entity is the predecessor.
        std::wcscpy(pred, own);
    }
    return RTNORM;
}

// No earlier WINF record is looked for, so a second call appends another one.
int pb_add_winf_to_obj(const ads_name ent, const ACHAR* handle, int flag) {
    acdbRegApp(eed::kApp);
    RbChain chain = readEntity(ent);
    if (!chain || handle == nullptr) return RTERROR;
    resbuf* record = flag != 0 ? acutBuildList(1002, L"{", 1000, L"WINF", 1005, handle, 1000, L"C", 1002, L"}", RTNONE)
                               : acutBuildList(1002, L"{", 1000, L"WINF", 1005, handle, 1002, L"}", RTNONE);
    eed::appendEntry(chain.get(), record);
    return writeBack(chain.get());
}

int pb_set_named_handle(const ads_name ent, const ACHAR* name, const ACHAR* handle) {
    acdbRegApp(eed::kApp);
    RbChain chain = readEntity(ent);
    if (!chain || name == nullptr || handle == nullptr) return RTERROR;
    resbuf* exact = nullptr;
    // pb_list_name_exist reads the name as a wildcard pattern, so its yes only opens the search
    // for an exactly equal text.
    if (pb_list_name_exist(ent, name) == RTNORM)
        for (resbuf* rb = chain.get(); rb != nullptr && exact == nullptr; rb = rb->rbnext)
            if (eed::isText(rb, 1000, name)) exact = rb;
    // A name that matches only as a pattern gets a record of its own.
    if (exact == nullptr || exact->rbnext == nullptr)
        eed::appendEntry(chain.get(), acutBuildList(1002, L"{", 1000, name, 1005, handle, 1002, L"}", RTNONE));
    else if (!setText(exact->rbnext, handle))
        return RTERROR;
    return writeBack(chain.get());
}

int pb_rename_ll_in_obj(const ACHAR* oldName, const ACHAR* newName, const ads_name ent) {
    RbChain chain = readEntity(ent);
    if (!chain) return RTERROR;
    // A new name that is too long leaves the item null; the rename is then skipped, but the
    // write-back below still runs.
    resbuf* item = fits(newName) ? strictScan(chain.get(), oldName, false) : nullptr;
    // setText stands last in the condition, so the text changes only in a record that was found
    // and has a closing brace.
    const bool renamed = item != nullptr && closingOf(item) != nullptr && setText(item, newName);
    const int written = writeBack(chain.get());
    return (renamed && written == RTNORM) ? RTNORM : RTERROR;
}

int pb_rename_ll_in_set(const ACHAR* oldName, const ACHAR* newName, const ads_name set) {
    Adesk::Int32 n = 0;
    if (setLength(set, &n) != RTNORM) return RTERROR;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name ent;
        if (acedSSName(set, i, ent) != RTNORM) return RTERROR;
        // Erased members are passed over, but an existing member without the old name stops the
        // loop with RTERROR; members before it keep the new name.
        if (pb_existing_enti(ent) == RTNORM && pb_rename_ll_in_obj(oldName, newName, ent) != RTNORM) return RTERROR;
    }
    return RTNORM;
}

int pb_mod_pred(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle) {
    return modifyField(name, handle, newHandle, 0);
}

int pb_mod_succ(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle) {
    return modifyField(name, handle, newHandle, 1);
}

int pb_del_ll_from_obj(const ACHAR* pattern, const ads_name ent) {
    return deleteRecord(ent, [&](resbuf* chain, resbuf*& opening, resbuf*& closing) {
        resbuf* item = strictScan(chain, pattern, true);
        if (item == nullptr) return;
        // The item is the list name, so two steps back lead over "LL" to the opening brace.
        opening = pb_find_pred_node(chain, pb_find_pred_node(chain, item));
        closing = closingOf(item);
    });
}

int pb_del_list_from_obj(const ACHAR* pattern, const ads_name ent) {
    return deleteRecord(ent, [&](resbuf* chain, resbuf*& opening, resbuf*& closing) {
        // Without a match the opening is null, closingOf passes the null on, and deleteRecord
        // answers RTERROR.
        opening = recordByFirstString(chain, pattern);
        closing = closingOf(opening);
    });
}

int pb_del_nested_list_from_obj(const ACHAR* pattern, const ads_name ent) {
    return deleteRecord(ent, [&](resbuf* chain, resbuf*& opening, resbuf*& closing) {
        // A matching record without the double brace at its end does not stop the search; it goes
        // on behind that record's opening brace.
        for (resbuf* rb = recordByFirstString(chain, pattern); rb != nullptr; rb = recordByFirstString(rb->rbnext, pattern)) {
            // The record's own end: its first closing brace, which must be followed by another.
            resbuf* end = closingOf(rb);
            // nestedClosingOf searches onward, so its result must be the group right behind end;
            // otherwise a brace pair of a later record would count. In "{" "A" "{" "B" "}" "}" end
            // is the inner brace and the cut runs to the outer one. If both sides are null,
            // closing stays null and cut refuses.
            if (end != nullptr && nestedClosingOf(end) == end->rbnext) {
                opening = rb;
                closing = end->rbnext;
                return;
            }
        }
    });
}

int pb_del_list_from_chain(const ACHAR* pattern, resbuf** chain) {
    if (chain == nullptr || *chain == nullptr) return RTERROR;
    resbuf* opening = recordByFirstString(*chain, pattern);
    resbuf* closing = closingOf(opening);
    if (opening == nullptr || closing == nullptr) return RTERROR;
    // There is no predecessor to relink, so the caller's pointer moves behind the record; it
    // becomes null when the record was the whole chain.
    if (opening == *chain) {
        *chain = closing->rbnext;
        closing->rbnext = nullptr;
        acutRelRb(opening);
        return RTNORM;
    }
    return cut(*chain, opening, closing) ? RTNORM : RTERROR;
}

int pb_del_ll_from_set(const ACHAR* pattern, const ads_name set) {
    Adesk::Int32 n = 0;
    if (setLength(set, &n) != RTNORM) return RTERROR;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name ent;
        // Unreadable and erased members are skipped, so one of them does not keep the others from
        // being processed.
        if (acedSSName(set, i, ent) != RTNORM || pb_existing_enti(ent) != RTNORM) continue;
        // Each successful call takes out one record and writes the entity, so the loop ends at the
        // first call that finds no match or cannot write.
        while (pb_del_ll_from_obj(pattern, ent) == RTNORM) {
        }
    }
    return RTNORM;
}

// Unlinking B from A, B, C sets C's predecessor to A and A's successor to C, and then removes B's
// record. That record goes last because it holds the handles of both neighbours. At an end of the
// list the "0" side is skipped and the remaining neighbour receives "0". A user break while
// reading gives RTERROR before anything has changed.
int pb_unlink_ll_elem(const ACHAR* name, const ads_name ent) {
    if (pb_existing_enti(ent) != RTNORM) return RTNORM;
    ACHAR pred[kTextSize] = {}, succ[kTextSize] = {};
    if (pb_get_pred_succ(name, ent, pred, succ) != RTNORM) return RTERROR;
    if (!eed::isNoHandle(succ) && pb_mod_pred(name, succ, pred) != RTNORM) return RTERROR;
    if (!eed::isNoHandle(pred) && pb_mod_succ(name, pred, succ) != RTNORM) return RTERROR;
    return pb_del_ll_from_obj(name, ent) == RTNORM ? RTNORM : RTERROR;
}

int pb_get_pred_succ(const ACHAR* pattern, const ads_name ent, ACHAR* pred, ACHAR* succ) {
    RbChain chain = readEntity(ent);
    if (!chain) return RTERROR;
    int result = RTERROR;
    if (const resbuf* item = tolerantScan(chain.get(), pattern)) {
        const resbuf* p = item->rbnext;
        const resbuf* s = isHandle(p) ? p->rbnext : nullptr;
        ACHAR own[kTextSize] = {};
        // The entity's own handle is read only as a check. Both outputs are written after all
        // tests have passed, so a malformed record leaves the caller's buffers alone.
        if (!isHandle(p) || !isHandle(s) || !fits(eed::textOf(p)) || !fits(eed::textOf(s)) ||
            get_handle_ptr(chain.get(), own) != RTNORM)
            return RTERROR;  // a malformed record or an unreadable handle
        std::wcscpy(pred, eed::textOf(p));
        std::wcscpy(succ, eed::textOf(s));
        result = RTNORM;
    }
    // Asked after the scan, so a break replaces even a successful result, and the buffers may
    // already be filled.
    return acedUsrBrk() ? kUserBreak : result;
}

int pb_rl_in_obj(ACHAR* name, const ads_name ent) {
    if (pb_existing_enti(ent) != RTNORM) return RTERROR;
    if (familyName(name, ent, L"R*") == RTNORM) return RTNORM;
    ads_name scratch;
    if (acedSSAdd(nullptr, nullptr, scratch) != RTNORM) return RTERROR;
    ads_name start = {ent[0], ent[1]};
    // May change the drawing: the entity is put into a room, and its records are then read again
    // for the new name. The scratch set is freed before the outcome is tested, so it is released
    // on failure too.
    const int integrated = integ_in_lists(start, scratch);
    acedSSFree(scratch);
    return integrated == RTNORM ? familyName(name, ent, L"R*") : RTERROR;
}

int pb_wl_in_obj(ACHAR* name, const ads_name ent) { return familyName(name, ent, L"W*"); }

int pb_ql_in_obj(ACHAR* name, const ads_name ent) { return familyName(name, ent, L"Q*"); }

int pb_first_list_of_family(ACHAR* name, const ads_name ent, ACHAR family) {
    // The letter becomes a wildcard pattern, for example 'Q' gives "Q*".
    const ACHAR pattern[3] = {family, L'*', 0};
    return familyName(name, ent, pattern);
}

int pb_list_name_exist(const ads_name ent, const ACHAR* pattern) {
    RbChain chain = readEntity(ent);
    // True from a "{" until the first group that is not a string. In "{" "LL" "R1" 1005 1005 "}"
    // both "LL" and "R1" are tested, while the "C" behind the handle of a WINF record is not. An
    // unreadable entity gives an empty chain and so RTERROR.
    bool inRun = false;
    for (const resbuf* rb = chain.get(); rb != nullptr; rb = rb->rbnext) {
        if (isOpening(rb)) {
            inRun = true;
            continue;
        }
        if (!inRun) continue;
        if (!isString(rb)) inRun = false;
        else if (matches(rb, pattern)) return RTNORM;
    }
    return RTERROR;
}

int pb_list_name_exist_in_set(const ads_name set, const ACHAR* pattern, ads_name ent) {
    Adesk::Int32 n = 0;
    if (setLength(set, &n) != RTNORM) return RTERROR;
    int result = RTERROR;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name member;
        if (acedSSName(set, i, member) != RTNORM) return RTERROR;
        // The loop runs on after a hit, so a later match overwrites ent; without a match ent is
        // not touched.
        if (pb_list_name_exist(member, pattern) != RTNORM) continue;
        ent[0] = member[0];
        ent[1] = member[1];
        result = RTNORM;
    }
    return result;
}

namespace {

// After the first "{" "LL", whether a later string is equal to (or matches) the name.
int llNameAfterFirstRecord(const ACHAR* name, const ads_name ent, bool pattern) {
    RbChain chain = readEntity(ent);
    if (!chain || name == nullptr) return RTERROR;
    const resbuf* rb = chain.get();
    while (rb != nullptr && !(isOpening(rb) && isLL(rb->rbnext))) rb = rb->rbnext;
    if (rb == nullptr) return RTERROR;
    // Starts behind the first "LL" and does not stop at the closing brace, so strings of later
    // records count as well, whatever their kind.
    for (rb = rb->rbnext->rbnext; rb != nullptr; rb = rb->rbnext)
        if (pattern ? matches(rb, name) : eed::isText(rb, 1000, name)) return RTNORM;
    return RTERROR;
}

}  // namespace

int pb_ll_name_exist(const ACHAR* name, const ads_name ent) { return llNameAfterFirstRecord(name, ent, false); }

int pb_ll_name_match(const ACHAR* pattern, const ads_name ent) { return llNameAfterFirstRecord(pattern, ent, true); }
