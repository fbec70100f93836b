// The slide list of a slide family: the member folders of the family folder that the caller's
// name list names, each with its slide.
#include <cwchar>

#include "BldState.h"
#include "ZubAdsSysVar.h"
#include "ZubFilelist.h"
#include "acedfindfile.h"
#include "adscodes.h"
#include "adsdef.h"
#include "fileapi.h"

namespace bld {

namespace {

// Indexed by the family number, so the range check in familyFolder must stay in step with the
// number of names here.
constexpr const wchar_t* kFamilyVariables[] = {L"FEN", L"TUE", L"DUR"};

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The comparison is exact and case-sensitive, and list elements without text are passed over.
bool named(const std::wstring& member, const PDB_LIST_EL* names) {
    for (const PDB_LIST_EL* e = names; e != nullptr; e = e->next)
        if (e->text != nullptr && member == e->text) return true;
    return false;
}

// The member's slide; without it "keinbild" as the host's file search finds it, else a blank.
std::wstring slideOrStandIn(const std::wstring& path) {
    if (exists(path)) return path;
    ACHAR found[512] = {};
    if (acedFindFile(L"keinbild", found, 512) == RTNORM) return found;
    return L" ";
}

}  // namespace

std::wstring familyFolder(int family) {
    if (family < 0 || family > 2) {
        report(__LINE__);
        return L"";
    }
    ACHAR value[kPlavexTextBufferSize] = {};
    if (call_get_var(kFamilyVariables[family], RTSTR, value) != RTNORM) {
        reportText(__LINE__, kFamilyVariables[family]);
        return L"";
    }
    std::wstring folder = value;
    // The empty and length tests come first, so the file system is asked only about a usable path.
    if (folder.empty() || folder.size() > kPathLimit || !exists(folder)) {
        reportText(__LINE__, folder);
        return L"";
    }
    return folder;
}

bool buildSlideList(const std::wstring& family, int mode, const PDB_LIST_EL* names, std::vector<SlideEntry>& out) {
    // Emptied before the first check, so a refused call cannot leave the caller with an earlier
    // family's slides.
    out.clear();
    if (names == nullptr) return false;
    std::wstring folder = family;
    // Drops one closing backslash because the joins below add their own: "C:\fam\" becomes
    // "C:\fam", and its member gives "C:\fam\Oa1\typ.sld".
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    FilelistEntry* listing = nullptr;
    if (!FilelistOpen(&listing, (folder + L"\\").c_str(), kFilelistFolders) || listing == nullptr) {
        FilelistClose(&listing);
        reportText(__LINE__, folder);
        return false;
    }
    const wchar_t letter = mode == kTypeSlides ? L'O' : L'E';
    const wchar_t* slide = mode == kTypeSlides ? L"typ.sld" : L"einbau.sld";
    bool fits = true;
    for (const FilelistEntry* e = listing; e != nullptr && fits; e = e->next) {
        const std::wstring entry = e->name != nullptr ? e->name : L"";
        // A usable entry has a kind letter and at least one more character. Dot entries and those
        // with a colon in second place, such as a drive, are skipped.
        if (entry.size() < 2 || entry[1] == L':' || entry[0] == L'.' || entry[0] == L'\\') continue;
        if (entry[0] != letter || !named(entry.substr(1), names)) continue;
        const std::wstring path = folder + L"\\" + entry + L"\\" + slide;
        // One path over the limit fails the whole list, not just its member, and the entries
        // gathered so far are cleared below.
        if (path.size() > kSlidePathLimit) {
            reportText(__LINE__, path);
            fits = false;
            break;
        }
        out.push_back({entry.substr(1), slideOrStandIn(path)});
    }
    // The entries in `out` hold their own strings, so the listing can go before they are used.
    FilelistClose(&listing);
    if (!fits) {
        out.clear();
        return false;
    }
    if (out.empty()) {
        report(__LINE__);
        return false;
    }
    return true;
}

}  // namespace bld
