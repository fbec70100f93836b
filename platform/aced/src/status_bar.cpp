/*
 * Keeps a document's status bar as a list of panes the bar owns, and lets a UI script click them.
 * The bar is created when a document is first asked for it. A script event names a pane by tool
 * tip or text; the handler looks for it in the current document's bar, records the event and calls
 * the pane's mouse method directly. Panes can also show a context menu and have text measured in
 * the bar's font.
 */
#include "AcStatusBar.h"

#include <algorithm>
#include <string>

#include "AcApDocManager.h"
#include "AcApDocument.h"
#include "CMenu.h"
#include "doc_state.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "wingdi.h"

namespace {

// `statusbar "<pane>" click|rclick`.
bool statusBarEvent(const win::ui::ScriptItem& event, std::wstring& error) {
    const std::wstring at = event.line > 0 ? L" (script " + std::to_wstring(event.line) + L")" : L"";
    const std::wstring& text = event.text;
    const std::size_t open = text.find(L'"');
    const std::size_t close = open == std::wstring::npos ? std::wstring::npos : text.find(L'"', open + 1);
    if (close == std::wstring::npos) {
        error = L"@statusbar needs the pane's tool tip or text in quotes" + at;
        return false;
    }
    const std::wstring name = text.substr(open + 1, close - open - 1);
    std::wstring verb = text.substr(close + 1);
    // A verb of blanks only is emptied here; the next line then erases from npos + 1, which is 0,
    // and is harmless.
    verb.erase(0, verb.find_first_not_of(L" \t"));
    verb.erase(verb.find_last_not_of(L" \t") + 1);
    if (verb != L"click" && verb != L"rclick") {
        error = L"@statusbar takes click or rclick" + at;
        return false;
    }
    AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    AcApStatusBar* bar = document != nullptr ? document->drawingStatusBar() : nullptr;
    // Without a document or a bar the loop does not run, and the script gets the same error as for
    // an unknown pane.
    for (int i = 0; bar != nullptr && i < bar->GetPaneCount(); ++i) {
        AcPane* pane = bar->GetPane(i);
        if (name != pane->GetToolTipText() && name != pane->GetText()) continue;
        // Recorded before the pane reacts, so whatever its handler records comes after the click.
        win::ui::record({0, "statusbar", name, verb});
        if (verb == L"click") pane->OnLButtonDown(0, CPoint(0, 0));
        else pane->OnRButtonDown(0, CPoint(0, 0));
        return true;
    }
    error = L"the status bar has no pane " + name + at;
    return false;
}

// Registers the handler while the static objects are initialised, so no other code has to call it.
struct Registrar {
    Registrar() { win::ui::setEventHandler(L"statusbar", statusBarEvent); }
} registrar;

}  // namespace

unsigned int AcPane::DisplayContextMenu(CMenu& menu, CPoint point) {
    HMENU shown = menu.GetSafeHmenu();
    // TrackPopupMenu needs a popup, so for a menu bar its first submenu is shown. TPM_RETURNCMD
    // makes the result the chosen command's id, or 0 when nothing is chosen.
    if (HMENU popup = ::GetSubMenu(shown, 0); popup != nullptr) shown = popup;
    return static_cast<unsigned int>(
        ::TrackPopupMenu(shown, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, nullptr, nullptr));
}

// On true the bar owns the pane; on false the caller keeps it. A pane already present is refused
// because a second owner would delete it twice.
bool AcApStatusBar::Add(AcPane* pane) {
    if (pane == nullptr) return false;
    for (const auto& p : m_panes)
        if (p.get() == pane) return false;
    m_panes.emplace_back(pane);
    return true;
}

// Erasing the entry gives up the bar's ownership, so the caller must not count on the pane
// afterwards.
bool AcApStatusBar::Remove(AcPane* pane) {
    const auto it = std::find_if(m_panes.begin(), m_panes.end(), [&](const auto& p) { return p.get() == pane; });
    if (it == m_panes.end()) return false;
    m_panes.erase(it);
    return true;
}

AcPane* AcApStatusBar::GetPane(int index) const {
    if (index < 0 || index >= GetPaneCount()) return nullptr;
    return m_panes[static_cast<std::size_t>(index)].get();
}

int AcApStatusBar::GetTextWidth(const ACHAR* text) const {
    // The status bar's font: 8 points at 96 dots per inch.
    LOGFONTW font{};
    // 8 * 96 / 72 is 10.67, rounded to 11; the negative sign asks for character height instead of
    // cell height.
    font.lfHeight = -11;
    return static_cast<int>(win::gdi::textWidth(font, text != nullptr ? text : L""));
}

AcApStatusBar* AcApDocument::drawingStatusBar() const {
    // The first call makes the bar and later calls return the same one.
    if (!data_->statusBar) data_->statusBar = std::make_unique<AcApStatusBar>();
    return data_->statusBar.get();
}
