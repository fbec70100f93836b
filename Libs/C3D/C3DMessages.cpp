// The library's reports and messages: internal errors go to the error log, messages are texts of
// the language resources shown in an error box.
#include "detail/C3DMessages.h"

#include <cstdarg>
#include <cstddef>

#include "PDB_Error.h"
#include "ZUB_CPoint3D.h"
#include "ZubResString.h"
#include "wincrt.h"

namespace {

const wchar_t* const kSource = L"CPOINT3D";

}  // namespace

const wchar_t* c3d::detail::MessageText(int number) { return ZubLoadResString(static_cast<UINT>(number)); }

void C3D_Assert(int cond, const wchar_t* source, int line) {
    if (cond == 0) ZubInternalError(0, source, line);
}

void C3D_Message(int number, ...) {
    const wchar_t* format = c3d::detail::MessageText(number);
    if (format == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return;
    }
    constexpr std::size_t kBufferSize = 1024;
    wchar_t text[kBufferSize] = {};
    va_list args;
    va_start(args, number);
    win_vsnwprintf(text, kBufferSize - 1, format, args);  // longer output is cut to fit
    va_end(args);
    text[kBufferSize - 1] = 0;
    PDB_Error(0, L"%s", text);
}
