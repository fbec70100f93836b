// Object context menus and the "@contextmenu" event of the UI driver.
#include <algorithm>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHandle.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObject.h"
#include "AcEdUIContext.h"
#include "CMenu.h"
#include "rxclass.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

struct Entry {
    const AcRxClass* cls;
    AcEdUIContext* context;
};

// Built on first use, so a registration made during static initialisation already finds the list.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

// Climbs from the class through its parents, so the nearest class with an entry wins. Among
// entries for one class the earliest registered wins. A null class finds nothing.
AcEdUIContext* contextFor(const AcRxClass* cls) {
    for (const AcRxClass* c = cls; c; c = c->myParent())
        for (const auto& e : registry())
            if (e.cls == c) return e.context;
    return nullptr;
}

// Returns false, with error set, when no handles are given, there is no working database or a
// handle is unknown. A missing menu or a menu left without a choice still counts as handled.
bool contextMenuEvent(const win::ui::ScriptItem& event, std::wstring& error) {
    const std::wstring at = event.line > 0 ? L" (script " + std::to_wstring(event.line) + L")" : L"";
    std::vector<std::wstring> handles;
    std::wstring_view rest = event.text;
    // Drops the first word and splits the rest at blanks. The text "x #2A 2B" gives the handles
    // "2A" and "2B".
    std::size_t i = rest.find_first_of(L" \t");
    rest = i == std::wstring_view::npos ? std::wstring_view() : rest.substr(i);
    while (!rest.empty()) {
        std::size_t b = rest.find_first_not_of(L" \t");
        if (b == std::wstring_view::npos) break;
        std::size_t e = rest.find_first_of(L" \t", b);
        std::wstring h(rest.substr(b, e == std::wstring_view::npos ? std::wstring_view::npos : e - b));
        if (!h.empty() && h.front() == L'#') h.erase(h.begin());
        handles.push_back(h);
        rest = e == std::wstring_view::npos ? std::wstring_view() : rest.substr(e);
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (handles.empty() || !db) {
        error = L"@contextmenu needs the handles of objects of the drawing" + at;
        return false;
    }
    AcDbObjectIdArray ids;
    const AcRxClass* cls = nullptr;
    for (const auto& h : handles) {
        AcDbObjectId id;
        if (db->getAcDbObjectId(id, false, AcDbHandle(h.c_str())) != Acad::eOk || id.isNull()) {
            error = L"the drawing has no object #" + h + at;
            return false;
        }
        // The first object that opens decides the class for the whole selection, while the later
        // ones only add their ids.
        if (!cls) {
            AcDbObject* obj = nullptr;
            if (acdbOpenObject(obj, id, AcDb::kForRead) == Acad::eOk) {
                cls = obj->isA();
                obj->close();
            }
        }
        ids.append(id);
    }
    AcEdUIContext* context = contextFor(cls);
    if (!context) {
        // The host shows its own menu only: nothing reaches a module.
        win::ui::record({0, "contextmenu", cls ? cls->name() : L"?", L"no context menu of a module"});
        return true;
    }
    // The context gets the chance to update its menu before the handle is fetched.
    context->OnUpdateMenu();
    void* menu = context->getMenuContext(cls, ids);
    // getMenuContext hands back a pointer to an HMENU, not the handle itself, hence the
    // dereference.
    HMENU h = menu ? *static_cast<HMENU*>(menu) : nullptr;
    win::ui::record({0, "contextmenu", cls->name(), std::to_wstring(ids.length()) + L" objects"});
    if (!h) return true;
    // TPM_RETURNCMD makes the call return the chosen item's id, and 0 means that nothing was
    // chosen.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(h, TPM_RETURNCMD | TPM_RIGHTBUTTON, 0, 0, 0, nullptr, nullptr));
    if (chosen) context->onCommand(chosen);
    return true;
}

struct Registrar {
    Registrar() { win::ui::setEventHandler(L"contextmenu", contextMenuEvent); }
} registrar;

}  // namespace

// Refuses a null argument and a pair that is already there. A second context for the same class is
// accepted, but contextFor keeps finding the earlier one until that is removed.
bool acedAddObjectContextMenu(const AcRxClass* pClass, AcEdUIContext* pContext, const void*) {
    if (!pClass || !pContext) return false;
    auto& r = registry();
    if (std::any_of(r.begin(), r.end(), [&](const Entry& e) { return e.cls == pClass && e.context == pContext; }))
        return false;
    r.push_back({pClass, pContext});
    return true;
}

bool acedRemoveObjectContextMenu(const AcRxClass* pClass, AcEdUIContext* pContext) {
    auto& r = registry();
    auto it = std::find_if(r.begin(), r.end(), [&](const Entry& e) { return e.cls == pClass && e.context == pContext; });
    if (it == r.end()) return false;
    r.erase(it);
    return true;
}
