/*
 * Invokes the menu function, then selects the screen section; neither outcome reaches the caller.
 */
#include "ZubAdsMenu.h"

#include "acedcmd.h"
#include "acedmenu.h"
#include "wincrt.h"

int opt_menue(const ACHAR* name) {
    if (name == nullptr) name = L"";
    resbuf* call = acutBuildList(RTSTR, L"optionmenue", RTSTR, name, 0);
    resbuf* result = nullptr;
    acedInvoke(call, &result);
    // The function's answer is released unread.
    acutRelRb(result);
    acutRelRb(call);
    acedMenuCmd(win::format(L"S=%s", name).c_str());
    return RTNORM;
}

int ads_abort() { return 0; }
