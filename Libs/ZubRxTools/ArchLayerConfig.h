// The product's view of the AEC layer keys of a drawing.
//
// The product names its keys with the prefix "Arch"; a key tells the kind of element (DIM, WIN,
// DOOR, PASS, WALL, the texts WINTEXT, DOORTEXT, PASSTEXT, TEXT), optionally a sub-kind by a text
// in the key ("Sym", "Text", "Ansi", "Hid", or "TH" letter "H") and the plot scale as the last
// run of digits (where "-", "_" or "." stand for a decimal point: "ArchWALL2_5" is for 1:2.5).
//
// The constructor asks WessicDBX for the "key#layer" entries of the drawing's layer-key style
// (the "Arch" keys, else every key) and sorts the layer names into nine groups; an entry belongs
// to every group whose word its upper-cased text contains. The object is built for one task and
// thrown away: nothing changes after construction and nothing is cached between objects. When
// WessicDBX is missing or answers nothing, the configuration is empty: the getters answer "",
// IsBelongGroup 0 and BuildList null.
#pragma once

#include "AcDbObjectId.h"
#include "CObject.h"
#include "CString.h"
#include "adsdef.h"
#include "collArray.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDatabase;
class AcDbEntity;
class CStringList;

class ArchLayerConfig : public CObject {
public:
    enum eGroupLayer {
        kDim = 1,
        kWin = 2,
        kDoor = 4,
        kPass = 8,
        kWall = 16,
        kWinText = 32,
        kDoorText = 64,
        kPassText = 128,
        kText = 256,
        kOpenings = 14,        // windows, doors and passages (group lookup only)
        kOpeningTexts = 224,   // their texts (group lookup only)
    };
    enum eScaleCode {
        kScale1 = 0,
        kScale2_5 = 1,
        kScale5 = 2,
        kScale10 = 3,
        kScale20 = 4,
        kScale50 = 5,
        kScale100 = 6,
        kScale200 = 7,
        kScale500 = 8,
        kScale1000 = 9,
        kScaleCurrent = 10,    // the drawing's current plot scale
    };

    // Builds the groups of `database` (null: the working database).
    DORVAN18_EXPORT explicit ArchLayerConfig(AcDbDatabase* database = nullptr);
    DORVAN18_EXPORT ~ArchLayerConfig() override;

    // The layer of the group (with the key filter named) that fits the scale best; "" when none.
    DORVAN18_EXPORT CString GetDimLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetDimLayer(double scale);
    DORVAN18_EXPORT CString GetWallLayer(eScaleCode code);
    CString GetWallLayer(double scale);
    DORVAN18_EXPORT CString GetWinSymbolLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetWinTextLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetWinAnsiLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetDoorSymbolLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetDoorTextLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetDoorAnsiLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetDoorHiddLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetPassSymbolLayer(eScaleCode code);
    DORVAN18_EXPORT CString GetPassHiddLayer(eScaleCode code);
    CString GetTextLayer(eScaleCode code);
    // Text layers whose key holds "TH", `letter`, "H"; a blank letter takes every text layer.
    CString GetTextLayer(eScaleCode code, wchar_t letter);

    // Appends the layer names of the groups 1, 2, 4, 8, 16 and 256 set in `groupBits` (32, 64
    // and 128 are ignored), skipping empty names and names already listed; 1 when the list is
    // not empty afterwards.
    DORVAN18_EXPORT int GetLayersList(int groupBits, CStringList& layers);
    // 1 when `layerName` (exact, case-sensitive) is a layer of the group (14 and 224 included).
    DORVAN18_EXPORT int IsBelongGroup(eGroupLayer group, const CString& layerName);
    // Appends a selection filter for the layers of the groups to `head` and links `tail` behind
    // it: (8 . layer) for one layer, (-4 . "<OR") (8 . layer)... (-4 . "OR>") for several. The
    // head, or null (lists untouched) when there is no layer or an argument is null. The caller
    // owns and frees the whole chain.
    DORVAN18_EXPORT resbuf* BuildList(int groupBits, resbuf* head, resbuf* tail);
    // WessicDBX's update of the layer-key style from the template; 0 when it cannot be called.
    // The configuration is not rebuilt.
    DORVAN18_EXPORT int UpdateListFromLayerDwg(AcDbDatabase* database);

    // Puts the open entity on the layer `layerName` when the current drawing has it (upgrading
    // the entity to write when needed); otherwise asks WessicDBX to place it by the layer's key.
    // 1 when the entity's layer was set.
    int SetLayerToEntityFromKey(const CString& layerName, AcDbEntity* entity);
    int SetLayerToEntityFromKey(const wchar_t* layerName, AcDbEntity* entity);

    // Key of a layer and layer of a key, compared without regard to case; "" when none.
    CString GetKeyFromLayer(const CString& layerName) const;
    CString GetKeyFromLayer(const wchar_t* layerName) const;
    CString GetLayerFromKey(const CString& key) const;
    CString GetLayerFromKey(const wchar_t* key) const;
    // The scale number of the layer's key; 0.0 when the layer has no key or the key no number.
    double GetScaleOfLayer(const CString& layerName) const;
    // Appends the layers whose key's scale number has the scale code `code` (10: the current
    // scale); 1 when the list is not empty afterwards.
    int GetLayersOfScale(CStringList& layers, eScaleCode code);
    // The code of the first of 1, 2.5, 5, 10, 20, 50, 100, 200, 500 within 0.001; 9 otherwise.
    static eScaleCode GetScaleCode(double scale);
    // 1 when the layer has no key or its key has no scale number.
    int IsLayerWithoutScale(const CString& layerName) const;

private:
    ArchLayerConfig(const ArchLayerConfig&) = delete;
    ArchLayerConfig& operator=(const ArchLayerConfig&) = delete;

    CStringArray* GroupArray(int group);
    // The group's layer names appended to `layers` unless listed; 14 and 224 take their three
    // groups in turn. 1 when the list holds a name afterwards.
    int GroupLookup(int group, CStringList& layers);
    // The core of every getter.
    CString LayerForScale(int group, const wchar_t* filter, double scale);
    // The getters by scale code: "" without a drawing, else the layer for the code's scale.
    CString LayerForCode(int group, const wchar_t* filter, eScaleCode code);
    // The scale of a code: the table for 0 to 9, the current scale for 10, 0.0 otherwise.
    double ScaleOfCode(eScaleCode code);
    double CurrentScale();

    AcDbDatabase* m_pDatabase = nullptr;   // not owned
    int m_nEntries = 0;
    CStringArray m_layerNames;
    CStringArray m_keys;                   // parallel to m_layerNames
    CStringArray m_dimLayers;
    CStringArray m_winLayers;
    CStringArray m_doorLayers;
    CStringArray m_passLayers;
    CStringArray m_wallLayers;
    CStringArray m_winTextLayers;
    CStringArray m_doorTextLayers;
    CStringArray m_passTextLayers;
    CStringArray m_textLayers;
};
