/*
 * Keeps named layer key styles in a drawing, each a list of keys that map a key name to a layer
 * and its settings, and turns a key into a real layer on request. Styles live in one named
 * dictionary, where the free functions at the end open and add them. provideLayer finds a key,
 * resolves its line type, then reuses or creates the layer. The DWG and DXF methods save and
 * restore the same list, and each writer and its reader must change together.
 */
#include "AecLayerKey.h"

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AecDictionaries.h"
#include "win/text.h"

namespace {

constexpr const ACHAR* kStyleDictionary = L"AEC_LAYERKEY_STYLES";

using aecdb::Opened;

bool sameName(const std::wstring& a, const ACHAR* b) { return b != nullptr && win::equalNoCase(a, b); }

// The line type of the key in `db`; its continuous line type when the key names none or one the
// drawing lacks.
AcDbObjectId linetypeOf(AcDbDatabase* db, const std::wstring& name) {
    AcDbObjectId id = db->continuousLinetype();
    if (name.empty()) return id;
    AcDbLinetypeTable* raw = nullptr;
    if (db->getLinetypeTable(raw, AcDb::kForRead) != Acad::eOk) return id;
    Opened<AcDbLinetypeTable> table(raw);
    AcDbObjectId found;
    if (table->getAt(name.c_str(), found) == Acad::eOk) return found;
    // The table is released before the load, which has to add a record to it and could not while
    // it is held open for reading. It is then opened again, and the second lookup can still fall
    // back to the continuous line type.
    table.reset();
    if (db->loadLineTypeFile(name.c_str(), L"acad.lin") != Acad::eOk) return id;
    if (db->getLinetypeTable(raw, AcDb::kForRead) != Acad::eOk) return id;
    table.reset(raw);
    return table->getAt(name.c_str(), found) == Acad::eOk ? found : id;
}

}  // namespace

AecDbLayerKeyStyle::AecDbLayerKeyStyle() = default;
AecDbLayerKeyStyle::~AecDbLayerKeyStyle() = default;

int AecDbLayerKeyStyle::keyCount() const {
    assertReadEnabled();
    return static_cast<int>(m_keys.size());
}

// The pointer leads into m_keys, so adding a key or reading the style again can invalidate it. An
// index out of range gives null.
const AecDbLayerKey* AecDbLayerKeyStyle::keyAt(int index) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(m_keys.size())) return nullptr;
    return &m_keys[static_cast<std::size_t>(index)];
}

// Searches in list order, ignoring case, and returns the first match. A null name matches nothing.
// The result is subject to the same lifetime as that of keyAt.
const AecDbLayerKey* AecDbLayerKeyStyle::findKey(const ACHAR* name) const {
    assertReadEnabled();
    for (const AecDbLayerKey& key : m_keys)
        if (sameName(key.name, name)) return &key;
    return nullptr;
}

// A key needs both a name and a layer. Names are compared without case, so adding "wall" after
// "WALL" gives eDuplicateKey.
Acad::ErrorStatus AecDbLayerKeyStyle::addKey(const AecDbLayerKey& key) {
    if (key.name.empty() || key.layer.empty()) return Acad::eInvalidInput;
    if (findKey(key.name.c_str()) != nullptr) return Acad::eDuplicateKey;
    // Asserted only after the checks, so a rejected key does not mark the style as modified.
    assertWriteEnabled();
    m_keys.push_back(key);
    return Acad::eOk;
}

