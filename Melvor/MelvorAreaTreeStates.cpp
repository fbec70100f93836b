// Named states of the area tree: the dialogs that name them, storing the shown groups under a
// name and applying a stored state or the standard one.
#include "MelvorAreaTreeStates.h"

#include "AcApDocManager.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecRmDialogs.h"
#include "CComboBox.h"
#include "MelvorAreaTree.h"
#include "MelvorDisplay.h"
#include "MelvorTexts.h"
#include "ZubDocGuards.h"
#include "ZubPlvxDict.h"
#include "afxmsgbox.h"
#include "detail/ZubScopedObject.h"

namespace {

// Saves which groups are visible under a name the user types, and brings such a state back later.
// storeTreeState reads the visibility from the display overrides, chains one zone/state pair per
// node and files the chain as an Xrecord in the dictionary. loadTreeState looks each node up in
// that chain, or uses the standard rule, and toggles the nodes that differ through the tree
// selection. Both dialogs only collect a name; the drawing is changed after they have closed.
constexpr const ACHAR* kStatesDict = L"TREE_SETTINGS";
constexpr int kNameEdit = 1018;
constexpr int kNameList = 1017;
// Each pair: the zone (soft pointer) and its state, a 16-bit integer of group code 60.
constexpr int kZoneGroup = AcDb::kDxfSoftPointerId;
constexpr int kStateGroup = 60;

using StatesDictionary = zub::detail::ScopedObject<AcDbDictionary>;

// The dictionary for read (empty when missing) or for write (made when missing).
StatesDictionary openStates(AcDb::OpenMode mode) { return StatesDictionary(getPlvxDict(kStatesDict, mode, nullptr)); }

// A missing dictionary counts as "no such state", so the first store asks no overwrite question.
bool hasStoredState(const CString& name) {
    const StatesDictionary states = openStates(AcDb::kForRead);
    return states != nullptr && states->has(name);
}

// Asks for the name of a new state. OnOK closes the dialog only with a non-empty name that is
// unused or confirmed for overwriting, so m_name can be used as a key after IDOK.
class StoreSetting : public AecRmCDialog {
public:
    StoreSetting() : AecRmCDialog(getAppName(), 18823) {}
    CString m_name;

protected:
    BOOL OnInitDialog() override {
        AecRmCDialog::OnInitDialog();
        if (CWnd* edit = GetDlgItem(kNameEdit)) edit->SetFocus();
        // FALSE tells MFC that the focus was set here; TRUE would move it to the first control.
        return FALSE;
    }
    void OnOK() override {
        GetDlgItemText(kNameEdit, m_name);
        // No dictionary key can be empty.
        if (m_name.IsEmpty()) {
            AfxMessageBox(melvorText(18), MB_OK);
            return;
        }
        if (hasStoredState(m_name) && AfxMessageBox(melvorText(17), MB_YESNO) != IDYES) return;
        EndDialog(IDOK);
    }
};

// Offers the standard state and the stored ones. With m_standard set, m_name is a display text and
// not a dictionary key.
class GetSettings : public AecRmCDialog {
public:
    GetSettings() : AecRmCDialog(getAppName(), 122) {}
    CString m_name;
    bool m_standard = false;

protected:
    BOOL OnInitDialog() override {
        AecRmCDialog::OnInitDialog();
        auto* list = static_cast<CComboBox*>(GetDlgItem(kNameList));
        if (list == nullptr) return TRUE;
        list->AddString(melvorText(19));
        if (const StatesDictionary states = openStates(AcDb::kForRead)) {
            std::unique_ptr<AcDbDictionaryIterator> it(states->newIterator());
            for (; it != nullptr && !it->done(); it->next())
                if (!it->objectId().isErased()) list->AddString(it->name());
        }
        // With an entry preselected, OK works without a choice by the user.
        list->SetCurSel(0);
        list->SetFocus();
        return FALSE;
    }
    void OnOK() override {
        auto* list = static_cast<CComboBox*>(GetDlgItem(kNameList));
        const int chosen = list != nullptr ? list->GetCurSel() : -1;
        if (chosen < 0) {
            AfxMessageBox(melvorText(18), MB_OK);
            return;
        }
        list->GetLBText(chosen, m_name);
        // Compared by text, not by index, so the order of the list does not matter.
        m_standard = m_name == melvorText(19);
        EndDialog(IDOK);
    }
};

}  // namespace

