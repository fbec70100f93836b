// Copying a display configuration, with its display sets, from another drawing file.
#pragma once

#include "CString.h"

class AcDbDatabase;

// Adds to `target` the configuration `sourceName` of the drawing file `sourceFile` under
// `newName`, with every display set it uses that `target` has no set of the same name for (the
// copied sets hold the target's representations of the same names). Nothing happens when
// `target` has no configurations or has one named `newName` already (the file is not opened
// then); a drawing that cannot be made or read is reported in a message box.
void copyDisplayConfiguration(const CString& newName, AcDbDatabase* target, const CString& sourceFile,
                              const CString& sourceName);
