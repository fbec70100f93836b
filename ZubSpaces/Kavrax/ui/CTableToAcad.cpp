/*
 * Asks for a block, two layers and a text size, starting from the values accepted last. The
 * constructor copies those into the members, OnInitDialog offers the block names of the drawing,
 * and OnOK stores the members back. The database must be set before the dialog is shown, because
 * OnInitDialog reads the names just once.
 */
#include "CTableToAcad.h"

#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "ddx.h"

namespace {

constexpr int kIdBlock = 1135, kIdLayerLines = 1136, kIdLayerText = 1137, kIdTextSize = 1138;

// The values accepted last, for the whole process.
struct TableDefaults {
    CString layerLines = L"0";
    CString layerText = L"0";
    double textSize = 0.3;
    CString block = L"Kavrin";
};

TableDefaults& remembered() {
    // Built on the first call and shared by all dialogs until the process ends.
    static TableDefaults defaults;
    return defaults;
}

// The names of the drawing's block-table records; records that cannot be read are passed over.
std::vector<CString> blockNames(AcDbDatabase* db) {
    std::vector<CString> names;
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || table == nullptr) return names;
    AcDbBlockTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk && it != nullptr) {
        for (; !it->done(); it->step()) {
            AcDbBlockTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk || record == nullptr) continue;
            const ACHAR* name = nullptr;
            // The name belongs to the record, so it is copied into a CString before the record
            // closes.
            if (record->getName(name) == Acad::eOk && name != nullptr) names.emplace_back(name);
            record->close();
        }
        delete it;
    }
    table->close();
    return names;
}

}  // namespace

CTableToAcad::CTableToAcad(CWnd* parent) : CDialog(IDD, parent) {
    const TableDefaults& defaults = remembered();
    m_cStrLayerLines = defaults.layerLines;
    m_cStrLayerText = defaults.layerText;
    m_dTextSize = defaults.textSize;
    m_cStrBlock = defaults.block;
}

void CTableToAcad::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Binds the control alone; the block's text is fetched in OnOK.
    DDX_Control(pDX, kIdBlock, m_cmbBlock);
    DDX_Text(pDX, kIdLayerLines, m_cStrLayerLines);
    DDX_Text(pDX, kIdLayerText, m_cStrLayerText);
    DDX_Text(pDX, kIdTextSize, m_dTextSize);
}

BOOL CTableToAcad::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const CString& name : blockNames(m_pDatabase)) m_cmbBlock.AddString(name);
    // A remembered block that the drawing lacks is added, so that it can still be selected.
    if (m_cmbBlock.FindStringExact(-1, m_cStrBlock) < 0) m_cmbBlock.AddString(m_cStrBlock);
    m_cmbBlock.SelectString(-1, m_cStrBlock);
    UpdateData(FALSE);
    return TRUE;
}

void CTableToAcad::OnOK() {
    // A text size that is not a number keeps the dialog open and the remembered values unchanged.
    if (!UpdateData(TRUE)) return;
    m_cmbBlock.GetWindowText(m_cStrBlock);
    TableDefaults& defaults = remembered();
    defaults.layerLines = m_cStrLayerLines;
    defaults.layerText = m_cStrLayerText;
    defaults.textSize = m_dTextSize;
    defaults.block = m_cStrBlock;
    CDialog::OnOK();
}
