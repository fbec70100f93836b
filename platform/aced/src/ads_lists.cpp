// Entity lists handed in by callers: checks, and reading them into objects.
#include "ads_lists.h"

#include <utility>

#include "AcDbDatabase.h"
#include "AcDbDxfAngles.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbLinetypeTable.h"
#include "AcDbObject.h"
#include "AcDbRegAppTable.h"
#include "AcDbTextStyleTable.h"
#include "acedads.h"
#include "ads_detail.h"

namespace aced::ads {

// Carries a caller's result buffers into an object in three stages. readCallerList splits the
// chain into ordinary groups and extended data, checkGroups tests names against the database, and
// readInto and applyXData then write the two halves separately. Checks must run before the
// writing, since the later stages do not repeat them. A stage that fails returns false with ERRNO
// set.
const AcDbDxfItem* CallerList::find(int code) const {
    for (const AcDbDxfItem& item : groups)
        if (item.code == code) return &item;
    return nullptr;
}

// Upper case lets callers compare with literals such as "INSERT" directly. A list without group 0
// gives an empty string.
std::wstring CallerList::type() const {
    const AcDbDxfItem* item = find(AcDb::kDxfStart);
    return item != nullptr ? upper(item->text) : std::wstring();
}

// The fallback stands for an absent group only; a group present with 0 gives 0.
int CallerList::int16(int code, int fallback) const {
    const AcDbDxfItem* item = find(code);
    return item != nullptr ? static_cast<int>(item->integer) : fallback;
}

// On failure the list holds what was read up to the bad buffer, so callers must drop it.
bool readCallerList(const resbuf* chain, CallerList& list) {
    list = CallerList();
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        // RTDXF0 is how acutBuildList callers write group 0.
        if (rb->restype == RTDXF0) {
            // This branch comes before the range test below, which would refuse RTDXF0 as a code
            // above RTNONE. A null string becomes an empty type.
            AcDbDxfItem type = AcDbDxfItem::ofText(AcDb::kDxfStart, rb->resval.rstring != nullptr ? rb->resval.rstring : L"");
            (list.hasXData ? list.xdata : list.groups).push_back(std::move(type));
            continue;
        }
        if (rb->restype >= RTNONE || AcDbDxf::valueTypeOf(rb->restype) == AcDbDxf::ValueType::kUnknown) {
            setErrno(AdsErrno::kBadField);
            return false;
        }
        // The marker is not stored, only remembered in hasXData. Groups 8, 10, -3, 1001, 1000 give
        // 8 and 10 in groups, 1001 and 1000 in xdata.
        if (rb->restype == AcDb::kDxfXDataStart) {
            list.hasXData = true;
            continue;
        }
        AcDbDxfItem item;
        if (!AcDbDxfItem::fromResbuf(*rb, item)) {
            setErrno(AdsErrno::kBadField);
            return false;
        }
        if (list.hasXData) {
            // Once -3 is seen there is no way back to ordinary groups: a 62 behind it is refused,
            // so extended data must end the list.
            if (item.code < 1000) {
                setErrno(AdsErrno::kBadXData);
                return false;
            }
            list.xdata.push_back(std::move(item));
        } else {
            list.groups.push_back(std::move(item));
        }
    }
    return true;
}

namespace {

// The member pointer selects the table to search. A table that cannot be opened counts as lacking
// the record, so the list is refused.
template <class Table>
bool hasRecord(AcDbDatabase* db, Acad::ErrorStatus (AcDbDatabase::*get)(Table*&, AcDb::OpenMode),
               const std::wstring& name) {
    Table* table = nullptr;
    if ((db->*get)(table, AcDb::kForRead) != Acad::eOk) return false;
    const bool found = table->has(name.c_str());
    table->close();
    return found;
}

bool isTextType(const std::wstring& type) {
    return type == L"TEXT" || type == L"ATTRIB" || type == L"ATTDEF" || type == L"MTEXT";
}

}  // namespace

