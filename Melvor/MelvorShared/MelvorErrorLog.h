// The error log of a Melvor module: each module (Melvor.arx, MelvorDBX.dbx) carries its own copy
// of the log, started when it is loaded.
#pragma once

// Starts the trace of the calling module's log `programName` ("<name>.err" in the product's
// temporary directory, or in C:).
void startMelvorErrorLog(const wchar_t* programName);
