// The editor and document reactors of Melvor and its message object.
#include "MelvorReactors.h"

#include <array>
#include <cwchar>

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbDatabase.h"
#include "AcDbObjectPointer.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "AecDbBase.h"
#include "CFrameWnd.h"
#include "CWnd.h"
#include "MelvorAreaTree.h"
#include "MelvorConvertSpaces.h"
#include "MelvorCreateRoomDlg.h"
#include "MelvorSpaceItems.h"
#include "MelvorGeometry.h"
#include "MelvorLanguagePane.h"
#include "ZubDocGuards.h"
#include "acedads.h"
#include "archPartialSpace.h"
#include "rxmfcapi.h"

namespace {

// Answers the ends of editor commands, the life of documents and the appending of objects by
// calling the functions for partial spaces, the create-room dialog and the area trees. The command
// reactor chooses its work by command name. The document reactor works on a shared registry of
// area-tree records, found by file name, and swaps their windows as drawings are activated. The
// flag declared here carries a conversion request from the set-up to the end of the next start-up
// command.
bool g_autoConvert = false;

// Null is accepted because the cancelled and failed handlers pass their name on unchecked.
bool isSpaceAdd(const ACHAR* name) { return name != nullptr && ::wcscasecmp(name, L"AECSPACEADD") == 0; }

// The end of the space command: its create-room dialog goes, and the spaces it recorded get
// their items.
void endSpaceAdd() {
    destroyOpenedCreateRoomDlg();
    if (pendingSpaceItemsRecording()) applyPendingSpaceItems();
}

// The first drawing start-up after a set-up converts the spaces of older rooms when asked, then
// checks the property-set definitions of the spaces when the drawing has them.
void endStartup() {
    if (autoConvertAtStartUp()) {
        {
            // The inner scope gives the document lock back as soon as the conversion is over.
            ZubLockDocument lock;
            convertSpaces(false);
        }
        // Cleared after one use, so that a later start-up command converts nothing until the flag
        // is set again.
        setAutoConvertAtStartUp(false);
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId definition;
    if (db != nullptr && aecFindStyle(db, kAecPropertySetDefs, L"Spaces", definition) == Acad::eOk)
        checkPsetAndLists(db);
}

}  // namespace

bool autoConvertAtStartUp() { return g_autoConvert; }
void setAutoConvertAtStartUp(bool on) { g_autoConvert = on; }

void updatePartialSpacesOfPreviousSelection() {
    AcDbObjectIdArray ids;
    // "_P" is the previous selection set; when there is none, or it holds no partial space,
    // nothing is updated.
    if (selectEntityIds(L"_P", L"ARCH_PARTIAL_SPACE", ids) != RTNORM) return;
    for (const AcDbObjectId& id : ids) {
        AcDbObjectPointer<archPartialSpace> partial(id, AcDb::kForRead);
        if (partial.openStatus() == Acad::eOk) partial->updateAreaBoundaries();
    }
}

// Undo and stretch commands go straight to the partial spaces, and the space command finishes its
// dialog and returns. The start-up command does its own work and then runs on into the
// partial-space update too. Other names end without any work.
void archCmdReactor::commandEnded(const ACHAR* cmdStr) {
    if (cmdStr == nullptr) return;
    static constexpr std::array<const wchar_t*, 4> kOutlineCommands = {L"GRIP_STRETCH", L"U", L"UNDO", L"STRETCH"};
    bool outline = false;
    for (const wchar_t* name : kOutlineCommands)
        if (std::wcscmp(cmdStr, name) == 0) outline = true;
    if (!outline) {
        if (isSpaceAdd(cmdStr)) {
            endSpaceAdd();
            return;
        }
        if (::wcscasecmp(cmdStr, L"AECSTARTUP") != 0) return;
        endStartup();
    }
    updatePartialSpacesOfPreviousSelection();
}

void archCmdReactor::commandCancelled(const ACHAR* cmdStr) {
    if (isSpaceAdd(cmdStr)) endSpaceAdd();
}

void archCmdReactor::commandFailed(const ACHAR* cmdStr) {
    if (isSpaceAdd(cmdStr)) endSpaceAdd();
}

void ArchSpaceDocReactor::documentCreated(AcApDocument* pDocCreating) { addLanguagePane(pDocCreating); }

void ArchSpaceDocReactor::documentToBeDestroyed(AcApDocument* pDocToDestroy) {
    if (pDocToDestroy == nullptr) return;
    std::vector<ArchAreaTreeRecord>& registry = areaTreeRegistry();
    ArchAreaTreeRecord* record = findAreaTreeRecord(pDocToDestroy->fileName());
    if (record == nullptr) return;
    // The name, and below it the window list, are copied because destroying windows may change the
    // registry and leave the record pointer invalid.
    const CString fileName = record->fileName;
    const std::size_t before = registry.size();
    for (CWnd* window : std::vector<CWnd*>(record->windows))
        if (window != nullptr && window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    // A changed size is taken to mean that the record went away together with its windows.
    // Otherwise it is looked up again by name and erased here.
    if (registry.size() != before) return;
    for (auto it = registry.begin(); it != registry.end(); ++it)
        if (it->fileName.CompareNoCase(fileName) == 0) {
            registry.erase(it);
            break;
        }
}

void ArchSpaceDocReactor::documentToBeActivated(AcApDocument* pActivatingDoc) {
    if (pActivatingDoc == nullptr) return;
    const CString fileName = pActivatingDoc->fileName();
    CWnd* toShow = nullptr;
    bool found = false, hidden = false;
    for (ArchAreaTreeRecord& record : areaTreeRegistry()) {
        CWnd* first = record.windows.empty() ? nullptr : record.windows.front();
        if (record.fileName.CompareNoCase(fileName) == 0) {
            found = true;
            if (first != nullptr && first->IsWindowVisible()) return;
            if (first != nullptr) toShow = first;
        } else if (first != nullptr && first->IsWindowVisible()) {
            first->ShowWindow(SW_HIDE);
            hidden = true;
        }
    }
    if (toShow != nullptr) toShow->ShowWindow(SW_SHOW);
    // The frame is laid out anew only when a window was shown without another being hidden, or the
    // reverse. When one window takes the place of another, both sides are true and the layout
    // stays.
    if ((toShow != nullptr) != hidden)
        if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
    // Added after the loop, since growing the vector inside it would invalidate the iteration. The
    // new record has no windows yet, a case the loop handles as a null first window.
    if (!found) areaTreeRegistry().push_back({fileName, {}});
}

void ArchSpaceDocReactor::documentToBeDeactivated(AcApDocument*) {}

void ArchMsgObject::objectAppended(AcDbObject* object) { recordAppendedObject(object); }
