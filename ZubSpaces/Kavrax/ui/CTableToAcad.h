// CTableToAcad: the modal dialog 150 "Insert Table" that asks for the block name, the layers of
// the lines and of the texts and the text size with which the room book draws its table into the
// drawing. The values accepted last are the defaults of every later showing in the process.
#pragma once

#include "CComboBox.h"
#include "CDialog.h"
#include "CString.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;

class KAVRAX_EXPORT CTableToAcad : public CDialog {
public:
    enum { IDD = 150 };

    explicit CTableToAcad(CWnd* parent = nullptr);

    // The drawing whose block names are offered; none: only the remembered name.
    void setDatabase(AcDbDatabase* db) { m_pDatabase = db; }
    CString getBlockName() const { return m_cStrBlock; }

    CComboBox m_cmbBlock;
    CString m_cStrLayerLines;
    CString m_cStrLayerText;
    double m_dTextSize = 0.0;
    CString m_cStrBlock;
    AcDbDatabase* m_pDatabase = nullptr;  // not owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
