// ArchFmDataQuery: the property-set query class of the FM data. Property-set formulas of AEC
// spaces call its five functions by name: 500 "Variable_RefList", 501 "Unique_Value", 502
// "Translation", 503 "Zone_Assigned", 504 "Fix_or_List". Their answers come from the space's
// zone, the reference lists of the FM folder, the unique numbers of the drawing and a
// translation table; FM_DataDef holds what was read of the FM folder (one state per process).
#pragma once

#include <memory>
#include <vector>

#include "AcDbObjectId.h"
#include "AecPropertySets.h"
#include "CObject.h"
#include "CString.h"
#include "collArray.h"

class AecDbSpace;
class AecRmCString;

class AcDbDatabase;

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT ArchFmDataQuery : public AecQuery {
public:
    ACRX_DECLARE_MEMBERS(ArchFmDataQuery);
    // Adds the class to the property-set query registry (once).
    static void registerQuery();

    AcRxClass* worksWith() const override;
    // The value of a function for an AEC space: text, or `value` left as it was. eNotApplicable
    // (2) for other objects and when what the function needs is missing (no FM folder, no list
    // "STANDARD" with a field of the function's kind, no zone).
    Acad::ErrorStatus getData(const AcDbObject* object, int function, _variant_t& value,
                              AecUnitType& unitType) const override;
    void initFunctions() override;
};

// One line of the reference-list file: a fixed entry (key;value) or a list entry
// (key;value;item;item...) whose list name is what follows the first blank of the key.
class KAVRAXDBX_EXPORT VarRefList : public CObject {
public:
    bool m_bFix = false;
    CString m_name, m_value, m_listName;
    CStringArray m_values;
    AcDbObjectId m_listDefId;  // the list definition made for a list entry
};

// What the property-set functions read of the FM folder: the reference lists, the cost centres
// and the translation table, from the files that the fields "NR_PREFIX", "COSTCENTER" and
// "ZIMMER_TRANS" of the list "STANDARD" name (LISTFILE). Read again when the current drawing's FM
// folder is another one.
class KAVRAXDBX_EXPORT FM_DataDef {
public:
    // The reference list of the key `name`: its fixed flag, its values (a fixed entry's one value)
    // and its list name; false when there is none. Reads the state as it is (no load).
    static bool getNrList(const CString& name, bool& bFix, CStringArray& values, CString& listName);
    // Whether the text is one of the cost centres.
    static bool bCheckCsString(const CString& text);

    // The one state of the process.
    static FM_DataDef& state();
    // Loads the reference lists and cost centres from the folder (recorded as the FM folder);
    // stays not loaded when the list "STANDARD" is missing or empty.
    void load(const CString& folder);
    // Loads when not loaded or loaded from another folder (compared without regard to case).
    void loadFor(const CString& folder);
    // The translation table for the language index; stays not loaded when the file or its column
    // is missing.
    void loadTranslation(int language);
    // The name in the loaded translation (without regard to case), else the name itself.
    CString translate(const CString& name) const;
    const VarRefList* find(const CString& name) const;

    bool m_bLoaded = false;
    bool m_bTranslationLoaded = false;
    int m_translationLanguage = -1;
    CString m_folder, m_refListFile, m_translationFile, m_costCenterFile, m_translationColumn;
    CStringArray m_baseNames, m_translatedNames, m_costCenters;
    std::vector<std::unique_ptr<VarRefList>> m_refLists;
};

// Checks the drawing's property-set definition "Spaces" for the FM functions and prepares it:
// the FM folder must be set, the list definitions "Cost Center" and those of the reference lists
// follow the files (items added and removed), the definition must exist with a formula property
// "NR_PREFIX", and gets a list property "List_<list name>" per reference list. Each missing piece
// is shown in a message box and gives false; a drawing whose definitions cannot be reached
// counts as checked.
KAVRAXDBX_EXPORT bool checkPsetAndLists(AcDbDatabase* pDb);

// The zone of an AEC space: the area group below the drawing's current branch (the room
// settings' gross-floor-area group) that holds the space. Without a usable branch: true, the
// zone unchanged. In none of its groups: false. In one: true with its name; in several: true with
// "Multiple".
KAVRAXDBX_EXPORT bool getZone(AecDbSpace* space, AecRmCString& zone);
