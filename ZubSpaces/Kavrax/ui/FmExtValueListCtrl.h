// CFmExtValueListCtrl: the list of the FM-Data page in which the user reads and enters the FM
// values of the spaces or space groups the options sheet edits: one row per field with its
// prompt and current value. A click toggles a yes/no value or cycles a text through its list
// file, an edit field takes a typed value, a list box and a variable reference list offer their
// values in a drop-down. A value that differs among the objects shows " varies" and stays each
// object's own unless the user gives one for all of them.
#pragma once

#include "AcDbArrays.h"
#include "CEditableListCtrl.h"
#include "CString.h"

class CFmExtensionElement;
class CFmExtensionList;
class CPropertyPage;
class CStringArray;

class KAVRAX_EXPORT CFmExtValueListCtrl : public ZUB_CEditableListCtrl {
public:
    enum { kColumns = 6 };

    void InitColumns() override;
    // Reads the objects' values into m_pFmList and shows its fields; `showAll` lists automatic,
    // rectangle, calculator and choice-less reference fields too.
    void FillList(CPropertyPage* page, const AcDbObjectIdArray& objects, bool showAll);
    int DoTheClick(const int& bKlick) override;
    int FillComboBox(CComboBox& combo) override;
    void SelectStringInComboBox(const CString& text) override;
    int ChangeStringByRowCol(int row, int col, CString text) override;
    void tabPressed() override;
    using ZUB_CEditableListCtrl::tabPressed;
    void BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Columnclick(NMHDR* pNMHDR, LRESULT* pResult) override;

    // What the Value and Inspection columns show.
    static CString valueText(const CFmExtensionElement& field);
    static CString inspectionText(const CFmExtensionElement& field);
    // Whether the field is listed while "display all attributes" is off.
    static bool shownByDefault(CFmExtensionElement& field);
    // The values of the field's list file in the FM folder, one per line that is not empty and
    // not a "#" comment; 0 when there is none.
    static int readListFile(const CFmExtensionElement& field, CStringArray& values);
    // A click on a cycling text: the entry after the current value (the first one after the last
    // and for a value not in the file); 1 when the value changed.
    static int cycleText(CFmExtensionElement& field);
    // The text of column `col` for the sort.
    static CString cellText(const CFmExtensionElement& field, int col);

    CPropertyPage* m_pPage = nullptr;      // not owned; set by FillList
    CFmExtensionList* m_pFmList = nullptr;  // not owned; set by the page

private:
    CFmExtensionElement* fieldAt(int row) const;
    void markModified();
};
