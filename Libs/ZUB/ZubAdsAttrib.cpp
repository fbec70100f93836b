/*
 * Fills a caller's table of typed entries from the attributes of a block reference and hands
 * single values out again by tag. The reader walks the entities behind the reference, finds the
 * entry for each tag and converts the text to the entry's type. It only sets the found and valid
 * flags and does not clear them, so the caller has to zero them before reading.
 */
#include "ZubAdsAttrib.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "PDB_Error.h"
#include "ZubAdsResbuf.h"
#include "ZubAtof.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

constexpr std::size_t kReportedTextLength = 13;

using Chain = zub::detail::ScopedChain;

// Entries with a null tag are skipped. When a tag occurs twice in the table, only the first entry
// is filled and read.
att* findEntry(const ACHAR* tag, att* table, int n) {
    for (int i = 0; i < n; ++i)
        if (table[i].tag != nullptr && std::wcscmp(table[i].tag, tag) == 0) return &table[i];
    return nullptr;
}

// An empty text passes as well, since both lengths are 0. A text of "-5" passes for a real but not
// for a short, whose set has no minus sign.
bool consistsOf(const ACHAR* text, const ACHAR* allowed) {
    return std::wcsspn(text, allowed) == std::wcslen(text);
}

void storeText(att& entry, const ACHAR* text) {
    entry.found = 1;
    switch (entry.type) {
    case RTREAL:
        if (consistsOf(text, L"0123456789.- ")) {
            entry.valid = 1;
            entry.value.rreal = ZUB_atof(text);
        }
        break;
    case RTSHORT:
        if (consistsOf(text, L"0123456789 ")) {
            entry.valid = 1;
            entry.value.rint = static_cast<short>(std::wcstol(text, nullptr, 10));
        }
        break;
    case RTSTR: {
        ZUB_CHECK(std::wcslen(text) < kReportedTextLength);
        // The length is held between 0 and 15 to leave room for the terminator. With maxlen 5,
        // "ABCDEFG" is cut to "ABCDE"; with maxlen 40, 15 characters are kept; a negative maxlen
        // gives an empty text.
        const std::size_t keep = std::min<std::size_t>(std::max<short>(entry.maxlen, 0), kAttTextSize - 1);
        std::wcsncpy(entry.value.rstring, text, keep);
        entry.value.rstring[std::min(keep, std::wcslen(text))] = 0;
        break;
    }
    default:
        break;
    }
}

}  // namespace

// The flags of the entry are not consulted, so the value is copied even when no attribute was read
// into it.
int assign_att_val(const ACHAR* tag, const att* table, int n, void* out) {
    if (tag == nullptr || table == nullptr || out == nullptr) return RTERROR;
    const att* entry = findEntry(tag, const_cast<att*>(table), n);
    if (entry == nullptr) return RTERROR;
    switch (entry->type) {
    case RTREAL:
        *static_cast<double*>(out) = entry->value.rreal;
        return RTNORM;
    case RTSHORT:
        *static_cast<short*>(out) = entry->value.rint;
        return RTNORM;
    case RTSTR:
        std::wcscpy(static_cast<ACHAR*>(out), entry->value.rstring);
        return RTNORM;
    default:
        return RTERROR;
    }
}

int read_att_values(const ads_name insert, att* table, int n) {
    {
        Chain reference(acdbEntGet(insert));
        // Group 66 marks a reference that is followed by attributes; without it the next entity
        // would be an unrelated one.
        if (skip(reference.get(), 66) == nullptr) return RTERROR;
    }
    ads_name current = {insert[0], insert[1]};
    for (;;) {
        ads_name next;
        if (acdbEntNext(current, next) != RTNORM) return RTNORM;
        Chain data(acdbEntGet(next));
        const resbuf* type = skip(data.get(), 0);
        // The attributes of a reference end with a SEQEND entity, which stops the walk here.
        if (type == nullptr || type->resval.rstring == nullptr || std::wcscmp(type->resval.rstring, L"ATTRIB") != 0)
            return RTNORM;
        const resbuf* tag = skip(data.get(), 2);
        const resbuf* text = skip(data.get(), 1);
        if (tag != nullptr && tag->resval.rstring != nullptr && std::wcscmp(tag->resval.rstring, L"FILLER") != 0 &&
            text != nullptr && text->resval.rstring != nullptr)
            if (att* entry = findEntry(tag->resval.rstring, table, n)) storeText(*entry, text->resval.rstring);
        current[0] = next[0];
        current[1] = next[1];
    }
}
