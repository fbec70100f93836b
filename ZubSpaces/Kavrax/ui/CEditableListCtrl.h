// ZUB_CEditableListCtrl: the report-view list on which the editable lists of the options sheet's
// pages are built. It keeps a current cell (row, column), opens an edit box (CEditInListCtrl) or a
// drop-down list (CComboInListCtrl) exactly over a cell when the user clicks it or moves into it
// with Tab, hands the result to the virtual ChangeStringByRowCol, and finds rows by the object id
// kept as their item data. What a cell means, whether it is editable and what the drop-down offers
// is the subclass's business.
//
// Tab navigation: no Shift moves right, the left Shift left, the right Shift down, both Shift keys
// up. A cell whose DoTheClick(0) answers 0 is skipped in the same direction, but the skipping never
// wraps to another row and stops at column 0 and at the edges. A target beyond a side of the
// window, or within 20 px of its top or bottom, scrolls the list by one cell first.
//
// The in-cell edit receives no Tab character: the window layer sends no characters for navigation
// keys, and Tab and Enter act through their own key messages.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"
#include "afxcmn.h"
#include "afxwin.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class ZUB_CEditableListCtrl;

// The in-cell edit box: a member of its list that outlives its window.
class CEditInListCtrl : public CEdit {
    DECLARE_MESSAGE_MAP()

public:
    int m_iZeile = 0;
    int m_iSpalte = 0;
    CString m_cStrText;              // start text, then the final text
    int m_bAktiv = 0;                // 1 while the edit window exists
    int m_bTabIgnorieren = 0;        // 1 from creation until the first key press
    ZUB_CEditableListCtrl* m_pListCtrl = nullptr;  // not owned

    // Creates the window over `rect` of the list, shows the start text and takes the focus.
    BOOL CreateInList(ZUB_CEditableListCtrl* list, const RECT& rect);
    // No self-delete: the box is a member. The window's end clears m_bAktiv.
    void PostNcDestroy() override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillfocus();
};

// The in-cell drop-down list: made on the heap for one edit; it deletes itself when its window
// loses the focus.
class CComboInListCtrl : public CComboBox {
    DECLARE_MESSAGE_MAP()

public:
    int m_iZeile = -1;
    int m_iSpalte = -1;
    CString m_cStrText;              // the chosen text
    ZUB_CEditableListCtrl* m_pListCtrl = nullptr;  // not owned; set when the window is made
    int m_bAbbruch = 0;              // set by Escape: nothing is written back
    CString m_cStrAlt;               // the cell's text when the box opened

    BOOL CreateInList(ZUB_CEditableListCtrl* list, const RECT& rect);
    void PostNcDestroy() override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKillfocusReflect();
    void OnSelchange();
};

// A page whose editable lists may hold an open drop-down list. The options sheet hands it Enter
// (for OK) and Escape (for Cancel) first; 0 means that a drop-down took the key and the sheet
// stays open.
class KAVRAX_EXPORT ZUB_CSheetKeyHandler {
public:
    virtual int handleSheetKey(int key) = 0;

protected:
    ~ZUB_CSheetKeyHandler() = default;
};

class KAVRAX_EXPORT ZUB_CEditableListCtrl : public CListCtrl {
    DECLARE_MESSAGE_MAP()

public:
    enum eDirection { eLeft = 0, eRight = 1, eUp = 2, eDown = 3 };

    ZUB_CEditableListCtrl();
    ~ZUB_CEditableListCtrl() override;

    // Shared by every list of the process: the column last sorted by and the direction factor.
    static int m_iLastSort;
    static int m_iSortierung;

    // ---- what a subclass provides or refines ----
    virtual int ChangeStringByRowCol(int row, int col, CString text);
    virtual int DoTheClick(const int& bKlick);
    virtual void InitColumns() = 0;
    virtual int FillComboBox(CComboBox& combo);
    // id := item data of `row` (-1: the current row); 1.
    virtual int getIdFromItem(AcDbObjectId& id, int row);
    // Selects the open drop-down's first entry that starts with `text`.
    virtual void SelectStringInComboBox(const CString& text);
    virtual void ComboBoxSelChange(const int& index, const CString& text);
    virtual void AktuelleZeileHatGewechselt();
    virtual void AktuelleSpalteHatGewechselt();
    virtual int LoadImageList();
    virtual void BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void Columnclick(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void Itemchanged(NMHDR* pNMHDR, LRESULT* pResult);
    // Moves the current cell one step (skipping cells that are not editable).
    virtual void tabPressed(eDirection dir);
    // The direction from the Shift keys, then the step; only inside the filled rows and columns.
    virtual void tabPressed();

    // ---- the current cell ----
    int getiAktZeile() const { return m_iAktZeile; }
    void setiAktZeile(const int& row) { m_iAktZeile = row; }
    // The row and column under the last press; -1 when none.
    int GetZeile();
    int GetSpalte();
    // The cell's rectangle in client pixels; 1 when found, else 0 (outputs untouched). A column
    // beyond m_iAnzSpalten, or one of no width (no such column), is not found.
    int getCellCorners(const int& row, const int& col, int& left, int& right, int& top, int& bottom);
    int getCellCorners(const int& row, const int& col, RECT& rect);

    // Open the edit box or the drop-down over the current cell with `text` as start text. 0 without
    // a recorded press or when the box cannot be made; 1 when it is open, and also when the cell is
    // not on screen (then nothing opens).
    int EditString(CString& text);
    int SelectFromComboBox(CString& text);

    // The drop-down's way back: the virtual, then a release of Tab (and of Enter) sent to the list
    // while that key is down, so that a Tab that took the focus away goes on in the list.
    int ChangeStringByRowCol(int row, int col, CString text, int);

    // id := item data of drop-down entry `index` (-1: its selection); 1 when not null, 0 when null
    // or no drop-down is open (id untouched then).
    int getIdFromCombobox(AcDbObjectId& id, int index);
    // The row whose item data is `id`, or -1.
    int getIndexFromId(const AcDbObjectId& id) const;
    // For a page's handleSheetKey: while this list's drop-down is open the key goes to the list
    // (which hands it to the drop-down) and the answer is 0; otherwise 1.
    int passSheetKey(int key);
    // Selects, focuses and shows the row of `id` (null: the last one remembered).
    void selectFromId(const AcDbObjectId& id);
    // The list view's own label editing of row `index` (-1: the current row); null when refused.
    CEdit* editLableAtIndex(int index);
    CEdit* editCurrentLable(const AcDbObjectId& id);

    CPoint m_ptLButtonDown{-1, -1};
    CEditInListCtrl m_EditInList;
    CComboInListCtrl* m_pComboInList = nullptr;  // not owned: the box deletes itself
    int m_iScrollPosX = 0;
    int m_iScrollPosY = 0;
    int m_iAktSpalte = -1;
    int m_iAktZeile = -1;
    AcDbObjectId m_idAktuell;
    CImageList* m_pImageList = nullptr;  // owned
    int m_iAnzZeilen = 0;
    int m_iAnzSpalten = 0;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginlabeledit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemchanged(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // Records the scroll position, with the row height taken from `row`.
    void recordScrollPos(int row);
    void enableScrollBars(bool enable);
    friend class CEditInListCtrl;
    friend class CComboInListCtrl;
};
