// AcEditorReactor: what the host's editor tells applications: commands, system variables, and the
// life of the drawing databases (open, DXF in, save, destruction). Added with
// acedEditor->addReactor (AcEditor.h); not owned. The defaults do nothing.
//
// Command names are the commands' global names in upper case ("LAYER", "-INSERT", "ARCH_SPACE").
// Order for a command run from the command line, acedCommand or sent input:
//   commandWillStart(NAME)
//   ... the command ...
//   commandEnded(NAME)      when it returned normally;
//   commandCancelled(NAME)  when one of its prompts was cancelled (Esc, or no input left);
//   commandFailed(NAME)     when it threw, or the run failed on a UI error while it ran.
// A name that is no command sends unknownCommand(NAME, null) and nothing else.
//
// Opening a drawing into a new document: databaseConstructed, beginDwgOpen, beginDxfIn,
// dxfInComplete (the objects are read; abortDxfIn instead when reading failed), endDwgOpen,
// dwgFileOpened, initialDwgFileOpenComplete; the database is the working database from
// beginDxfIn on. Saving: beginSave, beginDxfOut, dxfOutComplete (abortDxfOut), saveComplete
// (abortSave). Closing: beginClose, databaseToBeDestroyed (still the working database).
// System variables: sysVarWillChange(NAME), then sysVarChanged(NAME, success).
//
// A reactor may remove itself or others (and delete them after removal) while it is told; the
// editor skips reactors removed during a round. An exception thrown by a reactor is caught and
// reported on the command line.
#pragma once

#include "AcDbArrays.h"
#include "acadstrc.h"
#include "adesk.h"
#include "rxobject.h"

class AcDbDatabase;
class AcDbIdMapping;

class AcEditorReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEditorReactor);
    ~AcEditorReactor() override;

    // Databases and files.
    virtual void dwgFileOpened(AcDbDatabase* pDwg, ACHAR* pFileName);
    virtual void initialDwgFileOpenComplete(AcDbDatabase* pDwg);
    virtual void databaseConstructed(AcDbDatabase* pDwg);
    virtual void databaseToBeDestroyed(AcDbDatabase* pDwg);
    virtual void beginSave(AcDbDatabase* pDwg, const ACHAR* pIntendedName);
    virtual void saveComplete(AcDbDatabase* pDwg, const ACHAR* pActualName);
    virtual void abortSave(AcDbDatabase* pDwg);
    virtual void beginDxfIn(AcDbDatabase* pDwg);
    virtual void abortDxfIn(AcDbDatabase* pDwg);
    virtual void dxfInComplete(AcDbDatabase* pDwg);
    virtual void beginDxfOut(AcDbDatabase* pDwg);
    virtual void abortDxfOut(AcDbDatabase* pDwg);
    virtual void dxfOutComplete(AcDbDatabase* pDwg);
    // Clone operations of any database, as the database tells them (AcDbIdMapping.h): deep
    // clone, wblock and insert. beginDeepCloneXlation may set *pRetStatus to stop the operation.
    virtual void beginDeepClone(AcDbDatabase* pTo, AcDbIdMapping& idMap);
    virtual void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* pRetStatus);
    virtual void abortDeepClone(AcDbIdMapping& idMap);
    virtual void endDeepClone(AcDbIdMapping& idMap);
    virtual void beginWblock(AcDbDatabase* pTo, AcDbDatabase* pFrom);
    virtual void abortWblock(AcDbDatabase* pTo);
    virtual void endWblock(AcDbDatabase* pTo);
    virtual void beginInsert(AcDbDatabase* pTo, const ACHAR* pBlockName, AcDbDatabase* pFrom);
    virtual void abortInsert(AcDbDatabase* pTo);
    virtual void endInsert(AcDbDatabase* pTo);

    // Commands.
    virtual void unknownCommand(const ACHAR* cmdStr, AcDbVoidPtrArray* al);
    virtual void commandWillStart(const ACHAR* cmdStr);
    virtual void commandEnded(const ACHAR* cmdStr);
    virtual void commandCancelled(const ACHAR* cmdStr);
    virtual void commandFailed(const ACHAR* cmdStr);
    virtual void lispWillStart(const ACHAR* firstLine);
    virtual void lispEnded();
    virtual void lispCancelled();

    // Documents.
    virtual void beginClose(AcDbDatabase* pDwg);
    virtual void beginDwgOpen(ACHAR* filename);
    virtual void endDwgOpen(const ACHAR* filename, AcDbDatabase* pDb);
    virtual void beginQuit();
    virtual void quitAborted();
    virtual void quitWillStart();

    // Work from modeless windows (see AcApDocManager::lockDocument).
    virtual void modelessOperationWillStart(const ACHAR* contextStr);
    virtual void modelessOperationEnded(const ACHAR* contextStr);

    // System variables.
    virtual void sysVarChanged(const ACHAR* varName, Adesk::Boolean success);
    virtual void sysVarWillChange(const ACHAR* varName);

    virtual void pickfirstModified();

protected:
    AcEditorReactor() = default;
};
