// The create prompt and its floating dialog.
#include "AecUiPromptCreate.h"

#include "rxclass.h"
#include "win/text.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AecUiPromptCreate, AcEdJig)

namespace {
// The constructor of this static object runs while the module is being loaded and registers the
// class with the runtime before a prompt is used.
struct RegisterPromptCreate {
    RegisterPromptCreate() { AecUiPromptCreate::rxInit(); }
} registerPromptCreate;
}  // namespace

// ---- dialog ------------------------------------------------------------------------------

AecUiDlgObjCreate::AecUiDlgObjCreate(const wchar_t* moduleName, UINT nIDTemplate, CWnd* pParentWnd)
    : AecRmCDialog(moduleName, nIDTemplate, pParentWnd) {}

// Creates the modeless window and calls onFloatingShown once it is visible. A dialog already
// floating counts as success and the hook isn't called again.
BOOL AecUiDlgObjCreate::showFloating() {
    if (isFloating()) return TRUE;
    if (!Create(m_nIDTemplate, m_pParentWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    onFloatingShown();
    return TRUE;
}

void AecUiDlgObjCreate::hideFloating() {
    if (!isFloating()) return;
    DestroyWindow();
    onFloatingHidden();
}

INT_PTR AecUiDlgObjCreate::interact() {
    // Noted before hideFloating, which destroys the window. It has to go because one dialog object
    // can't hold a modeless and a modal window together.
    const bool wasFloating = isFloating();
    hideFloating();
    const INT_PTR outcome = DoModal();
    if (wasFloating) showFloating();
    onInteractionEnd(outcome);
    return outcome;
}

void AecUiDlgObjCreate::onFloatingShown() {}
void AecUiDlgObjCreate::onFloatingHidden() {}
void AecUiDlgObjCreate::onInteractionEnd(INT_PTR) {}
void AecUiDlgObjCreate::onPromptUpdate() {}

// ---- prompt ------------------------------------------------------------------------------

AecUiPromptCreate::AecUiPromptCreate(AecUiDlgObjCreate* dialog) : m_dialog(dialog) {}

AecUiPromptCreate::~AecUiPromptCreate() {
    // The window is closed while the dialog object is still whole, so onFloatingHidden runs before
    // the delete. The prompt owns the dialog.
    if (m_dialog != nullptr) m_dialog->hideFloating();
    delete m_dialog;
}

int AecUiPromptCreate::execute() {
    prepare();
    if (AecUiDlgObjCreate* dialog = floatingDialog()) dialog->showFloating();
    const int result = run();
    if (AecUiDlgObjCreate* dialog = floatingDialog()) dialog->hideFloating();
    return result;
}

void AecUiPromptCreate::prepare() {}

AcEdJig::DragStatus AecUiPromptCreate::sampler() {
    // With null responses accepted, a bare Enter comes back as a negative status, on which
    // dragStep returns 0 and run ends.
    setUserInputControls(static_cast<UserInputControls>(kAccept3dCoordinates | kNullResponseAccepted));
    AcGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    // An unmoved cursor reports kNoChange, which spares the jig a redraw. m_hasPoint makes the
    // first point count as new whatever m_point holds.
    if (m_hasPoint && point == m_point) return kNoChange;
    m_point = point;
    m_hasPoint = true;
    return kNormal;
}

// Steps mean 0 stop, 1 append, 2 go round again. The steps 1, 2, 1, 0 with two successful appends
// return 2; an append that gives a null id isn't counted.
int AecUiPromptCreate::run() {
    int appended = 0;
    for (;;) {
        const int step = dragStep();
        if (step == 0) break;
        if (step == 1 && !append().isNull()) ++appended;
    }
    return appended;
}

AecUiDlgObjCreate* AecUiPromptCreate::floatingDialog() const { return m_dialog; }

void AecUiPromptCreate::updatePrompt() {}

INT_PTR AecUiPromptCreate::dialogInteraction() {
    AecUiDlgObjCreate* dialog = floatingDialog();
    return dialog != nullptr ? dialog->interact() : IDCANCEL;
}

// The result comes in as 2, so OK goes on with the prompt and any other outcome turns it into 0,
// which ends run.
void AecUiPromptCreate::dialogResult(INT_PTR outcome, int& result) {
    if (outcome != IDOK) result = 0;
}

int AecUiPromptCreate::dragStep() {
    updatePrompt();
    if (AecUiDlgObjCreate* dialog = floatingDialog()) dialog->onPromptUpdate();
    const DragStatus status = drag();
    if (status == kNormal) return 1;
    // Negative statuses end the prompt, except kNoChange, which tries again. Positive ones are
    // keywords: DBOX opens the dialog and others just go round again.
    if (status < 0) return status == kNoChange ? 2 : 0;
    if (win::equalNoCase(lastKeyword(), L"DBOX")) {
        int result = 2;
        dialogResult(dialogInteraction(), result);
        return result;
    }
    return 2;
}
