// The tag-block chooser of the create-room dialog: the multi-view blocks whose views show values
// of the property set "Spaces".
#include <memory>

#include "AcDbHostApplicationServices.h"
#include "AecDbMvBlock.h"
#include "AecRmDialogs.h"
#include "CComboBox.h"
#include "MelvorCreateRoomDlg.h"
#include "MelvorSpaceCmds.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "afxmsgbox.h"

namespace {

// Lets the user choose the multi-view block used as a space tag and stores the choice as a
// preference. The names on offer come from testing each block definition of the drawing through a
// temporary reference. The modal dialog fills its combo box from that list and leaves the chosen
// name in a member, which the calling function copies and saves after OK.
constexpr int kIdBlocks = 1017;

// Whether an attribute of the reference's views shows a value of the property set "Spaces".
bool showsSpaceValues(const AecDbMvBlockRef& reference) {
    for (const AecMvBlockViewInstance& view : reference.viewInstances())
        for (const AecMvBlockAttribute& attribute : view.attributes) {
            CString tag = attribute.tag.c_str();
            tag.MakeUpper();
            // The colon belongs to the test: "Spaces:Name" matches in any case, while
            // "SpacesOld:Name" does not.
            if (tag.Left(7) == L"SPACES:") return true;
        }
    return false;
}

class CDlgSelTag : public AecRmCDialog {
public:
    CDlgSelTag(AcDbDatabase* db, const CString& name, CWnd* parent)
        : AecRmCDialog(L"Melvor", 142, parent), m_name(name), m_db(db) {}
    CString m_name;

protected:
    BOOL OnInitDialog() override {
        AecRmCDialog::OnInitDialog();
        auto* blocks = static_cast<CComboBox*>(GetDlgItem(kIdBlocks));
        for (const std::wstring& name : spaceTagBlockNames(m_db))
            if (blocks != nullptr) blocks->AddString(name.c_str());
        if (blocks == nullptr || blocks->GetCount() == 0) {
            AfxMessageBox(L"No MV-Blocks containing attributes for the property-set \"Spaces\" have been found!");
            // Ending the dialog during its initialisation makes DoModal return IDCANCEL, so the
            // caller's block name stays as it was.
            EndDialog(IDCANCEL);
            return FALSE;
        }
        // The whole name must match. A former name that is no longer in the list is cleared and
        // nothing is selected, so OK asks for a choice.
        const int index = blocks->FindStringExact(-1, m_name);
        if (index >= 0)
            blocks->SetCurSel(index);
        else
            m_name.Empty();
        return FALSE;
    }
    void OnOK() override {
        const auto* blocks = static_cast<CComboBox*>(GetDlgItem(kIdBlocks));
        if (blocks == nullptr || blocks->GetCurSel() < 0) {
            AfxMessageBox(L"No Block has been selected!");
            // Returning without calling the base class keeps the dialog open.
            return;
        }
        // The name is read while the combo box still exists; after DoModal only the member is left
        // to read.
        blocks->GetLBText(blocks->GetCurSel(), m_name);
        AecRmCDialog::OnOK();
    }

private:
    AcDbDatabase* m_db;
};

}  // namespace

std::vector<std::wstring> spaceTagBlockNames(AcDbDatabase* db) {
    std::vector<std::wstring> names;
    if (db == nullptr) return names;
    for (const std::wstring& name : aecMvBlockDefNames(db)) {
        AcDbObjectId defId;
        if (aecFindMvBlockDef(db, name.c_str(), defId) != Acad::eOk) continue;
        // A reference made only to see the attributes the definition's views carry.
        auto probe = std::make_unique<AecDbMvBlockRef>();
        // The probe is not added to the drawing and is freed at the end of each pass; a definition
        // it cannot take is skipped.
        if (probe->setMvBlockDefId(defId) != Acad::eOk) continue;
        if (showsSpaceValues(*probe)) names.push_back(name);
    }
    return names;
}

bool selectTagBlock(AcDbDatabase* db, CString& blockName, CWnd* parent) {
    CDlgSelTag dialog(db, blockName, parent);
    if (dialog.DoModal() != IDOK) return false;
    blockName = dialog.m_name;
    // The lock is taken only after the dialog has closed, so it is not held while the user is
    // choosing.
    ZubLockDocument lock(db);
    QuorvelSpacePrefs::setCStringMember(kTagBlockMember, blockName, acdbHostApplicationServices()->workingDatabase());
    return true;
}
