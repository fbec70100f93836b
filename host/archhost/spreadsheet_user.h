// The spreadsheet program beside the host: registered as an installation at start, played by the
// script's "@xl-..." lines, and its unsaved workbooks saved when the run ends.
#pragma once

#include <string>

namespace archhost {

// Registers the automation server and its installation entries, and the script lines
//   @xl-new [template]   a new workbook (from the template when given)
//   @xl-open <file>      the workbook file opened
//   @xl-select <cell>    the cell selected in the active sheet
//   @xl-save [file]      the active workbook saved (as <name>.xlsx in the output folder without a file)
// `outputFolder` is where workbooks are saved. A workbook the script saves is written at once
// beside its file under a hidden name (so that a folder that cannot be written fails that line),
// and reaches its file only at the end of a run whose output is kept.
void startSpreadsheet(const std::string& outputFolder);

// Ends the run's workbooks and stops the server. `keep`: the workbooks the script saved are
// moved to their files and each workbook left unsaved is saved as "<name>.xlsx" in the output
// folder (overwriting); each file and each failure is noted. Otherwise nothing is written and
// the staged files are removed. False when a workbook could not be saved.
bool finishWorkbooks(bool keep);

// Revokes the automation server without saving anything; again after a stop it does nothing.
void stopSpreadsheet();

}  // namespace archhost
