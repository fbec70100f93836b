/*
 * Records the texts given to acedMenuCmd, in call order and with repeats, in one process-wide list
 * that grows until clearRequests empties it.
 */
#include "acedmenu.h"

namespace {

std::vector<std::wstring>& menuRequests() {
    static std::vector<std::wstring> requests;
    return requests;
}

}  // namespace

int acedMenuCmd(const ACHAR* str) {
    if (str == nullptr || *str == 0) return RTERROR;
    menuRequests().emplace_back(str);
    return RTNORM;
}

namespace aced::menu {

const std::vector<std::wstring>& requests() { return menuRequests(); }
void clearRequests() { menuRequests().clear(); }

}  // namespace aced::menu
