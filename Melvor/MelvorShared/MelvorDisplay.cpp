#include "MelvorDisplay.h"

#include <cwctype>
#include <string_view>

#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AcDbHostApplicationServices.h"

namespace {

bool sameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// The object's override properties for the representation, or null.
AcDbObjectId overrideFor(const AcDbObject* object, AcDbObjectId repId) {
    for (const AecDispOverride& item : aecDisplayOverrides(object))
        if (item.repId == repId) return item.propsId;
    return {};
}

}  // namespace

AcDbObjectId findAreaGroupDispRep(const ACHAR* name) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || name == nullptr) return {};
    for (const AcDbObjectId& repId : aecRepsFor(db, AecDbZone::desc())) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) continue;
        const bool match = sameTextIgnoringCase(rep->name(), name);
        rep->close();
        if (match) return repId;
    }
    return {};
}

AcDbObjectId getAreaGroupDispPropsOverride(AcDbObjectId groupId, AcDbObjectId repId) {
    AecDbZone* group = nullptr;
    if (aecOpenObject(group, groupId, AcDb::kForRead) != Acad::eOk) return {};
    if (const AcDbObjectId own = overrideFor(group, repId); !own.isNull()) {
        group->close();
        return own;
    }
    AcDbObjectId source;
    if (AcDbObject* style = nullptr; acdbOpenAcDbObject(style, group->styleId(), AcDb::kForRead) == Acad::eOk) {
        source = overrideFor(style, repId);
        style->close();
    }
    if (source.isNull()) source = aecDefaultDisplayProps(repId);
    AcDbObjectId copyId;
    if (source.isNull() || group->upgradeOpen() != Acad::eOk ||
        aecAddDisplayOverride(group, repId, source, copyId) != Acad::eOk)
        copyId.setNull();
    group->close();
    return copyId;
}

Adesk::Int16 getDispComponentColor(AcDbObjectId propsId, const ACHAR* componentName) {
    AecDbDispProps* props = nullptr;
    if (componentName == nullptr || aecOpenObject(props, propsId, AcDb::kForRead) != Acad::eOk) return 0;
    const AecDispCompEnt* component = props->components().find(componentName);
    const Adesk::Int16 color = component != nullptr ? static_cast<Adesk::Int16>(component->colorIndex()) : 0;
    props->close();
    return color;
}

bool writeStyleDisplayOverrides(AcDbObjectId styleId, const AcDbObjectIdArray& views,
                                const std::vector<std::wstring>& componentNames, bool visible) {
    AcDbObject* style = nullptr;
    if (acdbOpenAcDbObject(style, styleId, AcDb::kForRead) != Acad::eOk) return false;
    std::vector<AcDbObjectId> props;
    for (const AecDispOverride& item : aecDisplayOverrides(style))
        if (views.contains(item.repId)) props.push_back(item.propsId);
    if (props.empty() && style->upgradeOpen() == Acad::eOk) {
        for (const AcDbObjectId& repId : views) {
            const AcDbObjectId source = aecDefaultDisplayProps(repId);
            AcDbObjectId copyId;
            if (!source.isNull() && aecAddDisplayOverride(style, repId, source, copyId) == Acad::eOk)
                props.push_back(copyId);
        }
    }
    style->close();
    for (const AcDbObjectId& propsId : props) {
        AecDbDispProps* properties = nullptr;
        if (aecOpenObject(properties, propsId, AcDb::kForRead) != Acad::eOk) continue;
        for (const std::wstring& name : componentNames) {
            const AecDispCompEnt* component = properties->components().find(name.c_str());
            if (component == nullptr || component->isVisible() == visible) continue;
            if (properties->upgradeOpen() != Acad::eOk) continue;
            properties->components().find(name.c_str())->setVisible(visible);
        }
        properties->close();
    }
    return true;
}
