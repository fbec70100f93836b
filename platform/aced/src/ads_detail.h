// What the ADS entity functions, the selection sets and the entity picks share: entity names and
// ids, ERRNO, the drawing's entities in walk order, and the DXF items of an object.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AcDbDxfItem.h"
#include "AcDbObjectId.h"
#include "adsdef.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;
class AcEdCommandStack;

namespace aced::ads {

// Sets the system variable ERRNO.
void setErrno(int number);

// The id of an entity name; nothing for the null name or a name of no object.
[[nodiscard]] std::optional<AcDbObjectId> idOf(const ads_name name);
void setName(ads_name out, AcDbObjectId id);
void clearName(ads_name out);
bool isNullName(const ads_name name);

// The working database; null when there is none.
AcDbDatabase* workingDb();

// The block table records that are layouts: model space first, then the paper spaces in table
// order.
std::vector<AcDbObjectId> layoutIds(AcDbDatabase* db);
// The main entities of the layouts in walk order (model space, then paper space), erased ones
// left out.
std::vector<AcDbObjectId> layoutEntities(AcDbDatabase* db);

// The entity that owns a part (VERTEX, ATTRIB, SEQEND); null for a main entity or no entity.
AcDbObjectId partOwner(AcDbObjectId id);

// The object's DXF items as dxfOut writes them for an entity list (group 0 first, extended
// data at the end). False when it cannot be opened or filed.
[[nodiscard]] bool itemsOf(AcDbObjectId id, AcDbDxfItemList& items);
[[nodiscard]] bool itemsOf(const AcDbObject* obj, AcDbDxfItemList& items);

// The entity list of an object (acedads.h) as items: no extended data unless apps is given; an
// app list of null gives none, an app list gives the matching applications behind a -3 item.
// False (ERRNO set) when the object is unknown, erased or cannot be filed.
[[nodiscard]] bool entityList(AcDbObjectId id, const resbuf* apps, AcDbDxfItemList& items);

// The layout name of a block table record ("Model", "Layout1"); empty for a block.
std::wstring layoutName(AcDbObjectId btrId);

// Wildcard matching as acutWcMatch (acedads.h), with or without regard to case.
bool wildcardMatch(std::wstring_view text, std::wstring_view pattern, bool ignoreCase);

// The command stack, made when the editor library's own start-up has not made it yet: the
// libraries' static objects that register host commands may start before it.
AcEdCommandStack* commandStack();

// Text helpers: upper case, and the comparison of names without regard to case.
std::wstring upper(std::wstring text);
bool sameName(const std::wstring& a, const std::wstring& b);

}  // namespace aced::ads
