// Walking a list: its ends, its elements in order, the neighbours in a closed ring and the
// direction of an element in its room list.
#include <cmath>
#include <cwchar>
#include <set>
#include <string>

#include "EedEntityHelpers.h"
#include "EedListItems.h"
#include "EedLists.h"
#include "MyElementCompare.h"
#include "MyPointHelpers.h"
#include "ZubAdsHandle.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"

namespace {

using eed::isNoHandle;
using eed::kTextSize;

// Back follows the predecessor handles of the entries, forth the successor handles.
enum class Direction { kBack, kForth };

// Steps along the list from the entity; `visit` sees every element from the start on. A damaged
// chain that comes back to an element already passed ends the walk with the message.
template <class Visit>
int walk(const ads_name ent, const ACHAR* name, Direction direction, ads_name end, Visit visit) {
    // The walk moves a copy of its own, and the caller's end is written only once an element
    // without a further neighbour is reached.
    ads_name current;
    copy_entity(ent, current);
    std::set<std::wstring> passed;
    ACHAR own[kTextSize] = {};
    // The start's own handle goes in first, so a chain A, B, A is stopped on its return to A
    // instead of visiting A twice.
    if (get_handle(current, own) == RTNORM) passed.insert(own);
    for (;;) {
        ACHAR pred[kTextSize] = {}, succ[kTextSize] = {};
        if (get_pred_succ(name, current, pred, succ) != RTNORM) return RTERROR;
        // The visit comes before the test for the end, so the last element is seen too. A visit
        // that gives false ends the walk with RTERROR.
        if (!visit(current)) return RTERROR;
        const ACHAR* next = direction == Direction::kBack ? pred : succ;
        if (isNoHandle(next)) {
            copy_entity(current, end);
            return RTNORM;
        }
        // Every step must add a new handle to the set, which is what guarantees that the loop ends
        // on a damaged chain.
        if (!passed.insert(next).second) {
            acutPrintf(L"\nError in EED-list %s", name);
            return RTERROR;
        }
        if (My_handent(next, current) != RTNORM) return RTERROR;
    }
}

bool passBy(const ads_name) { return true; }

double planDistance(const ads_point a, const ads_point b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The other end of the ring's list when it touches the element: its handle.
int ringEnd(const ACHAR* name, const ads_name ent, Direction direction, ACHAR* handle) {
    // Forth leads to the last element, the ring's predecessor of the first one; back leads to the
    // first, the successor of the last.
    ads_name end;
    const int status = direction == Direction::kForth ? goto_end_of_list(ent, end, name)
                                                        : goto_begin_of_list(ent, end, name);
    if (status != RTNORM) return status;
    if (same_point(ent, end) != 0) return RTERROR;
    return existing_enti(end) == RTNORM ? get_handle(end, handle) : RTNORM;
}

}  // namespace

int goto_begin_of_list(const ads_name ent, ads_name first, const ACHAR* name) {
    return walk(ent, name, Direction::kBack, first, passBy);
}

int goto_end_of_list(const ads_name ent, ads_name last, const ACHAR* name) {
    return walk(ent, name, Direction::kForth, last, passBy);
}

int get_listelements(const ACHAR* name, const ads_name ent, ads_name set) {
    ads_name first, last;
    // Going back to the beginning first makes the order independent of the element the caller
    // passes.
    if (goto_begin_of_list(ent, first, name) != RTNORM) return RTERROR;
    // The walk needs a place for the end it finds; only the visits matter here. When adding fails
    // midway, the elements added before stay in the set.
    return walk(first, name, Direction::kForth, last, [&](const ads_name element) {
        ads_name result;
        return acedSSAdd(element, set, result) == RTNORM;
    });
}

int get_pred_succ_R(const ACHAR* name, const ads_name ent, ACHAR* pred, ACHAR* succ) {
    // Local buffers keep the caller's texts untouched when the entry itself cannot be read.
    ACHAR p[kTextSize] = L"", s[kTextSize] = L"";
    int status = get_pred_succ(name, ent, p, s);
    if (status != RTNORM) return status;
    // Only a "0" is replaced. In a list A, B, C the predecessor of A is found by walking forth to
    // C, the successor of C by walking back to A.
    if (!isNoHandle(p)) std::wcscpy(pred, p);
    else if ((status = ringEnd(name, ent, Direction::kForth, pred)) != RTNORM) return status;
    if (!isNoHandle(s)) std::wcscpy(succ, s);
    else if ((status = ringEnd(name, ent, Direction::kBack, succ)) != RTNORM) return status;
    return status;
}

int switch_before(const ads_name ent) {
    ads_point start, end;
    ACHAR roomList[kTextSize] = {}, pred[kTextSize] = {}, succ[kTextSize] = {};
    if (get_ApEp(ent, start, end) != RTNORM || get_lname(ent, L"R", roomList) != RTNORM ||
        get_pred_succ(roomList, ent, pred, succ) != RTNORM)
        return 0;
    ads_name neighbour;
    ads_point nStart, nEnd;
    // The predecessor decides when there is one; the successor is consulted only when the
    // predecessor's handle gives no entity.
    if (My_handent(pred, neighbour) == RTNORM) {
        if (get_ApEp(neighbour, nStart, nEnd) != RTNORM) return 0;
        if (compare_point(start, nEnd) == 0) return 0;
        // Distances decide because the ends need not meet exactly. An element from (0,0) to (5,0)
        // after a predecessor ending at (5,0) has 0 against 5, so the result is 1; a tie also
        // gives 1.
        return planDistance(end, nEnd) <= planDistance(start, nEnd) ? 1 : 0;
    }
    if (My_handent(succ, neighbour) != RTNORM || get_ApEp(neighbour, nStart, nEnd) != RTNORM) return 0;
    if (compare_point(end, nStart) == 0) return 0;
    // The mirrored test: with the same element and a successor starting at (0,0), the near end is
    // 0 away and the far end 5, so the result is 1.
    return planDistance(start, nStart) <= planDistance(end, nStart) ? 1 : 0;
}
