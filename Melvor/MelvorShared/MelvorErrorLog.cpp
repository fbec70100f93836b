/*
 * Points the log's settings at the temporary directory, then starts the trace with the module's
 * name and compile date.
 */
#include "MelvorErrorLog.h"

#include <string>

#include "PDB_Error.h"
#include "ZubEnv.h"

void startMelvorErrorLog(const wchar_t* programName) {
    PDB_SettingsSources sources;
    sources.logDirectory = [] {
        const wchar_t* temp = temp_findfile();
        return std::wstring(temp != nullptr ? temp : L"");
    };
    PDB_SetSettingsSources(sources);
    PDB_TraceInit(programName, L"" __DATE__, L"");
}
