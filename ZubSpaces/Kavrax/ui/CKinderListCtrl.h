// CKinderListCtrl: the children list of the Assignments page (list 1077). It shows each selected
// space group followed by its children (rooms or lower space groups), one row each, with their
// numbers, names, space types and heights, and writes what the user edits in a cell straight
// into the room or group. While filling it marks children whose number is not unique among their
// siblings ("<" room-book number ">") and raises m_bKollision.
#pragma once

#include <functional>
#include <utility>

#include "CEditableListCtrl.h"

class CPropertyPage;

class KAVRAX_EXPORT CKinderListCtrl : public ZUB_CEditableListCtrl {
    DECLARE_MESSAGE_MAP()

public:
    enum eColumn { kColGroup = 0, kColRoomBook, kColNumber, kColName, kColType, kColHeight, kColumns };

    int ChangeStringByRowCol(int row, int col, CString text) override;
    int DoTheClick(const int& bKlick) override;
    void InitColumns() override;
    // Column 3: the space-group or room designations of the drawing; column 4: its space styles
    // (text the style name, item data its id).
    int FillComboBox(CComboBox& combo) override;
    // Selects the first entry whose text up to its first comma equals `text`.
    void SelectStringInComboBox(const CString& text) override;
    void ComboBoxSelChange(const int& index, const CString& text) override;
    void BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Columnclick(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) override;
    // The selected space groups of the application, each followed by its children. The page
    // (a property page; another window: none) is marked modified by the list's edits.
    virtual void FillList(CWnd* page);
    // What the list tells the page that holds it when the chosen row changed: the space type of
    // the row's room and whether the row is a room (else a group: a null type); set by the page.
    void setChildSelectedCallback(std::function<void(const AcDbObjectId&, int)> selected) {
        m_childSelected = std::move(selected);
    }

    // Sorts all rows by `column` (-1: the column sorted last).
    void sortItems(int column);
    void selectCurrent();
    // 1 while the in-cell drop-down list is open.
    int isComboOpen() const;
    static int CALLBACK CompareItems(LPARAM data1, LPARAM data2, LPARAM column);

    CPropertyPage* m_pPage = nullptr;  // not owned; null until the first FillList
    int m_bKollision = 0;

private:
    void pageChanged();

    std::function<void(const AcDbObjectId&, int)> m_childSelected;
};
