// CBelagListCtrl: the floor coverings of the current drawing on the Space description page
// (list 1064, column "Name of floor covering"); the chosen row becomes the page's current floor covering.
#pragma once

#include "DesignationListCtrl.h"

class KAVRAX_EXPORT CBelagListCtrl : public ZUB_CDesignationListCtrl {
public:
    CBelagListCtrl();
    void FillList(CWnd* page) override;
    static int CALLBACK CompareItems(LPARAM data1, LPARAM data2, LPARAM argument);
};
