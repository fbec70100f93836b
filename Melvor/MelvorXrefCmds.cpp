// The commands of the market and drawing manager and of the merchandising layer.
#include "MelvorXrefCmds.h"

#include <cwchar>
#include <memory>

#include "win/text.h"

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "MelvorCommands.h"
#include "MelvorDrawingAccess.h"
#include "AcDbBlockTable.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "acedss.h"
#include "afxmsgbox.h"
#include "MelvorDisplayConfig.h"
#include "MelvorDrawingUtils.h"
#include "MelvorMerchandising.h"
#include "MelvorXrefMgrDlg.h"
#include "AcDbXrefGraph.h"

namespace {

// The setting, or its default, which is then stored as well.
CString settingOrDefault(int number, const wchar_t* fallback) {
    // Storing the default on first use means later readers of the same setting, such as the layer
    // code, find a value.
    CString value;
    if (getMerchandisingValue(number, value)) return value;
    setMerchandisingValue(number, fallback);
    return fallback;
}

// The entities the user selects; false when the selection was not completed.
bool selectObjects(const wchar_t* prompt, AcDbObjectIdArray& ids) {
    acutPrintf(L"\n%s", prompt);
    ads_name set;
    // Four null arguments ask for an ordinary selection by the user. Anything but RTNORM, such as
    // a cancelled or empty selection, leaves no set to free.
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return false;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity;
        AcDbObjectId id;
        // Entities whose name cannot be turned into an id are left out, so the array may be
        // shorter than the selection.
        if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
    }
    // AutoCAD keeps only a limited number of selection sets open, so each one has to be given
    // back.
    acedSSFree(set);
    return true;
}

// Lives as long as the application, because the list is set in the command and read later in the
// application context.
std::vector<CString>& attachList() {
    static std::vector<CString> list;
    return list;
}

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and the whole text is returned.
CString fileNameOf(const CString& path) { return path.Mid(path.ReverseFind(L'\\') + 1); }

// Closes the document after the command, saved first or with its changes discarded.
void closeDrawing(AcApDocument& document, bool save) {
    if (save) {
        // The text is queued and runs once the present command has ended. The save is queued first
        // so that the close finds nothing left to ask about.
        acDocManager->sendStringToExecute(&document, L"_QSAVE ", true, false, true);
        acDocManager->sendStringToExecute(&document, L"_Close ", true, false, true);
        return;
    }
    // The host's CLOSE asks about unsaved changes; the answer No discards them.
    resbuf modified{};
    // The extra answer is sent only when the question will come; otherwise "_N" would be left over
    // as input for the command line.
    const bool ask = acedGetVar(L"DBMOD", &modified) == RTNORM && modified.resval.rint != 0;
    acDocManager->sendStringToExecute(&document, ask ? L"_Close _N " : L"_Close ", true, false, true);
}

// Falls back to 1, the usual state with file dialogs shown, when the variable cannot be read.
int fileDialogSetting() {
    resbuf rb{};
    if (acedGetVar(L"FILEDIA", &rb) != RTNORM) return 1;
    return rb.restype == RTSHORT ? rb.resval.rint : 1;
}

}  // namespace

void setAttachList(const std::vector<CString>& paths) { attachList() = paths; }

void openDrawingAndAttach(const CString& drawingPath) {
    // Opening a document from code is allowed only in the application context, which is why the
    // command reaches this through executeInApplicationContext.
    if (!acDocManager->isApplicationContext()) return;
    AcApDocument* document = nullptr;
    if (findOpenDocument(drawingPath, document)) {
        acDocManager->activateDocument(document);
        return;
    }
    if (acDocManager->appContextOpenDocument(drawingPath) != Acad::eOk) return;
    // The open call hands back no document, so the new one is looked up by its path.
    if (!findOpenDocument(drawingPath, document)) return;
    acDocManager->setCurDocument(document, AcAp::kNone, true);
    AcDbXrefGraph graph;
    acdbGetHostDwgXrefGraph(document->database(), graph);
    CString commands;
    for (const CString& path : attachList()) {
        // The listed paths have no extension, so their last part equals the name under which the
        // reference is attached. What the dialog has already attached in the file itself is
        // therefore passed over here.
        if (graph.xrefNode(fileNameOf(path)) != nullptr) continue;
        CString attach;
        // Quoted, so that a path with blanks stays one answer.
        attach.Format(L".-XREF _ATTACH \"%s\"\n0,0,0 1.0 1.0 0\n", path.GetString());
        commands += attach;
    }
    // With nothing to attach, FILEDIA is not touched at all.
    if (commands.IsEmpty()) return;
    CString restore;
    // The value is read now, before the queued text sets it to 0, so the last line puts back what
    // the user had. With FILEDIA at 1 the text is "filedia 0", the attach lines, then "filedia 1".
    restore.Format(L"filedia %d\n", fileDialogSetting());
    // One text, so that the answers keep their order.
    const CString all = CString(L"filedia 0\n") + commands + restore;
    acDocManager->sendStringToExecute(document, all, true, false, true);
}

