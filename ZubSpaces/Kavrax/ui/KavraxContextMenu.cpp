/*
 * Builds two shortcut menus and carries out their commands. Each menu object loads its popup once
 * when it is made; the host asks getMenuContext for the menu that fits the selection and then
 * reports the chosen item to onCommand. The space menu turns an item into command-line text, while
 * the area-group menu changes visibility itself, using the selection it kept.
 * addKavraxContextMenus creates and registers both objects, and removeKavraxContextMenus undoes
 * this.
 */
#include "KavraxContextMenu.h"

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "KavrinNewObjectMsg.h"
#include "MelvorGroupViews.h"
#include "ZubDocGuards.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"

namespace {

constexpr UINT kSpaceMenu = 101;
constexpr UINT kAreaGroupMenu = 103;
constexpr const wchar_t* kOverrideName = L"Objekt";

// The popup of menu `number` of Kavrax's language library, kept by its menu object.
std::unique_ptr<CMenu> loadMenu(UINT number) {
    zubspaces::KavraxResources resources;
    auto menu = std::make_unique<CMenu>();
    if (!menu->LoadMenu(number)) return nullptr;
    return menu;
}

// The returned handle belongs to the CMenu and is valid only while that lives; it is null when the
// menu was not loaded or has no popup.
HMENU popupOf(const std::unique_ptr<CMenu>& menu) {
    if (!menu) return nullptr;
    CMenu* popup = menu->GetSubMenu(0);
    return popup ? popup->m_hMenu : nullptr;
}

bool isSpace(const AcDbObjectId& id) {
    AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
    return space.openStatus() == Acad::eOk;
}

// An AEC space, or a tag whose anchor refers to one.
bool isSpaceOrItsTag(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) return false;
    bool found = object->isKindOf(AecDbSpace::desc());
    if (!found)
        if (auto* tag = AecDbMvBlockRef::cast(object))
            if (AecDbTagAnchor* anchor = tag->getAnchor()) {
                // The reference is read before the anchor is deleted; getAnchor leaves that
                // deletion to the caller.
                found = isSpace(anchor->referenceId());
                delete anchor;
            }
    return found;
}

// All area groups of the working drawing, as its watcher knows them.
AcDbObjectIdArray allAreaGroups() {
    AcDbObjectIdArray ids;
    // Without a watcher there is no array, and the empty result makes the remove-all command
    // change nothing.
    if (AcDbObjectIdArray* known = ZUB_GetAllAreaGroups(acdbHostApplicationServices()->workingDatabase())) {
        ids = *known;
        delete known;
    }
    return ids;
}

}  // namespace

KavraxContextMenu::KavraxContextMenu() : m_pMenu(loadMenu(kSpaceMenu)) {}

void* KavraxContextMenu::getMenuContext(const AcRxClass*, const AcDbObjectIdArray& ids) {
    m_bSingle = ids.length() == 1;
    bool spaceFound = false;
    for (int i = 0; i < ids.length(); ++i)
        if (isSpaceOrItsTag(ids[i])) spaceFound = true;
    m_hMenu = popupOf(m_pMenu);
    // The state is set anew for each selection: one space or one tag of a space enables the item,
    // two spaces grey it.
    if (m_hMenu != nullptr)
        EnableMenuItem(m_hMenu, kModifySpace, m_bSingle && spaceFound ? MF_ENABLED : MF_GRAYED);
    // The host reads the handle through this address after the call, so it must point to a member
    // and not to a local.
    return &m_hMenu;
}

void KavraxContextMenu::onCommand(Adesk::UInt32 cmdIndex) {
    CString text;
    switch (cmdIndex) {
    case 40001: text = zubspaces::kavraxText(1); break;
    case 40002: text = zubspaces::kavraxText(2); break;
    case 40004: text = zubspaces::kavraxText(4); break;
    case 40005: text = zubspaces::kavraxText(5); break;
    case 40006: text = zubspaces::kavraxText(6); break;
    case kModifySpace: text = L"ARCH_MODIFY_SPACE "; break;
    default: break;
    }
    // A command without a case above leaves the text empty, and nothing is sent.
    if (text.IsEmpty() || acDocManager == nullptr) return;
    text += L" ";
    acDocManager->sendStringToExecute(acDocManager->curDocument(), text, true, false, true);
}

QuorvelAreaGroupContextMenu::QuorvelAreaGroupContextMenu() : m_pMenu(loadMenu(kAreaGroupMenu)) {}

void* QuorvelAreaGroupContextMenu::getMenuContext(const AcRxClass*, const AcDbObjectIdArray& ids) {
    m_bSingle = ids.length() == 1;
    m_ids = ids;
    m_hMenu = popupOf(m_pMenu);
    return &m_hMenu;
}

void QuorvelAreaGroupContextMenu::onCommand(Adesk::UInt32 cmdIndex) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Declared before the lock, so the lock is released first when the function returns.
    ZubNoSwitchingDocs noSwitching;
    ZubLockDocument lock(db);
    int visible = 1;
    // A working copy, so replacing or emptying it below leaves the stored selection as it was.
    AcDbObjectIdArray ids = m_ids;
    AcDbObjectIdArray views;
    if (getViewsForGroups(views) == 0) return;
    switch (cmdIndex) {
    case kAdd: visible = 1; break;
    case kRemove: visible = 0; break;
    case kRemoveAll:
        ids = allAreaGroups();
        visible = 0;
        break;
    default: ids.setLogicalLength(0); break;
    }
    AecRmCString name(kOverrideName);
    for (int i = 0; i < ids.length(); ++i) setVisibility(ids[i], views, name, visible);
}

void addKavraxContextMenus(const void* appId) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.m_pSpaceMenu = new KavraxContextMenu();
    acedAddObjectContextMenu(AecDbSpace::desc(), ui.m_pSpaceMenu, appId);
    // One menu object serves both classes, so it has to be unregistered from both before it is
    // deleted.
    acedAddObjectContextMenu(AecDbMvBlockRef::desc(), ui.m_pSpaceMenu, appId);
    ui.m_pAreaGroupMenu = new QuorvelAreaGroupContextMenu();
    acedAddObjectContextMenu(AecDbZone::desc(), ui.m_pAreaGroupMenu, appId);
}

void removeKavraxContextMenus() {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    // The host holds the pointer until the menu is unregistered, so that comes before the delete.
    // Setting it to null lets a second call pass without effect.
    if (ui.m_pSpaceMenu != nullptr) {
        acedRemoveObjectContextMenu(AecDbSpace::desc(), ui.m_pSpaceMenu);
        acedRemoveObjectContextMenu(AecDbMvBlockRef::desc(), ui.m_pSpaceMenu);
        delete ui.m_pSpaceMenu;
        ui.m_pSpaceMenu = nullptr;
    }
    if (ui.m_pAreaGroupMenu != nullptr) {
        acedRemoveObjectContextMenu(AecDbZone::desc(), ui.m_pAreaGroupMenu);
        delete ui.m_pAreaGroupMenu;
        ui.m_pAreaGroupMenu = nullptr;
    }
}
