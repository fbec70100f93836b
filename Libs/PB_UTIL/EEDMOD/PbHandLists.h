// Handle lists and tagged values in the extended data of "PLAVEX-ARCH": a record whose name is
// followed by handles (1005), such as "EINF" and "DOWN" on blocks inserted into walls or "3D" on
// wall lines. The readers match every 1000 name of the run after a 1002 "{" against the pattern
// (the host's wildcards); the first match selects the record, another group before a match
// waits for the next "{". Results: RTNORM or RTERROR; nothing is reported.
#pragma once
#include "PbStructLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// The entity of the handle right after the matching name (the end marker "0" names none).
DORVAN18_EXPORT int pb_read_hand_list(const ACHAR* pattern, const ads_name ent, ads_name result);
// The entities (or the texts) of every handle of the matching record up to its next 1002 group,
// put in front of the list; RTNORM when that group was reached (handles read before stay).
DORVAN18_EXPORT int pb_read_hand_list_enames(const ACHAR* pattern, const ads_name ent, LISTE_ENAME** list);
DORVAN18_EXPORT int pb_read_hand_list_strings(const ACHAR* pattern, const ads_name ent, LISTE_STRING** list);
// The "{" group of the first record whose name equals the name, and the whole chain read (the
// caller releases it, also on RTERROR; null when the entity cannot be read).
DORVAN18_EXPORT int pb_find_list_record(const ACHAR* name, const ads_name ent, resbuf** record, resbuf** chain);
// The text of the 1000 group after the name "OEFF", into a buffer of 256 characters.
DORVAN18_EXPORT int pb_read_oeff_value(const ads_name ent, ACHAR* text);
// The group after the first 1001 group after the chain's head; null without one.
DORVAN18_EXPORT resbuf* pb_search_stelle_after_reg_app(resbuf* chain);
// Cuts the record named "3D" out of the chain held in memory and releases it.
DORVAN18_EXPORT int pb_del_3d_list_from_chain(resbuf* chain);
// A new chain from pairs of type and value ended by type 0: 1000-1005 a text, 1010-1012,
// 1020-1022, 1030-1032 a point given as a pointer to three doubles, 1040-1042 a double, 1070 and
// 1071 an int and a long. A first type 0 gives null, and so does any other type.
DORVAN18_EXPORT resbuf* pb_build_xdata_list(int type, ...);
// Prints the chain group by group on the command line; with the flag set only the extended
// groups. RTNORM.
DORVAN18_EXPORT int pb_print_rb_chain(const resbuf* chain, int extendedOnly);
}

namespace pb {

// The group after the first 1000 name of a "{" run that `match` accepts: after a 1002 "{" the
// 1000 groups that follow are tested one by one; a group of another kind waits for the next
// "{". Null when no name is accepted.
template <class Match>
const resbuf* afterRecordName(const resbuf* chain, Match match) {
    bool inRun = false;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 1002 && rb->resval.rstring != nullptr && rb->resval.rstring[0] == L'{' &&
            rb->resval.rstring[1] == 0) {
            inRun = true;
            continue;
        }
        if (!inRun) continue;
        if (rb->restype != 1000) {
            inRun = false;
            continue;
        }
        if (rb->resval.rstring != nullptr && match(rb->resval.rstring)) return rb->rbnext;
    }
    return nullptr;
}

}  // namespace pb

