// Checks, comparisons, cuts, paddings and sorting of wide texts.
#include <algorithm>
#include <cwchar>
#include <string>

#include "PbAllgem.h"

namespace {

// Characters outside a to z and the three listed codes come back unchanged, so the comparisons
// built on this treat them exactly. One character always replaces one, which lets pb_my_struppr
// work in place.
ACHAR upper(ACHAR c) {
    if (c >= L'a' && c <= L'z') return static_cast<ACHAR>(c - L'a' + L'A');
    switch (c) {
    case 132: return 142;  // a umlaut, code page 437
    case 148: return 153;  // o umlaut
    case 129: return 154;  // u umlaut
    default: return c;
    }
}

bool isDigit(ACHAR c) { return c >= L'0' && c <= L'9'; }

// Whether the item of an entity list or a value list holds a text.
bool holdsText(const resbuf* rb) {
    // The value of an item is a union, so its text pointer may only be read when the code stands
    // for a text; for a number or a point the same bytes are no pointer.
    const int t = rb->restype;
    return t == RTSTR || (t >= 0 && t <= 9) || (t >= 100 && t <= 102) || (t >= 300 && t <= 309) ||
           (t >= 410 && t <= 419) || (t >= 430 && t <= 439) || (t >= 470 && t <= 479) || (t >= 999 && t <= 1003) ||
           t == 1005;
}

// Blanks, then the first characters of the text, or the text left-aligned, in `width` places.
void pad(const ACHAR* text, ACHAR* target, int n, bool right) {
    // n counts the terminator: with n = 6 there are 5 places, so "abc" becomes two blanks and
    // "abc" when padded on the left, and "abcdefg" is cut to "abcde". With n of 1 or less the
    // target gets just the terminator.
    const int width = n > 1 ? n - 1 : 0;
    std::wstring value(text != nullptr ? text : L"");
    if (static_cast<int>(value.size()) > width) value.resize(static_cast<std::size_t>(width));
    const std::wstring blanks(static_cast<std::size_t>(width) - value.size(), L' ');
    const std::wstring result = right ? blanks + value : value + blanks;
    std::wcscpy(target, result.c_str());
}

}  // namespace

// Digits with at most one point pass, as in "12.5"; a sign or an exponent is refused. Null and
// empty texts pass as well.
int pb_is_real_string(const ACHAR* text) {
    int points = 0;
    for (const ACHAR* c = text; c != nullptr && *c != 0; ++c) {
        if (*c == L'.') ++points;
        else if (!isDigit(*c)) return RTERROR;
    }
    return points < 2 ? RTNORM : RTERROR;
}

int pb_is_int_string(const ACHAR* text) {
    for (const ACHAR* c = text; c != nullptr && *c != 0; ++c)
        if (!isDigit(*c)) return RTERROR;
    return RTNORM;
}

int pb_my_struppr(ACHAR* text) {
    for (ACHAR* c = text; c != nullptr && *c != 0; ++c) *c = upper(*c);
    return RTNORM;
}

// The result tells only equal from unequal: -1 gives no order, and null equals nothing, not even
// another null.
int pb_my_strcmp(const ACHAR* a, const ACHAR* b) {
    if (a == nullptr || b == nullptr) return -1;
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (upper(*a) != upper(*b)) return -1;
    return *a == *b ? 0 : -1;
}

// RTNORM means that the second text sorts before the first: ("B", "a") gives RTNORM, ("a", "B")
// RTERROR. When one text is the beginning of the other, or both are equal, the result is RTERROR
// in either order.
int pb_string_less(const ACHAR* first, const ACHAR* second) {
    if (first == nullptr || second == nullptr) return RTERROR;
    for (; *first != 0 && *second != 0; ++first, ++second) {
        const ACHAR a = upper(*first), b = upper(*second);
        if (a != b) return b < a ? RTNORM : RTERROR;
    }
    return RTERROR;
}

int pb_string_after(const ACHAR* text, ACHAR* target, int n) {
    // For "abcdef" and n = 2 the target gets "cdef"; with n = 6 or more it keeps its former
    // content. The two buffers must not overlap.
    if (text != nullptr && n >= 0 && static_cast<int>(std::wcslen(text)) > n) std::wcscpy(target, text + n);
    return RTNORM;
}

int pb_string_from_pos(const ACHAR* text, ACHAR* target, int n) { return pb_string_after(text, target, n); }

int pb_split_string(const ACHAR* text, ACHAR* head, ACHAR* tail, int n) {
    // Working from a copy lets head or tail be the same buffer as the text. "abcdef" with n = 3
    // gives "abc" and "def"; an n past the end leaves the tail empty, and n below 1 leaves the
    // head untouched and puts everything in the tail.
    const std::wstring value(text != nullptr ? text : L"");
    const std::size_t cut = n >= 1 ? std::min<std::size_t>(static_cast<std::size_t>(n), value.size()) : 0;
    if (n >= 1) std::wcscpy(head, value.substr(0, cut).c_str());
    std::wcscpy(tail, value.substr(cut).c_str());
    return RTNORM;
}

int pb_base_name(ACHAR* path) {
    if (path == nullptr) return RTNORM;
    std::wstring name(path);
    const std::size_t folder = name.find_last_of(L":\\");
    if (folder != std::wstring::npos) name.erase(0, folder + 1);
    // The folder is gone by now, so dots in folder names do not count. The cut is at the first
    // dot: "C:\dir\plan.v2.dwg" becomes "plan". The result is never longer than the path, so it
    // fits the caller's buffer.
    if (const std::size_t dot = name.find(L'.'); dot != std::wstring::npos) name.resize(dot);
    std::wcscpy(path, name.c_str());
    return RTNORM;
}

int pb_pad_right(const ACHAR* text, ACHAR* target, int n) {
    pad(text, target, n, false);
    return RTNORM;
}

int pb_pad_left(const ACHAR* text, ACHAR* target, int n) {
    pad(text, target, n, true);
    return RTNORM;
}

int pb_string_in_stringkette(const ACHAR* text, const LISTE_STRING* list) {
    for (; list != nullptr; list = list->next)
        if (pb_my_strcmp(list->text, text) == 0) return RTNORM;
    return RTERROR;
}

int pb_string_in_handle_list(const ACHAR* text, const LISTE_HANDLE* list) {
    for (; list != nullptr; list = list->next)
        if (pb_my_strcmp(list->text, text) == 0) return RTNORM;
    return RTERROR;
}

int pb_string_in_rb_chain(const ACHAR* text, const resbuf* chain) {
    for (; chain != nullptr; chain = chain->rbnext)
        if (holdsText(chain) && chain->resval.rstring != nullptr && pb_my_strcmp(chain->resval.rstring, text) == 0)
            return RTNORM;
    return RTERROR;
}

int pb_sort_liste_string(LISTE_STRING** list) {
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        // `link` points at the pointer that leads to the current node, so exchanging the first two
        // nodes also updates the caller's head. Nodes are relinked and no text is copied. Equal
        // texts are not exchanged, which keeps their order and lets the passes come to an end.
        for (LISTE_STRING** link = list; *link != nullptr && (*link)->next != nullptr; link = &(*link)->next) {
            LISTE_STRING* a = *link;
            LISTE_STRING* b = a->next;
            if (pb_string_less(a->text, b->text) != RTNORM) continue;
            a->next = b->next;
            b->next = a;
            *link = b;
            exchanged = true;
        }
    }
    return RTNORM;
}
