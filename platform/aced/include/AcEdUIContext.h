// Object context menus: a module adds a context for a class; a right click on objects of that
// class (or of a class derived from it) asks the context for its menu, shows it and hands the
// chosen item to the context.
//
// Headless, the right click is the UI driver's event "@contextmenu <handle> [<handle> ...]" (the
// handles of the selected objects in the working drawing, "#2F" or "2F"); the menu is then
// answered like any popup menu, by "@menu <id>|"caption"|none" (CMenu.h). The context of the
// first object's class (nearest class first) is used.
#pragma once

#include "AcDbArrays.h"
#include "rxobject.h"

class AcEdUIContext : public AcRxObject {
public:
    // The address of the menu handle (HMENU) to show for these objects; null (or a null handle)
    // shows no menu.
    virtual void* getMenuContext(const AcRxClass* pClass, const AcDbObjectIdArray& ids) = 0;
    // The chosen menu item.
    virtual void onCommand(Adesk::UInt32 cmdIndex) = 0;
    // Called before the menu is shown.
    virtual void OnUpdateMenu() {}
};

// FALSE for a null class or context, or when the context is already added for that class.
bool acedAddObjectContextMenu(const AcRxClass* pClass, AcEdUIContext* pContext, const void* appId);
// FALSE when the context was not added for the class.
bool acedRemoveObjectContextMenu(const AcRxClass* pClass, AcEdUIContext* pContext);
