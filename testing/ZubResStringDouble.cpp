// Defines ZubLoadResString, the only function of its object in the frame's services, so that a
// test program that takes this file never links the real loader.
#include "ZubResStringDouble.h"

#include "ZubResString.h"

namespace zubtest {

std::map<unsigned, std::wstring>& resourceTexts() {
    static std::map<unsigned, std::wstring> texts;
    return texts;
}

}  // namespace zubtest

const wchar_t* ZubLoadResString(UINT id) {
    const auto& texts = zubtest::resourceTexts();
    const auto found = texts.find(id);
    return found != texts.end() ? found->second.c_str() : L"";
}
