// A file-open dialog that lists folders only; the name field shows the folder that OK returns.
#pragma once

#include "CExplorerFileDialog.h"
#include "CString.h"

class CChooseDirAV : public CExplorerFileDialog {
public:
    explicit CChooseDirAV(CWnd* pParent);
    ~CChooseDirAV() override = default;

    // Replaces each text that is given and not empty.
    void setTexts(LPCWSTR title, LPCWSTR nameLabel, LPCWSTR lookInLabel);

    CString m_title = L"Ordner bestimmen";
    CString m_nameLabel = L"Ordner:";
    CString m_lookInLabel = L"Suchen in:";

protected:
    BOOL OnInitDialog() override;
    BOOL OnFileNameOK() override;
    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;

private:
    void showFolderInNameField();
};

// The chooser run over the module buffer: 1 with the confirmed folder in `result`, else 0.
int runFolderChooser(LPCWSTR initialFolder, CString& result, CWnd* pParent, LPCWSTR title, LPCWSTR nameLabel,
                     LPCWSTR lookInLabel);
