// The evaluation dialog of the furniture table (template 203): summarised table or single rows,
// the kinds of furniture or furniture types to list, the attribute columns of the single rows,
// and the switches for the furniture factors, the colouring and the spreadsheet.
#pragma once

#include "AecRmDialogs.h"
#include "CButton.h"
#include "CListCtrl.h"
#include "CString.h"
#include "collArray.h"
#include "collList.h"

class CAuswertungDlg : public AecRmCDialog {
    DECLARE_MESSAGE_MAP()

public:
    explicit CAuswertungDlg(CWnd* parent = nullptr);

    // Filled before the dialog is shown; the kinds (CFurnType) stay the caller's.
    void setFurnTypes(CObList& kinds);
    void setFurnTypeNames(const CStringArray& names);
    void setAttributeTags(const CStringArray& tags);
    // After OK: the kinds and the type names not to be listed, the attribute tags to be shown.
    // The dialog has deleted the kinds that were checked.
    void getFurnTypes(CObList& out);
    void getFurnTypeNames(CStringArray& out);
    void getAttributeTags(CStringArray& out);

    bool isSummarised() const { return m_summarised; }
    bool applyFactor() const { return m_applyFactor; }
    bool colourBlocks() const { return m_colourBlocks; }
    bool toSpreadsheet() const { return m_toSpreadsheet; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void onSummarised();
    void onSingleRows();
    void onCheckAllItems() { checkAll(m_items, true); }
    void onUncheckAllItems() { checkAll(m_items, false); }
    void onCheckAllTags() { checkAll(m_tagList, true); }
    void onUncheckAllTags() { checkAll(m_tagList, false); }

    static void checkAll(CListCtrl& list, bool on);
    // Fills the item list with the kinds (true) or the type names.
    void fillItems(bool kinds);

    CButton m_checkAllTags, m_uncheckAllTags, m_factor, m_colour, m_singleRows, m_spreadsheet, m_summarisedBox;
    CListCtrl m_items, m_tagList;

    CObList m_kinds;
    CStringArray m_typeNames;
    CStringArray m_tags;
    bool m_summarised = true, m_applyFactor = false, m_colourBlocks = false, m_toSpreadsheet = true;
};
