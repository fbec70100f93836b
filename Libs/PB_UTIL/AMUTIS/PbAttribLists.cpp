// Attribute definitions and attributes read into record lists.
#include "PbAttribLists.h"

#include <cstdlib>
#include <cwchar>

#include "acedads.h"
#include "detail/ZubScopedChain.h"

namespace {

using zub::detail::ScopedChain;

// The field size comes from the array type, so a pointer does not compile here. wcsncpy writes no
// terminator when the text fills the count, hence the last place is set by hand: a field of 4
// takes "abc" from "abcde". Null gives an empty field.
template <std::size_t N>
void copyCut(ACHAR (&field)[N], const ACHAR* text) {
    std::wcsncpy(field, text != nullptr ? text : L"", N - 1);
    field[N - 1] = 0;
}

// The result points into the list and must not outlive it.
const resbuf* groupOf(const resbuf* list, int code) {
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

// Null stands for a missing group. The code has to be one whose value is a text, because the
// item's type is not checked.
const ACHAR* textOf(const resbuf* list, int code) {
    const resbuf* rb = groupOf(list, code);
    return rb != nullptr ? rb->resval.rstring : nullptr;
}

bool isType(const resbuf* list, const ACHAR* type) {
    const ACHAR* own = textOf(list, 0);
    return own != nullptr && std::wcscmp(own, type) == 0;
}

}  // namespace

struct_att* pb_append_struct_att(struct_att** list) {
    // The zeroed memory makes `next` null, which ends the list, and leaves empty texts and zero
    // flags in fields that a reader does not fill.
    auto* record = static_cast<struct_att*>(std::calloc(1, sizeof(struct_att)));
    if (record == nullptr) return nullptr;
    struct_att** tail = list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
    return record;
}

int pb_free_struct_att(struct_att** list) {
    while (*list != nullptr) {
        // The successor is read before its record is freed. The caller's pointer ends as null, so
        // the list can be filled again.
        struct_att* next = (*list)->next;
        std::free(*list);
        *list = next;
    }
    return RTNORM;
}

// Records are added behind those already in the list and stay there when RTERROR is returned, so
// the caller frees the list in either case.
int pb_read_attribs_from_block(const ACHAR* block, struct_att** list) {
    ads_name current;
    // The block's record names its first entity (-2).
    {
        ScopedChain record(acdbTblSearch(L"BLOCK", block, 0));
        if (!record) return RTERROR;
        const resbuf* first = groupOf(record.get(), -2);
        if (first == nullptr) return RTNORM;  // a block without entities
        // The entity name is copied out because the record's chain lives only to the end of this
        // block.
        current[0] = first->resval.rlname[0];
        current[1] = first->resval.rlname[1];
    }
    for (;;) {
        ScopedChain entity(acdbEntGet(current));
        if (!entity || textOf(entity.get(), 0) == nullptr) return RTERROR;
        if (isType(entity.get(), L"ATTDEF")) {
            const ACHAR* tag = textOf(entity.get(), 2);
            if (tag == nullptr) return RTERROR;
            struct_att* record = pb_append_struct_att(list);
            if (record == nullptr) return RTERROR;
            // The texts belong to the entity's chain, which lasts for this turn only, so they are
            // copied into the record and cut to its fields.
            copyCut(record->tag, tag);
            copyCut(record->value, textOf(entity.get(), 1));
            copyCut(record->prompt, textOf(entity.get(), 3));
            const resbuf* flags = groupOf(entity.get(), 70);
            record->flags = flags != nullptr ? flags->resval.rint : 0;
        }
        // Stepping from an entity of a block definition stays within that definition, so having no
        // next entity is the normal end.
        if (acdbEntNext(current, current) != RTNORM) return RTNORM;
    }
}

int pb_read_attribs_from_insert(const ads_name insert, struct_att** list) {
    {
        ScopedChain reference(acdbEntGet(insert));
        if (!reference) return RTERROR;
        // Group 66 tells whether attributes follow the insert. Without this test the walk would
        // step on to whatever entity comes next in the drawing.
        const resbuf* follows = groupOf(reference.get(), 66);
        if (follows == nullptr || follows->resval.rint == 0) return RTNORM;
    }
    // The walk moves a copy, so the caller's entity name keeps naming the insert.
    ads_name current = {insert[0], insert[1]};
    while (acdbEntNext(current, current) == RTNORM) {
        ScopedChain entity(acdbEntGet(current));
        if (!entity) return RTERROR;
        if (!isType(entity.get(), L"ATTRIB")) return RTNORM;  // its SEQEND
        struct_att* record = pb_append_struct_att(list);
        if (record == nullptr) return RTERROR;
        // Only tag and value are taken from an attribute; prompt and flags keep the zeros of the
        // new record.
        copyCut(record->tag, textOf(entity.get(), 2));
        copyCut(record->value, textOf(entity.get(), 1));
    }
    return RTNORM;
}
