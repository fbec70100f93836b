/*
 * Formats a printf-style message, hands it with a status to recordError and returns that status,
 * so a caller can report and return in one statement.
 */
#include "AcDbDxfFiler.h"

#include <cstdarg>
#include <string>

#include "wincrt.h"

Acad::ErrorStatus AcDbDxfFiler::setError(Acad::ErrorStatus es, const ACHAR* format, ...) {
    std::wstring message;
    // A null format records the status with an empty message.
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        message = win::formatV(format, args);
        va_end(args);
    }
    recordError(es, message.c_str());
    return es;
}

Acad::ErrorStatus AcDbDxfFiler::setError(const ACHAR* format, ...) {
    std::wstring message;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        message = win::formatV(format, args);
        va_end(args);
    }
    recordError(Acad::eFilerError, message.c_str());
    return Acad::eFilerError;
}