// Allocates both items before linking either, so a failed allocation leaves the chain with whole
// pairs only. The returned tail is the state item; a caller starting from null cannot reach the
// zone item through it, which is why storeTreeState starts from a dummy head.
resbuf* appendTreeStatePair(resbuf* tail, AcDbObjectId zoneId, int state) {
    resbuf* zone = acutNewRb(kZoneGroup);
    resbuf* value = acutNewRb(kStateGroup);
    if (zone == nullptr || value == nullptr) {
        acutRelRb(zone);
        acutRelRb(value);
        return tail;
    }
    ads_name name = {0, 0};
    acdbGetAdsName(name, zoneId);
    zone->resval.rlname[0] = name[0];
    zone->resval.rlname[1] = name[1];
    value->resval.rint = static_cast<short>(state);
    zone->rbnext = value;
    if (tail != nullptr) tail->rbnext = zone;
    return value;
}

// Steps two items at a time; the check at the top of the loop ensures that the second item exists
// before the step uses it. With pairs (A, 0), (B, 5), a search for B skips A and sets the state to
// 1. When false is returned, the state is left as it was.
bool findTreeStatePair(const resbuf* chain, AcDbObjectId zoneId, int& state) {
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext->rbnext) {
        if (item->restype != kZoneGroup || item->rbnext == nullptr || item->rbnext->restype != kStateGroup)
            return false;
        AcDbObjectId id;
        ads_name name = {item->resval.rlname[0], item->resval.rlname[1]};
        acdbGetObjectId(id, name);
        if (id == zoneId) {
            state = item->rbnext->resval.rint != 0 ? 1 : 0;
            return true;
        }
    }
    return false;
}

void CDocWindow::storeTreeState() {
    if (acDocManager->curDocument() == nullptr) return;
    StoreSetting dialog;
    if (dialog.DoModal() != IDOK) return;
    ZubLockDocument lock;
    StatesDictionary states = openStates(AcDb::kForWrite);
    if (states == nullptr) {
        AfxMessageBox(melvorText(49), MB_OK);
        return;
    }
    resbuf head{};
    resbuf* tail = &head;
    const std::wstring group = melvorText(86).GetString();
    for (const CAreaTreeNode& node : m_nodes) {
        bool visible = false;
        // Nodes without a readable visibility get no pair, so loading the state later leaves them
        // alone.
        if (node.override1.isNull() || !getComponentVisible(node.override1, group.c_str(), visible)) continue;
        tail = appendTreeStatePair(tail, node.zoneId, visible ? 1 : 0);
    }
    // Once setAt succeeds the dictionary owns the record and it is closed; before that it still
    // belongs to this method and is deleted. Without any pairs an empty record is stored.
    auto* record = new AcDbXrecord();
    AcDbObjectId id;
    // A record that cannot be set is not kept; the user is told, rather than left believing the
    // state stored.
    bool stored = head.rbnext == nullptr || record->setFromRbChain(*head.rbnext) == Acad::eOk;
    stored = stored && states->setAt(dialog.m_name, record, id) == Acad::eOk;
    if (stored)
        record->close();
    else
        delete record;
    acutRelRb(head.rbnext);
    states.reset();  // closed before the user is told
    if (!stored) AfxMessageBox(melvorText(49), MB_OK);
}

void CDocWindow::loadTreeState() {
    if (acDocManager->curDocument() == nullptr) return;
    GetSettings dialog;
    if (dialog.DoModal() != IDOK) return;
    resbuf* chain = nullptr;
    if (!dialog.m_standard) {
        AcDbObjectId id;
        bool found = false;
        {
            const StatesDictionary states = openStates(AcDb::kForRead);
            if (states == nullptr) {
                AfxMessageBox(melvorText(50), MB_OK);
                return;
            }
            found = states->getAt(dialog.m_name, id) == Acad::eOk;
        }
        AcDbObjectPointer<AcDbXrecord> record;
        if (!found || record.open(id, AcDb::kForRead) != Acad::eOk || record->rbChain(&chain) != Acad::eOk) {
            acutRelRb(chain);
            AfxMessageBox(melvorText(51), MB_OK);
            return;
        }
    }
    {
        ZubLockDocument lock;
        const std::wstring group = melvorText(86).GetString();
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const CAreaTreeNode& node = m_nodes[i];
            if (node.excluded) continue;
            int wanted = 0;
            // The standard state shows the zones without child zones and hides the groups above
            // them.
            if (dialog.m_standard)
                wanted = node.childZoneIds.isEmpty() ? 1 : 0;
            else if (!findTreeStatePair(chain, node.zoneId, wanted))
                continue;
            bool visible = false;
            if (node.override1.isNull() || !getComponentVisible(node.override1, group.c_str(), visible) ||
                (visible ? 1 : 0) == wanted)
                continue;
            // toggleGroupDisplay works on the selected node, so the selection has to come first.
            m_tree.SelectItem(node.item);
            toggleGroupDisplay(0);
        }
    }
    acutRelRb(chain);
}
