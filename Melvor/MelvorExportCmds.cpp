// The export and area-table commands: the drawing handed on as a DWG or DXF export, a plot file
// of the layout "200_DIN_A0", or stripped of the program's own objects; and the furniture table
// of the area group selected in the area tree.
#include "MelvorExportCmds.h"

#include <cwchar>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayoutManager.h"
#include "AcDbObjectPointer.h"
#include "CFile.h"
#include "MelvorAreaTreeNodes.h"
#include "MelvorCommands.h"
#include "MelvorExportFiles.h"
#include "MelvorFurnitureTable.h"
#include "MelvorGeometry.h"
#include "MelvorTexts.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "afxmsgbox.h"
#include "fileapi.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"MelvorExportCmds";

constexpr const wchar_t* kPlotLayout = L"200_DIN_A0";

void showMessage(unsigned number) { AfxMessageBox(melvorText(number), MB_OK); }

bool dxfNameIs(const AcDbEntity* entity, const wchar_t* name) {
    const ACHAR* dxf = entity->isA() != nullptr ? entity->isA()->dxfName() : nullptr;
    return dxf != nullptr && std::wcscmp(dxf, name) == 0;
}

// A drawing whose file cannot be opened for writing (a read-only file, or a new drawing that has
// no file yet).
bool isReadOnly(const CString& path) {
    // A file with the read-only attribute is not opened for writing, whoever asks.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return true;
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::shareDenyNone)) return true;
    file.Close();
    return false;
}

int fileDialogSetting() {
    resbuf rb{};
    return acedGetVar(L"FILEDIA", &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}

void setFileDialogs(int on) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(on);
    acedSetVar(L"FILEDIA", &rb);
}

void eraseAll(const std::vector<AcDbObjectId>& ids) {
    for (const AcDbObjectId& id : ids) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
        if (entity.openStatus() == Acad::eOk) entity->erase();
    }
}

// The layout's plot written to the plot file by the host's -PLOT; false when the host could not
// run it.
bool plotLayout(const CString& plotFile) {
    return acedCommand(RTSTR, L"_-PLOT", RTSTR, L"_Yes", RTSTR, kPlotLayout, RTSTR, L"", RTSTR, L"", RTSTR, L"",
                       RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"",
                       RTSTR, L"", RTSTR, L"", RTSTR, L"_Yes", RTSTR, L"_Yes", RTSTR, plotFile.GetString(), RTSTR, L"",
                       RTSTR, L"", RTNONE) == RTNORM;
}

}  // namespace

void stripCustomObjects(AcDbDatabase* db, AcDbObjectIdArray& erasedPartialSpaces) {
    std::vector<AcDbObjectId> rooms, partials;
    for (const AcDbObjectId& blockId : blockRecordIds(db)) {
        std::vector<AcDbObjectId> ids;
        {
            AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForRead);
            if (block.openStatus() != Acad::eOk) continue;
            ids = block->entityIds();
        }
        AcDbVoidPtrArray pieces;
        for (const AcDbObjectId& id : ids) {
            if (id.isErased()) continue;
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            if (entity.openStatus() != Acad::eOk) continue;
            if (isArchProxy(entity)) {
                if (entity->upgradeOpen() == Acad::eOk) entity->erase();
            } else if (dxfNameIs(entity, L"ARCH_SPACE") || dxfNameIs(entity, L"ARCH_SPACEGROUP")) {
                rooms.push_back(id);
                entity->explode(pieces);
            } else if (dxfNameIs(entity, L"ARCH_PARTIAL_SPACE")) {
                partials.push_back(id);
            }
        }
        if (pieces.isEmpty()) continue;
        AcDbObjectPointer<AcDbBlockTableRecord> block(blockId, AcDb::kForWrite);
        const bool open = ZUB_CHECK_AS(kSource, block.openStatus() == Acad::eOk);
        for (int i = 0; i < pieces.length(); ++i) {
            auto* piece = static_cast<AcDbEntity*>(pieces[i]);
            // An appended piece belongs to the drawing and is closed; one that is not is deleted.
            if (open && ZUB_CHECK_AS(kSource, block->appendAcDbEntity(piece) == Acad::eOk)) piece->close();
            else delete piece;
        }
    }
    eraseAll(rooms);
    // A room takes its partial spaces with it when it goes: those count as erased here too.
    for (const AcDbObjectId& id : partials) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
        if (entity.openStatus() != Acad::eOk) continue;
        if (entity->isErased() || entity->erase() == Acad::eOk) erasedPartialSpaces.append(id);
    }
}

void exportTfeCommand() {
    int mode = 0;
    if (acedGetInt(melvorText(73), &mode) != RTNORM) return;
    if (mode == 4) {
        AcDbObjectIdArray erased;
        stripCustomObjects(acdbHostApplicationServices()->workingDatabase(), erased);
        return;
    }
    if (!acdbHostApplicationServices()->layoutManager()->layoutExists(kPlotLayout)) {
        showMessage(74);
        return;
    }
    CString prefix, name;
    readTextVariable(L"DWGPREFIX", prefix);
    const bool fileDialogs = fileDialogSetting() == 1;
    readTextVariable(L"DWGNAME", name);
    const CString plotFolder = prefix + L"export_plt";
    CString plotFile;
    plotFile.Format(L"%s\\%s", plotFolder.GetString(), withExportExtension(name, L"plt").GetString());
    const bool readOnly = isReadOnly(prefix + name);

    if (mode != 3 && !readOnly) {
        if (AfxMessageBox(melvorText(75), MB_YESNO) != IDYES) return;
        acedCommand(RTSTR, L"_QSAVE", RTNONE);
    }
    if (mode == 3) {
        if (!prepareExportFile(plotFolder, plotFile, 69, 70)) return;
        if (!plotLayout(plotFile)) showMessage(71);
        return;
    }
    CString exportFolder, exportFile;
    if (mode == 1) {
        exportFolder = prefix + L"export_dwg";
        exportFile.Format(L"%s\\%s", exportFolder.GetString(), name.GetString());
    } else if (mode == 2) {
        exportFolder = prefix + L"export_dxf";
        exportFile.Format(L"%s\\%s", exportFolder.GetString(), withExportExtension(name, L"dxf").GetString());
    }
    // A number outside 1 to 4 has no export folder.
    if (exportFolder.IsEmpty()) {
        showMessage(76);
        return;
    }
    if (!prepareExportFile(exportFolder, exportFile, 76, 77)) return;
    if (!readOnly) acedCommand(RTSTR, L"_UNDO", RTSTR, L"_MARK", RTNONE);
    acedCommand(RTSTR, L"_-LAYER", RTSTR, L"_ON", RTSTR, L"*", RTSTR, L"", RTNONE);
    if (fileDialogs) setFileDialogs(0);
    acedCommand(RTSTR, mode == 1 ? L"_AecExportToAutoCAD2000" : L"_AecExportToAutoCADR12DXF", RTSTR,
                exportFile.GetString(), RTNONE);
    if (!readOnly) acedCommand(RTSTR, L"_UNDO", RTSTR, L"_BACK", RTNONE);
    if (fileDialogs) setFileDialogs(1);
}

void partialAreaTableCommand() {
    AcDbObjectId group;
    if (!getSelectedTreeObject(group)) {
        AfxMessageBox(melvorText(124), MB_OK);
        return;
    }
    buildAreaTable(group, false, false, nullptr);
}
