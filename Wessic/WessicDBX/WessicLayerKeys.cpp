#include "WessicLayerKeys.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "ZubReg.h"
#include "collList.h"
#include "detail/ZubScopedObject.h"
#include "fileapi.h"
#include "ZubDocGuards.h"

namespace {

constexpr const wchar_t* kProfileKey = L"Defaults\\AecBase50\\DwgSetup\\Metric\\";
constexpr const wchar_t* kDefaultStyle = L"Standard";
constexpr const wchar_t* kTemplate = L"arch.dwt";

using zub::detail::ScopedObject;

// A value of the current host profile under the drawing-setup key; "" when missing.
CString profileValue(const wchar_t* valueName) {
    CString profile, value;
    if (GetAcadCurrentProfil(profile) && !profile.IsEmpty() &&
        GetStringFromProfile(profile.GetString(), kProfileKey, valueName, value))
        return value;
    return CString();
}

// The drawing's current layer-key style name; "" without a drawing setup.
CString currentStyleName(AcDbDatabase* db) {
    AecDbDrawingSetup* raw = nullptr;
    if (aecOpenDrawingSetup(db, raw, AcDb::kForRead) != Acad::eOk) return CString();
    ScopedObject<AecDbDrawingSetup> setup(raw);
    return CString(setup->layerKeyStyleName());
}

// Records `name` as the drawing's current layer-key style unless it is already.
bool recordStyleName(AcDbDatabase* db, const CString& name) {
    if (currentStyleName(db) == name) return true;
    AecDbDrawingSetup* raw = nullptr;
    if (aecOpenDrawingSetup(db, raw, AcDb::kForWrite) != Acad::eOk) return false;
    ScopedObject<AecDbDrawingSetup> setup(raw);
    return setup->setLayerKeyStyleName(name.GetString()) == Acad::eOk;
}

// Appends the entries of the keys of `styleName` whose name begins with `key` (any case).
int findLayersOfKey(const CString& key, CStringList& entries, const CString& styleName, AcDbDatabase* db) {
    if (db == nullptr || styleName.IsEmpty()) return 0;
    AecDbLayerKeyStyle* raw = nullptr;
    if (aecOpenLayerKeyStyle(db, styleName.GetString(), raw, AcDb::kForRead) != Acad::eOk) return 0;
    ScopedObject<AecDbLayerKeyStyle> style(raw);
    CString prefix(key);
    prefix.MakeLower();
    int appended = 0;
    for (int i = 0; i < style->keyCount(); ++i) {
        const AecDbLayerKey* layerKey = style->keyAt(i);
        CString name(layerKey->name.c_str());
        CString lower(name);
        lower.MakeLower();
        if (!prefix.IsEmpty() && lower.Find(prefix.GetString()) != 0) continue;
        entries.AddTail(name + L"#" + CString(layerKey->layer.c_str()));
        appended = 1;
    }
    return appended;
}

// Whether a file of that name exists as given or is found by the host's file search.
bool fileFound(const CString& name) {
    if (GetFileAttributesW(name.GetString()) != INVALID_FILE_ATTRIBUTES) return true;
    wchar_t found[511] = {};
    return acdbHostApplicationServices()->findFile(found, 511, name.GetString()) == Acad::eOk;
}

}  // namespace

int ArchAddNewLayer(const CString& key, AcDbDatabase* database) {
    if (database == nullptr) database = GetCurrentDataBase();
    if (database == nullptr || key.IsEmpty()) return 0;
    // A drawing without layer-key styles has nothing to ask.
    ScopedObject<AcDbDictionary> styles(aecLayerKeyStyleDictionary(database, AcDb::kForRead));
    if (!styles) return 1;
    styles.reset();
    CString styleName = currentStyleName(database);
    if (styleName.IsEmpty()) styleName = kDefaultStyle;
    AecDbLayerKeyStyle* raw = nullptr;
    if (aecOpenLayerKeyStyle(database, styleName.GetString(), raw, AcDb::kForRead) != Acad::eOk) return 0;
    ScopedObject<AecDbLayerKeyStyle> style(raw);
    AcDbObjectId layerId;
    return style->provideLayer(key.GetString(), layerId, true, true, database) == Acad::eOk ? 1 : 0;
}

int ArchGetLayersListFromKey(const CString& key, CStringList* entries, const wchar_t* styleName) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr || entries == nullptr) return 0;
    CString style = styleName != nullptr ? CString(styleName) : CString();
    if (style.IsEmpty()) {
        style = currentStyleName(db);
        if (style.IsEmpty()) {
            style = profileValue(L"LayerStandard");
            if (!style.IsEmpty()) recordStyleName(db, style);
        }
    }
    if (style.IsEmpty()) return 1;
    if (findLayersOfKey(key, *entries, style, db)) {
        recordStyleName(db, style);
        return 1;
    }
    const CString layerFile = profileValue(L"LayerFile");
    if (layerFile.IsEmpty() || !fileFound(layerFile)) return 0;
    if (ArchUpdateListFromLayerDwg(db, &key) == 0) return 0;
    return findLayersOfKey(key, *entries, style, db);
}

int ArchUpdateListFromLayerDwg(AcDbDatabase* database, const CString* key) {
    if (database == nullptr) return 0;
    AecDbDrawingSetup* raw = nullptr;
    if (aecOpenDrawingSetup(database, raw, AcDb::kForRead) != Acad::eOk) return 0;
    const CString styleName(raw->layerKeyStyleName());
    raw->close();
    if (styleName.IsEmpty()) return 1;
    if (!fileFound(kTemplate)) return 0;
    // The template would be read through the user-interface module's export "ZUB_openDrawing",
    // which that module does not offer: the template cannot be read and the drawing's style
    // stays as it is, whatever the key.
    (void)key;
    return 0;
}
