// Rooms, hierarchies and templates for the room-book tests and benchmark, made as the spaces
// application makes them. Failures give null ids (and false), for the caller to check.
#pragma once

#include <filesystem>
#include <string>

#include "AcDbObjectId.h"

class AcDbDatabase;

namespace roombook {

// A room over one AEC space, the rectangle from (x0, y0) to (x1, y1), numbered `number` (its
// room-book name without a parent).
AcDbObjectId roomOver(AcDbDatabase* db, double x0, double y0, double x1, double y1, const wchar_t* number);
// A room hierarchy numbered `number`.
AcDbObjectId hierarchy(const wchar_t* number);
// Makes `parent` the hierarchy of `child` and lists the child among its children.
bool adopt(const AcDbObjectId& parent, const AcDbObjectId& child);
// The room-book name of a room or hierarchy.
std::wstring roomBookName(const AcDbObjectId& id);
// A line in model space: an object that belongs to no room.
AcDbObjectId line(AcDbDatabase* db);
// A spreadsheet template of one empty sheet, written as `file`.
bool writeTemplate(const std::filesystem::path& file);

}  // namespace roombook
