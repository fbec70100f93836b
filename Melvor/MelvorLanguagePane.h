// The status-bar pane that shows and switches a document's drawing language.
#pragma once

class AcApDocument;

// Gives the document's status bar its language pane.
void addLanguagePane(AcApDocument* document);
