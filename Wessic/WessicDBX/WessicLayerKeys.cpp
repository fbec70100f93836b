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
#include "libloaderapi.h"
#include "ZubModuleFolders.h"
#include "ZubDocGuards.h"

namespace {

constexpr const wchar_t* kProfileKey = L"Defaults\\AecBase50\\DwgSetup\\Metric\\";
constexpr const wchar_t* kDefaultStyle = L"Standard";
constexpr const wchar_t* kTemplate = L"arch.dwt";
constexpr const wchar_t* kTemplateStyle = L"Velmora";
constexpr int kFoundLength = 511;

// The user-interface module's drawing reader, exported under its C++ name:
// int ZUB_openDrawing(AcDbDatabase*&, const CString&, int share mode).
using OpenDrawingProc = int (*)(AcDbDatabase*& database, const CString& fileName, int shareMode);
constexpr const char* kOpenDrawingExport = "_Z15ZUB_openDrawingRP12AcDbDatabaseRK7CStringi";
constexpr const wchar_t* kUiModule = L"DorvanUi.arx";
constexpr int kShareMode = 32;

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

// The file of that name as given when it exists, else as the host's file search finds it (for
// `db`'s drawing); false when neither has it.
bool findFile(const CString& name, AcDbDatabase* db, CString& path) {
    if (GetFileAttributesW(name.GetString()) != INVALID_FILE_ATTRIBUTES) {
        path = name;
        return true;
    }
    wchar_t found[kFoundLength] = {};
    if (acdbHostApplicationServices()->findFile(found, kFoundLength, name.GetString(), db) != Acad::eOk) return false;
    path = found;
    return true;
}

// The template drawing read into a new side database by the user-interface module's reader, the
// module loaded for the call; null when the module, its reader or the read fails.
AcDbDatabase* readTemplate(const CString& path) {
    HMODULE module = ZubLoadLibraryFromModuleFolders(kUiModule);
    if (module == nullptr) return nullptr;
    AcDbDatabase* side = nullptr;
    if (auto reader = reinterpret_cast<OpenDrawingProc>(GetProcAddress(module, kOpenDrawingExport))) {
        if (reader(side, path, kShareMode) == 0) {
            delete side;   // a reader that failed hands back nothing to keep
            side = nullptr;
        }
    }
    FreeLibrary(module);
    return side;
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
    CString layerFilePath;   // only whether it exists counts: the update reads "arch.dwt"
    if (layerFile.IsEmpty() || !findFile(layerFile, db, layerFilePath)) return 0;
    if (ArchUpdateListFromLayerDwg(db, &key) == 0) return 0;
    return findLayersOfKey(key, *entries, style, db);
}

int ArchUpdateListFromLayerDwg(AcDbDatabase* database, const CString* key) {
    (void)key;   // every key the drawing's style lacks is taken, whatever the key
    if (database == nullptr) return 0;
    CString styleName;
    {
        AecDbDrawingSetup* raw = nullptr;
        if (aecOpenDrawingSetup(database, raw, AcDb::kForRead) != Acad::eOk) return 0;
        ScopedObject<AecDbDrawingSetup> setup(raw);
        styleName = setup->layerKeyStyleName();
    }
    if (styleName.IsEmpty()) return 1;
    CString templatePath;
    if (!findFile(kTemplate, database, templatePath)) return 0;
    const std::unique_ptr<AcDbDatabase> side(readTemplate(templatePath));
    if (!side) return 0;
    AecDbLayerKeyStyle* rawTemplate = nullptr;
    if (aecOpenLayerKeyStyle(side.get(), kTemplateStyle, rawTemplate, AcDb::kForRead) != Acad::eOk) return 0;
    ScopedObject<AecDbLayerKeyStyle> templateStyle(rawTemplate);
    AecDbLayerKeyStyle* rawStyle = nullptr;
    if (aecOpenLayerKeyStyle(database, styleName.GetString(), rawStyle, AcDb::kForWrite) != Acad::eOk) {
        // The drawing's style is made when it has none of that name.
        auto made = std::make_unique<AecDbLayerKeyStyle>();
        AcDbObjectId madeId;
        if (aecAddLayerKeyStyle(database, styleName.GetString(), made.get(), madeId) != Acad::eOk) return 0;
        rawStyle = made.release();
    }
    ScopedObject<AecDbLayerKeyStyle> style(rawStyle);
    int result = 1;
    for (int i = 0; i < templateStyle->keyCount(); ++i) {
        const AecDbLayerKey* templateKey = templateStyle->keyAt(i);
        if (style->findKey(templateKey->name.c_str()) != nullptr) continue;
        if (style->addKey(*templateKey) != Acad::eOk) result = 0;
    }
    return result;
}
