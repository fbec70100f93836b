// The room-book tests' world: a temporary registry and drive C:, Dorvan18 and Kavrax loaded as
// the host loads them, a template of the traceable list on C: named in Kavrax's profile, and
// PLVXTEMP naming C:\Temp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "AcDbObjectId.h"

class AcDbDatabase;

namespace roombook {

// The test program's temporary folder; drive C: is its folder "c".
const std::filesystem::path& tempFolder();
// C:\Templates\Comprehensible Areas List.xlt, a workbook with one sheet.
const wchar_t* templatePath();
// Stores `path` as the template of the traceable list (kind 1) or the short list (kind 0).
void setTemplate(int kind, const std::wstring& path);
// The texts of the message boxes shown since the transcript was last cleared.
std::vector<std::wstring> messageBoxes();

// ---- rooms and hierarchies in the working drawing --------------------------------------------

// A room over one AEC space, the rectangle from (x0, y0) to (x1, y1), numbered `number` (its
// room-book name without a parent).
AcDbObjectId roomOver(AcDbDatabase* db, double x0, double y0, double x1, double y1, const wchar_t* number);
// A room hierarchy numbered `number`.
AcDbObjectId hierarchy(const wchar_t* number);
// Makes `parent` the hierarchy of `child` and lists the child among its children.
void adopt(const AcDbObjectId& parent, const AcDbObjectId& child);
// The room-book name of a room or hierarchy.
std::wstring roomBookName(const AcDbObjectId& id);
// A line in model space: an object that belongs to no room.
AcDbObjectId line(AcDbDatabase* db);

}  // namespace roombook
