// ARCH_MARKET_TYPE: the dialog in which the user chooses the market type whose area limits apply,
// switches the area check of the area groups on or off and chooses the layer of the check texts.
// The three values are the drawing's area-check setting.
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AecRmDialogs.h"
#include "AreaCheck.h"
#include "CComboBox.h"
#include "MelvorCommands.h"
#include "MelvorSymbolNames.h"
#include "ddx.h"

namespace {

constexpr UINT kTemplate = 128;
constexpr int kIdCheck = 1043, kIdMarketTypes = 1044, kIdLayers = 1045;

// What the dialog read when it opened; kept while the module is loaded.
struct MarketTypeState {
    // Position in the list of market type names, counted from 0; -1 stands for no choice. `chosen`
    // uses the same numbering.
    int marketType = -1;
    bool checkOn = false;
    AcDbObjectId layer;
    CStringArray names;
    int chosen = -1;
};

MarketTypeState& marketTypeState() {
    static MarketTypeState state;
    return state;
}

// OnInitDialog stores the drawing's current setting in the shared state, and OnOK compares the
// controls with it, so the state must not change while the dialog is open.
class CMarketTypeDlg : public AecRmCDialog {
public:
    CMarketTypeDlg() : AecRmCDialog(L"Melvor", kTemplate, nullptr) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        AecRmCDialog::DoDataExchange(pDX);
        DDX_Check(pDX, kIdCheck, m_checkOn);
    }

    BOOL OnInitDialog() override {
        AecRmCDialog::OnInitDialog();
        MarketTypeState& state = marketTypeState();
        auto* types = static_cast<CComboBox*>(GetDlgItem(kIdMarketTypes));
        // Without a setting or without type names the dialog still opens, but with type list and
        // check box greyed and the layer list not filled.
        if (!getAreaCheckSettings(state.marketType, state.checkOn, state.layer)) return disableCheck();
        m_checkOn = state.checkOn ? 1 : 0;
        state.names.RemoveAll();
        if (!getMarketTypeNames(state.names)) return disableCheck();
        if (types != nullptr) {
            for (INT_PTR i = 0; i < state.names.GetSize(); ++i) {
                // The position in the box is stored as the market type, so names go in unchanged
                // order and the box must not sort them. Trimming works on a copy.
                CString name = state.names[i];
                name.Trim();
                types->AddString(name);
            }
            // With four names only 0 to 3 can be selected; a larger stored number leaves the box
            // without a selection.
            if (state.marketType != -1 && state.marketType < state.names.GetSize()) types->SetCurSel(state.marketType);
        }
        // Set directly, because m_checkOn got its value only after the base class had initialised
        // the dialog.
        CheckDlgButton(kIdCheck, m_checkOn);
        fillLayers(state.layer);
        return TRUE;
    }

    void OnOK() override {
        MarketTypeState& state = marketTypeState();
        const auto* types = static_cast<CComboBox*>(GetDlgItem(kIdMarketTypes));
        state.chosen = types != nullptr ? types->GetCurSel() : -1;
        const bool on = IsDlgButtonChecked(kIdCheck) == BST_CHECKED;
        CString layerName;
        if (CWnd* layers = GetDlgItem(kIdLayers)) layers->GetWindowText(layerName);
        // Stays null for layer "0" and for a name not found; fillLayers shows a null ID as "0" in
        // turn, so an untouched "0" counts as unchanged.
        AcDbObjectId layer;
        if (layerName != L"0")
            for (const SymbolRecord& record : layerRecords(drawing()))
                if (record.name.CompareNoCase(layerName) == 0) layer = record.id;
        // Writing and the costly regeneration happen only when one of the three values differs
        // from the opening state.
        if (state.chosen != state.marketType || on != state.checkOn || layer != state.layer) {
            setAreaCheckSettings(state.chosen, on, layer);
            regenerateCurrentDocument();
        }
        AecRmCDialog::OnOK();
    }

private:
    static AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

    BOOL disableCheck() {
        if (CWnd* types = GetDlgItem(kIdMarketTypes)) types->EnableWindow(FALSE);
        if (CWnd* check = GetDlgItem(kIdCheck)) check->EnableWindow(FALSE);
        return TRUE;
    }

    // All layers, the stored one (or "0" without one) selected by its exact name.
    void fillLayers(AcDbObjectId stored) {
        auto* layers = static_cast<CComboBox*>(GetDlgItem(kIdLayers));
        if (layers == nullptr) return;
        const std::vector<SymbolRecord> records = layerRecords(drawing());
        if (records.empty()) return;
        layers->ResetContent();
        CString selected = L"0";
        for (const SymbolRecord& record : records) {
            layers->AddString(record.name);
            if (!stored.isNull() && record.id == stored) selected = record.name;
        }
        // Searches the box itself, since its order may differ from that of the records. The whole
        // text is compared because a prefix search for "0" could stop at "01-Wall".
        for (int i = 0; i < layers->GetCount(); ++i) {
            CString text;
            layers->GetLBText(i, text);
            if (text == selected) {
                layers->SetCurSel(i);
                break;
            }
        }
    }

    int m_checkOn = 0;
};

}  // namespace

// The result of DoModal is not needed: OnOK has already stored the setting, and Cancel leaves it
// as it was.
void marketTypeCommand() {
    CMarketTypeDlg dialog;
    dialog.DoModal();
}
