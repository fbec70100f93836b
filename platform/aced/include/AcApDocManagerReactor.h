// AcApDocManagerReactor: what the document manager tells about documents. Added with
// acDocManager->addReactor; not owned. The defaults do nothing.
//
// Order when a drawing is opened or made: documentCreateStarted, documentCreated, then (it becomes
// the current and active document) documentToBeActivated, documentBecameCurrent,
// documentActivated. When one is closed: documentToBeDestroyed, (the next document becomes
// current), documentDestroyed with the file name. Each lock and unlock sends
// documentLockModeWillChange before and documentLockModeChanged after the change.
#pragma once

#include "AcApDocument.h"

class AcApDocManagerReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocManagerReactor);
    ~AcApDocManagerReactor() override;

    virtual void documentCreateStarted(AcApDocument* pDocCreating);
    virtual void documentCreated(AcApDocument* pDocCreating);
    virtual void documentToBeDestroyed(AcApDocument* pDocToDestroy);
    virtual void documentDestroyed(const ACHAR* fileName);
    virtual void documentCreateCanceled(AcApDocument* pDocCreateCancelled);

    // Modes: the lock mode of the caller's own locks before and after, and of all locks.
    virtual void documentLockModeWillChange(AcApDocument* pDoc, AcAp::DocLockMode myCurrentMode,
                                            AcAp::DocLockMode myNewMode,
                                            AcAp::DocLockMode currentMode,
                                            const ACHAR* pGlobalCmdName);
    virtual void documentLockModeChangeVetoed(AcApDocument* pDoc, const ACHAR* pGlobalCmdName);
    virtual void documentLockModeChanged(AcApDocument* pDoc, AcAp::DocLockMode myPreviousMode,
                                         AcAp::DocLockMode myCurrentMode,
                                         AcAp::DocLockMode currentMode,
                                         const ACHAR* pGlobalCmdName);

    virtual void documentBecameCurrent(AcApDocument* pDoc);
    virtual void documentToBeActivated(AcApDocument* pActivatingDoc);
    virtual void documentToBeDeactivated(AcApDocument* pDeactivatedDoc);
    virtual void documentActivationModified(bool bActivation);
    virtual void documentActivated(AcApDocument* pActivatedDoc);

protected:
    AcApDocManagerReactor() = default;
};
