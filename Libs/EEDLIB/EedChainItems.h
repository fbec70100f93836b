// Items of the element model's extended-data chains, for the readers and writers of its entries.
#pragma once
#include <cwchar>

#include "adsdef.h"

namespace eed {

inline constexpr const ACHAR* kApp = L"PLAVEX-ARCH";
inline constexpr const ACHAR* kNoHandle = L"0";
// Handle texts and list names are held in buffers of this size, the terminator included.
inline constexpr int kTextSize = 20;

inline bool isText(const resbuf* rb, int code, const ACHAR* text) {
    return rb != nullptr && rb->restype == code && rb->resval.rstring != nullptr &&
           std::wcscmp(rb->resval.rstring, text) == 0;
}
inline bool isOpening(const resbuf* rb) { return isText(rb, 1002, L"{"); }
inline bool isClosing(const resbuf* rb) { return isText(rb, 1002, L"}"); }
inline bool isHandle(const resbuf* rb) { return rb != nullptr && rb->restype == 1005; }
inline const ACHAR* textOf(const resbuf* rb) {
    return (rb != nullptr && rb->resval.rstring != nullptr) ? rb->resval.rstring : L"";
}

// Copies a handle text or list name into a buffer of kTextSize; false (buffer untouched) for a
// null or longer text.
inline bool copyText(const ACHAR* text, ACHAR* out) {
    if (text == nullptr || std::wcslen(text) >= static_cast<std::size_t>(kTextSize)) return false;
    std::wcscpy(out, text);
    return true;
}

inline bool isNoHandle(const ACHAR* handle) { return std::wcscmp(handle, kNoHandle) == 0; }

// The next group-1005 item after the item, other items skipped, before the record's "}"; or null.
inline resbuf* handleAfter(resbuf* item) {
    for (resbuf* rb = item != nullptr ? item->rbnext : nullptr; rb != nullptr && !isClosing(rb); rb = rb->rbnext)
        if (isHandle(rb)) return rb;
    return nullptr;
}

inline resbuf* lastItem(resbuf* chain) {
    while (chain != nullptr && chain->rbnext != nullptr) chain = chain->rbnext;
    return chain;
}

// Links `items` after the chain's end, preceded by a group -3 item when the chain has none and by
// 1001 "PLAVEX-ARCH" when it has no group-1001 item, the application registered first. The
// chain takes the items over.
void appendEntry(resbuf* chain, resbuf* items);

}  // namespace eed
