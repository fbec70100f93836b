#include "LabelExport.h"

#include "AcDbText.h"

void adjustAlignmentForExport(AcDbText* text) {
    if (text == nullptr) return;
    text->adjustAlignment(text->database());
}
