#include "ArchPlanLabel.h"

#include <algorithm>

#include "AcDbArrays.h"
#include "ArchPropertyValues.h"
#include "LabelCache.h"

namespace archplan {

bool prepareDrawing(AcDbDatabase* database) {
    if (database == nullptr) return false;
    if (labelCache().drawing != database) SetLabelDatabase(database);
    return labelCache().unitsPerMillimetre != 0.0;
}

void lookUpCarrierReps(AcDbDatabase* database, AcRxClass* objectClass, AcDbObjectId& insertId, AcDbObjectId* formulaId) {
    if (!insertId.isNull() && (formulaId == nullptr || !formulaId->isNull())) return;
    std::vector<std::wstring> names{L"Arch Einbau"};
    if (formulaId != nullptr) names.emplace_back(L"Arch Formeln");
    AcDbObjectIdArray ids;
    CollectRepsByName(database, objectClass, names, ids);
    insertId = ids.length() > 0 ? ids[0] : AcDbObjectId();
    if (formulaId != nullptr) *formulaId = ids.length() > 1 ? ids[1] : AcDbObjectId();
}

AecDbDispProps* propsInForce(AcDbObjectId repId, const AcDbObject* entity, const AcDbObject* style, AcRxClass* wanted) {
    if (repId.isNull() || !repId.isValid()) return nullptr;
    AecDbDispRep* rep = nullptr;
    if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) return nullptr;
    AecDbDispProps* props = nullptr;
    if (!FindDisplayProps(entity, style, rep, repId, wanted, props)) props = nullptr;
    rep->close();
    return props;
}

AecDbPropertySet* openLabelSet(const ArchOpLabelDispProps& props, const BDP_Settings& settings, const AcDbObject* object) {
    if (!props.m_bUseLabelSettings || !settings.m_bValid || settings.m_strPropSetName.empty()) return nullptr;
    AcDbObjectId setId;
    if (!FindPropertySetData(object, settings.m_strPropSetName, setId)) return nullptr;
    AecDbPropertySet* set = nullptr;
    return aecOpenObject(set, setId, AcDb::kForRead) == Acad::eOk ? set : nullptr;
}

bool readKey(const BDP_Settings& settings, const AecDbPropertySet* set, int keyIndex, KeyValue& value) {
    value = KeyValue{};
    std::wstring property;
    bool isText = false;
    if (set == nullptr || !settings.getSettingForIndex(keyIndex, property, isText)) return false;
    value.isText = isText;
    if (!ReadPropertyValue(set, property, isText, value.text, value.number)) {
        value.number = 0.0;
        value.text.clear();
    }
    // A value read as text is shown as that text; its number stays 0.
    if (isText) value.number = 0.0;
    return true;
}

std::wstring fireClassText(const BDP_Settings& settings, const AecDbPropertySet* set, const std::wstring& fallback) {
    std::wstring property;
    bool isText = false;
    if (set == nullptr || !settings.getSettingForIndex(0, property, isText)) return fallback;
    _variant_t value;
    if (!GetPropertyVariant(set, property, value, VT_BSTR)) return {};
    return value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
}

SizedLabel windowLabelSizes(const ArchOpLabelDispProps& props, const BDP_Settings& settings, const AecDbPropertySet* set,
                            double width, double height, const double (&v)[12], const double (&F)[4], bool ownSize) {
    SizedLabel s;
    switch (props.m_nDimMode) {
    case 0:
    case 1: {
        const bool clear = props.m_nDimMode == 1;
        s.widthRead = readKey(settings, set, clear ? 3 : 1, s.width);
        s.heightRead = readKey(settings, set, clear ? 4 : 2, s.height);
        if (!s.widthRead) s.width.number = clear ? width + F[0] : width;
        if (!s.heightRead) s.height.number = clear ? height + F[1] : height;
        break;
    }
    case 2:
        s.width.number = width - 2.0 * v[5];
        s.height.number = height - 2.0 * v[5];
        break;
    default:
        s.width.number = ownSize ? width : 0.0;
        s.height.number = ownSize ? height : 0.0;
        break;
    }
    if (props.m_nLineCount > 0) {
        const auto& codes = props.m_aLineCodes;
        if (std::find(codes.begin(), codes.end(), 1) != codes.end()) s.finishedSillOffset = -F[2];
        if (std::find(codes.begin(), codes.end(), 0) != codes.end()) s.rawSillOffset = -F[3];
    }
    return s;
}

}  // namespace archplan
