/*
 * Appends copies of handle texts to a singly linked list and frees it again; the calloc of the
 * append pairs with the std::free of the release.
 */
#include "MyHandleList.h"

#include <cstdlib>
#include <cwchar>

#include "detail/ZubCheck.h"

int app_HANLIST(hanlist** list, const ACHAR* handle) {
    if (!ZUB_CHECK(handle != nullptr && std::wcslen(handle) < kHanlistTextSize)) return RTERROR;
    auto* record = static_cast<hanlist*>(std::calloc(1, sizeof(hanlist)));
    if (!ZUB_CHECK(record != nullptr)) return RTERROR;
    std::wcscpy(record->handle, handle);
    // Walking over links instead of records makes the empty list no special case.
    hanlist** tail = list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
    return RTNORM;
}

void free_HANLIST(hanlist** list) {
    while (*list != nullptr) {
        // Must be read before the record is freed.
        hanlist* next = (*list)->next;
        std::free(*list);
        *list = next;
    }
}
