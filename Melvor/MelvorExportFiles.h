// What the export and plot-script commands share: the drawing's folder and name from the host
// variables, the name of an export file made from the drawing's name, and the export folder and
// file made ready (the folder created, an old file deleted) with the commands' messages.
#pragma once

#include "CString.h"

// The text value of a host variable (DWGPREFIX, DWGNAME); false when it cannot be read.
bool readTextVariable(const wchar_t* name, CString& value);

// The drawing's name with its last three characters replaced by the extension ("Plan 1.dwg" and
// "pdf" give "Plan 1.pdf").
CString withExportExtension(const CString& drawingName, const CString& extension);

// The folder is created (one level) when it does not exist, and an existing file of that path is
// deleted. False after message text folderMessage when the folder cannot be made, or after a
// message box with the file's path and message text deleteMessage when the file cannot be deleted.
bool prepareExportFile(const CString& folder, const CString& file, unsigned folderMessage, unsigned deleteMessage);
