// The commands of the market and drawing manager and of the merchandising layer.
#include "MelvorXrefCmds.h"

#include <cwchar>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "MelvorCommands.h"
#include "MelvorDrawingAccess.h"
#include "acedprint.h"
#include "acedss.h"
#include "afxmsgbox.h"
#include "MelvorDrawingUtils.h"
#include "MelvorMerchandising.h"

namespace {

// The setting, or its default, which is then stored as well.
CString settingOrDefault(int number, const wchar_t* fallback) {
    CString value;
    if (getMerchandisingValue(number, value)) return value;
    setMerchandisingValue(number, fallback);
    return fallback;
}

// The entities the user selects; false when the selection was not completed.
bool selectObjects(const wchar_t* prompt, AcDbObjectIdArray& ids) {
    acutPrintf(L"\n%s", prompt);
    ads_name set;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return false;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity;
        AcDbObjectId id;
        if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
    }
    acedSSFree(set);
    return true;
}

}  // namespace

void moveItemsToDrawing(const CString& drawingPath) {
    auto side = std::make_unique<AcDbDatabase>(false, true);
    if (!readDrawingFile(*side, drawingPath)) return;
    AcDbObjectIdArray ids;
    if (!selectObjects(L"Wählen Sie die zu verschiebenden Einrichtungsgegenstände", ids)) return;
    const int selected = ids.length();
    constexpr const wchar_t* kFailed = L"Das Verschieben der Gegenstände war nicht erfolgreich!";
    if (!copyObjectsToDrawing(*side, ids) || side->saveAs(drawingPath, true, AcDb::kDHL_CURRENT) != Acad::eOk) {
        AfxMessageBox(kFailed, MB_OK);
        return;
    }
    side.reset();
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbEntity> entity(ids[i], AcDb::kForWrite);
        if (entity.openStatus() == Acad::eOk) entity->erase();
    }
    CString fileName = drawingPath.Mid(drawingPath.ReverseFind(L'\\') + 1);
    const CString name = fileName.Left(fileName.GetLength() - 4);
    CString reload;
    // Quoted, so that a name with blanks stays one answer.
    reload.Format(L"_-XREF _R \"%s\" \n", name.GetString());
    acDocManager->sendStringToExecute(acDocManager->curDocument(), reload, true, false, true);
    CString message;
    message.Format(L"Es wurden %d Gegenstände in die Zeichnung %s verschoben", selected, name.GetString());
    AfxMessageBox(message, MB_OK);
}

void xrefManagerCommand() {
    acutPrintf(L"\nThe market and drawing manager is not available in this version.\n");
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
    CString style;
    if (!getMerchandisingValue(kMerchStyleAnno, style)) return;
    const AcDbObjectId styleId = getTextStyleId(db, style);
    if (styleId.isNull())
        acutPrintf(L"\nThe configured text-style '%s' cannot be set because it is not defined in the current drawing!",
                   style.GetString());
    else if (db->textstyle() != styleId)
        db->setTextstyle(styleId);
}

void cleanupDisplayCommand() {
    // The repair of display configurations and display sets is not part of this version yet.
    acutPrintf(L"\nThe clean-up of display configurations is not available in this version.\n");
}
