/*
 * Reads, writes and edits a fixed set of per-user settings through one table that gives a
 * setting's registry name, its label and its dialog controls. A number is checked against the
 * table, then used as its row index. The free functions open their own registry cursor for a call,
 * so no state is kept between calls. XrefCfg goes through the same functions: it fills its edit
 * fields from them when it opens and hands the texts back on OK.
 */
#include "MelvorMerchandising.h"

#include <array>

#include "MelvorTexts.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "afxmsgbox.h"

namespace {

constexpr const wchar_t* kProduct = L"Holdrak AEC Modules";
constexpr const wchar_t* kSection = L"Merchandising";

struct Setting {
    const wchar_t* name;
    const wchar_t* label;  // as the dialog names it
    int edit;
    int labelControl;  // 0: the label is part of the template
};

// The row order must follow the enum MerchandisingValue, because the number is the index:
// kMerchColourHatch is 9 and finds "Farbe_Hatch" with edit control 1055. CurMarket has no controls
// and must stay behind the rows that kEditableValues covers.
const std::array<Setting, kMerchandisingValueCount> kSettings = {{
    {L"ProjectPath", L"Pfad f\u00fcr Projekte", 1018, 1046},
    {L"LayerHatch", L"Layer Schraffur    hohe Regale", 3013, 1047},
    {L"HatchPattern", L"Schraffurmuster", 3032, 1048},
    {L"HatchScale", L"Skalierungsfaktor", 3033, 1049},
    {L"LayerDrawings", L"Layer Zeichenelemente", 3036, 1050},
    {L"LayerBorders", L"Layer Abteilungsgrenzen", 3018, 1051},
    {L"TextHeightAnno", L"Texth\u00f6he Regalbeschr.", 3019, 1052},
    {L"StyleAnno", L"Stil Regalbeschriftung", 3020, 1053},
    {L"LayerAnno", L"Layer Regalbeschriftung", 3021, 1054},
    {L"Farbe_Hatch", L"Farbe Layer Schraffur", 1055, 0},
    {L"Farbe_Drawings", L"Farbe Layer Zeichenelemente", 1056, 0},
    {L"Farbe_Borders", L"Farbe Layer Abteilungsgrenzen", 1057, 0},
    {L"Farbe_Anno", L"Farbe Layer Regalbeschriftung", 1058, 0},
    {L"LayerHatch_2", L"Layer Schraffur Aktionsm\u00f6bel", 3014, 1059},
    {L"Farbe_Hatch_2", L"Farbe Schraffur Aktionsm\u00f6bel", 1060, 0},
    {L"CurMarket", L"", 0, 0},
}};

bool inRange(int number) { return number >= 0 && number < kMerchandisingValueCount; }

// A settings cursor on the product's section "Merchandising" of the user's tree.
bool openSection(ZubCRegValues& registry) {
    SetPlavexOtherProduct(kProduct);
    return registry.SetSection(kSection, L"") != 0;
}

}  // namespace

bool getMerchandisingValue(int number, CString& text) {
    if (!inRange(number)) return false;
    ZubCRegValues registry(1);
    if (!openSection(registry)) return false;
    CString value;
    // Read into a local first, so that the caller's text keeps its content on failure. A stored
    // empty string counts as no value.
    if (registry.GetPlvxRegVarString(kSettings[number].name, value) == 0 || value.IsEmpty()) return false;
    text = value;
    return true;
}

bool setMerchandisingValue(int number, const CString& text) {
    if (!inRange(number)) return false;
    ZubCRegValues registry(1);
    if (!openSection(registry)) return false;
    return registry.SetPlvxRegVarString(kSettings[number].name, text) != 0;
}

CString merchandisingValueName(int number) { return inRange(number) ? CString(kSettings[number].name) : CString(); }

// ---- XrefCfg -----------------------------------------------------------------------------------

XrefCfg::XrefCfg(CWnd* parent) : AecRmCDialog(getAppName(), 535, parent) {}

int XrefCfg::editId(int number) { return number >= 0 && number < kEditableValues ? kSettings[number].edit : 0; }
int XrefCfg::labelId(int number) { return number >= 0 && number < kEditableValues ? kSettings[number].labelControl : 0; }
CString XrefCfg::label(int number) { return number >= 0 && number < kEditableValues ? CString(kSettings[number].label) : CString(); }

BOOL XrefCfg::OnInitDialog() {
    AecRmCDialog::OnInitDialog();
    for (int i = 0; i < kEditableValues; ++i) {
        if (labelId(i) != 0) SetDlgItemText(labelId(i), label(i));
        CString value;
        // A setting without a value leaves its edit field as the template made it.
        if (getMerchandisingValue(i, value)) SetDlgItemText(editId(i), value);
    }
    return TRUE;
}

void XrefCfg::OnOK() {
    // The texts are all read and checked before the first one is written, so a refusal changes
    // nothing in the registry. The return skips the base class's OnOK, and the message names the
    // first empty field.
    std::array<CString, kEditableValues> values;
    for (int i = 0; i < kEditableValues; ++i) {
        GetDlgItemText(editId(i), values[i]);
        if (values[i].IsEmpty()) {
            CString message;
            message.Format(L"Der Wert f\u00fcr %s darf nicht leer sein!", label(i).GetString());
            AfxMessageBox(message, MB_OK);
            return;
        }
    }
    for (int i = 0; i < kEditableValues; ++i) setMerchandisingValue(i, values[i]);
    AecRmCDialog::OnOK();
}
