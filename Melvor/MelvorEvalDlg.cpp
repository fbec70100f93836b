/*
 * Lets the user choose what a furniture evaluation lists, either as a summary by kind or as single
 * rows with attribute columns. The setters fill member lists before the dialog runs, the two mode
 * boxes refill the item list from them, and OK cuts those lists down for the getters to hand out.
 * List rows are matched to the members by index alone, so the rows must stay in the order in which
 * they were inserted.
 */
#include "MelvorEvalDlg.h"

#include "MelvorFurnType.h"
#include "MelvorTexts.h"
#include "afxmsgbox.h"

namespace {

// Control ids of the dialog template, shared by the message map and the data exchange; they must
// agree with the resource.
constexpr int kCheckAllTags = 1018, kUncheckAllTags = 1019, kFactor = 1015, kColour = 1020, kSingleRows = 2008,
              kSpreadsheet = 2013, kSummarised = 2007, kCheckAllItems = 1016, kUncheckAllItems = 1017,
              kItems = 2009, kTags = 2011;

bool isChecked(const CButton& button) { return button.GetCheck() == BST_CHECKED; }

}  // namespace

BEGIN_MESSAGE_MAP(CAuswertungDlg, AecRmCDialog)
ON_BN_CLICKED(kSummarised, &CAuswertungDlg::onSummarised)
ON_BN_CLICKED(kSingleRows, &CAuswertungDlg::onSingleRows)
ON_BN_CLICKED(kCheckAllItems, &CAuswertungDlg::onCheckAllItems)
ON_BN_CLICKED(kUncheckAllItems, &CAuswertungDlg::onUncheckAllItems)
ON_BN_CLICKED(kCheckAllTags, &CAuswertungDlg::onCheckAllTags)
ON_BN_CLICKED(kUncheckAllTags, &CAuswertungDlg::onUncheckAllTags)
END_MESSAGE_MAP()

CAuswertungDlg::CAuswertungDlg(CWnd* parent) : AecRmCDialog(L"Melvor", 203, parent) {}

// Only the pointers are copied, so the caller's list still points to kinds that OK deletes. After
// OK, use the result of getFurnTypes and not the list passed in here.
void CAuswertungDlg::setFurnTypes(CObList& kinds) { m_kinds.AddTail(&kinds); }
void CAuswertungDlg::setFurnTypeNames(const CStringArray& names) { m_typeNames.Append(names); }
void CAuswertungDlg::setAttributeTags(const CStringArray& tags) { m_tags.Append(tags); }
// Like the other getters, this appends to what the caller's list already holds; pass an empty one
// to get the result alone.
void CAuswertungDlg::getFurnTypes(CObList& out) { out.AddTail(&m_kinds); }
void CAuswertungDlg::getFurnTypeNames(CStringArray& out) { out.Append(m_typeNames); }
void CAuswertungDlg::getAttributeTags(CStringArray& out) { out.Append(m_tags); }

void CAuswertungDlg::DoDataExchange(CDataExchange* pDX) {
    AecRmCDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCheckAllTags, m_checkAllTags);
    DDX_Control(pDX, kUncheckAllTags, m_uncheckAllTags);
    DDX_Control(pDX, kFactor, m_factor);
    DDX_Control(pDX, kColour, m_colour);
    DDX_Control(pDX, kSingleRows, m_singleRows);
    DDX_Control(pDX, kSpreadsheet, m_spreadsheet);
    DDX_Control(pDX, kSummarised, m_summarisedBox);
    DDX_Control(pDX, kItems, m_items);
    DDX_Control(pDX, kTags, m_tagList);
}

BOOL CAuswertungDlg::OnInitDialog() {
    // The base class runs DoDataExchange, which binds the control members to their windows; no
    // list or button may be used before it.
    AecRmCDialog::OnInitDialog();
    for (CListCtrl* list : {&m_items, &m_tagList})
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_items.InsertColumn(0, melvorText(41), LVCFMT_LEFT, 175);
    m_items.InsertColumn(1, melvorText(42), LVCFMT_LEFT, 36);
    m_items.InsertColumn(2, melvorText(22), LVCFMT_LEFT, 45);
    m_tagList.InsertColumn(0, melvorText(43), LVCFMT_LEFT, 131);
    for (INT_PTR i = 0; i < m_tags.GetSize(); ++i) m_tagList.InsertItem(static_cast<int>(i), m_tags[i]);
    m_summarisedBox.SetCheck(BST_CHECKED);
    // SetCheck sends no click message, so the handler is called directly to fill the list and set
    // the enabled states.
    onSummarised();
    m_spreadsheet.SetCheck(BST_CHECKED);
    return TRUE;
}

