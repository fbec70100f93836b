// Entity lists handed in by callers (acdbEntMod, acdbEntMake): splitting off the extended data,
// the checks the host makes before it takes a list, and reading a list into an object.
#pragma once

#include <string>

#include "AcDbDxfItem.h"

class AcDbDatabase;
class AcDbObject;

namespace aced::ads {

// A caller's list: the groups before -3, and the extended data after it (1001 groups and theirs).
struct CallerList {
    AcDbDxfItemList groups;
    AcDbDxfItemList xdata;
    bool hasXData = false;  // a -3 group was given (even with nothing after it)

    const AcDbDxfItem* find(int code) const;
    // The upper-case text of group 0; empty when there is none.
    std::wstring type() const;
    int int16(int code, int fallback) const;
};

// Reads the chain; false (ERRNO kBadField) for a node whose type is no group code.
[[nodiscard]] bool readCallerList(const resbuf* chain, CallerList& list);

// The checks of the property groups: 8 a valid layer name, 6 an existing line type, 7 an
// existing text style (for texts), the applications of the extended data registered and its
// nesting. False with ERRNO set.
[[nodiscard]] bool checkGroups(const CallerList& list, AcDbDatabase* db);

// The groups an object reads from a caller's list: without -1, 5, 330 and the 102 application
// groups (with what they enclose), which the host keeps as they are.
AcDbDxfItemList groupsToRead(const AcDbDxfItemList& groups);

// Reads the groups into the object (dxfIn through an item filer of the database; modifying
// tells an existing object from a new one). The object must be writable.
[[nodiscard]] bool readInto(AcDbObject* obj, const AcDbDxfItemList& groups, AcDbDatabase* db, bool modifying);

// Applies the extended data of the list (when it has a -3): the applications named get exactly
// their groups. False with ERRNO set when the object refuses it.
[[nodiscard]] bool applyXData(AcDbObject* obj, const CallerList& list);

// Whether the name could name a symbol-table record (not empty, none of <>/\":;?*|,=`).
bool validSymbolName(const std::wstring& name);

}  // namespace aced::ads
