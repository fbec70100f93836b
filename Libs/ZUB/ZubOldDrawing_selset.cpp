// The selection set stored in the library between two commands, and the (point, real) list.
#include <cstdlib>

#include "ZubOldDrawing.h"
#include "acedss.h"
#include "detail/ZubCheck.h"

namespace {

// The stored set: its name and whether it holds a valid copy. It is not freed at the end of the
// process: the host's own sets are gone by then, and the host frees every set of the session.
struct StoredSet {
    ads_name name = {0, 0};
    int valid = 0;

    void clear() {
        Adesk::Int32 length = 0;
        if ((name[0] != 0 || name[1] != 0) && acedSSLength(name, &length) == RTNORM) acedSSFree(name);
        name[0] = name[1] = 0;
        valid = 0;
    }
};
StoredSet stored;

bool isZero(const ads_name set) { return set[0] == 0 && set[1] == 0; }

// Copies the members of the source into a new set `target`, in order; false when a step fails
// (reported).
bool copyMembers(const ads_name source, Adesk::Int32 length, ads_name target) {
    if (!ZUB_CHECK(acedSSAdd(nullptr, nullptr, target) == RTNORM)) return false;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(source, i, member) == RTNORM)) return false;
        if (!ZUB_CHECK(acedSSMemb(member, source) == RTNORM)) return false;
        acedSSAdd(member, target, target);
    }
    return true;
}

}  // namespace

int ZUB_SetSelectionSet(const ads_name set) {
    stored.clear();
    Adesk::Int32 length = 0;
    if (set == nullptr || isZero(set) || acedSSLength(set, &length) != RTNORM || length == 0) return 0;
    if (!copyMembers(set, length, stored.name)) {
        stored.clear();
        return 0;
    }
    stored.valid = 1;
    return 1;
}

int ZUB_GetSelectionSet(ads_name set) {
    Adesk::Int32 length = 0;
    if (set != nullptr && !isZero(set) && acedSSLength(set, &length) == RTNORM) acedSSFree(set);
    if (set != nullptr) set[0] = set[1] = 0;
    if (set == nullptr || !stored.valid || acedSSLength(stored.name, &length) != RTNORM || length == 0) return 0;
    if (!copyMembers(stored.name, length, set)) {
        acedSSFree(set);
        set[0] = set[1] = 0;
        return 0;
    }
    return 1;
}

int ZubPointRealAppend(ZubPointRealNode** list, const ads_point point, double value) {
    auto* node = static_cast<ZubPointRealNode*>(std::calloc(1, sizeof(ZubPointRealNode)));
    if (node == nullptr) return 0;
    for (int i = 0; i < 3; ++i) node->point[i] = point[i];
    node->value = value;
    while (*list != nullptr) list = &(*list)->next;
    *list = node;
    return 1;
}

void ZubPointRealRemoveLast(ZubPointRealNode** list) {
    if (*list == nullptr) return;
    while ((*list)->next != nullptr) list = &(*list)->next;
    std::free(*list);
    *list = nullptr;
}

ZubPointRealNode* ZubPointRealBefore(ZubPointRealNode* list, const ZubPointRealNode* node) {
    for (; list != nullptr && list != node; list = list->next)
        if (list->next == node) return list;
    return nullptr;
}

void ZubPointRealFree(ZubPointRealNode** list) {
    while (*list != nullptr) {
        ZubPointRealNode* next = (*list)->next;
        std::free(*list);
        *list = next;
    }
}
