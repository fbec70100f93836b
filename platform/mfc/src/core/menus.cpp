// Menus behind HMENU handles, popup tracking answered by "@menu", and system menus.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "CMenu.h"
#include "afxdll.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "window_tree.h"

namespace {

// For a popup item added by AppendMenuW, id stays 0 and popup names the submenu. Destroying the
// menu destroys that submenu too.
struct Item {
    UINT id = 0;
    std::wstring text;
    // Type bits such as MF_POPUP and state bits such as MF_CHECKED share this field, so state
    // changes must mask out their own bits.
    UINT flags = 0;
    HMENU popup = nullptr;
};

struct Menu {
    std::vector<Item> items;
    std::unique_ptr<CMenu> object;  // the temporary object of FromHandle
};

// Map nodes keep their address, so a Menu pointer survives the creation of other menus but not the
// erasing of its own. Item pointers last only until their vector changes.
struct MenuTable {
    std::map<HMENU, Menu> menus;
    std::map<HWND, HMENU> systemMenus;
    // Handles count upward and are not returned for reuse, so a destroyed menu's handle is simply
    // no longer found.
    std::uintptr_t next = 0x20000;
};

// Kept for the whole process: menu objects of modules may be released by their static
// destructors after this file's statics are gone.
MenuTable& table() {
    static MenuTable* t = new MenuTable;
    return *t;
}

Menu* find(HMENU h) {
    auto it = table().menus.find(h);
    return it == table().menus.end() ? nullptr : &it->second;
}

HMENU newMenu() {
    HMENU h = reinterpret_cast<HMENU>(table().next++);
    table().menus[h];
    return h;
}

// The item by command id (searching popups too) or by position.
Item* itemOf(HMENU h, UINT which, UINT flags) {
    Menu* m = find(h);
    if (!m) return nullptr;
    // A position refers to this menu alone; only lookups by id descend into popups.
    if (flags & MF_BYPOSITION) return which < m->items.size() ? &m->items[which] : nullptr;
    for (auto& item : m->items) {
        // Popup headers are not matched by id. The search goes depth first in item order, and the
        // first match wins.
        if (!(item.flags & MF_POPUP) && item.id == which) return &item;
        if (item.popup)
            if (Item* inner = itemOf(item.popup, which, flags)) return inner;
    }
    return nullptr;
}

HMENU fromResource(const win::res::MenuItem* items, std::size_t count) {
    HMENU h = newMenu();
    for (std::size_t i = 0; i < count; ++i) {
        Item item{items[i].id, items[i].text ? items[i].text : L"", items[i].flags, nullptr};
        if (items[i].flags & MF_POPUP) item.popup = fromResource(items[i].items, items[i].itemCount);
        // Appended only once its submenu is complete, so the items keep the order of the resource.
        find(h)->items.push_back(std::move(item));
    }
    return h;
}

// Writes one line such as 101"Open" disabled [Recent: 201"a.txt"], skipping separators. It serves
// both the record and the error text of TrackPopupMenu.
void listItems(HMENU h, std::wstring& out) {
    Menu* m = find(h);
    if (!m) return;
    for (const auto& item : m->items) {
        if (item.flags & MF_SEPARATOR) continue;
        if (!out.empty()) out += L" ";
        if (item.popup) {
            out += L"[" + afx::core::plainCaption(item.text) + L":";
            listItems(item.popup, out);
            out += L"]";
            continue;
        }
        out += std::to_wstring(item.id) + L"\"" + afx::core::plainCaption(item.text) + L"\"";
        if (item.flags & (MF_GRAYED | MF_DISABLED)) out += L" disabled";
        if (item.flags & MF_CHECKED) out += L" checked";
    }
}

// The command item of a tracked menu named by the answer: an id or a caption.
Item* chosenItem(HMENU h, const std::wstring& answer) {
    Menu* m = find(h);
    if (!m) return nullptr;
    // The size test keeps a lone quotation mark from counting as both the opening and the closing
    // one.
    const bool quoted = answer.size() >= 2 && answer.front() == L'"' && answer.back() == L'"';
    const std::wstring caption = quoted ? answer.substr(1, answer.size() - 2) : L"";
    for (auto& item : m->items) {
        if (item.popup) {
            // A popup is searched but cannot itself be chosen, since it carries no command.
            if (Item* inner = chosenItem(item.popup, answer)) return inner;
            continue;
        }
        if (item.flags & MF_SEPARATOR) continue;
        // A quoted answer is compared as a caption, ignoring case; anything else must equal the
        // decimal id, so 101 picks the item with id 101.
        if (quoted ? win::equalNoCase(afx::core::plainCaption(item.text), afx::core::plainCaption(caption))
                   : std::to_wstring(item.id) == answer)
            return &item;
    }
    return nullptr;
}

}  // namespace

