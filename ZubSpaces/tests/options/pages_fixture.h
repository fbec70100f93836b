// What the pages read of the application besides the mode and the selections, as the sheet's
// tests give it: the main directory, the database's connection state, the templates chosen.
#pragma once

#include <vector>

#include "CString.h"

namespace pagestest {

struct AppState {
    CString mainDirectory;
    CString defaultConnection;
    CString newPathForDB;
    int autoSaveToMdb = 0;
    // The template files the file dialog gives, in turn (empty: cancelled).
    std::vector<CString> chosenTemplates;
    std::vector<CString> storedTemplates;  // "kind:path"
    int blockFolderDialogs = 0;
};

AppState& app();

}  // namespace pagestest
