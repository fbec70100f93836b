#include "C3DStandIns.h"

#include "PDB_Error.h"
#include "ZubLibDBX.h"

namespace c3dtest {

std::vector<Report>& reports() {
    static std::vector<Report> all;
    return all;
}

std::vector<std::wstring>& boxes() {
    static std::vector<std::wstring> all;
    return all;
}

std::map<unsigned, std::wstring>& messages() {
    static std::map<unsigned, std::wstring> all;
    return all;
}

}  // namespace c3dtest

namespace {

std::wstring widen(const char* text) {
    return text != nullptr ? std::wstring(text, text + std::char_traits<char>::length(text)) : L"UNNAMED";
}

}  // namespace

__attribute__((weak)) void ZubInternalError(int condition, LPCWSTR sourceFile, int line) {
    if (condition == 0) c3dtest::reports().push_back({sourceFile != nullptr ? sourceFile : L"UNNAMED", line});
}

__attribute__((weak)) void ZubInternalErrorText(int condition, LPCWSTR sourceFile, int line, LPCWSTR text) {
    if (condition == 0 && text != nullptr)
        c3dtest::reports().push_back({sourceFile != nullptr ? sourceFile : L"UNNAMED", line});
}

__attribute__((weak)) void ZubInternalError(int condition, const char* sourceFile, int line) {
    if (condition == 0) c3dtest::reports().push_back({widen(sourceFile), line});
}

__attribute__((weak)) void ZubInternalErrorText(int condition, const char* sourceFile, int line, LPCWSTR text) {
    if (condition == 0 && text != nullptr) c3dtest::reports().push_back({widen(sourceFile), line});
}

__attribute__((weak)) int pdb::detail::showBox(BoxKind, LPCWSTR, const std::wstring& text, int* answer) {
    c3dtest::boxes().push_back(text);
    if (answer != nullptr) *answer = 1;
    return 1;
}

__attribute__((weak)) const wchar_t* ZubLoadResString(UINT id) {
    const auto& texts = c3dtest::messages();
    const auto found = texts.find(id);
    return found != texts.end() ? found->second.c_str() : nullptr;
}
