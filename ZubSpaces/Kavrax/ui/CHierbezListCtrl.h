// CHierbezListCtrl: the hierarchy designations of the current drawing on the Space description
// page (list 1066, shown in the group modes) with the numbering each gives the rooms below a
// space group: "Format number" (on/off, a click flips it), "Length", "Fill char." and
// "Separator" (edit boxes). A changed value is written into the drawing when its cell closes.
#pragma once

#include "DesignationListCtrl.h"

class KAVRAX_EXPORT CHierbezListCtrl : public ZUB_CDesignationListCtrl {
public:
    // Room numbers are never filled to more characters than this.
    static constexpr int kMaxFillLength = 32;

    CHierbezListCtrl();
    int ChangeStringByRowCol(int row, int col, CString text) override;
    int DoTheClick(const int& bKlick) override;
    void InitColumns() override;
    void FillList(CWnd* page) override;
    static int CALLBACK CompareItems(LPARAM data1, LPARAM data2, LPARAM argument);

protected:
    void addCells(int row, const ArchCBasisNOD* entry) override;

private:
    // The page marked modified and its Cancel turned into Close: the change is in the drawing.
    void pageChanged();
};
