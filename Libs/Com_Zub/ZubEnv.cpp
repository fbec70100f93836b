/*
 * Answers environment values, finds support files and builds the current drawing's path for the
 * rest of the program. Values come from the per-user product key through ZubCRegValues. The
 * product and project directories are remembered once found, and file searches go through them in
 * a fixed order, with the host's own search before or after. Most results are returned in one
 * shared static buffer, so a caller must copy a result before the next call. An empty string
 * stands for "not found" and for refused input.
 */
#include "ZubEnv.h"

#include <array>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"
#include "ZubCRegValues.h"
#include "ZubEnvDetail.h"
#include "ZubReg.h"
#include "acedsysvar.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

// Texts of 260 characters and more do not fit the result buffers.
constexpr std::size_t kPathMax = 259;

using TextBuffer = std::array<wchar_t, kPathMax + 1>;

// Used by CM_Getenv, plvx_findfile and the functions built on it, and the arch file lookups. Each
// of these calls overwrites the previous answer, so two results cannot be held side by side as
// pointers.
TextBuffer& sharedBuffer() {
    static TextBuffer buffer{};
    return buffer;
}

// Separate from the shared buffer, so the temporary directory stays readable while files are being
// looked up.
TextBuffer& tempBuffer() {
    static TextBuffer buffer{};
    return buffer;
}

LPCWSTR store(TextBuffer& buffer, const std::wstring& text) {
    buffer[0] = 0;
    // Copies the terminator as well: 259 characters fill the 260 places exactly. A longer text
    // gives an empty result rather than a cut path that could name something else.
    if (text.size() <= kPathMax) std::wmemcpy(buffer.data(), text.c_str(), text.size() + 1);
    return buffer.data();
}

struct LookupDirectories {
    std::wstring product;   // PLAVEX
    // Set only for a directory that was found. An unset or missing one stays uncached and is read
    // again at the next refresh.
    bool productCached = false;
    std::wstring project;   // PLVXPRJ
    bool projectCached = false;
};

LookupDirectories& directories() {
    static LookupDirectories dirs;
    return dirs;
}

// The order matters, since the first folder that holds the file ends the search.
constexpr const wchar_t* kSearchedFolders[] = {L"Support", L"Boden", L"Bib", L"Kataloge",
                                               L"Projektverwaltung", L"Beispiel"};

