// The object context menus of Kavrax. The spaces menu (menu 101 of the language library) serves
// AEC spaces and their multi-view block tags: its items send Kavrax's commands to the command
// line, and "Modify space" (24135), enabled only for one space or one tag of a space, sends the
// AEC command that modifies a space. The area-group menu (menu 103) switches the display
// component "Objekt" of area groups on or off in the views that show area groups.
#pragma once

#include <memory>

#include "AcEdUIContext.h"
#include "CMenu.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class KAVRAX_EXPORT KavraxContextMenu : public AcEdUIContext {
public:
    static constexpr UINT kModifySpace = 24135;
    KavraxContextMenu();
    void* getMenuContext(const AcRxClass* pClass, const AcDbObjectIdArray& ids) override;
    void onCommand(Adesk::UInt32 cmdIndex) override;

    std::unique_ptr<CMenu> m_pMenu;  // null when the menu could not be loaded
    HMENU m_hMenu = nullptr;
    bool m_bSingle = false;
};

class KAVRAX_EXPORT QuorvelAreaGroupContextMenu : public AcEdUIContext {
public:
    static constexpr UINT kAdd = 40019, kRemove = 40020, kRemoveAll = 40021;
    QuorvelAreaGroupContextMenu();
    void* getMenuContext(const AcRxClass* pClass, const AcDbObjectIdArray& ids) override;
    void onCommand(Adesk::UInt32 cmdIndex) override;

    std::unique_ptr<CMenu> m_pMenu;
    HMENU m_hMenu = nullptr;
    bool m_bSingle = false;
    AcDbObjectIdArray m_ids;
};

// Adds both menus for their classes (on the host's initialisation message) and removes them (on
// unload). The menus are kept by the user-interface object.
KAVRAX_EXPORT void addKavraxContextMenus(const void* appId);
KAVRAX_EXPORT void removeKavraxContextMenus();
