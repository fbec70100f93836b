// The batch work at the end of commands: the editor reactor ArchPosEdReaktor, the append
// reaction ArchMsgObject, the notification ArchNotification and the module-wide work lists.
//
// What runs now: at each command start the lists are emptied; at a command's end or cancel the
// openings collected in the label list receive their label property set. Position numbering
// (the new, modified and erased lists) is not built yet; its reactions are attached to nothing
// while getPosNrSettings answers "no settings".
#pragma once

#include <string>

#include "AcDbArrays.h"
#include "AcEditorReactor.h"
#include "AecMsgManager.h"
#include "AecNotification.h"
#include "TundrelClass.h"

// The module-wide work lists (no order beyond insertion) and the command in progress.
struct TUNDRELDBX_EXPORT TundrelWorkLists {
    AcDbObjectIdArray newOpenings;
    AcDbObjectIdArray modifiedOpenings;
    AcDbObjectIdArray erasedOpenings;
    // Openings that receive their label property set; may hold an id more than once.
    AcDbObjectIdArray labels;
    // Upper case; empty outside commands.
    std::wstring command;

    bool anyWork() const;
    void clear();
};
TUNDRELDBX_EXPORT TundrelWorkLists& tundrelWorkLists();

class TUNDRELDBX_EXPORT ArchPosEdReaktor : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR* cmdStr) override;
    void commandEnded(const ACHAR* cmdStr) override;
    void commandCancelled(const ACHAR* cmdStr) override;
    void modelessOperationWillStart(const ACHAR* contextStr) override;
    void modelessOperationEnded(const ACHAR* contextStr) override;

private:
    void endOfCommand(const ACHAR* cmdStr, bool ended);
};

class TUNDRELDBX_EXPORT ArchMsgObject : public AecMsgObject {
public:
    void objectAppended(AcDbObject* object) override;
};

class TUNDRELDBX_EXPORT ArchNotification : public AecNotificationReactor {
public:
    void notification(AcDbDatabase* db, const ACHAR* name) override;
};

// Attaches the module's ArchMsgObject to (or detaches it from) the message manager of the
// drawing for the appends of doors (doors true) or windows.
TUNDRELDBX_EXPORT void modifyAppendReactor(AcDbDatabase* database, bool attach, bool doors)
    __asm__("modifyAppendReactor");
// Adds the module's ArchNotification to the AEC notification service.
TUNDRELDBX_EXPORT void addNotification() __asm__("addNotification");
// A copy of the name of the command in progress.
TUNDRELDBX_EXPORT std::wstring getCurrentCommandName();
