// Reading handle lists and tagged values, cutting the "3D" record, building and printing
// extended-data chains.
#include "PbHandLists.h"

#include <cstdarg>
#include <cwchar>

#include "EedChainItems.h"
#include "MyText.h"
#include "PbEedLists.h"
#include "acedads.h"
#include "acedprint.h"
#include "detail/ZubScopedChain.h"

namespace {

using zub::detail::ScopedChain;

// Gives the caller sole ownership of the chain, so the readers below can return anywhere without
// releasing it. Pointers into the chain hold only while that object lives.
ScopedChain readElementData(const ads_name ent) {
    // The host returns extended data only for applications named in the request. This list is
    // needed for the one call and is released straight after it.
    resbuf* apps = acutBuildList(RTSTR, L"PLAVEX-ARCH", RTNONE);
    ScopedChain chain(acdbEntGetX(ent, apps));
    acutRelRb(apps);
    return chain;
}

// The group after the first name of a "{" run that matches the pattern; null without one.
const resbuf* afterMatchingName(const resbuf* chain, const ACHAR* pattern) {
    if (pattern == nullptr) return nullptr;
    return pb::afterRecordName(chain, [pattern](const ACHAR* name) { return acutWcMatch(name, pattern) == RTNORM; });
}

// Every handle of the matching record up to its next 1002 group; RTNORM when it was reached.
template <class Take>
int eachHandle(const ACHAR* pattern, const ads_name ent, Take take) {
    // Groups of other types between the handles are passed over. If the chain ends before a 1002
    // group, the result is RTERROR although `take` has already received the handles found.
    const ScopedChain chain = readElementData(ent);
    for (const resbuf* rb = afterMatchingName(chain.get(), pattern); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 1002) return RTNORM;
        if (rb->restype == 1005 && rb->resval.rstring != nullptr) take(rb->resval.rstring);
    }
    return RTERROR;
}

}  // namespace

int pb_read_hand_list(const ACHAR* pattern, const ads_name ent, ads_name result) {
    const ScopedChain chain = readElementData(ent);
    const resbuf* rb = afterMatchingName(chain.get(), pattern);
    // Only the group directly after the name counts; a handle further on in the record is not
    // looked for.
    if (rb == nullptr || rb->restype != 1005 || rb->resval.rstring == nullptr) return RTERROR;
    if (pb_handle_exist(rb->resval.rstring) != RTNORM) return RTERROR;
    return acdbHandEnt(rb->resval.rstring, result) == RTNORM ? RTNORM : RTERROR;
}

int pb_read_hand_list_enames(const ACHAR* pattern, const ads_name ent, LISTE_ENAME** list) {
    return eachHandle(pattern, ent, [list](const ACHAR* handle) {
        ads_name found;
        // A handle that names no entity is skipped without changing the result, so the list can
        // end up shorter than the record.
        if (acdbHandEnt(handle, found) == RTNORM) pb_add_ename_to_list(list, found);
    });
}

int pb_read_hand_list_strings(const ACHAR* pattern, const ads_name ent, LISTE_STRING** list) {
    return eachHandle(pattern, ent, [list](const ACHAR* handle) { pb_add_string_to_list(list, handle); });
}

// Compares the name exactly, unlike the pattern readers. The chain is handed over before the
// search, so the caller owns it whatever the result. `record` points into that chain and must not
// be released by itself; on RTERROR it is not written.
int pb_find_list_record(const ACHAR* name, const ads_name ent, resbuf** record, resbuf** chain) {
    *chain = readElementData(ent).release();
    for (resbuf* rb = *chain; rb != nullptr && name != nullptr; rb = rb->rbnext) {
        if (!eed::isOpening(rb) || rb->rbnext == nullptr || eed::textOf(rb->rbnext) == nullptr) continue;
        if (std::wcscmp(eed::textOf(rb->rbnext), name) != 0) continue;
        *record = rb;
        return RTNORM;
    }
    return RTERROR;
}

int pb_read_oeff_value(const ads_name ent, ACHAR* text) {
    const ScopedChain chain = readElementData(ent);
    const resbuf* rb = afterMatchingName(chain.get(), L"OEFF");
    // At most 255 characters pass, which leaves room for the terminator in the caller's 256.
    if (rb == nullptr || rb->restype != 1000 || rb->resval.rstring == nullptr || std::wcslen(rb->resval.rstring) >= 256)
        return RTERROR;
    std::wcscpy(text, rb->resval.rstring);
    return RTNORM;
}

resbuf* pb_search_stelle_after_reg_app(resbuf* chain) {
    // Starts at the second group, so a 1001 at the head is passed over and the next application's
    // data is found. A 1001 that ends the chain gives null as well.
    for (resbuf* rb = chain != nullptr ? chain->rbnext : nullptr; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1001) return rb->rbnext;
    return nullptr;
}

