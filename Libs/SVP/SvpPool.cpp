/*
 * Keeps up to ten lists of 3D points in one pool for the whole process and hands them out by
 * number. SVP_Anfang must come first, then SVP_Anf_Knl reserves a list, and the number it stores
 * is the handle for the other calls until SVP_End_Knl or SVP_Ende frees it. Those calls look the
 * handle up through listOf, which refuses unknown or freed ones. They return 1 on success and 0 on
 * failure.
 */
#include "SvpPool.h"

#include <cstdlib>

#include "GmtVector.h"
#include "detail/ZubCheck.h"

namespace {

constexpr int kLists = 10;
constexpr short kDefaultCapacity = 100;

struct PointList {
    bool inUse = false;
    // For a list in use, 0 <= count <= capacity holds, and count is also the row the next new
    // point goes to.
    short count = 0;
    short capacity = 0;
    double (*points)[3] = nullptr;
};

struct Pool {
    bool started = false;
    PointList lists[kLists];
};

Pool& pool() {
    static Pool state;
    return state;
}

void release(PointList& list) {
    std::free(list.points);
    // Assigning a fresh PointList also clears inUse, so the old handle is refused until the slot
    // is given out again.
    list = PointList{};
}

// The list of a valid handle, else null after a report of the first check that fails.
PointList* listOf(short handle) {
    if (!ZUB_CHECK(pool().started)) return nullptr;
    // Must precede the lookup below, which indexes the array with the handle.
    if (!ZUB_CHECK(handle >= 0 && handle < kLists)) return nullptr;
    PointList& list = pool().lists[handle];
    if (!ZUB_CHECK(list.inUse)) return nullptr;
    return &list;
}

}  // namespace

int SVP_Anfang(void) {
    auto& state = pool();
    // A repeated start succeeds and leaves existing lists as they are.
    if (state.started) return 1;
    for (auto& list : state.lists) list.count = 0;
    state.started = true;
    return 1;
}

int SVP_Ende(void) {
    auto& state = pool();
    if (!ZUB_CHECK(state.started)) return 0;
    for (int handle = kLists - 1; handle >= 0; --handle)
        if (state.lists[handle].inUse) release(state.lists[handle]);
    state.started = false;
    return 1;
}

int SVP_Anf_Knl(short capacity, short* handle) {
    auto& state = pool();
    if (!ZUB_CHECK(state.started)) return 0;
    // The lowest free slot wins: with 0, 1 and 2 in use, ending 1 makes the next list 1 again.
    int free = 0;
    while (free < kLists && state.lists[free].inUse) ++free;
    if (!ZUB_CHECK(free < kLists)) return 0;
    const short size = capacity < 1 ? kDefaultCapacity : capacity;
    // Zeroed rows matter for SVP_Fertig, which can make rows readable that were never written.
    auto* storage = static_cast<double(*)[3]>(std::calloc(static_cast<std::size_t>(size), sizeof(double[3])));
    // Without storage the list stays free, so that no later call writes through it.
    if (!ZUB_CHECK(storage != nullptr)) return 0;
    PointList& list = state.lists[free];
    list.inUse = true;
    list.count = 0;
    list.capacity = size;
    list.points = storage;
    *handle = static_cast<short>(free);
    return 1;
}

int SVP_End_Knl(short handle) {
    PointList* list = listOf(handle);
    if (list == nullptr) return 0;
    release(*list);
    return 1;
}

int SVP_Hinzu(short handle, const double point[3], short* index) {
    PointList* list = listOf(handle);
    if (list == nullptr) return 0;
    // The search comes before the capacity check, so a point already present gets its index even
    // from a full list. With several matches the lowest index counts.
    for (short i = 0; i < list->count; ++i) {
        if (S_Vergl(list->points[i], point)) {
            *index = i;
            return 1;
        }
    }
    if (!ZUB_CHECK(list->count < list->capacity)) return 0;
    for (int k = 0; k < 3; ++k) list->points[list->count][k] = point[k];
    *index = list->count++;
    return 1;
}

int SVP_Leere(short handle) {
    PointList* list = listOf(handle);
    if (list == nullptr) return 0;
    // Storage, capacity and old coordinates stay; only the count drops.
    list->count = 0;
    return 1;
}

int SVP_Platz(short handle) {
    PointList* list = listOf(handle);
    // An invalid handle also gives 0, the same as a full list.
    return (list != nullptr && list->count < list->capacity) ? 1 : 0;
}

int SVP_Quant(short handle, short* count) {
    PointList* list = listOf(handle);
    if (list == nullptr) return 0;
    *count = list->count;
    return 1;
}

int SVP_Read(short handle, short index, double point[3]) {
    PointList* list = listOf(handle);
    if (list == nullptr || !ZUB_CHECK(index >= 0 && index < list->count)) return 0;
    for (int k = 0; k < 3; ++k) point[k] = list->points[index][k];
    return 1;
}

int SVP_Write(short handle, short index, const double point[3]) {
    PointList* list = listOf(handle);
    // Only existing points can be replaced, and no search for equals is made, so duplicates can
    // arise here.
    if (list == nullptr || !ZUB_CHECK(index >= 0 && index < list->count)) return 0;
    for (int k = 0; k < 3; ++k) list->points[index][k] = point[k];
    return 1;
}

int SVP_Fertig(short handle, short count) {
    PointList* list = listOf(handle);
    if (list == nullptr || !ZUB_CHECK(count >= 0 && count <= list->capacity)) return 0;
    // Raising the count exposes rows as they stand: zeros, or coordinates left from before
    // SVP_Leere.
    list->count = count;
    return 1;
}