void CAuswertungDlg::checkAll(CListCtrl& list, bool on) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetCheck(i, on ? TRUE : FALSE);
}

void CAuswertungDlg::fillItems(bool kinds) {
    // Deleting the rows also loses their check marks, which is why both mode handlers check the
    // items again after filling.
    m_items.DeleteAllItems();
    int row = 0;
    if (kinds) {
        for (POSITION pos = m_kinds.GetHeadPosition(); pos != nullptr; ++row) {
            const auto* kind = static_cast<const CFurnType*>(m_kinds.GetNext(pos));
            // Row n stands for the n-th kind in m_kinds; OnOK walks both in step.
            m_items.InsertItem(row, kind->m_name);
            m_items.SetItemText(row, 1, kind->m_metered ? CString(L"M") : melvorText(44));
            m_items.SetItemText(row, 2, kind->m_hasFactor ? CString(L"Yes") : melvorText(45));
        }
        return;
    }
    for (; row < static_cast<int>(m_typeNames.GetSize()); ++row) {
        m_items.InsertItem(row, m_typeNames[row]);
        m_items.SetItemText(row, 1, melvorText(44));
        m_items.SetItemText(row, 2, melvorText(45));
    }
}

void CAuswertungDlg::onSummarised() {
    if (!isChecked(m_summarisedBox)) {
        m_tagList.EnableWindow(TRUE);
        m_factor.EnableWindow(FALSE);
        return;
    }
    // Clearing the other box by code sends no click, so its handler does not run in turn and undo
    // this one.
    m_singleRows.SetCheck(BST_UNCHECKED);
    m_tagList.EnableWindow(FALSE);
    m_factor.EnableWindow(TRUE);
    fillItems(true);
    checkAll(m_items, true);
    checkAll(m_tagList, false);
    m_checkAllTags.EnableWindow(FALSE);
    m_uncheckAllTags.EnableWindow(FALSE);
}

void CAuswertungDlg::onSingleRows() {
    if (!isChecked(m_singleRows)) {
        m_tagList.EnableWindow(FALSE);
        m_factor.EnableWindow(TRUE);
        return;
    }
    m_summarisedBox.SetCheck(BST_UNCHECKED);
    m_tagList.EnableWindow(TRUE);
    m_factor.EnableWindow(FALSE);
    fillItems(false);
    // Single rows start with each attribute column chosen, whereas the summary clears the tags and
    // locks their list.
    checkAll(m_tagList, true);
    checkAll(m_items, true);
    m_checkAllTags.EnableWindow(TRUE);
    m_uncheckAllTags.EnableWindow(TRUE);
}

void CAuswertungDlg::OnOK() {
    m_colourBlocks = isChecked(m_colour);
    m_toSpreadsheet = isChecked(m_spreadsheet);
    const int count = m_items.GetItemCount();
    bool any = false;
    for (int i = 0; i < count && !any; ++i) any = m_items.GetCheck(i) != FALSE;
    if (!any) {
        AfxMessageBox(melvorText(128), MB_OK);
        // Returning without the base call keeps the dialog open, with the member lists unchanged.
        return;
    }
    if (isChecked(m_summarisedBox)) {
        m_summarised = true;
        m_applyFactor = isChecked(m_factor);
        // The list keeps the kinds that are not to be listed.
        int row = 0;
        for (POSITION pos = m_kinds.GetHeadPosition(); pos != nullptr; ++row) {
            // GetNext moves pos on to the following element, so the current position is saved
            // first; removing it leaves pos valid.
            const POSITION here = pos;
            CObject* kind = m_kinds.GetNext(pos);
            // The row number goes on counting after a removal because the list control is not
            // changed. With A, B, C and rows 0 and 2 checked, A and C are deleted and B remains.
            if (row >= count || m_items.GetCheck(row) == FALSE) continue;
            m_kinds.RemoveAt(here);
            delete kind;
        }
    } else {
        m_summarised = false;
        m_applyFactor = false;
        // Runs from the end so that a removal does not shift the indices still to come. With rows
        // 0 and 2 of three checked, index 2 goes first, then 0, and the middle name remains.
        for (int i = count - 1; i >= 0; --i)
            if (m_items.GetCheck(i) != FALSE && i < m_typeNames.GetSize()) m_typeNames.RemoveAt(i);
        // The sense is reversed for the tags: unchecked ones are removed, so the list keeps the
        // columns to be shown.
        for (int i = m_tagList.GetItemCount() - 1; i >= 0; --i)
            if (m_tagList.GetCheck(i) == FALSE && i < m_tags.GetSize()) m_tags.RemoveAt(i);
    }
    AecRmCDialog::OnOK();
}
