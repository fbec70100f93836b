// The message texts of the language library, as the tests serve them (weak, so that the frame's
// own loader takes its place in a program that links it for other calls).
#include "C3DStandIns.h"

#include "ZubResString.h"

namespace c3dtest {

std::map<unsigned, std::wstring>& messages() {
    static std::map<unsigned, std::wstring> all;
    return all;
}

}  // namespace c3dtest

__attribute__((weak)) const wchar_t* ZubLoadResString(UINT id) {
    const auto& texts = c3dtest::messages();
    const auto found = texts.find(id);
    return found != texts.end() ? found->second.c_str() : nullptr;
}
