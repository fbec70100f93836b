// A module that runs one toolkit dialog, so that the toolkit can be tried from a host script.
//   PDBDEMO  asks for a dialog-definition file and a dialog, shows the dialog with OK and Cancel,
//            a check box "mit" and a push button "pick" that closes the dialog, asks for a point,
//            prints it and reopens the dialog; at the end it prints the status and the check box.
//   PDBEDIT  asks for a dialog-definition file and shows its dialog "zahl" with a real-number box
//            "wert" (limits 0 and 10, initially 1.5); at the end it prints the status and the box's
//            text.
//   PDBPICK  asks for a dialog-definition file, a picture set and a page size and offers the
//            set's vector images in the chooser (with the enlarged view); at the end it prints
//            the number of the chosen picture, or "none".
#include <string>

#include "BLD_Bild.h"
#include "PDB_Dialog.h"
#include "accmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acrxdefs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"PDB_DEMO";

void pickPoint() {
    ads_point point = {0, 0, 0};
    if (acedGetPoint(nullptr, L"Point: ", point) != RTNORM) return;
    acutPrintf(L"picked %g,%g\n", point[0], point[1]);
}

void pdbDemo() {
    ACHAR file[260] = {};
    ACHAR dialog[260] = {};
    if (acedGetString(0, L"DCL file: ", file, 260) != RTNORM) return;
    if (acedGetString(0, L"Dialog: ", dialog, 260) != RTNORM) return;
    if (!PDB_Init(file)) return;
    int16_t channel = -1;
    if (PDB_New_Begin(dialog, 1, &channel, nullptr) && PDB_Inp_Check(channel, nullptr, 0, L"mit", 0) &&
        PDB_Inp_Push(channel, pickPoint, 1, nullptr, L"pick", 0, 0)) {
        int status = -1;
        PDB_New_Start(channel, &status);
        PDB_WIDGET* mit = PDB_IsPDBStart() ? PDB_Typ_Widg(channel, 2, L"mit") : nullptr;
        acutPrintf(L"PDBDEMO status %d mit %s\n", status, mit ? mit->text : L"");
        PDB_New_End(channel);
    }
    PDB_Ende();
}

void pdbEdit() {
    ACHAR file[260] = {};
    if (acedGetString(0, L"DCL file: ", file, 260) != RTNORM) return;
    if (!PDB_Init(file)) return;
    int16_t channel = -1;
    const wchar_t* limits[] = {L"0", L"10", nullptr};
    if (PDB_New_Begin(L"zahl", 1, &channel, nullptr) &&
        PDB_Button_Edt(channel, nullptr, L"1.5", L"wert", 1, limits, 0)) {
        int status = -1;
        PDB_New_Start(channel, &status);
        PDB_WIDGET* wert = PDB_IsPDBStart() ? PDB_Typ_Widg(channel, 8, L"wert") : nullptr;
        acutPrintf(L"PDBEDIT status %d wert %s\n", status, wert ? wert->text : L"");
        PDB_New_End(channel);
    }
    PDB_Ende();
}

void pdbPick() {
    ACHAR file[260] = {};
    ACHAR set[260] = {};
    int pageSize = 0;
    if (acedGetString(0, L"DCL file: ", file, 260) != RTNORM) return;
    if (acedGetString(0, L"Set: ", set, 260) != RTNORM) return;
    if (acedGetInt(L"Page size: ", &pageSize) != RTNORM) return;
    if (!PDB_Init(file)) return;
    int16_t channel = -1;
    if (BLD_A_Beginn(pageSize, set, 1, nullptr, 2, nullptr, 0) && BLD_A_Open() && BLD_A_Read_1() &&
        BLD_A_Vekt_Vorb(&channel)) {
        int number = -1;
        if (BLD_A_Vekt_Numm(&number)) acutPrintf(L"PDBPICK picture %d\n", number);
        else acutPrintf(L"PDBPICK none\n");
    }
    BLD_A_Ende();
    PDB_Ende();
}

}  // namespace

extern "C" PDBDEMO_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"PDBDEMO", L"PDBDEMO", ACRX_CMD_MODAL, pdbDemo);
        acedRegCmds->addCommand(kGroup, L"PDBEDIT", L"PDBEDIT", ACRX_CMD_MODAL, pdbEdit);
        acedRegCmds->addCommand(kGroup, L"PDBPICK", L"PDBPICK", ACRX_CMD_MODAL, pdbPick);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
