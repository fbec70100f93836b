// The text list and the list of wall elements with their list memberships.
#include <cstdlib>
#include <cwchar>

#include "EedLists.h"
#include "JtLists.h"
#include "MyEntityAccess.h"
#include "MyPointHelpers.h"
#include "MyText.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "acedprint.h"
#include "detail/ZubCheck.h"

namespace {

// The size includes the terminator, so size 18 keeps at most 17 characters. wcsncpy writes no
// terminator when it cuts a text, hence the explicit one.
void copyText(ACHAR* target, int size, const ACHAR* text) {
    std::wcsncpy(target, text, static_cast<std::size_t>(size - 1));
    target[size - 1] = L'\0';
}

void outOfMemory() { PDB_Error(0, L"Out of memory"); }

// malloc leaves the memory undefined, so layer and data must be null before anything can fail;
// freeRecord may then be called on a half-filled record. The names and handles get the values that
// mean no membership. The two points are not set here.
void initRecord(WLIST* record) {
    record->next = nullptr;
    record->type = 0;
    record->data = nullptr;
    record->entity[0] = record->entity[1] = 0;
    copyText(record->handle, 20, L"0");
    record->bulge = 0.0;
    record->layer = nullptr;
    for (ACHAR* name : {record->wName, record->rName, record->qName}) copyText(name, 20, L"X");
    for (ACHAR* handle : {record->wPred, record->wSucc, record->rPred, record->rSucc, record->qPred, record->qSucc})
        copyText(handle, 18, L"0");
}

// The record's next is not followed or repaired, so a caller must unlink the record or save its
// successor first.
void freeRecord(WLIST* record) {
    std::free(record->layer);
    if (record->data != nullptr) acutRelRb(record->data);
    std::free(record);
}

// Walks the list from its head; a walk that comes back to the head is reported and ends.
template <class Visit>
void walk(WLIST* list, Visit visit) {
    for (WLIST* at = list; at != nullptr; at = at->next) {
        if (!visit(at)) return;
        // The test comes after the visit, so in a ring a, b, a both records are visited once
        // before the walk ends.
        if (!ZUB_CHECK(at->next != list)) return;
    }
}

// Compares entity names, not record addresses, so a record from another list can be used to look
// up its entity. The visitor stops the walk at the first match; an empty list gives null.
WLIST* findEntity(WLIST* list, const ads_name entity) {
    WLIST* found = nullptr;
    walk(list, [&](WLIST* at) {
        if (entcmp(at->entity, entity) == 0) found = at;
        return found == nullptr;
    });
    return found;
}

// The membership of one kind: name into the name field, neighbours into the two handle fields.
void readMembership(const resbuf* data, const ACHAR* kind, ACHAR* name, ACHAR* pred, ACHAR* succ) {
    ACHAR listName[20] = {};
    // Without a list of this kind the fields keep the "X" and "0" from initRecord.
    if (get_lname_ptr(data, kind, listName) != RTNORM) return;
    copyText(name, 20, listName);
    ACHAR before[20] = L"0", after[20] = L"0";
    // The name is already stored at this point. If the neighbours cannot be read, the record still
    // shows its membership, with "0" for both.
    if (ZUB_CHECK(get_pred_succ_ptr(listName, data, before, after) == RTNORM)) {
        copyText(pred, 18, before);
        copyText(succ, 18, after);
    }
}

// A record of the entity, not linked; null after a report when it cannot be made.
WLIST* makeRecord(const ads_name entity) {
    auto* record = static_cast<WLIST*>(std::malloc(sizeof(WLIST)));
    if (!ZUB_CHECK(record != nullptr)) {
        outOfMemory();
        return nullptr;
    }
    initRecord(record);
    // A missing chain is the only failure after the allocation that gives up the record. The reads
    // below are each reported when they fail, and the record is returned all the same.
    record->data = My_entgetx(entity);
    if (record->data == nullptr) {
        freeRecord(record);
        return nullptr;
    }
    record->entity[0] = entity[0];
    record->entity[1] = entity[1];
    // A borrowed view of the chain; the record stays its owner.
    const resbuf* data = record->data;
    ACHAR handle[20] = L"0";
    if (ZUB_CHECK(get_handle_ptr(data, handle) == RTNORM)) copyText(record->handle, 20, handle);
    ZUB_CHECK(get_layer_ptr(data, &record->layer) == RTNORM);
    int type = 0;
    if (ZUB_CHECK(get_Etyp_ptr(data, &type) == RTNORM)) record->type = type;
    ZUB_CHECK(get_ApEp_ptr(data, record->start, record->end) == RTNORM);
    // Other types keep the bulge of 0.0 from initRecord.
    if (record->type == EED_POLYLINE) ZUB_CHECK(get_first_bulge_ptr(data, &record->bulge) == RTNORM);
    readMembership(data, L"W", record->wName, record->wPred, record->wSucc);
    readMembership(data, L"R", record->rName, record->rPred, record->rSucc);
    readMembership(data, L"Q", record->qName, record->qPred, record->qSucc);
    return record;
}

}  // namespace

// The walk does two jobs: it compares the texts when duplicates are not wanted, and it leaves tail
// at the null link where the new record belongs. An empty list needs no special case, because tail
// then is the caller's own pointer.
void app_STRLIST(STRLIST** list, const ACHAR* text, int duplicates) {
    STRLIST** tail = list;
    for (; *tail != nullptr; tail = &(*tail)->next)
        if (!duplicates && std::wcscmp((*tail)->text, text) == 0) return;
    auto* record = static_cast<STRLIST*>(std::malloc(sizeof(STRLIST)));
    ACHAR* copy = record != nullptr ? Mystrsave(text) : nullptr;
    // One test covers both allocations, since copy is also null when the record could not be made.
    // Freeing a null record does nothing.
    if (!ZUB_CHECK(copy != nullptr)) {
        std::free(record);
        outOfMemory();
        return;
    }
    record->next = nullptr;
    record->text = copy;
    *tail = record;
}

