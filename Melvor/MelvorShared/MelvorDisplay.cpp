/*
 * Reads and changes AEC display overrides: it finds the property objects that an object or its
 * style holds for given views, copies them onto the object where it has none, and switches or
 * reads named components inside them. The public functions share the helpers in the anonymous
 * namespace, which keep no state between calls. Objects are opened for read and upgraded only at
 * the point of a change. Overrides are looked up first, then an extension dictionary is ensured,
 * then copies are attached, and only then are components set and a redraw asked.
 */
#include "MelvorDisplay.h"

#include <cwctype>
#include <string_view>

#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecPropertySets.h"

namespace {

// Folds one character at a time, so texts of different length are unequal without a comparison.
bool sameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// The object's overrides for one of the views, in the object's order.
std::vector<AecDispOverride> overridesFor(const AcDbObject* object, const AcDbObjectIdArray& views) {
    std::vector<AecDispOverride> found;
    // The walk follows the object's list, not `views`, so the order of the views has no effect and
    // several overrides for one view are all returned.
    for (const AecDispOverride& item : aecDisplayOverrides(object))
        if (views.contains(item.repId)) found.push_back(item);
    return found;
}

// Lets a lookup for a single view go through overridesFor as well.
AcDbObjectIdArray oneView(AcDbObjectId viewId) {
    AcDbObjectIdArray views;
    views.append(viewId);
    return views;
}

// Makes sure the open object has an extension dictionary (upgrading it to write when it has
// none).
bool ensureExtensionDictionary(AcDbObject* object) {
    if (!object->extensionDictionary().isNull()) return true;
    // An object that an earlier step already upgraded is used as it is; only one still open for
    // read is upgraded.
    if (!object->isWriteEnabled() && object->upgradeOpen() != Acad::eOk) return false;
    return object->createExtensionDictionary() == Acad::eOk && !object->extensionDictionary().isNull();
}

// Attaches a copy of the source properties to the open object as its override for the view;
// the copy's id, null on failure.
AcDbObjectId attachCopy(AcDbObject* object, AcDbObjectId viewId, AcDbObjectId sourceId) {
    AcDbObjectId copyId;
    if (sourceId.isNull()) return copyId;
    if (!object->isWriteEnabled() && object->upgradeOpen() != Acad::eOk) return copyId;
    // A failed call may have touched the output id, so it is set back to null, which callers test
    // for.
    if (aecAddDisplayOverride(object, viewId, sourceId, copyId) != Acad::eOk) copyId.setNull();
    return copyId;
}

// The properties the view uses for the open object (and its style, when given).
AcDbObjectId propsInForce(AcDbObjectId viewId, const AcDbObject* object, const AcDbObject* style) {
    AcDbObjectId propsId;
    if (aecDisplayPropsInForce(viewId, object, style, propsId) != Acad::eOk) propsId.setNull();
    return propsId;
}

// Sets the named components of the properties; true when one of them changed.
bool setComponents(AcDbObjectId propsId, const std::vector<std::wstring>& names, bool visible) {
    AcDbObjectPointer<AecDbDispProps> props(propsId, AcDb::kForRead);
    if (props.openStatus() != Acad::eOk) return false;
    bool changed = false;
    // Names the properties do not have are skipped, as are components already in the wanted state.
    // A false result therefore means nothing was written, not that something failed.
    for (const std::wstring& name : names) {
        const AecDispCompEnt* component = props->components().find(name.c_str());
        if (component == nullptr || component->isVisible() == visible) continue;
        // The upgrade waits for the first component that really differs, so properties that
        // already match are never opened for write.
        if (!props->isWriteEnabled() && props->upgradeOpen() != Acad::eOk) continue;
        // Looked up again because `component` points to a const entry and cannot be changed
        // through.
        props->components().find(name.c_str())->setVisible(visible);
        changed = true;
    }
    return changed;
}

// Asks the open object to redraw its graphics.
void askRedraw(AcDbObject* object) {
    AcDbEntity* entity = AcDbEntity::cast(object);
    // An object that is not an entity, such as a style, has no graphics of its own and is passed
    // over.
    if (entity == nullptr || (!entity->isWriteEnabled() && entity->upgradeOpen() != Acad::eOk)) return;
    entity->recordGraphicsModified(true);
}

// For callers that hold only an id. An object that cannot be opened is skipped silently.
void askRedraw(AcDbObjectId objectId) {
    AcDbObjectPointer<AcDbObject> object(objectId, AcDb::kForRead);
    if (object.openStatus() == Acad::eOk) askRedraw(object);
}

// Whether the id names a display representation that can be opened.
bool viewIsRep(AcDbObjectId viewId) {
    // The temporary pointer closes the representation again at the end of this statement.
    return AcDbObjectPointer<AecDbDispRep>(viewId, AcDb::kForRead).openStatus() == Acad::eOk;
}

// An object of the other kind gives a null id, so the caller's attempt to open the style fails and
// it goes on as if there were no style.
AcDbObjectId styleOf(const AcDbObject* object, bool isZone) {
    if (isZone) {
        const AecDbZone* zone = AecDbZone::cast(object);
        return zone != nullptr ? zone->styleId() : AcDbObjectId::kNull;
    }
    const AecDbSpace* space = AecDbSpace::cast(object);
    return space != nullptr ? space->styleId() : AcDbObjectId::kNull;
}

}  // namespace

