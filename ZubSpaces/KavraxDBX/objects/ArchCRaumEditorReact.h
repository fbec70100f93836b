// ArchCRaumEditorReact: the editor reactor of the spaces modules, added to the host's editor at
// load and removed at unload. It turns host events into room work: at the end of the listed
// commands it runs the room update engine; it resets the object reactors' per-command switches
// when a command starts, ends, is cancelled or fails; it repairs hierarchy memberships after a
// grip edit; it follows the clones of rooms and hierarchy nodes across a deep clone and copies the
// spaces dictionaries into the destination drawing; it initialises drawings read from DXF; and in
// the full product it keeps the drawing scale and the display configuration in step.
#pragma once

#include "AcDbArrays.h"
#include "AcEditorReactor.h"
#include "AcGePoint3d.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT ArchCRaumEditorReact : public AcEditorReactor {
public:
    ArchCRaumEditorReact() = default;
    ArchCRaumEditorReact(const ArchCRaumEditorReact&) = default;
    ArchCRaumEditorReact& operator=(const ArchCRaumEditorReact&) = default;
    ~ArchCRaumEditorReact() override = default;

    void dwgFileOpened(AcDbDatabase* pDwg, ACHAR* pFileName) override;
    void databaseToBeDestroyed(AcDbDatabase* pDwg) override;
    void beginSave(AcDbDatabase* pDwg, const ACHAR* pIntendedName) override;
    void beginDxfIn(AcDbDatabase*) override {}
    void abortDxfIn(AcDbDatabase*) override {}
    void dxfInComplete(AcDbDatabase* pDwg) override;
    void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* pRetStatus) override;
    void endDeepClone(AcDbIdMapping& idMap) override;
    void commandWillStart(const ACHAR* cmdStr) override;
    void commandEnded(const ACHAR* cmdStr) override;
    void commandCancelled(const ACHAR* cmdStr) override;
    void commandFailed(const ACHAR* cmdStr) override;
    void lispWillStart(const ACHAR* firstLine) override;
    void lispEnded() override {}
    void sysVarChanged(const ACHAR* varName, Adesk::Boolean success) override;

    // Records the source of a clone, each once (the rooms and nodes call it while they clone).
    void addObjectThatIsCloned(const AcDbObjectId& id) {
        if (!idsCloned.contains(id)) idsCloned.append(id);
    }
    const AcDbObjectIdArray& objectsThatAreCloned() const { return idsCloned; }

    static void getSaveName(CString& name) { name = strSaveName; }
    static void getLastCommandName(CString& name) { name = strLastCommand; }

    // Full product: follows a changed current display configuration with the rooms' graphics
    // and the product's scale mode.
    void schaltePlavexMst(AcDbDatabase* pDb, int is3d);
    // After a grip stretch: closes what the selection left open and applies a hierarchy node's
    // recorded membership change.
    void updateHirarchieZuordnungen();
    // Copies the dictionary `dictName` (only its entry `entryName` when given, and only when the
    // destination lacks it) from the source into the destination drawing of the mapping. 1, or
    // 0 when a failure was reported.
    int copyDictionaryToDatabase(AcDbIdMapping& idMap, const CString& dictName, const CString& entryName);

    int bEnabled = 1;
    Adesk::Int16 nReserved = 9;
    AcGePoint3d ptReserved;
    AcDbObjectIdArray idsCloned;
    CString strLispExpression;

    // Whether the update engine runs after the command (upper-case name).
    static bool isUpdateCommand(const CString& name);

private:
    static CString strLastCommand;
    static CString strSaveName;
};