void free_STRLIST(STRLIST** list) {
    while (*list != nullptr) {
        STRLIST* next = (*list)->next;
        std::free((*list)->text);
        std::free(*list);
        *list = next;
    }
}

void print_STRLIST(const STRLIST* list) {
    for (; list != nullptr; list = list->next) acutPrintf(L"\nString = '%s'", list->text);
}

// An entity is listed once: a second call finds its record and leaves the list as it is, without
// refreshing the data. The list also stays unchanged when makeRecord fails.
int app_WLIST(WLIST** list, const ads_name entity) {
    if (findEntity(*list, entity) != nullptr) return RTNORM;
    WLIST* record = makeRecord(entity);
    if (record == nullptr) return RTERROR;
    WLIST** tail = list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
    return RTNORM;
}

void free_WLIST(WLIST** list) {
    while (*list != nullptr) {
        WLIST* next = (*list)->next;
        freeRecord(*list);
        *list = next;
    }
}

void app_WLISTNODE(WLISTNODE** list, WLIST* wallList) {
    auto* record = static_cast<WLISTNODE*>(std::malloc(sizeof(WLISTNODE)));
    if (record == nullptr) {
        outOfMemory();
        return;
    }
    record->next = nullptr;
    // The node now owns the wall list and free_WLISTNODE frees it, so the caller must not free it
    // separately.
    record->list = wallList;
    WLISTNODE** tail = list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
}

void free_WLISTNODE(WLISTNODE** list) {
    while (*list != nullptr) {
        WLISTNODE* next = (*list)->next;
        // The wall list has to go before its node, which holds the only pointer used to reach it
        // here.
        free_WLIST(&(*list)->list);
        std::free(*list);
        *list = next;
    }
}

// With the list a, b, c, deleting b leaves the record pointer at a. Deleting a next moves both the
// list and the record pointer to c.
void del_WLIST_record(WLIST** list, WLIST** record) {
    if (list == nullptr || *list == nullptr || record == nullptr || *record == nullptr) return;
    WLIST* doomed = *record;
    WLIST* before = vorg_WLIST(*list, doomed);
    // vorg_WLIST gives null both for the first record and for one that is not listed; comparing
    // with the head tells them apart.
    if (before == nullptr && *list != doomed) return;  // not in the list
    if (before == nullptr) {
        *list = doomed->next;
        *record = doomed->next;
    } else {
        before->next = doomed->next;
        *record = before;
    }
    freeRecord(doomed);
}

// Neighbours are found by record address, unlike findEntity, so a different record of the same
// entity does not match.
WLIST* vorg_WLIST(WLIST* list, const WLIST* record) {
    if (list == nullptr || record == nullptr || list == record) return nullptr;
    for (WLIST* at = list; at->next != nullptr; at = at->next)
        if (at->next == record) return at;
    return nullptr;
}

// Only the first record needs the ring rule: its predecessor is the last record, which is the
// record itself in a list of one.
WLIST* vorg_WLIST_R(WLIST* list, const WLIST* record) {
    if (list == nullptr || record == nullptr) return nullptr;
    if (list != record) return vorg_WLIST(list, record);
    WLIST* last = list;
    while (last->next != nullptr) last = last->next;
    return last;
}

// Null has two meanings here: the record is the last one, or it is not in the list.
WLIST* nachf_WLIST(WLIST* list, const WLIST* record) {
    if (list == nullptr || record == nullptr) return nullptr;
    for (WLIST* at = list; at != nullptr; at = at->next)
        if (at == record) return at->next;
    return nullptr;
}

WLIST* nachf_WLIST_R(WLIST* list, const WLIST* record) {
    if (list == nullptr || record == nullptr) return nullptr;
    for (WLIST* at = list; at != nullptr; at = at->next)
        if (at == record) return at->next != nullptr ? at->next : list;
    return nullptr;
}

// The list is passed by value because a record placed after another cannot become the head.
int insert_WLIST(WLIST* list, const ads_name after, const ads_name entity) {
    if (!ZUB_CHECK(list != nullptr && existing_enti(entity) == RTNORM)) return RTERROR;
    WLIST* made = nullptr;
    // The record is built in a list of its own, so the duplicate test of app_WLIST does not look
    // at the caller's list.
    if (!ZUB_CHECK(app_WLIST(&made, entity) == RTNORM)) return RTERROR;
    WLIST* anchor = findEntity(list, after);
    if (anchor == nullptr) {
        // The new record has not been linked yet, so it must be freed here.
        free_WLIST(&made);
        return RTNORM;
    }
    made->next = anchor->next;
    anchor->next = made;
    return RTNORM;
}

int ssmemb_WLIST(WLIST* list, const WLIST* record) {
    if (record == nullptr) return RTERROR;
    return findEntity(list, record->entity) != nullptr ? RTNORM : RTERROR;
}

// The count includes records whose entity no longer exists; those keep their old points.
int update_WLIST_pts(WLIST* list) {
    int count = 0;
    walk(list, [&](WLIST* at) {
        ++count;
        if (existing_enti(at->entity) == RTNORM) get_ApEp(at->entity, at->start, at->end);
        return true;
    });
    return count;
}

int pcmp_WLIST(const WLIST* record, const ads_point point) {
    if (!ZUB_CHECK(record != nullptr)) return RTERROR;
    return (pcmp(record->start, point) == 0 || pcmp(record->end, point) == 0) ? 0 : -1;
}
