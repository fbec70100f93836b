/*
 * Builds, edits and frees singly linked lists whose records come from std::calloc and whose blocks
 * go back through std::free. Adding follows a fixed order: allocate and fill a record, then link
 * it at the head or the tail, so a failed allocation leaves the caller's list unchanged. The
 * linking helpers take the address of a link, so an empty list needs no special case. String lists
 * have their own release path because a record there owns a second block, its text; the other
 * lists share one template.
 */
#include "PbStructLists.h"

#include <cstdlib>
#include <cwchar>

#include "ZubAdsString.h"
#include "ZubDxfCreate.h"
#include "detail/ZubCheck.h"

namespace {

// The zeroed memory makes next null from the start; appendRecord relies on this to leave the list
// terminated.
template <class Record>
Record* newRecord() {
    return static_cast<Record*>(std::calloc(1, sizeof(Record)));
}

// Walks links, not records, and stops at the address of the null link, which is the caller's head
// when the list is empty. The walk covers the whole list on each call, whereas pushFront takes
// constant time.
template <class Record>
void appendRecord(Record** list, Record* record) {
    while (*list != nullptr) list = &(*list)->next;
    *list = record;
}

template <class Record>
void pushFront(Record** list, Record* record) {
    // The old head goes into the record before the head is overwritten; otherwise the rest of the
    // list would be lost.
    record->next = *list;
    *list = record;
}

// Frees every record of a list whose records hold no text of their own.
template <class Record>
int releasePlain(Record** list) {
    while (*list != nullptr) {
        // Read before the free, because next lies inside the block being freed.
        Record* next = (*list)->next;
        std::free(*list);
        *list = next;
    }
    return RTNORM;
}

// A string record holding the copy; RTERROR when either allocation fails.
LISTE_STRING* stringRecord(ACHAR* copy) {
    if (copy == nullptr) return nullptr;
    auto* record = newRecord<LISTE_STRING>();
    if (record == nullptr) {
        // The copy belongs to this function once passed in, so it is freed when there is no record
        // to hold it.
        std::free(copy);
        return nullptr;
    }
    record->text = copy;
    return record;
}

}  // namespace

int pb_append_liste_string(LISTE_STRING** list, const ACHAR* text) {
    LISTE_STRING* record = stringRecord(StringSave(text));
    if (record == nullptr) return RTERROR;
    appendRecord(list, record);
    return RTNORM;
}

int pb_append_liste_string_front(LISTE_STRING** list, const ACHAR* text) {
    LISTE_STRING* record = stringRecord(strsave(text));
    if (record == nullptr) return RTERROR;
    pushFront(list, record);
    return RTNORM;
}

int pb_release_liste_string(LISTE_STRING** list) {
    while (*list != nullptr) pb_del_first_liste_string(list);
    return RTNORM;
}

int pb_del_first_liste_string(LISTE_STRING** list) {
    LISTE_STRING* head = *list;
    if (head == nullptr) return RTNORM;
    *list = head->next;
    std::free(head->text);
    std::free(head);
    return RTNORM;
}

int pb_del_next_liste_string(LISTE_STRING* record) {
    if (record == nullptr || record->next == nullptr) return RTNORM;
    // The address of record->next acts as the head of the remaining list, so removing its first
    // record also closes the gap.
    return pb_del_first_liste_string(&record->next);
}

int pb_insert_liste_string(LISTE_STRING* record, LISTE_STRING* second) {
    if (record == nullptr || second == nullptr || record->next == nullptr) return RTNORM;
    LISTE_STRING* last = second;
    while (last->next != nullptr) last = last->next;
    // With A followed by B and a second list X, Y, the result is A, X, Y, B. The tail is joined to
    // B first, since A holds the link to B. Afterwards the second list must not be released on its
    // own.
    last->next = record->next;
    record->next = second;
    return RTNORM;
}

int pb_append_liste_points(LISTE_POINT** list, const ads_point point) {
    auto* record = newRecord<LISTE_POINT>();
    if (record == nullptr) return RTERROR;
    record->x = point[0];
    record->y = point[1];
    record->z = point[2];
    appendRecord(list, record);
    return RTNORM;
}

int pb_release_liste_point(LISTE_POINT** list) { return releasePlain(list); }

int pb_append_liste_real(LISTE_REAL** list, double value) {
    auto* record = newRecord<LISTE_REAL>();
    if (record == nullptr) return RTERROR;
    record->value = value;
    appendRecord(list, record);
    return RTNORM;
}

int pb_append_liste_real_front(LISTE_REAL** list, double value) {
    auto* record = newRecord<LISTE_REAL>();
    if (record == nullptr) return RTERROR;
    record->value = value;
    pushFront(list, record);
    return RTNORM;
}

int pb_release_liste_real(LISTE_REAL** list) { return releasePlain(list); }

int pb_append_liste_handle_front(LISTE_HANDLE** list, const ACHAR* handle) {
    // Strictly less, because wcscpy also writes the terminator.
    if (!ZUB_CHECK(handle != nullptr && std::wcslen(handle) < kPbHandleTextSize)) return RTERROR;
    auto* record = newRecord<LISTE_HANDLE>();
    if (!ZUB_CHECK(record != nullptr)) return RTERROR;
    std::wcscpy(record->text, handle);
    pushFront(list, record);
    return RTNORM;
}

int pb_release_liste_handle(LISTE_HANDLE** list) { return releasePlain(list); }

int pb_append_liste_ename_front(LISTE_ENAME** list, const ads_name name) {
    auto* record = newRecord<LISTE_ENAME>();
    if (record == nullptr) return RTERROR;
    record->name[0] = name[0];
    record->name[1] = name[1];
    pushFront(list, record);
    return RTNORM;
}

int pb_release_liste_ename(LISTE_ENAME** list) { return releasePlain(list); }

int pb_add_ename_to_list(LISTE_ENAME** list, const ads_name name) { return pb_append_liste_ename_front(list, name); }

int pb_add_string_to_list(LISTE_STRING** list, const ACHAR* text) {
    ACHAR cut[kPbHandleTextSize] = {};
    // The zeroed last place of cut terminates a longer text. A null text leaves cut empty, and an
    // empty string is passed on.
    if (text != nullptr) std::wcsncpy(cut, text, kPbHandleTextSize - 1);
    return ZUB_CHECK(pb_append_liste_string_front(list, cut) == RTNORM) ? RTNORM : RTERROR;
}

int pb_append_rb_handle_front(resbuf** chain, const ACHAR* handle) {
    ACHAR* copy = strsave(handle);
    if (copy == nullptr) return RTERROR;
    resbuf* item = acutNewRb(1005);
    if (item == nullptr) {
        // The copy passes to the item only once that exists; until then it must be freed here.
        std::free(copy);
        return RTERROR;
    }
    item->resval.rstring = copy;
    item->rbnext = *chain;
    *chain = item;
    return RTNORM;
}
