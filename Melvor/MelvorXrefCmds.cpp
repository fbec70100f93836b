// The commands of the market and drawing manager and of the merchandising layer.
#include <cwchar>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "acedprint.h"
#include "MelvorCommands.h"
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

}  // namespace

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
