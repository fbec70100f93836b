// The sixteen merchandising settings of the retail edition, kept per user in the registry
// section "Merchandising" of the product "Holdrak AEC Modules", each addressed by its number,
// and the dialog XrefCfg that edits values 0 to 14.
#pragma once

#include "AecRmDialogs.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// The numbers of the settings.
enum MerchandisingValue {
    kMerchProjectPath = 0,
    kMerchLayerHatch = 1,
    kMerchHatchPattern = 2,
    kMerchHatchScale = 3,
    kMerchLayerDrawings = 4,
    kMerchLayerBorders = 5,
    kMerchTextHeightAnno = 6,
    kMerchStyleAnno = 7,
    kMerchLayerAnno = 8,
    kMerchColourHatch = 9,
    kMerchColourDrawings = 10,
    kMerchColourBorders = 11,
    kMerchColourAnno = 12,
    kMerchLayerHatch2 = 13,
    kMerchColourHatch2 = 14,
    kMerchCurMarket = 15,
    kMerchandisingValueCount = 16,
};

// True when the value exists and is not empty; text receives it. False outside 0 to 15.
MELVOR_EXPORT bool getMerchandisingValue(int number, CString& text);
// Writes the value; false outside 0 to 15 or when the registry refuses it.
MELVOR_EXPORT bool setMerchandisingValue(int number, const CString& text);
// The value's name ("ProjectPath" ... "CurMarket"); empty outside 0 to 15.
MELVOR_EXPORT CString merchandisingValueName(int number);

// The configuration dialog (template 535): the values 0 to 14, refused on OK while one is empty.
class MELVOR_EXPORT XrefCfg : public AecRmCDialog {
public:
    explicit XrefCfg(CWnd* parent = nullptr);

    static constexpr int kEditableValues = 15;
    // The edit and label controls of a value; 0 for a value without a label control.
    static int editId(int number);
    static int labelId(int number);
    // The label of a value as the dialog names it.
    static CString label(int number);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
