// CFmExtDefineListCtrl: the list of the FM-Data page in which the user defines the FM fields of
// one definition list, one row per field and fifteen columns, one per column of the definition
// file. Which editor a cell opens follows the field's UI kind and type code; the name is edited
// as the row's label. The list changes the fields directly; writing the file is the page's work.
#pragma once

#include "CEditableListCtrl.h"
#include "CString.h"

class CFmExtensionElement;
class CFmExtensionList;
class CPropertyPage;
class CStringArray;

class KAVRAX_EXPORT CFmExtDefineListCtrl : public ZUB_CEditableListCtrl {
public:
    enum { kColumns = 15 };
    enum eEditor { kNoEditor = 0, kEditBox, kDropDown };

    void InitColumns() override;
    // Rows for the fields of m_pFmList; the first row selected.
    void FillList(CPropertyPage* page);
    int DoTheClick(const int& bKlick) override;
    int FillComboBox(CComboBox& combo) override;
    // Selects the first entry whose text up to its first comma is `text` exactly.
    void SelectStringInComboBox(const CString& text) override;
    int ChangeStringByRowCol(int row, int col, CString text) override;
    void BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Columnclick(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) override;

    // The editor of column `col` for a field of UI kind `ui` and type code `type`.
    static eEditor editorOf(int col, int ui, int type);
    // The start text of a cell's edit box.
    static CString editText(const CFmExtensionElement& field, int col);
    // The drop-down entries of column `col` for the field.
    static void choicesOf(const CFmExtensionElement& field, int col, CStringArray& choices);
    // Stores the text of column `col` into the field (the name without any check).
    static void storeCell(CFmExtensionElement& field, int col, const CString& text);
    // The text of column `col` as the row shows it.
    static CString cellText(const CFmExtensionElement& field, int col);
    // Renames the field: 2 when `name` is free (stored in capitals, the list modified), 1 when it
    // is the field's own in any case (kept as it was), 0 when another field (any case) or a stamp
    // attribute tag has it.
    static int rename(CFmExtensionList& list, CFmExtensionElement& field, const CString& name);
    // The comparison of the column sort (without the direction).
    static int compare(const CFmExtensionElement& a, const CFmExtensionElement& b, int col);

    CPropertyPage* m_pPage = nullptr;      // not owned; set by FillList
    CFmExtensionList* m_pFmList = nullptr;  // not owned; set by the page

private:
    CFmExtensionElement* fieldAt(int row) const;
    void writeRow(int row, const CFmExtensionElement& field);
    void markModified();
};