// Finds or makes the layer of a key and returns its id. The id is cleared first, so a key that is
// not found leaves it null. With no database given, the one the style resides in is used; a style
// outside any database then yields eNoDatabase.
Acad::ErrorStatus AecDbLayerKeyStyle::provideLayer(const ACHAR* keyName, AcDbObjectId& layerId, bool createMissing,
                                                   bool applyKeySettings, AcDbDatabase* database) const {
    layerId.setNull();
    const AecDbLayerKey* key = findKey(keyName);
    if (key == nullptr) return Acad::eKeyNotFound;
    AcDbDatabase* db = database != nullptr ? database : this->database();
    if (db == nullptr) return Acad::eNoDatabase;
    // Resolved before the layer is looked up, so the line type may be loaded into the drawing even
    // when the layer turns out to exist already.
    const AcDbObjectId linetype = linetypeOf(db, key->linetype);
    AcCmColor color;
    color.setColorIndex(key->color);

    AcDbLayerTable* rawTable = nullptr;
    if (Acad::ErrorStatus es = db->getLayerTable(rawTable, AcDb::kForRead); es != Acad::eOk) return es;
    Opened<AcDbLayerTable> table(rawTable);
    AcDbLayerTableRecord* rawLayer = nullptr;
    if (table->getAt(key->layer.c_str(), rawLayer, AcDb::kForWrite) == Acad::eOk) {
        Opened<AcDbLayerTableRecord> layer(rawLayer);
        layerId = layer->objectId();
        // An existing layer takes over only colour and line type, and only on request. Its
        // description and plottable state stay as they are; those are set on new layers alone.
        if (applyKeySettings) {
            layer->setColor(color);
            layer->setLinetypeObjectId(linetype);
        }
        return Acad::eOk;
    }
    // Tells the caller that the key is known but its layer is absent, unlike eKeyNotFound for an
    // unknown key.
    if (!createMissing) return Acad::eNotApplicable;
    auto layer = std::make_unique<AcDbLayerTableRecord>();
    if (Acad::ErrorStatus es = layer->setName(key->layer.c_str()); es != Acad::eOk) return es;
    layer->setColor(color);
    layer->setLinetypeObjectId(linetype);
    if (!key->description.empty()) layer->setDescription(key->description.c_str());
    layer->setIsPlottable(key->plot);
    // The table was opened for reading and is upgraded only now, once the record is fully set up.
    // Until add succeeds the unique_ptr owns the record and deletes it on an early return.
    if (Acad::ErrorStatus es = table->upgradeOpen(); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = table->add(layerId, layer.get()); es != Acad::eOk) return es;
    // The database owns the record after add, so it is released from the unique_ptr and closed,
    // not deleted.
    layer.release()->close();
    return Acad::eOk;
}

// Writes the number of keys, then eleven values for each. The values carry no tags, so dwgInFields
// must read them in exactly this order and with the same types.
Acad::ErrorStatus AecDbLayerKeyStyle::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_keys.size()));
    for (const AecDbLayerKey& key : m_keys) {
        pFiler->writeString(key.name);
        pFiler->writeString(key.layer);
        pFiler->writeString(key.linetype);
        pFiler->writeString(key.description);
        pFiler->writeString(key.plotStyle);
        pFiler->writeString(key.text1);
        pFiler->writeString(key.text2);
        pFiler->writeUInt16(key.color);
        pFiler->writeBoolean(key.plot);
        pFiler->writeInt32(key.number);
        pFiler->writeBoolean(key.flag);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbLayerKeyStyle::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int32 count = 0;
    if (pFiler->readInt32(&count) != Acad::eOk) return pFiler->filerStatus();
    if (count < 0) return Acad::eInvalidInput;
    // Keys are gathered in a local list and moved into m_keys at the end, so a failed read leaves
    // the previous keys in place.
    std::vector<AecDbLayerKey> keys;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AecDbLayerKey key;
        Adesk::Boolean plot = true, flag = false;
        pFiler->readString(key.name);
        pFiler->readString(key.layer);
        pFiler->readString(key.linetype);
        pFiler->readString(key.description);
        pFiler->readString(key.plotStyle);
        pFiler->readString(key.text1);
        pFiler->readString(key.text2);
        pFiler->readUInt16(&key.color);
        pFiler->readBoolean(&plot);
        pFiler->readInt32(&key.number);
        pFiler->readBoolean(&flag);
        // Checked once per key, which is enough to drop a partly read key and to stop at the end
        // of a short stream instead of looping up to a large count.
        if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
        key.plot = plot;
        key.flag = flag;
        keys.push_back(std::move(key));
    }
    m_keys = std::move(keys);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbLayerKeyStyle::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AecDbLayerKeyStyle");
    pFiler->writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(m_keys.size()));
    for (const AecDbLayerKey& key : m_keys) {
        // Group 1 must come first for each key, because dxfInFields starts a new key whenever it
        // meets one. The order of the other groups within a key is free.
        pFiler->writeString(static_cast<AcDb::DxfCode>(1), key.name.c_str());
        pFiler->writeString(static_cast<AcDb::DxfCode>(8), key.layer.c_str());
        pFiler->writeInt16(static_cast<AcDb::DxfCode>(62), static_cast<Adesk::Int16>(key.color));
        pFiler->writeString(static_cast<AcDb::DxfCode>(6), key.linetype.c_str());
        pFiler->writeString(static_cast<AcDb::DxfCode>(3), key.description.c_str());
        pFiler->writeString(static_cast<AcDb::DxfCode>(4), key.plotStyle.c_str());
        pFiler->writeBoolean(static_cast<AcDb::DxfCode>(290), key.plot);
        pFiler->writeString(static_cast<AcDb::DxfCode>(300), key.text1.c_str());
        pFiler->writeString(static_cast<AcDb::DxfCode>(301), key.text2.c_str());
        pFiler->writeInt32(static_cast<AcDb::DxfCode>(91), key.number);
        pFiler->writeBoolean(static_cast<AcDb::DxfCode>(291), key.flag);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AecDbLayerKeyStyle::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without the subclass marker the existing keys are kept and the filer's own status is
    // returned.
    if (!pFiler->atSubclassData(L"AecDbLayerKeyStyle")) return pFiler->filerStatus();
    std::vector<AecDbLayerKey> keys;
    resbuf rb{};
    auto text = [&rb] { return std::wstring(rb.resval.rstring != nullptr ? rb.resval.rstring : L""); };
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Extended data does not belong to this subclass. The item is pushed back so that whoever
        // reads next still finds it.
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            pFiler->pushBackItem();
            break;
        }
        // For the groups 1 "A", 8 "L1", 62 3, 1 "B", the first 1 opens key A, the next two fill it
        // and the second 1 opens key B. Groups that B lacks keep the defaults of AecDbLayerKey.
        if (rb.restype == 1) {
            keys.emplace_back();
            keys.back().name = text();
            continue;
        }
        if (keys.empty()) continue;   // the count (90) and anything before the first key
        AecDbLayerKey& key = keys.back();
        switch (rb.restype) {
        case 8: key.layer = text(); break;
        // The writer narrows the colour to a signed 16-bit value; this cast restores it, so 40000
        // is written as -25536 and read back as 40000.
        case 62: key.color = static_cast<Adesk::UInt16>(rb.resval.rint); break;
        case 6: key.linetype = text(); break;
        case 3: key.description = text(); break;
        case 4: key.plotStyle = text(); break;
        case 290: key.plot = rb.resval.rint != 0; break;
        case 300: key.text1 = text(); break;
        case 301: key.text2 = text(); break;
        case 91: key.number = rb.resval.rlong; break;
        case 291: key.flag = rb.resval.rint != 0; break;
        default: break;
        }
    }
    // The loop ends on any status but eOk, including the normal end of the data, so the filer's
    // status decides whether the keys are accepted.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_keys = std::move(keys);
    return Acad::eOk;
}

