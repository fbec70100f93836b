// The profile values of the space conversion and the zone list values.
#include "MelvorSpaceProfile.h"

#include <array>
#include <cwchar>

#include "AecPropertySets.h"
#include "MelvorRegistryKey.h"
#include "comutil.h"

namespace {

// Each name doubles as the tail of a property name in setZoneListValue and is compared exactly, so
// "storages" is not listed.
constexpr std::array<const wchar_t*, 6> kListZones{L"Social Area", L"Cold Rooms", L"Production",
                                                   L"Ramps",       L"Receiving",  L"Storages"};

// A stored height text as a number divided by 10; `fallback` when the value is missing or is
// no number.
double storedHeight(CRegistryKey& key, const wchar_t* name, double fallback) {
    CString text;
    if (!key.isOpen() || !key.getString(text, name)) return fallback;
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.GetString(), &end);
    // wcstod leaves end at the start only when it read no number. Text after a number is ignored,
    // so "200 mm" gives 20.0 while "mm" gives the fallback.
    if (end == text.GetString()) return fallback;
    return value / 10.0;
}

}  // namespace

SpaceProfileHeights readSpaceProfileHeights() {
    SpaceProfileHeights heights;
    const CString profile = currentProfileKeyPath();
    if (profile.IsEmpty()) return heights;
    CString path;
    path.Format(L"%s\\Dialogs\\AecArchX60-SpaceAdd\\UNIT_MM", profile.GetString());
    CRegistryKey key;
    if (!key.openRead(HKEY_CURRENT_USER, path)) return heights;
    // Each height passes its own default as the fallback, so one missing or unreadable value does
    // not disturb the other four.
    heights.ceiling = storedHeight(key, L"CeilingThickness", heights.ceiling);
    heights.floor = storedHeight(key, L"FloorThickness", heights.floor);
    heights.aboveCeiling = storedHeight(key, L"HeightAboveCeiling", heights.aboveCeiling);
    heights.belowFloor = storedHeight(key, L"HeightBelowFloor", heights.belowFloor);
    heights.space = storedHeight(key, L"SpaceHeight", heights.space);
    return heights;
}

void getTemplateDrawingPath(CString& path) {
    // Cleared first so that the early return below also leaves an empty path.
    path.Empty();
    const CString profile = currentProfileKeyPath();
    if (profile.IsEmpty()) return;
    CString generalPath;
    generalPath.Format(L"%s\\General", profile.GetString());
    CRegistryKey general;
    // Emptying here keeps the outcome independent of what a failed getString leaves in path.
    if (!general.openRead(HKEY_CURRENT_USER, generalPath) || !general.getString(path, L"QnewTemplate")) path.Empty();
}

void setZoneListValue(AecDbPropertySet* propertySet, const CString& zone, const CString& value) {
    if (propertySet == nullptr) return;
    bool listed = false;
    for (const wchar_t* name : kListZones) listed = listed || zone == name;
    if (!listed) return;
    CString property;
    property.Format(L"List_%s", zone.GetString());
    Adesk::Int32 id = 0;
    // A property set without the list property is left unchanged: "Ramps" needs a property
    // "List_Ramps" to exist already.
    if (propertySet->propertyNameToId(property, id) != Acad::eOk) return;
    propertySet->setValue(id, _variant_t(value.GetString()));
}
