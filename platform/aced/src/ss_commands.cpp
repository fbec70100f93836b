// The host's selection commands for scripts:
//   SELECT       "Select objects: " as acedSSGet asks; the selection becomes the previous one
//                ("P") for the commands after it
//   SELECTFIRST  the same, and the selection becomes the pick-first set ("I", acedSSSetFirst),
//                as when the user selects entities before starting a command; it stays until
//                it is set again
#include "accmd.h"
#include "acedss.h"
#include "ads_detail.h"

namespace {

void select() {
    ads_name ss;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == RTNORM) acedSSFree(ss);
}

void selectFirst() {
    ads_name ss;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
    acedSSSetFirst(ss, nullptr);
    acedSSFree(ss);
}

struct SelectionCommands {
    SelectionCommands() {
        AcEdCommandStack* stack = aced::ads::commandStack();
        stack->addCommand(L"ACAD_SELECT", L"SELECT", L"SELECT", ACRX_CMD_MODAL, &select);
        stack->addCommand(L"ACAD_SELECT", L"SELECTFIRST", L"SELECTFIRST", ACRX_CMD_MODAL, &selectFirst);
    }
};

const SelectionCommands selectionCommands;

}  // namespace
