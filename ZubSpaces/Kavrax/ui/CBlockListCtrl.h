// CBlockListCtrl: the room-stamp block list of the Space description page (list 1063). Three
// rows, one per plot-scale variant (1:50, 1:100, 1:200), show and edit the page's per-variant
// block settings: whether a block is inserted (a check box icon: not shown, shown, varies), the
// block drawing, the text height in millimetres and the width factor of the attributes. The list
// keeps no data of its own: it edits the settings of the page that holds it.
#pragma once

#include <functional>

#include "CEditableListCtrl.h"

class CPropertyPage;

// The page's per-variant block settings that the list shows and edits (kRows entries each, owned
// by the page), and what the page does when a block name or width factor changed.
struct CBlockListSettings {
    int* takeBlock = nullptr;  // 0 no block, 1 shown, 2 varies
    CString* blockName = nullptr;
    double* textHeight = nullptr;
    double* widthFactor = nullptr;
    std::function<void()> previewChanged;
};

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
    // Given by the page that holds the list, before it fills it.
    void setSettings(const CBlockListSettings& settings) { m_settings = settings; }
    // The rows of the settings; the page is marked modified by the list's edits. Nothing without
    // a page or settings.
    void FillList(CPropertyPage* page);

    // 1 while the drop-down list of the block names is open.
    int isComboOpen() const;

    CPropertyPage* m_pPage = nullptr;  // not owned; null until the first FillList

private:
    void pageChanged();
    void previewChanged();

    CBlockListSettings m_settings;
};
