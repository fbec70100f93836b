// The file dialog with an explorer-style hook (OFN_EXPLORER | OFN_ENABLEHOOK), headless. The
// dialog opens in the current folder, calls OnInitDialog, OnInitDone and OnFolderChange, then
// takes "@folder "<path>"" answers: each moves the view to that place (and, for an existing
// folder, the process's current folder, as the system dialog does without OFN_NOCHANGEDIR),
// calls OnFolderChange and OnFileNameChange and presses OK; OnFileNameOK returning FALSE accepts
// it (IDOK), TRUE keeps the dialog open for the next answer. "@folder cancel" or no answer ends
// it with IDCANCEL. The standard controls of the open dialog are kept as texts and flags, so
// that the hook's changes can be looked at.
#pragma once

#include <map>
#include <string>

#include "CFileDialog.h"

// The standard control ids of the explorer open dialog.
#define stc2 1089   // file-type label
#define stc3 1090   // name label
#define stc4 1091   // look-in label
#define lst1 1120   // hidden list
#define lst2 1121   // folder view
#define cmb1 1136   // file-type list
#define pshHelp 1038
#define edt1 1152   // name field

class CExplorerFileDialog : public CFileDialog {
public:
    struct Control {
        std::wstring text;
        bool hidden = false;
        bool readOnly = false;
    };

    using CFileDialog::CFileDialog;

    // Without OFN_ENABLEHOOK the plain file dialog.
    INT_PTR DoModal() override;

    // The place in view: its file-system path, or FALSE for a place without one.
    BOOL GetFolderPathText(std::wstring& path) const;
    // The chosen path after IDOK.
    CString GetPathName() const { return CString(chosen_.c_str()); }

    // The standard controls, by id.
    void SetControlText(int id, LPCWSTR text) { controls_[id].text = text ? text : L""; }
    void HideControl(int id) { controls_[id].hidden = true; }
    void SetControlReadOnly(int id) { controls_[id].readOnly = true; }
    const Control& control(int id) { return controls_[id]; }
    int focusControl() const { return focus_; }
    void SetFocusControl(int id) { focus_ = id; }
    const std::wstring& caption() const { return caption_; }
    void SetCaption(LPCWSTR text) { caption_ = text ? text : L""; }

protected:
    virtual void OnInitDone() {}
    virtual void OnFolderChange() {}
    virtual void OnFileNameChange() {}
    // FALSE accepts OK, TRUE keeps the dialog open.
    virtual BOOL OnFileNameOK() { return FALSE; }

private:
    std::wstring view_;
    std::wstring chosen_;
    std::wstring caption_;
    std::map<int, Control> controls_;
    int focus_ = 0;
};
