// The texts of the language library, by number.
#include "ZubResString.h"

#include <cwchar>

#include "CResourceManager.h"
#include "afxres_chain.h"
#include "winresource.h"

namespace {

constexpr int kResStringBufferSize = 2048;  // texts of 2048 characters or more give ""

}  // namespace

const wchar_t* ZubLoadResString(UINT id) {
    static wchar_t buffer[kResStringBufferSize];
    buffer[0] = L'\0';
    CResourceManager switched(1);
    // Read the text in place first: one that does not fit the buffer gives "" rather than a cut.
    LPCWSTR text = nullptr;
    const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || length >= kResStringBufferSize || text == nullptr) return buffer;
    std::wmemcpy(buffer, text, static_cast<std::size_t>(length));
    buffer[length] = L'\0';
    return buffer;
}
