// CRaumbezListCtrl: the room designations of the current drawing on the Space description page
// (list 1065, column "Space name"); the chosen row becomes the page's current room designation.
#pragma once

#include "DesignationListCtrl.h"

class KAVRAX_EXPORT CRaumbezListCtrl : public ZUB_CDesignationListCtrl {
public:
    CRaumbezListCtrl();
    void FillList(CWnd* page) override;
    static int CALLBACK CompareItems(LPARAM data1, LPARAM data2, LPARAM argument);
};
