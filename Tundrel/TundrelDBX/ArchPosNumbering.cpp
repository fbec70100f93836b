#include "ArchPosNumbering.h"

#include <cwctype>

#include "AcDbHostApplicationServices.h"
#include "AecDbOpening.h"
#include "ArchPosNr.h"
#include "BDP_Settings.h"
#include "TundrelModule.h"

namespace {

std::wstring upperCase(const ACHAR* text) {
    std::wstring result = text != nullptr ? text : L"";
    for (wchar_t& c : result) c = static_cast<wchar_t>(std::towupper(c));
    return result;
}

// The batch of the end of a command: the numbering passes (not built yet) and, when asked, the
// label property sets of the collected openings.
void runBatch(AcDbDatabase* database, bool withLabels) {
    TundrelWorkLists& lists = tundrelWorkLists();
    PosNrSettings settings;
    getPosNrSettings(database, settings);
    if (withLabels && !lists.labels.isEmpty()) attachLabelPropertySets(database, lists.labels);
}

}  // namespace

bool TundrelWorkLists::anyWork() const {
    return !newOpenings.isEmpty() || !modifiedOpenings.isEmpty() || !erasedOpenings.isEmpty() || !labels.isEmpty();
}

void TundrelWorkLists::clear() {
    newOpenings.removeAll();
    modifiedOpenings.removeAll();
    erasedOpenings.removeAll();
    labels.removeAll();
}

TundrelWorkLists& tundrelWorkLists() {
    static TundrelWorkLists lists;
    return lists;
}

std::wstring getCurrentCommandName() { return tundrelWorkLists().command; }

void ArchPosEdReaktor::commandWillStart(const ACHAR* cmdStr) {
    TundrelWorkLists& lists = tundrelWorkLists();
    lists.clear();
    lists.command = upperCase(cmdStr);
}

void ArchPosEdReaktor::commandEnded(const ACHAR* cmdStr) { endOfCommand(cmdStr, true); }

void ArchPosEdReaktor::commandCancelled(const ACHAR* cmdStr) { endOfCommand(cmdStr, false); }

void ArchPosEdReaktor::endOfCommand(const ACHAR* cmdStr, bool ended) {
    TundrelWorkLists& lists = tundrelWorkLists();
    lists.command.clear();
    if (!lists.anyWork()) return;
    // The settings command of numbering only drops the changes it made itself.
    if (ended && upperCase(cmdStr) == L"ARCHPOSSETTINGS") {
        lists.modifiedOpenings.removeAll();
        return;
    }
    runBatch(acdbHostApplicationServices()->workingDatabase(), true);
    lists.clear();
}

void ArchPosEdReaktor::modelessOperationWillStart(const ACHAR*) { tundrelWorkLists().clear(); }

void ArchPosEdReaktor::modelessOperationEnded(const ACHAR*) {
    TundrelWorkLists& lists = tundrelWorkLists();
    if (!lists.newOpenings.isEmpty() || !lists.modifiedOpenings.isEmpty() || !lists.erasedOpenings.isEmpty())
        runBatch(acdbHostApplicationServices()->workingDatabase(), false);
    lists.clear();
}

// Numbering is not built yet: appended openings are not collected.
void ArchMsgObject::objectAppended(AcDbObject*) {}

void ArchNotification::notification(AcDbDatabase* db, const ACHAR* name) {
    if (name == nullptr || std::wstring(name) != kAecArchOpNotification) return;
    TundrelWorkLists& lists = tundrelWorkLists();
    if (lists.newOpenings.isEmpty() && lists.modifiedOpenings.isEmpty() && lists.erasedOpenings.isEmpty()) return;
    runBatch(db, false);
    lists.newOpenings.removeAll();
    lists.modifiedOpenings.removeAll();
    lists.erasedOpenings.removeAll();
}

void modifyAppendReactor(AcDbDatabase* database, bool attach, bool doors) {
    TundrelModuleObjects& objects = tundrelObjects();
    if (objects.numberingMessages == nullptr) return;
    objects.attachments.modify(database, doors ? AecDbDoor::desc() : AecDbWindow::desc(), objects.numberingMessages,
                               attach);
}

void addNotification() {
    if (ArchNotification* notification = tundrelObjects().notification)
        AecNotificationService::instance()->addReactor(notification);
}