// Linetypes, text styles and applications must exist already; a layer name is only checked for its
// characters, so an unknown layer is not refused here.
bool checkGroups(const CallerList& list, AcDbDatabase* db) {
    if (db == nullptr) {
        setErrno(AdsErrno::kInvalidName);
        return false;
    }
    const std::wstring type = list.type();
    for (const AcDbDxfItem& item : list.groups) {
        if (item.code == AcDb::kDxfLayerName && !validSymbolName(item.text)) {
            setErrno(AdsErrno::kBadLayerName);
            return false;
        }
        if (item.code == AcDb::kDxfLinetypeName && !hasRecord(db, &AcDbDatabase::getLinetypeTable, item.text)) {
            setErrno(AdsErrno::kBadLinetypeName);
            return false;
        }
        // The style is looked up for text types only. A list without group 0, as acdbEntMod may
        // get, has an empty type and skips this test.
        if (item.code == AcDb::kDxfTextStyleName && isTextType(type) &&
            !hasRecord(db, &AcDbDatabase::getTextStyleTable, item.text)) {
            setErrno(AdsErrno::kBadTextStyleName);
            return false;
        }
    }
    for (const AcDbDxfItem& item : list.xdata) {
        if (item.code == AcDb::kDxfRegAppName && !hasRecord(db, &AcDbDatabase::getRegAppTable, item.text)) {
            setErrno(AdsErrno::kBadXData);
            return false;
        }
    }
    // The loop above accepts 1000 followed by a registered 1001, so the first item is tested
    // separately: values must stand behind an application name.
    if (!list.xdata.empty() && list.xdata.front().code != AcDb::kDxfRegAppName) {
        setErrno(AdsErrno::kBadXData);
        return false;
    }
    return true;
}

// Leaves out what a list may not set: names, handles, soft pointers and whole application groups.
// From 102 "{X", 330, 102 "}", 8 only the 8 remains.
AcDbDxfItemList groupsToRead(const AcDbDxfItemList& groups) {
    AcDbDxfItemList out;
    bool inApplicationGroup = false;
    for (const AcDbDxfItem& item : groups) {
        if (item.code == AcDb::kDxfControlString) {
            // A control string that does not open with a brace ends the group. There is one flag
            // and no depth count, so the first closing string ends the skipping.
            inApplicationGroup = !item.text.empty() && item.text.front() == L'{';
            continue;
        }
        if (inApplicationGroup) continue;
        if (item.code == AcDb::kDxfEntityName || item.code == AcDb::kDxfHandle ||
            item.code == AcDb::kDxfSoftPointerId)
            continue;
        out.push_back(item);
    }
    return out;
}

bool readInto(AcDbObject* obj, const AcDbDxfItemList& groups, AcDbDatabase* db, bool modifying) {
    AcDbDxfItemFiler filer(AcDb::kBagFiler, db, modifying);
    // The list's angles (radians) go in as the class files them.
    AcDbDxfItemList items = groupsToRead(groups);
    // The conversion works on the copy. acdbEntMake reads the same list twice, for the trial and
    // for the final object, and changing the caller's angles would convert them twice.
    acdbDxfAnglesToFile(obj->isA()->dxfName(), items);
    filer.setItems(std::move(items));
    if (obj->dxfIn(&filer) != Acad::eOk) {
        setErrno(AdsErrno::kBadField);
        return false;
    }
    return true;
}

// No -3, or a -3 with nothing behind it, is a success that leaves the object's extended data as it
// is.
bool applyXData(AcDbObject* obj, const CallerList& list) {
    if (!list.hasXData || list.xdata.empty()) return true;
    resbuf* chain = acdbItemsToResbufChain(list.xdata);
    if (chain == nullptr) {
        setErrno(AdsErrno::kBadXData);
        return false;
    }
    const Acad::ErrorStatus es = obj->setXData(chain);
    // The chain built here is released on success and failure alike, before the status is looked
    // at.
    acutRelRb(chain);
    if (es == Acad::eOk) return true;
    setErrno(es == Acad::eInvalidResBuf ? AdsErrno::kXDataNesting : AdsErrno::kBadXData);
    return false;
}

// The asterisk is among the refused characters, so beginBlock cuts a leading one off before
// asking. Spaces pass: "WALL 1" is valid, "A|B" is not.
bool validSymbolName(const std::wstring& name) {
    if (name.empty()) return false;
    for (wchar_t c : name)
        if (c < L' ' || std::wstring_view(L"<>/\\\":;?*|,=`").find(c) != std::wstring_view::npos) return false;
    return true;
}

}  // namespace aced::ads
