// Position numbering's data in the drawing: the number entries (ArchPosNrObj, dictionary
// "POS_NR_DICT", keys "D<serial>" and "W<serial>"), the numbered-opening records (ArchPosOpObj,
// dictionary "POS_OP_DICT", keyed by the opening's handle) and the numbering settings
// (PosNrSettings, the extended record "SETTINGS" of the dictionary "POS_NR_SETTINGS", written by
// the companion application and only read here).
//
// DWG filing of both record classes after the AEC base object's data: Int16 class version
// (30; above 30 refused with 301; 20 to 29 followed by one Boolean that is dropped), Int16
// sub-version (2 and above refused with 301), then
//   ArchPosNrObj: Boolean kind, Int16 number, soft pointer style, Double width, height,
//                 Boolean handedness, Boolean reserved, Int16 use count;
//   ArchPosOpObj: soft pointer opening, soft pointer entry, Boolean kind, Int16 number.
// Nothing of their own goes to DXF.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "AecDbBase.h"
#include "TundrelClass.h"

// One position number shared by the openings of one kind, size and (by the mode) style.
class TUNDRELDBX_EXPORT ArchPosNrObj : public AecDbObject {
public:
    TUNDREL_DECLARE_MEMBERS(ArchPosNrObj)
    ArchPosNrObj() = default;
    ArchPosNrObj(const ArchPosNrObj& other);
    ArchPosNrObj& operator=(const ArchPosNrObj& other);
    ~ArchPosNrObj() override = default;

    // Marks the object modified for undo.
    void setModified();

    Adesk::Int16 m_nSubVersion = 1;
    AcDbObjectId m_idStyle;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    // Doors: 1 when the two flip flags of the door's anchor differ.
    Adesk::Int32 m_nHandedness = 0;
    // 1 door, 0 window.
    Adesk::Int32 m_nKind = 0;
    Adesk::Int32 m_nReserved = 0;
    // The numbering passes that placed an opening here, less the releases; 0: the entry is free.
    Adesk::Int16 m_nUseCount = 0;
    Adesk::Int16 m_nNumber = 0;
};

// One numbered opening; also a persistent reactor of that opening, so that its changes and its
// erasure reach the numbering.
class TUNDRELDBX_EXPORT ArchPosOpObj : public AecDbObject {
public:
    TUNDREL_DECLARE_MEMBERS(ArchPosOpObj)
    ArchPosOpObj() = default;
    ArchPosOpObj(const ArchPosOpObj& other);
    ArchPosOpObj& operator=(const ArchPosOpObj& other);
    ~ArchPosOpObj() override = default;

    void setModified();

    // The opening changed: "ArchOp" is posted for its drawing and it joins the modified list.
    void modified(const AcDbObject* dbObj) override;
    // The opening is being erased: it joins the erased list.
    void erased(const AcDbObject* dbObj, Adesk::Boolean erasing = true) override;
    void copied(const AcDbObject* dbObj, const AcDbObject* newObj) override;

    Adesk::Int16 m_nSubVersion = 1;
    AcDbObjectId m_idOpening;
    AcDbObjectId m_idEntry;
    Adesk::Int32 m_nKind = 0;
    // The number last written to the opening.
    Adesk::Int16 m_nNumber = 0;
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
    // Numbers written as text have at least numberWidth + 1 digits.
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

// Reads the numbering settings of the drawing. False (windows and doors off, the other members
// as far as read) when the dictionary or the record is missing or the record is incomplete.
// After a complete read the property types and data formats of the two properties are looked up.
TUNDRELDBX_EXPORT bool getPosNrSettings(AcDbDatabase* database, PosNrSettings& settings) __asm__("getPosNrSettings");

// The property `propertyName` of the property-set definition `setName`: whether it is a text
// property and the id of its data format. False (outputs unchanged) when the drawing's
// definitions cannot be searched, the definition or the property is missing.
TUNDRELDBX_EXPORT bool queryPropDef(const std::wstring& setName, const std::wstring& propertyName,
                                    AcDbDatabase* database, bool& isText, AcDbObjectId& formatId)
    __asm__("queryPropDef");
