/*
 * Finds, reads and writes property values by the names of set and property, either on an object or
 * on its style. ReadOpeningProperty chains the helpers: onObjectOrStyle picks the holder,
 * FindPropertySetData turns the set name into an id, and ReadPropertyText makes text of the value.
 * FindSetsWithProperty searches by property name alone and yields an id list of the kind
 * WritePropertyToSets takes. GetPropertyVariant and ReadPropertyValue instead work on a set that
 * the caller already holds open, and they insist on the type of the value.
 */
#include "ArchPropertyValues.h"

#include "AcDbObjectPointer.h"
#include "AecDbOpening.h"
#include "win/text.h"

namespace {

// Runs `use` on the object's style (opened for read) or on the object itself.
template <class Use>
bool onObjectOrStyle(bool fromStyle, const AcDbObject* object, Use use) {
    if (object == nullptr) return false;
    if (!fromStyle) return use(object);
    const AecDbEntity* entity = AecDbEntity::cast(object);
    if (entity == nullptr) return false;
    // The style is open only while `use` runs, so `use` must not keep the pointer it is given.
    AcDbObjectPointer<AcDbObject> style(entity->styleId(), AcDb::kForRead);
    return style.openStatus() == Acad::eOk && use(style.object());
}

// The property's data format, used to format `value`; false when the definition or the
// property's definition cannot be found.
bool formatByDefinition(const AecDbPropertySet* set, const std::wstring& propertyName, const _variant_t& value,
                        std::wstring& text) {
    AcDbObjectId formatId;
    {
        // The property belongs to the definition, so its format id is copied out before the block
        // closes the definition.
        AcDbObjectPointer<AecDbPropertySetDef> def(set->propertySetDefinition(), AcDb::kForRead);
        if (def.openStatus() != Acad::eOk) return false;
        const AecPropertyDef* property = def->findProperty(propertyName.c_str());
        if (property == nullptr) return false;
        formatId = property->dataFormatId;
    }
    AcDbObjectPointer<AecDbPropertyDataFormat> format(formatId, AcDb::kForRead);
    std::wstring formatted;
    // If the format cannot be opened or applied, `text` keeps its old content while the result is
    // still true. Callers should give `text` a sensible value beforehand.
    if (format.openStatus() == Acad::eOk && format->format(value, formatted)) text = formatted;
    return true;
}

}  // namespace

bool CollectPropertySets(const AcDbObject* object, AcDbObjectIdArray& ids, std::vector<std::wstring>& names) {
    if (object == nullptr) return false;
    bool found = false;
    for (const AcDbObjectId& id : aecPropertySetsOf(object)) {
        AcDbObjectPointer<AecDbPropertySet> set(id, AcDb::kForRead);
        if (set.openStatus() != Acad::eOk) continue;
        // Id and name are appended together, so equal positions belong together as long as both
        // lists had the same length at the start. Sets that cannot be opened appear in neither.
        ids.append(id);
        names.push_back(set->propertySetDefinitionName());
        found = true;
    }
    return found;
}

bool FindPropertySetData(const AcDbObject* object, const std::wstring& setName, AcDbObjectId& id) {
    AcDbObjectIdArray ids;
    std::vector<std::wstring> names;
    // Both lists start empty here, which lets the index of a name serve as the index of its id.
    // The first set with the name wins, whatever its case.
    if (!CollectPropertySets(object, ids, names)) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (win::equalNoCase(names[i], setName)) {
            id = ids[static_cast<int>(i)];
            return true;
        }
    return false;
}

