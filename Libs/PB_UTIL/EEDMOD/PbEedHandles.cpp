// Handles and entities of the element lists, and the cleaning write-back every change goes
// through.
#include <cwchar>

#include "EedChainItems.h"
#include "MyEntityAccess.h"
#include "PbEedLists.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "detail/ZubScopedChain.h"

// acdbEntGet leaves the extended data out, which is enough because the handle is among the
// entity's own groups. On failure the buffer still gets eed::kNoHandle, so it never keeps old
// text.
int pb_get_handle(const ads_name ent, ACHAR* handle) {
    zub::detail::ScopedChain data(acdbEntGet(ent));
    if (data && get_handle_ptr(data.get(), handle) == RTNORM) return RTNORM;
    std::wcscpy(handle, eed::kNoHandle);
    return RTERROR;
}

// The end marker is accepted before any lookup, so an open end of a list passes here;
// pb_existing_handle hands it to the lookup like other text.
int pb_handle_exist(const ACHAR* handle) {
    if (handle != nullptr && eed::isNoHandle(handle)) return RTNORM;
    return existing_handle(handle);
}

int pb_existing_handle(const ACHAR* handle) { return existing_handle(handle); }

int pb_handent_exist(const ACHAR* handle, ads_name ent) { return My_handent(handle, ent); }

int pb_existing_enti(const ads_name ent) { return existing_enti(ent); }

// Other codes from My_entmod are folded into RTERROR.
int pb_entmod_clean(resbuf* chain) { return My_entmod(chain) == RTNORM ? RTNORM : RTERROR; }

int pb_entmod_check_handles(resbuf* chain) { return pb_entmod_clean(chain); }

// Nothing is edited here: reading and writing back is enough, since the write-back does the
// cleaning.
int pb_clean_handles_of_obj(const ads_name ent) {
    zub::detail::ScopedChain data(My_entgetx(ent));
    return data ? pb_entmod_clean(data.get()) : RTERROR;
}

resbuf* pb_find_group(resbuf* chain, int code) { return skip(chain, code); }

resbuf* pb_find_pred_node(resbuf* chain, const resbuf* node) { return vorgaenger_von(chain, node); }
