// The language pane as far as the frame makes it; choosing a language from its menu comes with
// the pane's own Part.
#include "MelvorLanguagePane.h"

#include "AcApDocument.h"
#include "ZubDrawingLanguage.h"

void addLanguagePane(AcApDocument* document) {
    if (document == nullptr) return;
    AcApStatusBar* bar = document->drawingStatusBar();
    auto* pane = new CMenuPaneItem();
    pane->SetToolTipText(L"Language Selection");
    pane->SetEnabled(true);
    pane->SetVisible(true);
    pane->SetStyle(32);
    const CString language = getCurLang(document->database());
    pane->SetText(language);
    pane->SetMinWidth(bar->GetTextWidth(language));
    bar->Add(pane);
}
