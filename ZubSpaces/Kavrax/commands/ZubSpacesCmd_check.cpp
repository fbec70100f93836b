// The overlap and zone check of the AEC spaces: spaces that overlap each other, that belong to no
// zone or to several, and that lack the property set "Spaces"; each list may be erased on request.
#include <memory>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesCmd.h"
#include "ZubSpacesUtil.h"
#include "acedads.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adsdef.h"

namespace {

constexpr double kOverlapLimit = 500.0;

// What the check reads of one space.
struct SpaceFacts {
    CString handle, name;
    AecRmCString zone;
    std::unique_ptr<AecGeProfile> outline;
    AcGePoint2d low, high;  // the outline's extents
};

// The profile gives its extents as the upper left and the lower right corner.
void readExtents(const AecGeProfile& outline, SpaceFacts& facts) {
    AcGePoint2d upperLeft, lowerRight;
    outline.getExtents(upperLeft, lowerRight);
    facts.low.set(upperLeft.x, lowerRight.y);
    facts.high.set(lowerRight.x, upperLeft.y);
}

// Outlines whose extents do not meet cannot overlap.
bool extentsMeet(const SpaceFacts& a, const SpaceFacts& b) {
    return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y;
}

// The ids of a list once each, in the order first added.
void addOnce(AcDbObjectIdArray& list, const AcDbObjectId& id) {
    if (!list.contains(id)) list.append(id);
}

bool hasSpacesSet(const AcDbObject* space) {
    for (const AcDbObjectId& id : aecPropertySetsOf(space)) {
        AcDbObjectPointer<AecDbPropertySet> set(id, AcDb::kForRead);
        if (set.openStatus() == Acad::eOk && set->propertySetDefinitionName() == L"Spaces") return true;
    }
    return false;
}

struct Lists {
    AcDbObjectIdArray withoutZone, severalZones, withoutSet;
};

// Opens the space and reads its facts, sorting it into the lists; false when it cannot be opened.
bool readSpace(const AcDbObjectId& id, bool testSets, Lists& lists, SpaceFacts& facts) {
    AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
    if (space.openStatus() != Acad::eOk) return false;
    facts.handle = ZUB_GetcStrHandle(space.object());
    facts.name = space->name();
    facts.zone = CString();
    facts.outline = std::make_unique<AecGeProfile>();
    if (space->getWorldProfile(*facts.outline) != Acad::eOk) facts.outline.reset();
    else readExtents(*facts.outline, facts);
    if (!getZone(space, facts.zone)) addOnce(lists.withoutZone, id);
    else if (facts.zone == L"Multiple") addOnce(lists.severalZones, id);
    if (testSets && !hasSpacesSet(space)) addOnce(lists.withoutSet, id);
    return true;
}

CString nameOf(const AcDbObjectId& id) {
    AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
    return space.openStatus() == Acad::eOk ? CString(space->name()) : CString();
}

// Prints one list and erases its spaces when the user answers 1.
void offerList(const AcDbObjectIdArray& list, const wchar_t* heading) {
    if (list.isEmpty()) return;
    acutPrintf(heading);
    acutPrintf(L"\n\n%8s %50s\n\n", L"Handle", L"Name");
    for (int i = 0; i < list.length(); ++i)
        acutPrintf(L"%8s %50s\n", ZUB_GetcStrHandle(list[i]).GetString(), nameOf(list[i]).Left(50).GetString());
    acutPrintf(L"\n0: Leave spaces, 1: Erase all unassigned spaces");
    int answer = 0;
    if (acedGetInt(L":", &answer) != RTNORM || answer != 1) return;
    for (int i = 0; i < list.length(); ++i) {
        AcDbEntityPointer space(list[i], AcDb::kForWrite);
        if (space.openStatus() == Acad::eOk) space->erase();
    }
}

}  // namespace

void checkSpacesOverlapAndZones() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId definition;
    const bool testSets = db != nullptr && aecFindStyle(db, kAecPropertySetDefs, L"Spaces", definition) == Acad::eOk;

    resbuf filter{};
    filter.restype = 0;
    filter.resval.rstring = const_cast<ACHAR*>(L"AEC_SPACE");
    AcDbObjectIdArray selected;
    if (ZUB_SelectIds(L"_X", nullptr, nullptr, &filter, selected) != RTNORM) return;
    AcDbObjectIdArray tested;
    double total = 0.0;
    for (int i = 0; i < selected.length(); ++i) {
        const AcDbObjectId id = selected[i];
        AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk) continue;
        // The construction areas that the gross-area update makes stay out of the check.
        ACHAR* layer = space->layer();
        const bool onDummyLayer = layer != nullptr && CString(layer).CompareNoCase(L"Kavrin_X") == 0;
        free(layer);
        AecRmCString zone;
        if (!(onDummyLayer && getZone(space, zone) && zone == L"Construction Area")) {
            total += space->area();
            tested.append(id);
        }
    }

    acutPrintf(L"\nTotal Area: %.2lf. Finding overlapping spaces", total * 0.0001);
    acutPrintf(L"\n\n Hand1       Name1       Zone1  Hand2       Name2       Zone2     x,    y   m\u00b2\n\n");
    // Each space is read once (outline, zone, set); the pairs compare what was read.
    Lists lists;
    std::vector<SpaceFacts> facts;
    facts.reserve(static_cast<std::size_t>(tested.length()));
    for (int i = 0; i < tested.length(); ++i) {
        SpaceFacts read;
        if (readSpace(tested[i], testSets, lists, read)) facts.push_back(std::move(read));
    }
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const SpaceFacts& s = facts[i];
        for (std::size_t j = 0; j < i; ++j) {
            const SpaceFacts& t = facts[j];
            if (s.outline == nullptr || t.outline == nullptr || !extentsMeet(s, t)) continue;
            std::unique_ptr<AecGeProfile> overlap(t.outline->intersect(*s.outline));
            if (overlap == nullptr || overlap->area() <= kOverlapLimit) continue;
            const AcGePoint2d c = overlap->centroid();
            acutPrintf(L"%6s %11s %11s %6s %11s %11s %5.0lf,%5.0lf %.2lf\n", s.handle.GetString(),
                       s.name.Left(11).GetString(), s.zone.Left(11).GetString(), t.handle.GetString(),
                       t.name.Left(11).GetString(), t.zone.Left(11).GetString(), c.x, c.y, overlap->area() / 10000.0);
        }
    }
    offerList(lists.withoutZone, L"\n\nList of Spaces which are not assigned to a Zone: ");
    offerList(lists.severalZones, L"\n\nList of Spaces which are assigned to a more than one Zone: ");
    offerList(lists.withoutSet, L"\n\nList of Spaces which do not have the property set \"Spaces\" attached to it");
}