AcDbDictionary* aecLayerKeyStyleDictionary(AcDbDatabase* database, AcDb::OpenMode mode, bool create) {
    return aecdb::namedDictionary(database, kStyleDictionary, mode, create);
}

// On eOk the style is open in the requested mode and the caller must close it; on failure style is
// null and nothing is left open. The name is matched without regard to case, and a null or empty
// one is reported as not found.
Acad::ErrorStatus aecOpenLayerKeyStyle(AcDbDatabase* database, const ACHAR* name, AecDbLayerKeyStyle*& style,
                                       AcDb::OpenMode mode) {
    style = nullptr;
    if (name == nullptr || *name == L'\0') return Acad::eKeyNotFound;
    Opened<AcDbDictionary> styles(aecLayerKeyStyleDictionary(database, AcDb::kForRead));
    if (!styles) return Acad::eKeyNotFound;
    const AcDbObjectId id = aecdb::findNoCase(styles.get(), name);
    if (id.isNull()) return Acad::eKeyNotFound;
    styles.reset();
    AcDbObject* object = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(object, id, mode); es != Acad::eOk) return es;
    style = AecDbLayerKeyStyle::cast(object);
    if (style == nullptr) {
        // The caller receives no pointer to an object of another class, so it has to be closed
        // here.
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

Acad::ErrorStatus aecAddLayerKeyStyle(AcDbDatabase* database, const ACHAR* name, AecDbLayerKeyStyle* style,
                                      AcDbObjectId& styleId) {
    styleId.setNull();
    if (database == nullptr || name == nullptr || *name == L'\0' || style == nullptr) return Acad::eInvalidInput;
    AecDbLayerKeyStyle* existing = nullptr;
    // This check must come before the dictionary is opened for writing, since it opens the same
    // dictionary for reading. It also makes names that differ only in case count as duplicates.
    if (aecOpenLayerKeyStyle(database, name, existing, AcDb::kForRead) == Acad::eOk) {
        existing->close();
        return Acad::eDuplicateKey;
    }
    Opened<AcDbDictionary> styles(aecLayerKeyStyleDictionary(database, AcDb::kForWrite, true));
    if (!styles) return Acad::eKeyNotFound;
    // The style is neither closed nor deleted here, whether or not setAt succeeds; that remains
    // with the caller.
    return styles->setAt(name, style, styleId);
}
