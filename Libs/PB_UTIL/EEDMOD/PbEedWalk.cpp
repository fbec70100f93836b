// Walks along the element lists with their family and cycle checks.
#include "PbEedWalk.h"

#include <cwchar>

#include "EedChainItems.h"
#include "MyEntityAccess.h"
#include "PbEedLists.h"
#include "PbIntegLists.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedss.h"
#include "detail/ZubCheck.h"

namespace {

constexpr int kUserBreak = -5002;
using eed::kTextSize;

bool isEnd(const ACHAR* handle) { return std::wcscmp(handle, L"0") == 0; }

// The family check: the neighbours in the entity's first list of the family exist, are not the
// entity and carry the same list name as their first list of the family.
int checkFamily(const ads_name ent, ACHAR family) {
    ACHAR own[kTextSize] = {}, name[kTextSize] = {}, pred[kTextSize] = {}, succ[kTextSize] = {};
    if (pb_get_handle(ent, own) != RTNORM) return RTERROR;
    if (pb_first_list_of_family(name, ent, family) != RTNORM) return RTERROR;
    if (pb_get_pred_succ(name, ent, pred, succ) != RTNORM) return RTERROR;
    for (const ACHAR* neighbour : {pred, succ}) {
        if (isEnd(neighbour)) continue;
        ads_name other;
        ACHAR otherName[kTextSize] = {};
        if (std::wcscmp(neighbour, own) == 0 || My_handent(neighbour, other) != RTNORM) return RTERROR;
        if (pb_first_list_of_family(otherName, other, family) != RTNORM || std::wcscmp(otherName, name) != 0)
            return RTERROR;
    }
    return RTNORM;
}

// The check the list name's first letter chooses; none for other letters.
int checkMember(const ads_name ent, const ACHAR* name) {
    const ACHAR family = name != nullptr ? name[0] : 0;
    if (family != L'R' && family != L'W' && family != L'Q') return RTNORM;
    return checkFamily(ent, family);
}

// Steps from the member to its predecessor (or successor) in the list: RTNORM with the next
// member, 0 at the end of the list, a failed read's status, or RTERROR for a link that names no
// entity.
constexpr int kAtEnd = 0;
int step(const ACHAR* name, const ads_name current, bool backwards, ads_name next) {
    ACHAR pred[kTextSize] = {}, succ[kTextSize] = {};
    const int read = pb_get_pred_succ(name, current, pred, succ);
    if (read != RTNORM) return read;
    const ACHAR* link = backwards ? pred : succ;
    if (isEnd(link)) return kAtEnd;
    return My_handent(link, next) == RTNORM ? RTNORM : RTERROR;
}

// Follows the links with a set of the members met; `check` decides each member.
template <class Check>
int follow(const ads_name ent, const ACHAR* name, bool backwards, ads_name result, Check check, bool breakable) {
    if (check(ent) != RTNORM) return RTERROR;
    ads_name visited;
    if (acedSSAdd(ent, nullptr, visited) != RTNORM) return RTERROR;
    ads_name current = {ent[0], ent[1]};
    int status = RTERROR;
    for (;;) {
        ads_name next;
        const int stepped = step(name, current, backwards, next);
        if (stepped == kAtEnd) {
            result[0] = current[0];
            result[1] = current[1];
            status = RTNORM;
            break;
        }
        if (stepped != RTNORM) {
            status = stepped;
            break;
        }
        if (check(next) != RTNORM || acedSSMemb(next, visited) == RTNORM || acedSSAdd(next, visited, visited) != RTNORM)
            break;
        current[0] = next[0];
        current[1] = next[1];
        if (breakable && acedUsrBrk() != 0) {
            status = kUserBreak;
            break;
        }
    }
    acedSSFree(visited);
    return status;
}

int noCheck(const ads_name) { return RTNORM; }

// Collects the members from the head on into the set; RTERROR on a broken link or a cycle.
int collect(const ACHAR* name, const ads_name ent, ads_name set) {
    ads_name current;
    const int found = pb_find_list_head(ent, current, name);
    if (found != RTNORM) return found;
    if (acedSSAdd(current, set, set) != RTNORM) return RTERROR;
    for (;;) {
        ads_name next;
        const int stepped = step(name, current, false, next);
        if (stepped == kAtEnd) return RTNORM;
        if (stepped != RTNORM) return stepped;
        if (checkMember(next, name) != RTNORM || acedSSMemb(next, set) == RTNORM) return RTERROR;
        if (acedSSAdd(next, set, set) != RTNORM) return RTERROR;
        current[0] = next[0];
        current[1] = next[1];
    }
}

}  // namespace

int pb_get_listelements(const ACHAR* name, const ads_name ent, ads_name set) {
    const int walked = collect(name, ent, set);
    if (walked != RTERROR) return walked;
    acedSSFree(set);
    acedSSAdd(nullptr, nullptr, set);
    ads_name start = {ent[0], ent[1]};
    return integ_in_lists(start, set) == RTNORM ? RTNORM : RTERROR;
}

int pb_find_list_head(const ads_name ent, ads_name head, const ACHAR* name) {
    return follow(ent, name, true, head, [name](const ads_name member) { return checkMember(member, name); }, true);
}

int pb_check_rl_neighbours(const ads_name ent) { return checkFamily(ent, L'R'); }
int pb_check_wl_neighbours(const ads_name ent) { return checkFamily(ent, L'W'); }
int pb_check_ql_neighbours(const ads_name ent) { return checkFamily(ent, L'Q'); }

int pb_get_list_head(const ads_name ent, ads_name head, const ACHAR* name) {
    return follow(ent, name, true, head, noCheck, false);
}

int pb_get_list_tail(const ads_name ent, ads_name tail, const ACHAR* name) {
    return follow(ent, name, false, tail, noCheck, false);
}

int pb_get_list_head_in_set(const ads_name set, ads_name head, const ACHAR* name) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return RTERROR;
    bool found = false;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return RTERROR;
        ACHAR pred[kTextSize] = {}, succ[kTextSize] = {};
        const int read = pb_get_pred_succ(name, member, pred, succ);
        if (read == kUserBreak) return RTERROR;
        if (read != RTNORM || !isEnd(pred)) continue;
        head[0] = member[0];
        head[1] = member[1];
        found = true;
    }
    return found ? RTNORM : RTERROR;
}