bool ReadPropertyText(AcDbObjectId setDataId, const std::wstring& propertyName, std::wstring& text) {
    AcDbObjectPointer<AecDbPropertySet> set(setDataId, AcDb::kForRead);
    if (set.openStatus() != Acad::eOk) return false;
    Adesk::Int32 propertyId = 0;
    if (set->propertyNameToId(propertyName.c_str(), propertyId) != Acad::eOk) return false;
    std::wstring value;
    const Acad::ErrorStatus es = set->getValueAsText(propertyId, value);
    if (es == Acad::eOk) {
        text = value;
    } else if (es == kAecValueNotText) {
        // A value that has no text of its own is fetched raw and goes through the data format of
        // the property's definition.
        _variant_t raw;
        return set->getValue(propertyId, raw) == Acad::eOk && formatByDefinition(set, propertyName, raw, text);
    }
    return true;
}

bool ReadOpeningProperty(bool fromStyle, const AcDbObject* object, const std::wstring& setName,
                         const std::wstring& propertyName, std::wstring& text) {
    return onObjectOrStyle(fromStyle, object, [&](const AcDbObject* holder) {
        AcDbObjectId setId;
        return FindPropertySetData(holder, setName, setId) && ReadPropertyText(setId, propertyName, text);
    });
}

bool GetPropertyVariant(const AecDbPropertySet* setData, const std::wstring& propertyName, _variant_t& value,
                        VARTYPE wantedType) {
    if (setData == nullptr) return false;
    Adesk::Int32 propertyId = 0;
    _variant_t raw;
    if (setData->propertyNameToId(propertyName.c_str(), propertyId) != Acad::eOk ||
        setData->getValue(propertyId, raw) != Acad::eOk)
        return false;
    // The type must be the same; nothing is converted. An integer asked for as VT_R8 is refused.
    if (raw.vt == wantedType) {
        value = raw;
        return true;
    }
    _variant_t element;
    // An array is accepted through its element at index 1, again only if that has the wanted type.
    // `value` stays untouched on failure.
    if (raw.isArray() && raw.getElement(1, element) && element.vt == wantedType) {
        value = element;
        return true;
    }
    return false;
}

bool ReadPropertyValue(const AecDbPropertySet* setData, const std::wstring& propertyName, bool asText,
                       std::wstring& text, double& number) {
    _variant_t value;
    // Only the output that belongs to asText is set; the other keeps its content. A null string is
    // returned as empty text.
    if (!GetPropertyVariant(setData, propertyName, value, asText ? VT_BSTR : VT_R8)) return false;
    if (asText)
        text = value.bstrVal != nullptr ? value.bstrVal : L"";
    else
        number = value.dblVal;
    return true;
}

bool FindSetsWithProperty(bool fromStyle, const AcDbObject* object, const std::wstring& propertyName,
                          AcDbObjectIdArray& ids) {
    return onObjectOrStyle(fromStyle, object, [&](const AcDbObject* holder) {
        bool found = false;
        for (const AcDbObjectId& id : aecPropertySetsOf(holder)) {
            AcDbObjectPointer<AecDbPropertySet> set(id, AcDb::kForRead);
            Adesk::Int32 propertyId = 0;
            // Ids are added to what the list already holds, and the result tells whether this call
            // added one.
            if (set.openStatus() == Acad::eOk && set->propertyNameToId(propertyName.c_str(), propertyId) == Acad::eOk) {
                ids.append(id);
                found = true;
            }
        }
        return found;
    });
}

void WritePropertyToSets(const AcDbObjectIdArray& ids, const std::wstring& propertyName, const std::wstring& value) {
    for (int i = 0; i < ids.length(); ++i) {
        // The set is opened for read first and upgraded only when its text differs, so sets that
        // already hold the value are not modified. Sets without the property, or whose value
        // cannot be read as text, are passed over.
        AcDbObjectPointer<AecDbPropertySet> set(ids[i], AcDb::kForRead);
        if (set.openStatus() != Acad::eOk) continue;
        Adesk::Int32 propertyId = 0;
        std::wstring current;
        if (set->propertyNameToId(propertyName.c_str(), propertyId) == Acad::eOk &&
            set->getValueAsText(propertyId, current) == Acad::eOk && current != value && set->upgradeOpen() == Acad::eOk)
            set->setValue(propertyId, _variant_t(value));
    }
}
