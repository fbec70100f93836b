// The folder of the facility-management data that the drawings' room settings name.
#pragma once

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// Checks the folder of the facility-management data ("FMDataPath" of the registry, written with
// its default when missing) and keeps the drawing's room settings in step with it; says so on
// the command line when it stored a new folder.
MELVOR_EXPORT void checkFmDataPath(AcDbDatabase* db);
