// Making lists, inserting and removing elements, changing links and handing a Q membership on.
#include <cwchar>

#include "EedEntityHelpers.h"
#include "EedListItems.h"
#include "EedLists.h"
#include "PDB_Error.h"
#include "ZubAdsHandle.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedSet.h"

namespace {

using RbChain = zub::detail::ScopedChain;
using eed::isNoHandle;
using eed::kTextSize;

using zub::detail::ScopedSet;

// kList stops at the first element that fails. kQList skips it and goes on with the rest; it also
// appends a new entry even if the element already has one of the same kind.
enum class Insertion { kList, kQList };

// Links the set in next to the reference (mode 0 after, 1 before): see insert_obj_in_ll and
// insert_obj_in_ll_Q for the differences of the two forms.
int insertIntoList(const ACHAR* name, const ads_name set, const ads_name reference, int mode, Insertion form) {
    // The old neighbours are read before anything is written, as they are needed to close the gap
    // at the end. This also rejects a reference that is not in the list or whose neighbours do not
    // belong to it.
    ACHAR oldPred[kTextSize] = {}, oldSucc[kTextSize] = {}, refHandle[kTextSize] = {};
    if (get_pred_succ(name, reference, oldPred, oldSucc) != RTNORM) return RTERROR;
    Adesk::Int32 n = 0;
    My_sslength(set, &n);
    // An empty set is a success without any change, and this is decided before the mode is
    // checked.
    if (n == 0) return RTNORM;
    if (get_handle(reference, refHandle) != RTNORM) return RTERROR;
    if (mode != 0 && mode != 1) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"no such insertion mode");
        return RTERROR;
    }
    // For a list P, R, S with reference R and a set X, Y: mode 0 starts behind R and ends at S,
    // giving P, R, X, Y, S. Mode 1 starts behind P and ends at R, giving P, X, Y, R, S.
    const ACHAR* firstPred = mode == 0 ? refHandle : oldPred;
    const ACHAR* lastSucc = mode == 0 ? oldSucc : refHandle;
    const bool keepGoing = form == Insertion::kQList;

    ACHAR firstHandle[kTextSize] = {}, lastHandle[kTextSize] = {};
    ACHAR previous[kTextSize] = {}, current[kTextSize] = {}, next[kTextSize] = {};
    std::wcscpy(previous, firstPred);
    bool haveCurrent = eed::handleAt(set, 0, current);
    if (!haveCurrent && !keepGoing) return RTERROR;
    // previous, current and next move along the set together, so each handle is read once. At the
    // last element next is the outer neighbour instead of a further member.
    for (Adesk::Int32 i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        bool haveNext = true;
        if (last) std::wcscpy(next, lastSucc);
        else haveNext = eed::handleAt(set, i + 1, next);
        if (!haveNext && !keepGoing) return RTERROR;
        ads_name ent;
        bool written = false;
        if (haveCurrent && acedSSName(set, i, ent) == RTNORM) {
            // Happens, for example, when the set starts with the reference itself in mode 0:
            // current then equals previous. Such an entry would link the element to itself.
            if (std::wcscmp(current, previous) == 0 || std::wcscmp(current, next) == 0) {
                ZubInternalErrorText(0, __FILE__, __LINE__, L"an element would be its own neighbour");
                if (!keepGoing) return RTERROR;
            } else {
                if (keepGoing) acdbRegApp(eed::kApp);
                // Only the Q form gets here without a next handle; the entry is then written as
                // the end of the list.
                written = eed::writeListEntry(ent, name, previous, haveNext ? next : eed::kNoHandle, keepGoing) == RTNORM;
                if (!written && !keepGoing) return RTERROR;
                if (written && keepGoing) acdbEntUpd(ent);
            }
        }
        // The handing on has to happen inside the loop. umlagerung_Q moves the membership only
        // while the reference has no predecessor, and mod_pred below is about to give it one.
        if (i == 0) {
            std::wcscpy(firstHandle, current);
            // A new first element of a wall list takes over the Q membership.
            if (written && form == Insertion::kList && mode == 1 && name[0] == L'W' && isNoHandle(oldPred))
                umlagerung_Q(ent, reference);
        }
        if (last) std::wcscpy(lastHandle, current);
        std::wcscpy(previous, current);
        if (!last) std::wcscpy(current, next);
        haveCurrent = haveNext;
    }

    // The links of the outer neighbours come last, so an error return from the loop leaves them
    // untouched. An end of the list has no neighbour there to change, but the reference itself is
    // relinked in both modes.
    if (mode == 0) {
        if (mod_succ(name, refHandle, firstHandle) != RTNORM) return RTERROR;
        if (!isNoHandle(oldSucc) && mod_pred(name, oldSucc, lastHandle) != RTNORM) return RTERROR;
    } else {
        if (!isNoHandle(oldPred) && mod_succ(name, oldPred, firstHandle) != RTNORM) return RTERROR;
        if (mod_pred(name, refHandle, lastHandle) != RTNORM) return RTERROR;
    }
    return RTNORM;
}

