// The document manager's own records, shared by its sources and the editor's command code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcApDocument.h"
#include "AcStatusBar.h"
#include "AcDbObjectId.h"

class AcDbDatabase;
class AcDbDatabaseReactor;

namespace aced::detail {

struct DocumentData {
    struct Lock {
        AcAp::DocLockMode mode = AcAp::kWrite;
        bool automatic = false;  // the lock of a running command
        bool modeless = false;   // the outermost lock, taken while no command ran
        std::wstring globalName;
    };

    std::unique_ptr<AcDbDatabase> database;
    std::unique_ptr<AcApStatusBar> statusBar;  // made on first use
    std::wstring fileName;  // Windows form
    std::wstring title;     // empty: the file name without its folder
    bool untitled = true;
    bool readOnly = false;
    std::vector<Lock> locks;
    int runningCommands = 0;
    short dbmod = 0;  // DBMOD: 1 objects changed, 4 header variables changed
    std::vector<int> undoMarks;  // UNDO Mark: the number of undo groups at each mark
    struct View {
        double x = 0.0, y = 0.0, height = 1.0;
    };
    std::vector<View> previousViews;  // ZOOM Previous
    std::unique_ptr<AcDbDatabaseReactor> watcher;  // keeps dbmod and tells header changes
    std::vector<AcDbObjectId> grownBy;  // model-space entities added or changed since the extents grew
    mutable std::wstring titleBuffer;

    ~DocumentData();
};

struct DocumentAccess {
    static DocumentData& data(const AcApDocument* doc) { return *doc->data_; }
    static std::unique_ptr<AcApDocument> make();
};

inline DocumentData& dataOf(const AcApDocument* doc) { return DocumentAccess::data(doc); }

// True when the document is open (pointers of closed documents are never followed).
bool isOpen(const AcApDocument* doc);

// Takes a new database into a new document: the document is listed at once (document(db) finds
// it) and documentCreateStarted is told. finishCreate then tells documentCreated and makes it the
// current and active document; cancelCreate takes it out again (documentCreateCanceled) and hands
// the database back.
AcApDocument* beginCreate(std::unique_ptr<AcDbDatabase> db, std::wstring fileName, bool untitled);
void finishCreate(AcApDocument* doc);
std::unique_ptr<AcDbDatabase> cancelCreate(AcApDocument* doc);

// The next untitled drawing name: "Drawing1.dwg", "Drawing2.dwg", ...
std::wstring nextUntitledName();

// Closes the document (see AcApDocManager::closeDocument). With tellReactors false nothing is
// told (the end of the session, when the applications are gone).
Acad::ErrorStatus closeDocument(AcApDocument* doc, bool tellReactors);

// The automatic lock of a command running in the document, with the lock reactors told.
void pushCommandLock(AcApDocument* doc, const std::wstring& globalName);
void popCommandLock(AcApDocument* doc, const std::wstring& globalName);

// Input sent to a document (doc_send.cpp): held while a command runs, handed to the input when
// the outermost command has ended.
void holdSentInput(std::vector<std::wstring> answers);
void releaseSentInput();
int heldSentInput();

}  // namespace aced::detail
