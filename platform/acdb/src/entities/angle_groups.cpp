// The angle groups of entity lists: radians in the lists, degrees in the DXF items.
#include <cwchar>
#include <initializer_list>

#include "AcDbDxfAngles.h"
#include "entities/detail/ent_util.h"

namespace {

// Converts the angle items of an entity's DXF list in place, between degrees and radians. Both
// public functions go through convertAngles, which looks up the record type in a fixed table and
// changes the matching real items. Nothing marks a list as converted, so each direction must be
// applied just once.
struct AngleGroups {
    const wchar_t* type;
    std::initializer_list<int> codes;
};

// The groups that the classes file as angles in degrees, by record type.
const AngleGroups kAngleGroups[] = {
    {L"ARC", {50, 51}},
    {L"TEXT", {50, 51}},
    {L"ATTRIB", {50, 51}},
    {L"ATTDEF", {50, 51}},
    {L"MTEXT", {50}},
    {L"INSERT", {50}},
    {L"VERTEX", {50}},
    {L"POINT", {50}},
    {L"VIEWPORT", {50, 51}},
    {L"DIMENSION", {50, 51, 52, 53}},
    {L"HATCH", {50, 51, 52, 53}},
    {L"MLINESTYLE", {51, 52}},
};

// The match is exact, including case; null for a null or unlisted name, which leaves the list
// untouched.
const std::initializer_list<int>* angleCodes(const ACHAR* dxfName) {
    if (dxfName == nullptr) return nullptr;
    for (const AngleGroups& groups : kAngleGroups)
        if (std::wcscmp(groups.type, dxfName) == 0) return &groups.codes;
    return nullptr;
}

template <class Convert>
void convertAngles(const ACHAR* dxfName, AcDbDxfItemList& items, Convert convert) {
    const std::initializer_list<int>* codes = angleCodes(dxfName);
    if (codes == nullptr) return;
    for (AcDbDxfItem& item : items) {
        // Angles are reals, so an item of another value type is left alone even if its code
        // matches.
        if (item.type() != AcDbDxf::ValueType::kReal) continue;
        for (int code : *codes)
            if (item.code == code) item.point[0] = convert(item.point[0]);
    }
}

}  // namespace

void acdbDxfAnglesToList(const ACHAR* dxfName, AcDbDxfItemList& items) {
    convertAngles(dxfName, items, acdbents::radiansFromDegrees);
}

void acdbDxfAnglesToFile(const ACHAR* dxfName, AcDbDxfItemList& items) {
    convertAngles(dxfName, items, acdbents::degreesFromRadians);
}
