// The batch work at the end of commands: the editor reactor ArchPosEdReaktor, the append
// reaction ArchMsgObject, the notification ArchNotification, the module-wide work lists and the
// position numbering of doors and windows.
//
// Openings are collected while the user edits (appended ones through ArchMsgObject, changed and
// erased numbered ones through their ArchPosOpObj records) and handled in one batch at the end
// of a command, of a modeless operation, or when "ArchOp" is posted. A batch works on copies of
// the lists; a batch started while one runs (the batch's own writes post "ArchOp") is ignored.
#pragma once

#include <string>

#include "AcDbArrays.h"
#include "AcEditorReactor.h"
#include "AecMsgManager.h"
#include "AecNotification.h"
#include "TundrelClass.h"
#include "TundrelWorkLists.h"

class PosNrSettings;
class AecDbOpenFiller;

class TUNDRELDBX_EXPORT ArchPosEdReaktor : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR* cmdStr) override;
    void commandEnded(const ACHAR* cmdStr) override;
    void commandCancelled(const ACHAR* cmdStr) override;
    void modelessOperationWillStart(const ACHAR* contextStr) override;
    void modelessOperationEnded(const ACHAR* contextStr) override;

private:
    void endOfCommand(const ACHAR* cmdStr, bool ended);
    // MIRRTEXT was switched on by this reactor for the command in progress.
    bool m_mirrtextSwitchedOn = false;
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

// The settings of the drawing for the append reaction: read once per drawing and kept.
TUNDRELDBX_EXPORT void getCachedPosNrSettings(AcDbDatabase* database, PosNrSettings& settings);
// Makes `settings` the cached settings of the drawing (the per-drawing set-up reads them afresh).
TUNDRELDBX_EXPORT void setCachedPosNrSettings(AcDbDatabase* database, const PosNrSettings& settings);

// True when a and b differ by less than 1e-4.
TUNDRELDBX_EXPORT bool isNearlyEqual(double a, double b);

// Numbers the new doors and windows of the list whose kind the settings number: the number
// entry, the number in the opening's property set, the opening's record.
TUNDRELDBX_EXPORT void processOpenings(const AcDbObjectIdArray& ids, const PosNrSettings& settings)
    __asm__("processOpenings");
// The number an opening (open for read or write) gets: a matching entry of "POS_NR_DICT" (its
// use count raised) or a new entry; -1 and a null id when none can be had.
TUNDRELDBX_EXPORT int NumberOpening(AecDbOpenFiller* opening, const PosNrSettings& settings, AcDbObjectId& entryId);
// Writes the number into the kind's property of the opening's set of the definition (the set is
// added when the opening has none); the opening is opened for write for this.
TUNDRELDBX_EXPORT void createOrModifyPropSet(const PosNrSettings& settings, int number, AecDbOpenFiller* opening,
                                             AcDbObjectId definitionId) __asm__("createOrModifyPropSet");
// The record of the numbered opening in "POS_OP_DICT", attached to it as a persistent reactor.
TUNDRELDBX_EXPORT void recordNumberedOpening(AecDbOpenFiller* opening, int number, AcDbObjectId entryId);
// Renumbers the numbered openings of the list that changed.
TUNDRELDBX_EXPORT void renumberModifiedOpenings(AcDbDatabase* database, const AcDbObjectIdArray& ids,
                                                const PosNrSettings& settings);
// Gives the numbers of the erased openings of the list back and erases their records.
TUNDRELDBX_EXPORT void releaseErasedOpenings(AcDbDatabase* database, const AcDbObjectIdArray& ids);
