// ZUB_CDesignationListCtrl: the part that the lists of designation entries on the Space
// description page share (room designations, floor coverings, hierarchy designations). One row
// per entry of the kind's dictionary in the current drawing, column 0 the entry's unique name and
// the item data its id, sorted by name (character codes); a first row " varies" with the null id
// while the kind's bit of the page's varies mask is set. The name is edited by the list view's own
// label editing (not for STANDARD nor " varies"); a changed selection makes the row's entry the
// page's current entry of that kind and calls the page back through the callback it set.
#pragma once

#include "AcDbObjectId.h"
#include "CEditableListCtrl.h"

class AcDbDatabase;
class AcDbObject;
class AcRxClass;
class ArchCBasisNOD;
class CWnd;

class KAVRAX_EXPORT ZUB_CDesignationListCtrl : public ZUB_CEditableListCtrl {
public:
    // What one kind of list is made of.
    struct Kind {
        AcRxClass* (*entryClass)();
        CString (*dictionaryName)();
        AcDbObjectId (*idStandard)(AcDbDatabase* db);
        UINT columnTitle;           // text of the name column
        int variesBit;              // the bit of the page's varies mask that adds " varies"
        AcDbObjectId* current;      // the page's current entry of this kind
        const wchar_t* source;      // the name failures are reported under
    };

    // What the list calls after it changed the current entry, with the window of the last
    // FillList.
    using SelectedCallback = void (*)(CWnd* page);

    explicit ZUB_CDesignationListCtrl(const Kind& kind);
    // Set by the page that holds the list; null: nobody is told.
    void setSelectedCallback(SelectedCallback selected) { m_selected = selected; }

    void InitColumns() override;
    // Rows of all entries of the current drawing; selects none (the page calls selectCurrent).
    virtual void FillList(CWnd* page);
    // Selects the row of the page's current entry (null: the entry last chosen in this list).
    void selectCurrent();

    void BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) override;
    void Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) override;

    CWnd* m_pPage = nullptr;  // not owned; null until the first FillList

protected:
    // The name rows; each entry read is handed to addCells for the rest of its row. The number
    // of entry rows (" varies" not counted).
    int insertRows();
    virtual void addCells(int /*row*/, const ArchCBasisNOD* /*entry*/) {}
    // Sorts the rows by name through `compare`, the subclass's sort callback.
    void sortRows(PFNLVCOMPARE compare);
    // The sort of two rows' entries of class `entryClass`: argument 0 (or -1 while the last
    // sorted column is 0) compares the unique names by character code; any other argument, or an
    // entry that cannot be read as that class, compares equal.
    static int compareEntries(LPARAM data1, LPARAM data2, LPARAM argument, AcRxClass* entryClass);
    // Whether the object is an entry of the kind's class.
    bool isEntry(const AcDbObject* object) const;

    const Kind& m_kind;
    SelectedCallback m_selected = nullptr;
};