int getViewsForClass(AcRxClass* objectClass, AcDbObjectIdArray& views) {
    // Emptied before the checks, so a failed query leaves no ids from an earlier call in the
    // array.
    views.setLogicalLength(0);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || objectClass == nullptr) return 0;
    for (const AcDbObjectId& rep : aecRepsFor(db, objectClass)) views.append(rep);
    return views.length();
}

int getViewsForGroups(AcDbObjectIdArray& views) { return getViewsForClass(AecDbZone::desc(), views); }

AcDbObjectId findDisplayRepByName(AcRxClass* objectClass, const ACHAR* name) {
    AcDbObjectIdArray views;
    if (name == nullptr || getViewsForClass(objectClass, views) == 0) return {};
    // Representations that cannot be opened are passed over, and the first match in the list's
    // order wins.
    for (const AcDbObjectId& repId : views) {
        AcDbObjectPointer<AecDbDispRep> rep(repId, AcDb::kForRead);
        if (rep.openStatus() == Acad::eOk && sameTextIgnoringCase(rep->name(), name)) return repId;
    }
    return {};
}

AcDbObjectId getOrCreateDisplayOverride(AcDbObjectId zoneId, AcDbObjectId viewId) {
    AcDbObjectPointer<AcDbObject> object(zoneId, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) return {};
    const std::vector<AecDispOverride> own = overridesFor(object, oneView(viewId));
    // Existing properties are handed back as they are, so a second call returns the first call's
    // copy instead of attaching another. This comes before the zone check, so it holds for an
    // object of another kind too.
    if (!own.empty()) return own.front().propsId;
    const AecDbZone* zone = AecDbZone::cast(object);
    if (zone == nullptr) return {};
    AcDbObjectId source;
    // The style stays open only for this statement; its properties' id is all that is needed
    // afterwards.
    if (AcDbObjectPointer<AcDbObject> style(zone->styleId(), AcDb::kForRead); style.openStatus() == Acad::eOk) {
        // Of several matching style overrides the last one is in force.
        const std::vector<AecDispOverride> ofStyle = overridesFor(style, oneView(viewId));
        if (!ofStyle.empty()) source = ofStyle.back().propsId;
    }
    // Has to succeed before anything is attached, so a zone that cannot be upgraded ends here with
    // a null id.
    if (!ensureExtensionDictionary(object)) return {};
    // Reached without a style override only. The view is checked to be a representation before it
    // is asked which properties it uses; if it is not, the source stays null and attachCopy
    // returns null.
    if (source.isNull() && viewIsRep(viewId)) source = propsInForce(viewId, object, nullptr);
    return attachCopy(object, viewId, source);
}

// A component whose own index is 0 gives the same result as a missing one.
Adesk::Int16 getComponentColorIndex(AcDbObjectId propsId, const ACHAR* componentName) {
    if (componentName == nullptr) return 0;
    AcDbObjectPointer<AecDbDispProps> props(propsId, AcDb::kForRead);
    if (props.openStatus() != Acad::eOk) return 0;
    const AecDispCompEnt* component = props->components().find(componentName);
    return component != nullptr ? static_cast<Adesk::Int16>(component->colorIndex()) : 0;
}

bool getComponentVisible(AcDbObjectId propsId, const ACHAR* componentName, bool& visible) {
    if (componentName == nullptr) return false;
    AcDbObjectPointer<AecDbDispProps> props(propsId, AcDb::kForRead);
    if (props.openStatus() != Acad::eOk) return false;
    const AecDispCompEnt* component = props->components().find(componentName);
    // `visible` is written only when the component exists; on a false result it keeps the caller's
    // value.
    if (component != nullptr) visible = component->isVisible();
    return component != nullptr;
}

bool setComponentsVisible(AcDbObjectId objectId, AcDbObjectId propsId, const std::vector<std::wstring>& componentNames,
                          bool visible) {
    if (propsId.isNull() || !propsId.isValid()) return false;
    // Opened once just to report failure. The temporary closes before setComponents opens the same
    // properties again.
    if (AcDbObjectPointer<AecDbDispProps>(propsId, AcDb::kForRead).openStatus() != Acad::eOk) return false;
    // The result does not depend on a change: names that are unknown or already in the wanted
    // state still give true, but no redraw.
    if (setComponents(propsId, componentNames, visible)) askRedraw(objectId);
    return true;
}

