// A probe for the end-to-end tests of KavrinCommon18.
//   KAVRINPROBE   makes the standard entries of the three lists in the working drawing, adds the
//                 room name "Office" and prints its unique name and default covering.
//   KAVRINSPACES  prints which slot of the spaces module is in use, which spaces modules are
//                 mapped, and what the room-usage lookups answer (a new room name "Kitchen" in
//                 a drawing of its own shows the usage it got).
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "accmd.h"
#include "acedprint.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"KAVRIN_PROBE";

void probe() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const int standards = ArchCBodenbelag::initStandard(db) + ArchCHierarchiebezeichnung::initStandard(db) +
                          ArchCRaumbezeichnung::initStandard(db);
    acutPrintf(L"\nstandard entries: %d", standards);
    auto* name = new ArchCRaumbezeichnung();
    if (name->init(L"Office", nullptr) == 0) {
        delete name;
        acutPrintf(L"\nroom name not entered");
        return;
    }
    acutPrintf(L"\nroom name '%s' covering '%s'", name->getcStrUnicName().GetString(),
               name->getcStrVorgabeBelag().GetString());
    name->close();
}

const wchar_t* mapped(const wchar_t* file) { return GetModuleHandleW(file) != nullptr ? L"mapped" : L"absent"; }

void spaces() {
    acutPrintf(L"\nslot in use %d", KavrinGetSpacesModuleIndex());
    acutPrintf(L"\nKavrin18.dbx %s, KavraxDBX.dbx %s", mapped(L"Kavrin18.dbx"), mapped(L"KavraxDBX.dbx"));
    // A lookup that finds nothing leaves its output alone: start from an id that is no usage.
    AcDbDatabase db(true, true);
    const AcDbObjectId sentinel = db.modelSpaceId();
    AcDbObjectId id = sentinel;
    const int standard = KavrinGetIdStandardRaumart(id, &db);
    CString usage = L"?";
    const int named = KavrinGetcStrVorgabeRaumart(id, usage);
    acutPrintf(L"\nstandard usage %d %s, name %d '%s'", standard, id == sentinel ? L"untouched" : L"set", named,
               usage.GetString());
    auto* kitchen = new ArchCRaumbezeichnung();
    if (kitchen->init(L"Kitchen", &db) == 0) {
        delete kitchen;
        return;
    }
    acutPrintf(L"\nKitchen usage '%s'", kitchen->getcStrVorgabeRaumart().GetString());
    kitchen->close();
}

}  // namespace

extern "C" KAVRINPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"KAVRINPROBE", L"KAVRINPROBE", ACRX_CMD_MODAL, probe);
        acedRegCmds->addCommand(kGroup, L"KAVRINSPACES", L"KAVRINSPACES", ACRX_CMD_MODAL, spaces);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