HMENU CreateMenu() { return newMenu(); }
HMENU CreatePopupMenu() { return newMenu(); }

BOOL DestroyMenu(HMENU hMenu) {
    Menu* m = find(hMenu);
    if (!m) return FALSE;
    // The handles are copied first because erasing the menu frees its items. The submenus are then
    // destroyed recursively, each through its own table entry.
    std::vector<HMENU> popups;
    for (const auto& item : m->items)
        if (item.popup) popups.push_back(item.popup);
    table().menus.erase(hMenu);
    for (HMENU p : popups) DestroyMenu(p);
    return TRUE;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    Menu* m = find(hMenu);
    if (!m) return FALSE;
    Item item;
    item.flags = uFlags;
    item.text = (uFlags & MF_SEPARATOR) || !lpNewItem ? L"" : lpNewItem;
    // With MF_POPUP the id argument carries a submenu handle, which from now on is destroyed along
    // with this menu.
    if (uFlags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(uIDNewItem);
    else item.id = static_cast<UINT>(uIDNewItem);
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    Menu* m = find(hMenu);
    Item* item = itemOf(hMenu, uPosition, uFlags);
    if (!m || !item) return FALSE;
    for (auto it = m->items.begin(); it != m->items.end(); ++it) {
        // Compared by address, because the lookup by id may have returned an item of a nested
        // popup, which this vector does not hold.
        if (&*it != item) continue;
        if (it->popup) DestroyMenu(it->popup);
        m->items.erase(it);
        return TRUE;
    }
    return FALSE;  // an item of a popup: delete it from that popup
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    Menu* m = find(hMenu);
    if (!m || nPos < 0 || nPos >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[static_cast<std::size_t>(nPos)].popup;
}

int GetMenuItemCount(HMENU hMenu) {
    Menu* m = find(hMenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    Menu* m = find(hMenu);
    if (!m || nPos < 0 || nPos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const Item& item = m->items[static_cast<std::size_t>(nPos)];
    // A popup has no command id, so it answers -1, just like a position out of range.
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    Item* item = itemOf(hMenu, uId, uFlags);
    return item ? item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR) : static_cast<UINT>(-1);
}

UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    Item* item = itemOf(hMenu, uIDEnableItem, uEnable & MF_BYPOSITION);
    if (!item) return static_cast<UINT>(-1);
    UINT before = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. uEnable also
    // carries the lookup mode, which must not end up in the item.
    item->flags = (item->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return before;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    Item* item = itemOf(hMenu, uIDCheckItem, uCheck & MF_BYPOSITION);
    if (!item) return static_cast<DWORD>(-1);
    DWORD before = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~static_cast<UINT>(MF_CHECKED)) | (uCheck & MF_CHECKED);
    return before;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
    Item* item = itemOf(hMenu, uIDItem, flags);
    if (!item) return 0;
    // Without a buffer the call measures the text; the length excludes the terminator.
    if (!lpString || cchMax <= 0) return static_cast<int>(item->text.size());
    // Cut to fit with its terminator: cchMax 4 turns "&Close" into "&Cl" and returns 3.
    std::wstring t = item->text.substr(0, static_cast<std::size_t>(cchMax - 1));
    std::copy(t.begin(), t.end(), lpString);
    lpString[t.size()] = 0;
    return static_cast<int>(t.size());
}

HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
    // Only numeric resource ids are supported; a menu asked for by a string name gives null.
    if (!IS_INTRESOURCE(lpMenuName)) return nullptr;
    const auto* res = win::res::findMenu(hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpMenuName)));
    return res ? fromResource(res->items, res->itemCount) : nullptr;
}

