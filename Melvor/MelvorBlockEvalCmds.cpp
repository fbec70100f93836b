// The furniture evaluation commands: the colouring of the furniture blocks below the area group
// selected in the area tree, the furniture meter CSV export of the whole building, the configured
// evaluation of selected blocks or of the selected area group, and the marking of pallet-store
// blocks inside outlines.
#include "MelvorBlockEvalCmds.h"

#include "AcApDocManager.h"
#include "MelvorAreaTreeNodes.h"
#include "MelvorCommands.h"
#include "MelvorFurnitureConfig.h"
#include "MelvorFurnitureTable.h"
#include "MelvorGeometry.h"
#include "MelvorPalStore.h"
#include "MelvorTexts.h"
#include "QuorvelSpacePrefs.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "adscodes.h"
#include "afxmsgbox.h"

namespace {

void showMessage(unsigned int number) { AfxMessageBox(melvorText(number), MB_OK); }

// The user's selection of entities of the DXF names after the prompt: RTNORM with ids appended,
// RTERROR when nothing was selected, another status when the selection failed or was cancelled.
int promptedSelection(unsigned int prompt, const ACHAR* dxfNames, AcDbObjectIdArray& ids) {
    acutPrintf(L"%s", melvorText(prompt).GetString());
    return selectEntityIds(nullptr, dxfNames, ids);
}

}  // namespace

int selectMvBlockRefs(AcDbObjectIdArray& ids, const ACHAR* prompt) {
    constexpr const ACHAR* kMvBlockRef = L"AEC_MVBLOCK_REF";
    if (selectEntityIds(L"I", kMvBlockRef, ids) == RTNORM) return ids.length();
    acutPrintf(L"%s", prompt != nullptr ? prompt : L"");
    const int status = selectEntityIds(nullptr, kMvBlockRef, ids);
    if (status == RTERROR) return 0;  // nothing selected
    if (status != RTNORM) {
        showMessage(72);
        return 0;
    }
    return ids.length();
}

void blockColourCommand() {
    AcDbObjectId group;
    if (!getSelectedTreeObject(group)) {
        showMessage(124);
        return;
    }
    buildAreaTable(group, true, false, nullptr);
}

void exportFurnitureCommand() {
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr || document->fileName() == nullptr) return;
    const CString drawing = document->fileName();
    const int dot = drawing.ReverseFind(L'.');
    if (dot < 0) return;
    const CString path = drawing.Left(dot) + L"_meter.csv";
    CStdioFile file;
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return;
    const AcDbObjectId root =
        QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, document->database());
    if (!root.isNull()) {
        buildAreaTable(root, true, true, &file);
        file.WriteString(L"EOF\n");
    }
    file.Close();
}

void evaluateSingleCommand() {
    AcDbObjectId group;
    if (!getSelectedTreeObject(group)) {
        showMessage(124);
        return;
    }
    evaluateBlocksWithConfig(2, AcDbObjectIdArray(), group);
}

void evaluateSelectionCommand() {
    AcDbObjectIdArray ids;
    if (selectMvBlockRefs(ids, melvorText(148)) > 0) evaluateBlocksWithConfig(1, ids, AcDbObjectId());
}

void countParkingCommand() {
    AcDbObjectIdArray outlines;
    const int status = promptedSelection(147, L"LWPOLYLINE", outlines);
    if (status == RTERROR) return;  // nothing selected
    if (status != RTNORM) {
        showMessage(124);
        return;
    }
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    AcDbObjectId sample;
    if (acedEntSel(melvorText(146), picked, at) != RTNORM || acdbGetObjectId(sample, picked) != Acad::eOk) {
        showMessage(124);
        return;
    }
    updatePalStoreFlags(sample, outlines);
}