bool exists(const std::wstring& path) {
    // Directories count as existing too, which readEnv relies on when it checks PLAVEX and
    // PLVXPRJ.
    return !path.empty() && path.size() <= kPathMax &&
           GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reads an environment value of the per-user product key. Values too long for the buffers are
// refused (reported); with `mustExist` only existing paths are answered.
std::wstring readEnv(LPCWSTR name, int mustExist) {
    // No section is selected, so the value is read from the product key itself.
    ZubCRegValues values(1);
    CString text;
    if (!values.GetPlvxRegVarString(name, text)) return {};
    if (static_cast<std::size_t>(text.GetLength()) > kPathMax) {
        ZubInternalError(0, L"FINDWIN14", 283);
        return {};
    }
    if (mustExist && !exists(text.GetString())) return {};
    return text.GetString();
}

void refreshDirectories() {
    auto& dirs = directories();
    // A directory once found is kept even if the registry value changes later, until
    // forgetLookupDirectories clears it.
    if (!dirs.productCached) {
        dirs.product = readEnv(L"PLAVEX", 1);
        dirs.productCached = !dirs.product.empty();
    }
    if (!dirs.projectCached) {
        dirs.project = readEnv(L"PLVXPRJ", 1);
        dirs.projectCached = !dirs.project.empty();
    }
}

// The host's search for support files, answered in Windows form.
std::wstring hostFindFile(LPCWSTR name) {
    std::array<ACHAR, 1024> found{};
    if (acdbHostApplicationServices()->findFile(found.data(), static_cast<int>(found.size()), name) !=
        Acad::eOk)
        return {};
    // The host answers in its own path form. It is converted first, because the existence check
    // expects a Windows path.
    const std::wstring path = win::paths::fromNative(win::toUtf8(found.data()));
    return exists(path) ? path : std::wstring();
}

std::wstring join(const std::wstring& a, const std::wstring& b) { return a + L"\\" + b; }

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A name to be looked up below the search directories must stay below them: names often come
// from drawing data (block names), so a drive ("X:..."), a leading separator or a ".." component
// is refused rather than let out of the searched folders.
bool isPlainFileName(const std::wstring& name) {
    if (name.size() >= 2 && name[1] == L':') return false;
    // front() needs a name of at least one character; plvx_findfile turns empty names away before
    // it calls this.
    if (isSeparator(name.front())) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        // Compares whole components only: "a\.." is refused at its second component, whereas
        // "a..b" passes. The loop runs up to and including the length, so a trailing separator
        // leads to an empty last component, which is harmless to compare.
        if (name.compare(start, end - start, L"..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::wstring findFile(const std::wstring& name) {
    const auto& dirs = directories();
    const bool productSet = *GetPlavexOtherProduct() != 0;
    // With a product name set, priority 0 asks the host first and any other priority asks it last.
    if (productSet && GetPriority() == 0) {
        if (auto found = hostFindFile(name.c_str()); !found.empty()) return found;
    }
    if (dirs.projectCached) {
        if (auto candidate = join(dirs.project, name); exists(candidate)) return candidate;
    }
    if (dirs.productCached) {
        if (auto candidate = join(dirs.product, name); exists(candidate)) return candidate;
        for (const wchar_t* folder : kSearchedFolders)
            if (auto candidate = join(join(dirs.product, folder), name); exists(candidate)) return candidate;
        // The folders beside the project directory. Without a project directory there is no
        // parent, and the root of the current drive is not searched.
        const auto cut = dirs.project.rfind(L'\\');
        // For a project in "C:\Daten\Haus" the parent is "C:\Daten", and its Support, Boden and
        // other folders are tried in turn. An empty project directory leaves the parent empty, and
        // the loop is skipped.
        const std::wstring parent = cut == std::wstring::npos ? dirs.project : dirs.project.substr(0, cut);
        if (!parent.empty()) {
            for (const wchar_t* folder : kSearchedFolders)
                if (auto candidate = join(join(parent, folder), name); exists(candidate)) return candidate;
        }
    }
    // The host also serves as the last resort when neither directory is known. With a directory
    // known and no product name set, a file not found above is not looked for any further.
    if ((productSet && GetPriority() != 0) || (!dirs.productCached && !dirs.projectCached))
        return hostFindFile(name.c_str());
    return {};
}

LPCWSTR projectFile(int flag, int reportLine, const wchar_t* fileName) {
    auto& buffer = sharedBuffer();
    buffer[0] = 0;
    if (flag == 0) {
        ZubInternalError(0, L"FINDWIN14", reportLine);
        return buffer.data();
    }
    refreshDirectories();
    const auto& dirs = directories();
    if (!dirs.projectCached) return buffer.data();
    const std::wstring candidate = join(dirs.project, fileName);
    return store(buffer, exists(candidate) ? candidate : std::wstring());
}

std::wstring textVariable(const wchar_t* name, bool& ok) {
    resbuf rb{};
    ok = false;
    if (acedGetVar(name, &rb) != RTNORM) return {};
    if (rb.restype != RTSTR || !rb.resval.rstring) return {};
    // For a string variable acedGetVar allocates the text and the caller must free it, so it is
    // copied first.
    std::wstring text = rb.resval.rstring;
    free(rb.resval.rstring);
    ok = true;
    return text;
}

}  // namespace

namespace zub::detail {

// After this the next search or arch file lookup reads both directories from the registry again.
void forgetLookupDirectories() { directories() = LookupDirectories{}; }

}  // namespace zub::detail

LPCWSTR CM_Getenv(LPCWSTR name, int mustExist) {
    auto& buffer = sharedBuffer();
    buffer[0] = 0;
    if (!name) {
        ZubInternalError(0, L"FINDWIN14", 259);
        return buffer.data();
    }
    const auto& dirs = directories();
    // A remembered directory is answered without another look at the registry or the disk,
    // whatever mustExist says. All other names are read afresh on every call.
    if (win::equalNoCase(name, L"PLAVEX") && dirs.productCached) return store(buffer, dirs.product);
    if (win::equalNoCase(name, L"PLVXPRJ") && dirs.projectCached) return store(buffer, dirs.project);
    return store(buffer, readEnv(name, mustExist));
}

LPCWSTR temp_findfile() { return store(tempBuffer(), readEnv(L"PLVXTEMP", 1)); }

LPCWSTR plvx_findfile(LPCWSTR fileName) {
    auto& buffer = sharedBuffer();
    // Emptied before the name is read, so the name must not be a pointer returned by an earlier
    // call that uses this buffer.
    buffer[0] = 0;
    refreshDirectories();
    if (!fileName || !*fileName) {
        ZubInternalError(0, L"FINDWIN14", 124);
        return buffer.data();
    }
    if (!isPlainFileName(fileName)) {
        ZubInternalErrorText(0, L"FINDWIN14", __LINE__, fileName);
        return buffer.data();
    }
    return store(buffer, findFile(fileName));
}

LPCWSTR ZUB_FindDcl(LPCWSTR fileName) { return plvx_findfile(fileName); }

LPCWSTR ZUB_FindSld(LPCWSTR fileName) { return plvx_findfile(fileName); }

// Looks in the project directory only, without the wider search of plvx_findfile. A flag of 0 is
// reported and answered with an empty string.
LPCWSTR ZUB_GetArchCfg(int flag) { return projectFile(flag, 365, L"arch.cfg"); }

LPCWSTR ZUB_GetArchDwg(int flag) { return projectFile(flag, 393, L"arch.dwt"); }

CString ZubGetCurrDwgName() {
    bool prefixOk = false, nameOk = false;
    const std::wstring prefix = textVariable(L"DWGPREFIX", prefixOk);
    const std::wstring name = textVariable(L"DWGNAME", nameOk);
    if (!prefixOk || !nameOk) return CString();
    // DWGPREFIX already ends with a separator, so the two parts are joined directly. If either
    // variable cannot be read the result is empty, never half a path.
    return CString((prefix + name).c_str());
}

int GetAcadProductFromLocal(CString& productName) {
    productName.Empty();
    if (GetPlavex14VarFromLocal(L"ProductName", productName)) return 1;
    ZubInternalError(0, L"ZubReg", 3880);
    return 0;
}
