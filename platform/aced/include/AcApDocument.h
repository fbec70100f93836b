// AcApDocument: an open drawing as the host's document manager sees it: one database, the file
// it came from, its title and its locks.
//
// Documents are made and destroyed only by the document manager (AcApDocManager.h); a document
// owns its database and deletes it when it is destroyed.
//
// Locks: every lockDocument pushes one lock and every unlockDocument takes the last one off, so
// locks nest and are counted exactly. A running command holds an automatic lock (kAutoWrite) of
// its own for as long as it runs. lockMode() and myLockMode() give the mode of the innermost lock,
// kNotLocked when there is none (there is only one execution context here, so the two agree).
#pragma once

#include <memory>

#include "rxobject.h"

class AcDbDatabase;

namespace AcAp {

// Lock modes with the host's values (lockDocument takes kWrite, 4, by default).
enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x08,
    kRead = 0x10,
    kXWrite = 0x20,
};

}  // namespace AcAp

namespace aced::detail {
struct DocumentData;
struct DocumentAccess;
}

class AcApStatusBar;

class AcApDocument : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocument);
    ~AcApDocument() override;
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    // The drawing file in the host's (Windows) form: "C:\plans\floor.dxf", or "Drawing1.dwg"
    // without a folder while the drawing has never been saved.
    const ACHAR* fileName() const;
    // The database of the document (owned by the document).
    AcDbDatabase* database() const;
    // The title shown for the document: the file name without its folder unless set.
    const ACHAR* docTitle() const;
    void setDocTitle(const ACHAR* title);
    // Untitled documents have never been read from or saved to a file.
    bool isUntitled() const;
    bool isReadOnly() const;

    AcAp::DocLockMode lockMode(bool bIncludeMyLocks = false) const;
    AcAp::DocLockMode myLockMode() const;
    // True when no command is running in the document.
    bool isQuiescent() const;
    // True while a command is running: the command line takes no new command.
    bool isCommandInputInactive() const;
    // The document's status bar (AcStatusBar.h), made on first use.
    AcApStatusBar* drawingStatusBar() const;

private:
    friend struct aced::detail::DocumentAccess;  // the document manager's own code
    AcApDocument();
    std::unique_ptr<aced::detail::DocumentData> data_;
};
