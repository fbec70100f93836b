/*
 * Sends text to the editor's output: acutPrintf expands its format first, while acedPrompt writes
 * its text unchanged, percent signs included.
 */
#include "acedprint.h"

#include <cstdarg>

#include "aced/output.h"
#include "wincrt.h"
#include "adscodes.h"

int acutPrintf(const ACHAR* format, ...) {
    if (format == nullptr) return RTERROR;
    va_list args;
    va_start(args, format);
    std::wstring text = win::formatV(format, args);
    va_end(args);
    aced::output::write(text);
    return RTNORM;
}

int acedPrompt(const ACHAR* text) {
    if (text == nullptr) return RTERROR;
    aced::output::write(text);
    return RTNORM;
}
