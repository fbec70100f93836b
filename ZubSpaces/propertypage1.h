// The pages of the options sheet built here: Space description (112), Options (113),
// Evaluation (115), Assignments (140) and Database (1102).
//
// For now each page holds its dialog id and answers what the sheet asks of it without doing
// anything: the pages' own work comes later.
#pragma once

#include "AecRmDialogs.h"
#include "CEditableListCtrl.h"

class COptionsProperty;

class CMyPropertyPage1 : public AecRmCPropertyPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 112 };
    CMyPropertyPage1() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }
    int handleSheetKey(int) override { return 1; }
    void applyToSpace(int) {}
    void loadSpace(int) {}
    void refreshIfActive() {}

    int m_bLadeObjekt = 0;  // set while the sheet switches the current space
    COptionsProperty* m_pSheet = nullptr;  // not owned
};

class CMyPropertyPage2 : public AecRmCPropertyPage {
public:
    enum { IDD = 113 };
    CMyPropertyPage2() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }
    void applyToSpace(int) {}
    void loadSpace(int) {}
    void refreshIfActive() {}

    COptionsProperty* m_pSheet = nullptr;  // not owned
};

class CMyPropertyPage4 : public AecRmCPropertyPage {
public:
    enum { IDD = 115 };
    CMyPropertyPage4() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }

    COptionsProperty* m_pSheet = nullptr;  // not owned
};

class CMyPropertyPage5 : public AecRmCPropertyPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 140 };
    CMyPropertyPage5() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }
    int handleSheetKey(int) override { return 1; }

    COptionsProperty* m_pSheet = nullptr;  // not owned
};

class CMyPropertyPage7 : public AecRmCPropertyPage {
public:
    enum { IDD = 1102 };
    CMyPropertyPage7() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }

    COptionsProperty* m_pSheet = nullptr;  // not owned
};
