/*
 * Gathers what a window or window assembly label shows into the input of the label core. A
 * property set named by the label settings takes precedence: openLabelSet yields it, readKey and
 * fireClassText read it through the settings' keys, and windowLabelInput computes sizes from
 * installation values and formulas where no key applies. The input refers to the properties and
 * the set by pointer, so the caller must keep both alive until the label is drawn.
 */
#include "ArchPlanLabel.h"

#include <algorithm>

#include "AcDbArrays.h"
#include "ArchPropertyValues.h"
#include "LabelCache.h"

namespace archplan {

// The representation is closed on return, while the properties found stay open for the caller.
AecDbDispProps* propsInForce(AcDbObjectId repId, const AcDbObject* entity, const AcDbObject* style, AcRxClass* wanted) {
    if (repId.isNull() || !repId.isValid()) return nullptr;
    AcDbObjectPointer<AecDbDispRep> rep(repId, AcDb::kForRead);
    AecDbDispProps* props = nullptr;
    if (rep.openStatus() != Acad::eOk || !FindDisplayProps(entity, style, rep, repId, wanted, props)) return nullptr;
    return props;
}

AecDbPropertySet* openLabelSet(const ArchOpLabelDispProps& props, const BDP_Settings& settings, const AcDbObject* object) {
    if (!props.m_bUseLabelSettings || !settings.m_bValid || settings.m_strPropSetName.empty()) return nullptr;
    AcDbObjectId setId;
    if (!FindPropertySetData(object, settings.m_strPropSetName, setId)) return nullptr;
    AecDbPropertySet* set = nullptr;
    return aecOpenObject(set, setId, AcDb::kForRead) == Acad::eOk ? set : nullptr;
}

// The result tells whether the key applied, not whether its value could be read. A failed read
// still returns true, so the label shows 0 or an empty text instead of the computed size.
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
    // With the key off the fallback stands; with the key on, an unreadable value gives an empty
    // text.
    if (set == nullptr || !settings.getSettingForIndex(0, property, isText)) return fallback;
    _variant_t value;
    if (!GetPropertyVariant(set, property, value, VT_BSTR)) return {};
    // An empty BSTR may be a null pointer, from which a wstring must not be built.
    return value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
}

ArchLabelInput windowLabelInput(const ArchWindowInsertValues& values, double value8, const ArchFormelnDispProps& formulas,
                                ArchOpLabelDispProps& props, const BDP_Settings& settings, AecDbPropertySet* set,
                                double width, double height, bool ownSize) {
    // Slot 0 is filler so that v[n] is value n; value 8 comes from the caller.
    const double v[12] = {0.0,          values.m_dValue1, values.m_dValue2, values.m_dValue3,
                          values.m_dValue4, values.m_dValue5, values.m_dValue6, values.m_dValue7,
                          value8,       values.m_dValue9, values.m_dValue10, values.m_dValue11};
    double F[4];
    for (int category = 0; category < 4; ++category) F[category] = formulas.selectedValue(category, v);

    ArchLabelInput in;
    in.props = &props;
    in.propertySetData = set;
    in.lintelOffset = v[11];
    in.hasFireClass = values.m_bShowFireClass != 0;
    if (in.hasFireClass) in.fireClassText = fireClassText(settings, set, values.m_cStrFireClass);
    KeyValue w, h;
    bool widthRead = false, heightRead = false;
    switch (props.m_nDimMode) {
    case 0:
    case 1: {
        const bool clear = props.m_nDimMode == 1;
        widthRead = readKey(settings, set, clear ? 3 : 1, w);
        heightRead = readKey(settings, set, clear ? 4 : 2, h);
        // Without the key a width of 1000 and a formula value F[0] of -20 give 980.
        if (!widthRead) w.number = clear ? width + F[0] : width;
        if (!heightRead) h.number = clear ? height + F[1] : height;
        break;
    }
    case 2:
        // A width of 1200 with v[5] = 50 gives 1100; no key is read in this mode.
        w.number = width - 2.0 * v[5];
        h.number = height - 2.0 * v[5];
        break;
    default:
        w.number = ownSize ? width : 0.0;
        h.number = ownSize ? height : 0.0;
        break;
    }
    in.width = w.number;
    in.height = h.number;
    in.widthIsText = widthRead && w.isText;
    in.heightIsText = heightRead && h.isText;
    in.widthText = w.text;
    in.heightText = h.text;
    if (props.m_nLineCount > 0) {
        const auto& codes = props.m_aLineCodes;
        // The formula value is negated: F[2] = 30 becomes an offset of -30. Without the line code
        // the offset stays 0.
        if (std::find(codes.begin(), codes.end(), 1) != codes.end()) in.finishedSillOffset = -F[2];
        if (std::find(codes.begin(), codes.end(), 0) != codes.end()) in.rawSillOffset = -F[3];
    }
    return in;
}

}  // namespace archplan
