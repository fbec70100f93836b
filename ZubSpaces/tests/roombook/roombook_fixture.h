// The room-book tests' world: a temporary registry and drive C:, Dorvan18 and Kavrax loaded as
// the host loads them, a template of the traceable list on C: named in Kavrax's profile, and
// PLVXTEMP naming C:\Temp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "roombook_drawing.h"

namespace roombook {

// The test program's temporary folder; drive C: is its folder "c".
const std::filesystem::path& tempFolder();
// C:\Templates\Comprehensible Areas List.xlt, a workbook with one sheet.
const wchar_t* templatePath();
// Stores `path` as the template of the traceable list (kind 1) or the short list (kind 0).
void setTemplate(int kind, const std::wstring& path);
// The texts of the message boxes shown since the transcript was last cleared.
std::vector<std::wstring> messageBoxes();

}  // namespace roombook
