// Position numbering's data in the drawing: the number entries (ArchPosNrObj, dictionary
// "POS_NR_DICT"), the numbered-opening records (ArchPosOpObj, dictionary "POS_OP_DICT") and the
// numbering settings (PosNrSettings, dictionary "POS_NR_SETTINGS").
//
// Numbering is not built yet: getPosNrSettings answers "no settings", which leaves numbering
// switched off in every drawing.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "AecDbBase.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchPosNrObj : public AecDbObject {
public:
    TUNDREL_DECLARE_MEMBERS(ArchPosNrObj)
};

class TUNDRELDBX_EXPORT ArchPosOpObj : public AecDbObject {
public:
    TUNDREL_DECLARE_MEMBERS(ArchPosOpObj)
};

// The numbering settings of a drawing (a plain, copyable class).
class TUNDRELDBX_EXPORT PosNrSettings {
public:
    int windowsOn = 0;
    int doorsOn = 0;
    // 1: every opening its own number; 2: style and size must match; other values: size only.
    int windowMode = 2;
    int doorMode = 2;
    // 1: doors of different handedness never share a number.
    int doorHandedness = 1;
    int numberWidth = 0;
    std::wstring rightPrefix = L"R-";
    std::wstring leftPrefix = L"L-";
    int windowStart = 1, windowStep = 1;
    int doorStart = 1, doorStep = 1;
    std::wstring windowPropertySet, doorPropertySet;
    std::wstring windowProperty, doorProperty;
    std::wstring windowText, doorText;
    bool doorPropertyIsText = false;
    bool windowPropertyIsText = false;
    AcDbObjectId windowFormatId, doorFormatId;

    // Whether windows, respectively doors, must be renumbered after a change of settings.
    bool renumberFen(const PosNrSettings&) const { return true; }
    bool renumberTue(const PosNrSettings&) const { return true; }
};

// Reads the numbering settings of the drawing; false when it has none (numbering off).
TUNDRELDBX_EXPORT bool getPosNrSettings(AcDbDatabase* database, PosNrSettings& settings) __asm__("getPosNrSettings");
