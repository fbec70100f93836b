// The status-bar pane that shows and switches a document's drawing language.
#pragma once

#include "AcStatusBar.h"

class AcApDocument;

class CMenuPaneItem : public AcPane {};

// Gives the document's status bar its language pane: tool tip "Language Selection", enabled,
// visible, style 32, the drawing's language as its text and that text's width as its least
// width.
void addLanguagePane(AcApDocument* document);
