// Layer keys of the AEC model: a layer-key style is an ordered list of keys, each naming the
// layer (with colour, line type and further settings) that objects of that kind go on.
//
// The styles of a drawing are kept in the named-object dictionary under "AEC_LAYERKEY_STYLES",
// one AecDbLayerKeyStyle per style name (DXF class "AEC_LAYERKEY_STYLE"), and travel with the
// drawing through DWG and DXF filing. Style and key names are looked up without regard to case.
#pragma once

#include <string>
#include <vector>

#include "AcDbObject.h"
#include "adesk.h"

class AcDbDatabase;
class AcDbDictionary;

// One key of a style.
struct AecDbLayerKey {
    std::wstring name;
    std::wstring layer;
    Adesk::UInt16 color = 7;
    std::wstring linetype;        // empty: continuous
    std::wstring description;
    std::wstring plotStyle;
    bool plot = true;
    std::wstring text1, text2;    // the two further texts of a key
    Adesk::Int32 number = 0;
    bool flag = false;
};

class AecDbLayerKeyStyle : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AecDbLayerKeyStyle);
    AecDbLayerKeyStyle();
    ~AecDbLayerKeyStyle() override;

    int keyCount() const;
    // The key at `index`; null outside 0 to keyCount() - 1.
    const AecDbLayerKey* keyAt(int index) const;
    // The key named `name` (any case); null when the style has none.
    const AecDbLayerKey* findKey(const ACHAR* name) const;
    // Appends a key (write access); eDuplicateKey when the style has one of that name,
    // eInvalidInput for an empty name or layer.
    Acad::ErrorStatus addKey(const AecDbLayerKey& key);

    // Provides the layer of the key `keyName` in `database` (null: this style's database): the
    // layer is made with the key's colour and line type when it is missing (`createMissing`);
    // an existing layer gets the key's colour and line type when `applyKeySettings` is set.
    // eKeyNotFound for an unknown key, eNotApplicable when the layer is missing and may not be
    // made; `layerId` receives the layer.
    Acad::ErrorStatus provideLayer(const ACHAR* keyName, AcDbObjectId& layerId, bool createMissing = true,
                                   bool applyKeySettings = true, AcDbDatabase* database = nullptr) const;

    // DWG: Int32 count, then per key String name, layer, linetype, description, plot style,
    // text1, text2; UInt16 colour; Boolean plot; Int32 number; Boolean flag.
    // DXF: 100 "AecDbLayerKeyStyle", 90 count, then per key 1 name, 8 layer, 62 colour,
    // 6 line type, 3 description, 4 plot style, 290 plot, 300/301 texts, 91 number,
    // 291 flag.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::vector<AecDbLayerKey> m_keys;
};

// The style dictionary of the drawing, open in `mode`; with `create` it is made when missing
// (the named-object dictionary is opened for write for that). Null when there is none. The
// caller closes it.
AcDbDictionary* aecLayerKeyStyleDictionary(AcDbDatabase* database, AcDb::OpenMode mode, bool create = false);

// Opens the style `name` (any case) of the drawing: eOk, eKeyNotFound (no such style or no
// dictionary), eNotThatKindOfClass. The caller closes it.
Acad::ErrorStatus aecOpenLayerKeyStyle(AcDbDatabase* database, const ACHAR* name, AecDbLayerKeyStyle*& style,
                                       AcDb::OpenMode mode);

// Adds the new style under `name`, making the dictionary when needed; the style stays open for
// write for the caller to close. eDuplicateKey when the drawing has a style of that name (the
// style is then the caller's still).
Acad::ErrorStatus aecAddLayerKeyStyle(AcDbDatabase* database, const ACHAR* name, AecDbLayerKeyStyle* style,
                                      AcDbObjectId& styleId);
