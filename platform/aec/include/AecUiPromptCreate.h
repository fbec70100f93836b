// The AEC create prompt: a drag (AcEdJig) with a floating dialog beside the command line.
//
// execute() shows the floating dialog (modeless: it takes UI events whenever input is read),
// calls run() and destroys the dialog when run() has not. A drag step follows the create
// contract: 1 insert (a point was picked), 2 continue (a keyword; "DBOX" runs the dialog's
// modal interaction and hands its outcome to dialogResult with the result preset to 2: OK keeps
// 2, Cancel gives 0), 0 end (Enter, Esc and every other negative answer).
#pragma once

#include "AcEdJig.h"
#include "AecRmDialogs.h"

class AecUiDlgObjCreate : public AecRmCDialog {
public:
    AecUiDlgObjCreate(const wchar_t* moduleName, UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Shows the dialog modeless; FALSE when its template is missing.
    virtual BOOL showFloating();
    virtual void hideFloating();
    // The dialog interaction: the floating window makes way for the same dialog run modally;
    // the floating one is shown again afterwards. IDOK or IDCANCEL.
    virtual INT_PTR interact();
    // Hooks around the floating life; nothing by default.
    virtual void onFloatingShown();
    virtual void onFloatingHidden();
    virtual void onInteractionEnd(INT_PTR outcome);
    virtual void onPromptUpdate();

    bool isFloating() const { return m_hWnd != nullptr; }
};

class AecUiPromptCreate : public AcEdJig {
public:
    ACRX_DECLARE_MEMBERS(AecUiPromptCreate);
    // The dialog is the prompt's (deleted with it); null for a prompt without one.
    explicit AecUiPromptCreate(AecUiDlgObjCreate* dialog = nullptr);
    ~AecUiPromptCreate() override;

    // Shows the floating dialog, runs run(), destroys the dialog; run's result.
    int execute();

    // Called by execute before the dialog is shown; nothing by default.
    virtual void prepare();
    // The insertion loop: drag steps until 0, appending the entity on 1; the number appended.
    virtual int run();
    virtual AecUiDlgObjCreate* floatingDialog() const;
    virtual void updatePrompt();
    // The floating dialog's interaction step (IDCANCEL without a dialog).
    virtual INT_PTR dialogInteraction();
    // Takes the outcome of the interaction: Cancel sets the result to 0, OK keeps it.
    virtual void dialogResult(INT_PTR outcome, int& result);

    // One drag under the create contract (2 continue, 1 insert, 0 end).
    int dragStep();

    // Acquires a point with the prompt's keywords; the same point as before is no change.
    DragStatus sampler() override;
    const AcGePoint3d& acquiredPoint() const { return m_point; }

private:
    AecUiDlgObjCreate* m_dialog;
    AcGePoint3d m_point;
    bool m_hasPoint = false;
};
