/*
 * Takes the folder from the registry, checks that it exists on disk and copies it into the
 * drawing's settings, so the registry wins over what the drawing stored. A folder that does not
 * exist leaves the drawing unchanged.
 */
#include "MelvorFmDataPath.h"

#include <filesystem>

#include "QuorvelSpacePrefs.h"
#include "ZubCRegValues.h"
#include "acedprint.h"
#include "afxmsgbox.h"
#include "win/paths.h"

namespace {

constexpr const wchar_t* kDefaultFmDataPath = L"C:\\CAD\\korva_support\\korva_fm-data";

}  // namespace

void checkFmDataPath(AcDbDatabase* db) {
    ZubCRegValues registry(1);
    CString path;
    if (!registry.SetSection(L"ZubSpaces", L"") || !registry.GetPlvxRegVarString(L"FMDataPath", path)) {
        path = kDefaultFmDataPath;
        registry.SetPlvxRegVarString(L"FMDataPath", path);
    }
    // With an error code the check returns false instead of throwing, so an unreachable folder
    // gets the same message as a missing one.
    std::error_code error;
    const auto native = win::paths::toNative(path.GetString());
    if (!native || !std::filesystem::is_directory(*native, error)) {
        CString message;
        message.Format(L"The support path \"%s\" does not exist!", path.GetString());
        AfxMessageBox(message, MB_OK);
        return;
    }
    const CString stored = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, db);
    if (stored.CompareNoCase(path) == 0) return;
    QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kFmFolder, path, db);
    // A drawing without room settings has nowhere to keep the folder yet.
    if (QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, db).CompareNoCase(path) != 0) return;
    acutPrintf(L"\nThe FM-Data Path has been changed: %s", path.GetString());
}
