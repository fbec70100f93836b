// What the Options, Evaluation and Database pages use of the spaces application besides the
// tool mode and the selections (propertypage1_ui.h): the block folder, the two spreadsheet
// templates, the main directory and the room-book database's connection state. Kavrax gives
// them over its user-interface object; a test program may give its own.
#pragma once

#include "CString.h"

class CWnd;

namespace zubpage {

// The folder dialog of the blocks; 1 when a new folder was stored.
int selectBlockDirectory(CWnd* parent);
// The spreadsheet template of kind 0 (short spaces list) or 1 (traceable areas list).
CString getExcelTemplate(int kind);
int setExcelTemplate(const CString& path, int kind);
// The file dialog of the templates: 1 with `path` the chosen file.
int selectExcelTemplate(CWnd* parent, CString& path);
// The folder of the spaces application's language library ("" when unknown).
CString mainDirectory();

// The room-book database: the connection text in use, the file last chosen, the automatic
// update on save, and the split of the connection text into folder and file name.
CString defaultConnection();
void setDefaultConnection(const CString& text);
void setNewPathForDB(const CString& path);
int autoSaveToMdb();
void setAutoSaveToMdb(int on);
int getPathAndFileNameOfDB(CString& folder, CString& file);

}  // namespace zubpage