void moveItemsToDrawing(const CString& drawingPath) {
    auto side = std::make_unique<AcDbDatabase>(false, true);
    // Read before the selection, so the user is not asked to pick objects for a drawing that
    // cannot be opened.
    if (!readDrawingFile(*side, drawingPath)) return;
    AcDbObjectIdArray ids;
    if (!selectObjects(L"Wählen Sie die zu verschiebenden Einrichtungsgegenstände", ids)) return;
    const int selected = ids.length();
    constexpr const wchar_t* kFailed = L"Das Verschieben der Gegenstände war nicht erfolgreich!";
    // Copying and saving must both succeed before anything is erased; on a failure the originals
    // stay in the current drawing.
    if (!copyObjectsToDrawing(*side, ids) || side->saveAs(drawingPath, true, AcDb::kDHL_CURRENT) != Acad::eOk) {
        AfxMessageBox(kFailed, MB_OK);
        return;
    }
    // The side database is released before the reload of the same file is queued.
    side.reset();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbEntity> entity(ids[i], AcDb::kForWrite);
        if (entity.openStatus() == Acad::eOk) entity->erase();
    }
    const CString fileName = fileNameOf(drawingPath);
    // Cuts the four characters of ".dwg", so "Nord_Obst.dwg" gives the reference name "Nord_Obst".
    const CString name = fileName.Left(fileName.GetLength() - 4);
    CString reload;
    // Quoted, so that a name with blanks stays one answer.
    reload.Format(L"_-XREF _R \"%s\" \n", name.GetString());
    acDocManager->sendStringToExecute(acDocManager->curDocument(), reload, true, false, true);
    CString message;
    message.Format(L"Es wurden %d Gegenstände in die Zeichnung %s verschoben", selected, name.GetString());
    AfxMessageBox(message, MB_OK);
}

// The dialog only records what is wanted; the work is done here after it has closed. An action's
// flag is set just before the dialog ends, so one run carries out at most one of the three.
void xrefManagerCommand() {
    // The document the command runs in; opening a drawing makes another one current.
    AcApDocument* document = acDocManager->curDocument();
    CXrefMgrDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    if (dialog.openFlag()) {
        setAttachList(dialog.referenceList());
        CString path = dialog.drawingPath();
        // The lambda captures nothing, as it must convert to a plain function pointer; the path
        // travels through the data argument instead.
        acDocManager->executeInApplicationContext(
            [](void* data) { openDrawingAndAttach(*static_cast<CString*>(data)); }, &path);
    }
    if (dialog.moveFlag()) moveItemsToDrawing(dialog.drawingPath());
    if (dialog.closeFlag() && document != nullptr) closeDrawing(*document, dialog.saveBeforeClose());
}

void xrefConfigCommand() {
    XrefCfg dialog;
    dialog.DoModal();
}

void xrefLayerCommand() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    const CString layer = settingOrDefault(kMerchLayerDrawings, L"KORVA_merchandising");
    const CString colour = settingOrDefault(kMerchColourDrawings, L"10");
    ensureLayer(layer, static_cast<int>(std::wcstol(colour.GetString(), nullptr, 10)), L"CONTINUOUS", true, db);
    // Unlike layer and colour, the text style has no default: without the setting the command ends
    // here, with the layer already in place.
    CString style;
    if (!getMerchandisingValue(kMerchStyleAnno, style)) return;
    const AcDbObjectId styleId = getTextStyleId(db, style);
    if (styleId.isNull())
        acutPrintf(L"\nThe configured text-style '%s' cannot be set because it is not defined in the current drawing!",
                   style.GetString());
    else if (db->textstyle() != styleId)
        db->setTextstyle(styleId);
}

void cleanupDisplayCommand() { cleanupDisplayConfigurations(acdbHostApplicationServices()->workingDatabase()); }
