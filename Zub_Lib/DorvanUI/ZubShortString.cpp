/*
 * Measures a text in the device context and returns it as it is when it fits the column; otherwise
 * writes a cut copy with three dots into one static buffer that all calls share.
 */
#include "ZubShortString.h"

#include <algorithm>
#include <cwchar>

#include "gdi_objects.h"

namespace {

wchar_t shortBuffer[kShortStringBuffer];
constexpr wchar_t kDots[] = L"...";
constexpr int kDotsLength = 3;

int widthOf(CDC* dc, LPCWSTR text, int length) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc ? dc->GetSafeHdc() : nullptr, text, length, &size);
    return size.cx;
}

}  // namespace

LPCWSTR MakeShortString(CDC* pDC, LPCWSTR text, int columnWidth, int offset) {
    if (!text) return nullptr;
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) return text;
    if (widthOf(pDC, text, length) + offset <= columnWidth) return text;

    const int dots = widthOf(pDC, kDots, kDotsLength);
    // The cut text and the dots must leave room for the end mark.
    int cut = std::min(length - 1, kShortStringBuffer - 1 - kDotsLength);
    while (cut > 1 && widthOf(pDC, text, cut) + offset + dots > columnWidth) --cut;
    // A text of one character gives length - 1 = 0, so the cut is raised to 1 even where the
    // column is too narrow.
    cut = std::max(cut, 1);
    std::wmemcpy(shortBuffer, text, static_cast<std::size_t>(cut));
    // Copies one more than the three dots, so the end mark of kDots closes the text.
    std::wmemcpy(shortBuffer + cut, kDots, kDotsLength + 1);
    return shortBuffer;
}
