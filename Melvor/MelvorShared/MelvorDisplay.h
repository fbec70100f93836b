// Display overrides of area groups (zones), spaces and their styles for the partial-area
// application: the representations of a class, a zone's own display properties for a
// representation, the visibility and colour of named display components, and the property sets
// attached to an object. Compiled into Melvor.arx and MelvorDBX.dbx alike.
//
// Everything opens what it needs for read, upgrades to write only when something changes and
// closes all before it returns. Component names compare exactly, case included.
#pragma once

#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AecApp.h"
#include "AecStrList.h"
#include "adesk.h"

// Exported from the module that compiles these functions in.
#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

class AcDbObject;
class AcRxClass;

// A list of style names.
class archStyleList : public AecStrListUnsorted {};

// The representations the working drawing lists for objects of the class; their count, 0 when
// the query fails.
MELVORDBX_EXPORT int getViewsForClass(AcRxClass* objectClass, AcDbObjectIdArray& views);
// The same for zones.
MELVORDBX_EXPORT int getViewsForGroups(AcDbObjectIdArray& views);
// The representation of the class whose name equals `name` without regard to case; null when
// there is none.
MELVORDBX_EXPORT AcDbObjectId findDisplayRepByName(AcRxClass* objectClass, const ACHAR* name);
// The zone's own display properties for the view. A zone without them gets a copy of its
// style's (the last of the style's overrides for the view counts), else of what the view uses
// for it, kept in its extension dictionary and attached as its override. Null on failure.
MELVORDBX_EXPORT AcDbObjectId getOrCreateDisplayOverride(AcDbObjectId zoneId, AcDbObjectId viewId);
// The colour index of the component of that name; 0 when the properties cannot be opened or have
// no such component.
MELVORDBX_EXPORT Adesk::Int16 getComponentColorIndex(AcDbObjectId propsId, const ACHAR* componentName);
// Whether the properties have the component; its visibility in `visible`.
MELVORDBX_EXPORT bool getComponentVisible(AcDbObjectId propsId, const ACHAR* componentName, bool& visible);
// Sets the named components of the properties visible or hidden; the object is asked to redraw
// when anything changed. False for a null or invalid id or properties that cannot be opened.
MELVORDBX_EXPORT bool setComponentsVisible(AcDbObjectId objectId, AcDbObjectId propsId,
                                           const std::vector<std::wstring>& componentNames, bool visible);
MELVORDBX_EXPORT bool setComponentVisible(AcDbObjectId objectId, AcDbObjectId propsId, const ACHAR* componentName,
                                          bool visible);
// Sets the named components in the object's own display properties for the views: its overrides
// for them when it has any; else copies of its style's overrides for them; else copies of what
// each view uses for it. With `isZone` the object must be a zone, else an AEC space. A component
// changed asks the object to redraw. False when the object cannot be opened, is of the wrong
// kind or gets no extension dictionary.
MELVORDBX_EXPORT bool writeDisplayOverrides(AcDbObjectId objectId, const AcDbObjectIdArray& views, bool isZone,
                                            const std::vector<std::wstring>& componentNames, bool visible);
// The same on a style: its overrides for the views, else new ones copied from what each view
// uses for it. No redraw is asked. False when the style cannot be opened.
MELVORDBX_EXPORT bool writeStyleDisplayOverrides(AcDbObjectId styleId, const AcDbObjectIdArray& views,
                                                 const std::vector<std::wstring>& componentNames, bool visible);
// Shows (visible != 0) or hides the component in the zone's own properties for the views.
MELVORDBX_EXPORT bool setVisibility(AcDbObjectId& zoneId, AcDbObjectIdArray& views, AecRmCString& componentName,
                                    int visible);
// The property sets attached to the open object with their definitions' names; true when there
// is at least one.
MELVORDBX_EXPORT bool getPropertySets(const AcDbObject* object, AcDbObjectIdArray& ids,
                                      std::vector<std::wstring>& definitionNames);
// The first attached property set whose definition is named exactly `definitionName`.
MELVORDBX_EXPORT bool findPropertySet(const AcDbObject* object, const ACHAR* definitionName, AcDbObjectId& id);