// Sets the predecessor (index 0) or the successor (1) of the element in the list.
int modifyLink(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle, int index) {
    if (handle == nullptr || newHandle == nullptr) return RTERROR;
    if (std::wcscmp(handle, newHandle) == 0)
        ZubInternalErrorText(0, __FILE__, __LINE__, L"an element would be its own neighbour");
    ads_name ent;
    // A handle without an element is reported but counts as done, so the caller goes on with the
    // rest of its relinking.
    if (My_handent(handle, ent) != RTNORM) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"no element of the handle to relink");
        return RTNORM;
    }
    RbChain chain(My_entgetx(ent));
    if (!ZUB_CHECK(chain)) return RTERROR;
    // An entry holds the name, then the predecessor's handle, then the successor's. The first step
    // gives the predecessor, one more step the successor.
    resbuf* item = eed::handleAfter(eed::findEntryName(chain.get(), name));
    if (index == 1) item = eed::handleAfter(item);
    if (item == nullptr) return RTERROR;
    // If the link is right already, the element is not written again.
    if (std::wcscmp(eed::textOf(item), newHandle) == 0) return RTNORM;
    if (!eed::setText(item, newHandle)) return RTERROR;
    return ZUB_CHECK(My_entmod(chain.get()) == RTNORM) ? RTNORM : RTERROR;
}

}  // namespace

// The order of the set becomes the order of the list. A, B, C get the neighbours 0 and B, A and C,
// B and 0; a single element gets 0 on both sides. An element with a handle or name that cannot be
// read is left out, and the result is RTNORM all the same.
int make_ll(const ACHAR* name, const ads_name set) {
    Adesk::Int32 n = 0;
    My_sslength(set, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ACHAR pred[kTextSize] = L"0", succ[kTextSize] = L"0";
        if (i > 0 && !eed::handleAt(set, i - 1, pred)) continue;
        if (i < n - 1 && !eed::handleAt(set, i + 1, succ)) continue;
        ads_name ent;
        if (!ZUB_CHECK(acedSSName(set, i, ent) == RTNORM)) continue;
        // Without forced appending, an entry whose name starts with the same letter is rewritten,
        // so the element moves from its former list of that kind to this one.
        eed::writeListEntry(ent, name, pred, succ, false);
    }
    return RTNORM;
}

int insert_obj_in_ll(const ACHAR* name, const ads_name set, const ads_name reference, int mode) {
    return insertIntoList(name, set, reference, mode, Insertion::kList);
}

// The set may hold elements that already belong to other Q lists; they keep those entries and get
// a further one.
int insert_obj_in_ll_Q(const ACHAR* name, const ads_name set, const ads_name anchor, int mode) {
    if (is_in_ll(name, anchor) != RTNORM) return RTERROR;
    return insertIntoList(name, set, anchor, mode, Insertion::kQList);
}

int mod_pred(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle) {
    return modifyLink(name, handle, newHandle, 0);
}

int mod_succ(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle) {
    return modifyLink(name, handle, newHandle, 1);
}

// Joins the two neighbours first and cuts the element's own entry last, because that entry is the
// source of both handles. For P, E, S without E, S gets P as predecessor and P gets S as
// successor. If E was first, S takes over its empty predecessor and becomes the new first element.
// An element that no longer exists counts as removed.
int delete_obj_from_ll(const ACHAR* name, const ads_name ent) {
    if (existing_enti(ent) != RTNORM) return RTNORM;
    ACHAR pred[kTextSize] = {}, succ[kTextSize] = {};
    if (get_pred_succ(name, ent, pred, succ) != RTNORM) return RTERROR;
    if (!isNoHandle(succ) && mod_pred(name, succ, pred) != RTNORM) return RTERROR;
    if (!isNoHandle(pred) && mod_succ(name, pred, succ) != RTNORM) return RTERROR;
    RbChain chain(My_entgetx(ent));
    if (ZUB_CHECK(chain) && ZUB_CHECK(remove_ll_entry(chain.get(), name) == RTNORM))
        ZUB_CHECK(My_entmod(chain.get()) == RTNORM);
    return RTNORM;
}

