// CBlockListCtrl: the room-stamp block list of the Space description page (list 1063). Three
// rows, one per plot-scale variant (1:50, 1:100, 1:200), show and edit the page's per-variant
// block settings: whether a block is inserted (a check box icon: not shown, shown, varies), the
// block drawing, the text height in millimetres and the width factor of the attributes. The list
// keeps no data of its own.
#pragma once

#include "CEditableListCtrl.h"

class CMyPropertyPage1;

class KAVRAX_EXPORT CBlockListCtrl : public ZUB_CEditableListCtrl {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int kRows = 3;

    int ChangeStringByRowCol(int row, int col, CString text) override;
    int DoTheClick(const int& bKlick) override;
    void InitColumns() override;
    int FillComboBox(CComboBox& combo) override;
    void SelectStringInComboBox(const CString& text) override;
    void ComboBoxSelChange(const int& index, const CString& text) override;
    void AktuelleZeileHatGewechselt() override;
    int LoadImageList() override;
    void BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Columnclick(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) override;
    void FillList(CMyPropertyPage1* page);

    // 1 while the drop-down list of the block names is open.
    int isComboOpen() const;

    CMyPropertyPage1* m_pPage = nullptr;  // not owned; null until the first FillList

private:
    void pageChanged();
};
