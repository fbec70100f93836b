// Least form of the language pane: the host stand-in has no status-bar panes yet, so no pane is
// added.
#include "MelvorLanguagePane.h"

void addLanguagePane(AcApDocument*) {}