// Only the first element of a wall list hands its Q membership on. A reference with a predecessor
// is a success without change; one without a wall or Q list is an error.
int umlagerung_Q(const ads_name newElement, const ads_name reference) {
    ACHAR wallList[kTextSize] = {}, qList[kTextSize] = {}, pred[kTextSize] = {}, succ[kTextSize] = {};
    if (get_lname(reference, L"W", wallList) != RTNORM) return RTERROR;
    if (get_pred_succ(wallList, reference, pred, succ) != RTNORM) return RTERROR;
    if (!isNoHandle(pred)) return RTNORM;
    if (get_lname(reference, L"Q", qList) != RTNORM) return RTERROR;
    move_Q_membership(qList, reference, newElement);
    return RTNORM;
}

// Puts the new element at the reference's place in the Q list. It finds the position, remembers a
// neighbour as anchor, removes the reference and inserts the new element beside the anchor. This
// relies on get_listelements filling the set in list order.
int move_Q_membership(const ACHAR* qName, const ads_name reference, const ads_name newElement) {
    ScopedSet members;
    if (!ZUB_CHECK(members.ok()) || get_listelements(qName, reference, members.get()) != RTNORM) return RTNORM;
    Adesk::Int32 n = 0;
    My_sslength(members.get(), &n);
    Adesk::Int32 position = -1;
    for (Adesk::Int32 i = 0; i < n && position < 0; ++i) {
        ads_name member;
        if (acedSSName(members.get(), i, member) == RTNORM && compare_entity(member, reference) == 0) position = i;
    }
    if (position < 0) return RTERROR;
    // Without a second member there is no anchor to insert beside, so a new entry without
    // neighbours is written directly.
    if (n == 1) {
        // The only member: the entry itself passes to the new element.
        if (delete_obj_from_ll(qName, reference) != RTNORM) return RTERROR;
        acdbRegApp(eed::kApp);
        return eed::writeListEntry(newElement, qName, eed::kNoHandle, eed::kNoHandle, true);
    }
    ads_name anchor;
    // The anchor is chosen while the reference is still a member. In A, B, C, replacing A takes B
    // and inserts before it (mode 1); replacing C takes B and inserts after it (mode 0).
    if (!ZUB_CHECK(acedSSName(members.get(), position == 0 ? 1 : position - 1, anchor) == RTNORM)) return RTERROR;
    if (delete_obj_from_ll(qName, reference) != RTNORM) return RTERROR;
    ScopedSet inserted(newElement);
    if (!ZUB_CHECK(inserted.ok())) return RTERROR;
    return insert_obj_in_ll_Q(qName, inserted.get(), anchor, position == 0 ? 1 : 0);
}

// Takes an element out of its Q, wall and room lists, in this order. The Q membership goes first
// because its heir is the successor in the wall list, and that link is lost once the wall entry is
// cut. An element with a Q entry but no wall successor gives RTERROR before anything is changed.
int del_linked_lists(const ads_name ent) {
    ACHAR qList[kTextSize] = {}, wallList[kTextSize] = {}, roomList[kTextSize] = {};
    const bool hasWall = get_lname(ent, L"W", wallList) == RTNORM;
    if (get_lname(ent, L"Q", qList) == RTNORM) {
        ACHAR pred[kTextSize] = {}, succ[kTextSize] = {};
        ads_name successor;
        if (!hasWall || get_pred_succ(wallList, ent, pred, succ) != RTNORM || My_handent(succ, successor) != RTNORM ||
            umlagerung_Q(successor, ent) != RTNORM)
            return RTERROR;
    }
    if (hasWall && delete_obj_from_ll(wallList, ent) != RTNORM) return RTERROR;
    if (get_lname(ent, L"R", roomList) == RTNORM && delete_obj_from_ll(roomList, ent) != RTNORM) return RTERROR;
    return RTNORM;
}
