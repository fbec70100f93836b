/*
 * Puts a pane with the drawing language into a document's status bar and switches the language
 * from its popup menu. A choice goes first to the pane's text, then to the drawing and its room
 * stamps, and last to the screen through a regeneration. The menu works on the current document.
 */
#include "MelvorLanguagePane.h"

#include "AcApDocManager.h"
#include "AcApDocument.h"
#include "CMenu.h"
#include "MelvorSymbolNames.h"
#include "ZubDocGuards.h"
#include "ZubDrawingLanguage.h"
#include "ZubSpacesApp.h"
#include "afxmsgbox.h"
#include "collArray.h"

namespace {

// The room update of the stamp attributes.
constexpr int kStampAttributes = 4;

}  // namespace

void CMenuPaneItem::OnRButtonDown(unsigned int, CPoint point) {
    const int count = getLangCount();
    CStringArray names;
    getLangArray(names);
    int base = 0;
    const int current = getCurLangIndex(base, nullptr);
    CMenu menu, popup;
    if (!menu.CreateMenu()) {
        AfxMessageBox(L"Create Menu failed!", MB_OK);
        return;
    }
    if (!popup.CreatePopupMenu()) {
        AfxMessageBox(L"Create PopupMenu failed!", MB_OK);
        return;
    }
    // Ids start at 1 because 0 means that nothing was chosen: the language at index 2 has id 3.
    for (int i = 0; i < count && i < names.GetSize(); ++i)
        popup.AppendMenu(MF_STRING | (i == current ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(i + 1), names[i]);
    // Detach hands the popup to the outer menu; otherwise both objects would destroy the same
    // handle.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), L"");
    const unsigned int chosen = DisplayContextMenu(menu, point);
    if (chosen == 0 || static_cast<int>(chosen) - 1 == current || static_cast<int>(chosen) > names.GetSize()) return;
    const int position = static_cast<int>(chosen) - 1;
    const CString oldName = current >= 0 && current < names.GetSize() ? names[current] : CString();
    AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    if (AcApStatusBar* bar = document != nullptr ? document->drawingStatusBar() : nullptr) {
        for (int i = 0; i < bar->GetPaneCount(); ++i) {
            AcPane* pane = bar->GetPane(i);
            // The pane is found by the old language name it still shows, so the text must be
            // compared before it is replaced.
            if (oldName != pane->GetText()) continue;
            pane->SetText(names[position]);
            pane->SetMinWidth(bar->GetTextWidth(names[position]));
            break;
        }
    }
    {
        // The document lock covers both changes to the drawing and is released at the closing
        // brace, before the regeneration.
        ZubLockDocument lock;
        setCurLang(position, nullptr);
        GetAppFromDbx().updateAllRooms(kStampAttributes, nullptr);
    }
    regenerateCurrentDocument();
}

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
