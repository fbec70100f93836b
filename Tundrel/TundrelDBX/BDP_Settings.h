// The label settings of one opening kind (0 window, 1 door, 2 window assembly): whether labels
// take values from a property set, the property-set definition's name, and for each of the nine
// label keys whether its value comes from the property set, from which property and whether
// that property is read as text. Kept in the drawing in the product dictionaries "BDP_FEN",
// "BDP_TUE" and "BDP_TFK": the record "BaseSettings" (60 active, 300 property-set name) and one
// record per key name (60 key on, 300 property, 60 is text).
//
// BdpMsgObject collects new openings of the kinds whose settings are armed; at the end of the
// command attachLabelPropertySets gives them the named property set.
#pragma once

#include <array>
#include <string>

#include "AcDbArrays.h"
#include "AecMsgManager.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT BDP_Settings {
public:
    static constexpr int kKeyCount = 9;
    // The key names by index: "BKL", "RB_BREITE", "RB_HOEHE", "D_BREITE", "D_HOEHE", "STUK",
    // "RPH", "FPH", "BKL_TEXT".
    static const ACHAR* keyName(int index);
    // The dictionary of a kind: "BDP_FEN", "BDP_TUE", "BDP_TFK"; null for another kind.
    static const ACHAR* dictionaryName(int kind);

    BDP_Settings() = default;
    BDP_Settings(const BDP_Settings&) = default;
    BDP_Settings& operator=(const BDP_Settings&) = default;
    ~BDP_Settings() = default;

    // Reads the kind's settings from the drawing. A drawing without the kind's dictionary gets
    // it, with the settings active and every key off (the property-set name kept). Afterwards
    // active tells whether the drawing defines the named property set.
    bool ReadFromDict(int kind, AcDbDatabase* database);
    // Writes the settings into the drawing (the dictionary made when missing).
    bool WriteToDict(int kind, AcDbDatabase* database) const;

    // Key on for an index of 0 to 8, with its property and is-text; false and the outputs
    // untouched for any other index.
    bool getSettingForIndex(int index, std::wstring& property, bool& isText) const;
    // Sets one key; an index outside 0 to 8 changes nothing.
    void setSettingForIndex(int index, bool on, const std::wstring& property, bool isText);

    bool m_bValid = false;
    bool m_bDefFound = false;
    bool m_bActive = false;
    std::wstring m_strPropSetName;
    std::array<bool, kKeyCount> m_bKeyOn{};
    std::array<bool, kKeyCount> m_bKeyIsText{};
    std::array<std::wstring, kKeyCount> m_strKeyProperty{};

private:
    void switchKeysOff();
};

class TUNDRELDBX_EXPORT BdpMsgObject : public AecMsgObject {
public:
    // Adds the id of an appended opening of an attached class to the label list.
    void objectAppended(AcDbObject* object) override;
};

// Attaches the module's BdpMsgObject to (or detaches it from) the message manager of the
// drawing for the appends of windows (kind 0), doors (1) or window assemblies (2).
TUNDRELDBX_EXPORT void modifyBdpAppendReactor(AcDbDatabase* database, bool attach, int kind)
    __asm__("modifyBdpAppendReactor");
// Gives the listed openings of the kinds whose settings are armed the label property set, and
// lets each take up its changed property data.
TUNDRELDBX_EXPORT void attachLabelPropertySets(AcDbDatabase* database, const AcDbObjectIdArray& ids);
// The opening kind of an object (0 window, 1 door, 2 window assembly); -1 for anything else.
int labelKindOf(const AcDbObject* object);
// The property-set definition `name` of the drawing; false when there is none (or no name).
TUNDRELDBX_EXPORT bool findPropertySetDef(AcDbDatabase* database, const std::wstring& name, AcDbObjectId& defId);