int pb_del_3d_list_from_chain(resbuf* chain) {
    // Keeps hold of the group before the opening one, since the chain is linked forwards only. The
    // head itself is therefore not removed and the caller's pointer stays valid after the cut.
    if (chain == nullptr) return RTERROR;
    // before -> "{" -> "3D" ... "}" -> after
    for (resbuf* before = chain; before->rbnext != nullptr && before->rbnext->rbnext != nullptr;
         before = before->rbnext) {
        resbuf* opening = before->rbnext;
        if (!eed::isOpening(opening) || !eed::isText(opening->rbnext, 1000, L"3D")) continue;
        resbuf* closing = opening->rbnext;
        while (closing != nullptr && !eed::isClosing(closing)) closing = closing->rbnext;
        // Without a closing group nothing has been unlinked yet, so the chain is returned
        // unchanged.
        if (closing == nullptr) return RTERROR;
        // The rest of the chain is joined up first, then the record is ended at its closing group.
        // Without that null, acutRelRb would go on and free the groups after the record too.
        before->rbnext = closing->rbnext;
        closing->rbnext = nullptr;
        acutRelRb(opening);
        return RTNORM;
    }
    return RTERROR;
}

// Each type code decides how the next argument is read, so values must have exactly the expected C
// type. For example 1000, L"A", 1070, 5, 0 builds two groups, a text and a short.
resbuf* pb_build_xdata_list(int type, ...) {
    va_list args;
    va_start(args, type);
    ScopedChain head;
    resbuf* tail = nullptr;
    bool valid = true;
    for (; type != 0 && valid; type = va_arg(args, int)) {
        resbuf* rb = acutNewRb(type);
        if (rb == nullptr) {
            valid = false;
            break;
        }
        // The first group goes to the owner and later ones hang on the tail, so a failure at any
        // point frees everything built so far.
        if (!head) head.reset(rb);
        else tail->rbnext = rb;
        tail = rb;
        if (type >= 1000 && type <= 1005) {
            rb->resval.rstring = Mystrsave(va_arg(args, const ACHAR*));
        } else if ((type >= 1010 && type <= 1012) || (type >= 1020 && type <= 1022) ||
                   (type >= 1030 && type <= 1032)) {
            const double* p = va_arg(args, const double*);
            // A null pointer gives the point 0,0,0 and not a failure.
            for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p != nullptr ? p[i] : 0.0;
        } else if (type >= 1040 && type <= 1042) {
            rb->resval.rreal = va_arg(args, double);
        } else if (type == 1070) {
            // A short arrives as an int in a variable argument list. Values beyond 16 bits are
            // cut: 70000 becomes 4464.
            rb->resval.rint = static_cast<short>(va_arg(args, int));
        } else if (type == 1071) {
            rb->resval.rlong = static_cast<Adesk::Int32>(va_arg(args, long));
        } else {
            // The size of the value behind an unknown type is not known, so reading further
            // arguments would be meaningless and the loop ends.
            valid = false;
        }
    }
    va_end(args);
    return valid ? head.release() : nullptr;
}

int pb_print_rb_chain(const resbuf* chain, int extendedOnly) {
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        const int c = rb->restype;
        // The ranges pick the union member that fits the code: text, real or short. Codes outside
        // them, such as 10 or 49, print nothing, and none overlaps the switch below.
        if (!extendedOnly) {
            if (c == 0 || (c >= 5 && c <= 8)) acutPrintf(L"\nDXF %d  Element:  %s ", c, rb->resval.rstring);
            else if ((c >= 38 && c <= 48) || (c >= 50 && c <= 58)) acutPrintf(L"\nDXF %d  Element:  %f ", c, rb->resval.rreal);
            else if (c == 62 || c == 66 || (c >= 70 && c <= 78)) acutPrintf(L"\nDXF %d  Element:  %d ", c, rb->resval.rint);
        }
        switch (c) {
        case 1000: acutPrintf(L"\nDXF 1000  String Wert:  %s ", rb->resval.rstring); break;
        case 1001: acutPrintf(L"\nDXF 1001  Applikation:  %s ", rb->resval.rstring); break;
        case 1002: acutPrintf(L"\nDXF 1002  String Wert:  %s ", rb->resval.rstring); break;
        case 1003: acutPrintf(L"\nDXF 1003  Layername  :  %s ", rb->resval.rstring); break;
        // Binary data is no terminated text, so a fixed word stands in for it.
        case 1004: acutPrintf(L"\nDXF 1004  String Wert:  %s ", L"(binary)"); break;
        case 1005: acutPrintf(L"\nDXF 1005  Referenz   :  %s ", rb->resval.rstring); break;
        // Only the x coordinate is printed.
        case 1010: case 1011: case 1012: acutPrintf(L"\nDXF %d  Point_x   :   %f ", c, rb->resval.rpoint[0]); break;
        case 1040: acutPrintf(L"\nDXF 1040  Real Wert:    %f ", rb->resval.rreal); break;
        case 1041: acutPrintf(L"\nDXF 1041  Distanzwert:  %f ", rb->resval.rreal); break;
        case 1042: acutPrintf(L"\nDXF 1042  Saklierfakt.: %f ", rb->resval.rreal); break;
        case 1070: acutPrintf(L"\nDXF 1070  16 Bit Int:   %i ", rb->resval.rint); break;
        case 1071: acutPrintf(L"\nDXF 1071  32 Bit Int:   %li ", static_cast<long>(rb->resval.rlong)); break;
        default: break;
        }
    }
    return RTNORM;
}
