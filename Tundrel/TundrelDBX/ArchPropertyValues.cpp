#include "ArchPropertyValues.h"

#include "AecDbOpening.h"
#include "win/text.h"

namespace {

// Runs `use` on the object's style (opened for read) or on the object itself.
template <class Use>
bool onObjectOrStyle(bool fromStyle, const AcDbObject* object, Use use) {
    if (object == nullptr) return false;
    if (!fromStyle) return use(object);
    const AecDbEntity* entity = AecDbEntity::cast(object);
    AcDbObject* style = nullptr;
    if (entity == nullptr || acdbOpenAcDbObject(style, entity->styleId(), AcDb::kForRead) != Acad::eOk) return false;
    const bool result = use(style);
    style->close();
    return result;
}

// The property's data format, used to format `value`; false when the definition or the
// property's definition cannot be found.
bool formatByDefinition(const AecDbPropertySet* set, const std::wstring& propertyName, const _variant_t& value,
                        std::wstring& text) {
    AecDbPropertySetDef* def = nullptr;
    if (aecOpenObject(def, set->propertySetDefinition(), AcDb::kForRead) != Acad::eOk) return false;
    const AecPropertyDef* property = def->findProperty(propertyName.c_str());
    const AcDbObjectId formatId = property != nullptr ? property->dataFormatId : AcDbObjectId();
    def->close();
    if (property == nullptr) return false;
    AecDbPropertyDataFormat* format = nullptr;
    if (aecOpenObject(format, formatId, AcDb::kForRead) == Acad::eOk) {
        std::wstring formatted;
        if (format->format(value, formatted)) text = formatted;
        format->close();
    }
    return true;
}

}  // namespace

bool CollectPropertySets(const AcDbObject* object, AcDbObjectIdArray& ids, std::vector<std::wstring>& names) {
    if (object == nullptr) return false;
    bool found = false;
    for (const AcDbObjectId& id : aecPropertySetsOf(object)) {
        AecDbPropertySet* set = nullptr;
        if (aecOpenObject(set, id, AcDb::kForRead) != Acad::eOk) continue;
        ids.append(id);
        names.push_back(set->propertySetDefinitionName());
        set->close();
        found = true;
    }
    return found;
}

bool FindPropertySetData(const AcDbObject* object, const std::wstring& setName, AcDbObjectId& id) {
    AcDbObjectIdArray ids;
    std::vector<std::wstring> names;
    if (!CollectPropertySets(object, ids, names)) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (win::equalNoCase(names[i], setName)) {
            id = ids[static_cast<int>(i)];
            return true;
        }
    return false;
}

bool ReadPropertyText(AcDbObjectId setDataId, const std::wstring& propertyName, std::wstring& text) {
    AecDbPropertySet* set = nullptr;
    if (aecOpenObject(set, setDataId, AcDb::kForRead) != Acad::eOk) return false;
    bool result = false;
    Adesk::Int32 propertyId = 0;
    if (set->propertyNameToId(propertyName.c_str(), propertyId) == Acad::eOk) {
        std::wstring value;
        const Acad::ErrorStatus es = set->getValueAsText(propertyId, value);
        result = true;
        if (es == Acad::eOk) {
            text = value;
        } else if (es == kAecValueNotText) {
            _variant_t raw;
            result = set->getValue(propertyId, raw) == Acad::eOk && formatByDefinition(set, propertyName, raw, text);
        }
    }
    set->close();
    return result;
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
    if (raw.vt == wantedType) {
        value = raw;
        return true;
    }
    _variant_t element;
    if (raw.isArray() && raw.getElement(1, element) && element.vt == wantedType) {
        value = element;
        return true;
    }
    return false;
}

bool ReadPropertyValue(const AecDbPropertySet* setData, const std::wstring& propertyName, bool asText,
                       std::wstring& text, double& number) {
    _variant_t value;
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
            AecDbPropertySet* set = nullptr;
            if (aecOpenObject(set, id, AcDb::kForRead) != Acad::eOk) continue;
            Adesk::Int32 propertyId = 0;
            if (set->propertyNameToId(propertyName.c_str(), propertyId) == Acad::eOk) {
                ids.append(id);
                found = true;
            }
            set->close();
        }
        return found;
    });
}

void WritePropertyToSets(const AcDbObjectIdArray& ids, const std::wstring& propertyName, const std::wstring& value) {
    for (int i = 0; i < ids.length(); ++i) {
        AecDbPropertySet* set = nullptr;
        if (aecOpenObject(set, ids[i], AcDb::kForRead) != Acad::eOk) continue;
        Adesk::Int32 propertyId = 0;
        std::wstring current;
        if (set->propertyNameToId(propertyName.c_str(), propertyId) == Acad::eOk &&
            set->getValueAsText(propertyId, current) == Acad::eOk && current != value && set->upgradeOpen() == Acad::eOk)
            set->setValue(propertyId, _variant_t(value));
        set->close();
    }
}
