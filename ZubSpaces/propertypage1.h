// The pages of the options sheet built here: Space description (112), Options (113),
// Evaluation (115), Assignments (140) and Database (1102).
//
// For now each page holds its dialog id and answers what the sheet asks of it without doing
// anything: the pages' own work comes later.
#pragma once

#include "CEditableListCtrl.h"
#include "OptionsCreatePage.h"
#include "OptionsPage.h"

class CMyPropertyPage1 : public COptionsPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 112 };
    CMyPropertyPage1() : COptionsPage(IDD) {}
    int handleSheetKey(int) override { return 1; }
    void applyToSpace(int) {}
    void loadSpace(int) {}
    void refreshIfActive() {}

    int m_bLadeObjekt = 0;  // set while the sheet switches the current space
};

class CMyPropertyPage2 : public COptionsCreatePage {
public:
    enum { IDD = 113 };
    CMyPropertyPage2() : COptionsCreatePage(IDD) {}
    void applyToSpace(int) {}
    void loadSpace(int) {}
    void refreshIfActive() {}
};

class CMyPropertyPage4 : public COptionsPage {
public:
    enum { IDD = 115 };
    CMyPropertyPage4() : COptionsPage(IDD) {}
};

class CMyPropertyPage5 : public COptionsPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 140 };
    CMyPropertyPage5() : COptionsPage(IDD) {}
    int handleSheetKey(int) override { return 1; }
};

class CMyPropertyPage7 : public COptionsPage {
public:
    enum { IDD = 1102 };
    CMyPropertyPage7() : COptionsPage(IDD) {}
};
