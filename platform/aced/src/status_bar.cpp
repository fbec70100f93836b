#include "AcStatusBar.h"

#include <algorithm>

#include "AcApDocument.h"
#include "doc_state.h"
#include "wingdi.h"

bool AcApStatusBar::Add(AcPane* pane) {
    if (pane == nullptr) return false;
    for (const auto& p : m_panes)
        if (p.get() == pane) return false;
    m_panes.emplace_back(pane);
    return true;
}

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
    font.lfHeight = -11;
    return static_cast<int>(win::gdi::textWidth(font, text != nullptr ? text : L""));
}

AcApStatusBar* AcApDocument::drawingStatusBar() const {
    if (!data_->statusBar) data_->statusBar = std::make_unique<AcApStatusBar>();
    return data_->statusBar.get();
}
