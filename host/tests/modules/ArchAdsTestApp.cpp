// A module for the host's end-to-end test of the ADS entity level. It registers:
//   ADSLIST   walks the drawing with acdbEntNext and prints "[ads] <handle> <type> <layer>" per
//             entity (acdbEntGet), then "[ads] listed <n>"
//   ADSCOLOR  asks for a layer name, selects the layer's entities ("X" with a layer filter),
//             prints "[ads] selected <n>" and gives the first of them colour 1 with acdbEntMod
//             ("[ads] changed <handle>")
//   ADSASK    asks for a point, a keyword (Keep/Drop) and an entity, printing each answer
//             ("[ads] point x,y", "[ads] keyword Keep", "[ads] entsel <status>")
#include <string>

#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "acrxdefs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ARCH_ADS_TEST";

struct Chain {
    resbuf* rb;
    ~Chain() { acutRelRb(rb); }
};

const resbuf* find(const resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

const ACHAR* text(const resbuf* rb, int code) {
    const resbuf* node = find(rb, code);
    return node != nullptr && node->resval.rstring != nullptr ? node->resval.rstring : L"";
}

void list() {
    ads_name ent;
    int n = 0;
    for (int rc = acdbEntNext(nullptr, ent); rc == RTNORM; rc = acdbEntNext(ent, ent)) {
        Chain data{acdbEntGet(ent)};
        acutPrintf(L"\n[ads] %s %s %s", text(data.rb, 5), text(data.rb, 0), text(data.rb, 8));
        ++n;
    }
    acutPrintf(L"\n[ads] listed %d", n);
}

void color() {
    ACHAR layer[133];
    if (acedGetString(0, L"\nLayer: ", layer) != RTNORM) return;
    Chain filter{acutBuildList(8, layer, 0)};
    ads_name ss;
    if (acedSSGet(L"_X", nullptr, nullptr, filter.rb, ss) != RTNORM) {
        acutPrintf(L"\n[ads] selected 0");
        return;
    }
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    acutPrintf(L"\n[ads] selected %d", static_cast<int>(n));
    ads_name first;
    if (acedSSName(ss, 0, first) == RTNORM) {
        Chain data{acdbEntGet(first)};
        resbuf* last = data.rb;
        while (last->rbnext != nullptr) last = last->rbnext;
        last->rbnext = acutBuildList(62, 1, 0);
        if (acdbEntMod(data.rb) == RTNORM) acutPrintf(L"\n[ads] changed %s", text(data.rb, 5));
    }
    acedSSFree(ss);
}

void ask() {
    ads_point p;
    if (acedGetPoint(nullptr, L"\nPoint: ", p) == RTNORM) acutPrintf(L"\n[ads] point %g,%g", p[0], p[1]);
    ACHAR word[32];
    acedInitGet(0, L"Keep Drop");
    if (acedGetKword(L"\n[Keep/Drop]: ", word) == RTNORM) acutPrintf(L"\n[ads] keyword %s", word);
    ads_name ent;
    const int rc = acedEntSel(L"\nSelect: ", ent, p);
    acutPrintf(L"\n[ads] entsel %s", rc == RTCAN ? L"cancelled" : rc == RTNORM ? L"picked" : L"missed");
}

}  // namespace

extern "C" ARCHADSTESTAPP_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"ADSLIST", L"ADSLIST", ACRX_CMD_MODAL, list);
        acedRegCmds->addCommand(kGroup, L"ADSCOLOR", L"ADSCOLOR", ACRX_CMD_MODAL, color);
        acedRegCmds->addCommand(kGroup, L"ADSASK", L"ADSASK", ACRX_CMD_MODAL, ask);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
