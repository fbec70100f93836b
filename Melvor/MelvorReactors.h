// The application-level reactors of Melvor and its message object: the editor reactor updates
// the partial spaces after undo and stretch commands and closes the create-room dialog after the
// space command; the document reactor gives each new document its language pane and shows the
// area tree window of the document being activated; the message object hears of new spaces and
// tags.
#pragma once

#include "AcApDocManagerReactor.h"
#include "AcEditorReactor.h"
#include "AecMsgManager.h"

class archCmdReactor : public AcEditorReactor {
public:
    void commandEnded(const ACHAR* cmdStr) override;
    void commandCancelled(const ACHAR* cmdStr) override;
    void commandFailed(const ACHAR* cmdStr) override;
};

class ArchSpaceDocReactor : public AcApDocManagerReactor {
public:
    void documentCreated(AcApDocument* pDocCreating) override;
    void documentToBeDestroyed(AcApDocument* pDocToDestroy) override;
    void documentToBeActivated(AcApDocument* pActivatingDoc) override;
    void documentToBeDeactivated(AcApDocument* pDeactivatedDoc) override;
};

class ArchMsgObject : public AecMsgObject {
public:
    void objectAppended(AcDbObject* object) override;
};

// Recomputes the outlines of the assigned areas of the partial spaces in the previous
// selection set.
void updatePartialSpacesOfPreviousSelection();

// Whether the end of the next "AECSTARTUP" converts the spaces of older rooms (set per drawing
// by the application's set-up from "bAutoConvert"; the end of the command clears it).
bool autoConvertAtStartUp();
void setAutoConvertAtStartUp(bool on);
