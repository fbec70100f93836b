// AcApDocManager: the host's document manager: the open documents, the current and the active
// one, document locks, activation and input sent to a document's command line.
//
// There is one document manager per process (acDocManager). The current document is the one the
// editor works in; its database is the working database of the host application services, which
// the manager sets whenever the current document changes. The active document is the one the
// user sees; activating a document also makes it current.
//
// Input sent with sendStringToExecute is typed input: the text is cut into answers at blanks and
// line ends ("\n", "\r"), each separator ending one answer, so that two separators in a row give an
// empty answer (Enter); the Escape character (27) cancels. Text after the last separator counts as
// one more answer. The answers run when the current command ends, in front of any input not read
// yet; sent while no command runs, or while a prompt waits for input (aced/command_exec.h), they
// are the next input at once.
#pragma once

#include <vector>

#include "AcApDocManagerReactor.h"
#include "AcApDocument.h"
#include "acadstrc.h"

class AcDbDatabase;

// Walks the open documents in the order they were made. Documents closed meanwhile are skipped.
class AcApDocumentIterator : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocumentIterator);
    ~AcApDocumentIterator() override;

    virtual bool done();
    virtual void step();
    virtual AcApDocument* document();

private:
    friend class AcApDocManager;
    AcApDocumentIterator();
    std::vector<AcApDocument*> docs_;  // not owned: the documents when the iterator was made
    std::size_t pos_ = 0;
};

class AcApDocManager : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocManager);
    AcApDocManager();
    ~AcApDocManager() override;
    AcApDocManager(const AcApDocManager&) = delete;
    AcApDocManager& operator=(const AcApDocManager&) = delete;

    // Null when no document is open.
    virtual AcApDocument* curDocument() const;
    virtual AcApDocument* mdiActiveDocument() const;
    // The document whose database pDb is; null for a database without a document (a side
    // database read from a file) and for null.
    virtual AcApDocument* document(const AcDbDatabase* pDb) const;
    virtual int documentCount() const;
    // A new iterator; the caller deletes it.
    virtual AcApDocumentIterator* newAcApDocumentIterator();

    // Pushes one lock of the document (see AcApDocument.h): eOk; eInvalidInput for a null
    // document or the modes kNone and kNotLocked; eNotApplicable for a document that is not
    // open. The command names are told to the lock reactors (an empty text for null). The prompt
    // flag is accepted and changes nothing. The outermost lock taken while no command runs (work
    // from a modeless window) sends the editor's modelessOperationWillStart with the global
    // command name, and its unlock modelessOperationEnded.
    virtual Acad::ErrorStatus lockDocument(AcApDocument* pDoc, AcAp::DocLockMode lockMode = AcAp::kWrite,
                                           const ACHAR* pGlobalCmdName = nullptr,
                                           const ACHAR* pLocalCmdName = nullptr,
                                           bool prompt = true);
    // Takes the innermost lock off: eOk; eNotApplicable when the document holds no lock of its
    // caller (the automatic lock of a running command cannot be taken off this way);
    // eInvalidInput for null.
    virtual Acad::ErrorStatus unlockDocument(AcApDocument* pDoc);

    // Makes the document current (its database the working database), optionally locking and
    // activating it. eInvalidInput for a document that is not open.
    virtual Acad::ErrorStatus setCurDocument(AcApDocument* pDoc,
                                             AcAp::DocLockMode lockMode = AcAp::kNone,
                                             bool activate = false);
    // Makes the document the active and current one. eNotApplicable while activation is
    // disabled (unless it is active already); eInvalidInput for a document that is not open.
    virtual Acad::ErrorStatus activateDocument(AcApDocument* pAcTargetDocument,
                                               bool bPassScript = false);

    // While activation is disabled no other document can be activated. Each call tells the
    // reactors documentActivationModified when the state changes.
    virtual bool isDocumentActivationEnabled() const;
    virtual Acad::ErrorStatus disableDocumentActivation();
    virtual Acad::ErrorStatus enableDocumentActivation();

    // Sends typed input to the document's command line (see above). With activate, the document
    // is activated first (when activation is enabled). wrapUpInactiveDoc and bEchoString are
    // accepted: the answers are echoed as any script answer is. eInvalidInput for a document
    // that is not open or a null text.
    virtual Acad::ErrorStatus sendStringToExecute(AcApDocument* pAcTargetDocument,
                                                  const ACHAR* pszExecute, bool bActivate = true,
                                                  bool bWrapUpInactiveDoc = false,
                                                  bool bEchoString = true);
    // The number of answers sent and not taken yet.
    virtual int inputPending(AcApDocument* pDoc);

    // A new document from a template drawing (a DXF file; null or "" for the default drawing),
    // or from a drawing file (aced/documents.h); it becomes the current and active document.
    // eFileNotFound when the file does not exist, the DXF reader's status when it cannot be
    // read; eNotApplicable while activation is disabled.
    virtual Acad::ErrorStatus appContextNewDocument(const ACHAR* pszTemplateName);
    virtual Acad::ErrorStatus appContextOpenDocument(const ACHAR* pszDrawingName);
    // Closes the document without saving it: its database is deleted. eInvalidInput for a
    // document that is not open; eNotApplicable while a command runs in it.
    virtual Acad::ErrorStatus closeDocument(AcApDocument* pAcTargetDocument);
    virtual Acad::ErrorStatus appContextCloseDocument(AcApDocument* pDoc);
    // Runs the function at once (one execution context here), the host counting as in its application context meanwhile.
    virtual void executeInApplicationContext(void (*procAddr)(void*), void* pData) const;
    virtual bool isApplicationContext() const;  // while no command runs, and in executeInApplicationContext

    // Reactors (not owned). Adding one twice adds it once.
    virtual void addReactor(AcApDocManagerReactor* pReactor);
    virtual void removeReactor(AcApDocManagerReactor* pReactor);
};

// The process's document manager.
AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

// The current document; null when none is open.
inline AcApDocument* curDoc() { return acDocManager->curDocument(); }
