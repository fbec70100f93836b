/*
 * Lists the zone display representations of the working drawing and switches one display component
 * on or off in an object's own override for a given set of them.
 */
#include "MelvorGroupViews.h"

#include "AcDbHostApplicationServices.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecDbZone.h"
#include "MelvorDisplay.h"

int getViewsForGroups(AcDbObjectIdArray& views) {
    // Emptied first, so that a missing working database leaves an empty list and the result 0.
    views.setLogicalLength(0);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    for (const AcDbObjectId& rep : aecRepsFor(db, AecDbZone::desc())) views.append(rep);
    return views.length();
}

bool setVisibility(const AcDbObjectId& id, const AcDbObjectIdArray& views, const ACHAR* name, int visible) {
    if (name == nullptr) return false;
    bool ok = true;
    for (int i = 0; i < views.length(); ++i) {
        const AcDbObjectId propsId = getAreaGroupDispPropsOverride(id, views[i]);
        AecDbDispProps* props = nullptr;
        if (propsId.isNull() || acdbOpenObject(props, propsId, AcDb::kForWrite) != Acad::eOk || props == nullptr) {
            // A view that fails is passed over; false therefore means that one or more views
            // failed, while the others are already changed.
            ok = false;
            continue;
        }
        AecDispCompEnt* component = props->components().find(name);
        if (component == nullptr) component = props->components().add(name);
        component->setVisible(visible != 0);
        props->close();
    }
    return ok;
}