// Shows nothing: it takes the next "menu" event as the user's answer, looks up the item and
// records the items with the outcome. No event, "none", an unknown item or a disabled one all
// leave chosen at 0.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int, int, int, HWND hWnd, const RECT*) {
    if (!find(hMenu)) return FALSE;
    std::wstring items;
    listItems(hMenu, items);
    std::wstring answer;
    auto event = win::ui::takeEvent(L"menu", &answer);
    UINT chosen = 0;
    std::wstring how = L"none (unanswered)";
    if (event) {
        std::wstring source = event->line > 0 ? L"script " + std::to_wstring(event->line) : L"queue";
        how = L"none (" + source + L")";
        if (!win::equalNoCase(answer, L"none")) {
            Item* item = chosenItem(hMenu, answer);
            if (!item) win::ui::reportError(L"the menu has no item " + answer + L": " + items);
            else if (item->flags & (MF_GRAYED | MF_DISABLED)) win::ui::reportError(L"the menu item " + answer + L" is disabled");
            else {
                chosen = item->id;
                how = std::to_wstring(chosen) + L" (" + source + L")";
            }
        }
    }
    win::ui::record({0, "menu", items, L"-> " + how});
    // With TPM_RETURNCMD the id itself is the result and no message is sent; otherwise the window
    // gets WM_COMMAND before the call returns.
    if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && hWnd) afx::core::send(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    if (!afx::core::find(hWnd)) return nullptr;
    auto& menus = table().systemMenus;
    auto it = menus.find(hWnd);
    // Reverting drops the cached menu and returns null; the next plain request builds a fresh one.
    if (bRevert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return nullptr;
    }
    // The cached handle is checked because the menu may have been destroyed through DestroyMenu in
    // the meantime; a new one then replaces it.
    if (it != menus.end() && find(it->second)) return it->second;
    HMENU h = newMenu();
    AppendMenuW(h, MF_STRING, SC_MOVE, L"&Move");
    AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(h, MF_STRING, SC_CLOSE, L"&Close");
    menus[hWnd] = h;
    return h;
}

namespace afx::core {

// A window's system menu goes with the window.
void dropSystemMenu(HWND hWnd) {
    auto& menus = table().systemMenus;
    auto it = menus.find(hWnd);
    if (it == menus.end()) return;
    DestroyMenu(it->second);
    menus.erase(it);
}

}  // namespace afx::core

// ---- CMenu ------------------------------------------------------------------------------------

CMenu::~CMenu() {
    // Destroys the menu unless it is already gone or this is the temporary object that the menu's
    // own entry holds. In that case the entry owns the object, not the other way round.
    if (m_hMenu && find(m_hMenu) && find(m_hMenu)->object.get() != this) ::DestroyMenu(m_hMenu);
}

// Each menu has at most one temporary object, reused by later calls. It dies with the menu, so the
// pointer must not be kept beyond that.
CMenu* CMenu::FromHandle(HMENU hMenu) {
    Menu* m = find(hMenu);
    if (!m) return nullptr;
    if (!m->object) {
        m->object = std::make_unique<CMenu>();
        m->object->m_hMenu = hMenu;
    }
    return m->object.get();
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(UINT nIDResource) {
    // Finds the module that holds the menu first, so the resource need not be in the main program.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_MENU);
    return Attach(::LoadMenuW(module, MAKEINTRESOURCEW(nIDResource)));
}

BOOL CMenu::Attach(HMENU hMenu) {
    // An object that already has a menu refuses another, so the handle it holds is not
    // overwritten.
    if (!hMenu || m_hMenu) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detached first, so the destructor finds no handle. If this is the menu's temporary object,
    // the call deletes it, so only the local result is used afterwards.
    BOOL ok = ::DestroyMenu(Detach());
    return ok;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

// Gives the submenu's temporary object, or null if the item is not a popup; the caller must not
// delete it.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
