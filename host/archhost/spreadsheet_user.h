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
// `outputFolder` is where workbooks are saved.
void startSpreadsheet(const std::string& outputFolder);

// Saves each unsaved workbook as "<name>.xlsx" in the output folder (overwriting); notes each
// file and each failure, then stops the server. False when one could not be saved.
bool saveWorkbooks();

// Revokes the automation server without saving anything; again after a stop it does nothing.
void stopSpreadsheet();

}  // namespace archhost
