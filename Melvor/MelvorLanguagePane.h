// The status-bar pane that shows and switches a document's drawing language.
#pragma once

#include "AcStatusBar.h"

class AcApDocument;

// A click with either button opens the menu of the drawing languages (ids: list position + 1,
// the current one checked). Choosing another language shows it in the pane, stores it in the
// drawing, updates the stamp attributes of all rooms and regenerates the drawing.
class CMenuPaneItem : public AcPane {
public:
    void OnLButtonDown(unsigned int nFlags, CPoint point) override { OnRButtonDown(nFlags, point); }
    void OnRButtonDown(unsigned int nFlags, CPoint point) override;
    void OnLButtonDblClk(unsigned int, CPoint) override {}

    // Two numbers the pane keeps for the host.
    void setFirstValue(int value) { m_first = value; }
    int firstValue() const { return m_first; }
    void setSecondValue(int value) { m_second = value; }
    int secondValue() const { return m_second; }

private:
    int m_first = 0, m_second = 0;
};

// Gives the document's status bar its language pane: tool tip "Language Selection", enabled,
// visible, style 32, the drawing's language as its text and that text's width as its least
// width.
void addLanguagePane(AcApDocument* document);
