// The status bar of a document and its panes: each application pane has a tool tip, an enabled
// and a visible state, a style, a text and a minimum width. The document's status bar keeps the
// panes added to it, in order, and deletes them with the document.
//
// The UI driver's event `@statusbar "<tool tip or text>" click|rclick` hands a left or right
// button press at (0,0) to the first pane of the current document's status bar whose tool tip
// or text is that; a menu the pane shows is answered by `@menu`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adesk.h"
#include "atltypes.h"

class CMenu;

class AcPane {
public:
    AcPane() = default;
    virtual ~AcPane() = default;

    void SetToolTipText(const ACHAR* text) { m_toolTip = text != nullptr ? text : L""; }
    const ACHAR* GetToolTipText() const { return m_toolTip.c_str(); }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetStyle(int style) { m_style = style; }
    int GetStyle() const { return m_style; }
    void SetText(const ACHAR* text) { m_text = text != nullptr ? text : L""; }
    const ACHAR* GetText() const { return m_text.c_str(); }
    void SetMinWidth(int width) { m_minWidth = width; }
    int GetMinWidth() const { return m_minWidth; }

    // Button messages of the pane; nothing by default.
    virtual void OnLButtonDown(unsigned int nFlags, CPoint point) {}
    virtual void OnRButtonDown(unsigned int nFlags, CPoint point) {}
    virtual void OnLButtonDblClk(unsigned int nFlags, CPoint point) {}
    // Shows the menu's first popup (the menu itself when it has none) at the point; the command
    // id chosen, 0 for none.
    unsigned int DisplayContextMenu(CMenu& menu, CPoint point);

private:
    std::wstring m_toolTip, m_text;
    bool m_enabled = true, m_visible = true;
    int m_style = 0, m_minWidth = 0;
};

class AcApStatusBar {
public:
    // Takes the pane over; false for null or a pane added already.
    bool Add(AcPane* pane);
    // Deletes the pane; false when it is not on the bar.
    bool Remove(AcPane* pane);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    AcPane* GetPane(int index) const;
    // The width in pixels of the text in the status bar's font.
    int GetTextWidth(const ACHAR* text) const;

private:
    std::vector<std::unique_ptr<AcPane>> m_panes;
};
