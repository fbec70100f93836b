// The Space description page's view of the application's state, for the sheet's tests: the mode
// and selections of the state the test hands the sheet; the mode set by the page and the
// selections' changes last until the test's next call; creating spaces fails.
#include "OptionsProperty.h"
#include "QuorvelSpacePrefs.h"
#include "propertypage1_ui.h"

namespace zubpage {

namespace {
// The accessors below return references, so the arrays need storage that outlives the calls.
AcDbObjectIdArray g_spaces, g_groups, g_targets;
}

int toolMode() {
    // Without a registered state, as between two tests, the mode is 0 instead of a null access.
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->getMode() : 0;
}
void setToolMode(int) {}
// Each call copies the selection afresh into the same array. References from earlier calls
// therefore see the new content, and changes made through them are overwritten.
AcDbObjectIdArray& selectedSpaces() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    g_spaces = state ? state->getSelectedSpaces() : AcDbObjectIdArray();
    return g_spaces;
}
AcDbObjectIdArray& selectedGroups() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    g_groups = state ? state->getSelectedGroups() : AcDbObjectIdArray();
    return g_groups;
}
// Unlike the selections this array is not refilled, so its content stays from call to call.
AcDbObjectIdArray& actionTargets() { return g_targets; }
int numAecSpacesToConvert() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->getNumNewAecSpaces() : 0;
}
int numGeometries() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->getNumNewGeometries() : 0;
}
int createSpacesOnApply() {
    const COptionsUiState* state = COptionsProperty::getUiState();
    return state ? state->createSpacesOnApply() : 0;
}

}  // namespace zubpage

// ---- the Options, Evaluation and Database pages' view of the application ----

#include "optionspages_ui.h"
#include "pages_fixture.h"

namespace pagestest {
AppState& app() {
    static AppState state;
    return state;
}
}  // namespace pagestest

namespace zubpage {

// The comma expression counts the request and then returns 0, so no folder is chosen.
int selectBlockDirectory(CWnd*) { return ++pagestest::app().blockFolderDialogs, 0; }
CString getExcelTemplate(int kind) { return kind == 1 ? L"C:\\T\\traceable.xlt" : L"C:\\T\\short.xlt"; }
// Records the call as kind and path, such as "1:C:\T\a.xlt". What getExcelTemplate returns is not
// affected.
int setExcelTemplate(const CString& path, int kind) {
    CString entry;
    entry.Format(L"%d:%s", kind, path.GetString());
    pagestest::app().storedTemplates.push_back(entry);
    return 1;
}
// Takes the next prepared answer from the front of the queue. An empty queue or an empty entry
// gives 0 and leaves the path alone, but the empty entry is used up.
int selectExcelTemplate(CWnd*, CString& path) {
    auto& chosen = pagestest::app().chosenTemplates;
    if (chosen.empty()) return 0;
    // Copied, because erasing the front element would invalidate a reference to it.
    const CString next = chosen.front();
    chosen.erase(chosen.begin());
    if (next.IsEmpty()) return 0;
    path = next;
    return 1;
}
CString mainDirectory() { return pagestest::app().mainDirectory; }
CString defaultConnection() { return pagestest::app().defaultConnection; }
void setDefaultConnection(const CString& text) { pagestest::app().defaultConnection = text; }
void setNewPathForDB(const CString& path) { pagestest::app().newPathForDB = path; }
int autoSaveToMdb() { return pagestest::app().autoSaveToMdb; }
void setAutoSaveToMdb(int on) { pagestest::app().autoSaveToMdb = on; }
int getPathAndFileNameOfDB(CString& folder, CString& file) {
    folder = L"";
    file = L"";
    const CString stored = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, nullptr);
    // A connection stored in the preferences wins and also replaces the default for later calls.
    if (!stored.IsEmpty()) pagestest::app().defaultConnection = stored;
    const CString& text = pagestest::app().defaultConnection;
    const int key = text.Find(L"DBQ=");
    if (key < 0) return 0;
    // From "DBQ=C:\D\a.mdb;X=1" this leaves "C:\D\a.mdb;X=1". The path ends before the semicolon,
    // or at the end of the text if there is none. The last backslash, at 4, splits it into "C:\D\"
    // and "a.mdb".
    const CString rest = text.Mid(key + 4);
    const int end = rest.Find(L';');
    const CString path = end < 0 ? rest : rest.Left(end);
    const int slash = path.ReverseFind(L'\\');
    // No backslash, or only one at the very start, gives 0 with both results empty.
    if (slash < 1) return 0;
    folder = path.Left(slash + 1);
    file = path.Mid(slash + 1);
    return 1;
}

}  // namespace zubpage
