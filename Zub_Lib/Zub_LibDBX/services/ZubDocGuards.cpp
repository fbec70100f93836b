/*
 * Changes host state in constructors and undoes it in destructors, so nested guards unwind in
 * reverse order. Each guard remembers what it found or did, and its destructor acts on that alone.
 * The two variable guards share the short-integer helpers below.
 */
#include "ZubDocGuards.h"

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "ZubBindUI.h"
#include "acedsysvar.h"
#include "adscodes.h"

namespace {

// Reads a system variable as a 16-bit integer; false when the host does not answer RTNORM.
bool readShortVar(const ACHAR* name, int& value) {
    resbuf rb{};
    // On failure value keeps what the caller put there, which is how the guards' default m_saved
    // values survive an unreadable variable.
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return false;
    value = rb.resval.rint;
    return true;
}

void writeShortVar(const ACHAR* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    acedSetVar(name, &rb);
}

// Puts the saved value back unless the variable holds it already.
void restoreShortVar(const ACHAR* name, int saved) {
    int current = 0;
    // Avoids a needless write; if the read fails, the write is still attempted.
    if (readShortVar(name, current) && current == saved) return;
    writeShortVar(name, saved);
}

}  // namespace

AcDbDatabase* GetCurrentDataBase() { return acdbHostApplicationServices()->workingDatabase(); }

ZubLockDocument::ZubLockDocument(AcDbDatabase* database) {
    if (database == nullptr) database = GetCurrentDataBase();
    if (database == nullptr) return;
    AcApDocument* document = acDocManager->document(database);
    if (document == nullptr) return;
    if (acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk)
        m_pDocument = document;
}

ZubLockDocument::~ZubLockDocument() {
    if (m_pDocument == nullptr) return;
    acDocManager->unlockDocument(m_pDocument);
    m_pDocument = nullptr;
}

ZubNoSwitchingDocs::ZubNoSwitchingDocs() {
    AcApDocManager* manager = ArchGetAcadDocManager();
    // An inner guard finds activation already disabled and records nothing, so only the outer one
    // enables it again.
    if (manager == nullptr || !manager->isDocumentActivationEnabled()) return;
    manager->disableDocumentActivation();
    m_disabledHere = 1;
}

ZubNoSwitchingDocs::~ZubNoSwitchingDocs() {
    if (m_disabledHere == 0) return;
    if (AcApDocManager* manager = ArchGetAcadDocManager()) manager->enableDocumentActivation();
}

ZubCEchoCmdAcad::ZubCEchoCmdAcad(int echo) {
    readShortVar(L"CMDECHO", m_saved);
    const int wanted = echo != 0 ? 1 : 0;
    // With CMDECHO at 1, a flag of 5 becomes 1 and writes nothing; a flag of 0 writes 0.
    if (wanted != m_saved) writeShortVar(L"CMDECHO", wanted);
}

ZubCEchoCmdAcad::~ZubCEchoCmdAcad() { restoreShortVar(L"CMDECHO", m_saved); }

ZubCOsModeAcad::ZubCOsModeAcad() : ZubCOsModeAcad(0) {}

ZubCOsModeAcad::ZubCOsModeAcad(int mode) : m_requested(mode) {
    readShortVar(L"OSMODE", m_saved);
    if (m_requested != m_saved) writeShortVar(L"OSMODE", m_requested);
}

ZubCOsModeAcad::~ZubCOsModeAcad() { restoreShortVar(L"OSMODE", m_saved); }