bool setComponentVisible(AcDbObjectId objectId, AcDbObjectId propsId, const ACHAR* componentName, bool visible) {
    if (componentName == nullptr) return false;
    return setComponentsVisible(objectId, propsId, {std::wstring(componentName)}, visible);
}

bool writeDisplayOverrides(AcDbObjectId objectId, const AcDbObjectIdArray& views, bool isZone,
                           const std::vector<std::wstring>& componentNames, bool visible) {
    AcDbObjectPointer<AcDbObject> object(objectId, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk) return false;
    std::vector<AcDbObjectId> props;
    for (const AecDispOverride& item : overridesFor(object, views)) props.push_back(item.propsId);
    // Copies are made only when the object has no override for any of the views. With views A and
    // B and an own override for A alone, only A's properties are changed and B gets none.
    if (props.empty()) {
        // The kind is checked only on this path; an object that already has overrides for the
        // views is accepted whatever it is.
        if ((isZone ? AecDbZone::cast(object) == nullptr : AecDbSpace::cast(object) == nullptr)) return false;
        std::vector<AecDispOverride> ofStyle;
        if (AcDbObjectPointer<AcDbObject> style(styleOf(object, isZone), AcDb::kForRead);
            style.openStatus() == Acad::eOk)
            ofStyle = overridesFor(style, views);
        if (!ensureExtensionDictionary(object)) return false;
        // The style's overrides are taken as a group. If it has one for view A but none for B, the
        // object gets a copy for A only; the properties in force are used only when the style has
        // none for any of the views.
        if (!ofStyle.empty()) {
            for (const AecDispOverride& item : ofStyle)
                if (const AcDbObjectId copy = attachCopy(object, item.repId, item.propsId); !copy.isNull())
                    props.push_back(copy);
        } else {
            for (const AcDbObjectId& viewId : views)
                if (const AcDbObjectId copy = attachCopy(object, viewId, propsInForce(viewId, object, nullptr));
                    !copy.isNull())
                    props.push_back(copy);
        }
    }
    bool changed = false;
    // The call stands left of the `||` so that it runs for every id; the other way round, the
    // first change would short-circuit the rest.
    for (const AcDbObjectId& propsId : props) changed = setComponents(propsId, componentNames, visible) || changed;
    if (changed) askRedraw(object);
    return true;
}

bool writeStyleDisplayOverrides(AcDbObjectId styleId, const AcDbObjectIdArray& views,
                                const std::vector<std::wstring>& componentNames, bool visible) {
    AcDbObjectPointer<AcDbObject> style(styleId, AcDb::kForRead);
    if (style.openStatus() != Acad::eOk) return false;
    std::vector<AcDbObjectId> props;
    for (const AecDispOverride& item : overridesFor(style, views)) props.push_back(item.propsId);
    // Without an extension dictionary no copies are made, the list stays empty and the function
    // still returns true.
    if (props.empty() && ensureExtensionDictionary(style)) {
        for (const AcDbObjectId& viewId : views)
            if (const AcDbObjectId copy = attachCopy(style, viewId, propsInForce(viewId, style, nullptr)); !copy.isNull())
                props.push_back(copy);
    }
    // Nothing below needs the style, so it is closed before its properties are opened and changed.
    style.close();
    for (const AcDbObjectId& propsId : props) setComponents(propsId, componentNames, visible);
    return true;
}

// Any non-zero `visible` shows the component. The id and the views are only read, though they come
// as non-const references.
bool setVisibility(AcDbObjectId& zoneId, AcDbObjectIdArray& views, AecRmCString& componentName, int visible) {
    return writeDisplayOverrides(zoneId, views, true, {std::wstring(componentName.GetString())}, visible != 0);
}

bool getPropertySets(const AcDbObject* object, AcDbObjectIdArray& ids, std::vector<std::wstring>& definitionNames) {
    if (object == nullptr || object->extensionDictionary().isNull()) return false;
    bool found = false;
    // Both lists are appended to, not cleared, and they grow together: the name at an index
    // belongs to the id at the same index as long as the caller passes them with equal lengths.
    for (const AcDbObjectId& setId : aecPropertySetsOf(object)) {
        AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
        // A set that cannot be opened is left out of both lists, which keeps them in step.
        if (set.openStatus() != Acad::eOk) continue;
        ids.append(setId);
        definitionNames.push_back(set->propertySetDefinitionName());
        found = true;
    }
    return found;
}

bool findPropertySet(const AcDbObject* object, const ACHAR* definitionName, AcDbObjectId& id) {
    AcDbObjectIdArray ids;
    std::vector<std::wstring> names;
    if (definitionName == nullptr || !getPropertySets(object, ids, names)) return false;
    // The local lists started empty, so index i means the same set in both. `id` is written only
    // on a match.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != definitionName) continue;
        id = ids[static_cast<int>(i)];
        return true;
    }
    return false;
}
